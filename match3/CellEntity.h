// A square of the match-3 board: its hit square, its picture with the hover
// highlight and the crab-path piece, the selection marker, the border pieces
// around the board's shape, and the fly-in and vanish animations.
#pragma once

#include "framework/GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CAnimationEffector;
class CScreenEntity;
class CSpriteEntity;

// Cell to board. Every slot takes the cell's (col, row) and does nothing by default.
class CCellListener {
public:
    virtual ~CCellListener() {}
    virtual void OnCellPressed(int col, int row) { (void)col, (void)row; }
    virtual void OnCellReleased(int col, int row) { (void)col, (void)row; }
    virtual void OnCellEntered(int col, int row) { (void)col, (void)row; }
    virtual void OnCellLeft(int col, int row) { (void)col, (void)row; }
    // The fly-in has ended.
    virtual void OnCellAppeared(int col, int row) { (void)col, (void)row; }
    // The closing animation has ended (the cell dies right after).
    virtual void OnCellVanished(int col, int row) { (void)col, (void)row; }
};

// Path pieces drawn in a cell (m_nPathPiece): turns, straights and start points.
enum {
    PATH_NONE = 0,
    PATH_TOP_LEFT = 1,
    PATH_BOTTOM_LEFT = 2,
    PATH_LEFT_RIGHT = 3,
    PATH_TOP_RIGHT = 4,
    PATH_BOTTOM_RIGHT = 5,
    PATH_TOP_BOTTOM = 6,
    PATH_START_LEFT = 10,
    PATH_START_RIGHT = 11,
    PATH_START_UP = 12,
    PATH_START_DOWN = 13,
};

class CCellEntity : public CGUIEntity {
public:
    CCellEntity(CCellListener* listener, int col, int row);
    ~CCellEntity() override;

    void Update(float dt) override;
    void Render() override;
    void OnAdded() override { UpdateRect(); }
    void OnMoved() override { UpdateRect(); }
    // Sets the dead flags of the border container and the cell (no fade-out).
    void Kill() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;
    void OnRightButton(bool down) override { (void)down; }

    // Flies from the board's origin to the cell's square; the landing comes
    // `delay` + 0.7 s after the start. A second call keeps the first animation.
    void StartIntro(float delay);
    // Stays whole for a second, then shrinks and fades out (ends at 2.0 - delay,
    // 1.05 s for delays above 1.0).
    void StartVanish(float delay);
    void SetSelected(bool on);
    // One border piece by code (1-4 sides, 11-14 band ends, 21-24 outer corners).
    void AddBorder(int code);
    // Hit square: m_fSize centred on the absolute position.
    void UpdateRect();

    CCellListener* m_pListener;  // not owned
    int m_nCol, m_nRow;
    float m_fSize;
    BYTE m_bMouseOver;
    BYTE m_bSelected;
    BYTE m_bReserved;               // on the crab's path ahead: nothing may appear or fall into it
    CScreenEntity* m_pBorder;       // child "Border" holding the border pieces; null until the first
    CAnimationEffector* m_pIntro;   // running fly-in
    CAnimationEffector* m_pVanish;  // running closing animation
    CSpriteEntity* m_pSelectMarker;
    hgeSprite* m_pHighlight;        // owned
    char m_cPath;                   // 'L', 'R', 'U', 'D': the way the crab leaves the cell; 0 none
    int m_nPathPiece;               // PATH_*
};

}  // namespace CORVFramework
