// The board's frame: start of play, refill by the units' rates, straight and
// diagonal falls, the outcome and the closing report.
#include "match3/ArtefactEntity.h"
#include "BoardTestEnv.h"
#include "platform/HGE.h"
#include "match3/HintScreen.h"
#include "match3/MagicEntity.h"

using namespace CORVFramework;
using namespace boardtest;

namespace {

const float kDt = 0.01f;

class BoardUpdateTest : public BoardEnv {
protected:
    // Removes the item at (col, row) at once (no report), as a reshuffle does.
    void Take(TestBoard* b, int col, int row) {
        b->GetItem(col, row)->Kill();
        *b->m_Items.At(col, row) = nullptr;
    }
};

TEST_F(BoardUpdateTest, PlayStartsWhenTheLastCellHasLanded) {
    TestBoard* b = MakeBoard(2, 2, "0S00");
    Tick(60, kDt);
    EXPECT_FALSE(b->m_bPlaying);
    EXPECT_EQ(b->fills, 0);
    StartPlay(b);
    EXPECT_EQ(b->fills, 1);
    EXPECT_EQ(b->helpRegistrations, 1);
    EXPECT_EQ(b->m_nCellsAppearing, -1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            ASSERT_NE(b->GetItem(c, r), nullptr);
            EXPECT_NE(b->GetItem(c, r)->m_pAppear, nullptr);
            EXPECT_FALSE(b->GetItem(c, r)->m_bHidden);
        }
    EXPECT_NE(b->GetStone(1, 0)->m_pAppear, nullptr);
    float elapsed = b->m_fElapsed;
    Tick(10, kDt);
    EXPECT_NEAR(b->m_fElapsed - elapsed, 0.1f, 1e-4f);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(BoardUpdateTest, BoardWithoutCellsPlaysAndClosesAtOnce) {
    TestBoard* b = MakeBoard(3, 3, "---------");
    Tick(2, kDt);
    EXPECT_TRUE(b->m_bPlaying);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"field-closed"}));
    Tick(5, kDt);
    EXPECT_EQ(rec.events.size(), 1u);
}

TEST_F(BoardUpdateTest, UnitsAreDrawnByTheirRates) {
    TestBoard* b = Add(new TestBoard(&rec));
    EXPECT_EQ(b->DrawUnit(), nullptr);  // no units: nothing to draw
    b->m_Units.push_back(NewUnit('A', "UnitPearl", 1.0f));
    b->m_Units.push_back(NewUnit('B', "UnitShell", 3.0f));
    b->m_Units.push_back(NewUnit('C', "UnitStar", 0.0f));
    eng->m_pHGE->Random_Seed(1234);
    int counts[3] = {0, 0, 0};
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        const SUnitRecord* u = b->DrawUnit();
        ASSERT_NE(u, nullptr);
        ++counts[u->code - 'A'];
    }
    EXPECT_NEAR(counts[1] / double(n), 0.75, 0.03);
    EXPECT_EQ(counts[2], 0);  // rate 0 and not first: never
    for (SUnitRecord* u : b->m_Units) u->rate = 0;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b->DrawUnit()->code, 'A');  // all 0: the first
}

TEST_F(BoardUpdateTest, NoUnitsNoRefill) {
    TestBoard* b = MakeBoard(2, 2, "0000");
    for (SUnitRecord* u : b->m_Units) delete u;
    b->m_Units.clear();
    StartPlay(b);
    Tick(60, kDt);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(b->GetItem(c, r), nullptr);
    EXPECT_TRUE(b->m_bPlaying);
}

TEST_F(BoardUpdateTest, TilesFallStraightIntoAHoleAndTheTopIsRefilled) {
    TestBoard* b = MakeBoard(1, 3, "000");
    StartPlay(b);
    Settle(b);
    CItemEntity* top = b->GetItem(0, 0);
    CItemEntity* middle = b->GetItem(0, 1);
    b->GetItem(0, 2)->Hit();
    Settle(b);
    Tick(60, kDt);
    Settle(b);
    EXPECT_EQ(b->GetItem(0, 2), middle);
    EXPECT_EQ(b->GetItem(0, 1), top);
    ASSERT_NE(b->GetItem(0, 0), nullptr);  // a new tile in the top cell
    EXPECT_NE(b->GetItem(0, 0), top);
    EXPECT_EQ(middle->m_fY, 100.0f);
    EXPECT_EQ(middle->m_nRow, 2);
}

TEST_F(BoardUpdateTest, CellUnderAChainIsFedDiagonallyOrRefilled) {
    // 0 0 0
    // 0 L 0    the cell under the chained tile gets a tile from above-left
    // 0 0 0
    TestBoard* fed = MakeBoard(3, 3, "0000L0000");
    StartPlay(fed);
    Settle(fed);
    CItemEntity* aboveLeft = fed->GetItem(0, 1);
    fed->GetItem(1, 2)->Hit();
    Settle(fed);
    Tick(2, kDt);
    Settle(fed);
    EXPECT_EQ(fed->GetItem(1, 2), aboveLeft);
    EXPECT_EQ(aboveLeft->m_fX, 50.0f);

    // With holes beside the chained tile the cell is refilled where it is.
    TestBoard* alone = MakeBoard(3, 3, "-0--L--0-");
    StartPlay(alone);
    Settle(alone);
    alone->GetItem(1, 2)->Hit();
    Settle(alone);
    Tick(2, kDt);
    // The old tile is gone (freed: its address may come back for the new one).
    EXPECT_EQ(alone->removed, (std::vector<std::string>{"1,2"}));
    ASSERT_NE(alone->GetItem(1, 2), nullptr);
    EXPECT_NE(alone->GetItem(1, 2)->m_pAppear, nullptr);  // a new tile, popped in, not fallen
    EXPECT_EQ(alone->GetItem(1, 2)->m_pMove, nullptr);
}

TEST_F(BoardUpdateTest, ReservedCellsTakeNoTile) {
    // 0 -
    // R 0     R is reserved for the crab: the tile above moves down-right instead
    TestBoard* b = MakeBoard(2, 2, "0-00");
    StartPlay(b);
    Settle(b);
    for (SUnitRecord* u : b->m_Units) delete u;
    b->m_Units.clear();
    Take(b, 0, 1);
    Take(b, 1, 1);
    b->GetCell(0, 1)->m_bReserved = 1;
    CItemEntity* tile = b->GetItem(0, 0);
    Tick(2, kDt);
    Settle(b);
    EXPECT_EQ(b->GetItem(0, 1), nullptr);
    EXPECT_EQ(b->GetItem(1, 1), tile);
}

TEST_F(BoardUpdateTest, ColumnStartingLowIsRefilledAtItsTop) {
    // Column 1 has only row 3; its neighbours could feed it, but the top of a
    // column always takes a new tile.
    TestBoard* b = MakeBoard(3, 4, "0-00-00-0000");
    StartPlay(b);
    Settle(b);
    Take(b, 1, 3);
    b->RefillCell(1, 3);
    ASSERT_NE(b->GetItem(1, 3), nullptr);
    EXPECT_NE(b->GetItem(1, 3)->m_pAppear, nullptr);
    // A cell lower in a column of cells waits for what falls from above.
    Take(b, 0, 3);
    b->RefillCell(0, 3);
    EXPECT_EQ(b->GetItem(0, 3), nullptr);
}

TEST_F(BoardUpdateTest, SelectedCellLosesItsMarkerWhenItsTileFalls) {
    TestBoard* b = MakeBoard(1, 2, "00");
    StartPlay(b);
    Settle(b);
    b->GetCell(0, 0)->SetSelected(true);
    b->GetItem(0, 1)->Hit();
    Settle(b);
    Tick(2, kDt);
    EXPECT_FALSE(b->GetCell(0, 0)->m_bSelected);
}

TEST_F(BoardUpdateTest, OutcomeIsReportedOnceWinFirst) {
    struct Case {
        bool complete;
        float elapsed;
        int lives;
        const char* report;
    } cases[] = {
        {true, 2000.0f, 3, "won"},  // won in the frame the time ran out
        {false, 2000.0f, 3, "lost:TIME_OUT"},
        {false, 2000.0f, 0, "game-over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        rec.events.clear();
        data->m_Progress.lives = c.lives;
        TestBoard* b = MakeBoard(1, 1, "0");
        StartPlay(b);
        b->complete = c.complete;
        b->m_fElapsed = c.elapsed;
        Tick(10, kDt);
        EXPECT_EQ(rec.events, (std::vector<std::string>{c.report}));
        EXPECT_FALSE(b->m_bPlaying);
        b->Close();
        Tick(300, kDt);
    }
}

TEST_F(BoardUpdateTest, NoOutcomeWhileACollectibleFlies) {
    TestBoard* b = MakeBoard(1, 1, "0");
    StartPlay(b);
    ASSERT_NE(b->SpawnCollectible(b->GetCell(0, 0), BONUS_JEWEL_1), nullptr);
    b->complete = true;
    b->m_fElapsed = 5000;
    int frames = 0;
    while (!data->m_ArtefactEntities.empty() && frames < 1000) {
        EXPECT_TRUE(rec.events.empty());
        Tick(1, kDt);
        ++frames;
    }
    EXPECT_TRUE(rec.events.empty());
    Tick(1, kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"won"}));
}

TEST_F(BoardUpdateTest, ClosingEndsEverythingOnTheBoard) {
    TestBoard* b = MakeBoard(2, 1, "0S");
    StartPlay(b);
    Settle(b);
    CItemEntity* tile = b->GetItem(0, 0);
    CStoneEntity* stone = b->GetStone(1, 0);
    b->Close();
    EXPECT_NE(tile->m_pVanish, nullptr);
    EXPECT_TRUE(stone->m_bDead);
    EXPECT_EQ(b->GetItem(0, 0), nullptr);
    EXPECT_EQ(b->GetStone(1, 0), nullptr);
    Tick(300, kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"field-closed"}));
}

TEST_F(BoardUpdateTest, BoardClosedAsItsLastCellLandsNeverPlays) {
    // A board with nothing to win reports its win as soon as it plays.
    TestBoard* b = MakeBoard(2, 1, "00");
    b->complete = true;
    for (int i = 0; i < 600 && b->m_nCellsAppearing != 0; ++i) {
        ASSERT_FALSE(b->m_bPlaying);
        Tick(1, kDt);
    }
    ASSERT_EQ(b->m_nCellsAppearing, 0) << "the last cell has landed, play starts in the next frame";
    b->Close();
    Tick(300, kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"field-closed"}));
    EXPECT_EQ(b->fills, 0);
    EXPECT_TRUE(b->m_MagicButtons.empty());
}

TEST_F(BoardUpdateTest, RemovedTileBreaksItsStoneAndReleasesTheBonus) {
    TestBoard* b = MakeBoard(2, 1, "SS");
    b->GetStone(0, 0)->m_nBonus = BONUS_JEWEL_2;
    b->GetStone(1, 0)->m_nBonus = BONUS_JEWEL_2;
    TestBoard* plain = b;
    StartPlay(plain);
    Settle(plain);
    // Only the stone under the removed tile breaks and releases its jewel.
    plain->GetItem(0, 0)->Hit();
    for (int i = 0; i < 100 && plain->removed.empty(); ++i) Tick(1, kDt);
    EXPECT_EQ(plain->GetStone(0, 0), nullptr);
    EXPECT_NE(plain->GetStone(1, 0), nullptr);
    EXPECT_EQ(data->m_ArtefactEntities.size(), 1u);
    Tick(400, kDt);
}

TEST_F(BoardUpdateTest, OpenedMagicHintWaitsForTheBarToFadeIn) {
    TestBoard* b = MakeBoard(1, 1, "0");
    CEntity* playScreen = Add(new CEntity);
    CEntity* gameScreen = Add(new CEntity);
    gameScreen->SetParent(playScreen);
    b->SetParent(gameScreen);
    b->m_nOpenedMagic = 2;
    StartPlay(b);
    ASSERT_EQ(b->m_MagicButtons.size(), 8u);
    auto findHint = [&]() -> CHintScreen* {
        for (CEntity* e : playScreen->m_Children)
            if (CHintScreen* h = dynamic_cast<CHintScreen*>(e)) return h;
        return nullptr;
    };
    CHintScreen* hint = nullptr;
    for (int i = 0; i < 300 && !hint; ++i) {
        float alpha = b->m_MagicButtons.front()->m_fAlpha;
        Tick(1, kDt);
        hint = findHint();
        if (hint) {
            EXPECT_GE(alpha, 0.98f);  // not before the first button is (nearly) in
        }
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->m_Target1[0], 415.0f);
    EXPECT_EQ(hint->m_Target1[1], 560.0f);
    EXPECT_EQ(hint->m_Target2[0], 0.0f);
    EXPECT_EQ(hint->m_fLayer, 51.0f);
    EXPECT_EQ(hint->m_TextKeys.back(), "HELP_PUZZLE_MAGIC_OPEN");
    EXPECT_EQ(b->m_nOpenedMagic, -1);
    // Without a bar there is nothing to point at: no hint.
    FadeOutMagicButtons(b->m_MagicButtons);
    b->m_nOpenedMagic = 4;
    size_t children = playScreen->m_Children.size();
    Tick(10, kDt);
    EXPECT_TRUE(b->m_bPlaying);
    EXPECT_EQ(b->m_nOpenedMagic, 4);
    EXPECT_EQ(playScreen->m_Children.size(), children);
}

}  // namespace
