/*
 * Runs one owned particle system at the entity's position, fired at once or after a delay counted
 * down in Update. Load has to succeed before Fire, which otherwise does nothing and leaves no fire
 * pending.
 */
#include "framework/ParticleEntity.h"

#include "framework/Engine.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

CParticleEntity::CParticleEntity() : m_pSystem(nullptr), m_fFireTime(0), m_fFireDelay(0) {}

CParticleEntity::~CParticleEntity()
{
    delete m_pSystem;
}

void CParticleEntity::Load(const std::string& psiFile, const std::string& sprite)
{
    // The old system and any pending fire go first, so a failed load leaves neither behind.
    delete m_pSystem;
    m_pSystem = nullptr;
    m_fFireTime = m_fFireDelay = 0;
    hgeSprite* spr = nullptr;
    if (m_pEngine && m_pEngine->m_pResourceManager)
        spr = m_pEngine->m_pResourceManager->GetSprite(sprite.c_str());
    if (!spr)
        return;
    m_pSystem = new hgeParticleSystem(psiFile.c_str(), spr);
    // A file that could not be read gives an inert system: hold none instead.
    if (m_pSystem->IsInert()) {
        delete m_pSystem;
        m_pSystem = nullptr;
    }
}

void CParticleEntity::Fire(float delay)
{
    if (!m_pSystem)
        return;
    m_fFireDelay = delay;
    m_fFireTime = 0;
    if (delay == 0)
        m_pSystem->FireAt(GetAbsX(), GetAbsY());
}

void CParticleEntity::Update(float dt)
{
    if (!m_pSystem)
        return;
    m_pSystem->Update(dt);
    if (m_fFireDelay != 0) {
        m_fFireTime += dt;
        // With a delay of 0.5 and updates of 0.2, the time reaches 0.6 in the third update and the
        // system fires there, at the position the entity has by then.
        if (m_fFireDelay <= m_fFireTime) {
            m_pSystem->FireAt(GetAbsX(), GetAbsY());
            m_fFireTime = m_fFireDelay = 0;
        }
    }
}

void CParticleEntity::Render()
{
    if (m_pSystem)
        m_pSystem->Render();
}

void CParticleEntity::OnMoved()
{
    if (m_pSystem)
        m_pSystem->MoveTo(GetAbsX(), GetAbsY(), false);
}

}  // namespace CORVFramework
