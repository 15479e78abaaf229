/*
 * Spawns the sea creatures and drives their swimming. CreateFish builds an animated picture,
 * places it off-screen with a random size and depth, and hangs a CFish or CMedusa on it as a
 * child; that mover's Update then steers its parent. Both movers follow one pattern: move, start
 * from rest, gain or lose fright, turn at random, and bring back a creature that has strayed.
 * SpawnPlayerFish calls CreateFish for the creatures counted in the current player's record.
 */
#include "game/Creatures.h"

#include <cmath>
#include <cstdlib>

#include "framework/AnimEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/GameData.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeRect.h"

namespace CORVFramework {

namespace {

const float PI = 3.14159265358979f;

struct SCreatureLook {
    const char* texture;
    int frames;
    float w, h;
};

// Indexed by kind, so the order has to match the player's fish counters, and the jellyfish has to
// stay at index 9, CREATURE_MEDUSA.
const SCreatureLook LOOKS[CREATURE_KINDS] = {
    {"Fish01", 11, 64, 64}, {"Fish02", 8, 64, 64},   {"Fish03", 8, 256, 128}, {"Fish04", 8, 64, 64},
    {"Fish05", 8, 64, 64},  {"Fish06", 8, 64, 64},   {"Fish07", 8, 128, 128}, {"Fish08", 8, 64, 64},
    {"Fish09", 8, 128, 128}, {"Medusa03", 8, 64, 64},
};

const float CREATURE_FPS = 10.0f;

float RandomFloat(CEntity* e, float lo, float hi) { return e->m_pEngine->m_pHGE->Random_Float(lo, hi); }

// Places e at an absolute position, in its parent's coordinates.
void PutAtAbs(CEntity* e, float ax, float ay) {
    CEntity* p = e->m_pParent;
    if (!p) {
        e->SetPos(ax, ay);
        return;
    }
    // The offset from the parent is turned back by the parent's angle to get local coordinates.
    // With the parent at (100, 100) turned by PI/2 and a target of (100, 150), the offset (0, 50)
    // becomes the local position (50, 0).
    const float dx = ax - p->GetAbsX(), dy = ay - p->GetAbsY();
    const float a = p->GetAbsAngle();
    e->SetPos(std::cos(a) * dx + std::sin(a) * dy, -std::sin(a) * dx + std::cos(a) * dy);
}

hgeAnimation* AnimationOf(CEntity* creature) {
    CAnimEntity* anim = dynamic_cast<CAnimEntity*>(creature);
    return anim ? anim->m_pAnimation : nullptr;
}

// Speed and animation rate while frightened; the fright then fades.
void Flee(CAMovEffector* mover, float cruise, float baseFps, float* fright, float dt) {
    // Speed grows by the fright itself, the animation rate by its ratio to the cruising speed. A
    // fish cruising at 50 with fright 100 swims at 150, and its 10 frames per second become 30.
    mover->m_fSpeed = cruise + *fright;
    if (hgeAnimation* anim = AnimationOf(mover->m_pParent)) anim->SetSpeed(baseFps * (1.0f + *fright / cruise));
    *fright -= CFish::kFrightDecay * dt;
    // Fright has to end at exactly 0, because both Update methods compare it with 0 to decide
    // between fleeing and random turns.
    if (*fright <= 0.0f) *fright = 0.0f;
}

}  // namespace

bool SetCreatureAnimation(CAnimEntity* creature, unsigned kind) {
    if (!creature || kind >= CREATURE_KINDS) return false;
    const SCreatureLook& look = LOOKS[kind];
    creature->SetAnimation(look.texture, look.frames, CREATURE_FPS, 0.0f, 0.0f, look.w, look.h);
    return creature->m_pAnimation != nullptr;
}

CAnimEntity* CreateFish(CEntity* parent, unsigned kind) {
    CAnimEntity* creature = new CAnimEntity();
    if (parent) creature->SetParent(parent);
    SetCreatureAnimation(creature, kind);

    HGE* hge = creature->m_pEngine->m_pHGE;
    const bool medusa = kind == CREATURE_MEDUSA;
    const int side = hge->Random_Int(0, 1);
    float x, y;
    if (!medusa) {
        y = hge->Random_Float(0.0f, 600.0f);
        x = side == 1 ? hge->Random_Float(-200.0f, 0.0f) : hge->Random_Float(800.0f, 1000.0f);
    } else {
        y = side == 1 ? hge->Random_Float(600.0f, 900.0f) : hge->Random_Float(-200.0f, 0.0f);
        x = hge->Random_Float(0.0f, 800.0f);
    }
    creature->SetPos(x, y);

    // One random number sets both size and depth, so larger creatures swim nearer the viewer. A
    // fish with s = 0.5 gets scale 1.1 and depth 2.3; one with s = 0.1 gets scale 0.7 and depth
    // 1.9, behind a landscape's foreground at 2.0.
    const float s = hge->Random_Float(0.0f, 0.6f);
    creature->m_fScaleX = creature->m_fScaleY = s + (medusa ? 0.4f : 0.6f);
    // Depths 2.0 up to 2.1 are kept free for the landscapes' foreground.
    creature->SetDepth(s >= 0.2f && s < 0.3f ? 2.1f : s + 1.8f);

    if (creature->m_pAnimation) creature->m_pAnimation->Play();
    CEntityManager* em = creature->m_pEngine->m_pEntityManager;
    em->Add(creature);
    CAMovEffector* mover = medusa ? static_cast<CAMovEffector*>(new CMedusa()) : new CFish();
    mover->SetParent(creature);
    em->Add(mover);
    return creature;
}

void CGameData::SpawnPlayerFish(CEntity* parent) {
    const SPlayerRecord* player = m_pCurrentPlayer;
    if (!player) return;
    for (int kind = 0; kind < FISH_KINDS; ++kind) {
        // A damaged counter spawns no more than the kind's maximum, and none when negative.
        int n = player->fish[kind];
        if (n > FISH_MAX[kind]) n = FISH_MAX[kind];
        for (int i = 0; i < n; ++i) CreateFish(parent, (unsigned)kind);
    }
}

// ---------------------------------------------------------------------------
// Fish

CFish::CFish() : m_fCruiseSpeed(0.0f), m_fFright(0.0f), m_fBaseFps(0.0f) {}

CFish::~CFish() {}

// Mirrors the picture through the sign of its horizontal scale; taking the absolute value first
// keeps the random size and makes repeated calls harmless.
void CFish::Face(bool right) {
    float& sx = m_pParent->m_fScaleX;
    sx = right ? std::fabs(sx) : -std::fabs(sx);
}

// The heading strays up to 0.3 radians from horizontal, so at speed 50 a fish can drift about 15
// pixels per second up or down. That drift is why Update also checks the upper and lower limits.
void CFish::TurnRight() {
    m_fDirection = RandomFloat(this, -0.3f, 0.3f);
    m_fSpeed = m_fCruiseSpeed;
    Face(true);
}

void CFish::TurnLeft() {
    m_fDirection = RandomFloat(this, PI - 0.3f, PI + 0.3f);
    m_fSpeed = m_fCruiseSpeed;
    Face(false);
}

void CFish::Update(float dt) {
    if (!m_pParent) return;
    Move(dt);
    const float x = m_pParent->GetAbsX(), y = m_pParent->GetAbsY();
    hgeAnimation* anim = AnimationOf(m_pParent);
    // The normal rate is read once, before Flee changes it. Reading it again later would take a
    // raised rate as the base and multiply it further.
    if (m_fBaseFps == 0.0f && anim) m_fBaseFps = anim->GetSpeed();

    if (m_fSpeed == 0.0f) {  // the first movement: swim in from the side it starts on
        // Set before turning, because TurnRight and TurnLeft copy it into m_fSpeed, and a speed of
        // 0 would lead back into this branch on the next update.
        m_fCruiseSpeed = 50.0f;
        if (x < 0.0f) TurnRight();
        else if (x > 800.0f) TurnLeft();
        return;
    }

    const hgeRect near(x - 30.0f, y - 20.0f, x + 30.0f, y + 20.0f);
    // The ceiling is tested before the step is added, so fright can pass 200 by less than one
    // step. At 60 frames per second the cursor adds 120 a second while 70 fade, a net gain of 50.
    if (m_fFright < kFrightMax && near.TestPoint(m_pEngine->m_fMouseX, m_pEngine->m_fMouseY)) m_fFright += kFrightStep;
    if (m_fFright != 0.0f) {
        Flee(this, m_fCruiseSpeed, m_fBaseFps, &m_fFright, dt);
    } else {
        // Each turn has a chance of roughly 1 in 5000 per update, about once in 80 seconds at 60
        // frames per second. Frightened fish skip this, since a turn would reset their speed to
        // cruising.
        if (std::rand() % 5000 == 101) TurnRight();
        if (std::rand() % 5000 == 201) TurnLeft();
    }

    if (x < -200.0f) TurnRight();
    if (x > 1000.0f) TurnLeft();
    if (y < -100.0f) {
        // A fish that drifted off the top comes back at mid-height just beyond the left edge,
        // swimming level to the right; one lost off the bottom comes back from the right in the
        // same way.
        PutAtAbs(m_pParent, -50.0f, 300.0f);
        Face(true);
        m_fSpeed = m_fCruiseSpeed;
        m_fDirection = 0.0f;
    }
    if (y > 700.0f) {
        PutAtAbs(m_pParent, 850.0f, 300.0f);
        Face(false);
        m_fSpeed = m_fCruiseSpeed;
        m_fDirection = PI;
    }
}

// ---------------------------------------------------------------------------
// Jellyfish

CMedusa::CMedusa() : m_fCruiseSpeed(0.0f), m_fFright(0.0f), m_fBaseFps(0.0f) {}

CMedusa::~CMedusa() {}

void CMedusa::GoUp() {
    // Up to 0.5 radians off vertical, so at speed 20 a jellyfish can drift almost 10 pixels per
    // second sideways. Update therefore limits x as well as y.
    m_fDirection = RandomFloat(this, PI / 2 - 0.5f, PI / 2 + 0.5f);
    m_fSpeed = m_fCruiseSpeed;
}

void CMedusa::GoDown() {
    m_fDirection = RandomFloat(this, -PI / 2 - 0.5f, -PI / 2 + 0.5f);
    m_fSpeed = m_fCruiseSpeed;
}

void CMedusa::Update(float dt) {
    if (!m_pParent) return;
    Move(dt);
    const float x = m_pParent->GetAbsX(), y = m_pParent->GetAbsY();
    hgeAnimation* anim = AnimationOf(m_pParent);
    if (m_fBaseFps == 0.0f && anim) m_fBaseFps = anim->GetSpeed();

    if (m_fSpeed == 0.0f) {
        m_fCruiseSpeed = 20.0f;
        if (y < 0.0f) GoDown();
        else if (y > 600.0f) GoUp();
        return;
    }

    // The jellyfish has a smaller target area than the fish and a fright ceiling of 50. Near that
    // ceiling it moves at about 70 pixels per second and animates at about 35 frames per second.
    const hgeRect near(x - 20.0f, y - 20.0f, x + 20.0f, y + 20.0f);
    if (m_fFright < kFrightMax && near.TestPoint(m_pEngine->m_fMouseX, m_pEngine->m_fMouseY))
        m_fFright += CFish::kFrightStep;
    if (m_fFright != 0.0f) {
        Flee(this, m_fCruiseSpeed, m_fBaseFps, &m_fFright, dt);
    } else {
        if (std::rand() % 5000 == 101) GoUp();
        if (std::rand() % 5000 == 201) GoDown();
    }

    if (y < -100.0f) GoDown();
    if (y > 700.0f) GoUp();
    // After too much sideways drift it is put back at a random x above the screen, heading
    // straight down; leaving on the right brings it back from below, heading straight up.
    if (x < -100.0f) {
        PutAtAbs(m_pParent, RandomFloat(this, 0.0f, 800.0f), -100.0f);
        m_fSpeed = m_fCruiseSpeed;
        m_fDirection = -PI / 2;
    }
    if (x > 900.0f) {
        PutAtAbs(m_pParent, RandomFloat(this, 0.0f, 800.0f), 700.0f);
        m_fSpeed = m_fCruiseSpeed;
        m_fDirection = PI / 2;
    }
}

}  // namespace CORVFramework
