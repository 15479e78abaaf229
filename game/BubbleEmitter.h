// Bubbles rising from a fixed point of an underwater scene. The emitter is an
// invisible entity that lets one bubble go per period; each bubble is a small
// sprite child of the emitter with a mover that takes it up, wobbling a little,
// until it has left the top of the screen.
#pragma once

#include "framework/Effectors.h"
#include "framework/Entity.h"

namespace CORVFramework {

class CBubbleEmitter : public CEntity {
public:
    // The creator sets the position, depth and scale, the parent, and adds it.
    explicit CBubbleEmitter(float period);
    ~CBubbleEmitter() override;
    void Update(float dt) override;

    float m_fElapsed;  // seconds since the last bubble
    float m_fPeriod;   // seconds between bubbles
};

// Rises at 80 pixels per second; the bubble dies above y = -10.
class CBubble : public CAMovEffector {
public:
    CBubble();
    void Update(float dt) override;
};

}  // namespace CORVFramework
