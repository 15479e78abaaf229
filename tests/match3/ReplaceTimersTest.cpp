// The swap board's timers and searches: the swap hint, the stuck board and its
// new deal, the crab trail, path reservation on letters that run in a circle,
// the line test at the grid's edges, the help windows and the close.
#include <set>
#include "framework/EntityManager.h"
#include "match3/HintScreen.h"
#include "match3/PathTrail.h"
#include "ReplaceTestEnv.h"
#include "framework/ScreenEntity.h"

using namespace CORVFramework;
using namespace replacetest;

namespace {

class ReplaceTimersTest : public ReplaceEnv {};

// 3 x 3 with exactly one swap that makes a line: (1, 0) with (1, 1).
const char* kOneSwap = "ABACADECE";

TEST_F(ReplaceTimersTest, OnlySwapIsAlwaysFoundAndHintedFromFiveToSevenSeconds) {
    MakeReplace(3, 3, "00000000S", "", kOneSwap);
    for (int i = 0; i < 20; ++i) {
        float a[2], b[2];
        ASSERT_TRUE(board->FindSwap(a, b));
        EXPECT_EQ(std::vector<float>({a[0], a[1], b[0], b[1]}), std::vector<float>({1, 0, 1, 1}));
    }
    // The timers run from the board's making, fly-in included.
    auto hinted = [this] { return board->GetItem(1, 0)->m_bHighlighted && board->GetItem(1, 1)->m_bHighlighted; };
    Seconds(4.9f);
    EXPECT_FALSE(hinted());
    Seconds(0.2f);
    EXPECT_TRUE(hinted());
    EXPECT_FALSE(board->GetItem(0, 0)->m_bHighlighted);
    Seconds(1.8f);
    EXPECT_TRUE(hinted());
    Seconds(0.2f);
    EXPECT_FALSE(hinted());
    Seconds(5.0f);  // 12 s: again
    EXPECT_TRUE(hinted());
}

TEST_F(ReplaceTimersTest, StuckBoardWobblesThenDealsItsFreeTilesAnew) {
    // One row A B A B: no swap makes three; the tile on the stone stays.
    MakeReplace(4, 1, "0S00", "", "ABAB");
    for (int i = 0; i < 600 && !board->m_bNoMoves; ++i) Frames(1);
    ASSERT_TRUE(board->m_bNoMoves);
    CItemEntity* onStone = board->GetItem(1, 0);
    std::set<CItemEntity*> before = {board->GetItem(0, 0), board->GetItem(2, 0), board->GetItem(3, 0)};
    for (CItemEntity* t : before) EXPECT_TRUE(t && t->m_bHighlighted);
    EXPECT_FALSE(onStone->m_bHighlighted);
    CReplaceField::RestartTimer(board->m_pShuffleTimer);  // 1.5 s from now
    Seconds(1.4f);
    EXPECT_EQ(before.count(board->GetItem(0, 0)), 1u);  // not yet
    Seconds(0.2f);
    EXPECT_EQ(board->GetItem(1, 0), onStone);
    for (int c : {0, 2, 3}) {
        CItemEntity* t = board->GetItem(c, 0);
        ASSERT_TRUE(t);
        EXPECT_EQ(before.count(t), 0u) << c;
        EXPECT_TRUE(t->m_pAppear) << c;  // the new tiles pop in
    }
    EXPECT_LT(board->m_pTrailTimer->m_fTime, 1.0f);  // the trail's 20 s start anew
}

TEST_F(ReplaceTimersTest, ReshuffleForgetsASwapInFlight) {
    UseSounds({"ItemMism"});
    MakeReplace(3, 3, "00000000S", "", kOneSwap);
    PlayFromStart();
    ASSERT_TRUE(board->TrySwap(0, 0, 0, 1));
    Click(2, 1);  // and a selection
    ASSERT_EQ(board->m_nSelCol, 2);
    board->Reshuffle();
    EXPECT_EQ(board->m_nSwapCol1, -1);
    EXPECT_EQ(board->m_nArrivals, 0);
    EXPECT_EQ(board->m_nSelCol, -1);
    EXPECT_FALSE(board->GetCell(2, 1)->m_bSelected);
    Played();
    Seconds(1.0f);
    EXPECT_EQ(Played().count("ItemMism"), 0u);  // nothing is swapped back
    EXPECT_FALSE(board->GetItem(0, 0)->m_pMove);
}

TEST_F(ReplaceTimersTest, CircleOfPathLettersIsReservedOnceAndTheTrailEnds) {
    // Four free cells whose letters lead round and round.
    MakeReplace(2, 2, "0000", "RDUL", "....");
    board->ReservePath(0, 0);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_TRUE(board->GetCell(c, r)->m_bReserved);

    CPathTrail* trail = new CPathTrail(0, 0);
    trail->SetParent(board);
    em->Add(trail);
    int frames = 0;
    for (; frames < 60 * 20 && !trail->m_bDead; ++frames) Frames(1);
    EXPECT_TRUE(trail->m_bDead);
    EXPECT_EQ(trail->m_nSteps, 4);
}

TEST_F(ReplaceTimersTest, TrailFlowsAlongThePathAndStopsAtTheChest) {
    MakeReplace(5, 1, "K000T", "RRRR-", ".ABC.");
    Frames(1);
    CPathTrail* trail = new CPathTrail(0, 0);
    trail->SetParent(board);
    em->Add(trail);
    ASSERT_TRUE(trail->m_pParticles);
    Seconds(0.5f);  // four cells at 300 px/s: 0.67 s
    EXPECT_FALSE(trail->m_bStopped);
    Seconds(0.5f);
    EXPECT_TRUE(trail->m_bStopped);
    EXPECT_EQ(trail->m_nCol, 4);
    for (int i = 0; i < 60 * 10 && !trail->m_bDead; ++i) Frames(1);
    EXPECT_TRUE(trail->m_bDead);
}

TEST_F(ReplaceTimersTest, LineTestStaysInsideTheGrid) {
    MakeReplace(3, 3, "00000000S", "", kOneSwap);
    CReplaceField::TrialGrid grid(3, std::vector<CItemEntity*>(3, nullptr));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) grid[c][r] = board->GetItem(c, r);
    std::swap(grid[1][0], grid[1][1]);  // A A A along the top row
    struct Case {
        float col, row;
        bool line;
    } cases[] = {
        {0, 0, true}, {2, 0, true}, {1, 0, true}, {0, 2, false}, {2, 2, false},
        {-1, 0, false}, {3, 0, false}, {0, -1, false}, {0, 3, false},
    };
    for (const Case& k : cases) EXPECT_EQ(board->MakesLine(grid, k.col, k.row), k.line) << k.col << "," << k.row;
}

TEST_F(ReplaceTimersTest, HelpWindowsOpenOnceInTheirOrder) {
    CEntity* playScreen = Add(new CEntity);
    MakeReplace(3, 3, "KT00000S0", "R--------", "..ABCDEAA");
    screen->SetParent(playScreen);
    board->m_HelpNames = {"time_replace", "start_replace", "unknown", "stone_destroy"};
    auto hints = [this] {
        std::vector<CHintScreen*> out;
        for (CScreenEntity* s : em->m_Screens)
            if (CHintScreen* h = dynamic_cast<CHintScreen*>(s)) out.push_back(h);
        return out;
    };
    for (int i = 0; i < 600 && hints().empty(); ++i) Frames(1);
    std::vector<std::string> keys;
    std::vector<float> firstTarget;
    for (int n = 0; n < 5 && !hints().empty(); ++n) {
        CHintScreen* h = hints().front();
        EXPECT_EQ(h->m_pParent, playScreen);
        keys.push_back(h->m_TextKeys.at(0));
        if (keys.back() == "HELP_TIME") firstTarget = {h->m_Target1[0], h->m_Target1[1]};
        em->RemoveScreen(h);
        h->Kill();
        for (int i = 0; i < 120 && hints().empty(); ++i) Frames(1);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"HELP_CRAB_MOTION", "HELP_STONE_DESTROY", "HELP_TIME"}));
    EXPECT_EQ(firstTarget, (std::vector<float>{55, 333}));
    board->ShowHelp(7, nullptr, nullptr);  // no such help
    Frames(1);
    EXPECT_TRUE(hints().empty());
}

TEST_F(ReplaceTimersTest, ClosingBoardWithTilesOnItsPathReportsOnce) {
    MakeReplace(4, 2, "K000000S", "RRR-----", ".ABCDEAB");
    PlayFromStart();
    board->Close();
    for (int i = 0; i < 60 * 4 && rec.events.empty(); ++i) Frames(1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"field-closed"});
    Frames(60);
    EXPECT_EQ(rec.events.size(), 1u);
}

}  // namespace
