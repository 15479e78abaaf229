// Cells, items and stones of the match-3 board: fly-in and vanish, the
// builders' rules, hit, death, flight and move timing, chains, the crab and
// the chest, stones, and neighbours settling each other.
#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "BoardTestEnv.h"
#include "framework/ParticleEntity.h"
#include "framework/ScreenEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeAnimation.h"

using namespace CORVFramework;
using namespace boardtest;

namespace {

const float kDt = 0.01f;
// Reports come a few frames after an animation's last key: the new effector is
// taken in at the end of a frame, and the item sees its end in the next one.
const float kLate = 0.035f;

class BoardItemsTest : public BoardEnv {
protected:
    // Frames until `done` holds (at most `limit` seconds); the time it took.
    template <class F>
    float TimeUntil(F done, float limit = 5.0f) {
        float t = 0;
        while (!done() && t < limit) {
            Tick(1, kDt);
            t += kDt;
        }
        return t;
    }
    // A started board whose refill is switched off (no unit kinds left).
    TestBoard* StartedBoard(int cols, int rows, const std::string& grid) {
        TestBoard* b = MakeBoard(cols, rows, grid);
        StartPlay(b);
        Settle(b);
        for (SUnitRecord* u : b->m_Units) delete u;
        b->m_Units.clear();
        return b;
    }
};

TEST_F(BoardItemsTest, CellsFlyInToTheirSquares) {
    TestBoard* b = MakeBoard(4, 5, std::string(20, '0'));
    b->SetPos(200, 100);
    CCellEntity* c00 = b->GetCell(0, 0);
    CCellEntity* c21 = b->GetCell(2, 1);
    CCellEntity* c34 = b->GetCell(3, 4);
    EXPECT_EQ(c21->m_fX, 0.0f);  // every cell starts at the board's origin
    EXPECT_EQ(c21->m_fY, 0.0f);
    EXPECT_EQ(c21->m_fScaleX, 0.0f);

    float t00 = TimeUntil([&] { return !c00->m_pIntro; });
    EXPECT_NEAR(t00, 0.7f, kLate);
    float t34 = t00 + TimeUntil([&] { return !c34->m_pIntro; });
    EXPECT_NEAR(t34, 0.7f + 12 * 0.015f, kLate);
    Tick(1, kDt);
    EXPECT_EQ(b->m_nCellsAppearing, -1);  // all landed: play started
    EXPECT_TRUE(b->m_bPlaying);

    EXPECT_EQ(c21->m_fX, 100.0f);
    EXPECT_EQ(c21->m_fY, 50.0f);
    EXPECT_EQ(c21->m_fScaleX, 1.0f);
    EXPECT_EQ(c21->m_fAngle, 0.0f);
    EXPECT_EQ(c21->m_fAlpha, 1.0f);
    EXPECT_EQ(c21->m_Rect.x1, 275.0f);
    EXPECT_EQ(c21->m_Rect.y1, 125.0f);
    EXPECT_EQ(c21->m_Rect.x2, 325.0f);
    EXPECT_EQ(c21->m_Rect.y2, 175.0f);
    // The borders fade in once their cell has landed.
    Tick(60, kDt);
    EXPECT_EQ(c00->m_pBorder->m_fAlpha, 1.0f);
}

TEST_F(BoardItemsTest, RepeatedCallsKeepOneAnimationAndOneMarker) {
    TestBoard* b = MakeBoard(1, 1, "0");
    CCellEntity* cell = b->GetCell(0, 0);
    CAnimationEffector* intro = cell->m_pIntro;
    cell->StartIntro(0.5f);
    EXPECT_EQ(cell->m_pIntro, intro);
    cell->SetSelected(true);
    CSpriteEntity* marker = cell->m_pSelectMarker;
    ASSERT_NE(marker, nullptr);
    cell->SetSelected(true);
    EXPECT_EQ(cell->m_pSelectMarker, marker);
    EXPECT_TRUE(cell->m_bSelected);
    cell->SetSelected(false);
    EXPECT_EQ(cell->m_pSelectMarker, nullptr);
    EXPECT_TRUE(marker->m_bDead);
    EXPECT_FALSE(cell->m_bSelected);
}

TEST_F(BoardItemsTest, ClosingShrinksCellsAfterASecondAndReportsOnce) {
    // The cell at (10, 10) would wait 2.0 s: it waits 0.95 s and shrinks from 1.0 s to 1.05 s.
    std::string grid(121, '-');
    grid[120] = '0';
    grid[0] = '0';
    TestBoard* b = MakeBoard(11, 11, grid);
    StartPlay(b);
    CCellEntity* far = b->GetCell(10, 10);
    b->Close();
    EXPECT_FALSE(b->m_bPlaying);
    EXPECT_EQ(b->GetCell(10, 10), nullptr);
    Tick(1, kDt);  // the closing animations are taken in
    Tick(99, kDt);
    EXPECT_EQ(far->m_fScaleX, 1.0f);
    EXPECT_FALSE(far->m_bDead);
    float t = 1.0f + TimeUntil([&] { return far->m_bDead != 0; });
    EXPECT_NEAR(t, 1.05f, kLate);
    EXPECT_TRUE(rec.events.empty());  // the cell at (0, 0) is whole until 1.0 s, gone at 2.0 s
    Tick(100, kDt);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"field-closed"}));
    EXPECT_EQ(b->m_nCellsVanishing, -1);
}

TEST_F(BoardItemsTest, BuildersIgnoreWhatDoesNotFit) {
    TestBoard* b = MakeBoard(3, 1, "0-0");
    EXPECT_EQ(b->m_nCellsAppearing, 2);
    // Outside the board, negative positions included, nothing is added and nothing throws.
    b->AddCell(-1, 0);
    b->AddCell(3, 0);
    b->AddCell(0, 0);  // a second cell on the same square
    b->AddStone(-1, 0, 'S');
    b->AddCrab(0, 7);
    EXPECT_EQ(b->m_nCellsAppearing, 2);
    EXPECT_EQ(b->m_nCellsVanishing, 2);
    // No cell: no stone, crab or chest.
    b->AddStone(1, 0, 'S');
    b->AddCrab(1, 0);
    b->AddChest(1, 0);
    EXPECT_EQ(b->GetStone(1, 0), nullptr);
    EXPECT_EQ(b->m_nCrabCol, -1);
    EXPECT_EQ(b->m_nChestCol, -1);
    // A second stone, or a crab where the chest is, is ignored.
    b->AddStone(0, 0, 'S');
    CStoneEntity* first = b->GetStone(0, 0);
    b->AddStone(0, 0, 'L');
    EXPECT_EQ(b->GetStone(0, 0), first);
    b->AddChest(2, 0);
    b->AddCrab(2, 0);
    EXPECT_EQ(b->GetItem(2, 0)->m_nKind, ITEM_KIND_CHEST);
    EXPECT_EQ(b->m_nCrabCol, -1);
    // A stone is a hidden child of its cell; the chest and crab are the board's.
    EXPECT_EQ(first->m_pParent, b->GetCell(0, 0));
    EXPECT_TRUE(first->m_bHidden);
    EXPECT_EQ(first->m_fDepth, 5.0f);
    EXPECT_EQ(b->GetItem(2, 0)->m_pParent, b);
    EXPECT_EQ(b->GetItem(2, 0)->m_fDepth, 25.0f);
}

TEST_F(BoardItemsTest, WhatBlocksAFall) {
    TestBoard* b = StartedBoard(5, 2, "0LKT0" "00000");
    b->GetItem(4, 0)->Kill();
    *b->m_Items.At(4, 0) = nullptr;
    struct Case {
        int col, row;
        bool blocked;
    } cases[] = {
        {0, -1, true}, {-1, 0, true}, {5, 0, true},  // outside the board
        {4, 0, false},                               // an empty cell
        {0, 0, false},                               // a tile
        {1, 0, true}, {2, 0, true}, {3, 0, true},    // chained tile, crab, chest
    };
    for (const Case& c : cases)
        EXPECT_EQ(b->IsBlocked(c.col, c.row), c.blocked) << c.col << "," << c.row;
}

TEST_F(BoardItemsTest, HitTileDiesInHalfASecond) {
    TestBoard* b = StartedBoard(1, 1, "0");
    CItemEntity* tile = b->GetItem(0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->m_bHidden);
    tile->m_bMatched = 1;
    tile->Hit();
    ASSERT_NE(tile->m_pVanish, nullptr);
    EXPECT_FALSE(tile->m_bMatched);
    tile->Hit();  // while it dies: nothing
    float t = TimeUntil([&] { return !b->removed.empty(); });
    EXPECT_NEAR(t, 0.5f, kLate);
    EXPECT_EQ(b->removed, (std::vector<std::string>{"0,0"}));
    EXPECT_TRUE(b->collected.empty());
    EXPECT_TRUE(tile->m_bDead);
    EXPECT_EQ(b->GetItem(0, 0), nullptr);
}

TEST_F(BoardItemsTest, TileOfACharginUnitFliesThenIsCollected) {
    TestBoard* b = StartedBoard(1, 1, "0");
    b->flyKind = 'A';
    CItemEntity* tile = b->GetItem(0, 0);
    tile->Hit();
    EXPECT_TRUE(tile->m_bFlying);
    EXPECT_EQ(tile->m_fLayer, 14.0f);
    float t = TimeUntil([&] { return !b->removed.empty(); });
    EXPECT_GE(t, 0.9f);
    EXPECT_LE(t, 1.1f + kLate);
    EXPECT_EQ(b->collected, (std::vector<int>{'A'}));
    EXPECT_FALSE(tile->m_bFlying);
    EXPECT_EQ(tile->m_fX, 400.0f);  // it arrived at the button
    EXPECT_EQ(tile->m_fY, 500.0f);
}

TEST_F(BoardItemsTest, MoveStepTimes) {
    struct Case {
        char dir;
        bool crab;
        float seconds;
        int col, row;
    } cases[] = {
        {'D', false, 0.2f, 1, 1},
        {'>', false, 0.24f, 2, 1},
        {'<', false, 0.24f, 0, 1},
        {'R', true, 0.6f, 2, 0},
        {'x', false, 0.2f, 1, 0},  // any other letter stays in place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        TestBoard* b = StartedBoard(3, 2, c.crab ? "0K0000" : "000000");
        CItemEntity* item = b->GetItem(1, 0);
        item->MoveStep(c.dir);
        item->MoveStep('U');  // ignored while the first runs
        EXPECT_EQ(item->m_nCol, c.col);
        EXPECT_EQ(item->m_nRow, c.row);
        float t = TimeUntil([&] { return item->IsIdle(); });
        EXPECT_NEAR(t, c.seconds, kLate);
        EXPECT_EQ(item->m_fX, c.col * 50.0f);
        EXPECT_EQ(item->m_fY, c.row * 50.0f);
        b->Close();
        Tick(300, kDt);
    }
}

TEST_F(BoardItemsTest, FinishAnimationsEndsOnlyWhatIsPastNinetyFivePercent) {
    for (float part : {0.96f, 0.95f}) {
        SCOPED_TRACE(part);
        TestBoard* b = StartedBoard(1, 2, "00");
        CItemEntity* tile = b->GetItem(0, 0);
        tile->MoveStep('D');
        tile->m_pMove->m_fTime = part * tile->m_pMove->m_fDuration;
        b->moved.clear();
        tile->FinishAnimations();
        if (part > 0.95f) {
            EXPECT_EQ(tile->m_pMove, nullptr);
            EXPECT_EQ(tile->m_fY, 50.0f);
            EXPECT_EQ(b->moved, (std::vector<std::string>{"0,1"}));
        } else {
            EXPECT_NE(tile->m_pMove, nullptr);
            EXPECT_TRUE(b->moved.empty());
        }
        b->Close();
        Tick(300, kDt);
    }
}

TEST_F(BoardItemsTest, NeighboursEndingEachOtherReportOnce) {
    // Two dying neighbours, both nearly done: ending one ends the other through
    // the board, which comes back to the first while it reports.
    TestBoard* b = StartedBoard(2, 1, "00");
    CItemEntity* a = b->GetItem(0, 0);
    CItemEntity* c = b->GetItem(1, 0);
    a->Die();
    c->Die();
    a->m_pVanish->m_fTime = 0.49f;
    c->m_pVanish->m_fTime = 0.49f;
    a->FinishAnimations();
    EXPECT_EQ(b->removed, (std::vector<std::string>{"0,0", "1,0"}));
    EXPECT_TRUE(a->m_bDead);
    EXPECT_TRUE(c->m_bDead);
    a->FinishAnimations();
    a->Hit();
    a->MoveStep('D');
    Tick(100, kDt);
    EXPECT_EQ(b->removed.size(), 2u);
    EXPECT_EQ(b->GetItem(0, 0), nullptr);
    EXPECT_EQ(b->GetItem(1, 0), nullptr);
}

TEST_F(BoardItemsTest, ARemovalReportNeverClearsALiveItem) {
    TestBoard* b = StartedBoard(1, 1, "S");
    CItemEntity* tile = b->GetItem(0, 0);
    b->OnItemRemoved(0, 0);  // a stray report: the live tile and its stone stay
    EXPECT_EQ(b->GetItem(0, 0), tile);
    EXPECT_NE(b->GetStone(0, 0), nullptr);
}

TEST_F(BoardItemsTest, ChainsBreakOneHitEach) {
    TestBoard* b = StartedBoard(2, 1, "WL");
    struct Step {
        int chains, saveKind;
        bool selectable, falls, dying;
    } steps[] = {
        {2, SAVE_KIND_TWO_CHAINS, false, false, false},
        {1, SAVE_KIND_ONE_CHAIN, false, false, false},
        {0, SAVE_KIND_TILE, true, true, false},
        {0, SAVE_KIND_TILE, true, true, true},
    };
    CLockItem* lock = dynamic_cast<CLockItem*>(b->GetItem(0, 0));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_nKind, 'A');
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            lock->m_bMatched = 1;
            lock->Hit();
            EXPECT_FALSE(lock->m_bMatched);  // a chained tile in a line stays, unmarked
        }
        EXPECT_EQ(lock->m_nChains, steps[i].chains);
        EXPECT_EQ(lock->GetSaveKind(), steps[i].saveKind);
        EXPECT_EQ(lock->IsSelectable(), steps[i].selectable);
        EXPECT_EQ(lock->CanFall(), steps[i].falls);
        EXPECT_EQ(lock->m_pVanish != nullptr, steps[i].dying);
    }
    EXPECT_EQ(lock->m_pChain1, nullptr);
    EXPECT_EQ(lock->m_pChain2, nullptr);
    CLockItem* single = dynamic_cast<CLockItem*>(b->GetItem(1, 0));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetSaveKind(), SAVE_KIND_ONE_CHAIN);
    single->AddSecondChain();
    CSpriteEntity* second = single->m_pChain2;
    single->AddSecondChain();
    EXPECT_EQ(single->m_pChain2, second);
    EXPECT_EQ(single->GetSaveKind(), SAVE_KIND_TWO_CHAINS);
}

TEST_F(BoardItemsTest, CrabAndChestKeepTheirKinds) {
    TestBoard* b = MakeBoard(2, 1, "KT");
    CItemEntity* crab = b->GetItem(0, 0);
    CItemEntity* chest = b->GetItem(1, 0);
    EXPECT_EQ(crab->m_nKind, -107);
    EXPECT_EQ(chest->m_nKind, -207);  // does not fit a char: must not become 49
    EXPECT_EQ(crab->GetSaveKind(), SAVE_KIND_CRAB);
    EXPECT_EQ(chest->GetSaveKind(), SAVE_KIND_CHEST);
    for (CItemEntity* it : {crab, chest}) {
        EXPECT_FALSE(it->IsSelectable());
        EXPECT_FALSE(it->CanFall());
        EXPECT_EQ(it->m_pSprite, nullptr);
        EXPECT_TRUE(it->m_bHidden);
    }
    EXPECT_EQ(crab->m_fDepth, 26.0f);
    EXPECT_EQ(crab->m_fStepTime, 0.6f);
    CAimItem* aim = dynamic_cast<CAimItem*>(chest);
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->m_bOpened);
    aim->Open();
    EXPECT_TRUE(aim->m_bOpened);
}

TEST_F(BoardItemsTest, CrabRestsBetweenStepsWithItsIdleTimer) {
    TestBoard* b = StartedBoard(2, 1, "K0");
    b->GetItem(1, 0)->Kill();
    *b->m_Items.At(1, 0) = nullptr;
    CCrabItem* crab = dynamic_cast<CCrabItem*>(b->GetItem(0, 0));
    ASSERT_NE(crab, nullptr);
    crab->MoveStep('R');
    EXPECT_TRUE(crab->m_pIdleTimer->m_bPaused);
    EXPECT_TRUE(crab->m_pWalk->m_pAnimation->IsPlaying());
    TimeUntil([&] { return crab->IsIdle(); });
    EXPECT_FALSE(crab->m_pIdleTimer->m_bPaused);
    EXPECT_FALSE(crab->m_pWalk->m_pAnimation->IsPlaying());
    EXPECT_EQ(crab->m_pIdleTimer->m_fTime, 0.0f);
    // Five seconds later an idle animation plays; a second after, it stops.
    Tick(510, kDt);
    EXPECT_TRUE(crab->m_pWalk->m_pAnimation->IsPlaying());
    Tick(100, kDt);
    EXPECT_FALSE(crab->m_pWalk->m_pAnimation->IsPlaying());
}

TEST_F(BoardItemsTest, StonesBreakOnceAndGlintOnTheirTimer) {
    TestBoard* b = StartedBoard(2, 1, "SS");
    CStoneEntity* stone = b->GetStone(0, 0);
    EXPECT_FALSE(stone->m_bHidden);  // shown when play started
    auto glints = [](CStoneEntity* s) {
        int n = 0;
        for (CEntity* e : s->m_Children)
            if (dynamic_cast<CSpriteEntity*>(e)) ++n;
        return n;
    };
    // Glint at 0.3 s, and the timer ends at 1.0 s: exactly one glint.
    CStoneEntity* other = b->GetStone(1, 0);
    other->StartFlashTimer(0.3f, 1.0f);
    int seen = 0;
    for (int i = 0; i < 300; ++i) {
        Tick(1, kDt);
        seen = std::max(seen, glints(other));
    }
    EXPECT_EQ(seen, 1);

    size_t before = em->m_Entities.size() + em->m_Pending.size();
    stone->Break();
    CParticleEntity* burst = stone->m_pParticles;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->m_fLayer, 20.0f);
    stone->Break();
    EXPECT_EQ(stone->m_pParticles, burst);
    EXPECT_TRUE(stone->m_bDead);
    EXPECT_EQ(em->m_Entities.size() + em->m_Pending.size(), before + 2);  // one burst and its end
}

}  // namespace
