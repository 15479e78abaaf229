// An entity that runs a particle system at its absolute position. Particles
// are drawn in screen space (the entity's alpha, angle and scale don't apply);
// moving the entity moves the emitter, not the live particles. Without a
// loaded system it ignores update, render, move and fire.
#pragma once

#include <string>
#include "framework/Entity.h"

class hgeParticleSystem;

namespace CORVFramework {

class CParticleEntity : public CEntity {
public:
    CParticleEntity();
    ~CParticleEntity() override;
    void Update(float dt) override;
    void Render() override;
    void OnMoved() override;  // moves the emitter; not passed on to children

    // A .psi file (game path) and the resource sprite of its particles. A file
    // or sprite that can't be had leaves the entity without a system.
    void Load(const std::string& psiFile, const std::string& sprite);
    // Fires at once for a delay of 0, else once the delay has passed in updates.
    void Fire(float delay);

    hgeParticleSystem* m_pSystem;  // owned; null until loaded
    float m_fFireTime;
    float m_fFireDelay;  // 0 = no fire pending
};

}  // namespace CORVFramework
