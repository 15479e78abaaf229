/*
 * Spawns bubble sprites at intervals and steers them upward. CBubbleEmitter::Update makes a sprite
 * under the emitter and a CBubble under that sprite; the CBubble then drives its parent and kills
 * it once it is above the screen.
 */
#include "game/BubbleEmitter.h"

#include <cstdlib>

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

namespace {
const float HALF_PI = 1.57079632679f;
}

CBubbleEmitter::CBubbleEmitter(float period) : m_fElapsed(0.0f), m_fPeriod(period) { m_bRenders = 0; }

CBubbleEmitter::~CBubbleEmitter() {}

void CBubbleEmitter::Update(float dt) {
    // Tested before dt is added: a period of 1 with steps of 0.25 releases a bubble on the fifth
    // update.
    if (m_fElapsed < m_fPeriod) {
        m_fElapsed += dt;
        return;
    }
    HGE* hge = m_pEngine->m_pHGE;
    CSpriteEntity* bubble = new CSpriteEntity();
    bubble->SetParent(this);
    bubble->SetSprite("Bubble", 0.0f, 0.0f, 16.0f, 16.0f);
    // The bubble is the emitter's child, so its position is only its offset
    // from the emitter.
    const float dy = hge->Random_Float(-10.0f, 10.0f);
    const float dx = hge->Random_Float(-10.0f, 10.0f);
    bubble->SetPos(dx, dy);
    bubble->SetDepth(hge->Random_Float(-0.1f, 0.1f));
    bubble->m_fScaleX = bubble->m_fScaleY = hge->Random_Float(0.3f, 0.7f);
    CEntityManager* em = m_pEngine->m_pEntityManager;
    em->Add(bubble);
    CBubble* mover = new CBubble();
    mover->SetParent(bubble);
    em->Add(mover);
    m_fElapsed = 0.0f;
}

CBubble::CBubble() {}

void CBubble::Update(float dt) {
    if (!m_pParent) return;
    Move(dt);
    HGE* hge = m_pEngine->m_pHGE;
    // A speed of 0 marks a mover not yet started; it gets its heading here and moves from the next
    // update.
    if (m_fSpeed == 0.0f) {
        m_fDirection = hge->Random_Float(HALF_PI - 0.1f, HALF_PI + 0.1f);
        m_fSpeed = 80.0f;
        return;
    }
    // About one update in 500 picks a new heading, so the wobble depends on the update rate.
    if (std::rand() % 500 == 1) {
        m_fDirection = hge->Random_Float(HALF_PI - 0.2f, HALF_PI + 0.2f);
        m_fSpeed = 80.0f;
    }
    if (m_pParent->GetAbsY() < -10.0f) m_pParent->Kill();
}

}  // namespace CORVFramework
