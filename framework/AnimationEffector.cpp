/*
 * Moves a time cursor along sorted key lists and writes the interpolated values straight into the
 * parent entity. AddKey fills the lists, Play puts the cursor at one end and resumes, and Update
 * then advances or rewinds it until an end is reached, where the flags decide between turning
 * round, starting over and pausing. Each track remembers its own key index, which must agree with
 * the cursor and the direction; SetToStart and SetToEnd set both together.
 */
#include "framework/AnimationEffector.h"

#include <algorithm>
#include <cmath>

namespace CORVFramework {

// Strictly less, as the sort requires; keys with equal times count as equivalent and keep their
// order.
bool CompareAnimKeys(const SAnimKey* a, const SAnimKey* b)
{
    return a->time < b->time;
}

CAnimationEffector::CAnimationEffector() : m_fDuration(0), m_fTime(0), m_nFlags(TIMELINE_DEFAULT)
{
    for (int& c : m_nCurrent)
        c = -1;
    m_bPaused = 1;
}

CAnimationEffector::~CAnimationEffector()
{
    for (auto& track : m_Tracks)
        for (SAnimKey* k : track)
            delete k;
}

void CAnimationEffector::AddKey(int track, float time, float value)
{
    // A time that is not a number could never be ordered among the others.
    if (track < 1 || track > kTracks || std::isnan(time))
        return;
    // Dropping a key of the same time first keeps the times within a track distinct, so the
    // division by the key distance in Update never sees zero for keys added here.
    RemoveKey(track, time);
    auto& keys = m_Tracks[track - 1];
    keys.push_back(new SAnimKey{time, value});
    std::stable_sort(keys.begin(), keys.end(), CompareAnimKeys);
    // The duration is shared by the seven tracks and only grows; RemoveKey leaves it as it is.
    if (time > m_fDuration)
        m_fDuration = time;
}

void CAnimationEffector::RemoveKey(int track, float time)
{
    if (track < 1 || track > kTracks)
        return;
    auto& keys = m_Tracks[track - 1];
    auto it = std::find_if(keys.begin(), keys.end(), [time](const SAnimKey* k) { return k->time == time; });
    if (it != keys.end()) {
        delete *it;
        keys.erase(it);
    }
}

// Takes the zero-based index, while the TRACK_ constants start at 1. Tracks are written in index
// order, so where TRACK_SCALE and a single-axis scale both write, the single axis wins.
void CAnimationEffector::Write(int trackIndex, float value)
{
    CEntity* p = m_pParent;
    if (!p)
        return;
    switch (trackIndex + 1) {
    case TRACK_X:
        p->m_fX = value;
        p->OnMoved();
        break;
    case TRACK_Y:
        p->m_fY = value;
        p->OnMoved();
        break;
    case TRACK_ANGLE:
        p->m_fAngle = value;
        break;
    case TRACK_ALPHA:
        p->SetAlpha(value);
        break;
    case TRACK_SCALE:
        p->m_fScaleX = p->m_fScaleY = value;
        break;
    case TRACK_SCALEX:
        p->m_fScaleX = value;
        break;
    case TRACK_SCALEY:
        p->m_fScaleY = value;
        break;
    }
}

void CAnimationEffector::SetToStart()
{
    m_fTime = 0;
    for (int t = 0; t < kTracks; ++t) {
        // -1 makes the next forward Update look for the first key again.
        m_nCurrent[t] = -1;
        if (!m_Tracks[t].empty())
            Write(t, m_Tracks[t].front()->value);
    }
    CEntity::Pause();
}

void CAnimationEffector::SetToEnd()
{
    m_fTime = m_fDuration;
    for (int t = 0; t < kTracks; ++t) {
        // One past the last key, the starting point for a reversed Update.
        m_nCurrent[t] = int(m_Tracks[t].size());
        if (!m_Tracks[t].empty())
            Write(t, m_Tracks[t].back()->value);
    }
    CEntity::Pause();
}

void CAnimationEffector::Play()
{
    if (!m_pParent)
        return;
    for (auto& keys : m_Tracks)
        std::stable_sort(keys.begin(), keys.end(), CompareAnimKeys);
    if (m_nFlags & TIMELINE_REVERSE)
        SetToEnd();
    else
        SetToStart();
    // Has to come last, since SetToStart and SetToEnd both leave the effector paused.
    CEntity::Resume();
}

float CAnimationEffector::GetProgress() const
{
    return m_fDuration == 0 ? 1.0f : m_fTime / m_fDuration;
}

void CAnimationEffector::Update(float dt)
{
    if (!m_pParent)
        return;
    if (!(m_nFlags & TIMELINE_REVERSE)) {
        m_fTime += dt;
        // Strictly greater: a cursor exactly on the duration is still interpolated below, and the
        // end is handled one update later.
        if (m_fTime > m_fDuration) {
            if (m_nFlags & TIMELINE_PINGPONG) {
                // Ping-pong is tested before loop and wins when both are set. The assignment drops
                // any other flag, and the time past the end is discarded because SetToEnd puts the
                // cursor exactly on the duration.
                m_nFlags = TIMELINE_PINGPONG | TIMELINE_REVERSE;
                SetToEnd();
                CEntity::Resume();
            } else if (m_nFlags & TIMELINE_LOOP) {
                SetToStart();
                CEntity::Resume();
            } else {
                for (int t = 0; t < kTracks; ++t)
                    if (!m_Tracks[t].empty())
                        Write(t, m_Tracks[t].back()->value);
                m_fTime = m_fDuration;
                CEntity::Pause();
            }
            return;
        }
        for (int t = 0; t < kTracks; ++t) {
            const auto& keys = m_Tracks[t];
            int count = int(keys.size());
            int& i = m_nCurrent[t];
            // Before its first key a track writes nothing, so the parent keeps its value until
            // then.
            if (i == -1 && count > 0 && m_fTime >= keys[0]->time)
                i = 0;
            if (i >= 0 && i < count - 1) {
                const SAnimKey* a = keys[i];
                const SAnimKey* b = keys[i + 1];
                // With keys 0.6 at time 0 and 0.9 at time 1, time 0.5 gives 0.6 + 0.3 * 0.5 =
                // 0.75. If the cursor has passed b, this overshoots and the write of b's value
                // below corrects it.
                Write(t, a->value + (b->value - a->value) * (m_fTime - a->time) / (b->time - a->time));
                if (m_fTime >= b->time) {
                    i = i + 1;
                    Write(t, b->value);
                }
            }
        }
    } else {
        m_fTime -= dt;
        if (m_fTime < 0) {
            if (m_nFlags & TIMELINE_PINGPONG) {
                m_nFlags = TIMELINE_PINGPONG;
                SetToStart();
                CEntity::Resume();
            } else if (m_nFlags & TIMELINE_LOOP) {
                SetToEnd();
                CEntity::Resume();
            } else {
                for (int t = 0; t < kTracks; ++t)
                    if (!m_Tracks[t].empty())
                        Write(t, m_Tracks[t].front()->value);
                m_fTime = 0;
                CEntity::Pause();
            }
            return;
        }
        for (int t = 0; t < kTracks; ++t) {
            const auto& keys = m_Tracks[t];
            int count = int(keys.size());
            int& i = m_nCurrent[t];
            if (i == count && count > 0 && m_fTime <= keys[count - 1]->time)
                i = count - 1;
            // Going back, i is the later key and i - 1 the one being approached. With the same two
            // keys, time 0.25 gives 0.9 - 0.3 * 0.75 = 0.675. At i = 0 the track rests on its
            // first value.
            if (i > 0 && i < count) {
                const SAnimKey* a = keys[i];
                const SAnimKey* b = keys[i - 1];
                Write(t, a->value + (b->value - a->value) * (m_fTime - a->time) / (b->time - a->time));
                if (m_fTime <= b->time) {
                    i = i - 1;
                    Write(t, b->value);
                }
            }
        }
    }
}

}  // namespace CORVFramework
