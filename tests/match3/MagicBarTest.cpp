// The magic bar: opening with solved puzzles, the units that charge it,
// charging up to the target, arming and giving back, rebuilding, and what an
// armed charge becomes when the field is stored or taken down.
#include <climits>
#include "MagicTestEnv.h"
#include "framework/SpriteEntity.h"
#include "platform/TestControl.h"

using namespace CORVFramework;
using namespace magictest;

namespace {

class MagicBarTest : public MagicEnv {};

TEST_F(MagicBarTest, SolvedPuzzlesOpenTheirMagicsAndTheFirstUnitOfEachNumberChargesIt) {
    const int slots[8] = {-1, 0, 5, -1, -1, -1, -1, -1};
    for (int i = 0; i < 8; ++i) data->m_Progress.puzzles[i] = slots[i];
    MakeBoard(3, 1, "000", "ABC");
    board->m_Units[0]->magic = 2;  // A charges the clock ...
    board->m_Units[1]->magic = 2;  // ... and B, later in the file, does not
    board->m_Units[2]->magic = 1;  // C would charge the hammer, which is closed
    board->m_Units[3]->magic = 3;  // D charges the meteor
    StartPlay();

    ASSERT_EQ(board->m_MagicButtons.size(), 8u);
    const int codes[8] = {-1, 'A', 'D', -1, -1, -1, -1, -1};
    const int targets[8] = {20, 20, 20, 25, 25, 30, 35, 35};
    for (int i = 0; i < 8; ++i) {
        CMagicEntity* b = Button(i);
        SCOPED_TRACE(g_Magics[i].name);
        EXPECT_EQ(b->m_sName, g_Magics[i].name);
        EXPECT_EQ(b->m_bOpen, slots[i] >= 0);
        EXPECT_EQ(b->m_nUnitCode, codes[i]);
        EXPECT_EQ(b->m_nRequired, targets[i]);
        EXPECT_FLOAT_EQ(b->GetAbsX(), 285.0f + 65 * i);
        EXPECT_FLOAT_EQ(b->GetAbsY(), 560.0f);
        EXPECT_FLOAT_EQ(b->GetEffectiveLayer(), 10.0f);
        EXPECT_FLOAT_EQ(b->m_Rect.x1, 285.0f + 65 * i - 32);
        EXPECT_FLOAT_EQ(b->m_Rect.y2 - b->m_Rect.y1, 77.0f);
        EXPECT_FLOAT_EQ(b->m_fAlpha, 1.0f);  // faded in
    }
    float xy[2] = {0, 0};
    EXPECT_TRUE(board->GetFlyTarget('A', xy));
    EXPECT_FLOAT_EQ(xy[0], Button(1)->m_fX);
    EXPECT_FLOAT_EQ(xy[1], 460.0f);  // 560 on screen, the board at y 100
    EXPECT_FALSE(board->GetFlyTarget('B', xy));
    EXPECT_FALSE(board->GetFlyTarget('C', xy));

    // A closed magic takes no charge.
    Button(0)->AddCharge(1);
    board->OnItemCollected('C');
    EXPECT_EQ(data->m_Progress.puzzles[0], -1);
}

TEST_F(MagicBarTest, BuildingTheBarAgainReplacesIt) {
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    std::vector<CMagicEntity*> first = board->m_MagicButtons;
    board->BuildMagicBar();
    for (CMagicEntity* b : first) EXPECT_TRUE(b->m_bDead);
    Run(0.1f);
    EXPECT_EQ(Live<CMagicEntity>().size(), 8u);
    EXPECT_EQ(board->m_MagicButtons.size(), 8u);
}

TEST_F(MagicBarTest, TilesOfTheBoundUnitFlyInAndChargeNoFurtherThanTheTarget) {
    UseSounds({"MagicFill", "MagicAct"});
    data->m_Progress.puzzles[MAGIC_FOUR] = 29;
    MakeBoard(3, 1, "000", "AAB");
    board->m_Units[0]->magic = MAGIC_FOUR + 1;
    StartPlay();
    CMagicEntity* four = Button(MAGIC_FOUR);
    EXPECT_TRUE(four->m_pGlow->m_bHidden);

    // Both tiles of A set off while one is still missing; B has no button.
    for (int c = 0; c < 3; ++c) board->GetItem(c, 0)->Hit();
    EXPECT_TRUE(board->GetItem(0, 0)->m_bFlying && board->GetItem(1, 0)->m_bFlying);
    EXPECT_FALSE(board->GetItem(2, 0)->m_bFlying);
    Played();
    Run(1.5f);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_FOUR], 30);
    EXPECT_EQ(Played(), (std::set<std::string>{"MagicFill", "MagicAct"}));
    EXPECT_FALSE(four->m_pGlow->m_bHidden);
    EXPECT_FALSE(four->m_pGlow->m_bPaused);
    float xy[2];
    EXPECT_FALSE(board->GetFlyTarget('A', xy));  // full: its tiles die now
}

TEST_F(MagicBarTest, APressArmsAFullMagicAndASecondOneGivesTheChargeBack) {
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    CMagicEntity* hammer = Button(MAGIC_HAMMER);

    // Not full: a press changes nothing.
    data->m_Progress.puzzles[MAGIC_HAMMER] = 19;
    hammer->OnLeftButton(true);
    EXPECT_FALSE(hammer->m_bArmed);

    data->m_Progress.puzzles[MAGIC_HAMMER] = 20;
    board->m_bPlaying = 0;  // before play, after an outcome: ignored
    hammer->OnLeftButton(true);
    EXPECT_FALSE(hammer->m_bArmed);
    board->m_bPlaying = 1;

    hammer->OnLeftButton(true);
    hammer->OnLeftButton(false);
    EXPECT_TRUE(hammer->m_bArmed);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 0);
    ASSERT_NE(hammer->m_pCursor, nullptr);
    EXPECT_FLOAT_EQ(hammer->m_pCursor->GetEffectiveLayer(), 100.0f);
    EXPECT_TRUE(hammer->m_pGlow->m_bHidden);
    CSpriteEntity* cursor = hammer->m_pCursor;

    hammer->OnLeftButton(true);
    hammer->OnLeftButton(false);
    EXPECT_FALSE(hammer->m_bArmed);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 20);
    EXPECT_EQ(hammer->m_pCursor, nullptr);
    EXPECT_TRUE(cursor->m_bDead);
    EXPECT_FALSE(hammer->m_pGlow->m_bHidden);
}

TEST_F(MagicBarTest, PressingAnyOtherButtonCancelsTheArmedMagicWithoutLoss) {
    data->m_Progress.puzzles[MAGIC_STAR] = 3;
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    CMagicEntity* hammer = Arm(MAGIC_HAMMER);
    ASSERT_TRUE(hammer->m_bArmed);
    CMagicEntity* star = Button(MAGIC_STAR);
    star->OnLeftButton(true);
    EXPECT_FALSE(hammer->m_bArmed);
    EXPECT_EQ(hammer->m_pCursor, nullptr);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 20);
    EXPECT_FALSE(star->m_bArmed);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_STAR], 3);

    // A closed button cancels too.
    data->m_Progress.puzzles[MAGIC_CLOCK] = -1;
    board->BuildMagicBar();
    hammer = Arm(MAGIC_HAMMER);
    Button(MAGIC_CLOCK)->OnLeftButton(true);
    EXPECT_FALSE(hammer->m_bArmed);
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 20);
}

TEST_F(MagicBarTest, TheMouseArmsAButtonAndTheCursorFollowsIt) {
    data->m_Progress.puzzles[MAGIC_METEOR] = 7;
    data->m_Progress.puzzles[MAGIC_CLOCK] = INT_MAX;  // a damaged save: drawn full, never overflowing
    MakeBoard(2, 1, "00", "AB");
    board->m_Units[0]->magic = MAGIC_METEOR + 1;
    StartPlay();
    CMagicEntity* trident = Button(MAGIC_TRIDENT);
    data->m_Progress.puzzles[MAGIC_TRIDENT] = 35;

    hgeTest::PushMouseMove(285 + 65 * 7 + 30, 560 + 36);  // inside the 64 x 77 hit area
    ASSERT_TRUE(eng->Step(1));
    hgeTest::PushMouseButton(HGEK_LBUTTON, true);
    ASSERT_TRUE(eng->Step(1));
    hgeTest::PushMouseButton(HGEK_LBUTTON, false);
    ASSERT_TRUE(eng->Step(1));
    EXPECT_TRUE(trident->m_bArmed);
    ASSERT_NE(trident->m_pCursor, nullptr);

    hgeTest::PushMouseMove(400, 300);
    ASSERT_TRUE(eng->Step(2));
    EXPECT_FLOAT_EQ(trident->m_pCursor->m_fX, 400.0f);
    EXPECT_FLOAT_EQ(trident->m_pCursor->m_fY, 300.0f);
}

TEST_F(MagicBarTest, StoringTheFieldGivesAnArmedChargeBackFirst) {
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    CMagicEntity* hammer = Arm(MAGIC_HAMMER);
    ASSERT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 0);
    SFieldRecord* record = board->CreateRecord();
    SMatch3Record* saved = dynamic_cast<SMatch3Record*>(record);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->progress.puzzles[MAGIC_HAMMER], 20);
    EXPECT_FALSE(hammer->m_bArmed);
    EXPECT_EQ(hammer->m_pCursor, nullptr);
    EXPECT_FALSE(hammer->m_pGlow->m_bHidden);
    delete record;
}

// The field taken down with a magic still armed: the charge comes back only
// into a slot that is still open (a lost life reloads the progress first).
TEST_F(MagicBarTest, ALateRefundNeverOpensAClosedMagic) {
    const struct {
        int slotWhenTakenDown;
        int expected;
    } cases[] = {{0, 20}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slotWhenTakenDown);
        MakeBoard(2, 1, "00", "AB");
        StartPlay();
        Arm(MAGIC_HAMMER);
        data->m_Progress.puzzles[MAGIC_HAMMER] = c.slotWhenTakenDown;
        board->Kill();
        Run(0.2f);
        EXPECT_TRUE(Live<CMagicEntity>().empty());
        EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], c.expected);
    }
}

TEST_F(MagicBarTest, ASolvedPuzzleRebuildsTheBarWithItsMagicOpenAndKeepsAnArmedCharge) {
    data->m_Progress.puzzles[MAGIC_METEOR] = -1;
    MakeBoard(2, 1, "00", "AB");
    board->m_Units[1]->magic = MAGIC_METEOR + 1;
    StartPlay();
    Arm(MAGIC_HAMMER);
    std::vector<CMagicEntity*> old = board->m_MagicButtons;
    ASSERT_FALSE(Button(MAGIC_METEOR)->m_bOpen);

    data->m_Progress.puzzles[MAGIC_METEOR] = 0;
    board->ReopenMagicBar(MAGIC_METEOR);
    for (CMagicEntity* b : old) EXPECT_TRUE(b->m_bDead);
    EXPECT_EQ(board->m_nOpenedMagic, MAGIC_METEOR);
    ASSERT_EQ(board->m_MagicButtons.size(), 8u);
    EXPECT_TRUE(Button(MAGIC_METEOR)->m_bOpen);
    EXPECT_EQ(Button(MAGIC_METEOR)->m_nUnitCode, 'B');
    EXPECT_EQ(Button(MAGIC_METEOR)->GetCharge(), 0);
    // The armed hammer is full again on the new bar, glowing and not armed.
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 20);
    EXPECT_FALSE(Button(MAGIC_HAMMER)->m_bArmed);
    EXPECT_FALSE(Button(MAGIC_HAMMER)->m_pGlow->m_bHidden);
    EXPECT_FLOAT_EQ(Button(0)->m_fAlpha, 0.0f);  // the new bar fades in
    Run(1.1f);
    EXPECT_FLOAT_EQ(Button(0)->m_fAlpha, 1.0f);
    EXPECT_EQ(Button(0)->m_pFadeIn, nullptr);
    EXPECT_EQ(Live<CMagicEntity>().size(), 8u);
}

TEST_F(MagicBarTest, ClosingTheBoardFadesTheBarOutAndAnArmedChargeSurvivesIt) {
    MakeBoard(2, 1, "00", "AB");
    StartPlay();
    Arm(MAGIC_HAMMER);
    std::vector<CMagicEntity*> bar = board->m_MagicButtons;
    board->Close();
    EXPECT_TRUE(board->m_MagicButtons.empty());
    Run(0.5f);
    EXPECT_NEAR(bar[0]->m_fAlpha, 0.5f, 0.05f);
    Run(0.7f);
    EXPECT_TRUE(Live<CMagicEntity>().empty());
    EXPECT_EQ(data->m_Progress.puzzles[MAGIC_HAMMER], 20);
}

}  // namespace
