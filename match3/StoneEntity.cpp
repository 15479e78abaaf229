/*
 * Draws a board stone and plays its appearing, breaking, shaking and glinting. The effects are
 * separate entities handed to the entity manager; the burst, the shaker, the glints and a limited
 * flash timer each get a CMortalEffector that bounds their life. StartAppear shows the stone, and
 * Update discards the finished animation. StartFlashTimer makes a timer that reports back to
 * OnTimer, which creates one glint per event.
 */
#include "match3/StoneEntity.h"

#include <cstring>
#include "framework/AudioManager.h"
#include "match3/BoardAnim.h"
#include "framework/Effectors.h"
#include "gamedata/FieldRecords.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

CStoneEntity::CStoneEntity(CStoneListener* listener, const SStoneRecord& kind)
    : m_pListener(listener), m_pParticles(nullptr), m_pAppear(nullptr), m_cCode(kind.code), m_nBonus(kind.bonus)
{
    // The record's name field may lack its terminator in a damaged save.
    m_sTexture.assign(kind.texture, strnlen(kind.texture, sizeof(kind.texture)));
    m_bHidden = 1;
}

CStoneEntity::~CStoneEntity() {}

void CStoneEntity::Update(float dt)
{
    (void)dt;
    if (board::IsOver(m_pAppear)) {
        m_pAppear->Kill();
        // Clearing the pointer lets StartAppear run again and leaves no reference to the killed
        // animation.
        m_pAppear = nullptr;
    }
}

void CStoneEntity::Render()
{
    if (!m_pEngine || !m_pEngine->m_pResourceManager)
        return;
    hgeSprite* s = m_pEngine->m_pResourceManager->GetSprite(m_sTexture.c_str());
    if (!s)
        return;
    // Stones of one kind ask for the sprite by the same name, so the colour is set just before
    // each draw.
    s->SetColor(board::WhiteAlpha(255.0f, GetAbsAlpha()));
    RenderScaled(s, GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

void CStoneEntity::StartAppear(float delay)
{
    // A call during a running animation is ignored, together with its delay.
    if (m_pAppear)
        return;
    m_pAppear = board::StartAppearAnimation(this, delay);
    Show();
}

void CStoneEntity::Break()
{
    // The pointer serves as a mark that the burst was made and is not followed afterwards. The
    // burst is not a child of the stone: it takes the stone's absolute position and can go on
    // after the stone is gone.
    if (!m_pParticles) {
        CParticleEntity* p = new CParticleEntity;
        p->SetPos(GetAbsX(), GetAbsY());
        p->SetLayer(20.0f);
        p->Load("data\\Particle\\piece_expl.psi", "Part08");
        p->Fire(0);
        board::AddToManager(p);
        CMortalEffector* mortal = new CMortalEffector(1.0f);
        mortal->SetParent(p);
        board::AddToManager(mortal);
        m_pParticles = p;
        if (m_pEngine && m_pEngine->m_pAudioManager)
            m_pEngine->m_pAudioManager->PlaySound("StoneDes");
    }
    m_bDead = 1;
}

void CStoneEntity::Shake()
{
    CShakeEffector* shaker = new CShakeEffector;
    shaker->SetParent(this);
    shaker->Start(2, 2, 15);
    shaker->m_bDecay = 1;
    shaker->m_fDecayRate = 10.0f;
    shaker->Resume();
    board::AddToManager(shaker);
    // The shaker is removed 4 s after it starts, when the wobble has long ended. Each call adds a
    // shaker of its own.
    CMortalEffector* mortal = new CMortalEffector(4.0f);
    mortal->SetParent(shaker);
    board::AddToManager(mortal);
}

void CStoneEntity::StartFlashTimer(float delay, float lifetime)
{
    CTimer* timer = new CTimer(1, this);
    timer->SetParent(this);
    timer->m_nFlags = TIMELINE_LOOP;
    timer->AddEvent(101, delay);
    // The duration is the length of one round of the loop. A delay of 3 s therefore glints at 3,
    // 13 and 23 s; without the minimum, the glints could follow each other faster.
    if (timer->m_fDuration < 10.0f)
        timer->m_fDuration = 10.0f;
    timer->Resume();
    board::AddToManager(timer);
    if (lifetime != 0) {
        CMortalEffector* mortal = new CMortalEffector(lifetime);
        mortal->SetParent(timer);
        board::AddToManager(mortal);
    }
}

void CStoneEntity::OnTimer(int timerId, int eventId)
{
    if (timerId != 1 || eventId != 101)
        return;
    CSpriteEntity* glint = new CSpriteEntity;
    glint->SetParent(this);
    glint->SetSprite("", 0, 0, 50, 50)->SetBlendMode(0);
    glint->SetDepth(10.0f);
    board::AddToManager(glint);
    CAnimationEffector* a = board::NewAnimation(glint);
    a->AddKey(TRACK_SCALE, 0, 1.0f);
    a->AddKey(TRACK_SCALE, 0.7f, 1.5f);
    // The glint fades from 0.4 to nothing in the same 0.7 s after which it is removed, so it does
    // not vanish abruptly.
    a->AddKey(TRACK_ALPHA, 0, 0.4f);
    a->AddKey(TRACK_ALPHA, 0.7f, 0);
    board::Start(a);
    CMortalEffector* mortal = new CMortalEffector(0.7f);
    mortal->SetParent(glint);
    board::AddToManager(mortal);
}

}  // namespace CORVFramework
