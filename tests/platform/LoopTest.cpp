// The frame loop: callback order, the ways it ends, timing, focus, start-up failure, the log.
#include <SDL.h>
#include <cmath>
#include <fstream>
#include <string>
#include "support/EngineTestEnv.h"

namespace {

// Runs the engine loop for a set number of frames and checks what the callbacks did, mostly
// through a string to which each callback adds its mark. Run returns true when the loop could have
// gone on and false when something ended it. LoopTest gets an engine that is ready to run, while
// StartupTest calls System_Initiate itself to check failed starts, the log and textures made
// before the window exists.
class LoopTest : public EngineTestEnv {};

TEST_F(LoopTest, FrameThenRenderEachFrameWithTheFixedDelta)
{
    std::string trace;
    std::vector<float> deltas;
    OnFrame([&] {
        trace += 'F';
        deltas.push_back(hge->Timer_GetDelta());
        return false;
    });
    OnRender([&] {
        trace += 'R';
        return false;
    });
    EXPECT_TRUE(Run(3));
    EXPECT_EQ(trace, "FRFRFR");
    for (float d : deltas)
        EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
    // Game time moves by the fixed step, not by the wall clock: three frames give 0.05 s however
    // long they took. The tolerance leaves room for float rounding.
    EXPECT_NEAR(hge->Timer_GetTime(), 3.0f / 60.0f, 1e-5);
}

TEST_F(LoopTest, RenderEveryNthFrameSkipsTheOthersButNeverACapturedOne)
{
    std::string trace;
    OnFrame([&] {
        trace += 'F';
        return false;
    });
    OnRender([&] {
        trace += 'R';
        return false;
    });
    // Captured frames are always drawn, so capture has to be off for the interval to show.
    hgeTest::SetCaptureFrames(false);
    hgeTest::SetRenderEvery(3);
    EXPECT_TRUE(Run(4));
    EXPECT_TRUE(Run(1));  // the count runs on over separate runs of the loop
    EXPECT_TRUE(Run(1));
    // Six frames in three runs draw after the third and the sixth. A count that started again with
    // each run would give FFFRFFF, without the second R.
    EXPECT_EQ(trace, "FFFRFFFR");
    trace.clear();
    hgeTest::SetCaptureFrames(true);
    // The interval of 3 is still set, yet both frames are drawn because capture is on.
    EXPECT_TRUE(Run(2));
    EXPECT_EQ(trace, "FRFR");
    hgeTest::SetCaptureFrames(false);
    // Back to drawing each frame, so the interval does not carry over into a later test.
    hgeTest::SetRenderEvery(1);
}

TEST_F(LoopTest, FrameReturningTrueEndsTheLoopBeforeThatFramesRender)
{
    std::string trace;
    int frames = 0;
    OnFrame([&] {
        trace += 'F';
        // True comes on the second call, so that frame has its F but no R, and the other eight of
        // the ten are not run.
        return ++frames == 2;
    });
    OnRender([&] {
        trace += 'R';
        return false;
    });
    EXPECT_FALSE(Run(10));
    EXPECT_EQ(trace, "FRF");
}

TEST_F(LoopTest, WindowCloseGoesToTheExitFunction)
{
    struct Case {
        const char* name;
        bool haveExit;
        bool exitResult;
        bool loopRunsOn;
    } cases[] = {
        {"exit returns false: close ignored", true, false, true},
        {"exit returns true: loop ends", true, true, false},
        {"no exit function: loop ends", false, false, false},
    };
    // This is the function through which the OnExit lambda gets called. It is kept so that each
    // case can choose between it and null.
    hgeCallback exitTrampoline = hge->System_GetState(HGE_EXITFUNC);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int exits = 0, frames = 0;
        OnFrame([&] {
            ++frames;
            return false;
        });
        OnExit([&] {
            ++exits;
            return c.exitResult;
        });
        hge->System_SetState(HGE_EXITFUNC, c.haveExit ? exitTrampoline : nullptr);
        // Also shows that the loop can be run again after an earlier case ended it. The frame it
        // runs is then taken out of the count.
        ASSERT_TRUE(Run(1));
        frames = 0;
        hgeTest::PushQuit();
        EXPECT_EQ(Run(3), c.loopRunsOn);
        // One close event means one call, even when the loop goes on for three frames.
        EXPECT_EQ(exits, c.haveExit ? 1 : 0);
        // The close is handled before the frame: a loop that ends runs no frame for it.
        EXPECT_EQ(frames, c.loopRunsOn ? 3 : 0);
    }
}

TEST_F(LoopTest, FocusEventsCallTheFocusFunctionsAndTheLoopGoesOn)
{
    std::string trace;
    OnFocusLost([&] {
        trace += "lost ";
        return false;
    });
    OnFocusGain([&] {
        trace += "gain ";
        return false;
    });
    hgeTest::PushFocus(false);
    // One loss over two frames calls the function once, and the loop keeps running without focus.
    EXPECT_TRUE(Run(2));
    hgeTest::PushFocus(true);
    EXPECT_TRUE(Run(1));
    EXPECT_EQ(trace, "lost gain ");
}

TEST_F(LoopTest, StartWithoutFrameFunctionFails)
{
    // The cast gives the null the callback type, so that overload resolution picks the setter for
    // functions.
    hge->System_SetState(HGE_FRAMEFUNC, (hgeCallback) nullptr);
    EXPECT_FALSE(hge->System_Start());
    EXPECT_TRUE(LogHas("No frame function"));
}

TEST_F(LoopTest, FrameRateIsCountedOverEachSecond)
{
    EXPECT_EQ(hge->Timer_GetFPS(), 0);
    // 130 frames at 1/60 s are two full seconds and 10 frames. The result must be the 60 of the
    // last full second, not the 10 counted so far; before the first second is over it is 0.
    ASSERT_TRUE(Run(130));
    EXPECT_EQ(hge->Timer_GetFPS(), 60);
}

TEST_F(LoopTest, WindowedModeSwitchesWhileRunning)
{
    hge->System_SetState(HGE_WINDOWED, false);
    EXPECT_FALSE(hge->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(Run(1));
    hge->System_SetState(HGE_WINDOWED, true);
    EXPECT_TRUE(hge->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(Run(1));
}

class StartupTest : public EngineTestEnv {
protected:
    // False leaves the call of System_Initiate to the tests, which set things up before it.
    StartupTest() : EngineTestEnv(false) {}
};

TEST_F(StartupTest, FailedInitiateReturnsFalseAndLeavesShutdownSafe)
{
    struct Case {
        const char* name;
        int width;
        const char* videoDriver;
    } cases[] = {
        {"no such video driver", 800, "no-such-driver"},
        {"zero screen width", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each hgeCreate adds a reference, which the Release at the end of the case gives back;
        // hge must still work after that.
        HGE* h = hgeCreate(HGE_VERSION);  // a second reference to the same object
        ASSERT_EQ(h, hge);
        h->System_SetState(HGE_SCREENWIDTH, c.width);
        // Override priority wins over an SDL_VIDEODRIVER environment variable, which would
        // otherwise decide the driver.
        if (c.videoDriver)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, c.videoDriver, SDL_HINT_OVERRIDE);
        EXPECT_FALSE(h->System_Initiate());
        // Without the reset the bad driver would also break the final System_Initiate.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        EXPECT_STRNE(h->System_GetErrorMessage(), "");
        EXPECT_FALSE(h->System_Start());
        h->System_Shutdown();
        // The second call finds nothing left to close and must do no harm.
        h->System_Shutdown();
        h->Release();
        hge->System_Log("still logging");
        // The second case leaves a width of 0, with which the final System_Initiate would fail.
        h->System_SetState(HGE_SCREENWIDTH, 800);
    }
    EXPECT_TRUE(LogHas("System_Initiate failed"));
    EXPECT_TRUE(LogHas("still logging"));
    // Two failed starts must not spoil the object: with good settings it still opens.
    EXPECT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
}

TEST_F(StartupTest, LogStartsAnewEachRunAndWorksBeforeAndAfterTheWindow)
{
    {
        // The inner scope closes the stream, so the old line is on disk before the engine opens
        // the same file.
        std::ofstream old(TempFsPath("app.log"));
        old << "line of an earlier run\n";
    }
    hge->System_Log("before %s", "initiate");
    ASSERT_TRUE(hge->System_Initiate());
    hge->System_Log("running");
    hge->System_Shutdown();
    hge->System_Log("after shutdown %d", 1);
    std::string log = LogText();
    EXPECT_EQ(log.find("earlier run"), std::string::npos);
    size_t a = log.find("before initiate\n"), b = log.find("running\n"), c = log.find("after shutdown 1\n");
    // npos is the largest size_t, so a missing last line would pass the order check below.
    // Presence is therefore checked first.
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);

    // Even without a line before it, System_Initiate starts the file anew.
    {
        std::ofstream old(TempFsPath("second.log"));
        old << "stale\n";
    }
    hge->System_SetState(HGE_LOGFILE, "second.log");
    ASSERT_TRUE(hge->System_Initiate());
    std::ifstream in(TempFsPath("second.log"));
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first, "stale");
}

TEST_F(StartupTest, TexturesMadeBeforeTheWindowDrawOnceItIsOpen)
{
    HTEXTURE tex = hge->Texture_Create(4, 4);
    ASSERT_NE(tex, 0u);
    DWORD* p = hge->Texture_Lock(tex, false);
    ASSERT_NE(p, nullptr);
    // 4 by 4 pixels are 16 values in one run, each opaque green as ARGB.
    for (int i = 0; i < 16; ++i)
        p[i] = 0xFF00FF00;
    hge->Texture_Unlock(tex);
    ASSERT_TRUE(hge->System_Initiate());
    hgeQuad q = {};
    float xy[4][2] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Corners go clockwise from the top left, each with its matching texture corner. White vertex
    // colour leaves the texture's colour unchanged.
    for (int i = 0; i < 4; ++i)
        q.v[i] = {xy[i][0], xy[i][1], 0.5f, 0xFFFFFFFF, uv[i][0], uv[i][1]};
    q.tex = tex;
    q.blend = BLEND_DEFAULT;
    DrawFrame(0xFF000000, [&] { hge->Gfx_RenderQuad(&q); });
    // The middle of the 10 to 50 square, well away from any blending at its edges.
    EXPECT_TRUE(ColorNear(Pixel(30, 30), 0xFF00FF00));
    hge->Texture_Free(tex);
}

}  // namespace
