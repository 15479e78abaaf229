/*
 * Wraps the engine for tests by preparing its folder and loop controls first and collecting its
 * log last. The files base is constructed before CEngine and destroyed after it, so the shutdown
 * lines are in the log when it is read. In between, Step drives the real loop, which reaches the
 * counted hooks.
 */
#include "support/TestEngine.h"

#include <unistd.h>
#include <fstream>
#include "framework/EntityManager.h"
#include "platform/TestControl.h"

namespace corvtest {

namespace {

std::string g_LastLog;
int g_Serial = 0;

}  // namespace

// The process id keeps test programs running side by side apart, and the serial number keeps
// engines within one process apart.
TestEngineFiles::TestEngineFiles()
    : m_Folder(SafeTestName("engine") + "." + std::to_string(getpid()) + "." + std::to_string(++g_Serial))
{
    StartTestLoop(TempDir());
    hgeTest::SeedAll(12345);
    CORVFramework::g_ConfirmExit = 1;
}

TestEngineFiles::~TestEngineFiles()
{
    // Has to come before Finish, which may delete the folder with the log in it.
    g_LastLog = ReadWhole(TempFsPath("app.log"));
    hgeTest::ResetAll();
    CORVFramework::g_ConfirmExit = 1;
    m_Folder.Finish(CurrentTestFailed());
}

const std::string& TestEngineFiles::LastLog()
{
    return g_LastLog;
}

TestEngine::TestEngine()
{
    m_sTitle = "Corvanth test";
}

TestEngine::~TestEngine()
{
    if (m_pHGE && CurrentTestFailed())
        hgeTest::SavePNG(TempFsPath("last-frame.png"));
}

void TestEngine::WriteIni(const std::string& text)
{
    std::ofstream(TempFsPath("app.ini"), std::ios::binary) << text;
}

void TestEngine::SetFrameTime(float dt)
{
    hgeTest::SetFixedDelta(dt);
}

bool TestEngine::Step(int n)
{
    // The cached pixels belong to the frame before this step.
    m_Frame.Forget();
    return hgeTest::RunFrames(n);
}

void TestEngine::Add(CORVFramework::CEntity* e)
{
    m_pEntityManager->Add(e);
}

std::string TestEngine::LogText() const
{
    return ReadWhole(TempFsPath("app.log"));
}

std::vector<std::string> TestEngine::LogLines() const
{
    return SplitLines(LogText());
}

bool TestEngine::LogHas(const std::string& text) const
{
    return LogText().find(text) != std::string::npos;
}

bool TestEngine::OnFrame(float dt)
{
    ++frameCalls;
    // A replacement runs instead of the engine's own handler, so a lambda that wants both must
    // call CEngine::OnFrame itself.
    return onFrame ? onFrame(dt) : CEngine::OnFrame(dt);
}

bool TestEngine::OnRender()
{
    ++renderCalls;
    return onRender ? onRender() : CEngine::OnRender();
}

bool TestEngine::OnExit()
{
    ++exitCalls;
    return onExit ? onExit() : CEngine::OnExit();
}

bool TestEngine::OnFocusLost() { return onFocusLost ? onFocusLost() : CEngine::OnFocusLost(); }
bool TestEngine::OnFocusGain() { return onFocusGain ? onFocusGain() : CEngine::OnFocusGain(); }
bool TestEngine::OnGfxRestore() { return onGfxRestore ? onGfxRestore() : CEngine::OnGfxRestore(); }

}  // namespace corvtest
