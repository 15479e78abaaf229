// The bricks field: which bricks are free, the pair flow and its score texts,
// bricks with collectibles, the hint countdown, the end tests and their order,
// closing, and what is ignored once the field is decided.
#include <algorithm>
#include "BricksTestEnv.h"
#include "framework/StringManager.h"
#include "gamedata/GameData.h"

using namespace CORVFramework;
using namespace brickstest;

namespace {

// The brick with the greater depth covers the other where they overlap, and a covered brick is not
// free; equal depths cover neither. The cases show a brick to be 50 by 64: an offset of 50 across
// or 64 down merely touches, while 49 and 63 together still overlap by one pixel.
TEST_F(BricksEnv, FreeUnlessADeeperDrawnBrickOverlaps) {
    struct Case {
        const char* what;
        float x, y, depth;  // the second brick; the first is at (100, 100), depth 1
        bool firstFree, secondFree;
    };
    const Case cases[] = {
        {"overlapping, drawn above", 110, 110, 2, false, true},
        {"overlapping, drawn below", 110, 110, 0, true, false},
        {"overlapping, equal depth", 110, 110, 1, true, true},
        {"touching on the right, above", 150, 100, 2, true, true},
        {"touching below, above", 100, 164, 2, true, true},
        {"one pixel into it, above", 149, 163, 2, false, true},
    };
    for (const Case& c : cases) {
        CBricksField* f = MakeField();
        CBrickEntity* a = f->AddBrick('A', 0, 100, 100, 1);
        CBrickEntity* b = f->AddBrick('B', 0, c.x, c.y, c.depth);
        EXPECT_EQ(a->IsFree(), c.firstFree) << c.what;
        EXPECT_EQ(b->IsFree(), c.secondFree) << c.what;
        Drop(f);
    }

    // A vanishing blocker still covers until the entity manager has deleted it.
    CBricksField* f = MakeField();
    CBrickEntity* under = f->AddBrick('A', 0, 100, 100, 1);
    CBrickEntity* over = f->AddBrick('B', 0, 120, 120, 2);
    over->Destroy();
    bool coveredWhileDying = true;
    // Runs frame by frame until the blocker is marked dead, at most 120 frames, and gathers
    // whether the lower brick was covered after each one. The assert below tells a real death from
    // a loop that ran out.
    for (int i = 0; i < 120 && !over->m_bDead; ++i) {
        Tick(1, kFrame);
        coveredWhileDying = coveredWhileDying && !under->IsFree();
    }
    ASSERT_TRUE(over->m_bDead);
    EXPECT_TRUE(coveredWhileDying);
    EXPECT_FALSE(under->IsFree()) << "dead, not yet deleted";
    // This frame deletes the blocker, so over dangles from here on and must not be read again.
    Tick(1, kFrame);
    EXPECT_TRUE(under->IsFree());
}

TEST_F(BricksEnv, MouseOpensOnlyFreeBricks) {
    CBricksField* f = MakeField();
    CBrickEntity* under = f->AddBrick('A', 0, 100, 100, 1);
    CBrickEntity* over = f->AddBrick('B', 0, 130, 100, 2);
    f->AddBrick('B', 0, 300, 100, 0);  // a pair is left: the field plays on
    eng->Step(70);  // the bricks have appeared
    // The part of the lower brick that shows: it is not free, so nothing opens.
    ClickAt(under->GetAbsX() - 20, under->GetAbsY());
    EXPECT_FALSE(under->m_bOpen);
    EXPECT_EQ(f->m_pFirst, nullptr);
    Click(over);
    EXPECT_TRUE(over->m_bOpen);
    EXPECT_EQ(f->m_pFirst, over);
    EXPECT_FALSE(over->m_pFace->m_bHidden);
}

// The n-th like pair in a row pays 20 times n: 20, 40, 60, 80 and 100 make the 300 of the last
// step. The word before the points grows up to the fourth pair and then stays. Each step takes
// 0.75 s, inside the two quiet seconds that would end the row.
TEST_F(BricksEnv, PairsScoreMoreInARowAndUnlikeOnesClose) {
    CBricksField* f = MakeField();
    const char pairs[] = "AABBCCAABBCCAA";
    std::vector<CBrickEntity*> b;
    // Seven bricks to a row, 60 apart across and 70 down, so no 50 by 64 brick overlaps another
    // and all fourteen are free.
    for (int i = 0; pairs[i]; ++i) b.push_back(f->AddBrick(pairs[i], 0, 60.0f * float(i % 7), 70.0f * float(i / 7), 0));
    Seconds(1.1f);

    struct Step {
        int first, second;
        const char* text;  // the newest score text; "" for none
        int score;         // the running score after it
    };
    const Step steps[] = {
        {0, 1, "+20", 20},
        {2, 3, "Great!\n+40", 60},
        {4, 5, "Excellent!\n+60", 120},
        {6, 7, "Incredible!\n+80", 200},
        {8, 9, "Incredible!\n+100", 300},
    };
    for (const Step& s : steps) {
        // The two waits bracket the removal: 0.65 s after the second click both bricks still
        // stand, at 0.75 s they are vanishing and the points are in.
        f->OnBrickClicked(b[s.first]);
        f->OnBrickClicked(b[s.second]);
        Seconds(0.65f);
        EXPECT_FALSE(b[s.first]->m_bDestroying) << "the pair waits for both trails";
        Seconds(0.1f);
        EXPECT_TRUE(b[s.first]->m_bDestroying && b[s.second]->m_bDestroying);
        EXPECT_EQ(ComboTexts(f).back(), s.text);
        EXPECT_EQ(data->m_Progress.score, s.score);
    }
    // The text rises from the second brick of the pair.
    CEntity* text = nullptr;
    for (CEntity* c : f->m_Children)
        if (c->m_sName == "ComboText") text = c;
    EXPECT_FLOAT_EQ(text->m_fX, b[9]->m_fX);

    // Unlike bricks close again; the next pair starts from 20.
    f->OnBrickClicked(b[10]);  // C
    f->OnBrickClicked(b[12]);  // A
    Seconds(0.8f);
    EXPECT_FALSE(b[10]->m_bOpen || b[12]->m_bOpen);
    EXPECT_TRUE(b[10]->m_pFace->m_bHidden);
    EXPECT_EQ(f->m_nCombo, 0);
    // This leaves the two C bricks, 10 and 11, so the field still has a like pair and is not
    // decided during the quiet wait below.
    f->OnBrickClicked(b[12]);
    f->OnBrickClicked(b[13]);
    Seconds(0.8f);
    EXPECT_EQ(ComboTexts(f).back(), "+20");
    EXPECT_EQ(data->m_Progress.score, 320);

    // Two quiet seconds end the combo as well.
    Seconds(2.1f);
    EXPECT_EQ(f->m_nCombo, 0);
}

// With no table the word before the points comes out empty, but the exclamation mark, the line
// break and the points must still be there. The second pair is the one to look at, since the first
// in a row has no word.
TEST_F(BricksEnv, ComboLineWithoutAStringTableKeepsThePoints) {
    CBricksField* f = MakeField();
    std::vector<CBrickEntity*> b;
    for (int i = 0; i < 4; ++i) b.push_back(f->AddBrick(i < 2 ? 'A' : 'B', 0, 60.0f * float(i), 0, 0));
    CStringManager* table = eng->m_pStringManager;
    eng->m_pStringManager = nullptr;
    for (int i = 0; i < 4; i += 2) {
        f->OnBrickClicked(b[i]);
        f->OnBrickClicked(b[i + 1]);
        Seconds(0.8f);
    }
    eng->m_pStringManager = table;
    EXPECT_EQ(ComboTexts(f).back(), "!\n+40");
}

// Follows m_pHintTimer through the clicks: the first brick leaves it alone, the second sets it to
// zero. A brick with a collectible is outside the two-brick limit and opens while an unlike pair
// still lies open.
TEST_F(BricksEnv, HintCountdownAndTheThirdBrick) {
    CBricksField* f = MakeField();
    CBrickEntity* a1 = f->AddBrick('A', 0, 0, 0, 0);
    CBrickEntity* b1 = f->AddBrick('B', 0, 60, 0, 0);
    CBrickEntity* c1 = f->AddBrick('C', 0, 120, 0, 0);
    CBrickEntity* life = f->AddBrick('A', BONUS_LIFE, 180, 0, 0);
    Seconds(3.0f);
    const float before = f->m_pHintTimer->m_fTime;
    f->OnBrickClicked(a1);
    EXPECT_FLOAT_EQ(f->m_pHintTimer->m_fTime, before) << "the first brick leaves the countdown running";
    f->OnBrickClicked(b1);
    EXPECT_FLOAT_EQ(f->m_pHintTimer->m_fTime, 0.0f);
    Seconds(0.2f);
    f->OnBrickClicked(c1);
    EXPECT_FALSE(c1->m_bOpen) << "a third brick stays shut";
    EXPECT_FLOAT_EQ(f->m_pHintTimer->m_fTime, 0.0f);
    f->OnBrickClicked(life);
    EXPECT_TRUE(life->m_bOpen) << "a brick with a collectible opens even now";
    EXPECT_EQ(data->m_ArtefactEntities.size(), 1u);
    EXPECT_TRUE(life->m_pFace->m_bHidden);
    data->CommitArtefactEntities();
}

// Times count from the field's making, where the countdown starts. The first windows are read at
// 1.1 s. The next waits lead to 7.9 s and 8.1 s, on either side of the wiggle's start, then to
// 12.1 s, just past its end, and to 23.1 s, inside the second wiggle, which starts at 15 + 8 = 23
// s.
TEST_F(BricksEnv, IdleHintWigglesAPairAndHelpsOpenOnce) {
    CBricksField* f = MakeField();
    f->m_HelpNames = {"destroy_object", "time_bricks", "bricks_help", "stone_destroy"};
    CBrickEntity* a1 = f->AddBrick('A', 0, 0, 0, 0);
    CBrickEntity* a2 = f->AddBrick('A', 0, 200, 0, 0);
    Seconds(0.5f);
    EXPECT_TRUE(Hints().empty()) << "no help while bricks still appear";
    Seconds(0.6f);
    std::vector<CHintScreen*> hints = Hints();
    ASSERT_EQ(hints.size(), 2u);  // the pair, then the clock on the next frame
    EXPECT_EQ(hints[0]->m_TextKeys, std::vector<std::string>{"HELP_BRICK"});
    const float xs[2] = {hints[0]->m_Target1[0], hints[0]->m_Target2[0]};
    EXPECT_TRUE((xs[0] == a1->GetAbsX() && xs[1] == a2->GetAbsX()) || (xs[0] == a2->GetAbsX() && xs[1] == a1->GetAbsX()));
    EXPECT_EQ(hints[1]->m_TextKeys, std::vector<std::string>{"HELP_TIME"});
    EXPECT_FLOAT_EQ(hints[1]->m_Target1[0], 55.0f);
    // Four names give three entries while two windows have opened, so m_HelpShown has a place for
    // each known help, opened or not.
    EXPECT_EQ(f->m_HelpShown.size(), 3u) << "names the field does not know are passed over";

    // 8 s after the start of the countdown the pair wiggles, and the third help opens with it.
    Seconds(8.0f - 1.1f - 0.1f);
    EXPECT_TRUE(a1->m_pShaker->m_bPaused);
    Seconds(0.2f);
    EXPECT_FALSE(a1->m_pShaker->m_bPaused);
    EXPECT_FALSE(a2->m_pShaker->m_bPaused);
    EXPECT_EQ(Hints().size(), 3u);
    EXPECT_TRUE(f->IsHelpShown(BRICKS_HELP_HINT));
    Seconds(4.0f);
    EXPECT_TRUE(a1->m_pShaker->m_bPaused) << "the wiggle ends at 12 s";
    // The countdown loops every 15 s; a click stops a wiggle at once.
    Seconds(11.0f);
    EXPECT_FALSE(a1->m_pShaker->m_bPaused);
    EXPECT_EQ(Hints().size(), 3u) << "each help opens once";
    f->OnBrickClicked(a1);
    f->OnBrickClicked(a2);
    EXPECT_TRUE(a1->m_pShaker->m_bPaused && a2->m_pShaker->m_bPaused);
    EXPECT_FLOAT_EQ(a1->m_fX, 0.0f) << "back at rest";
}

// A brick with a collectible needs no partner: one click releases the collectible and the brick
// vanishes. The field is then empty, yet the win is held back until the collectible has landed and
// been counted.
TEST_F(BricksEnv, ContentBrickReleasesItsCollectibleAndTheWinWaitsForIt) {
    CBricksField* f = MakeField();
    CBrickEntity* heart = f->AddBrick('B', BONUS_LIFE, 0, 0, 0);
    Seconds(1.1f);
    f->OnBrickClicked(heart);
    ASSERT_EQ(data->m_ArtefactEntities.size(), 1u);
    EXPECT_EQ(data->m_ArtefactEntities[0]->m_nKind, BONUS_LIFE);
    Tick(1, kFrame);
    EXPECT_TRUE(heart->m_bDestroying) << "a fresh trail has nothing alive: it goes at once";
    Seconds(0.7f);
    EXPECT_TRUE(f->m_Bricks.empty());
    EXPECT_TRUE(rec.events.empty()) << "the heart still flies";
    for (int i = 0; i < 600 && !data->m_ArtefactEntities.empty(); ++i) Tick(1, kFrame);
    EXPECT_EQ(data->m_Progress.lives, 4);
    Tick(2, kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"won"});
}

// The brick waits until its trail has nothing alive. A trail without a particle system has to
// count as finished, or the brick would stay open and the field could not empty.
TEST_F(BricksEnv, ContentBrickWhoseTrailCouldNotLoadStillGoes) {
    CBricksField* f = MakeField();
    CBrickEntity* jewel = f->AddBrick('B', BONUS_JEWEL_2, 0, 0, 0);
    f->AddBrick('A', 0, 100, 0, 0);
    f->AddBrick('A', 0, 200, 0, 0);
    f->OnBrickClicked(jewel);
    ASSERT_NE(jewel->m_pTrail, nullptr);
    delete jewel->m_pTrail->m_pSystem;  // as when its preset is missing
    jewel->m_pTrail->m_pSystem = nullptr;
    Tick(2, kFrame);
    EXPECT_TRUE(jewel->m_bDestroying);
    data->CommitArtefactEntities();
}

// The first test that applies decides, in this order: empty field, clock, moves. A limit of 0 is
// over at once, so it shows that an empty field still wins and that AB is lost by time though it
// has no move either. With no life left, the loss becomes game-over.
TEST_F(BricksEnv, EndTestsInOrder) {
    struct Case {
        const char* what;
        float limit;
        int lives;
        const char* bricks;  // letters at 0, 60, 120 ... (side by side); '*' is A right over the previous brick
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"nothing left: won before the clock", 0, 3, "", {"won"}},
        {"out of time before out of moves", 0, 3, "AB", {"lost:TIME_OUT"}},
        {"no like pair", 100, 3, "AB", {"lost:NO_COMBINATION"}},
        {"no like pair, no life left", 100, 0, "AB", {"game-over"}},
        {"the only pair lies one over the other", 100, 3, "BA*", {"lost:NO_COMBINATION"}},
        {"a free pair", 100, 3, "ABA", {}},
    };
    for (const Case& c : cases) {
        data->m_Progress.lives = c.lives;
        CBricksField* f = MakeField(c.limit);
        float x = 0;
        // Plain letters go 60 apart and so lie free. The star is placed from the brick before it:
        // in BA* that A is at 60 and x is already 120, so the star goes to 120 - 60 + 10 = 70 with
        // depth 1 and covers it. The two A are alike, but one is not free.
        for (const char* p = c.bricks; *p; ++p) {
            if (*p == '*') {
                f->AddBrick('A', 0, x - 60 + 10, 10, 1);
            } else {
                f->AddBrick(*p, 0, x, 0, 0);
                x += 60;
            }
        }
        Tick(3, kFrame);
        EXPECT_EQ(rec.events, c.events) << c.what;
        EXPECT_EQ(f->m_bActive != 0, c.events.empty()) << c.what;
        Drop(f);
    }
}

// Between leaving m_Bricks and being deleted as an entity, a brick still covers what lies beneath.
// Judged in that gap, the lower pair would count as no move and the level as lost.
TEST_F(BricksEnv, NoMoveIsNotJudgedWhileAVanishedBlockerAwaitsDeletion) {
    // A pair drawn above a pair: the lower pair is free only once the upper one is deleted.
    CBricksField* f = MakeField();
    CBrickEntity* b1 = f->AddBrick('B', 0, 0, 0, -1);
    CBrickEntity* b2 = f->AddBrick('B', 0, 200, 0, -1);
    CBrickEntity* a1 = f->AddBrick('A', 0, 0, 0, 0);
    CBrickEntity* a2 = f->AddBrick('A', 0, 200, 0, 0);
    Seconds(1.1f);
    f->OnBrickClicked(a1);
    f->OnBrickClicked(a2);
    // Stops on the first frame with two bricks left, which is where that gap begins.
    for (int i = 0; i < 120 && !f->m_Bricks.empty() && f->m_Bricks.size() > 2; ++i) Tick(1, kFrame);
    ASSERT_EQ(f->m_Bricks.size(), 2u);
    Tick(2, kFrame);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(f->m_bActive);
    EXPECT_TRUE(b1->IsFree() && b2->IsFree());
}

TEST_F(BricksEnv, EmptyFieldWaitsForAReadyPuzzleThenWins) {
    data->m_Progress.puzzlePieces = 5;  // the first puzzle is ready
    CBricksField* f = MakeField();
    CBrickEntity* a1 = f->AddBrick('A', 0, 0, 0, 0);
    CBrickEntity* a2 = f->AddBrick('A', 0, 100, 0, 0);
    f->OnBrickClicked(a1);
    f->OnBrickClicked(a2);
    Seconds(3.0f);
    EXPECT_TRUE(f->m_Bricks.empty());
    EXPECT_TRUE(rec.events.empty()) << "neither a win nor \"no move\" while the puzzle waits";
    data->m_Progress.puzzlePieces = 0;  // solved
    data->m_Progress.puzzles[0] = 0;
    Tick(1, kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"won"});
}

// The clicked brick holds a jewel, the kind that opens even beside two open bricks, so what keeps
// it shut is the state under test. The two B are a free pair and keep the field from being lost in
// the closing and vanishing cases.
TEST_F(BricksEnv, ClicksAreIgnoredOnceDecidedClosingOrOnAVanishingBrick) {
    struct Case {
        const char* what;
        int how;  // 0 decided by the clock, 1 closing, 2 the brick is vanishing
    };
    const Case cases[] = {{"decided", 0}, {"closing", 1}, {"vanishing", 2}};
    for (const Case& c : cases) {
        CBricksField* f = MakeField(c.how == 0 ? 0.0f : 600.0f);
        CBrickEntity* jewel = f->AddBrick('A', BONUS_JEWEL_1, 0, 0, 0);
        f->AddBrick('B', 0, 100, 0, 0);
        f->AddBrick('B', 0, 200, 0, 0);
        Tick(2, kFrame);
        if (c.how == 1) f->Close();
        if (c.how == 2) jewel->Destroy();
        jewel->OnLeftButton(true);
        f->OnBrickClicked(jewel);
        EXPECT_FALSE(jewel->m_bOpen) << c.what;
        EXPECT_TRUE(data->m_ArtefactEntities.empty()) << c.what;
        Drop(f);
    }
}

// The key makes the bricks vanish and releases their collectibles. The first jewel was already
// released by the click, so a second pass over its brick would put three in the list, not two.
TEST_F(BricksEnv, DebugKeySkipsBricksAlreadyVanishing) {
    data->m_bHotKeys = 1;
    CBricksField* f = MakeField();
    CBrickEntity* first = f->AddBrick('A', BONUS_JEWEL_1, 0, 0, 0);
    f->AddBrick('A', BONUS_JEWEL_2, 100, 0, 0);
    f->AddBrick('B', 0, 200, 0, 0);
    eng->Step(2);
    f->OnBrickClicked(first);
    ASSERT_EQ(data->m_ArtefactEntities.size(), 1u);
    eng->Step(1);
    ASSERT_TRUE(first->m_bDestroying);
    hgeTest::PushKey(HGEK_N, true);
    eng->Step(1);
    hgeTest::PushKey(HGEK_N, false);
    eng->Step(1);
    EXPECT_EQ(data->m_ArtefactEntities.size(), 2u) << "one more jewel, not two";
    for (CBrickEntity* b : f->m_Bricks) EXPECT_TRUE(b->m_bDestroying);
    data->CommitArtefactEntities();
}

// m_nClosing counts the bricks still to vanish. When it has reached zero the next frame makes an
// end timer, and two seconds later field-closed is sent once.
TEST_F(BricksEnv, CloseWaitsForEveryBrickThenReportsOnceTwoSecondsLater) {
    CBricksField* f = MakeField();
    CBrickEntity* a1 = f->AddBrick('A', 0, 0, 0, 0);
    CBrickEntity* a2 = f->AddBrick('A', 0, 100, 0, 0);
    f->AddBrick('B', 0, 200, 0, 0);
    f->OnBrickClicked(a1);
    f->OnBrickClicked(a2);
    Seconds(0.8f);  // the pair is vanishing
    ASSERT_TRUE(a1->m_bDestroying);
    f->Close();
    f->Close();
    EXPECT_EQ(f->m_nClosing, 3) << "bricks already vanishing count too";
    EXPECT_FALSE(f->m_bActive);
    Seconds(0.65f);
    EXPECT_EQ(f->m_nClosing, 0);
    Tick(1, kFrame);
    // Counts the field's children that are close timers. It captures f by reference and must not
    // be called once f is dropped.
    auto endTimers = [&]() {
        int n = 0;
        for (CEntity* c : f->m_Children)
            if (CTimer* t = dynamic_cast<CTimer*>(c); t && t->m_nTimerId == BRICKS_TIMER_CLOSE) ++n;
        return n;
    };
    EXPECT_EQ(endTimers(), 1);
    Seconds(1.9f);
    EXPECT_TRUE(rec.events.empty());
    Seconds(0.2f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"field-closed"});
    Seconds(3.0f);
    EXPECT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(endTimers(), 1);

    // A field without bricks makes its end timer on the next frame.
    Drop(f);
    CBricksField* empty = MakeField();
    // No brick is there to bring the count down to zero, so the field has to notice by itself that
    // nothing is left.
    empty->Close();
    Tick(2, kFrame);
    Seconds(2.05f);
    EXPECT_EQ(rec.events, std::vector<std::string>{"field-closed"});
}

}  // namespace
