// The click board: group search, striking a group, hover and hint
// highlights, refill, the stuck board and its new deal, helps, the win, and
// one level played to its end through the mouse.
#include <cstring>
#include <fstream>
#include "BoardTestEnv.h"
#include "match3/ClickField.h"
#include "match3/HintScreen.h"
#include "LevelOwnerStub.h"
#include "match3/Match3Screen.h"
#include "framework/StringManager.h"
#include "platform/TestControl.h"
#include "framework/TextEntity.h"
#include "framework/XMLParser.h"

using namespace CORVFramework;
using boardtest::TestOwner;
using boardtest::RootReader;
using boardtest::NewStone;
using boardtest::NewUnit;

namespace {

const float kFrame = 1.0f / 60;

class ClickEnv : public fieldtest::FieldEnv {
protected:
    // A click board under a stand-in game screen and play screen, with units
    // A B C D and stones S (plain), L (chained A), P (plain, a puzzle piece).
    // `grid` is the level file's board grid; `tiles` puts a tile of that unit
    // letter at each position ('.' leaves it to the deal).
    CClickField* MakeField(int cols, int rows, const std::string& grid, const std::string& tiles,
                           bool withUnits = true) {
        playScreen = Add(new CEntity);
        gameScreen = Add(new CEntity);
        gameScreen->SetParent(playScreen);
        CClickField* f = new CClickField("ClickField", &rec);
        f->SetParent(gameScreen);
        f->SetPos(300, 100);
        Add(f);
        if (withUnits) {
            const char* textures[] = {"UnitPearl", "UnitShell", "UnitStar", "UnitFish"};
            for (int i = 0; i < 4; ++i) f->m_Units.push_back(NewUnit(char('A' + i), textures[i]));
        }
        f->m_StoneKinds.push_back(NewStone('S', "StoneSand"));
        f->m_StoneKinds.push_back(NewStone('L', "StoneRock", 'A'));
        f->m_StoneKinds.push_back(NewStone('P', "StoneGold", 0, false, BONUS_PUZZLE));
        f->SetTimeLimit(600.0f);
        f->SetBoardSize(float(cols), float(rows));
        ApplyBoardGrid(f, grid);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const size_t i = size_t(r * cols + c);
                if (i < tiles.size() && tiles[i] != '.') f->AddUnitItem(c, r, f->FindUnit(tiles[i]));
            }
        return f;
    }
    void StartPlay(CClickField* f) {
        for (int i = 0; i < 600 && !f->m_bPlaying; ++i) Tick(1, kFrame);
        ASSERT_TRUE(f->m_bPlaying);
    }
    // Until no item has animated for three frames in a row (at most `seconds`).
    void Settle(CClickField* f, float seconds = 5.0f) {
        int calm = 0;
        for (float t = 0; t < seconds && calm < 3; t += kFrame) {
            Tick(1, kFrame);
            bool busy = false;
            for (int r = 0; r < f->Rows(); ++r)
                for (int c = 0; c < f->Cols(); ++c)
                    if (CItemEntity* it = f->GetItem(c, r)) busy = busy || it->IsAnimating();
            calm = busy ? 0 : calm + 1;
        }
    }
    static std::string Lit(CClickField* f) {  // the highlighted positions, "c,r c,r ..."
        std::string out;
        for (int r = 0; r < f->Rows(); ++r)
            for (int c = 0; c < f->Cols(); ++c)
                if (CItemEntity* it = f->GetItem(c, r); it && it->m_bHighlighted)
                    out += (out.empty() ? "" : " ") + std::to_string(c) + "," + std::to_string(r);
        return out;
    }
    static std::vector<std::string> Texts(CEntity* parent) {
        std::vector<std::string> out;
        for (CEntity* e : parent->m_Children)
            if (auto* t = dynamic_cast<CTextEntity*>(e); t && !t->m_bDead) out.push_back(t->m_sText);
        return out;
    }
    static std::vector<CHintScreen*> Hints(CEntity* parent) {
        std::vector<CHintScreen*> out;
        for (CEntity* e : parent->m_Children)
            if (auto* h = dynamic_cast<CHintScreen*>(e)) out.push_back(h);
        return out;
    }

    fieldtest::Recorder rec;
    CEntity* playScreen = nullptr;
    CEntity* gameScreen = nullptr;
};

// Groups on one board:      A A A B C
//   (0,1) is a chained A    A B D B C      (its stone stays: the board is never complete)
//                           C C D D D
//                           B C A D B
const char* kGroupGrid = "00000L000000000000000";
const char* kGroupTiles = "AAABC.BDBCCCDDDBCADB";

TEST_F(ClickEnv, GroupSearchFindsTilesJoinedThroughTheirSides) {
    CClickField* f = MakeField(5, 4, kGroupGrid, kGroupTiles);
    // The D at (4,2) is still appearing: it does not join.
    f->GetItem(4, 2)->StartAppear(0.0f);
    struct Case {
        int col, row;
        std::vector<std::pair<int, int>> group;  // in search order
    } cases[] = {
        {0, 0, {{0, 0}, {0, 1}, {1, 0}, {2, 0}}},  // L shape through the chained tile
        {2, 0, {{2, 0}, {1, 0}, {0, 0}, {0, 1}}},
        {2, 1, {{2, 1}, {2, 2}, {3, 2}, {3, 3}}},  // the appearing D stays out
        {0, 2, {{0, 2}, {1, 2}, {1, 3}}},
        {3, 0, {}},  // a pair
        {2, 3, {}},  // a lone tile
    };
    for (const Case& c : cases) {
        std::vector<CItemEntity*> group;
        f->GroupAt(f->GetItem(c.col, c.row), group);
        std::vector<std::pair<int, int>> got;
        for (CItemEntity* it : group) got.push_back({it->m_nCol, it->m_nRow});
        EXPECT_EQ(got, c.group) << "from " << c.col << "," << c.row;
    }
    std::vector<CItemEntity*> group = {f->GetItem(0, 0)};
    f->GroupAt(nullptr, group);  // an empty cell has no group
    EXPECT_TRUE(group.empty());
}

TEST_F(ClickEnv, LargestGroupPrefersTheFirstTileRowsFirst) {
    // C A A    the A at (1,0) comes before the B at (0,1) when rows are scanned first
    // B C A
    // B B C
    CClickField* f = MakeField(3, 3, "000000000", "CAABCABBC");
    float at[2] = {-1, -1};
    ASSERT_TRUE(f->FindLargestGroup(at));
    EXPECT_EQ(at[0], 1.0f);
    EXPECT_EQ(at[1], 0.0f);
    CClickField* lone = MakeField(2, 2, "0000", "ABBA");
    EXPECT_FALSE(lone->FindLargestGroup(at));
    EXPECT_FALSE(lone->HasMoves());
}

TEST_F(ClickEnv, HoverLightsTheGroupAndEmptyCellsChangeNothing) {
    CClickField* f = MakeField(5, 4, kGroupGrid, kGroupTiles);
    f->m_pHintTimer->m_fTime = 3.0f;
    f->OnCellEntered(3, 2);
    EXPECT_EQ(Lit(f), "2,1 2,2 3,2 4,2 3,3");
    EXPECT_EQ(f->m_pHintTimer->m_fTime, 0.0f);

    // Leaving a lit tile restarts the hint timer and puts the light out.
    f->m_pHintTimer->m_fTime = 3.0f;
    f->OnCellLeft(3, 2);
    EXPECT_EQ(Lit(f), "");
    EXPECT_EQ(f->m_pHintTimer->m_fTime, 0.0f);

    // An empty cell, a pair, a spot beside the board: no group; the light and the timer stay.
    CClickField* holes = MakeField(3, 1, "000", "AA.");
    holes->m_pHintTimer->m_fTime = 3.0f;
    holes->GetItem(0, 0)->Highlight(true);
    for (int col : {2, 1, 5}) {
        holes->OnCellEntered(col, 0);
        EXPECT_FALSE(holes->HighlightGroupAt(col, 0, true));
    }
    EXPECT_EQ(Lit(holes), "0,0");
    EXPECT_EQ(holes->m_pHintTimer->m_fTime, 3.0f);
}

TEST_F(ClickEnv, ClickStrikesAGroupOfThreeOrMoreAndTheBoardRefills) {
    CClickField* f = MakeField(5, 4, kGroupGrid, kGroupTiles);
    StartPlay(f);
    Settle(f);
    CItemEntity* pairTop = f->GetItem(3, 0);
    f->OnCellPressed(3, 0);  // a pair
    f->OnCellPressed(2, 3);  // a lone tile
    EXPECT_EQ(data->m_Progress.score, 0);
    EXPECT_FALSE(pairTop->IsAnimating());
    EXPECT_TRUE(Texts(f).empty());

    f->OnCellPressed(0, 0);  // four, one of them chained
    EXPECT_EQ(data->m_Progress.score, 10);
    EXPECT_EQ(Texts(f), std::vector<std::string>{"+10"});
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {2, 0}}) EXPECT_NE(f->GetItem(c, r)->m_pVanish, nullptr);
    auto* lock = dynamic_cast<CLockItem*>(f->GetItem(0, 1));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_nChains, 0);  // lost its chain and stays
    EXPECT_EQ(lock->m_pVanish, nullptr);
    EXPECT_NE(f->GetStone(0, 1), nullptr);

    Settle(f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_NE(f->GetItem(c, r), nullptr) << c << "," << r;
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(ClickEnv, ScoreTextShowsTheTableWordAsWritten) {
    const struct {
        const char* table;
        const char* text;
    } cases[] = {
        {"GREAT=\"100%s%n%d\"\n", "100%s%n%d!\n+30"},
        {"OTHER=\"word\"\n", "+30"},  // without the word in the table: the points alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        std::ofstream(eng->TempFsPath("words.txt"), std::ios::binary) << c.table;
        eng->m_pStringManager->Load((eng->TempDir() + "\\words.txt").c_str());
        data->m_Progress.score = 0;
        CClickField* f = MakeField(4, 2, "0000000S", "AAAAAAAA");
        StartPlay(f);
        Settle(f);
        f->OnCellPressed(1, 1);
        EXPECT_EQ(data->m_Progress.score, 30);
        EXPECT_EQ(Texts(f), std::vector<std::string>{c.text});
        playScreen->Kill();
    }
}

TEST_F(ClickEnv, LargestGroupHintComesAtFiveQuietSecondsAndEndsAtSeven) {
    CClickField* f = MakeField(5, 4, kGroupGrid, kGroupTiles);
    StartPlay(f);
    Settle(f);
    CClickField::RestartTimer(f->m_pHintTimer);
    Tick(int(4.9f / kFrame), kFrame);
    EXPECT_EQ(Lit(f), "");
    Tick(int(0.2f / kFrame), kFrame);
    EXPECT_TRUE(f->m_bHintShown);
    EXPECT_EQ(Lit(f), "2,1 2,2 3,2 4,2 3,3");
    Tick(int(1.8f / kFrame), kFrame);
    EXPECT_EQ(Lit(f), "2,1 2,2 3,2 4,2 3,3");
    Tick(int(0.2f / kFrame), kFrame);
    EXPECT_FALSE(f->m_bHintShown);
    EXPECT_EQ(Lit(f), "");
}

TEST_F(ClickEnv, StuckBoardWobblesAndIsDealtAnewAroundStonesCrabAndChest) {
    // A B A B    no group anywhere; a stone under (1,1),
    // B A B A    the chest at (0,3), the crab at (3,3)
    // A B A B
    // T A B K
    CClickField* f = MakeField(4, 4, "00000S000000T00K", "ABABBABAABAB.AB.");
    CItemEntity* chest = f->GetItem(0, 3);
    CItemEntity* crab = f->GetItem(3, 3);
    CItemEntity* onStone = f->GetItem(1, 1);
    std::vector<CItemEntity*> before;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) before.push_back(f->GetItem(c, r));
    StartPlay(f);
    for (int i = 0; i < 300 && !f->m_bStuck; ++i) Tick(1, kFrame);
    ASSERT_TRUE(f->m_bStuck);
    EXPECT_EQ(Lit(f), "0,0 1,0 2,0 3,0 0,1 2,1 3,1 0,2 1,2 2,2 3,2 1,3 2,3");

    Tick(int(1.4f / kFrame), kFrame);
    EXPECT_EQ(f->GetItem(0, 0), before[0]);  // not yet
    for (int i = 0; i < 30 && f->m_bStuck; ++i) Tick(1, kFrame);
    EXPECT_FALSE(f->m_bStuck);
    EXPECT_EQ(f->GetItem(0, 3), chest);
    EXPECT_EQ(f->GetItem(3, 3), crab);
    EXPECT_EQ(f->GetItem(1, 1), onStone);
    EXPECT_FALSE(chest->m_bDead || crab->m_bDead);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if ((c == 1 && r == 1) || r * 4 + c == 12 || r * 4 + c == 15) continue;
            EXPECT_NE(f->GetItem(c, r), nullptr);
            EXPECT_NE(f->GetItem(c, r), before[size_t(r * 4 + c)]) << c << "," << r;
        }
}

TEST_F(ClickEnv, BoardWithoutUnitKindsStaysEmpty) {
    CClickField* f = MakeField(3, 2, "S00000", "", false);
    StartPlay(f);
    Tick(int(4.0f / kFrame), kFrame);  // deal, refill and more than one new deal of a stuck board
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(f->GetItem(c, r), nullptr);
    EXPECT_TRUE(f->m_bPlaying);
}

TEST_F(ClickEnv, HelpsOpenOnceEachWhenTheBoardIsCalm) {
    CClickField* f = MakeField(5, 4, kGroupGrid, kGroupTiles);
    f->m_HelpNames = {"time_click", "unknown", "click_object"};
    StartPlay(f);
    Settle(f);
    for (int i = 0; i < 300 && f->IsAnimating(); ++i) Tick(1, kFrame);  // the magic bar fades in last
    Tick(2, kFrame);
    std::vector<CHintScreen*> hints = Hints(playScreen);
    ASSERT_EQ(hints.size(), 2u);
    // First the largest group, pointed at by its first tile; then the clock.
    EXPECT_EQ(hints[0]->m_TextKeys, std::vector<std::string>{"HELP_TILES_CLICK"});
    EXPECT_FLOAT_EQ(hints[0]->m_Target1[0], 300 + 2 * 50);
    EXPECT_FLOAT_EQ(hints[0]->m_Target1[1], 100 + 1 * 50);
    EXPECT_EQ(Lit(f), "2,1 2,2 3,2 4,2 3,3");
    EXPECT_EQ(hints[1]->m_TextKeys, std::vector<std::string>{"HELP_TIME"});
    EXPECT_FLOAT_EQ(hints[1]->m_Target1[0], 55);
    EXPECT_FLOAT_EQ(hints[1]->m_Target1[1], 333);
    EXPECT_FLOAT_EQ(hints[1]->m_Target2[0], 0);
    Tick(60, kFrame);
    EXPECT_EQ(Hints(playScreen).size(), 2u);
}

TEST_F(ClickEnv, BreakingTheLastStoneWinsOnceAndTimeOutLoses) {
    data->m_Progress.lives = 2;
    CClickField* f = MakeField(3, 2, "S00000", "AAABCD");
    StartPlay(f);
    Settle(f);
    f->m_fTimeLimit = f->m_fElapsed + 0.2f;  // runs out while the tiles die
    f->OnCellPressed(0, 0);
    Tick(60, kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"lost:TIME_OUT"});
    EXPECT_FALSE(f->m_bPlaying);

    fieldtest::Recorder won;
    CClickField* g = MakeField(3, 2, "S00000", "AAABCD");
    g->m_pListener = &won;
    StartPlay(g);
    Settle(g);
    g->OnCellPressed(2, 0);
    Tick(60, kFrame);
    EXPECT_EQ(won.events, std::vector<std::string>{"won"});
    EXPECT_EQ(g->GetStone(0, 0), nullptr);
}

TEST_F(ClickEnv, DebugKeyBreaksEveryStoneAndWinsInThatFrame) {
    data->m_bHotKeys = 1;
    CClickField* f = MakeField(3, 2, "SS0S00", "ABCDAB");
    for (int i = 0; i < 600 && !f->m_bPlaying; ++i) eng->Step(1);
    ASSERT_TRUE(f->m_bPlaying);
    eng->Step(30);
    EXPECT_TRUE(rec.events.empty());
    hgeTest::PushKey(HGEK_N, true);
    eng->Step(1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"won"});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(f->GetStone(c, 0), nullptr);
    EXPECT_EQ(f->GetStone(0, 1), nullptr);
    hgeTest::PushKey(HGEK_N, false);
    eng->Step(1);
    data->m_bHotKeys = 0;
}


TEST_F(ClickEnv, FirstClickLevelIsWonWithTheMouse) {
    data->m_Progress.lives = 3;
    CEntity* play = Add(new CEntity);
    TestOwner owner(play, &rec);
    RootReader reader(&owner);
    ASSERT_TRUE(LoadXMLFile("data\\Level\\match3\\click_01_2.xml", &reader));
    ASSERT_NE(owner.screen, nullptr);
    auto* f = dynamic_cast<CClickField*>(owner.screen->m_pField);
    ASSERT_NE(f, nullptr);
    f->m_HelpNames.clear();  // no hint windows over the board
    eng->SetFrameTime(1.0f / 30);

    int clicks = 0;
    for (int frame = 0; frame < 30 * 150 && rec.events.empty(); ++frame) {
        eng->Step(1);
        bool calm = f->m_bPlaying;
        for (int r = 0; r < f->Rows() && calm; ++r)
            for (int c = 0; c < f->Cols() && calm; ++c)
                if (CItemEntity* it = f->GetItem(c, r)) calm = !it->IsAnimating();
        if (!calm) continue;
        // The group over the most stones, else the largest one.
        int bestScore = -1;
        CItemEntity* target = nullptr;
        std::vector<CItemEntity*> group;
        for (int r = 0; r < f->Rows(); ++r)
            for (int c = 0; c < f->Cols(); ++c) {
                f->GroupAt(f->GetItem(c, r), group);
                int score = int(group.size());
                for (CItemEntity* m : group)
                    if (f->GetStone(m->m_nCol, m->m_nRow)) score += 100;
                if (!group.empty() && score > bestScore) {
                    bestScore = score;
                    target = group.front();
                }
            }
        if (!target) continue;
        hgeTest::PushMouseMove(target->GetAbsX(), target->GetAbsY());
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        ++clicks;
    }
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
    EXPECT_GT(clicks, 0);
    EXPECT_GT(data->m_Progress.score, 0);
    for (int r = 0; r < f->Rows(); ++r)
        for (int c = 0; c < f->Cols(); ++c) EXPECT_EQ(f->GetStone(c, r), nullptr);
}

}  // namespace
