// The eight magics on a board: which tiles each one strikes and when, what
// it leaves alone, and the charge given back when a cell magic finds nothing.
// Most cases use a frozen board (nothing refills or falls), so the cells a
// magic reaches are exactly those the test lays out.
#include <algorithm>
#include "framework/AnimationEffector.h"
#include "MagicTestEnv.h"
#include "match3/ReplaceField.h"
#include "platform/TestControl.h"

using namespace CORVFramework;
using namespace magictest;

namespace {

class MagicEffectsTest : public MagicEnv {
protected:
    std::vector<std::string> SortedTags() const {
        std::vector<std::string> t = StruckTags();
        std::sort(t.begin(), t.end());
        return t;
    }
};

const float kTol = 1.5f / 60;

TEST_F(MagicEffectsTest, ACellMagicWithNothingToStrikeGivesItsChargeBack) {
    MakeBoard(4, 1, "0KT0", "...A");
    Freeze();
    EXPECT_FALSE(board->ApplyMagic(3, 0));  // nothing armed: an ordinary click
    for (int magic : {MAGIC_HAMMER, MAGIC_SNOWFLAKE, MAGIC_FOUR, MAGIC_STAR, MAGIC_TRIDENT}) {
        for (int col : {0, 1, 2}) {  // an empty cell, the crab, the chest
            SCOPED_TRACE(std::string(g_Magics[magic].name) + " on column " + std::to_string(col));
            CMagicEntity* b = ArmQuietly(magic);
            EXPECT_TRUE(board->ApplyMagic(col, 0));
            EXPECT_FALSE(b->m_bArmed);
            EXPECT_EQ(b->m_pCursor, nullptr);
            EXPECT_EQ(data->m_Progress.puzzles[magic], g_Magics[magic].required);
        }
    }
    Run(3.0f);
    EXPECT_TRUE(strikes.empty());
    EXPECT_NE(board->GetItem(3, 0), nullptr);
}

TEST_F(MagicEffectsTest, HammerStrikesThePressedTileAfterThreeTenths) {
    UseSounds({"MagicUse"});
    MakeBoard(3, 1, "000", "ABA");
    StartPlay();
    CMagicEntity* hammer = Arm(MAGIC_HAMMER);
    EXPECT_TRUE(board->ApplyMagic(1, 0));
    EXPECT_FALSE(hammer->m_bArmed);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 0);
    EXPECT_EQ(Played(), std::set<std::string>{"MagicUse"});
    Run(0.6f);
    EXPECT_EQ(StruckTags(), std::vector<std::string>{"1,0"});
    EXPECT_NEAR(StrikeTime("1,0"), 0.3f, kTol);

    // A tile that has begun to appear again by then shrugs it off.
    Arm(MAGIC_HAMMER);
    CItemEntity* tile = board->GetItem(0, 0);
    EXPECT_TRUE(board->ApplyMagic(0, 0));
    tile->StartAppear(0);
    Run(0.6f);
    EXPECT_EQ(strikes.size(), 1u);
    EXPECT_EQ(board->GetItem(0, 0), tile);
}

TEST_F(MagicEffectsTest, ClockWinsBackFiftySecondsAsSoonAsItIsArmed) {
    const struct {
        float elapsed, after;
    } cases[] = {{70, 20}, {50, 0}, {10, 0}};
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        board->m_fElapsed = c.elapsed;
        data->m_Progress.puzzles[MAGIC_CLOCK] = 20;
        CMagicEntity* clockButton = Button(MAGIC_CLOCK);
        clockButton->OnLeftButton(true);  // armed and applied within the press
        EXPECT_FLOAT_EQ(board->m_fElapsed, c.after);
        EXPECT_FALSE(clockButton->m_bArmed);
        EXPECT_EQ(data->m_Progress.puzzles[MAGIC_CLOCK], 0);
        clockButton->OnLeftButton(false);  // the release changes nothing
        EXPECT_FLOAT_EQ(board->m_fElapsed, c.after);
        EXPECT_EQ(data->m_Progress.puzzles[MAGIC_CLOCK], 0);
    }
}

TEST_F(MagicEffectsTest, MeteorsFallOnUpToFiveDistinctTiles) {
    const struct {
        const char* grid;
        const char* tiles;
        size_t struck;
    } cases[] = {{"K000T", ".AAB.", 3}, {"0000000", "ABABABA", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiles);
        strikes.clear();
        hgeTest::SeedAll(5);
        const int cols = int(std::string(c.grid).size());
        MakeBoard(cols, 1, c.grid, c.tiles);
        Freeze();
        ArmQuietly(MAGIC_METEOR);
        EXPECT_TRUE(board->ApplyMagic(0, 0));
        Run(1.0f);
        std::vector<std::string> tags = SortedTags();
        EXPECT_EQ(tags.size(), c.struck);
        EXPECT_EQ(std::unique(tags.begin(), tags.end()), tags.end());
        for (const SStrike& s : strikes) EXPECT_NEAR(s.time, 0.8f, kTol);
        board->Kill();
        Run(0.1f);
    }
}

TEST_F(MagicEffectsTest, HarpRedrawsEveryIdleTileWithoutAStoneNearestFirst) {
    UseSounds({"MagicUse"});
    // Columns 2 and 3 lie at the same distance from the harp button.
    MakeBoard(6, 1, "0S00KT", "AAAB..");
    board->SetPos(355.0f, 100.0f);
    Freeze();
    std::vector<CItemEntity*> before;
    for (int c = 0; c < 6; ++c) before.push_back(board->GetItem(c, 0));
    before[0]->Hit();  // dying when the harp sounds
    ArmQuietly(MAGIC_HARP);
    EXPECT_TRUE(board->ApplyMagic(0, 0));
    EXPECT_EQ(Played(), std::set<std::string>{"MagicUse"});

    for (int c : {0, 1, 4, 5}) EXPECT_EQ(board->GetItem(c, 0), before[size_t(c)]) << c;
    EXPECT_NE(board->GetStone(1, 0), nullptr);
    CItemEntity* fresh[2] = {board->GetItem(2, 0), board->GetItem(3, 0)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(fresh[i], before[size_t(2 + i)]);
        EXPECT_TRUE(before[size_t(2 + i)]->m_bDead);
        ASSERT_NE(fresh[i]->m_pAppear, nullptr);
    }
    EXPECT_FLOAT_EQ(fresh[0]->m_pAppear->m_fDuration, fresh[1]->m_pAppear->m_fDuration);
    EXPECT_EQ(strikes.size(), 1u);  // only the hit before: the harp strikes nothing
    Run(2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(fresh[i]->IsIdle());
        EXPECT_FLOAT_EQ(fresh[i]->m_fAlpha, 1.0f);
    }
}

TEST_F(MagicEffectsTest, HarpWithoutUnitsLeavesTheTilesInPlace) {
    MakeBoard(2, 1, "00", "AB");
    Freeze();
    CItemEntity* a = board->GetItem(0, 0);
    CItemEntity* b = board->GetItem(1, 0);
    for (SUnitRecord* u : board->m_Units) delete u;
    board->m_Units.clear();
    ArmQuietly(MAGIC_HARP);
    EXPECT_TRUE(board->ApplyMagic(0, 0));
    EXPECT_EQ(board->GetItem(0, 0), a);
    EXPECT_EQ(board->GetItem(1, 0), b);
    EXPECT_FALSE(a->m_bDead || b->m_bDead);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HARP], 0);  // spent all the same
}

TEST_F(MagicEffectsTest, HarpDropsTheSwapOfATileItReplaces) {
    const struct {
        const char* grid;
        bool cleared;
    } cases[] = {{"000S", true}, {"SS0S", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        CReplaceField* swapBoard = Add(new CReplaceField(&rec));
        swapBoard->m_Units.push_back(NewUnit('A', "UnitPearl"));
        SStoneRecord* stone = new SStoneRecord;
        stone->code = 'S';
        swapBoard->m_StoneKinds.push_back(stone);
        swapBoard->SetBoardSize(4, 1);
        ApplyBoardGrid(swapBoard, c.grid);
        for (int col = 0; col < 4; ++col) swapBoard->AddUnitItem(col, 0, swapBoard->m_Units[0]);
        swapBoard->m_nCellsAppearing = -1;
        swapBoard->BuildMagicBar();
        swapBoard->m_nSwapCol1 = 0, swapBoard->m_nSwapRow1 = 0;
        swapBoard->m_nSwapCol2 = 1, swapBoard->m_nSwapRow2 = 0;
        swapBoard->m_MagicButtons[MAGIC_HARP]->SetArmed(true);
        EXPECT_TRUE(swapBoard->ApplyMagic(0, 0));
        EXPECT_EQ(swapBoard->m_nSwapCol1 == -1 && swapBoard->m_nSwapCol2 == -1, c.cleared);
        swapBoard->Kill();
        Run(0.1f);
    }
}

TEST_F(MagicEffectsTest, SnowflakeFreezesThePressedRowOutwardFromThePressedCell) {
    MakeBoard(8, 1, "00000-00", "AAAAA.AA");
    Freeze();
    board->GetItem(1, 0)->StartAppear(0);  // busy when the snow falls: skipped
    ArmQuietly(MAGIC_SNOWFLAKE);
    EXPECT_TRUE(board->ApplyMagic(3, 0));
    Run(2.2f);
    const struct {
        const char* tag;
        float time;
    } expected[] = {{"3,0", 1.0f}, {"2,0", 1.2f}, {"4,0", 1.2f}, {"0,0", 1.6f}, {"6,0", 1.6f}, {"7,0", 1.8f}};
    EXPECT_EQ(strikes.size(), 6u);
    for (const auto& e : expected) EXPECT_NEAR(StrikeTime(e.tag), e.time, kTol) << e.tag;
    EXPECT_LT(StrikeTime("1,0"), 0);
}

TEST_F(MagicEffectsTest, FourSendsFlamesToTheEdgesAndHolesAcrossEmptyCells) {
    MakeBoard(5, 3,
              "00000"
              "0-000"
              "00000",
              "AAAAA"
              "A.B.A"
              "AAAAA");
    Freeze();
    ArmQuietly(MAGIC_FOUR);
    EXPECT_TRUE(board->ApplyMagic(2, 1));
    EXPECT_EQ(Live<CFlame>().size(), 4u);
    Run(1.0f);
    // Left: the hole next door stops it at the pressed cell. Right: over the
    // empty cell to the edge. Up and down: one cell each.
    EXPECT_EQ(SortedTags(), (std::vector<std::string>{"2,0", "2,1", "2,2", "4,1"}));
    EXPECT_NEAR(StrikeTime("2,1"), 0, kTol);
    // At 300 px/s, one cell every 1/6 s (the mover reports each arrival a frame late).
    EXPECT_NEAR(StrikeTime("2,0"), 1.0f / 6, 2 * kTol);
    EXPECT_NEAR(StrikeTime("4,1"), 2.0f / 6, 3 * kTol);
    Run(2.0f);
    EXPECT_TRUE(Live<CFlame>().empty());
}

TEST_F(MagicEffectsTest, StarThrowsAtEveryTileOfThePressedKind) {
    UseSounds({"MagicUse"});
    const struct {
        int col, row;
        std::vector<std::string> struck;
    } cases[] = {
        {0, 0, {"0,0", "1,1", "2,0", "2,1"}},  // the pressed tile at once, then by flight length
        {3, 1, {"3,1"}},                       // the only one of its kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        strikes.clear();
        MakeBoard(4, 2, "00000000", "ABAB" "BAAC");
        Freeze();
        ArmQuietly(MAGIC_STAR);
        EXPECT_TRUE(board->ApplyMagic(c.col, c.row));
        Run(0.5f);
        EXPECT_EQ(StruckTags().size(), c.struck.size());
        std::vector<std::string> byTime = StruckTags();
        EXPECT_EQ(byTime, c.struck);
        EXPECT_TRUE(Played().empty());  // the star's own sound is not among the game's sounds
        board->Kill();
        Run(0.1f);
    }
}

TEST_F(MagicEffectsTest, TridentSweepsTheOnBoardCellsOfItsPatternOneEveryThirdOfASecond) {
    hgeTest::SeedAll(11);
    MakeBoard(3, 3, "000000000", "ABCDABCDA");
    Freeze();
    ArmQuietly(MAGIC_TRIDENT);
    EXPECT_TRUE(board->ApplyMagic(0, 0));
    ASSERT_EQ(Live<CSpiralEntity>().size(), 1u);
    Run(3.0f);
    // Every cell within three steps of the corner; (2, 2) is four away.
    EXPECT_EQ(SortedTags(), (std::vector<std::string>{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "2,0", "2,1"}));
    for (size_t i = 0; i < strikes.size(); ++i) EXPECT_NEAR(strikes[i].time, i * 3.0f / 9, kTol) << i;
}

}  // namespace
