// Frame animations: the frame layout over rows of the texture and the play modes.
#include "support/EngineTestEnv.h"
#include "platform/hgeAnimation.h"

namespace {

// Exposes the quad, so the test can read the texture coordinates of a frame.
class ProbeAnimation : public hgeAnimation {
public:
    using hgeAnimation::hgeAnimation;
    // Top-left corner of the current frame in texture pixels.
    void Corner(float& x, float& y) const
    {
        x = m_Quad.v[0].tx * m_fTexW;
        y = m_Quad.v[0].ty * m_fTexH;
    }
    float Right() const { return m_Quad.v[2].tx * m_fTexW; }
};

class AnimationTest : public EngineTestEnv {};

TEST_F(AnimationTest, FramesWrapToTheNextRowAtTheTexturesRightEdge)
{
    HTEXTURE tex = hge->Texture_Create(100, 60);
    // 30x20 frames from (40, 0): two fit on the first row, three on each later one.
    ProbeAnimation anim(tex, 7, 10, 40, 0, 30, 20);
    const float expected[7][2] = {{40, 0}, {70, 0}, {0, 20}, {30, 20}, {60, 20}, {0, 40}, {30, 40}};
    for (int f = 0; f < 7; f++) {
        SCOPED_TRACE(f);
        anim.SetFrame(f);
        EXPECT_EQ(anim.GetFrame(), f);
        float x, y;
        anim.Corner(x, y);
        EXPECT_NEAR(x, expected[f][0], 1e-3);
        EXPECT_NEAR(y, expected[f][1], 1e-3);
        EXPECT_NEAR(anim.Right(), expected[f][0] + 30, 1e-3);
    }
    // Frame numbers wrap round both ways.
    anim.SetFrame(7);
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.SetFrame(-1);
    EXPECT_EQ(anim.GetFrame(), 6);
    EXPECT_EQ(anim.GetFrames(), 7);
    hge->Texture_Free(tex);
}

TEST_F(AnimationTest, ModesStepThroughTheFramesAndStopWhereTheyShould)
{
    HTEXTURE tex = hge->Texture_Create(64, 16);
    struct Case {
        const char* what;
        int mode;
        const char* frames;  // frame after each of the updates; '.' = stopped from then on
    } cases[] = {
        {"forward loop", HGEANIM_FWD | HGEANIM_LOOP, "1230123"},
        {"forward once", HGEANIM_FWD, "123.33"},
        {"reverse loop", HGEANIM_REV | HGEANIM_LOOP, "2103210"},
        {"reverse once", HGEANIM_REV, "210.00"},
        {"ping-pong loop", HGEANIM_PINGPONG | HGEANIM_LOOP, "12321012"},
        {"ping-pong once", HGEANIM_PINGPONG, "123210.00"},
        {"reverse ping-pong once", HGEANIM_REV | HGEANIM_PINGPONG, "210123.33"},
        {"reverse ping-pong loop", HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP, "21012321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hgeAnimation anim(tex, 4, 8, 0, 0, 16, 16);
        anim.SetMode(c.mode);
        anim.Play();
        EXPECT_TRUE(anim.IsPlaying());
        EXPECT_EQ(anim.GetFrame(), (c.mode & HGEANIM_REV) ? 3 : 0);
        bool stopped = false;
        for (const char* p = c.frames; *p; p++) {
            if (*p == '.') {
                stopped = true;
                continue;
            }
            anim.Update(0.125f);
            EXPECT_EQ(anim.GetFrame(), *p - '0') << "at step " << (p - c.frames);
            if (stopped) {
                EXPECT_FALSE(anim.IsPlaying());
            }
        }
    }
    hge->Texture_Free(tex);
}

// One long update lands where as many single-frame updates land, in every mode.
TEST_F(AnimationTest, ALongUpdateEqualsManyShortOnes)
{
    HTEXTURE tex = hge->Texture_Create(64, 16);
    const int modes[] = {HGEANIM_FWD | HGEANIM_LOOP, HGEANIM_FWD, HGEANIM_REV | HGEANIM_LOOP, HGEANIM_REV,
                         HGEANIM_PINGPONG | HGEANIM_LOOP, HGEANIM_PINGPONG, HGEANIM_REV | HGEANIM_PINGPONG,
                         HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP};
    for (int mode : modes)
        for (int k = 1; k <= 17; k++) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << k << " frames");
            hgeAnimation a(tex, 4, 8, 0, 0, 16, 16), b(tex, 4, 8, 0, 0, 16, 16);
            a.SetMode(mode);
            b.SetMode(mode);
            a.Play();
            b.Play();
            for (int i = 0; i < k; i++)
                a.Update(0.125f);
            b.Update(0.125f * k);
            EXPECT_EQ(b.GetFrame(), a.GetFrame());
            EXPECT_EQ(b.IsPlaying(), a.IsPlaying());
            // Both go on alike.
            a.Update(0.125f);
            b.Update(0.125f);
            EXPECT_EQ(b.GetFrame(), a.GetFrame());
        }
    // A huge time step is no endless loop.
    hgeAnimation c(tex, 4, 1e6f, 0, 0, 16, 16);
    c.Play();
    c.Update(1e6f);
    EXPECT_TRUE(c.IsPlaying());
    hge->Texture_Free(tex);
}

TEST_F(AnimationTest, StopKeepsTheFrameAndResumeGoesOn)
{
    HTEXTURE tex = hge->Texture_Create(64, 16);
    hgeAnimation anim(tex, 4, 8, 0, 0, 16, 16);
    EXPECT_FALSE(anim.IsPlaying());
    anim.Update(1.0f);  // not playing: nothing moves
    EXPECT_EQ(anim.GetFrame(), 0);
    anim.Play();
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.Stop();
    anim.Update(0.25f);
    EXPECT_EQ(anim.GetFrame(), 2);
    anim.Resume();
    anim.Update(0.125f);
    EXPECT_EQ(anim.GetFrame(), 3);
    // Half a frame now and half later make one frame.
    anim.Update(0.0625f);
    EXPECT_EQ(anim.GetFrame(), 3);
    anim.Update(0.0625f);
    EXPECT_EQ(anim.GetFrame(), 0);
    // The speed can change while it plays.
    anim.SetSpeed(16);
    EXPECT_EQ(anim.GetSpeed(), 16);
    anim.Update(0.125f);
    EXPECT_EQ(anim.GetFrame(), 2);
    hge->Texture_Free(tex);
}

}  // namespace
