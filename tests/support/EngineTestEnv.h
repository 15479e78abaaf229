// Test fixture over the real engine layer: an 800x600 window on SDL's offscreen
// driver with the software renderer, a fixed frame time, no frame-rate sleeping,
// fixed random seeds, frame capture for pixel checks, and the log and ini files
// in a folder of the test's own (kept, with a picture of the last frame, when
// the test fails). Callbacks can be lambdas.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "platform/HGE.h"
#include "platform/TestControl.h"
#include "support/TestFolder.h"

class EngineTestEnv : public ::testing::Test {
protected:
    // initiate = false leaves System_Initiate to the test (or to the code under test).
    explicit EngineTestEnv(bool initiate = true);

    void SetUp() override;
    void TearDown() override;

    HGE* hge = nullptr;

    // This test's folder as a game path ("testtmp\\Suite.Name.1234") and names in it.
    const std::string& TempDir() const { return m_Folder.Dir(); }
    std::string TempFile(const std::string& name) const { return m_Folder.Dir() + "\\" + name; }
    // File-system path of a file in this test's folder.
    std::string TempFsPath(const std::string& name) const { return m_Folder.FsPath(name); }

    // The log written so far, and whether it holds a line containing `text`.
    std::string LogText() const;
    bool LogHas(const std::string& text) const;

    // Engine callbacks as lambdas; unset ones do nothing (the frame one returns false).
    void OnFrame(std::function<bool()> f);
    void OnRender(std::function<bool()> f);
    void OnExit(std::function<bool()> f);
    void OnFocusLost(std::function<bool()> f);
    void OnFocusGain(std::function<bool()> f);
    void OnGfxRestore(std::function<bool()> f);

    // Runs the real loop for `frames` frames; false when it ended earlier.
    bool Run(int frames);

    // One frame drawn by `draw` between Gfx_BeginScene/Clear and Gfx_EndScene, outside the loop.
    void DrawFrame(DWORD clear, const std::function<void()>& draw);
    // The last finished frame.
    const std::vector<DWORD>& Pixels() { return m_Frame.Pixels(); }
    DWORD Pixel(int x, int y) { return m_Frame.Pixel(x, y); }

private:
    bool m_bInitiate;
    corvtest::TestFolder m_Folder;
    corvtest::FrameReadBack m_Frame;
};

// |a - b| <= tol for every channel of two ARGB colours (alpha included).
::testing::AssertionResult ColorNear(DWORD actual, DWORD expected, int tol = 2);
