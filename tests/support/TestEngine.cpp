#include "TestEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "EntityManager.h"
#include "GamePath.h"
#include "TestControl.h"

namespace corvtest {

namespace {

std::string g_LastLog;
int g_Serial = 0;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool CurrentTestFailed()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info && info->result() && info->result()->Failed();
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TestEngineFiles::TestEngineFiles()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("CORV_HOME", CORV_BUILD_DIR, 0);
    SetGameRoot("");

    std::string name = "engine";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (!isalnum((unsigned char)c) && c != '.' && c != '_')
            c = '_';
    name += "." + std::to_string(getpid()) + "." + std::to_string(++g_Serial);
    m_sTempDir = "testtmp\\" + name;
    m_sTempFs = GetGameRoot() + "/testtmp/" + name;
    std::filesystem::create_directories(m_sTempFs);

    hgeTest::ResetAll();
    hgeTest::SetFixedDelta(1.0f / 60.0f);
    hgeTest::SetNoFrameCap(true);
    hgeTest::SetCaptureFrames(true);
    hgeTest::SetFileFolder(m_sTempDir.c_str());
    hgeTest::SeedAll(12345);
    CORVFramework::g_ConfirmExit = 1;
}

TestEngineFiles::~TestEngineFiles()
{
    g_LastLog = ReadWhole(TempFsPath("app.log"));
    hgeTest::ResetAll();
    CORVFramework::g_ConfirmExit = 1;
    if (CurrentTestFailed()) {
        std::printf("Test files kept in %s\n", m_sTempFs.c_str());
    } else {
        std::error_code ec;
        std::filesystem::remove_all(m_sTempFs, ec);
    }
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
    m_Pixels.clear();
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

DWORD TestEngine::Pixel(int x, int y)
{
    if (m_Pixels.empty())
        hgeTest::ReadPixels(m_Pixels, m_nWidth, m_nHeight);
    return hgeTest::PixelAt(m_Pixels, m_nWidth, x, y);
}

bool TestEngine::OnFrame(float dt)
{
    ++frameCalls;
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
