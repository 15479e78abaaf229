/*
 * A brick goes through three stages, each driven by child entities: an appear animation, a trail
 * while it opens, and a vanish animation at the end. A click passes from OnLeftButton to the
 * listener, which decides whether to call Open; the brick does not open itself. Update watches the
 * two animations: the end of the first is tidied up, the end of the second kills the brick and
 * tells the listener. The list g_Bricks is shared, so that IsFree can find the bricks lying above.
 * Wiggle has no effect until OnAdded has made the shaker.
 */
#include "minigames/bricks/BrickEntity.h"

#include <algorithm>
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

std::list<CBrickEntity*> g_Bricks;

const float CBrickEntity::WIDTH = 50.0f;
const float CBrickEntity::HEIGHT = 64.0f;

namespace {

void AddToManager(CEntity* e) {
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(e);
}

void PlaySound(const char* name) {
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlaySound(name);
}

CAnimationEffector* NewAnimation(CEntity* parent) {
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(parent);
    // Without a loop flag the animation stops at its last key, and Ended takes the pause there as
    // the sign that it is over.
    a->m_nFlags = 0;
    return a;
}

void Start(CAnimationEffector* a) {
    a->Play();
    AddToManager(a);
}

// An animation that paused itself at its end (or stands still under a paused parent).
bool Ended(const CAnimationEffector* a) { return a && a->IsPausedRecursive(); }

}  // namespace

CBrickEntity::CBrickEntity(CBrickListener* listener, int unit, int content, const std::string& texture)
    : m_pListener(listener),
      m_bMouseOver(0),
      m_bOpen(0),
      m_bDestroying(0),
      m_pAppear(nullptr),
      m_pVanish(nullptr),
      m_pTrail(nullptr),
      m_pFace(nullptr),
      m_pShaker(nullptr),
      m_nUnit(unit),
      m_nContent(content) {
    m_sName = "Brick";
    g_Bricks.push_back(this);

    // Pops in: grows past its size, then settles.
    m_pAppear = NewAnimation(this);
    m_pAppear->AddKey(TRACK_SCALE, 0.0f, 0.0f);
    m_pAppear->AddKey(TRACK_SCALE, 0.5f, 1.2f);
    m_pAppear->AddKey(TRACK_SCALE, 1.0f, 1.0f);
    m_pAppear->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    // Alpha overshoots together with the scale; Render clamps it.
    m_pAppear->AddKey(TRACK_ALPHA, 0.5f, 1.2f);
    m_pAppear->AddKey(TRACK_ALPHA, 1.0f, 1.0f);
    Start(m_pAppear);

    m_pFace = new CSpriteEntity;
    m_pFace->SetParent(this);
    m_pFace->SetSprite(texture, 0.0f, 0.0f, 64.0f, 64.0f);
    m_pFace->SetDepth(0.1f);
    m_pFace->m_fScaleX = m_pFace->m_fScaleY = 0.8f;
    m_pFace->Hide();
    AddToManager(m_pFace);
}

CBrickEntity::~CBrickEntity() { g_Bricks.remove(this); }

void CBrickEntity::OnAdded() {
    SetSize(WIDTH, HEIGHT);
    // If the brick is added again, it keeps the shaker it has.
    if (m_pShaker) return;
    m_pShaker = new CShakeEffector;
    m_pShaker->SetParent(this);
    m_pShaker->Start(2.0f, 2.0f, 15.0f);
    m_pShaker->m_bDecay = 0;
    m_pShaker->m_fDecayRate = 100.0f;
    m_pShaker->CEntity::Pause();  // at rest already: nothing to put back
    AddToManager(m_pShaker);
}

void CBrickEntity::OnMoved() {
    CGUIEntity::OnMoved();
    SetSize(WIDTH, HEIGHT);
}

// A wiggle moves the brick's own position, so the resting place is read from the shaker. Before
// OnAdded there is no shaker and the own position serves.
float CBrickEntity::HomeX() const { return m_pShaker ? m_pShaker->m_fX : m_fX; }
float CBrickEntity::HomeY() const { return m_pShaker ? m_pShaker->m_fY : m_fY; }

// The depth test is strict, so overlapping bricks of equal depth do not block each other. Example:
// a brick at depth 2 lies 40 to the right of one at depth 1 on the same row. As 40 is less than
// WIDTH they overlap, so the lower one is blocked and the upper one is free. Bricks whose
// rectangle is not set yet are passed over.
bool CBrickEntity::IsFree() const {
    for (const CBrickEntity* other : g_Bricks) {
        if (other == this || other->m_Rect.IsClean()) continue;
        if (other->GetAbsDepth() > GetAbsDepth() && other->m_Rect.Intersect(&m_Rect)) return false;
    }
    return true;
}

void CBrickEntity::OnHover(bool inside) { m_bMouseOver = inside ? 1 : 0; }

void CBrickEntity::OnLeftButton(bool down) {
    // A vanishing brick takes no clicks: its content is already out.
    if (!down || m_bOpen || m_bDestroying || m_bDead || !IsFree()) return;
    if (m_pListener) m_pListener->OnBrickClicked(this);
}

void CBrickEntity::Open() {
    // While a trail runs, another one would overwrite the pointer to it.
    if (m_pTrail) return;
    m_pTrail = new CParticleEntity;
    m_pTrail->SetParent(this);
    m_pTrail->SetDepth(20.0f);
    m_pTrail->Load("data\\Particle\\trail02.psi", "Part01");
    m_pTrail->Fire(0.0f);
    AddToManager(m_pTrail);

    // The spark runs once round the brick's edge.
    CAnimationEffector* run = NewAnimation(m_pTrail);
    // These are the corners of a 44 by 56 rectangle, just inside the hit area, and the fifth point
    // repeats the first. At 0.1 s a side the lap closes at 0.4 s, the moment the timer below stops
    // the emission.
    static const float kPath[5][2] = {{-22, -28}, {22, -28}, {22, 28}, {-22, 28}, {-22, -28}};
    for (int i = 0; i < 5; ++i) {
        run->AddKey(TRACK_X, 0.1f * float(i), kPath[i][0]);
        run->AddKey(TRACK_Y, 0.1f * float(i), kPath[i][1]);
    }
    Start(run);

    CTimer* timer = new CTimer(BRICK_TIMER_TRAIL, this);
    timer->SetParent(m_pTrail);
    timer->AddEvent(BRICK_EVENT_TRAIL_STOP, 0.4f);
    timer->AddEvent(BRICK_EVENT_TRAIL_END, 0.7f);
    timer->m_fDuration = 1.2f;
    timer->m_nFlags = 0;
    timer->Resume();
    AddToManager(timer);

    m_bOpen = 1;
    if (!m_nContent) m_pFace->Show();
    PlaySound("ItemSlct");
}

void CBrickEntity::Close() {
    m_bOpen = 0;
    m_pFace->Hide();
}

void CBrickEntity::OnTimer(int timerId, int eventId) {
    if (timerId != BRICK_TIMER_TRAIL || !m_pTrail) return;
    if (eventId == BRICK_EVENT_TRAIL_STOP) {
        if (m_pTrail->m_pSystem) m_pTrail->m_pSystem->Stop();
    } else if (eventId == BRICK_EVENT_TRAIL_END) {
        m_pTrail->Kill();  // its timer dies with it
        // The field waits for this null on both opened bricks before it compares them, so the
        // pointer also marks the end of an opening.
        m_pTrail = nullptr;
    }
}

void CBrickEntity::Destroy() {
    // The appear animation drives scale and alpha as well, so it has to go before the vanish
    // animation takes over those tracks.
    if (m_pAppear) {
        m_pAppear->Kill();
        m_pAppear = nullptr;
    }
    if (m_pVanish) return;
    m_pVanish = NewAnimation(this);
    m_pVanish->AddKey(TRACK_SCALE, 0.0f, 1.0f);
    m_pVanish->AddKey(TRACK_SCALE, 0.2f, 1.3f);
    m_pVanish->AddKey(TRACK_SCALE, 0.6f, 0.0f);
    m_pVanish->AddKey(TRACK_ALPHA, 0.0f, 1.0f);
    m_pVanish->AddKey(TRACK_ALPHA, 0.2f, 1.0f);
    m_pVanish->AddKey(TRACK_ALPHA, 0.6f, 0.0f);
    // The turn starts at the peak of the swelling and runs while the brick shrinks to nothing, up
    // to 2 radians either way.
    m_pVanish->AddKey(TRACK_ANGLE, 0.2f, 0.0f);
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    m_pVanish->AddKey(TRACK_ANGLE, 0.6f, hge ? hge->Random_Float(-2.0f, 2.0f) : 0.0f);
    Start(m_pVanish);
    m_bDestroying = 1;
    PlaySound("ItemDes");
}

// StopHints also sends false to bricks at rest, so a shaker that is already paused is left alone.
void CBrickEntity::Wiggle(bool on) {
    if (!m_pShaker) return;
    if (on)
        m_pShaker->Resume();
    else if (!m_pShaker->m_bPaused)
        m_pShaker->Pause();
}

void CBrickEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    // A killed brick stays around until it is deleted; leaving here keeps it from reporting its
    // end twice.
    if (m_bDead) return;
    if (m_pAppear && Ended(m_pAppear)) {
        m_pAppear->Kill();
        m_pAppear = nullptr;
    }
    if (m_pVanish && Ended(m_pVanish)) {
        Kill();
        if (m_pListener) m_pListener->OnBrickDestroyed(this);
        return;
    }
    // A content brick goes as soon as its trail has nothing alive (at once, as
    // a fresh trail has no particle yet; a trail that could not load counts as empty).
    if (m_pTrail && m_nContent && (!m_pTrail->m_pSystem || m_pTrail->m_pSystem->GetParticlesAlive() == 0)) Destroy();
}

void CBrickEntity::Render() {
    if (!m_pEngine || !m_pEngine->m_pResourceManager) return;
    hgeSprite* spr = m_pEngine->m_pResourceManager->GetSprite(m_bOpen ? "BrickBack" : "Brick");
    if (!spr) return;
    // The appear animation peaks at 1.2, which would give 306. That does not fit the eight alpha
    // bits and would wrap to 50, a nearly invisible brick.
    const float a = std::min(1.0f, std::max(0.0f, GetAbsAlpha()));
    const int alpha = int(255.0f * a);
    DWORD colour = ARGB(alpha, 255, 255, 255);
    if (!m_bOpen && m_bMouseOver) colour = ARGB(alpha, 0xC8, 0xC8, 0xFF);
    // The resource manager hands out one sprite per name, shared by the bricks, so the colour has
    // to be set before each draw.
    spr->SetColor(colour, -1);
    spr->RenderEx(GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

}  // namespace CORVFramework
