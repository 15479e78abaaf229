// Effectors: entities that are never drawn and act on their parent every frame.
// Each is attached with SetParent to what it acts on, handed to the entity
// manager, and dies with its parent. Without a parent none of them does anything.
#pragma once

#include "framework/Entity.h"

namespace CORVFramework {

class CEffector : public CEntity {
public:
    CEffector();
};

// Kills its parent once its age passes the lifetime (0 = never).
class CMortalEffector : public CEffector {
public:
    explicit CMortalEffector(float lifetime);
    void Update(float dt) override;

    float m_fLifetime;
    float m_fAge;
};

// Wobbles the parent around its rest position (kept in this entity's own
// m_fX/m_fY), optionally dying down; Pause puts the parent back at rest.
class CShakeEffector : public CEffector {
public:
    CShakeEffector();
    void Update(float dt) override;
    void Pause() override;

    // Takes the parent's position as the rest position; does not unpause.
    void Start(float ampX, float ampY, float speed);

    float m_fTargetX, m_fTargetY;
    float m_fStartSpeed;
    float m_fStartAmpX, m_fStartAmpY;
    float m_fAmpX, m_fAmpY;
    float m_fSpeed;       // pixels per second
    float m_fDecayRate;   // per second
    BYTE m_bDecay;
    BYTE m_bHasTarget;
};

// Pulses the parent's scale between the base scale (taken when attached) and
// 1.5 times it, and turns it.
class CGlowEffector : public CEffector {
public:
    CGlowEffector();
    void Update(float dt) override;
    void OnAttached() override;

    float m_fRotationSpeed;  // radians per second
    float m_fPulseSpeed;     // scale per second
    int m_nDirection;        // +1 or -1
    float m_fTopScale;
    float m_fBaseScale;
};

// Moves the parent to a point (parent coordinates) and stops there; poll
// m_bMoving for the arrival.
class CTMovEffector : public CEffector {
public:
    CTMovEffector();
    void Update(float dt) override;

    float m_fTargetX, m_fTargetY;
    float m_fSpeed;  // pixels per second
    BYTE m_bMoving;
};

// Moves the parent along a direction: 0 right, pi/2 up, pi left, -pi/2 down.
// Subclasses call Move from their own update.
class CAMovEffector : public CEffector {
public:
    CAMovEffector();
    void Move(float dt);

    float m_fDirection;  // radians
    float m_fSpeed;      // pixels per second
};

}  // namespace CORVFramework
