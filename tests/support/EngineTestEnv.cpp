/*
 * Sets up a fresh engine for each test, lets the test hang lambdas on its callbacks, and tears it
 * all down again. The engine calls fixed trampolines, which look up the current function in a
 * global table that the On... methods fill. Run goes through the real loop and DrawFrame draws
 * outside it; both drop the remembered picture, so the next pixel check reads a new one. SetUp and
 * TearDown clear the table and reset the test controls, because these outlive a single fixture.
 */
#include "support/EngineTestEnv.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "platform/GamePath.h"

namespace {

// The index is the link between three tables: slot i holds the function for kFuncs[i] and is
// called by kTrampolines[i].
std::function<bool()> g_Callbacks[6];

// The engine takes plain function pointers, which a lambda with captures can't become. Each number
// makes a separate function bound to one slot, and an empty slot returns false.
template <int I>
bool Trampoline()
{
    return g_Callbacks[I] ? g_Callbacks[I]() : false;
}

const hgeFuncState kFuncs[6] = {HGE_FRAMEFUNC, HGE_RENDERFUNC, HGE_FOCUSLOSTFUNC,
                                HGE_FOCUSGAINFUNC, HGE_GFXRESTOREFUNC, HGE_EXITFUNC};
const hgeCallback kTrampolines[6] = {Trampoline<0>, Trampoline<1>, Trampoline<2>,
                                     Trampoline<3>, Trampoline<4>, Trampoline<5>};

void Install(hgeFuncState state, std::function<bool()> f)
{
    for (int i = 0; i < 6; ++i)
        if (kFuncs[i] == state)
            g_Callbacks[i] = std::move(f);
}

}  // namespace

// The process id keeps two runs of the same test at the same time out of each other's folder.
EngineTestEnv::EngineTestEnv(bool initiate)
    : m_bInitiate(initiate), m_Folder(corvtest::SafeTestName("engine") + "." + std::to_string(getpid()))
{
}

void EngineTestEnv::SetUp()
{
    corvtest::StartTestLoop(TempDir());
    for (auto& cb : g_Callbacks)
        cb = nullptr;

    hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_LOGFILE, "app.log");
    hge->System_SetState(HGE_INIFILE, "app.ini");
    hge->System_SetState(HGE_TITLE, "Corvanth test");
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, 800);
    hge->System_SetState(HGE_SCREENHEIGHT, 600);
    hge->System_SetState(HGE_HIDEMOUSE, false);
    hge->System_SetState(HGE_FPS, 300);
    // The trampolines are installed once for all six states. Later On... calls just swap the
    // function in a slot, so they work both before and after System_Initiate.
    for (int i = 0; i < 6; ++i)
        hge->System_SetState(kFuncs[i], kTrampolines[i]);
    hgeTest::SeedAll(12345);
    if (m_bInitiate) {
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(hge->System_Initiate()) << hge->System_GetErrorMessage();
    }
}

void EngineTestEnv::TearDown()
{
    bool failed = HasFailure();
    // The picture comes from the running engine, so it is saved before the shutdown.
    if (failed && hge)
        hgeTest::SavePNG(TempFsPath("last-frame.png"));
    if (hge) {
        hge->System_Shutdown();
        hge->Release();
        hge = nullptr;
    }
    // Cleared after the shutdown, so an exit callback can still run during it.
    for (auto& cb : g_Callbacks)
        cb = nullptr;
    hgeTest::ResetAll();
    SetGameRoot("");
    m_Folder.Finish(failed);
}

std::string EngineTestEnv::LogText() const
{
    return corvtest::ReadWhole(TempFsPath("app.log"));
}

// Reads the log file again on each call, so it also sees lines written since the last one.
bool EngineTestEnv::LogHas(const std::string& text) const
{
    return LogText().find(text) != std::string::npos;
}

void EngineTestEnv::OnFrame(std::function<bool()> f) { Install(HGE_FRAMEFUNC, std::move(f)); }
void EngineTestEnv::OnRender(std::function<bool()> f) { Install(HGE_RENDERFUNC, std::move(f)); }
void EngineTestEnv::OnExit(std::function<bool()> f) { Install(HGE_EXITFUNC, std::move(f)); }
void EngineTestEnv::OnFocusLost(std::function<bool()> f) { Install(HGE_FOCUSLOSTFUNC, std::move(f)); }
void EngineTestEnv::OnFocusGain(std::function<bool()> f) { Install(HGE_FOCUSGAINFUNC, std::move(f)); }
void EngineTestEnv::OnGfxRestore(std::function<bool()> f) { Install(HGE_GFXRESTOREFUNC, std::move(f)); }

bool EngineTestEnv::Run(int frames)
{
    m_Frame.Forget();
    return hgeTest::RunFrames(frames);
}

void EngineTestEnv::DrawFrame(DWORD clear, const std::function<void()>& draw)
{
    // A failed assertion returns from this method alone: draw is not called, and the test itself
    // goes on.
    ASSERT_TRUE(hge->Gfx_BeginScene());
    hge->Gfx_Clear(clear);
    draw();
    hge->Gfx_EndScene();
    m_Frame.Forget();
}

::testing::AssertionResult ColorNear(DWORD actual, DWORD expected, int tol)
{
    // Channels are compared one by one because the whole numbers mislead: 0x0100 and 0x00FF differ
    // by 1 as numbers, but by 1 and 255 as channels. With a tolerance of 2, 0x5A matches 0x5C and
    // not 0x5D.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tol) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "0x%08X, expected 0x%08X", unsigned(actual), unsigned(expected));
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}
