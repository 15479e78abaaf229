// The sea creatures that swim through the backgrounds of the menus, the play
// screen and the landscapes. Kinds 0..9 are the creature counters of a
// player's progress: nine fish ("Fish01".."Fish09") and the jellyfish
// ("Medusa03"). A creature is a frame animation with a mover as its child; the
// mover swims it back and forth forever and lets it flee the cursor.
#pragma once

#include "framework/Effectors.h"

namespace CORVFramework {

class CAnimEntity;

const unsigned CREATURE_KINDS = 10;
const unsigned CREATURE_MEDUSA = 9;

// Gives `creature` the swimming animation of a kind, 10 frames per second; any
// other kind leaves it without one. False then.
bool SetCreatureAnimation(CAnimEntity* creature, unsigned kind);

// One creature of a kind as a child of parent, starting off-screen on a random
// side (the engine's generator), with its mover; both are handed to the entity
// manager. Returns the creature.
CAnimEntity* CreateFish(CEntity* parent, unsigned kind);

// Moves a fish horizontally at 50 pixels per second, turning now and then; it
// flees the cursor (up to 200 pixels per second more) and comes back in from
// the other side when it has swum too far.
class CFish : public CAMovEffector {
public:
    CFish();
    ~CFish() override;
    void Update(float dt) override;

    // Fright added per frame while the cursor is on the fish, its ceiling, and
    // how fast it fades (per second).
    static constexpr float kFrightStep = 2.0f;
    static constexpr float kFrightMax = 200.0f;
    static constexpr float kFrightDecay = 70.0f;

    float m_fCruiseSpeed;
    float m_fFright;
    float m_fBaseFps;

private:
    void Face(bool right);
    void TurnRight();
    void TurnLeft();
};

// Moves the jellyfish vertically at 20 pixels per second; it never mirrors.
class CMedusa : public CAMovEffector {
public:
    CMedusa();
    ~CMedusa() override;
    void Update(float dt) override;

    static constexpr float kFrightMax = 50.0f;

    float m_fCruiseSpeed;
    float m_fFright;
    float m_fBaseFps;

private:
    void GoUp();
    void GoDown();
};

}  // namespace CORVFramework
