// The map: what it shows for a point of the run, the stop table, PLAY, the
// leave-location question, and the victory that follows the last stop.
#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>
#include "framework/AnimationEffector.h"
#include "framework/ButtonEntity.h"
#include "framework/SpriteEntity.h"
#include "game/Castle.h"
#include "game/MapIcons.h"
#include "game/MapScreen.h"
#include "game/MermaidScreen.h"
#include "game/PlayScreen.h"
#include "game/QuestionScreen.h"
#include "game/VictoryScreen.h"
#include "MapTestEnv.h"
#include "platform/TestControl.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;

class MapScreen : public MapEnv {
protected:
    // The player, and the locations if the test needs them, must be set up before this call: the
    // map takes its state from them as it opens, and the tests read it without a step in between.
    CMapScreen* Open()
    {
        auto* map = new CMapScreen("MapScreen");
        map->SetLayer(1.0f);
        return Add(map);
    }
    CArtefactIcon* Icon(CMapScreen* map, const std::string& name)
    {
        for (CArtefactIcon* icon : map->m_ArtefactIcons)
            if (icon->m_sName == name)
                return icon;
        return nullptr;
    }
    // The names of the selected icons, in map order (bonus icons first).
    std::vector<std::string> Selected(CMapScreen* map)
    {
        // An icon counts when either its flag or its glow is set, so a glow left behind on the old
        // stop shows up as an extra name.
        std::vector<std::string> out;
        for (CHiddenBonus* b : map->m_pBonusIcons)
            if (b->m_bSelected || b->m_pGlow)
                out.push_back(b->m_sName);
        for (CArtefactIcon* a : map->m_ArtefactIcons)
            if (a->m_bSelected || a->m_pGlow)
                out.push_back(a->m_sName);
        return out;
    }
    // The last screen in the list is the one on top.
    CScreenEntity* Top() { return em->m_Screens.empty() ? nullptr : em->m_Screens.back(); }
};

TEST_F(MapScreen, StopTableBothWays)
{
    // A level's stop is its number plus the bonus stops that come before it. Level 15 has stops 4
    // and 10 before it, so 15 + 2 = 17; level 20 has all four, so 20 + 4 = 24.
    const struct {
        int level, stop;
    } cases[] = {{1, 1}, {3, 3}, {4, 5}, {8, 9}, {9, 11}, {15, 17}, {16, 19}, {19, 22}, {20, 24}, {25, 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMapScreen::StopOfLevel(c.level), c.stop) << c.level;
        EXPECT_EQ(CMapScreen::LevelOfStop(c.stop), c.level) << c.stop;
    }
    for (int level = 1; level <= 25; ++level)
        EXPECT_EQ(CMapScreen::LevelOfStop(CMapScreen::StopOfLevel(level)), level);
    const int bonus[4] = {4, 10, 18, 23};
    for (int site = 1; site <= 4; ++site) {
        EXPECT_EQ(CMapScreen::StopOfSite(site), bonus[site - 1]);
        EXPECT_EQ(CMapScreen::SiteOfStop(bonus[site - 1]), site);
        // A bonus stop has no level, and 0 says so. PLAY must tell the two kinds of stop apart by
        // this.
        EXPECT_EQ(CMapScreen::LevelOfStop(bonus[site - 1]), 0);
    }
    for (int bad : {0, -1, 26, 30})
        EXPECT_EQ(CMapScreen::StopOfLevel(bad), 0);
    EXPECT_EQ(CMapScreen::LevelOfStop(0), 0);
    EXPECT_EQ(CMapScreen::LevelOfStop(30), 0);
    EXPECT_EQ(CMapScreen::SiteOfStop(5), 0);
    // There are five landscapes but four bonus stops, so site 5 has no stop of its own.
    EXPECT_EQ(CMapScreen::StopOfSite(5), 0);
    // The castle count of a stop outside the table is that of the nearest stop.
    EXPECT_EQ(CMapScreen::CastlePartsAt(0, false), 0);
    EXPECT_EQ(CMapScreen::CastlePartsAt(99, false), 20);
    // The last stop alone gives 20 parts; the 21st comes with winning.
    EXPECT_EQ(CMapScreen::CastlePartsAt(99, true), 21);
}

// What a map shows for a point of the run: icons open, completed and selected;
// the bonus stops hidden, revealing or revealed; landscapes open and flashing;
// the castle and the part this visit adds.
TEST_F(MapScreen, BuiltFromWhereThePlayerStands)
{
    UseSounds({"MagicAct", "BtnPress", "BtnOver"});
    LoadWorld();
    // Take the row that reached stop 12: stops 1 to 12 without the bonus stops 4 and 10 leave 10
    // open levels. The level on stop 12 is still to be played, so 9 are completed. Only a won run
    // completes the 25th.
    const struct {
        int reached, selected;
        bool won, victoryShown;
        int open, completed;
        std::vector<std::string> selectedIcons;
        const char* bonus;      // per bonus stop: q question mark, r revealing, R revealed
        const char* landscape;  // per site: - locked, o open, f open and flashing
        int castle;             // parts standing once built
        bool newPart;           // the last one came with "MagicAct"
        bool victory;
    } cases[] = {
        {1, 1, false, false, 1, 0, {"01"}, "qqqq", "-----", 0, false, false},
        {4, 4, false, false, 3, 3, {"HB1"}, "rqqq", "-----", 2, false, false},
        {5, 5, false, false, 4, 3, {"04"}, "Rqqq", "f----", 2, false, false},
        {12, 12, false, false, 10, 9, {"10"}, "RRqq", "oo---", 7, true, false},
        {12, 3, false, false, 10, 9, {"03"}, "RRqq", "oo---", 7, false, false},
        {24, 24, false, false, 20, 19, {"20"}, "RRRR", "ooof-", 15, false, false},
        {29, 29, true, false, 25, 25, {"25"}, "RRRR", "ooooo", 21, true, true},
        {29, 1, true, true, 25, 25, {"01"}, "RRRR", "ooooo", 21, false, false},
        {29, 29, false, false, 25, 24, {"25"}, "RRRR", "oooo-", 20, true, false},
        {40, -2, false, false, 25, 24, {"01"}, "RRRR", "oooo-", 20, false, false},  // held to the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.reached << " selected " << c.selected << " won " << c.won);
        // Each case starts from a new record, since opening the map writes to the player.
        data->ClearPlayers();
        UsePlayer(c.reached, c.selected, c.won, c.victoryShown);
        // The result is dropped on purpose: reading the sounds clears them, so the later check
        // hears only what Open played.
        Played();
        CMapScreen* map = Open();
        int open = 0, completed = 0;
        for (CArtefactIcon* a : map->m_ArtefactIcons) {
            open += a->m_bOpen;
            completed += a->m_bCompleted;
            // The two totals could be right with the flags on the wrong icons; this ties them
            // together icon by icon.
            EXPECT_FALSE(a->m_bCompleted && !a->m_bOpen) << a->m_sName;
        }
        ASSERT_EQ(map->m_ArtefactIcons.size(), 25u);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(Selected(map), c.selectedIcons);
        std::string bonus, landscape;
        // The order of these tests matters. A stop being revealed can still have its question
        // mark, so q also needs the revealed flag to be off, and the running fade is tried before
        // plain R. A ? means that no known state fits and fails the comparison.
        for (CHiddenBonus* b : map->m_pBonusIcons)
            bonus += b->m_pQuestionMark && !b->m_bRevealed ? 'q' : b->m_pIconFade ? 'r' : b->m_bRevealed ? 'R' : '?';
        // The flash is the only child looked for here, so an open icon without children is a quiet
        // one.
        for (CLandscapeIcon* l : map->m_pLandscapeIcons)
            landscape += !l->m_bOpen ? '-' : l->m_Children.empty() ? 'o' : 'f';
        EXPECT_EQ(bonus, c.bonus);
        EXPECT_EQ(landscape, c.landscape);
        EXPECT_EQ(map->m_pCastle->m_nParts, c.castle);
        EXPECT_EQ(map->m_pCastle->m_pQuestionMark != nullptr, c.castle == 0);
        // The test for a count above 0 must come first, as index -1 would be read for an empty
        // castle. A part just added carries its effects as children; a part from an earlier visit
        // has none.
        bool animated = c.castle > 0 && !map->m_pCastle->m_pParts[c.castle - 1]->m_Children.empty();
        EXPECT_EQ(animated, c.newPart);
        EXPECT_EQ(Played().count("MagicAct") == 1, c.newPart);
        EXPECT_EQ(map->m_bVictoryPending, c.victory);
        auto* msg = dynamic_cast<CMermaidScreen*>(Top());
        EXPECT_EQ(msg != nullptr, c.victory);
        if (msg) {
            EXPECT_EQ(msg->m_sText, "MSG_VICTORY");
        }
        EXPECT_EQ(map->m_bCovered, c.victory);
        // The held value is written back to the player's record: -2 becomes 1. The current
        // location must then follow the record.
        EXPECT_EQ(data->m_pCurrentPlayer->selectedStop, std::clamp(c.selected, 1, 29));
        ASSERT_NE(data->m_pCurrentLocation, nullptr);
        EXPECT_EQ(data->m_pCurrentLocation->number, data->m_pCurrentPlayer->selectedStop);
        // Take the screens down for the next case.
        for (CScreenEntity* s : std::list<CScreenEntity*>(em->m_Screens)) {
            // The loop walks a copy, because RemoveScreen changes the list itself. Removing only
            // takes the screen off the list; the dead flag lets the next step delete it.
            em->RemoveScreen(s);
            s->m_bDead = 1;
        }
        eng->Step(1);
    }
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(MapScreen, WelcomeOnTheFirstVisitOnly)
{
    LoadWorld();
    // The last argument is the welcome flag, false here so that the message comes up.
    SPlayerRecord* p = UsePlayer(1, 1, false, false, false);
    CMapScreen* map = Open();
    auto* msg = dynamic_cast<CMermaidScreen*>(Top());
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->m_sText, "MSG_WELCOME");
    // The flag is set when the message opens, not when it is closed, so leaving early does not
    // bring it back.
    EXPECT_TRUE(p->welcomeShown);
    EXPECT_TRUE(map->m_bCovered);
    EXPECT_TRUE(map->m_pPlayButton->m_bPaused);
    EXPECT_FALSE(map->m_pBonusIcons[0]->m_bPaused);  // their reveal keeps running
    msg->OnButtonPressed("1");
    // The map is uncovered by the steps after the message closes, not by the button call, and its
    // controls run again from then on.
    eng->Step(2);
    EXPECT_FALSE(map->m_bCovered);
    EXPECT_FALSE(map->m_pPlayButton->m_bPaused);
    EXPECT_FALSE(map->m_bVictoryPending);
    EXPECT_EQ(Top(), map);
}

TEST_F(MapScreen, PlayOnALevelStopMakesItsArtefactCurrent)
{
    LoadWorld();
    SPlayerRecord* p = UsePlayer(12, 12);
    // Values that differ from a fresh record, so that what PLAY keeps and what it replaces can be
    // told apart.
    p->score = 1234;
    p->puzzlePieces = 3;
    for (int& slot : p->puzzles)
        slot = 5;
    CMapScreen* map = Open();
    map->OnButtonPressed("PL");
    EXPECT_EQ(data->m_nCurrentArtefact, 10);
    int pieces, solved;
    CGameData::GetStopStart(12, &pieces, &solved);
    // A negative count from GetStopStart means that the stop sets none, and the player's own 3
    // pieces are carried over.
    EXPECT_EQ(data->m_Progress.puzzlePieces, pieces >= 0 ? pieces : 3);
    // The first solved slots keep the player's puzzle, 5 here, and the rest become -1. With solved
    // at 2, slots 0 and 1 would hold 5 and slot 2 onward -1.
    for (int i = 0; i < PUZZLE_SLOTS; ++i)
        EXPECT_EQ(data->m_Progress.puzzles[i], i < solved ? 5 : -1) << i;
    EXPECT_EQ(data->m_Progress.score, 1234);
    ASSERT_NE(data->m_pPlayScreen, nullptr);
    EXPECT_EQ(data->m_pPlayScreen->m_sName, "PlayScreen");
    EXPECT_TRUE(map->m_bDieAfterFade);
    EXPECT_TRUE(map->m_bCovered);
    eng->Step(3);
}

TEST_F(MapScreen, PlayOnABonusStopKeepsTheArtefact)
{
    LoadWorld();
    UsePlayer(12, 10);
    // Set to a value other than 0, because LevelOfStop(10) is 0: if PLAY stored the level of a
    // bonus stop, the artefact would be lost.
    data->SetCurrentArtefact(8);
    CMapScreen* map = Open();
    EXPECT_EQ(Selected(map), std::vector<std::string>{"HB2"});
    map->OnButtonPressed("PL");
    EXPECT_EQ(data->m_nCurrentArtefact, 8);
    ASSERT_NE(data->m_pPlayScreen, nullptr);
    ASSERT_NE(data->m_pCurrentLocation, nullptr);
    EXPECT_EQ(data->m_pCurrentLocation->number, 10);
    eng->Step(3);
}

// Without the selected stop's location nothing is selected and PLAY does nothing but click.
TEST_F(MapScreen, AMissingLocationIsNoSelection)
{
    UseSounds({"BtnPress", "BtnOver", "MagicAct"});
    UsePlayer(5, 5);  // no locations loaded
    CMapScreen* map = Open();
    EXPECT_TRUE(Selected(map).empty());
    Played();
    map->OnButtonPressed("PL");
    // The whole set is compared, so any other sound, such as one from a screen change, would fail
    // too.
    EXPECT_EQ(Played(), std::set<std::string>{"BtnPress"});
    EXPECT_EQ(data->m_pPlayScreen, nullptr);
    EXPECT_FALSE(map->m_bDieAfterFade);
    EXPECT_EQ(Top(), map);
}

TEST_F(MapScreen, EscapeLeavesForTheMenu)
{
    LoadWorld();
    UsePlayer(3, 3);
    CMapScreen* map = Open();
    eng->Step(1);
    Key(HGEK_ESCAPE);
    eng->Step(1);
    // The map leaves the screen list at once but lives on as an entity until its fade is over, so
    // both are checked.
    EXPECT_TRUE(map->m_bDieAfterFade);
    EXPECT_TRUE(map->m_bCovered);
    for (CScreenEntity* s : em->m_Screens)
        EXPECT_NE(s, map);
}

// Clicking another reached stop asks first; NO puts the old stop back.
TEST_F(MapScreen, LeavingAStartedLocationAsksAndNoRestores)
{
    LoadWorld();
    SPlayerRecord* p = UsePlayer(12, 12);
    p->score = 500;
    CMapScreen* map = Open();
    eng->Step(40);  // faded in
    ClickAt(100, 350);  // level 5 on stop 6
    // The stop moves before the question is answered. The map must therefore remember the old one
    // for NO, and until then the record already holds the new stop.
    EXPECT_EQ(p->selectedStop, 6);
    EXPECT_EQ(Selected(map), std::vector<std::string>{"05"});
    auto* q = dynamic_cast<CQuestionScreen*>(Top());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_sName, "LAST_LOCATION");
    EXPECT_EQ(q->m_sText, "Q_LOSTSCORE");
    EXPECT_FLOAT_EQ(q->m_fLayer, 800.0f);
    EXPECT_TRUE(map->m_bCovered);
    q->OnButtonPressed("NO");
    EXPECT_EQ(p->selectedStop, 12);
    // The record, the current location and the glow are three separate things that NO has to put
    // back together; the score stays untouched.
    EXPECT_EQ(data->m_pCurrentLocation->number, 12);
    EXPECT_EQ(Selected(map), std::vector<std::string>{"10"});
    EXPECT_EQ(p->score, 500);
    eng->Step(2);
    EXPECT_EQ(Top(), map);
    // Clicking the selected stop asks nothing.
    ClickAt(160, 90);
    EXPECT_EQ(Top(), map);
}

TEST_F(MapScreen, YesKeepsTheNewStopAndStartsANewRunEnteringAScoreThatReachesTheTable)
{
    // The middle case is the border: a score equal to the lowest entry, 500 against 500, still
    // enters the table.
    const struct {
        int lowest, score;
        bool enters;
    } cases[] = {{100, 500, true}, {500, 500, true}, {1000, 500, false}};
    LoadWorld();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lowest);
        data->ClearPlayers();
        FillScores(c.lowest);
        SPlayerRecord* p = UsePlayer(12, 12);
        p->score = c.score;
        // One life, so that the return to 3 can be seen as the start of a new run.
        p->lives = 1;
        CMapScreen* map = Open();
        // The press is handed to the map directly, so the case needs no mouse and does not have to
        // wait for the fade.
        map->OnButtonPressed("HB1");
        EXPECT_EQ(p->selectedStop, 4);
        auto* q = dynamic_cast<CQuestionScreen*>(Top());
        ASSERT_NE(q, nullptr);
        q->OnButtonPressed("YES");
        EXPECT_EQ(p->selectedStop, 4);
        EXPECT_EQ(Selected(map), std::vector<std::string>{"HB1"});
        // The old score must be entered before it is reset; the other way round a 0 would be
        // compared with the table.
        EXPECT_EQ(EntriesOf("Tester"), c.enters ? 1 : 0);
        EXPECT_EQ(p->score, 0);
        EXPECT_EQ(p->lives, 3);
        for (int slot : p->puzzles)
            EXPECT_EQ(slot, 0);
        for (CScreenEntity* s : std::list<CScreenEntity*>(em->m_Screens)) {
            em->RemoveScreen(s);
            s->m_bDead = 1;
        }
        eng->Step(1);
    }
}

// The bonus icons are not paused under a message or question; their presses must
// not reach the covered map.
TEST_F(MapScreen, BonusIconsDoNothingWhileTheMapIsCovered)
{
    LoadWorld();
    SPlayerRecord* p = UsePlayer(12, 12, false, false, false);  // the welcome covers the map
    CMapScreen* map = Open();
    CScreenEntity* welcome = Top();
    ASSERT_NE(welcome, map);
    eng->Step(40);
    // A real click is used here, since it must pass through the unpaused icon before the map can
    // refuse it.
    ClickAt(80, 480);  // HB1, outside the message window
    EXPECT_EQ(p->selectedStop, 12);
    EXPECT_EQ(Top(), welcome);
    EXPECT_EQ(Selected(map), std::vector<std::string>{"10"});

    // A question up: a second bonus press neither stacks a question nor moves the stop.
    static_cast<CMermaidScreen*>(welcome)->OnButtonPressed("1");
    eng->Step(2);
    // The map is free again, so this press is accepted: the stop moves to 10 and the question
    // opens.
    map->OnButtonPressed("HB2");
    CScreenEntity* question = Top();
    ASSERT_NE(question, map);
    EXPECT_EQ(p->selectedStop, 10);
    ClickAt(80, 480);
    EXPECT_EQ(Top(), question);
    EXPECT_EQ(p->selectedStop, 10);
    // Just the map and the one question. The welcome is gone, and no second question was stacked.
    EXPECT_EQ(em->m_Screens.size(), 2u);
}

// After the last stop: the victory message, then the victory screen in place of the map.
TEST_F(MapScreen, TheVictoryFollowsItsMessage)
{
    LoadWorld();
    // With a lowest score of 0 in the table, the 9000 is sure to enter it.
    FillScores(0);
    SPlayerRecord* p = UsePlayer(29, 29, true, false);
    p->score = 9000;
    CMapScreen* map = Open();
    EXPECT_TRUE(p->victoryShown);
    auto* msg = dynamic_cast<CMermaidScreen*>(Top());
    ASSERT_NE(msg, nullptr);
    eng->Step(5);
    EXPECT_FALSE(map->m_bDieAfterFade);  // waits for the message
    msg->OnButtonPressed("1");
    eng->Step(2);
    EXPECT_TRUE(map->m_bDieAfterFade);
    // Cleared as the victory starts, so that later steps of the fading map don't open a second
    // one.
    EXPECT_FALSE(map->m_bVictoryPending);
    auto* victory = dynamic_cast<CVictoryScreen*>(Top());
    ASSERT_NE(victory, nullptr);
    // One layer above the map's 1.0, so the victory covers the map while it fades out.
    EXPECT_FLOAT_EQ(victory->m_fLayer, 2.0f);
    eng->Step(80);
    // Exactly one entry: the score is entered once, though the victory screen has been running for
    // many steps.
    EXPECT_EQ(EntriesOf("Tester"), 1);
}

}  // namespace
