/*
 * Changes a parent's position, scale, angle or life in small steps scaled by the frame time. The
 * movers write the parent's local coordinates directly and then call its OnMoved, so that its
 * children hear of the move. The shake and the move to a point end a leg the same way: when the
 * target is close, or when the next step would turn the heading, the parent is put exactly on the
 * target.
 */
#include "framework/Effectors.h"

#include <algorithm>
#include <cmath>
#include "framework/Engine.h"
#include "platform/hgeVector.h"

namespace CORVFramework {

namespace {

// Angle of the way from `from` to `to` (atan2 of y over x).
float Heading(float fromX, float fromY, float toX, float toY)
{
    hgeVector d(toX - fromX, toY - fromY);
    return d.Angle();
}

}  // namespace

CEffector::CEffector()
{
    m_bRenders = 0;
    m_bUpdates = 1;
}

// ---------------------------------------------------------------------------

CMortalEffector::CMortalEffector(float lifetime) : m_fLifetime(lifetime), m_fAge(0) {}

void CMortalEffector::Update(float dt)
{
    if (m_fLifetime == 0)
        return;
    m_fAge += dt;
    // The test is strict: with a lifetime of 2 the parent still lives at an age of exactly 2.
    if (m_fAge > m_fLifetime && m_pParent)
        m_pParent->Kill();
}

// ---------------------------------------------------------------------------

CShakeEffector::CShakeEffector()
    : m_fTargetX(0), m_fTargetY(0), m_fStartSpeed(0), m_fStartAmpX(0), m_fStartAmpY(0), m_fAmpX(0), m_fAmpY(0),
      m_fSpeed(0), m_fDecayRate(0), m_bDecay(0), m_bHasTarget(0)
{
}

// Call it after SetParent and while the parent is at rest: without a parent not even the
// amplitudes are stored, and a call in mid-shake would move the centre of the wobble.
void CShakeEffector::Start(float ampX, float ampY, float speed)
{
    if (!m_pParent)
        return;
    m_fStartAmpX = m_fAmpX = ampX;
    m_fStartAmpY = m_fAmpY = ampY;
    m_fStartSpeed = m_fSpeed = speed;
    m_fX = m_pParent->m_fX;
    m_fY = m_pParent->m_fY;
}

void CShakeEffector::Pause()
{
    CEntity::Pause();
    m_bHasTarget = 0;
    if (m_pParent) {
        m_pParent->m_fX = m_fX;
        m_pParent->m_fY = m_fY;
        m_pParent->OnMoved();
    }
    // Undoes the decay, so that a later Resume shakes at full strength again.
    m_fAmpX = m_fStartAmpX;
    m_fAmpY = m_fStartAmpY;
    m_fSpeed = m_fStartSpeed;
}

void CShakeEffector::Update(float dt)
{
    if (!m_pParent)
        return;
    if (m_bDecay) {
        // With a decay rate of 50 and dt = 0.02, b is 1: the speed loses 1 and each amplitude 0.1.
        float b = dt * m_fDecayRate;
        m_fAmpX = std::max(0.0f, m_fAmpX - 0.1f * b);
        m_fAmpY = std::max(0.0f, m_fAmpY - 0.1f * b);
        m_fSpeed = std::max(0.0f, m_fSpeed - b);
        // Pause drops the target, so the code below picks a new one and returns, leaving the
        // parent at rest.
        if ((m_fAmpX == 0 && m_fAmpY == 0) || m_fSpeed == 0)
            Pause();
    }
    if (!m_bHasTarget) {
        HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
        float ox = hge ? hge->Random_Float(-m_fAmpX, m_fAmpX) : 0.0f;
        float oy = hge ? hge->Random_Float(-m_fAmpY, m_fAmpY) : 0.0f;
        // Offsets count from the rest position, not from where the parent is now, so the wobble
        // can't drift away.
        m_fTargetX = m_fX + ox;
        m_fTargetY = m_fY + oy;
        m_bHasTarget = 1;
        return;
    }
    CEntity* p = m_pParent;
    float dx = m_fTargetX - p->m_fX, dy = m_fTargetY - p->m_fY;
    float dist = std::sqrt(dx * dx + dy * dy);
    // Also keeps the division by dist below away from zero.
    if (dist <= 1.0f) {
        p->m_fX = m_fTargetX;
        p->m_fY = m_fTargetY;
        m_bHasTarget = 0;
    } else {
        float stepX = dx / dist * m_fSpeed * dt, stepY = dy / dist * m_fSpeed * dt;
        float before = Heading(p->m_fX, p->m_fY, m_fTargetX, m_fTargetY);
        float after = Heading(p->m_fX + stepX, p->m_fY + stepY, m_fTargetX, m_fTargetY);
        // A step past the target turns the heading round. With the target 5 pixels to the right
        // and a step of 8, it goes from 0 to pi, so the parent snaps to the target instead of
        // swinging about it.
        if (std::fabs(after - before) > 0.1f) {
            p->m_fX = m_fTargetX;
            p->m_fY = m_fTargetY;
            m_bHasTarget = 0;
        } else {
            p->m_fX += stepX;
            p->m_fY += stepY;
        }
    }
    p->OnMoved();
}

// ---------------------------------------------------------------------------

CGlowEffector::CGlowEffector()
    : m_fRotationSpeed(0), m_fPulseSpeed(0), m_nDirection(1), m_fTopScale(1.5f), m_fBaseScale(1.0f)
{
}

void CGlowEffector::OnAttached()
{
    if (!m_pParent)
        return;
    // Read once per attachment; later changes to the parent's scale don't move the limits.
    m_fBaseScale = std::max(m_pParent->m_fScaleX, m_pParent->m_fScaleY);
    m_fTopScale = 1.5f * m_fBaseScale;
}

void CGlowEffector::Update(float dt)
{
    if (!m_pParent)
        return;
    CEntity* p = m_pParent;
    float s = std::max(p->m_fScaleX, p->m_fScaleY);
    // The limits are tested before the step, so the scale can pass them by one step: with a top of
    // 1.5, a scale of 1.49 may grow to 1.51 and turns back on the next update.
    if (s > m_fTopScale)
        m_nDirection = -1;
    if (s < m_fBaseScale)
        m_nDirection = 1;
    p->m_fScaleX = p->m_fScaleY = s + m_nDirection * m_fPulseSpeed * dt;
    p->m_fAngle += m_fRotationSpeed * dt;
}

// ---------------------------------------------------------------------------

CTMovEffector::CTMovEffector() : m_fTargetX(0), m_fTargetY(0), m_fSpeed(0), m_bMoving(0) {}

void CTMovEffector::Update(float dt)
{
    if (!m_pParent || !m_bMoving)
        return;
    CEntity* p = m_pParent;
    float dx = m_fTargetX - p->m_fX, dy = m_fTargetY - p->m_fY;
    float dist = std::sqrt(dx * dx + dy * dy);
    // The arrival radius grows with the frame time: 5 pixels at dt = 0.05, but never under 1.
    float arrival = std::max(100.0f * dt, 1.0f);
    bool arrived = dist <= arrival;
    if (!arrived) {
        float stepX = dx / dist * m_fSpeed * dt, stepY = dy / dist * m_fSpeed * dt;
        float before = Heading(p->m_fX, p->m_fY, m_fTargetX, m_fTargetY);
        float after = Heading(p->m_fX + stepX, p->m_fY + stepY, m_fTargetX, m_fTargetY);
        if (std::fabs(after - before) > 0.1f) {
            arrived = true;
        } else {
            p->m_fX += stepX;
            p->m_fY += stepY;
        }
    }
    if (arrived) {
        p->m_fX = m_fTargetX;
        p->m_fY = m_fTargetY;
        // The speed is used up on arrival, so the next move needs m_fSpeed set again as well as
        // m_bMoving.
        m_fSpeed = 0;
        m_bMoving = 0;
    }
    p->OnMoved();
}

// ---------------------------------------------------------------------------

CAMovEffector::CAMovEffector() : m_fDirection(0), m_fSpeed(0) {}

void CAMovEffector::Move(float dt)
{
    if (!m_pParent || m_fSpeed == 0)
        return;
    m_pParent->m_fX += std::cos(m_fDirection) * m_fSpeed * dt;
    // Screen y grows downwards, hence the minus: direction pi/2 at speed 100 for 0.1 s takes 10
    // off y.
    m_pParent->m_fY += -std::sin(m_fDirection) * m_fSpeed * dt;
    m_pParent->OnMoved();
}

}  // namespace CORVFramework
