/*
 * Runs the whole game inside a test and drives it with queued input, one frame at a time. The
 * constructor builds a private game folder and starts the deterministic loop, Start makes the app
 * over freshly reset game data, and the destructor stops it and puts the shared state back. Input
 * methods push an event and then call Frames, through which the game advances; RunUntil repeats
 * that until a condition holds, and the longer walks through the menus are built on it. Find,
 * Count and TopScreen look into the live app's entity manager. The ini file and a fixture world
 * are to be written before Start.
 */
#include "support/AppHarness.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/PlayScreen.h"
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "platform/TestControl.h"

namespace fs = std::filesystem;
using namespace CORVFramework;

namespace corvtest {

const char* const kOneClickLevel =
    "<match3 type=\"click\"><bg>BgReef</bg><time>20</time>"
    "<unit><char>A</char><texture>UnitPearl</texture></unit>"
    "<stone><char>S</char><texture>StoneSand</texture></stone>"
    "<field x=\"500\" y=\"300\" c=\"3\" r=\"1\"><active>S00</active></field></match3>";

namespace {
// Tells apart several harnesses made without a folder name in one process, whose test name and
// process id are the same.
int g_Serial = 0;

// The game's own files stay in the test's folder; everything else links to the build tree.
bool IsSaveFile(const std::string& name) {
    // rfind with position 0 can match only at the start of the name, so "users.dat.bak" counts as
    // a save file too and "old_users.dat" does not.
    return name == "users.dat" || name == "scores.dat" || name.rfind("users.dat", 0) == 0 ||
           name.rfind("scores.dat", 0) == 0;
}
}  // namespace

AppHarness::AppHarness(const std::string& folder) {
    UseHeadlessBuildTree();
    // The process id keeps apart the same test run twice at once (the second renderer's run).
    const std::string leaf = (folder.empty() ? SafeTestName("app") + "." + std::to_string(++g_Serial) : folder) +
                             "." + std::to_string(getpid());
    m_sRoot = std::string(CORV_BUILD_DIR) + "/testtmp/" + leaf;
    std::error_code ec;
    // Clears what an earlier run may have left under this name. remove_all deletes links without
    // following them, so the build tree's data behind them stays.
    fs::remove_all(m_sRoot, ec);
    fs::create_directories(m_sRoot + "/data");
    for (const fs::directory_entry& e : fs::directory_iterator(std::string(CORV_BUILD_DIR) + "/data")) {
        const std::string name = e.path().filename().string();
        // A linked save file would let the game write through it into the build tree.
        if (IsSaveFile(name)) continue;
        fs::create_symlink(e.path(), m_sRoot + "/data/" + name, ec);
    }
    StartTestLoop("");
    hgeTest::SetCaptureFrames(false);  // whole-game runs are long; SavePNG and ReadPixels still see the last frame
    hgeTest::SeedAll(12345);
    SetGameRoot(m_sRoot);
}

AppHarness::~AppHarness() {
    const bool failed = CurrentTestFailed();
    // The picture needs one more frame from a living app, so it has to be taken before Stop.
    if (failed && m_pApp) SavePNG("last-frame.png");
    Stop();
    hgeTest::ResetAll();
    SetGameRoot("");
    // These settings are global to the test program, so a value changed by this run would
    // otherwise reach the next test.
    g_ConfirmExit = 1;
    if (!failed) {
        std::error_code ec;
        fs::remove_all(m_sRoot, ec);
    } else {
        std::fprintf(stderr, "game folder kept: %s\n", m_sRoot.c_str());
    }
}

void AppHarness::WriteIni(const std::string& text) {
    std::ofstream(FsPath("app.ini"), std::ios::binary) << text;
}

void AppHarness::UseFixtureWorld(const std::vector<std::vector<std::string>>& locations) {
    std::error_code ec;
    // data/Location may be a link into the build tree. Removing the link first makes the next line
    // create a real folder; without that, locations.xml would be written over the game's own. On a
    // second call the folder is not empty, so the removal fails, the error is ignored and the
    // folder is used again.
    fs::remove(FsPath("data/Location"), ec);
    fs::create_directories(FsPath("data/Location"));
    fs::create_directories(FsPath("data/Fixture"));
    std::string xml = "<?xml version=\"1.0\"?>\n<locations>\n";
    for (size_t l = 0; l < locations.size(); ++l) {
        xml += "<location>\n";
        for (size_t i = 0; i < locations[l].size(); ++i) {
            // Numbers count from 1: the second level of the first location is level_1_2.xml. The
            // file is written through a disk path with slashes, while the XML names it by a game
            // path with backslashes.
            const std::string file = "level_" + std::to_string(l + 1) + "_" + std::to_string(i + 1) + ".xml";
            std::ofstream(FsPath("data/Fixture/" + file), std::ios::binary) << locations[l][i];
            xml += "<level name=\"Fixture " + std::to_string(l + 1) + "." + std::to_string(i + 1) + "\">data\\Fixture\\" +
                   file + "</level>\n";
        }
        xml += "</location>\n";
    }
    xml += "</locations>\n";
    std::ofstream(FsPath("data/Location/locations.xml"), std::ios::binary) << xml;
}

bool AppHarness::Start() {
    // One game data serves every run of the test program: start each from a fresh one.
    CGameData* data = GetGameData();
    data->Clear();
    data->m_bExitAsked = data->m_bExitConfirmed = 0;
    data->m_bHotKeys = data->m_bShowFps = 0;
    data->m_pCurrentPlayer = nullptr;
    data->m_pCurrentLocation = nullptr;
    data->m_Progress = SProgressRecord();
    m_pApp = new CGameApp;
    m_bLoopEnded = false;
    // After a failed Init the app is deleted without Shutdown. The null pointer then makes Running
    // false and Stop a no-op.
    if (!m_pApp->Init()) {
        delete m_pApp;
        m_pApp = nullptr;
        return false;
    }
    return true;
}

// The null pointer marks the app as stopped, which lets the destructor call this again after a
// test has done so. The game data outlives the app, so it is cleared separately, once the app is
// gone.
void AppHarness::Stop() {
    if (!m_pApp) return;
    m_pApp->Shutdown();
    delete m_pApp;
    m_pApp = nullptr;
    GetGameData()->Clear();
}

// Once the loop has ended, further calls run nothing and return false until the next Start resets
// the flag.
bool AppHarness::Frames(int n) {
    if (!m_pApp || m_bLoopEnded) return false;
    if (!hgeTest::RunFrames(n)) m_bLoopEnded = true;
    return !m_bLoopEnded;
}

void AppHarness::MoveMouse(float x, float y) {
    hgeTest::PushMouseMove(x, y);
    Frames(1);
}

// Press and release get a frame each, so game code that looks at the button once a frame sees
// both.
void AppHarness::Click(float x, float y) {
    MoveMouse(x, y);
    hgeTest::PushMouseButton(HGEK_LBUTTON, true);
    Frames(1);
    hgeTest::PushMouseButton(HGEK_LBUTTON, false);
    Frames(1);
}

void AppHarness::Key(int hgeKey) {
    hgeTest::PushKey(hgeKey, true);
    Frames(1);
    hgeTest::PushKey(hgeKey, false);
    Frames(1);
}

// The text is sent byte by byte, so it should be plain ASCII: a UTF-8 letter of two bytes would
// arrive as two halves.
void AppHarness::Type(const char* text) {
    for (const char* c = text; *c; ++c) {
        const char one[2] = {*c, 0};
        hgeTest::PushText(one);
        Frames(1);
    }
}

void AppHarness::Close() {
    hgeTest::PushQuit();
    Frames(1);
}

// True means that the click was sent, not that the widget reacted to it.
bool AppHarness::ClickWidget(const std::string& name) {
    CEntity* w = Find(name);
    if (!w) return false;
    Click(w->GetAbsX(), w->GetAbsY());
    return true;
}

// The condition is tested before each frame and once after the last, so a limit of 2 means up to
// three tests and two frames. If it holds already, no frame runs.
bool AppHarness::RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (!Frames(1)) return false;
    }
    return done();
}

// The hint is closed inside the condition, so the two frames of each Enter come on top of the
// limit. Waiting for full alpha leaves a hint alone while it is still fading in.
bool AppHarness::PlayUntil(const std::function<bool()>& done, int limit) {
    return RunUntil([&] {
        CScreenEntity* top = TopScreen();
        if (top && top->m_sName == "HintScreen" && top->m_fAlpha >= 1.0f) Key(HGEK_ENTER);
        return done();
    }, limit);
}

bool AppHarness::ToMainMenu() {
    if (!RunUntil([&] { return Find("DistrLogoScreen") != nullptr; }, 20)) return false;
    Key(HGEK_SPACE);
    if (!RunUntil([&] { return Find("StudioLogoScreen") != nullptr; }, 10)) return false;
    Key(HGEK_SPACE);
    if (!RunUntil([&] { return Find("MenuScreen") != nullptr; }, 10)) return false;
    // These extra frames give the menu time to fade in before anything is clicked.
    return Frames(40);
}

// Waits for both signs of a first run, no current player and the entity "NP", and gives up after
// 60 frames if a player already exists.
bool AppHarness::NameFirstPlayer(const char* name) {
    if (!RunUntil([&] { return GetGameData()->m_pCurrentPlayer == nullptr && Find("NP"); }, 60)) return false;
    Frames(30);
    Type(name);
    Key(HGEK_ENTER);
    if (!RunUntil([&] { return GetGameData()->m_pCurrentPlayer != nullptr; }, 30)) return false;
    return Frames(40);
}

bool AppHarness::PlayFromMenuPastTheWelcome() {
    Click(kMenuPlayX, kMenuPlayY);
    if (!RunUntil([&] { return Find("MermaidScreen") != nullptr; }, 2 * 60)) return false;
    Frames(40);
    Key(HGEK_ESCAPE);  // the welcome message's OK
    Frames(40);
    Click(kMapPlayX, kMapPlayY);
    // This tells only that the app exists; a caller that needs the play screen has to wait for it,
    // for example with RunUntil.
    return Running();
}

CFieldScreen* MainField() {
    CPlayScreen* play = GetGameData()->m_pPlayScreen;
    return play ? play->GetMainField() : nullptr;
}

// Dead entities can still be in the lists, so they are skipped by their flag. If several live ones
// share the name, the first wins, and m_Entities goes before m_Pending.
CEntity* AppHarness::Find(const std::string& name) {
    if (!m_pApp || !m_pApp->m_pEntityManager) return nullptr;
    for (auto* list : {&m_pApp->m_pEntityManager->m_Entities, &m_pApp->m_pEntityManager->m_Pending})
        for (CEntity* e : *list)
            if (e && !e->m_bDead && e->m_sName == name) return e;
    return nullptr;
}

int AppHarness::Count(const std::string& name) {
    int n = 0;
    if (!m_pApp || !m_pApp->m_pEntityManager) return 0;
    for (auto* list : {&m_pApp->m_pEntityManager->m_Entities, &m_pApp->m_pEntityManager->m_Pending})
        for (CEntity* e : *list)
            if (e && !e->m_bDead && e->m_sName == name) ++n;
    return n;
}

CScreenEntity* AppHarness::TopScreen() {
    if (!m_pApp || !m_pApp->m_pEntityManager || m_pApp->m_pEntityManager->m_Screens.empty()) return nullptr;
    return m_pApp->m_pEntityManager->m_Screens.back();
}

// Capturing is on for this frame alone, and the game moves on by that frame.
void AppHarness::CaptureFrame() {
    hgeTest::SetCaptureFrames(true);
    Frames(1);
    hgeTest::SetCaptureFrames(false);
}

bool AppHarness::SavePNG(const std::string& name) {
    CaptureFrame();
    return hgeTest::SavePNG(FsPath(name));
}

}  // namespace corvtest
