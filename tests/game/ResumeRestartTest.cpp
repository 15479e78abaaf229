// A level left through the in-game menu comes back after the whole program has
// been stopped and started again: the second run's main menu asks to continue,
// and yes rebuilds the field where the player left it, playing at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "framework/EntityManager.h"
#include "game/PlayScreen.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

using namespace CORVFramework;
using corvtest::AppHarness;

namespace {

const float kMenuPlayX = 90, kMenuPlayY = 120;  // main menu PLAY
const float kMapPlayX = 700, kMapPlayY = 550;   // map PLAY
const float kExitX = 400, kExitY = 370;         // in-game menu EXIT

bool RunUntil(AppHarness& h, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        if (!h.Frames(1)) return false;
    }
    return done();
}

// Start-up through the load screen and both logos to a faded-in main menu.
void ToMainMenu(AppHarness& h) {
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("DistrLogoScreen"); }, 20));
    h.Key(HGEK_SPACE);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("StudioLogoScreen"); }, 10));
    h.Key(HGEK_SPACE);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("MenuScreen"); }, 10));
    h.Frames(40);
}

CFieldScreen* MainField() {
    CPlayScreen* play = GetGameData()->m_pPlayScreen;
    return play ? play->GetMainField() : nullptr;
}

}  // namespace

TEST(ResumeRestart, LeftBoardComesBackThroughContinueAfterARestart) {
    AppHarness h;
    ASSERT_TRUE(h.Start());
    ToMainMenu(h);

    // A new player: the menu asks for the name by itself.
    ASSERT_TRUE(RunUntil(h, [&] { return GetGameData()->m_pCurrentPlayer == nullptr && h.Find("NP"); }, 60));
    h.Frames(30);
    h.Type("Ann");
    h.Key(HGEK_ENTER);
    ASSERT_TRUE(RunUntil(h, [&] { return GetGameData()->m_pCurrentPlayer != nullptr; }, 30));
    h.Frames(40);

    // Menu PLAY, the map's welcome closed, map PLAY, and the first board plays once its title has gone.
    h.Click(kMenuPlayX, kMenuPlayY);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("MapScreen"); }, 60));
    h.Frames(60);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("MermaidScreen"); }, 60));
    h.Frames(40);
    h.Key(HGEK_ESCAPE);  // the welcome message's OK
    h.Frames(40);
    h.Click(kMapPlayX, kMapPlayY);
    ASSERT_TRUE(RunUntil(h, [&] { return MainField() && !MainField()->m_bPaused; }, 10 * 60));
    h.Frames(2 * 60);
    const int kind = MainField()->GetKind();
    ASSERT_TRUE(kind == FIELD_REPLACE || kind == FIELD_CLICK);

    // Left through the in-game menu's EXIT: stored, back at the main menu.
    h.Key(HGEK_ESCAPE);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("MENU"); }, 10));
    h.Frames(40);
    h.Click(kExitX, kExitY);
    ASSERT_TRUE(RunUntil(h, [&] { return GetGameData()->m_pPlayScreen == nullptr && h.Find("MenuScreen"); }, 5 * 60));
    SPlayerRecord* ann = GetGameData()->m_pCurrentPlayer;
    ASSERT_EQ(ann->fieldKind, kind);
    ASSERT_NE(ann->field, nullptr);
    const float elapsed = ann->field->elapsed;
    const int score = ann->field->progress.score;
    EXPECT_GT(elapsed, 0.5f);
    h.Stop();

    // The second program on the same folder.
    ASSERT_TRUE(h.Start());
    ToMainMenu(h);
    ann = GetGameData()->m_pCurrentPlayer;
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->name, "Ann");
    ASSERT_EQ(ann->fieldKind, kind);
    h.Click(kMenuPlayX, kMenuPlayY);
    ASSERT_TRUE(RunUntil(h, [&] { return h.Find("CONT"); }, 30));
    h.Frames(30);
    h.Key(HGEK_ENTER);
    ASSERT_TRUE(RunUntil(h, [&] { return MainField() != nullptr; }, 30));

    CPlayScreen* play = GetGameData()->m_pPlayScreen;
    EXPECT_EQ(ann->fieldKind, 0);
    EXPECT_EQ(ann->field, nullptr);
    EXPECT_EQ(MainField()->GetKind(), kind);
    EXPECT_FALSE(MainField()->m_bPaused) << "a resumed field plays at once";
    EXPECT_EQ(play->m_pTimer, nullptr);
    EXPECT_NEAR(MainField()->m_fElapsed, elapsed, 0.1f);
    EXPECT_EQ(GetGameData()->m_Progress.score, score);
    ASSERT_NE(GetGameData()->m_pCurrentLocation, nullptr);
    EXPECT_EQ(GetGameData()->m_pCurrentLocation->number, 1);
    h.Frames(60);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
    EXPECT_TRUE(play->m_pGameScreen && !play->m_pGameScreen->m_bPaused);
    h.Stop();
}
