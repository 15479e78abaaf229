// The picture puzzle: a 320 by 576 picture cut into 5 by 9 tiles of 64
// pixels, shuffled by swaps and quarter turns. The left button selects a tile
// and then the tile to swap it with, the right button turns a tile; a tile home
// and upright locks. Solved when every tile is home and upright. No clock, no
// score, no loss, and never saved.
#pragma once

#include <map>
#include <string>
#include "framework/Timer.h"
#include "framework/d2dArray.h"
#include "match3/FieldScreen.h"
#include "minigames/puzzle/PuzzleEntity.h"

namespace CORVFramework {

class CSpriteEntity;

class CPuzzleField : public CFieldScreen, public CPuzzleListener, public CTimerListener {
public:
    static const int kCols = 5;
    static const int kRows = 9;
    static const int kTiles = kCols * kRows;
    // Help ids of the level file's help names.
    enum { HELP_REPLACE = 0, HELP_ROTATE = 1 };

    explicit CPuzzleField(CFieldListener* listener);
    ~CPuzzleField() override;

    void Update(float dt) override;
    void Close() override;
    SFieldRecord* CreateRecord() override { return nullptr; }
    void RestoreRecord(SFieldRecord* record) override { (void)record; }
    int GetKind() override { return FIELD_PUZZLE; }
    // Every tile home and upright (or the debug key held).
    bool IsComplete() override;

    // Cuts the picture into tiles, shuffles them, shows the preview and starts
    // the fly-in. Only the first call acts.
    void BuildPuzzle(const std::string& texture);

    // CPuzzleListener
    void OnTilePressed(int col, int row) override;
    void OnTileReleased(int col, int row) override { (void)col; (void)row; }
    void OnTileRotated(int col, int row) override;
    void OnTileArrived() override;
    void OnTileMoved(int col, int row) override;
    bool IsSwapping() override { return m_bSwapping != 0; }

    // CTimerListener
    void OnTimer(int timerId, int eventId) override;

    void RegisterHelpKeys();
    // Opens the hint window of a help id (both points are worked out here).
    void ShowHelp(int id);

    CPuzzleEntity* TileAt(int col, int row) { return *m_Tiles.At(col, row); }
    CPuzzleEntity* HomeTileOf(int col, int row) { return *m_Solution.At(col, row); }

    d2dArray<CPuzzleEntity*> m_Tiles;     // the tile in each cell now
    d2dArray<CPuzzleEntity*> m_Solution;  // the tile whose home each cell is
    std::string m_sTexture;
    int m_nCols, m_nRows;
    int m_nSelCol, m_nSelRow;    // first selection, -1 = none
    int m_nSwapCol, m_nSwapRow;  // second selection, -1 = none
    unsigned char m_bSwapping;
    unsigned char m_bStarted;
    unsigned char m_bReady;
    unsigned char m_bSolved;
    unsigned char m_bClosedReported;
    int m_nArriving;
    CTimer* m_pFinishTimer;      // child; null until closing
    CSpriteEntity* m_pPreview;   // child; null until built

private:
    void Shuffle();
    void PlaySound(const char* name);
};

}  // namespace CORVFramework
