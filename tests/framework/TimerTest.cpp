// Timelines: events fired forward, backward, looping and ping-pong over fixed
// time steps; one event per update; the overshoot dropped at each turn.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "framework/Timer.h"

using namespace CORVFramework;

namespace {

struct Recorder : CTimerListener {
    std::vector<std::string> fired;  // "id@frame"
    // RunTimer keeps this at the current update number. Tests that step a timer themselves leave
    // it at 0.
    int frame = 0;
    void OnTimer(int timerId, int eventId) override
    {
        fired.push_back(std::to_string(timerId) + ":" + std::to_string(eventId) + "@" + std::to_string(frame));
    }
};

struct Event {
    int id;
    float time;
};

// Runs a started timer for `frames` updates of dt and returns what fired.
std::vector<std::string> RunTimer(int flags, std::vector<Event> events, float dt, int frames, float duration = 0,
                                  int* flagsAfter = nullptr, bool* pausedAfter = nullptr)
{
    // A timer runs only with a parent, and the owner is declared first so that it outlives the
    // timer.
    CEntity owner;
    Recorder rec;
    CTimer timer(7, &rec);
    timer.SetParent(&owner);
    timer.m_nFlags = flags;
    // Without an explicit duration the events determine it. Set before AddEvent, a longer one is
    // kept: 10 stays 10 with an event at 3.
    if (duration > 0)
        timer.m_fDuration = duration;
    for (const Event& e : events)
        timer.AddEvent(e.id, e.time);
    timer.Resume();
    // Counting from 1 makes "@6" mean the sixth update. A timer that pauses itself at its end gets
    // no more updates.
    for (rec.frame = 1; rec.frame <= frames; ++rec.frame)
        if (!timer.m_bPaused)
            timer.Update(dt);
    if (flagsAfter)
        *flagsAfter = timer.m_nFlags;
    if (pausedAfter)
        *pausedAfter = timer.m_bPaused;
    return rec.fired;
}

using Fired = std::vector<std::string>;

}  // namespace

// A delay of 1.5 in steps of 0.25 fires on update 6. The loop reaches 10 on update 10, goes back
// to 0 on update 11 and reaches 3 again on update 14, so its period is 11 updates. The ping-pong
// turns at 1.0 on update 3; on update 4 the time is 0.5 and both events are due, but only one
// fires per update, so event 1 waits for update 5.
TEST(Timer, TimelinesOverFixedSteps)
{
    struct Case {
        const char* what;
        int flags;
        std::vector<Event> events;
        float dt;
        int frames;
        float duration;
        Fired fired;
        bool paused;
    } cases[] = {
        {"a single event is a delay", TIMELINE_DEFAULT, {{101, 1.5f}}, 0.25f, 10, 0, {"7:101@6"}, true},
        {"equal time replaces", TIMELINE_DEFAULT, {{101, 0.5f}, {102, 0.5f}}, 0.25f, 10, 0, {"7:102@2"}, true},
        {"one event per update, the rest lost at the end", TIMELINE_DEFAULT,
         {{1, 0.1f}, {2, 0.2f}, {3, 0.3f}}, 1.0f, 3, 0, {"7:1@1"}, true},
        {"small steps fire all in order", TIMELINE_DEFAULT, {{1, 0.25f}, {2, 0.5f}, {3, 0.75f}}, 0.125f, 10, 0,
         {"7:1@2", "7:2@4", "7:3@6"}, true},
        {"sorted by time whatever the order added", TIMELINE_DEFAULT, {{2, 0.5f}, {1, 0.25f}}, 0.25f, 5, 0,
         {"7:1@1", "7:2@2"}, true},
        {"reverse fires the latest first", TIMELINE_REVERSE, {{1, 1.0f}, {2, 2.0f}}, 0.5f, 10, 0,
         {"7:2@1", "7:1@2"}, true},
        {"loop: once every period plus a frame", TIMELINE_LOOP, {{1, 3.0f}}, 1.0f, 24, 10.0f,
         {"7:1@3", "7:1@14"}, false},
        {"reverse loop", TIMELINE_REVERSE | TIMELINE_LOOP, {{1, 1.0f}}, 1.0f, 8, 2.0f,
         {"7:1@1", "7:1@4", "7:1@7"}, false},
        {"ping-pong fires again on the way back, last first", TIMELINE_PINGPONG, {{1, 0.5f}, {2, 1.0f}}, 0.5f, 8,
         0, {"7:1@1", "7:2@2", "7:2@4", "7:1@5", "7:1@7", "7:2@8"}, false},
    };
    for (const Case& c : cases) {
        bool paused = false;
        EXPECT_EQ(RunTimer(c.flags, c.events, c.dt, c.frames, c.duration, nullptr, &paused), c.fired) << c.what;
        EXPECT_EQ(paused, c.paused) << c.what;
    }
}

TEST(Timer, PingPongFlagsBecomeExactlyNineThenEight)
{
    CEntity owner;
    CTimer timer(1, nullptr);  // no listener: events are just passed over
    timer.SetParent(&owner);
    timer.m_nFlags = TIMELINE_PINGPONG | TIMELINE_LOOP | TIMELINE_DEFAULT;
    timer.AddEvent(101, 1.0f);
    timer.Resume();
    std::vector<int> flags;
    std::vector<float> times;
    // The time goes 0.4, 0.8, then 1.2 is cut to 1.0 and the direction turns; 0.6 and 0.2 follow,
    // then -0.2 is cut to 0 and it turns again.
    for (int i = 0; i < 6; ++i) {
        timer.Update(0.4f);
        flags.push_back(timer.m_nFlags);
        times.push_back(timer.m_fTime);
    }
    // Compared as whole values: the starting 14 does not come back after a turn, so the flags are
    // replaced and not merely toggled.
    EXPECT_EQ(flags, (std::vector<int>{14, 14, 9, 9, 9, 8}));
    // Turns land exactly on the ends: the overshoot is dropped.
    EXPECT_FLOAT_EQ(times[2], 1.0f);
    EXPECT_FLOAT_EQ(times[5], 0.0f);
}

TEST(Timer, ActsOnlyWithAParentAndRestartsOnResume)
{
    CEntity owner;
    Recorder rec;
    CTimer timer(3, &rec);
    timer.AddEvent(101, 0.5f);
    timer.Resume();  // no parent: stays paused
    EXPECT_TRUE(timer.m_bPaused);
    // Called directly on a paused timer, Update must neither fire nor advance the time.
    timer.Update(1.0f);
    EXPECT_TRUE(rec.fired.empty());
    EXPECT_EQ(timer.m_fTime, 0.0f);

    timer.SetParent(&owner);
    timer.Resume();
    timer.Update(0.3f);
    // Resume also restarts a running timer. Without that the next 0.3 would reach 0.6 and fire the
    // event at 0.5 too early.
    timer.Resume();  // back to the start
    EXPECT_EQ(timer.m_fTime, 0.0f);
    timer.Update(0.3f);
    EXPECT_TRUE(rec.fired.empty());
    timer.Update(0.3f);
    EXPECT_EQ(rec.fired, (Fired{"3:101@0"}));
}

namespace {

// Restarts its timer from the handler: a repeating tick.
struct Restarter : CTimerListener {
    // Set after construction, because the timer needs its listener first.
    CTimer* timer = nullptr;
    int count = 0;
    void OnTimer(int, int) override
    {
        ++count;
        // Called from inside the timer's own Update. The restart has to survive the rest of that
        // Update, although the only event is also the end of the timeline.
        timer->Resume();
    }
};

}  // namespace

TEST(Timer, RestartFromTheHandlerFiresAgain)
{
    CEntity owner;
    Restarter r;
    CTimer timer(1, &r);
    r.timer = &timer;
    timer.SetParent(&owner);
    timer.AddEvent(101, 0.5f);
    timer.Resume();
    for (int i = 0; i < 10; ++i)
        timer.Update(0.25f);
    // Each tick takes two updates of 0.25 to reach 0.5, so ten updates give five.
    EXPECT_EQ(r.count, 5);
}

TEST(Timer, NotANumberTimeIsIgnored)
{
    CTimer timer(1, nullptr);
    // NAN has no place in an order by time, so it must neither enter the list nor touch the
    // duration.
    timer.AddEvent(1, NAN);
    timer.AddEvent(2, 1.0f);
    ASSERT_EQ(timer.m_Events.size(), 1u);
    EXPECT_EQ(timer.m_fDuration, 1.0f);
}
