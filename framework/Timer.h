// A timeline entity that fires numbered events to a listener when their time is
// reached: forward or backward, plain (pauses at its end), looping or
// ping-pong. At most one event fires per update; a loop or a turn drops the
// overshoot and skips the events not yet fired in that pass. A timer acts only
// while it has a parent, and is never drawn.
#pragma once

#include <vector>
#include "framework/Entity.h"

namespace CORVFramework {

// Timeline flags, shared with CAnimationEffector.
enum {
    TIMELINE_REVERSE = 1,
    TIMELINE_DEFAULT = 2,   // set by the constructors, tested nowhere
    TIMELINE_LOOP = 4,
    TIMELINE_PINGPONG = 8,  // wins over TIMELINE_LOOP; each turn makes the flags exactly 9 or 8
};

struct STimerEvent {
    int eventId;
    float time;  // seconds
};

class CTimerListener {
public:
    virtual void OnTimer(int timerId, int eventId);
protected:
    ~CTimerListener() = default;
};

// Ascending time.
bool CompareTimerEvents(const STimerEvent* a, const STimerEvent* b);

class CTimer : public CEntity {
public:
    // Created paused: attach it, add events, then Resume to start.
    CTimer(int timerId, CTimerListener* listener);
    ~CTimer() override;

    void Update(float dt) override;
    // (Re)starts the timeline from its start (its end when reversed); nothing without a parent.
    void Resume() override;

    // An event with exactly the same time is replaced; the duration grows to the latest time.
    void AddEvent(int eventId, float time);

    int m_nTimerId;
    CTimerListener* m_pListener;   // not owned
    std::vector<STimerEvent*> m_Events;  // owned, ascending time
    int m_nNextEvent;
    float m_fDuration;
    float m_fTime;
    int m_nFlags;
};

}  // namespace CORVFramework
