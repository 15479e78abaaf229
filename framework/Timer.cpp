/*
 * Keeps owned events sorted by time and walks them with an index while Update moves a clock up or
 * down. AddEvent fills the list and stretches the duration, Resume puts clock and index at the
 * starting end, and Update fires through the listener. Past the end of a pass it turns, loops or
 * pauses, depending on m_nFlags.
 */
#include "framework/Timer.h"

#include <algorithm>
#include <cmath>

namespace CORVFramework {

void CTimerListener::OnTimer(int, int) {}

bool CompareTimerEvents(const STimerEvent* a, const STimerEvent* b)
{
    return a->time < b->time;
}

CTimer::CTimer(int timerId, CTimerListener* listener)
    : m_nTimerId(timerId), m_pListener(listener), m_nNextEvent(0), m_fDuration(0), m_fTime(0),
      m_nFlags(TIMELINE_DEFAULT)
{
    m_bRenders = 0;
    m_bPaused = 1;
}

CTimer::~CTimer()
{
    for (STimerEvent* e : m_Events)
        delete e;
}

void CTimer::AddEvent(int eventId, float time)
{
    // A time that is not a number could never be ordered among the others.
    if (std::isnan(time))
        return;
    // The match is exact: a second event at 1.0 replaces the first, while one at 1.001 is kept
    // beside it.
    auto same = std::find_if(m_Events.begin(), m_Events.end(), [time](const STimerEvent* e) { return e->time == time; });
    if (same != m_Events.end()) {
        delete *same;
        m_Events.erase(same);
    }
    m_Events.push_back(new STimerEvent{eventId, time});
    std::stable_sort(m_Events.begin(), m_Events.end(), CompareTimerEvents);
    if (time > m_fDuration)
        m_fDuration = time;
}

void CTimer::Resume()
{
    if (!m_pParent)
        return;
    std::stable_sort(m_Events.begin(), m_Events.end(), CompareTimerEvents);
    CEntity::Resume();
    if (m_nFlags & TIMELINE_REVERSE) {
        m_fTime = m_fDuration;
        m_nNextEvent = int(m_Events.size()) - 1;
    } else {
        m_fTime = 0;
        m_nNextEvent = 0;
    }
}

void CTimer::Update(float dt)
{
    if (!m_pParent)
        return;
    int count = int(m_Events.size());
    if (!(m_nFlags & TIMELINE_REVERSE)) {
        m_fTime += dt;
        if (m_nNextEvent >= 0 && m_nNextEvent < count && m_fTime >= m_Events[m_nNextEvent]->time) {
            // The id is copied and the index stepped before the call, so a listener that calls
            // Resume does not have its restarted index stepped afterwards.
            int id = m_Events[m_nNextEvent]->eventId;
            ++m_nNextEvent;
            if (m_pListener)
                m_pListener->OnTimer(m_nTimerId, id);
        }
        // The test is strict: with a duration of 2, a clock at exactly 2 stays in this pass and
        // ends it on a later update.
        if (m_fTime > m_fDuration) {
            if (m_nFlags & TIMELINE_PINGPONG) {
                // The last event becomes the next one again, so an event at the duration that
                // fired just before the turn fires once more on the first step back.
                m_nFlags = TIMELINE_PINGPONG | TIMELINE_REVERSE;
                m_fTime = m_fDuration;
                m_nNextEvent = int(m_Events.size()) - 1;
            } else if (m_nFlags & TIMELINE_LOOP) {
                m_fTime = 0;
                m_nNextEvent = 0;
            } else {
                Pause();
            }
        }
    } else {
        m_fTime -= dt;
        if (m_nNextEvent >= 0 && m_nNextEvent < count && m_fTime <= m_Events[m_nNextEvent]->time) {
            int id = m_Events[m_nNextEvent]->eventId;
            --m_nNextEvent;
            if (m_pListener)
                m_pListener->OnTimer(m_nTimerId, id);
        }
        if (m_fTime < 0) {
            if (m_nFlags & TIMELINE_PINGPONG) {
                m_nFlags = TIMELINE_PINGPONG;
                m_fTime = 0;
                m_nNextEvent = 0;
            } else if (m_nFlags & TIMELINE_LOOP) {
                m_fTime = m_fDuration;
                m_nNextEvent = int(m_Events.size()) - 1;
            } else {
                Pause();
            }
        }
    }
}

}  // namespace CORVFramework
