// What both engine harnesses (EngineTestEnv, TestEngine) set up the same way:
// a headless SDL over the build tree, a folder of the test's own for the log
// and ini files, the deterministic loop, and read-back of the last frame.
#pragma once

#include <string>
#include <vector>
#include "platform/HGE.h"

namespace corvtest {

// Headless SDL (offscreen video, software renderer, dummy audio) and the build
// tree as the game root, even when the test program is started by hand;
// variables already set are kept.
void UseHeadlessBuildTree();

// The running test's "Suite.Name" with anything but letters, digits, '.' and
// '_' turned into '_'; `outside` when no test is running.
std::string SafeTestName(const char* outside);
bool CurrentTestFailed();

std::string ReadWhole(const std::string& fsPath);
// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

// "<build>/testtmp/<leaf>", made on construction (headless set-up first).
// Finish removes it, or keeps it and says where when `keep`.
class TestFolder {
public:
    explicit TestFolder(const std::string& leaf);

    // The folder as a game path ("testtmp\\...") and on disk.
    const std::string& Dir() const { return m_sDir; }
    const std::string& Fs() const { return m_sFs; }
    std::string FsPath(const std::string& name) const { return m_sFs + "/" + name; }

    void Finish(bool keep) const;

private:
    std::string m_sDir, m_sFs;
};

// Test controls reset to the loop every engine test runs: fixed 1/60 s frames,
// no frame-rate sleeping, every frame captured, log and ini in `gameDir`.
void StartTestLoop(const std::string& gameDir);

// The last finished frame, read back once until Forget.
class FrameReadBack {
public:
    void Forget() { m_Pixels.clear(); }
    const std::vector<DWORD>& Pixels();
    DWORD Pixel(int x, int y);

private:
    std::vector<DWORD> m_Pixels;
    int m_nWidth = 0, m_nHeight = 0;
};

}  // namespace corvtest
