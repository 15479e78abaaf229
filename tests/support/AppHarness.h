// The whole game, headless: a game folder of the test's own whose data/ entries
// link to the build tree's generated data (so users.dat and scores.dat are the
// test's own), the real CGameApp over it, the deterministic test loop, and input
// through SDL's event queue.
//
//   AppHarness h;                    // folder made, nothing started
//   h.WriteIni("[SYSTEM]\n_HOTKEYS=1\n");
//   ASSERT_TRUE(h.Start());          // CGameApp made and initialised
//   h.Frames(11);  h.Click(400, 300);  h.Key(HGEK_ESCAPE);
//   h.Stop();                        // Shutdown and delete, as the program does
#pragma once

#include <string>
#include <vector>
#include "game/GameApp.h"
#include "platform/HGE.h"
#include "support/TestFolder.h"

namespace CORVFramework {
class CEntity;
class CScreenEntity;
}  // namespace CORVFramework

namespace corvtest {

class AppHarness {
public:
    // `folder` names the game folder under <build>/testtmp; "" = from the test's name.
    explicit AppHarness(const std::string& folder = "");
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    void WriteIni(const std::string& text);
    // Before Start: a world of the test's own in place of the game's locations:
    // one location a string of level texts; levels land in data/Fixture/.
    void UseFixtureWorld(const std::vector<std::vector<std::string>>& locations);
    bool Start();  // false when CGameApp::Init fails
    void Stop();   // Shutdown + delete; safe to call twice
    bool Running() const { return m_pApp != nullptr; }
    CORVFramework::CGameApp* App() { return m_pApp; }

    // Frames of the real loop; false when the loop ended (quit).
    bool Frames(int n = 1);
    void MoveMouse(float x, float y);
    void Click(float x, float y);  // move, frame, press, frame, release, frame
    void Key(int hgeKey);          // down, frame, up, frame
    void Type(const char* text);   // typed characters, one frame each
    void Close();                  // the window's close button, then one frame
    // Clicks the live widget of that name at its place on the screen; false when there is none.
    bool ClickWidget(const std::string& name);

    // Live entities (drawn or pending) by name; null when none.
    CORVFramework::CEntity* Find(const std::string& name);
    CORVFramework::CScreenEntity* TopScreen();
    int Count(const std::string& name);

    // Files of the game folder (on disk).
    std::string FsPath(const std::string& rel) const { return m_sRoot + "/" + rel; }
    std::string Log() const { return ReadWhole(FsPath("app.log")); }
    // One more frame, kept for ReadPixels (frames are not captured otherwise: whole-game runs are long).
    void CaptureFrame();
    bool SavePNG(const std::string& name);  // a fresh frame into the folder, kept for a look

private:
    std::string m_sRoot;
    CORVFramework::CGameApp* m_pApp = nullptr;
    bool m_bLoopEnded = false;
};

}  // namespace corvtest
