// The match-3 board both variants (the swap board CReplaceField and the click
// board CClickField) derive from: three grids of the same size (cells, the
// items lying in them, the stones under them), the level's unit and stone
// kinds, the magic bar, the crab's start and the chest. Grid positions are
// (col, row) from 0, row 0 at the top; (c, r) is centred at (50c, 50r) in the
// board's own coordinates.
//
// Where the members live: this header and Match3Field.cpp / Match3Update.cpp /
// Match3Record.cpp hold the board, its frame (refill and falling) and the
// saved record; Match3Play.cpp what both variants share in their play. The magic-bar members (BuildMagicBar, ReopenMagicBar,
// ApplyMagic, LaunchProjectile, GetFlyTarget, OnItemCollected,
// OnMagicChosen, IsFieldPlaying) are defined with the magic bar and its
// effects.
#pragma once

#include <string>
#include <vector>
#include "match3/CellEntity.h"
#include "match3/FieldScreen.h"
#include "gamedata/FieldRecords.h"
#include "match3/MagicListener.h"
#include "match3/Match3Items.h"
#include "match3/StoneEntity.h"
#include "framework/d2dArray.h"

namespace CORVFramework {

class CMagicEntity;
class CTimer;

// A unit's sprite name (the record's field need not hold a terminator).
std::string UnitTexture(const SUnitRecord& unit);

class CMatch3Field : public CFieldScreen,
                     public CCellListener,
                     public CItemListener,
                     public CStoneListener,
                     public CMagicListener {
public:
    CMatch3Field(const std::string& name, CFieldListener* listener);
    // Deletes the unit and stone records.
    ~CMatch3Field() override;

    // Field base, start of play, closing report, play time, refill, falls,
    // outcome and the magic-opened hint.
    void Update(float dt) override;
    void Render() override {}

    // Every cell vanishes, items die, stones go, the bar fades out, the
    // collectibles stop; OnFieldClosed follows once the last cell is gone.
    void Close() override;
    SFieldRecord* CreateRecord() override;
    // On a freshly made, empty board; the caller adds the borders and starts
    // the fly-in afterwards.
    void RestoreRecord(SFieldRecord* record) override;

    // Put the first items into the empty cells.
    virtual void FillField() = 0;
    // Turn the level's help names into the variant's help ids.
    virtual void RegisterHelpKeys() = 0;

    // --- grid queries: null outside the board or where nothing is ----------
    CCellEntity* GetCell(int col, int row);
    CItemEntity* GetItem(int col, int row);
    CStoneEntity* GetStone(int col, int row);
    bool IsInside(int col, int row) const;
    int Cols() const;  // m_fCols, m_fRows truncated (0 when negative)
    int Rows() const;
    // Nothing can fall out of (col, row) into the cell below.
    bool IsBlocked(int col, int row);
    // Nothing will fall into the empty cell (col, row) from its own column.
    bool HasNoSupply(int col, int row);
    // An item's appear or death/flight runs, or a magic button still fades in.
    bool IsAnimating();

    // --- building (level file and restore) ---------------------------------
    // Sets the size (negative counts as 0) and resizes the three grids, emptied.
    void SetBoardSize(float cols, float rows);
    void AddCell(int col, int row);
    // A stone of the first kind with that code, with its chained tile when the kind has a lock key.
    void AddStone(int col, int row, char code);
    void AddCrab(int col, int row);
    void AddChest(int col, int row);
    // A hidden ordinary tile of the unit; nothing on a missing cell or one holding an item.
    void AddUnitItem(int col, int row, const SUnitRecord* unit);
    // The border pieces of every cell, by the rule of the board's shape.
    void AddCellBorders();
    // The border codes of the cell at (col, row), in the order they are added.
    std::vector<int> BorderCodes(int col, int row);
    void StartCellIntro();
    // First unit and stone kind with that code, or null.
    SUnitRecord* FindUnit(int code);
    SStoneRecord* FindStoneKind(int code);
    // A unit drawn by rate with the engine's generator; null without units.
    const SUnitRecord* DrawUnit();
    // The score text that rises and fades over struck tiles centred at (x, y).
    void ShowScoreText(float x, float y, const std::string& text);
    // Points for tiles struck around (x, y): added to the score and shown as
    // "+points", under the table's word for 30, 50 and 70 points and more.
    void AwardPoints(int points, float x, float y);

    // --- what both variants share in their play --------------------------
    // The debug key (N) went down this frame and the hot keys are on.
    bool DebugKeyDown();
    // The stone at (col, row) breaks and releases its bonus; nothing where none is.
    void BreakStone(int col, int row);
    bool HasStones();
    // A collectible still flies or a puzzle is ready: the level waits for the play screen.
    bool OutcomeWaits();
    // A tile the player can strike or move lies at (col, row), on no stone
    // (neither the crab nor the chest).
    bool IsFreeTile(int col, int row);
    // Every free tile wobbles and is lit: the board has no move left.
    void WobbleFreeTiles(float amplitude);
    // The item at (col, row) goes at once, without any report to the board.
    void TakeTile(int col, int row);
    // Help ids from the level's help names: names[id] is the name of help id.
    void RegisterHelpNames(const char* const* names, int count);
    // A hint window of one text pointing at target1 and target2, over the game screen.
    void OpenHint(const char* textKey, const float* target1, const float* target2, float layer);
    // The first stone, rows first; null when none is left.
    CStoneEntity* FirstStone();
    void PlayBoardSound(const char* name);
    static void RestartTimer(CTimer* timer);

    // --- frame --------------------------------------------------------------
    // One falling step of the item at (col, row), which must exist.
    void FallStep(int col, int row);
    void FinishNeighbourAnimations(int col, int row);
    // A new tile where nothing can arrive from above.
    void RefillCell(int col, int row);

    // --- magic bar (defined with the bar and the magics) ------------------
    void BuildMagicBar();
    void ReopenMagicBar(int index);
    bool ApplyMagic(int col, int row);
    void LaunchProjectile(CItemEntity* from, CItemEntity* to);

    // CCellListener
    void OnCellAppeared(int col, int row) override;
    void OnCellVanished(int col, int row) override;
    // CItemListener
    void OnItemAppeared(int col, int row) override;
    void OnItemMoved(int col, int row) override;
    void OnItemRemoved(int col, int row) override;
    bool GetFlyTarget(int kind, float* xy) override;
    void OnItemCollected(int kind) override;
    // CMagicListener
    void OnMagicChosen(const std::string& magicName) override;
    bool IsFieldPlaying() override;

    d2dArray<CCellEntity*> m_Cells;
    d2dArray<CItemEntity*> m_Items;
    d2dArray<CStoneEntity*> m_Stones;
    float m_fCols;
    float m_fRows;
    int m_nCellsAppearing;   // -1 once play has started
    int m_nCellsVanishing;   // -1 once the close was reported
    BYTE m_bPlaying;
    std::vector<CMagicEntity*> m_MagicButtons;  // bar order; not owned
    int m_nCrabCol, m_nCrabRow;    // the crab's start cell (start of its path)
    int m_nChestCol, m_nChestRow;
    int m_nChestBonus;             // released when the crab reaches the chest
    std::vector<SUnitRecord*> m_Units;        // file order; owned
    std::vector<SStoneRecord*> m_StoneKinds;  // file order; owned
    int m_nOpenedMagic;            // magic opened by a puzzle just solved; -1 none

protected:
    // The hint for a magic a puzzle has just opened, once the new bar is in.
    void ShowOpenedMagicHint();
    // Every button fades out and the bar forgets them.
    void FadeOutMagicBar();
};

}  // namespace CORVFramework
