// One tile of the picture puzzle: a 64 by 64 part of the picture that can be
// selected, swapped with another tile and turned by quarters, and that locks
// in place with a sparkle once it stands in its home cell upright.
#pragma once

#include "framework/GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CAnimationEffector;
class CSpriteEntity;
class CTMovEffector;

// Tile to field.
class CPuzzleListener {
public:
    virtual ~CPuzzleListener() {}
    virtual void OnTilePressed(int col, int row) = 0;
    virtual void OnTileReleased(int col, int row) = 0;
    virtual void OnTileRotated(int col, int row) = 0;
    virtual void OnTileArrived() = 0;
    virtual void OnTileMoved(int col, int row) = 0;
    virtual bool IsSwapping() = 0;
};

class CPuzzleEntity : public CGUIEntity {
public:
    static const int kTileSize = 64;

    // A hidden tile showing the picture's part of cell (col, row).
    CPuzzleEntity(CPuzzleListener* listener, const std::string& texture, int col, int row);
    ~CPuzzleEntity() override;

    void Update(float dt) override;
    void Render() override;
    // Shows the tile and starts its fly-in to its cell.
    void Show() override;
    void OnAdded() override;
    void OnMoved() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;
    void OnRightButton(bool down) override;

    // Starts a swap move to cell (col, row); nothing while a move runs.
    void MoveTo(int col, int row);
    // Ends a running move where the tile stands (the field then places it).
    void StopMove();
    // Places the tile exactly on its cell.
    void PlaceOnCell();
    // Locks the tile in place; the first time with a sparkle.
    void Lock();

    // Quarter turns, always 0..3; the image is turned by turns * pi/2.
    void SetTurns(int turns);
    int Turns() const { return m_nTurns; }
    float Rotation() const;

    CPuzzleListener* m_pListener;  // the field; not owned
    unsigned char m_bMouseOver;
    unsigned char m_bSelected;
    unsigned char m_bMoving;
    unsigned char m_bLocked;
    CAnimationEffector* m_pIntro;  // child; null once the fly-in has ended
    CTMovEffector* m_pMover;       // child; null when no move runs
    CSpriteEntity* m_pImage;       // child
    hgeSprite* m_pShade;           // owned
    int m_nTurns;
    int m_nCol, m_nRow;            // the cell it occupies, or the one it moves to
};

}  // namespace CORVFramework
