// A frame animation: frames left to right from (x, y), wrapping to the next row
// of height h at the texture's right edge (the next rows start at the texture's
// left edge). Modes: FWD or REV, PINGPONG (turns at the ends), LOOP (else it
// stops on the last frame it shows: the end frame, or the start frame after a
// ping-pong). Default FWD|LOOP, not playing, frame 0.
#pragma once

#include "platform/hgeSprite.h"

#define HGEANIM_FWD 0
#define HGEANIM_REV 1
#define HGEANIM_PINGPONG 2
#define HGEANIM_NOPINGPONG 0
#define HGEANIM_LOOP 4
#define HGEANIM_NOLOOP 0

class hgeAnimation : public hgeSprite {
public:
    hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h);
    hgeAnimation(const hgeAnimation& anim);
    hgeAnimation& operator=(const hgeAnimation& anim) = default;

    void Play();          // from the first frame of the current direction
    void Stop();          // stays on its frame
    void Resume();
    void Update(float dt);
    bool IsPlaying() const;

    void SetMode(int mode);
    void SetSpeed(float fps);
    void SetFrame(int n);
    void SetFrames(int n);

    int GetMode() const;
    float GetSpeed() const;   // frames per second
    int GetFrame() const;
    int GetFrames() const;

private:
    // Direction and first frame as the mode says: the last frame when reversed.
    void StartAtModeEnd();

    float m_fFrameX, m_fFrameY;  // the first frame's corner in the texture
    bool m_bPlaying;
    float m_fFPS;
    float m_fSinceFrame;
    int m_nMode;
    int m_nStep;      // +1 or -1 while ping-ponging
    int m_nFrames;
    int m_nFrame;
};
