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

#include <functional>
#include <string>
#include <vector>
#include "game/GameApp.h"
#include "platform/HGE.h"
#include "support/TestFolder.h"

namespace CORVFramework {
class CEntity;
class CFieldScreen;
class CScreenEntity;
}  // namespace CORVFramework

namespace corvtest {

// A click board of three pearls, one on a stone, on a 20 s clock: one click on the
// group (at 550, 300) wins it.
extern const char* const kOneClickLevel;
// Where the game's buttons stand: the main menu's PLAY, the map's PLAY, the in-game menu's EXIT.
const float kMenuPlayX = 90, kMenuPlayY = 120;
const float kMapPlayX = 700, kMapPlayY = 550;
const float kExitX = 400, kExitY = 370;
// The running play screen's main field; null when none.
CORVFramework::CFieldScreen* MainField();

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
    // Frames until `done` holds, at most `limit`; false when it never did or the loop ended.
    bool RunUntil(const std::function<bool()>& done, int limit);
    // The same, closing every hint window that comes up with its OK (Enter).
    bool PlayUntil(const std::function<bool()>& done, int limit);
    // From the start through the load screen and both logos (skipped by Space) to a
    // faded-in main menu; false when it did not get there.
    bool ToMainMenu();
    // On a first run's main menu: the name it asks for by itself typed and taken.
    bool NameFirstPlayer(const char* name);
    // The main menu's PLAY, the map's first welcome message closed, the map's PLAY.
    bool PlayFromMenuPastTheWelcome();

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
