/*
 * Draws one board square and turns its mouse and animation events into listener calls that carry
 * its column and row. StartIntro and StartVanish build keyframe effectors, and Update polls these
 * for their end, tells the listener and then shows the border or kills the cell. The hover flag
 * set by OnHover and the path piece number are read again in Render. Border pieces hang under a
 * container that starts with zero alpha, so they appear only after the fly-in has landed.
 */
#include "match3/CellEntity.h"

#include <cmath>
#include "match3/BoardAnim.h"
#include "framework/ScreenEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {
const float kPi = 3.14159265358979f;

struct SPathPiece {
    int piece;
    const char* sprite;
    float angle;
};
// Three sprites cover the ten pieces by rotation; the angle is in radians and is added to the
// cell's own angle in Render.
const SPathPiece kPathPieces[] = {
    {PATH_TOP_LEFT, "PathTurn", kPi / 2},      {PATH_BOTTOM_LEFT, "PathTurn", 0},
    {PATH_LEFT_RIGHT, "PathDirect", -kPi / 2}, {PATH_TOP_RIGHT, "PathTurn", kPi},
    {PATH_BOTTOM_RIGHT, "PathTurn", -kPi / 2}, {PATH_TOP_BOTTOM, "PathDirect", 0},
    {PATH_START_LEFT, "PathPoint", 0},         {PATH_START_RIGHT, "PathPoint", kPi},
    {PATH_START_UP, "PathPoint", kPi / 2},     {PATH_START_DOWN, "PathPoint", -kPi / 2},
};

// Gives null without an engine or a resource manager; the callers test the result before they
// draw.
hgeSprite* ResourceSprite(CEngine* engine, const char* name)
{
    if (!engine || !engine->m_pResourceManager)
        return nullptr;
    return engine->m_pResourceManager->GetSprite(name);
}
}  // namespace

CCellEntity::CCellEntity(CCellListener* listener, int col, int row)
    : m_pListener(listener), m_nCol(col), m_nRow(row), m_fSize(50.0f), m_bMouseOver(0), m_bSelected(0),
      m_bReserved(0), m_pBorder(nullptr), m_pIntro(nullptr), m_pVanish(nullptr), m_pSelectMarker(nullptr),
      m_pHighlight(nullptr), m_cPath(0), m_nPathPiece(PATH_NONE)
{
    // A sprite without a texture, 1 by 1, which Render stretches over the whole square.
    m_pHighlight = new hgeSprite(0, 0, 0, 1, 1);
    m_pHighlight->SetColor(0x14FFFFFF);
    m_pHighlight->SetBlendMode(0);
}

CCellEntity::~CCellEntity()
{
    delete m_pHighlight;
}

void CCellEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
    // The pointer is cleared before the listener is called, so the landing is reported once and
    // the callback already finds no fly-in running.
    if (board::IsOver(m_pIntro)) {
        m_pIntro->Kill();
        m_pIntro = nullptr;
        if (m_pListener)
            m_pListener->OnCellAppeared(m_nCol, m_nRow);
        if (m_pBorder)
            m_pBorder->Show();
    }
    // m_pVanish stays set after the end, so the dead flag is what keeps the listener from hearing
    // of the same vanishing twice.
    if (board::IsOver(m_pVanish) && !m_bDead) {
        if (m_pListener)
            m_pListener->OnCellVanished(m_nCol, m_nRow);
        Kill();
    }
}

void CCellEntity::Render()
{
    float x = GetAbsX(), y = GetAbsY(), angle = GetAbsAngle();
    float sx = GetAbsScaleX(), sy = GetAbsScaleY(), a = GetAbsAlpha();
    if (hgeSprite* cell = ResourceSprite(m_pEngine, "Cell")) {
        cell->SetColor(board::WhiteAlpha(255.0f, a));
        RenderScaled(cell, x, y, angle, sx, sy);
    }
    if (m_bMouseOver && m_pHighlight) {
        float h = m_fSize / 2;
        // The highlight fades with the cell: at alpha 0.5 its alpha byte is 10 instead of 20.
        m_pHighlight->SetColor(board::WhiteAlpha(20.0f, a));
        m_pHighlight->RenderStretch(x - h, y - h, x + h, y + h);
    }
    if (m_nPathPiece != PATH_NONE) {
        const SPathPiece* piece = nullptr;
        for (const SPathPiece& p : kPathPieces)
            if (p.piece == m_nPathPiece)
                piece = &p;
        if (piece) {
            DWORD colour = board::WhiteAlpha(160.0f, a);
            for (const char* name : {"PathTurn", "PathDirect", "PathPoint"})
                if (hgeSprite* s = ResourceSprite(m_pEngine, name))
                    s->SetColor(colour);
            // Adding the cell's angle keeps the path piece turning together with the cell during
            // the fly-in.
            if (hgeSprite* s = ResourceSprite(m_pEngine, piece->sprite))
                RenderScaled(s, x, y, angle + piece->angle, sx, sy);
        }
    }
}

void CCellEntity::Kill()
{
    if (m_pBorder)
        m_pBorder->m_bDead = 1;
    m_bDead = 1;
}

void CCellEntity::OnHover(bool inside)
{
    // The flag changes before the listener is called, so a board that looks for the hovered cell
    // inside the callback sees the new state. It also changes when there is no listener, which
    // keeps the highlight working.
    m_bMouseOver = inside ? 1 : 0;
    if (!m_pListener)
        return;
    if (inside)
        m_pListener->OnCellEntered(m_nCol, m_nRow);
    else
        m_pListener->OnCellLeft(m_nCol, m_nRow);
}

void CCellEntity::OnLeftButton(bool down)
{
    if (!m_pListener)
        return;
    if (down)
        m_pListener->OnCellPressed(m_nCol, m_nRow);
    else
        m_pListener->OnCellReleased(m_nCol, m_nRow);
}

void CCellEntity::UpdateRect()
{
    // A cell of size 50 at (100, 100) gets a square with its corner at (75, 75).
    float h = m_fSize / 2;
    SetRect(GetAbsX() - h, GetAbsY() - h, m_fSize, m_fSize);
}

void CCellEntity::StartIntro(float delay)
{
    if (m_pIntro)
        return;
    // The swoop key stays at 0.5 s and only the landing moves with the delay. With a delay of 0.3,
    // cell (2, 3) lands after 1.0 s at (100, 150) relative to its parent.
    float end = delay + 0.7f;
    CAnimationEffector* a = board::NewAnimation(this);
    a->AddKey(TRACK_X, 0, 0);
    a->AddKey(TRACK_X, 0.5f, -60);
    a->AddKey(TRACK_X, end, m_nCol * m_fSize);
    a->AddKey(TRACK_Y, 0, 0);
    a->AddKey(TRACK_Y, 0.5f, 200);
    a->AddKey(TRACK_Y, end, m_nRow * m_fSize);
    a->AddKey(TRACK_SCALE, 0, 0);
    a->AddKey(TRACK_SCALE, end, 1);
    a->AddKey(TRACK_ANGLE, 0, -2.5f);
    a->AddKey(TRACK_ANGLE, end, 0);
    a->AddKey(TRACK_ALPHA, 0, 0);
    a->AddKey(TRACK_ALPHA, 0.5f, 0.1f);
    a->AddKey(TRACK_ALPHA, end, 1);
    m_pIntro = board::Start(a);
}

void CCellEntity::StartVanish(float delay)
{
    if (m_pVanish)
        return;
    // Both animations drive scale and alpha, so the fly-in is dropped first. A cell stopped this
    // way never reports OnCellAppeared for that fly-in.
    if (m_pIntro) {
        m_pIntro->Kill();
        m_pIntro = nullptr;
    }
    // The shrink ends at 2.0 - d; it must come after the one-second hold, or
    // its key would replace the hold's and the cell would vanish at once.
    float d = delay;
    // A larger delay means an earlier end: 0.4 ends at 1.6 s. Exactly 1.0 would end at 1.0 s, on
    // the hold's key, so it also becomes 0.95 and ends at 1.05 s. The negated comparison catches
    // NaN too.
    if (d > 1.0f || !(2.0f - d > 1.0f))
        d = 0.95f;
    CAnimationEffector* a = board::NewAnimation(this);
    a->AddKey(TRACK_SCALE, 1.0f, 1);
    a->AddKey(TRACK_ALPHA, 1.0f, 1);
    a->AddKey(TRACK_SCALE, 2.0f - d, 0);
    a->AddKey(TRACK_ALPHA, 2.0f - d, 0);
    m_pVanish = board::Start(a);
}

void CCellEntity::SetSelected(bool on)
{
    if (!on) {
        if (m_pSelectMarker)
            m_pSelectMarker->Kill();
        // Forgetting the killed marker lets the next selection build a new one, while selecting an
        // already selected cell keeps the marker it has.
        m_pSelectMarker = nullptr;
    } else if (!m_pSelectMarker) {
        CSpriteEntity* marker = new CSpriteEntity;
        marker->SetParent(this);
        marker->SetDepth(20.0f);
        marker->SetSprite("CellSelect", 0, 0, 50, 50);
        board::AddToManager(marker);
        CAnimationEffector* a = board::NewAnimation(marker);
        a->AddKey(TRACK_SCALE, 0, 1.5f);
        a->AddKey(TRACK_SCALE, 0.1f, 1.0f);
        a->AddKey(TRACK_ALPHA, 0, 0);
        a->AddKey(TRACK_ALPHA, 0.05f, 1);
        a->m_fDuration = 0.1f;
        board::Start(a);
        m_pSelectMarker = marker;
    }
    m_bSelected = on ? 1 : 0;
}

void CCellEntity::AddBorder(int code)
{
    if (!m_pBorder) {
        m_pBorder = new CScreenEntity("Border");
        m_pBorder->SetParent(this);
        // Hidden until Update calls Show at the end of the fly-in.
        m_pBorder->m_fAlpha = 0;
        board::AddToManager(m_pBorder);
    }
    struct SBorderPiece {
        int code;
        bool side;
        float x, y, angle;
    };
    const float s = m_fSize;
    // Angle 0 is the left side or the upper left corner, and the other angles turn the same
    // picture around the cell's centre. The band ends are shifted by one cell plus the border's 11
    // pixels, 61 for a cell of 50.
    const SBorderPiece pieces[] = {
        {1, true, 0, 0, 0},
        {2, true, 0, 0, kPi},
        {3, true, 0, 0, kPi / 2},
        {4, true, 0, 0, -kPi / 2},
        {11, false, -(s + 11), 11, kPi / 2},
        {12, false, s + 11, 11, 0},
        {13, false, -(s + 11), -11, kPi},
        {14, false, s + 11, -11, -kPi / 2},
        {21, false, 0, 0, 0},
        {22, false, 0, 0, kPi / 2},
        {23, false, 0, 0, -kPi / 2},
        {24, false, 0, 0, kPi},
    };
    CSpriteEntity* piece = new CSpriteEntity;
    piece->SetParent(m_pBorder);
    for (const SBorderPiece& p : pieces) {
        if (p.code != code)
            continue;
        if (p.side) {
            // The hot spot lies outside the picture: 36 is half a cell of 50 plus the 11 pixel
            // width. With the hot spot on the cell's centre the strip covers x from -36 to -25,
            // just outside the edge.
            piece->SetSprite("CellBorder", 0, 0, 11, 50)->SetHotSpot(36, 25);
            piece->SetDepth(-5.0f);
        } else {
            piece->SetSprite("CellCorner", 0, 0, 11, 11)->SetHotSpot(36, 36);
            piece->SetDepth(-2.0f);
        }
        piece->SetPos(p.x, p.y);
        piece->OnMoved();
        piece->m_fAngle = p.angle;
    }
    board::AddToManager(piece);
}

}  // namespace CORVFramework
