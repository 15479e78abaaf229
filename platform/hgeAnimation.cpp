#include "platform/hgeAnimation.h"

#include <cmath>

hgeAnimation::hgeAnimation(HTEXTURE tex, int nframes, float FPS, float x, float y, float w, float h)
    : hgeSprite(tex, x, y, w, h),
      m_fFrameX(x), m_fFrameY(y),
      m_bPlaying(false),
      m_fFPS(FPS),
      m_fSinceFrame(0.0f),
      m_nMode(HGEANIM_FWD | HGEANIM_LOOP),
      m_nStep(1),
      m_nFrames(nframes > 0 ? nframes : 1),
      m_nFrame(0)
{
    SetFrame(0);
}

hgeAnimation::hgeAnimation(const hgeAnimation& anim)
    : hgeSprite(anim),
      m_fFrameX(anim.m_fFrameX), m_fFrameY(anim.m_fFrameY),
      m_bPlaying(anim.m_bPlaying),
      m_fFPS(anim.m_fFPS),
      m_fSinceFrame(anim.m_fSinceFrame),
      m_nMode(anim.m_nMode),
      m_nStep(anim.m_nStep),
      m_nFrames(anim.m_nFrames),
      m_nFrame(anim.m_nFrame)
{
}

void hgeAnimation::Play()
{
    m_bPlaying = true;
    m_fSinceFrame = 0.0f;
    StartAtModeEnd();
}

void hgeAnimation::StartAtModeEnd()
{
    if (m_nMode & HGEANIM_REV) {
        m_nStep = -1;
        SetFrame(m_nFrames - 1);
    } else {
        m_nStep = 1;
        SetFrame(0);
    }
}

void hgeAnimation::Stop()
{
    m_bPlaying = false;
}

void hgeAnimation::Resume()
{
    m_bPlaying = true;
}

bool hgeAnimation::IsPlaying() const
{
    return m_bPlaying;
}

void hgeAnimation::SetMode(int mode)
{
    m_nMode = mode;
    StartAtModeEnd();
}

void hgeAnimation::SetSpeed(float fps)
{
    m_fFPS = fps;
}

void hgeAnimation::SetFrames(int n)
{
    m_nFrames = n > 0 ? n : 1;
    if (m_nFrame >= m_nFrames)
        SetFrame(m_nFrame);
}

int hgeAnimation::GetMode() const { return m_nMode; }
float hgeAnimation::GetSpeed() const { return m_fFPS; }
int hgeAnimation::GetFrame() const { return m_nFrame; }
int hgeAnimation::GetFrames() const { return m_nFrames; }

void hgeAnimation::SetFrame(int n)
{
    n %= m_nFrames;
    if (n < 0)
        n += m_nFrames;
    m_nFrame = n;

    // The first row holds the frames that fit between x and the right edge; the
    // later rows start at the left edge and hold as many as the texture is wide.
    float tx = m_fFrameX, ty = m_fFrameY;
    if (m_fWidth > 0.0f) {
        int firstRow = int((m_fTexW - m_fFrameX) / m_fWidth);
        int perRow = int(m_fTexW / m_fWidth);
        if (firstRow < 1) firstRow = 1;
        if (perRow < 1) perRow = 1;
        if (n < firstRow) {
            tx = m_fFrameX + n * m_fWidth;
        } else {
            int k = n - firstRow;
            tx = (k % perRow) * m_fWidth;
            ty = m_fFrameY + m_fHeight * float(1 + k / perRow);
        }
    }
    SetTextureRect(tx, ty, m_fWidth, m_fHeight, false);
}

void hgeAnimation::Update(float dt)
{
    if (!m_bPlaying || !(m_fFPS > 0.0f) || !(dt > 0.0f))
        return;
    m_fSinceFrame += dt;
    double frameTime = 1.0 / double(m_fFPS);
    double due = std::floor(double(m_fSinceFrame) / frameTime);
    if (due < 1.0)
        return;
    m_fSinceFrame = float(double(m_fSinceFrame) - due * frameTime);
    if (m_fSinceFrame < 0.0f)
        m_fSinceFrame = 0.0f;

    const long long n = m_nFrames;
    const bool loop = (m_nMode & HGEANIM_LOOP) != 0;

    if (!(m_nMode & HGEANIM_PINGPONG) || n == 1) {
        // Straight run: wrap round when looping, else stop on the end frame.
        if (loop) {
            double f = std::fmod(double(m_nFrame) + double(m_nStep) * std::fmod(due, double(n)), double(n));
            SetFrame(int(f));
            return;
        }
        double f = double(m_nFrame) + double(m_nStep) * due;
        if (f > double(n - 1)) {
            SetFrame(int(n - 1));
            m_bPlaying = false;
        } else if (f < 0.0) {
            SetFrame(0);
            m_bPlaying = false;
        } else {
            SetFrame(int(f));
        }
        return;
    }

    // Ping-pong: unfold (frame, direction) onto a line from the home end (frame 0
    // for FWD, the last frame for REV) out to the far end and back, cycle 2(n-1) long.
    const long long cycle = 2 * (n - 1);
    const bool rev = (m_nMode & HGEANIM_REV) != 0;
    long long f = rev ? n - 1 - m_nFrame : m_nFrame;  // distance from home
    bool outward = rev ? m_nStep < 0 : m_nStep > 0;
    long long p = outward ? f : cycle - f;
    if (p >= cycle && loop)
        p = 0;  // at home, headed home: the same as starting out again
    long long q;
    if (loop) {
        q = (p + (long long)std::fmod(due, double(cycle))) % cycle;
    } else if (double(p) + due > double(cycle)) {
        SetFrame(rev ? int(n - 1) : 0);  // back home: stop there
        m_nStep = rev ? -1 : 1;
        m_bPlaying = false;
        return;
    } else {
        q = p + (long long)due;
    }
    long long dist = q <= n - 1 ? q : cycle - q;
    bool out = q < n - 1;
    int frame = int(rev ? n - 1 - dist : dist);
    m_nStep = (out != rev) ? 1 : -1;
    SetFrame(frame);
}
