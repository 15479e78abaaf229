// Keyframe animation of the parent on seven tracks (x, y, angle, alpha, both
// scales, x scale, y scale), linear between keys, with the timeline rules of
// CTimer (reverse, loop, ping-pong). Each track moves at most one key per
// update; the end of the timeline always writes the final values. Created
// paused: attach, add keys, set m_nFlags, then Play.
#pragma once

#include <vector>
#include "framework/Effectors.h"
#include "framework/Timer.h"

namespace CORVFramework {

enum {
    TRACK_X = 1,
    TRACK_Y = 2,
    TRACK_ANGLE = 3,
    TRACK_ALPHA = 4,
    TRACK_SCALE = 5,  // both scales
    TRACK_SCALEX = 6,
    TRACK_SCALEY = 7,
};

struct SAnimKey {
    float time;  // seconds
    float value;
};

// Ascending time.
bool CompareAnimKeys(const SAnimKey* a, const SAnimKey* b);

class CAnimationEffector : public CEffector {
public:
    static const int kTracks = 7;

    CAnimationEffector();
    ~CAnimationEffector() override;
    void Update(float dt) override;

    // Tracks 1..7 (others ignored); a key at exactly the same time is replaced.
    void AddKey(int track, float time, float value);
    void RemoveKey(int track, float time);
    // Puts the start values (the end values when reversed) on the parent and runs.
    void Play();
    void SetToStart();  // first keys written, time 0, paused
    void SetToEnd();    // last keys written, time = duration, paused
    float GetProgress() const;  // time / duration; 1 for a duration of 0

    std::vector<SAnimKey*> m_Tracks[kTracks];  // owned, ascending time
    int m_nCurrent[kTracks];  // -1 before the first key, count past the last
    float m_fDuration;
    float m_fTime;
    int m_nFlags;

private:
    void Write(int trackIndex, float value);
};

}  // namespace CORVFramework
