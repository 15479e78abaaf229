/*
 * Takes one findable object through its states: at rest, wiggling as a hint, and flying to the
 * list. The constructor makes the picture and OnAdded a paused shaker; Wiggle and FlyTo then drive
 * two effectors that are children of the object. Clicks and the end of the flight are only passed
 * to the listener, which decides whether to call FlyTo and when to kill the object.
 */
#include "minigames/hidden/HObjectEntity.h"

#include <cmath>
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

namespace {

void AddToManager(CEntity* e) {
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(e);
}

const float kHitSize = 30.0f;

}  // namespace

CHObjectEntity::CHObjectEntity(CHObjectListener* listener, int unit, const std::string& name,
                               const std::string& texture)
    : m_pListener(listener), m_pFlight(nullptr), m_pImage(nullptr), m_pShaker(nullptr), m_bWiggling(0), m_nUnit(unit) {
    m_sName = name;
    m_pImage = new CSpriteEntity;
    m_pImage->SetParent(this);
    m_pImage->SetSprite(texture, 0.0f, 0.0f, 64.0f, 64.0f);
    m_pImage->m_fScaleX = m_pImage->m_fScaleY = 0.8f;
    AddToManager(m_pImage);
}

CHObjectEntity::~CHObjectEntity() {}

float CHObjectEntity::HitWidth() const {
    // A scale of -0.5 gives 15; a product that is infinite or not a number gives 0 instead of
    // reaching SetSize.
    const float w = kHitSize * std::fabs(m_fScaleX);
    return std::isfinite(w) ? w : 0.0f;
}

float CHObjectEntity::HitHeight() const {
    const float h = kHitSize * std::fabs(m_fScaleY);
    return std::isfinite(h) ? h : 0.0f;
}

void CHObjectEntity::OnAdded() {
    SetSize(HitWidth(), HitHeight());
    if (m_pShaker) return;
    m_pShaker = new CShakeEffector;
    m_pShaker->SetParent(this);
    m_pShaker->Start(2.0f, 2.0f, 15.0f);
    m_pShaker->m_bDecay = 0;
    m_pShaker->m_fDecayRate = 100.0f;
    m_pShaker->CEntity::Pause();  // at rest already: nothing to put back
    AddToManager(m_pShaker);
}

void CHObjectEntity::OnMoved() {
    CGUIEntity::OnMoved();
    SetSize(HitWidth(), HitHeight());
}

void CHObjectEntity::OnLeftButton(bool down) {
    if (!down || m_bDead) return;
    if (m_pListener) m_pListener->OnObjectClicked(this);
}

void CHObjectEntity::Wiggle(bool on) {
    m_bWiggling = on ? 1 : 0;
    if (!m_pShaker) return;
    if (on) {
        m_pShaker->Start(2.0f, 2.0f, 15.0f);  // rests where the object lies now
        m_pShaker->Resume();
    } else if (!m_pShaker->m_bPaused) {
        m_pShaker->Pause();
    }
}

void CHObjectEntity::FlyTo(float x, float y) {
    if (m_pFlight) return;
    SetLayer(15.0f);
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(this);
    a->m_nFlags = 0;
    // Up to time 0.5 only the scale changes, so an object of scale 0.6 grows to 1.2 where it lies.
    // From 0.5 to 1 it travels to (x, y), turns to angle 5 and shrinks to 0. The keys hold the
    // values of this moment, so position and scale must be settled before the call.
    a->AddKey(TRACK_SCALEX, 0.0f, m_fScaleX);
    a->AddKey(TRACK_SCALEY, 0.0f, m_fScaleY);
    a->AddKey(TRACK_X, 0.5f, m_fX);
    a->AddKey(TRACK_Y, 0.5f, m_fY);
    a->AddKey(TRACK_ANGLE, 0.5f, 0.0f);
    a->AddKey(TRACK_SCALEX, 0.5f, 2.0f * m_fScaleX);
    a->AddKey(TRACK_SCALEY, 0.5f, 2.0f * m_fScaleY);
    a->AddKey(TRACK_X, 1.0f, x);
    a->AddKey(TRACK_Y, 1.0f, y);
    a->AddKey(TRACK_ANGLE, 1.0f, 5.0f);
    a->AddKey(TRACK_SCALEX, 1.0f, 0.0f);
    a->AddKey(TRACK_SCALEY, 1.0f, 0.0f);
    a->Play();
    m_pFlight = a;
    AddToManager(a);
}

void CHObjectEntity::Update(float dt) {
    CGUIEntity::Update(dt);
    if (m_bDead) return;
    // An ended animation pauses itself.
    if (m_pFlight && m_pFlight->IsPausedRecursive() && m_pListener) m_pListener->OnObjectArrived(this);
}

}  // namespace CORVFramework
