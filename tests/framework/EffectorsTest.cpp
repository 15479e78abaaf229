// Effectors: mortal lifetime, shake decay and rest position, glow range,
// move-to arrival, movement along a direction.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "framework/Effectors.h"
#include "support/TestEngine.h"

using namespace CORVFramework;

// Runs each effector by hand, with a fixed time step and a target entity on the stack, and checks
// what Update does to that entity. An effector acts on the parent given by SetParent, so the tests
// attach it first and then call Update in a loop. No entity manager takes part; only the shake
// tests start an engine, for its random numbers. The expected update counts follow from lifetime,
// speed and step length.
TEST(Effectors, MortalKillsAfterItsLifetime)
{
    // The lifetime has to be exceeded, not just reached. At 0.25 s per update, 1.0 s is reached on
    // update 4 and the kill comes on update 5; 0.5 s gives update 3. A lifetime of 0 means no
    // limit.
    struct {
        float lifetime;
        int killedAt;  // update number, 0 = never
    } cases[] = {{1.0f, 5}, {0.5f, 3}, {0.0f, 0}};
    for (auto c : cases) {
        CEntity target;
        CMortalEffector mortal(c.lifetime);
        mortal.SetParent(&target);
        int killedAt = 0;
        for (int i = 1; i <= 10 && !killedAt; ++i) {
            mortal.Update(0.25f);
            if (target.m_bDead)
                killedAt = i;
        }
        EXPECT_EQ(killedAt, c.killedAt) << c.lifetime;
    }
    CMortalEffector orphan(0.1f);
    orphan.Update(1.0f);  // no parent: nothing to kill
}

TEST(Effectors, ShakeDiesDownAndReturnsToRest)
{
    corvtest::TestEngine eng;  // the shake draws from the engine's random numbers
    ASSERT_TRUE(eng.Init());
    CEntity target;
    target.m_fX = 100;
    target.m_fY = 200;
    CShakeEffector shake;
    shake.Start(2, 2, 30);  // no parent yet: ignored
    EXPECT_EQ(shake.m_fSpeed, 0);
    shake.SetParent(&target);
    shake.Start(2, 2, 30);
    shake.m_bDecay = 1;
    // At this rate an amplitude of 2 lasts 0.2 s, which is 12 updates of 1/60 s. The limits of 11
    // and 13 leave one update either way for rounding.
    shake.m_fDecayRate = 100;
    int pausedAt = 0;
    float farthest = 0;
    for (int i = 1; i <= 60 && !pausedAt; ++i) {
        shake.Update(1.0f / 60);
        farthest = std::max(farthest, std::hypot(target.m_fX - 100, target.m_fY - 200));
        if (shake.m_bPaused)
            pausedAt = i;
    }
    // Amplitudes lose 10 per second: gone after about 0.2 s.
    EXPECT_GE(pausedAt, 11);
    EXPECT_LE(pausedAt, 13);
    EXPECT_GT(farthest, 0.0f);
    // Each axis may stray by its amplitude of 2, so the farthest point is a corner at 2 * sqrt(2),
    // about 2.83 px from rest.
    EXPECT_LE(farthest, 2.0f * std::sqrt(2.0f) + 0.01f);
    // Compared exactly: the stored rest position must be put back, since undoing the offsets one
    // by one could leave rounding errors.
    EXPECT_EQ(target.m_fX, 100);
    EXPECT_EQ(target.m_fY, 200);
    // Ready to shake at full strength again.
    EXPECT_EQ(shake.m_fAmpX, 2);
    EXPECT_EQ(shake.m_fAmpY, 2);
    EXPECT_EQ(shake.m_fSpeed, 30);
}

TEST(Effectors, ShakePauseRestoresTheRestPosition)
{
    corvtest::TestEngine eng;
    ASSERT_TRUE(eng.Init());
    CEntity target;
    target.m_fX = 10;
    target.m_fY = 20;
    CShakeEffector shake;
    shake.SetParent(&target);
    // Decay is not switched on here, so the shake is still running when Pause is called.
    shake.Start(8, 8, 40);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        shake.Update(1.0f / 60);
        // Proves that the target left its rest position at some point; otherwise the checks after
        // Pause would pass without anything being restored.
        moved = moved || target.m_fX != 10 || target.m_fY != 20;
    }
    EXPECT_TRUE(moved);
    shake.Pause();
    EXPECT_TRUE(shake.m_bPaused);
    EXPECT_FALSE(shake.m_bHasTarget);
    EXPECT_EQ(target.m_fX, 10);
    EXPECT_EQ(target.m_fY, 20);
}

TEST(Effectors, GlowPulsesBetweenBaseAndOneAndAHalfTimesIt)
{
    CEntity target;
    target.m_fScaleX = 2;
    target.m_fScaleY = 1;
    CGlowEffector glow;
    glow.m_fPulseSpeed = 1.0f;
    glow.m_fRotationSpeed = 0.5f;
    // Attaching reads the base from the target's x scale, so the scale must be set before this
    // call. Here the base is 2 and the top 1.5 * 2 = 3; the y scale of 1 is ignored and
    // overwritten by the updates.
    glow.SetParent(&target);
    EXPECT_EQ(glow.m_fBaseScale, 2);
    EXPECT_EQ(glow.m_fTopScale, 3);
    const float dt = 0.1f;
    // Both start outside the reachable range, so the first update replaces them. The 60 updates
    // cover 6 s, enough at speed 1 to pass both bounds.
    float lo = 10, hi = 0;
    for (int i = 0; i < 60; ++i) {
        glow.Update(dt);
        lo = std::min(lo, target.m_fScaleX);
        hi = std::max(hi, target.m_fScaleX);
        EXPECT_EQ(target.m_fScaleX, target.m_fScaleY);
    }
    // One step past either bound, then back.
    EXPECT_NEAR(hi, 3 + dt, 2 * dt);
    EXPECT_NEAR(lo, 2 - dt, 2 * dt);
    EXPECT_GT(hi, 3.0f);
    EXPECT_LT(lo, 2.0f);
    EXPECT_NEAR(target.m_fAngle, 60 * dt * 0.5f, 1e-4);
}

TEST(Effectors, MoveToArrives)
{
    // 300 px/s at 60 fps is 5 px per update, so 500 px take about 100; the diagonal has the same
    // length (300, 400, 500). The two 9 px cases show that the arrival distance depends on the
    // frame time: at 0.1 s the target counts as reached at once, at 1/60 s it takes 8 or 9 steps
    // of 1 px.
    struct Case {
        const char* what;
        float dx, dy, speed, dt;
        int minUpdates, maxUpdates;  // updates until the arrival
    } cases[] = {
        {"300 px/s over 500 px at 60 fps", 500, 0, 300, 1.0f / 60, 99, 101},
        {"diagonal", 300, -400, 300, 1.0f / 60, 99, 101},
        {"within 10 px at 10 fps is there at once", 9, 0, 1, 0.1f, 1, 1},
        {"9 px at 60 fps and 60 px/s takes a while", 9, 0, 60, 1.0f / 60, 8, 9},
        {"a step past the target lands on it", 50, 0, 10000, 1.0f / 60, 1, 1},
    };
    for (const Case& c : cases) {
        CEntity target;
        target.m_fX = 10;
        target.m_fY = 20;
        CTMovEffector mov;
        mov.SetParent(&target);
        mov.m_fTargetX = 10 + c.dx;
        mov.m_fTargetY = 20 + c.dy;
        mov.m_fSpeed = c.speed;
        mov.m_bMoving = 1;
        int updates = 0;
        // The cap keeps an effector that never arrives from hanging the test.
        while (mov.m_bMoving && updates < 1000) {
            mov.Update(c.dt);
            ++updates;
        }
        EXPECT_GE(updates, c.minUpdates) << c.what;
        EXPECT_LE(updates, c.maxUpdates) << c.what;
        EXPECT_EQ(target.m_fX, mov.m_fTargetX) << c.what;
        EXPECT_EQ(target.m_fY, mov.m_fTargetY) << c.what;
        // Arrival clears the speed too, so another move needs m_fSpeed set again along with
        // m_bMoving.
        EXPECT_EQ(mov.m_fSpeed, 0) << c.what;
        mov.Update(c.dt);  // arrived: stays put
        EXPECT_EQ(target.m_fX, mov.m_fTargetX) << c.what;
    }
}

namespace {

// Update does nothing but call Move, so the test sees the base class's step alone.
struct Mover : CAMovEffector {
    void Update(float dt) override { Move(dt); }
};

}  // namespace

TEST(Effectors, MoverDirection)
{
    const float kPi = 3.14159265f;
    // Angles run anticlockwise as seen on the screen: y grows downwards, so pi/2 moves the target
    // up by 50, to y -50.
    struct {
        float direction, speed, dx, dy;
    } cases[] = {{0, 50, 50, 0}, {kPi / 2, 50, 0, -50}, {kPi, 50, -50, 0}, {-kPi / 2, 50, 0, 50}, {kPi, 0, 0, 0}};
    for (auto c : cases) {
        CEntity target;
        Mover mover;
        mover.SetParent(&target);
        mover.m_fDirection = c.direction;
        mover.m_fSpeed = c.speed;
        for (int i = 0; i < 10; ++i)
            mover.Update(0.1f);  // one second
        EXPECT_NEAR(target.m_fX, c.dx, 1e-3) << c.direction;
        EXPECT_NEAR(target.m_fY, c.dy, 1e-3) << c.direction;
    }
}
