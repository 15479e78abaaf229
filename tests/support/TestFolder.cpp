/*
 * Gives tests a headless environment, a folder on disk, a repeatable loop and access to the drawn
 * pixels. A TestFolder sets the environment before it asks for the game root, and its owner ends
 * it with Finish. FrameReadBack keeps one copy of the frame, which its user must drop with Forget
 * whenever new frames have run.
 */
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/GamePath.h"
#include "platform/TestControl.h"

namespace corvtest {

void UseHeadlessBuildTree()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("CORV_RENDERER", "ours", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("CORV_HOME", CORV_BUILD_DIR, 0);
    SetGameRoot("");
}

std::string SafeTestName(const char* outside)
{
    std::string name = outside;
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised names contain slashes, which would become subfolders: "Maps/MapTest.Opens/3"
    // turns into "Maps_MapTest.Opens_3". The cast is needed because isalnum is undefined for
    // negative char values.
    for (char& c : name)
        if (!isalnum((unsigned char)c) && c != '.' && c != '_')
            c = '_';
    return name;
}

bool CurrentTestFailed()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info && info->result() && info->result()->Failed();
}

std::string ReadWhole(const std::string& fsPath)
{
    // A file that can't be opened gives an empty string, not an error.
    std::ifstream in(fsPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    // "a\r\n\r\nb\n" gives "a", "" and "b": blank lines are kept, and a final line end adds no
    // extra line.
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TestFolder::TestFolder(const std::string& leaf)
{
    UseHeadlessBuildTree();
    m_sDir = "testtmp\\" + leaf;
    m_sFs = GetGameRoot() + "/testtmp/" + leaf;
    std::filesystem::create_directories(m_sFs);
}

void TestFolder::Finish(bool keep) const
{
    if (keep) {
        std::printf("Test files kept in %s\n", m_sFs.c_str());
    } else {
        // With an error code remove_all reports failure without throwing, which matters because
        // Finish is called from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_sFs, ec);
    }
}

void StartTestLoop(const std::string& gameDir)
{
    // The reset goes first, since it would undo the settings that follow.
    hgeTest::ResetAll();
    hgeTest::SetFixedDelta(1.0f / 60.0f);
    hgeTest::SetNoFrameCap(true);
    hgeTest::SetCaptureFrames(true);
    hgeTest::SetFileFolder(gameDir.c_str());
}

const std::vector<DWORD>& FrameReadBack::Pixels()
{
    if (m_Pixels.empty())
        hgeTest::ReadPixels(m_Pixels, m_nWidth, m_nHeight);
    return m_Pixels;
}

DWORD FrameReadBack::Pixel(int x, int y)
{
    const std::vector<DWORD>& pixels = Pixels();  // sets the width first
    return hgeTest::PixelAt(pixels, m_nWidth, x, y);
}

}  // namespace corvtest
