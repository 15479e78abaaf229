// TestEngine: the game's engine object set up for headless tests.
//
//   TestEngine eng;                         // own temp folder, nothing else yet
//   eng.WriteIni("[SYSTEM]\nWindowed=1\n");  // optional, before Init (no ini = defaults)
//   eng.UseResources();                     // optional: the generated "data\Resource\main.res"
//   ASSERT_TRUE(eng.Init());                // CEngine::Init: log, ini, managers
//   eng.Add(new CSpriteEntity);             // straight into the entity manager
//   eng.Step(3);                            // three real frames (frame + render callbacks)
//   eng.LogLines();  eng.Pixel(x, y);       // what it logged and drew
//
// Frames run through the real loop (hgeTest::RunFrames) with a fixed frame time
// (1/60 s unless SetFrameTime says otherwise), no frame-rate sleeping, fixed
// seeds and frame capture. The log ("app.log") and the ini ("app.ini") live in
// a folder of this engine's own under <build>/testtmp, removed afterwards
// unless the test failed. The hooks can be replaced with lambdas (onFrame,
// onRender, onExit, ...); every hook call is counted. After the engine is
// deleted, TestEngine::LastLog() holds its whole log, shutdown lines included.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "framework/Engine.h"
#include "platform/HGE.h"
#include "support/TestFolder.h"

namespace CORVFramework {
class CEntity;
}

namespace corvtest {

// Set up before CEngine is constructed, taken down after it is gone.
class TestEngineFiles {
public:
    TestEngineFiles();
    ~TestEngineFiles();
    TestEngineFiles(const TestEngineFiles&) = delete;
    TestEngineFiles& operator=(const TestEngineFiles&) = delete;

    // This engine's folder as a game path ("testtmp\\...") and on disk.
    const std::string& TempDir() const { return m_Folder.Dir(); }
    const std::string& TempFs() const { return m_Folder.Fs(); }
    std::string TempFsPath(const std::string& name) const { return m_Folder.FsPath(name); }

    // The log of the last TestEngine that was deleted.
    static const std::string& LastLog();

private:
    TestFolder m_Folder;
};

class TestEngine : public TestEngineFiles, public CORVFramework::CEngine {
public:
    TestEngine();
    ~TestEngine();

    // Before Init: the ini file's whole text.
    void WriteIni(const std::string& text);
    // Before Init: use the generated resource script.
    void UseResources() { m_sResourceFile = "data\\Resource\\main.res"; }
    // Frame time of every frame (seconds).
    void SetFrameTime(float dt);

    // Runs n frames of the real loop; false when it ended earlier (quit, close).
    bool Step(int n = 1);
    void Add(CORVFramework::CEntity* e);

    std::string LogText() const;
    std::vector<std::string> LogLines() const;
    bool LogHas(const std::string& text) const;

    // The last finished frame.
    DWORD Pixel(int x, int y) { return m_Frame.Pixel(x, y); }

    // Hooks: replaceable; each call is counted.
    std::function<bool(float)> onFrame;
    std::function<bool()> onRender, onExit, onFocusLost, onFocusGain, onGfxRestore;
    int frameCalls = 0, renderCalls = 0, exitCalls = 0;

    bool OnFrame(float dt) override;
    bool OnRender() override;
    bool OnExit() override;
    bool OnFocusLost() override;
    bool OnFocusGain() override;
    bool OnGfxRestore() override;

private:
    FrameReadBack m_Frame;
};

}  // namespace corvtest
