// Keyframe animation: tracks over fixed time steps, forward, reverse, loop and
// ping-pong, keys replaced, one key step per update, the finishing pause.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>
#include "framework/AnimationEffector.h"

using namespace CORVFramework;

namespace {

struct Key {
    int track;
    float time, value;
};

// What one run leaves behind: values and flags have one entry per update, paused and progress are
// read once at the end.
struct AnimRun {
    std::vector<float> values;  // the watched value after each update
    std::vector<int> flags;
    bool paused;
    float progress;
};

// Plays one timeline on a fresh entity. Keys and flags are set before Play, because Play already
// writes a start value to the parent: a reverse run starts at its last key. That value goes to
// afterPlay, since the recorded values begin only after the first update.
AnimRun Animate(int flags, const std::vector<Key>& keys, float dt, int updates, std::function<float(CEntity&)> watch,
            float* afterPlay = nullptr)
{
    CEntity target;
    CAnimationEffector anim;
    anim.SetParent(&target);
    for (const Key& k : keys)
        anim.AddKey(k.track, k.time, k.value);
    anim.m_nFlags = flags;
    anim.Play();
    if (afterPlay)
        *afterPlay = watch(target);
    AnimRun run;
    for (int i = 0; i < updates; ++i) {
        // A paused effector is no longer updated, but its value is still recorded, so the list is
        // as long as the number of updates asked for.
        if (!anim.m_bPaused)
            anim.Update(dt);
        run.values.push_back(watch(target));
        run.flags.push_back(anim.m_nFlags);
    }
    run.paused = anim.m_bPaused;
    run.progress = anim.GetProgress();
    return run;
}

float X(CEntity& e) { return e.m_fX; }
float Alpha(CEntity& e) { return e.m_fAlpha; }
float ScaleX(CEntity& e) { return e.m_fScaleX; }

// The size check leaves this helper on a mismatch, so the loop can't index past the shorter list.
// The calling test goes on.
void ExpectValues(const std::vector<float>& got, const std::vector<float>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << what << " after update " << i + 1;
}

}  // namespace

// Each row gives the value after every step. With dt 0.5 and alpha keys 0 and 1.5, the first step
// expects 0.75, halfway to 1.5, and the following ones stop at 1. In the long-frame row the time
// is 0.6 after one update, past the keys at 0.25 and 0.5, yet the value is 10; the second update
// brings 30.
TEST(AnimationEffector, TracksOverFixedSteps)
{
    struct Case {
        const char* what;
        int flags;
        std::vector<Key> keys;
        float dt;
        int updates;
        float (*watch)(CEntity&);
        float start;               // on the parent right after Play
        std::vector<float> values;
        // Reaching the last key exactly does not pause yet: four steps of 0.25 on a one-second
        // track expect false, and one more step is needed for true.
        bool paused;
    } cases[] = {
        {"alpha up, then the finishing pause", TIMELINE_DEFAULT, {{TRACK_ALPHA, 0, 0}, {TRACK_ALPHA, 1, 1}}, 0.25f, 6,
         Alpha, 0, {0.25f, 0.5f, 0.75f, 1, 1, 1}, true},
        {"alpha keys are clamped", TIMELINE_DEFAULT, {{TRACK_ALPHA, 0, 0}, {TRACK_ALPHA, 1, 1.5f}}, 0.5f, 3, Alpha,
         0, {0.75f, 1, 1}, true},
        {"scale overshoots and settles", TIMELINE_DEFAULT,
         {{TRACK_SCALE, 0, 0}, {TRACK_SCALE, 0.25f, 1.2f}, {TRACK_SCALE, 0.5f, 1.0f}}, 0.125f, 5, ScaleX, 0,
         {0.6f, 1.2f, 1.1f, 1.0f, 1.0f}, true},
        {"reverse runs from the end back", TIMELINE_REVERSE, {{TRACK_X, 0, 100}, {TRACK_X, 1, 200}}, 0.25f, 5, X,
         200, {175, 150, 125, 100, 100}, true},
        {"a track holds its first value until its first key", TIMELINE_DEFAULT,
         {{TRACK_X, 0.5f, 50}, {TRACK_X, 1, 100}, {TRACK_Y, 0, 0}, {TRACK_Y, 1, 10}}, 0.25f, 4, X, 50,
         {50, 50, 75, 100}, false},
        {"one key step per update: a long frame lags a key", TIMELINE_DEFAULT,
         {{TRACK_X, 0, 0}, {TRACK_X, 0.25f, 10}, {TRACK_X, 0.5f, 20}, {TRACK_X, 1, 30}}, 0.6f, 2, X, 0, {10, 30},
         true},
        {"loop starts over at the first key", TIMELINE_LOOP, {{TRACK_X, 0, 0}, {TRACK_X, 1, 10}}, 0.5f, 4, X, 0,
         {5, 10, 0, 5}, false},
        {"equal time replaces a key", TIMELINE_DEFAULT, {{TRACK_X, 0, 0}, {TRACK_X, 1, 10}, {TRACK_X, 1, 20}}, 0.5f,
         2, X, 0, {10, 20}, false},
        {"unknown tracks are ignored", TIMELINE_DEFAULT, {{9, 1.0f, 5.0f}, {0, 1.0f, 5.0f}}, 0.5f, 1, X, 0, {0},
         true},
    };
    for (const Case& c : cases) {
        // No case starts at -1, so a start value that was not filled in fails the check.
        float start = -1;
        AnimRun run = Animate(c.flags, c.keys, c.dt, c.updates, c.watch, &start);
        EXPECT_NEAR(start, c.start, 1e-4) << c.what;
        ExpectValues(run.values, c.values, c.what);
        EXPECT_EQ(run.paused, c.paused) << c.what;
    }
}

// Play alone applies keys at time 0, without an update. The uniform track writes 2 to both scales,
// then the Y track replaces its own with 3.
TEST(AnimationEffector, ScaleTrackWritesBothScales)
{
    CEntity target;
    CAnimationEffector anim;
    anim.SetParent(&target);
    anim.AddKey(TRACK_SCALE, 0, 2);
    anim.AddKey(TRACK_SCALEY, 0, 3);  // applied after the uniform track
    anim.AddKey(TRACK_ANGLE, 0, 0.5f);
    anim.Play();
    EXPECT_EQ(target.m_fScaleX, 2);
    EXPECT_EQ(target.m_fScaleY, 3);
    EXPECT_EQ(target.m_fAngle, 0.5f);
}

// Each turn takes an update of its own: x reaches 10 at the second update and stays there at the
// third, where the flags change, then is back at 0 at the fifth and stays at the sixth, where they
// change again.
TEST(AnimationEffector, PingPongFlagsAndProgress)
{
    AnimRun run = Animate(TIMELINE_PINGPONG | TIMELINE_LOOP, {{TRACK_X, 0, 0}, {TRACK_X, 1, 10}}, 0.5f, 6, X);
    EXPECT_EQ(run.flags, (std::vector<int>{12, 12, 9, 9, 9, 8}));
    ExpectValues(run.values, {5, 10, 10, 5, 0, 0}, "ping-pong");
    EXPECT_FALSE(run.paused);

    AnimRun none = Animate(TIMELINE_DEFAULT, {}, 0.1f, 1, X);
    EXPECT_TRUE(none.paused);  // no keys: the first update ends it
    EXPECT_EQ(none.progress, 1.0f);

    // Two steps of 0.5 on a two-second timeline are 1.0 / 2.0 = 0.5. Five steps add up to 2.5, and
    // progress still ends at exactly 1.
    AnimRun half = Animate(TIMELINE_DEFAULT, {{TRACK_X, 0, 0}, {TRACK_X, 2, 10}}, 0.5f, 2, X);
    EXPECT_FLOAT_EQ(half.progress, 0.5f);
    AnimRun done = Animate(TIMELINE_DEFAULT, {{TRACK_X, 0, 0}, {TRACK_X, 2, 10}}, 0.5f, 5, X);
    EXPECT_EQ(done.progress, 1.0f);
}

// Track numbers start at 1, so the arrays are indexed with the number minus one. Keys are kept in
// time order whatever the order of adding, and a key on an unknown track leaves the duration at 0.
TEST(AnimationEffector, KeysDurationAndStartEnd)
{
    CEntity target;
    CAnimationEffector anim;
    anim.AddKey(9, 1.0f, 5.0f);
    EXPECT_EQ(anim.m_fDuration, 0.0f);
    anim.AddKey(TRACK_X, 2.0f, 7);
    anim.AddKey(TRACK_X, 1.0f, 3);
    anim.AddKey(TRACK_X, NAN, 1);  // never ordered: ignored
    ASSERT_EQ(anim.m_Tracks[TRACK_X - 1].size(), 2u);
    EXPECT_EQ(anim.m_Tracks[TRACK_X - 1][0]->time, 1.0f);
    anim.RemoveKey(TRACK_X, 2.0f);  // the duration stays
    EXPECT_EQ(anim.m_fDuration, 2.0f);
    // Puts the last key back, so that the end value 7 can be told from the start value 3.
    anim.AddKey(TRACK_X, 2.0f, 7);

    anim.Play();  // no parent: nothing happens
    EXPECT_TRUE(anim.m_bPaused);
    anim.SetParent(&target);
    anim.SetToEnd();
    EXPECT_EQ(target.m_fX, 7);
    EXPECT_EQ(anim.m_fTime, 2.0f);
    // The current index runs from -1 at the start to the key count at the end, here 2.
    EXPECT_EQ(anim.m_nCurrent[TRACK_X - 1], 2);
    EXPECT_EQ(anim.m_nCurrent[TRACK_Y - 1], 0);  // empty track: its count
    EXPECT_TRUE(anim.m_bPaused);
    anim.SetToStart();
    EXPECT_EQ(target.m_fX, 3);
    EXPECT_EQ(anim.m_nCurrent[TRACK_X - 1], -1);
    EXPECT_TRUE(anim.m_bPaused);
}
