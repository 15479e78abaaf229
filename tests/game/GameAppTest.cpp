// The application object: start-up order, the load and logo screens, the exit
// question and the saving shutdown, on the real game folder layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "framework/AudioManager.h"
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/GameApp.h"
#include "game/PlayScreen.h"
#include "game/QuestionScreen.h"
#include "game/StartScreens.h"
#include "gamedata/GameData.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

using namespace CORVFramework;
using corvtest::AppHarness;

namespace {

bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Runs frames until the named screen exists (at most `limit`); the frames it took, -1 if never.
int FramesUntil(AppHarness& h, const std::string& name, int limit) {
    for (int i = 1; i <= limit; ++i) {
        if (!h.Frames(1)) return -1;
        if (h.Find(name)) return i;
    }
    return -1;
}

// Start-up through the load screen and both logos, skipping each logo with a key.
void ToMainMenu(AppHarness& h) {
    ASSERT_GT(FramesUntil(h, "DistrLogoScreen", 20), 0);
    h.Key(HGEK_SPACE);
    ASSERT_GT(FramesUntil(h, "StudioLogoScreen", 10), 0);
    h.Key(HGEK_SPACE);
    ASSERT_GT(FramesUntil(h, "MenuScreen", 10), 0);
    h.Frames(30);  // the menu has faded in
}

}  // namespace

TEST(GameApp, RegistersTheGameAudioInTableOrder) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    CAudioManager* audio = h.App()->m_pAudioManager;
    ASSERT_EQ(audio->m_MusicTracks.size(), 4u);
    ASSERT_EQ(audio->m_SoundTracks.size(), 33u);
    const char* music[] = {"Track01", "Track02", "Track03", "Relax"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(audio->m_MusicTracks[i]->m_szName, music[i]);
    EXPECT_STREQ(audio->m_SoundTracks.front()->m_szName, "BtnOver");
    EXPECT_STREQ(audio->m_SoundTracks[1]->m_szName, "BtnPress");
    EXPECT_STREQ(audio->m_SoundTracks.back()->m_szName, "Blink");
    EXPECT_EQ(h.App()->m_sTitle, "Corvanth");
    EXPECT_EQ(GetGameData()->m_sVersion, "1.02");
}

TEST(GameApp, LoadScreenPrecachesOneGroupAFrameThenTheLogosHandOver) {
    AppHarness h;
    hgeTest::SetFixedDelta(0.01f);
    ASSERT_TRUE(h.Start());
    EXPECT_EQ(g_ConfirmExit, 0);  // loading and logos close without a question
    ASSERT_TRUE(h.App()->m_pAudioManager->m_pCurrentMusic);
    EXPECT_STREQ(h.App()->m_pAudioManager->m_pCurrentMusic->m_szName, "Track01");

    // Frame 1 draws the first step; frames 2..11 precache groups 101..110.
    std::vector<int> steps;
    for (int frame = 1; frame <= 11; ++frame) {
        ASSERT_TRUE(h.Frames(1));
        auto* load = static_cast<CLoadScreen*>(h.Find("LoadScreen"));
        steps.push_back(load ? load->m_nStep : -1);
        if (frame < 11) {
            EXPECT_FALSE(h.Find("DistrLogoScreen")) << "frame " << frame;
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
    EXPECT_TRUE(h.Find("DistrLogoScreen"));

    // Without a key each logo stays a little over 3 s (0.01 s frames).
    const int publisher = FramesUntil(h, "StudioLogoScreen", 400);
    EXPECT_GE(publisher, 300);
    EXPECT_LE(publisher, 302);
    EXPECT_EQ(g_ConfirmExit, 0);
    const int studio = FramesUntil(h, "MenuScreen", 400);
    EXPECT_GE(studio, 300);
    EXPECT_LE(studio, 302);
    EXPECT_EQ(g_ConfirmExit, 1);
}

TEST(GameApp, KeysAndMouseButtonsSkipTheLogos) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ASSERT_GT(FramesUntil(h, "DistrLogoScreen", 20), 0);
    hgeTest::PushMouseButton(HGEK_LBUTTON, true);
    h.Frames(1);
    hgeTest::PushMouseButton(HGEK_LBUTTON, false);
    EXPECT_LE(FramesUntil(h, "StudioLogoScreen", 3), 1);
    h.Key(HGEK_ENTER);
    EXPECT_TRUE(h.Find("MenuScreen") || FramesUntil(h, "MenuScreen", 3) > 0);
}

// Closing the window: at once while loading, one question from the menu on.
TEST(GameApp, ExitMatrix) {
    struct Case {
        const char* label;
        bool toMenu;      // close in the main menu rather than on the load screen
        const char* answers;  // per close: 'y', 'n' or '-' (leave it open)
        bool quits;
    };
    const Case cases[] = {
        {"load screen closes at once", false, "", true},
        {"menu asks once; no keeps playing", true, "n", false},
        {"menu: a second close while asked opens no second question", true, "-", false},
        {"menu: no, then asked again, yes quits", true, "ny", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AppHarness h(std::string("exit_") + std::to_string(&c - cases));
        h.WriteIni("[SYSTEM]\nWindowed=1\n");
        ASSERT_TRUE(h.Start());
        GetGameData()->AddPlayer("Maren");  // no name prompt over the menu
        GetGameData()->m_pCurrentPlayer = GetGameData()->FindPlayer("Maren");
        if (c.toMenu) {
            ToMainMenu(h);
        } else {
            h.Frames(2);
        }

        bool ended = false;
        if (!c.toMenu) {
            h.Close();
            ended = !h.Frames(1);
        }
        for (const char* a = c.answers; *a && !ended; ++a) {
            h.Close();
            h.Close();  // a second close while the question is open
            h.Frames(2);
            ASSERT_EQ(h.Count("Q_EXIT"), 1);
            auto* q = dynamic_cast<CQuestionScreen*>(h.Find("Q_EXIT"));
            ASSERT_TRUE(q);
            EXPECT_EQ(q->m_fLayer, 1024.0f);
            EXPECT_EQ(q->m_sText, "Q_QUIT");
            if (*a == '-') break;
            h.Key(*a == 'y' ? HGEK_ENTER : HGEK_ESCAPE);
            ended = !h.Frames(3);
            if (*a == 'n') {
                EXPECT_EQ(GetGameData()->m_bExitAsked, 0);
            }
        }
        EXPECT_EQ(ended, c.quits);
        h.Stop();
        // Shutdown always writes the settings and both files.
        EXPECT_TRUE(Exists(h.FsPath("data/users.dat")));
        EXPECT_TRUE(Exists(h.FsPath("data/scores.dat")));
        std::ifstream ini(h.FsPath("app.ini"));
        std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Windowed=1"), std::string::npos) << text;
    }
}

TEST(GameApp, FrameRateLineWithShowFps) {
    AppHarness h;
    h.WriteIni("[SYSTEM]\n_SHOWFPS=1\n_HOTKEYS=1\n");
    ASSERT_TRUE(h.Start());
    EXPECT_TRUE(GetGameData()->m_bShowFps);
    EXPECT_TRUE(GetGameData()->m_bHotKeys);
    ASSERT_TRUE(h.Frames(3));
    // Something light is drawn in the frame-rate line's corner over the black load screen.
    std::vector<DWORD> px;
    int w = 0, hgt = 0;
    ASSERT_TRUE(hgeTest::ReadPixels(px, w, hgt));
    int lit = 0;
    for (int y = 578; y < 598; ++y)
        for (int x = 10; x < 110; ++x)
            if ((hgeTest::PixelAt(px, w, x, y) & 0xFFFFFF) != 0) ++lit;
    EXPECT_GT(lit, 20);
}

// Quitting from play keeps the running level for "continue", unless a level end
// is already under way.
TEST(GameApp, QuitDuringPlayStoresTheRunningFieldOnlyWithNothingPending) {
    const bool pendingCases[] = {false, true};
    for (bool pending : pendingCases) {
        SCOPED_TRACE(pending ? "level end pending" : "nothing pending");
        AppHarness h(std::string("quit_play_") + (pending ? "pending" : "idle"));
        ASSERT_TRUE(h.Start());
        ToMainMenu(h);
        CGameData* data = GetGameData();
        data->AddPlayer("Maren");
        data->m_pCurrentPlayer = data->FindPlayer("Maren");
        data->m_pCurrentLocation = data->FindLocation(1);
        ASSERT_TRUE(data->m_pCurrentLocation);
        data->LoadProgress();
        CPlayScreen* play = new CPlayScreen("PlayScreen");
        play->SetLayer(1.0f);
        h.App()->m_pEntityManager->Add(play);
        h.Frames(5 * 60);  // title, then the board plays
        ASSERT_EQ(data->m_pPlayScreen, play);
        if (pending) play->m_nPending = PENDING_TIME_BONUS;
        h.Close();
        h.Frames(30);
        ASSERT_TRUE(h.Find("Q_EXIT"));
        h.Key(HGEK_ENTER);
        EXPECT_FALSE(h.Frames(3));  // the loop ends
        EXPECT_EQ(data->m_pCurrentPlayer->fieldKind != 0, !pending);
        h.Stop();
    }
}

// Pictures of the start-up screens: each draws what it names, nothing is missing.
TEST(GameApp, PicturesOfTheLoadAndLogoScreens) {
    AppHarness h;
    hgeTest::SetFixedDelta(0.05f);
    ASSERT_TRUE(h.Start());
    struct Shot {
        const char* screen;
        const char* file;
    };
    const Shot shots[] = {{"LoadScreen", "load.png"}, {"DistrLogoScreen", "publisher_logo.png"},
                          {"StudioLogoScreen", "studio_logo.png"}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.screen);
        ASSERT_GT(FramesUntil(h, s.screen, 400) + (h.Find(s.screen) ? 1 : 0), 0);
        if (std::string(s.screen) != "LoadScreen") h.Frames(20);  // faded in
        ASSERT_TRUE(h.SavePNG(s.file));
        if (const char* dir = std::getenv("CORV_SHOT_DIR")) hgeTest::SavePNG(std::string(dir) + "/" + s.file);
        std::vector<DWORD> px;
        int w = 0, hgt = 0;
        ASSERT_TRUE(hgeTest::ReadPixels(px, w, hgt));
        int lit = 0;
        for (size_t i = 0; i < px.size(); i += 97) lit += (px[i] & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 20) << "something is drawn";
    }
    const std::string log = h.Log();
    EXPECT_EQ(log.find("Resource manager: no"), std::string::npos) << log;
    EXPECT_EQ(log.find("can't be loaded"), std::string::npos) << log;
}
