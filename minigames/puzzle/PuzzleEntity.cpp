/*
 * Carries one picture tile from its fly-in through swaps and turns to its final lock. Presses and
 * finished animations are only reported to the listener, which decides on selection, starts a move
 * with MoveTo and ends it with StopMove and PlaceOnCell; a right click turns the tile here first
 * and is reported afterwards. Animations are child effectors whose end Update polls. The quarter
 * turn is kept in the image child, which leaves the tile's own angle to the fly-in.
 */
#include "minigames/puzzle/PuzzleEntity.h"

#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

const float kQuarter = 1.5707964f;  // pi/2 in single precision
const float kMoveSpeed = 1000.0f;   // pixels per second of a swap move
const int kSparkles = 20;

void AddToManager(CEntity* e) {
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(e);
}

// Puts a * k into the top byte and keeps the low 24 bits of rgb: a = 0.5 with k = 100 gives alpha
// 50. The negated test also sends a NaN to the transparent branch before any cast to DWORD.
DWORD WithAlpha(float a, float k, DWORD rgb) {
    if (!(a > 0.0f)) return rgb & 0x00FFFFFF;
    if (a > 1.0f) a = 1.0f;
    return (DWORD(a * k) << 24) | (rgb & 0x00FFFFFF);
}

}  // namespace

CPuzzleEntity::CPuzzleEntity(CPuzzleListener* listener, const std::string& texture, int col, int row)
    : m_pListener(listener),
      m_bMouseOver(0),
      m_bSelected(0),
      m_bMoving(0),
      m_bLocked(0),
      m_pIntro(nullptr),
      m_pMover(nullptr),
      m_pImage(nullptr),
      m_pShade(nullptr),
      m_nTurns(0),
      m_nCol(col),
      m_nRow(row) {
    m_sName = "PuzzleTile";
    m_pImage = new CSpriteEntity;
    // Cell (2, 3) shows the part of the texture that starts at (128, 192).
    m_pImage->SetSprite(texture, float(col * kTileSize), float(row * kTileSize), float(kTileSize), float(kTileSize));
    m_pImage->SetParent(this);
    m_pImage->SetDepth(-1.0f);
    AddToManager(m_pImage);
    // A quad without texture that Render colours and stretches. It is no child entity, so the
    // destructor has to delete it.
    m_pShade = new hgeSprite(0, 0, 0, 1, 1);
    m_bHidden = 1;
}

CPuzzleEntity::~CPuzzleEntity() { delete m_pShade; }

float CPuzzleEntity::Rotation() const { return float(m_nTurns) * kQuarter; }

void CPuzzleEntity::SetTurns(int turns) {
    // Adding 4 brings a negative remainder back into range: -1 gives 3, and 4 gives 0.
    m_nTurns = ((turns % 4) + 4) % 4;
    if (m_pImage) m_pImage->m_fAngle = Rotation();
}

void CPuzzleEntity::Show() {
    m_bHidden = 0;
    if (m_pIntro) return;  // already on its way
    const float x = float(m_nCol * kTileSize), y = float(m_nRow * kTileSize);
    // Staggers the landings: tiles in column 0 or row 0 land at 0.7 s, cell (4, 8) with 32 * 0.015
    // = 0.48 at 1.18 s. The landing thus stays behind the waypoint at 0.5 s.
    const float delay = float(m_nCol * m_nRow) * 0.015f;
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(this);
    a->m_nFlags = 0;
    a->AddKey(TRACK_X, 0.0f, 0.0f);
    a->AddKey(TRACK_Y, 0.0f, 0.0f);
    a->AddKey(TRACK_SCALE, 0.0f, 0.0f);
    a->AddKey(TRACK_ANGLE, 0.0f, -2.5f);
    a->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    a->AddKey(TRACK_X, 0.5f, -60.0f);
    a->AddKey(TRACK_Y, 0.5f, 200.0f);
    const float end = delay + 0.7f;
    a->AddKey(TRACK_X, end, x);
    a->AddKey(TRACK_Y, end, y);
    a->AddKey(TRACK_SCALE, end, 1.0f);
    a->AddKey(TRACK_ANGLE, end, 0.0f);
    a->AddKey(TRACK_ALPHA, end, 1.0f);
    a->Play();
    AddToManager(a);
    m_pIntro = a;
}

void CPuzzleEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    // A finished animation pauses itself at its end.
    if (m_pIntro && m_pIntro->m_bPaused) {
        // Clearing the pointer makes the arrival count once; the field waits for one report from
        // each tile.
        m_pIntro->Kill();
        m_pIntro = nullptr;
        if (m_pListener) m_pListener->OnTileArrived();
    }
    // The tile's own m_bMoving says that a swap is open, the mover's that it still travels.
    // StopMove has to clear the first, or the report would repeat every frame.
    if (m_bMoving && m_pMover && !m_pMover->m_bMoving && m_pListener) m_pListener->OnTileMoved(m_nCol, m_nRow);
}

void CPuzzleEntity::OnAdded() { SetSize(float(kTileSize), float(kTileSize)); }

void CPuzzleEntity::OnMoved() {
    CEntity::OnMoved();
    SetSize(float(kTileSize), float(kTileSize));
}

void CPuzzleEntity::OnHover(bool inside) { m_bMouseOver = inside ? 1 : 0; }

void CPuzzleEntity::OnLeftButton(bool down) {
    if (m_bLocked || !m_pListener) return;
    if (down && !m_pListener->IsSwapping())
        m_pListener->OnTilePressed(m_nCol, m_nRow);
    else
        m_pListener->OnTileReleased(m_nCol, m_nRow);
}

void CPuzzleEntity::OnRightButton(bool down) {
    if (!down || m_bLocked || !m_pListener || m_pListener->IsSwapping()) return;
    SetTurns(m_nTurns + 1);
    m_pListener->OnTileRotated(m_nCol, m_nRow);
}

void CPuzzleEntity::MoveTo(int col, int row) {
    if (m_pMover) return;
    m_pMover = new CTMovEffector;
    m_pMover->SetParent(this);
    m_pMover->m_fTargetX = float(col * kTileSize);
    m_pMover->m_fTargetY = float(row * kTileSize);
    m_pMover->m_fSpeed = kMoveSpeed;
    m_pMover->m_bMoving = 1;
    AddToManager(m_pMover);
    // The tile names its new cell at once, while the field's grid keeps the old order until the
    // swap ends. PlaceOnCell then puts it on the new cell.
    m_nCol = col;
    m_nRow = row;
    m_bMoving = 1;
}

void CPuzzleEntity::StopMove() {
    if (!m_pMover) return;
    m_pMover->Kill();
    m_pMover = nullptr;
    m_bMoving = 0;
}

void CPuzzleEntity::PlaceOnCell() {
    SetPos(float(m_nCol * kTileSize), float(m_nRow * kTileSize));
}

void CPuzzleEntity::Lock() {
    if (m_bLocked) return;
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    for (int i = 0; i < kSparkles && hge; ++i) {
        CSpriteEntity* spark = new CSpriteEntity;
        spark->SetSprite("PzlSparkle", 0, 0, 32, 32)->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD);
        spark->SetParent(this);
        spark->SetDepth(10.0f);
        spark->SetPos(hge->Random_Float(-32, 32), hge->Random_Float(-32, 32));
        AddToManager(spark);
        const float t = hge->Random_Float(0, 1);
        CAnimationEffector* a = new CAnimationEffector;
        a->SetParent(spark);
        a->m_nFlags = 0;
        a->AddKey(TRACK_SCALE, t, 0.0f);
        a->AddKey(TRACK_SCALE, t + 0.3f, hge->Random_Float(1.6f, 2.2f));
        a->AddKey(TRACK_SCALE, t + 0.5f, 0.0f);
        a->AddKey(TRACK_ANGLE, t, 0.0f);
        a->AddKey(TRACK_ANGLE, t + 0.5f, hge->Random_Float(-2, 2));
        a->Play();
        AddToManager(a);
        // This time lies half a second after the spark's last key at t + 0.5, so the animation can
        // run out first.
        CMortalEffector* mortal = new CMortalEffector(t + 1.0f);
        mortal->SetParent(spark);
        AddToManager(mortal);
    }
    // One sound for the whole sparkle: twenty at once would only be louder.
    if (m_pEngine && m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("PzlInpos");
    // From here on the tile ignores both buttons and Render draws no shade or frame, so locked
    // neighbours join into the plain picture.
    m_bLocked = 1;
}

void CPuzzleEntity::Render() {
    if (m_bLocked || !m_pEngine) return;
    const float a = GetAbsAlpha();
    const float x = GetAbsX(), y = GetAbsY();
    // The frame shrinks with the tile while it flies in.
    const float s = GetAbsScaleX();
    // The position is the tile's centre, so the shade reaches half of 64 pixels to each side.
    const float h = 32.0f * s;
    if (!m_bMouseOver && m_pShade) {
        m_pShade->SetColor(WithAlpha(a, 100.0f, 0x000032), -1);
        m_pShade->RenderStretch(x - h, y - h, x + h, y + h);
    }
    m_pEngine->DrawRectOutline(x, y, 64.0f * s, 64.0f * s, 1, WithAlpha(a, 200.0f, 0));
    m_pEngine->DrawRectOutline(x, y, 62.0f * s, 62.0f * s, 1, WithAlpha(a, 50.0f, 0));
    if (m_bSelected) {
        m_pEngine->DrawRectOutline(x, y, 60.0f * s, 60.0f * s, 1, 0xFFFFFFFF);
        m_pEngine->DrawRectOutline(x, y, 62.0f * s, 62.0f * s, 1, 0xFFFFFFFF);
    }
}

}  // namespace CORVFramework
