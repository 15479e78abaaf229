// Leaving while a level's end is under way (the in-game menu's EXIT, or closing
// the window and starting the program again) leaves the game as that end would:
// after a won level the next start plays the stop's next level, or, after the
// stop's last level, the next stop is selected; after a lost life the same level
// starts afresh with the life already taken. A field that has ended is never
// played again, so a level's time bonus is paid once and a lost life taken once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include "framework/ScreenEntity.h"
#include "game/PlayScreen.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "minigames/bricks/BricksField.h"
#include "minigames/hidden/HiddenField.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

using namespace CORVFramework;
using namespace corvtest;

namespace {

// The same board on a short clock, left alone until the time runs out.
const char* kShortClockLevel =
    "<match3 type=\"click\"><bg>BgReef</bg><time>3</time>"
    "<unit><char>A</char><texture>UnitPearl</texture></unit>"
    "<stone><char>S</char><texture>StoneSand</texture></stone>"
    "<field x=\"500\" y=\"300\" c=\"3\" r=\"1\"><active>S00</active></field></match3>";

CPlayScreen* Play() { return GetGameData()->m_pPlayScreen; }
int Pending() { return Play() ? Play()->m_nPending : -1; }
int LevelAt() {
    const SLocationRecord* at = GetGameData()->m_pCurrentLocation;
    return at ? at->currentLevel : -1;
}
bool PlayingLevel(int position) {
    CFieldScreen* f = MainField();
    return f && LevelAt() == position && !f->m_bPaused && !f->IsOutcomeReported();
}

// The one-click board of the running level is won.
void WinTheBoard(AppHarness& h) {
    h.Frames(2 * 60);  // the cells fly in
    h.MoveMouse(550, 300);
    h.Frames(30);
    h.Click(550, 300);
}

enum Ending { WON, WON_LAST_OF_STOP, LIFE_LOST };
enum Way { EXIT, CLOSE_AND_RESTART };

struct LeaveCase {
    const char* name;
    Ending ending;
    Way way;
    bool nextTitleShown;  // left once the next level's title is up (the stop has moved on)
    const char* nextLevel;  // the game's own level played second, under the data folder; null: one click
    int nextKind;
    const char* firstLevel = nullptr;  // the same for the level played first, won with the debug key
};

const LeaveCase kCases[] = {
    {"WonThenExit", WON, EXIT, false, nullptr, FIELD_CLICK},
    {"WonThenRestart", WON, CLOSE_AND_RESTART, false, nullptr, FIELD_CLICK},
    {"WonNextTitleShownThenExit", WON, EXIT, true, nullptr, FIELD_CLICK},
    {"WonNextTitleShownThenRestart", WON, CLOSE_AND_RESTART, true, nullptr, FIELD_CLICK},
    {"WonThenRestartIntoBricks", WON, CLOSE_AND_RESTART, false, "Level/bricks/bricks_05_2.xml", FIELD_BRICKS},
    {"WonThenExitIntoHidden", WON, EXIT, false, "Level/hidden/hidden_04_1.xml", FIELD_HIDDEN},
    // A hidden-object record carries no progress: played again, its win would pay
    // its bonus onto a score that holds it already.
    {"WonHiddenThenRestart", WON, CLOSE_AND_RESTART, false, nullptr, FIELD_CLICK, "Level/hidden/hidden_04_1.xml"},
    {"WonLastOfStopThenExit", WON_LAST_OF_STOP, EXIT, false, nullptr, FIELD_CLICK},
    {"WonLastOfStopThenRestart", WON_LAST_OF_STOP, CLOSE_AND_RESTART, false, nullptr, FIELD_CLICK},
    {"LifeLostThenExit", LIFE_LOST, EXIT, false, nullptr, FIELD_CLICK},
    {"LifeLostThenRestart", LIFE_LOST, CLOSE_AND_RESTART, false, nullptr, FIELD_CLICK},
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeaveAtLevelEnd : public ::testing::TestWithParam<LeaveCase> {};

}  // namespace

TEST_P(LeaveAtLevelEnd, TheEndedFieldIsNotPlayedAgain) {
    const LeaveCase& c = GetParam();
    AppHarness h;
    hgeTest::SetRenderEvery(4);
    std::string next = kOneClickLevel;
    if (c.nextLevel) next = corvtest::ReadWhole(std::string(CORV_BUILD_DIR) + "/data/" + c.nextLevel);
    ASSERT_FALSE(next.empty());
    std::string first = kOneClickLevel;
    if (c.firstLevel) {
        first = corvtest::ReadWhole(std::string(CORV_BUILD_DIR) + "/data/" + c.firstLevel);
        ASSERT_FALSE(first.empty());
        h.WriteIni("[SYSTEM]\n_HOTKEYS=1\n");
    }
    if (c.ending == WON)
        h.UseFixtureWorld({{first, next}});
    else if (c.ending == WON_LAST_OF_STOP)
        h.UseFixtureWorld({{kOneClickLevel}, {kOneClickLevel}});
    else
        h.UseFixtureWorld({{kOneClickLevel, kShortClockLevel}});
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.ToMainMenu());

    ASSERT_TRUE(h.NameFirstPlayer("Ann"));
    ASSERT_TRUE(h.PlayFromMenuPastTheWelcome());
    ASSERT_TRUE(h.RunUntil([&] { return PlayingLevel(0); }, 10 * 60));
    if (c.firstLevel) {
        int frame = 0;  // N completes the field
        ASSERT_TRUE(h.PlayUntil([&] {
            if (++frame % 30 == 0 && Pending() == PENDING_NONE) h.Key(HGEK_N);
            return Pending() != PENDING_NONE;
        }, 60 * 60));
    } else {
        WinTheBoard(h);
    }

    // The level ends: won (its time bonus counted and saved), or, on the second
    // level, lost to the clock.
    if (c.ending == LIFE_LOST) {
        ASSERT_TRUE(h.PlayUntil([&] { return PlayingLevel(1); }, 20 * 60));
        ASSERT_TRUE(h.PlayUntil([&] { return Pending() == PENDING_RETRY; }, 10 * 60));
    } else {
        ASSERT_TRUE(h.PlayUntil([&] { return Pending() == PENDING_NEXT_LEVEL; }, 20 * 60));
        if (c.nextTitleShown) {
            ASSERT_TRUE(h.RunUntil([&] { return LevelAt() == 1 && Pending() == PENDING_NEXT_LEVEL; }, 5 * 60));
        }
    }
    SPlayerRecord* ann = GetGameData()->m_pCurrentPlayer;
    const int score = ann->score, lives = ann->lives;
    ASSERT_GT(score, 0) << "the first level's bonus is in the profile";
    ASSERT_EQ(lives, c.ending == LIFE_LOST ? 2 : 3);

    // Left before the end's next step.
    if (c.way == EXIT) {
        h.Key(HGEK_ESCAPE);
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("MENU"); }, 10));
        h.Frames(40);
        h.Click(kExitX, kExitY);
        ASSERT_TRUE(h.RunUntil([&] { return Play() == nullptr && h.Find("MenuScreen"); }, 5 * 60));
        h.Frames(40);
    } else {
        h.Close();
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("Q_EXIT"); }, 30));
        h.Frames(30);
        h.Key(HGEK_ENTER);
        EXPECT_FALSE(h.Frames(3)) << "the program quits";
        h.Stop();
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.ToMainMenu());
    }
    ann = GetGameData()->m_pCurrentPlayer;
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->score, score);
    EXPECT_EQ(ann->lives, lives);

    h.Click(kMenuPlayX, kMenuPlayY);
    if (c.ending == WON_LAST_OF_STOP) {
        // As the finished stop leaves it: nothing to continue, the next stop selected and reached.
        EXPECT_EQ(ann->fieldKind, 0);
        EXPECT_EQ(ann->selectedStop, 2);
        EXPECT_EQ(ann->reachedStop, 2);
        EXPECT_TRUE(h.RunUntil([&] { return h.Find("MapScreen"); }, 60));
        EXPECT_FALSE(h.Find("CONT"));
        h.Stop();
        return;
    }

    // The next level (after a win) or the same one (after a lost life) starts afresh.
    ASSERT_NE(ann->fieldKind, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.Find("CONT"); }, 30));
    h.Frames(30);
    h.Key(HGEK_ENTER);
    ASSERT_TRUE(h.RunUntil([&] { return MainField() != nullptr; }, 30));
    EXPECT_EQ(LevelAt(), 1) << "the stop's second level";
    CFieldScreen* field = MainField();
    EXPECT_EQ(field->GetKind(), c.nextKind);
    EXPECT_LT(field->m_fElapsed, 0.5f) << "its clock starts anew";
    if (CBricksField* bricks = dynamic_cast<CBricksField*>(field)) {
        EXPECT_FALSE(bricks->m_Bricks.empty()) << "the level's bricks, as its file lays them";
    }
    if (CHiddenField* hidden = dynamic_cast<CHiddenField*>(field)) {
        EXPECT_FALSE(hidden->m_Objects.empty()) << "the level's objects, as its file lays them";
    }
    h.Frames(60);
    EXPECT_FALSE(field->IsOutcomeReported()) << "the fresh field is still in play";
    EXPECT_EQ(Pending(), PENDING_NONE);
    EXPECT_EQ(GetGameData()->m_Progress.score, score) << "no bonus is paid a second time";
    EXPECT_EQ(GetGameData()->m_Progress.lives, lives) << "no life is taken a second time";
    EXPECT_EQ(ann->lives, lives);

    // After a win the fresh level can be won and pays its own bonus once.
    if (c.ending == WON && !c.nextLevel) {
        ASSERT_TRUE(h.PlayUntil([&] { return PlayingLevel(1); }, 5 * 60));
        WinTheBoard(h);
        ASSERT_TRUE(h.PlayUntil([&] { return Pending() == PENDING_NEXT_LEVEL; }, 20 * 60));
        EXPECT_GT(ann->score, score);
    }
    h.Stop();
}

INSTANTIATE_TEST_SUITE_P(Endings, LeaveAtLevelEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });
