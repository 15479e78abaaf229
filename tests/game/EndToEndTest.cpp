// The whole game through a player's input only: start-up, the logos skipped,
// the first player's name typed, PLAY, the map, a level won with the mouse, a
// life lost to the clock until the game is over and the score enters the table,
// a level left midway through the in-game menu, the program shut down, and a
// second start on the same folder continuing that level. A small world of the
// test's own keeps it short.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include "framework/EntityManager.h"
#include "game/PlayScreen.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "match3/Match3Field.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

using namespace CORVFramework;
using namespace corvtest;

namespace {

// A lone stone nothing can break: the clock runs out after 2 s.
const char* kTimeOutLevel =
    "<match3 type=\"click\"><bg>BgKelp</bg><time>2</time>"
    "<unit><char>A</char><texture>UnitPearl</texture></unit>"
    "<stone><char>S</char><texture>StoneSand</texture></stone>"
    "<field x=\"500\" y=\"300\" c=\"1\" r=\"1\"><active>S</active></field></match3>";

bool FileExists(AppHarness& h, const char* rel) {
    return std::filesystem::exists(h.FsPath(rel));
}

void PassTheLogos(AppHarness& h) {
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("DistrLogoScreen") != nullptr; }, 30));
    h.Key(HGEK_SPACE);
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("StudioLogoScreen") != nullptr; }, 10));
    h.Frames(2);
    h.Click(400, 300);  // a mouse press skips too
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("MenuScreen") != nullptr; }, 10));
    h.Frames(40);
}

// From the main menu through the map into stop 1's first level, playing.
void MenuToPlay(AppHarness& h) {
    ASSERT_TRUE(h.ClickWidget("1"));  // PLAY
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("MapScreen") != nullptr; }, 120));
    h.Frames(90);
    for (int i = 0; i < 3 && h.Find("MermaidScreen"); ++i) {  // the welcome message, the first time
        h.Click(400, 400);                                     // its OK
        h.Frames(60);
    }
    ASSERT_TRUE(h.ClickWidget("PL"));
    ASSERT_TRUE(h.RunUntil([&] { return GetGameData()->m_pPlayScreen != nullptr; }, 120));
}

CMatch3Field* MainBoard() { return dynamic_cast<CMatch3Field*>(MainField()); }

// The board plays once its cells have flown in; its first tiles pop in for half a
// second more, and a tile still popping in takes no click.
bool BoardPlaying() { return MainBoard() && MainBoard()->m_bPlaying; }
bool BoardSettled() { return BoardPlaying() && !MainBoard()->IsAnimating(); }

}  // namespace

TEST(EndToEnd, APlayerThroughTheGameAndBackAfterARestart) {
    {
        AppHarness h;
        h.UseFixtureWorld({{kOneClickLevel, kTimeOutLevel}});
        h.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        ASSERT_TRUE(h.Start());
        PassTheLogos(h);

        // First run: the menu asks for a name.
        ASSERT_TRUE(h.Find("NP"));
        h.Type("Maren");
        h.Key(HGEK_ENTER);
        h.Frames(30);
        ASSERT_TRUE(GetGameData()->m_pCurrentPlayer);
        EXPECT_EQ(GetGameData()->m_pCurrentPlayer->name, "Maren");

        MenuToPlay(h);
        // The level opens after its title. A click while the pearls still pop in is
        // not taken; once they rest, a click on them wins the level.
        ASSERT_TRUE(h.RunUntil(BoardPlaying, 10 * 60));
        ASSERT_TRUE(MainBoard()->IsAnimating());
        h.Click(550, 300);
        EXPECT_EQ(GetGameData()->m_Progress.score, 0) << "no tile takes a click while popping in";
        EXPECT_TRUE(MainBoard()->HasStones());
        ASSERT_TRUE(h.RunUntil(BoardSettled, 60));
        EXPECT_FALSE(FileExists(h, "data/users.dat"));
        h.Click(550, 300);  // move, frame, press: no earlier hover needed
        h.Frames(20);
        ASSERT_TRUE(h.RunUntil([&] { return FileExists(h, "data/users.dat"); }, 40 * 60)) << "the win saves";
        EXPECT_TRUE(FileExists(h, "data/scores.dat"));
        const int scoreAfterWin = GetGameData()->m_Progress.score;
        EXPECT_GT(scoreAfterWin, 0);

        // The next level cannot be won: three lives go to the clock, then the game is over
        // and the score enters the empty table.
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("ScoresScreen") != nullptr; }, 60 * 60));
        EXPECT_EQ(GetGameData()->m_Scores.back()->score, scoreAfterWin) << "the run's score is the best";
        h.Frames(120);
        h.Key(HGEK_ESCAPE);  // the table closes
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("MenuScreen") && !GetGameData()->m_pPlayScreen; }, 20 * 60));
        EXPECT_EQ(GetGameData()->m_pCurrentPlayer->lives, 3) << "a new run";
        EXPECT_EQ(GetGameData()->m_pCurrentPlayer->fieldKind, 0) << "nothing to continue after a game over";
        h.Frames(60);

        // Again into stop 1's first level, and out through the in-game menu midway.
        MenuToPlay(h);
        h.Frames(5 * 60);
        ASSERT_TRUE(MainField());
        ASSERT_TRUE(h.ClickWidget("MN"));
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("MENU") != nullptr; }, 60));
        h.Frames(30);
        ASSERT_TRUE(h.ClickWidget("3"));  // EXIT
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("MenuScreen") && !GetGameData()->m_pPlayScreen; }, 20 * 60));
        EXPECT_NE(GetGameData()->m_pCurrentPlayer->fieldKind, 0) << "the level left midway is kept";
        h.Frames(30);

        // The program ends, and starts again on the same folder: it continues the level.
        h.Stop();
        ASSERT_TRUE(h.Start());
        PassTheLogos(h);
        ASSERT_TRUE(GetGameData()->m_pCurrentPlayer) << "the player file names the current player";
        ASSERT_NE(GetGameData()->m_pCurrentPlayer->fieldKind, 0);
        ASSERT_TRUE(h.ClickWidget("1"));  // PLAY
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("CONT") != nullptr; }, 60));
        h.Frames(30);
        h.Key(HGEK_ENTER);  // YES: continue
        ASSERT_TRUE(h.RunUntil([&] { return MainField() != nullptr; }, 120));
        EXPECT_EQ(GetGameData()->m_pCurrentPlayer->fieldKind, 0) << "the record is dropped once read";
        h.Frames(120);
        EXPECT_TRUE(h.SavePNG("resumed.png"));
        h.Stop();
    }
}
