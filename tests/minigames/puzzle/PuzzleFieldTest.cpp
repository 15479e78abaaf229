// The picture puzzle played through the mouse: selecting, swapping and turning
// tiles, locking them home, hints, the win and the closing sequence.
#include <set>
#include "PuzzleTestEnv.h"
#include "match3/HintScreen.h"
#include "framework/Effectors.h"
#include "framework/SpriteEntity.h"

using namespace CORVFramework;
using puzzletest::PuzzleEnv;

namespace {

// The selection, the swap and the turned tiles, in one line.
std::string State(CPuzzleField* f) {
    // The selected cell comes from the field and the brackets from the tiles' own flags, so a
    // disagreement between them shows in the text. A column and row of -1 mean no selection. Tiles
    // turned once are left out, because the tests start with every tile that way, and only the
    // changed ones appear, such as 3,3@2.
    std::string s = "sel " + std::to_string(f->m_nSelCol) + "," + std::to_string(f->m_nSelRow);
    s += f->m_bSwapping ? " swapping" : "";
    for (int r = 0; r < CPuzzleField::kRows; ++r)
        for (int c = 0; c < CPuzzleField::kCols; ++c) {
            CPuzzleEntity* t = f->TileAt(c, r);
            if (t->m_bSelected) s += " [" + std::to_string(c) + "," + std::to_string(r) + "]";
            if (t->Turns() != 1) s += " " + std::to_string(c) + "," + std::to_string(r) + "@" + std::to_string(t->Turns());
        }
    return s;
}

// The steps build on one another, each starting from the state the last one left. The final three
// run while the two corner tiles are still changing places, since nothing waits for the swap until
// the loop is over.
TEST_F(PuzzleEnv, ClicksSelectDeselectSwapAndTurn) {
    CPuzzleField* f = MakePuzzle();
    WaitReady(f);
    Arrange(f, 1);  // nothing can lock: every tile is turned once
    SwapCells(f, 3, 3, 3, 4);  // away from home, so turning it upright does not lock it
    // Taken before the swap, so that the same two tiles can be looked for at each other's cells
    // afterwards.
    CPuzzleEntity* corner = f->TileAt(0, 0);
    CPuzzleEntity* far = f->TileAt(4, 8);
    struct Step {
        int col, row;
        bool right;
        const char* after;
    } steps[] = {
        {1, 1, false, "sel 1,1 [1,1]"},
        {1, 1, false, "sel -1,-1"},                 // the selected tile again: deselected
        {2, 2, false, "sel 2,2 [2,2]"},
        {3, 3, true, "sel -1,-1 3,3@2"},            // a turn anywhere cancels the selection
        {3, 3, true, "sel -1,-1 3,3@3"},
        {3, 3, true, "sel -1,-1 3,3@0"},
        {3, 3, true, "sel -1,-1"},                  // four turns: as it was
        {0, 0, false, "sel 0,0 [0,0]"},
        {4, 8, false, "sel 0,0 swapping [0,0] [4,8]"},
        {2, 4, false, "sel 0,0 swapping [0,0] [4,8]"},  // nothing during a swap,
        {2, 4, true, "sel 0,0 swapping [0,0] [4,8]"},   // neither button
    };
    for (const Step& s : steps) {
        Click(f, s.col, s.row, s.right);
        EXPECT_EQ(State(f), s.after) << (s.right ? "right" : "left") << " click on " << s.col << "," << s.row;
    }
    // This is a quarter turn in radians. After four more turns the angle must be exactly the first
    // one again, not that plus a full circle, and the picture must show the same angle as the
    // tile.
    EXPECT_EQ(f->TileAt(3, 3)->Rotation(), 1.5707964f);
    EXPECT_EQ(f->TileAt(3, 3)->m_pImage->m_fAngle, 1.5707964f);
    // Set up after the clicks and before the wait, so the sound checked below belongs to the end
    // of the swap.
    UseSounds({"ItemSlct", "BtnOver", "PzlInpos"});
    WaitSwap(f);
    EXPECT_EQ(f->TileAt(0, 0), far);
    EXPECT_EQ(f->TileAt(4, 8), corner);
    EXPECT_EQ(State(f), "sel -1,-1");
    EXPECT_TRUE(Played().count("BtnOver"));
    // Once the swap is over neither tile may keep its mover, its moving flag or a changed depth.
    for (CPuzzleEntity* t : {corner, far}) {
        EXPECT_EQ(t->m_pMover, nullptr);
        EXPECT_FALSE(t->m_bMoving);
        EXPECT_EQ(t->m_fDepth, 0.0f);
    }
}

TEST_F(PuzzleEnv, ASwapEndsWithBothTilesExactlyOnTheirCells) {
    CPuzzleField* f = MakePuzzle();
    WaitReady(f);
    Arrange(f, 1);
    CPuzzleEntity* a = f->TileAt(0, 0);
    CPuzzleEntity* b = f->TileAt(4, 8);
    Click(f, 0, 0);
    Click(f, 4, 8);
    ASSERT_TRUE(f->m_bSwapping);
    // Slowing one tile stops the pair from arriving together. The positions below are compared
    // exactly, so a tile that was left short of its cell, even by a fraction, fails the test.
    b->m_pMover->m_fSpeed = 300.0f;  // far behind when the other one arrives
    WaitSwap(f);
    EXPECT_EQ(a->m_fX, 4 * 64.0f);
    EXPECT_EQ(a->m_fY, 8 * 64.0f);
    EXPECT_EQ(b->m_fX, 0.0f);
    EXPECT_EQ(b->m_fY, 0.0f);
    // The hit box came along: the moved tile answers at its new cell.
    Click(f, 0, 0);
    EXPECT_TRUE(b->m_bSelected);
    EXPECT_EQ(State(f), "sel 0,0 [0,0]");
}

TEST_F(PuzzleEnv, LeftClicksWaitForEveryTileToArrive) {
    CPuzzleField* f = MakePuzzle();
    // This tile has arrived, the last ones (bottom right) are still on their way.
    CPuzzleEntity* t = f->TileAt(2, 2);
    // Waits for this one tile's fly-in to end. The limit of 120 steps keeps a tile that does not
    // arrive from hanging the test; the check after the loop then fails.
    for (int i = 0; i < 120 && t->m_pIntro; ++i) eng->Step(1);
    ASSERT_EQ(t->m_pIntro, nullptr);
    ASSERT_FALSE(f->m_bReady);
    Click(f, 2, 2);
    // Checked again because the click itself may let frames pass. Had the field become ready in
    // the meantime, the ignored click would prove nothing.
    ASSERT_FALSE(f->m_bReady);
    EXPECT_FALSE(t->m_bSelected);
    EXPECT_EQ(f->m_nSelCol, -1);
    WaitReady(f);
    // The shuffle may have put this tile upright in its own cell. It is then locked as soon as the
    // field is ready and takes no clicks, so the second half applies only to an open tile.
    if (!t->m_bLocked) {
        Click(f, 2, 2);
        EXPECT_TRUE(t->m_bSelected);
    }
}

// Two tiles trade cells, are set upright while away from home, and are then swapped back by mouse.
// Being upright is not enough to lock and neither is being home; both have to hold.
TEST_F(PuzzleEnv, TilesLockHomeAfterACommitAndThenIgnoreBothButtons) {
    CPuzzleField* f = MakePuzzle();
    WaitReady(f);
    Arrange(f, 1);
    SwapCells(f, 1, 1, 3, 6);
    CPuzzleEntity* a = f->HomeTileOf(1, 1);
    CPuzzleEntity* b = f->HomeTileOf(3, 6);
    a->SetTurns(0);
    b->SetTurns(0);
    eng->Step(1);
    EXPECT_FALSE(a->m_bLocked);  // upright but away from home
    UseSounds({"ItemSlct", "BtnOver", "PzlInpos"});
    Click(f, 1, 1);
    Click(f, 3, 6);
    WaitSwap(f);
    // The swap has ended here; one more frame gives the tiles the chance to lock.
    eng->Step(1);
    EXPECT_TRUE(a->m_bLocked);
    EXPECT_TRUE(b->m_bLocked);
    EXPECT_TRUE(Played().count("PzlInpos"));
    // Counts the sprites attached to the tile other than its own picture. Each match adds 1.
    int sparkles = 0;
    for (CEntity* e : a->m_Children) sparkles += dynamic_cast<CSpriteEntity*>(e) && e != a->m_pImage;
    EXPECT_EQ(sparkles, 20);
    // Both buttons are tried on one locked tile, then the left button on the other. If locked
    // tiles still took clicks, these would leave a turned tile, a selection or a swap behind.
    Click(f, 1, 1);
    Click(f, 1, 1, true);
    Click(f, 3, 6);
    EXPECT_FALSE(a->m_bSelected);
    EXPECT_EQ(a->Turns(), 0);
    EXPECT_EQ(f->m_nSelCol, -1);
    EXPECT_FALSE(f->m_bSwapping);
    EXPECT_EQ(f->TileAt(1, 1), a);
}

TEST_F(PuzzleEnv, ATileLockingWhileSelectedDropsTheSelection) {
    CPuzzleField* f = MakePuzzle();
    WaitReady(f);
    Arrange(f, 1);
    Click(f, 2, 5);
    ASSERT_EQ(f->m_nSelCol, 2);
    // Set directly, because a right click would cancel the selection by itself and hide what is
    // being tested.
    f->TileAt(2, 5)->SetTurns(0);  // home and upright while selected
    eng->Step(1);
    EXPECT_TRUE(f->TileAt(2, 5)->m_bLocked);
    EXPECT_EQ(State(f), "sel -1,-1 2,5@0");
    // If the old selection were still held, this click would be the second of a pair and start a
    // swap with the locked tile.
    Click(f, 0, 0);
    EXPECT_EQ(State(f), "sel 0,0 [0,0] 2,5@0");  // a fresh first selection, no swap
}

// Looks at twelve shuffles. Tiles that happen to lie upright at home are noted before the fly-in;
// they must stay open during it, and once the field is ready they and no others must be locked.
TEST_F(PuzzleEnv, ShuffleKeepsEveryTileOnceAndTilesHomeUprightLockOnTheFirstReadyFrame) {
    int lockedAtStart = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        hgeTest::SeedAll(seed);
        CPuzzleField* f = MakePuzzle();
        std::set<CPuzzleEntity*> seen, homes;
        std::vector<CPuzzleEntity*> upright;
        for (int r = 0; r < CPuzzleField::kRows; ++r)
            for (int c = 0; c < CPuzzleField::kCols; ++c) {
                CPuzzleEntity* t = f->TileAt(c, r);
                seen.insert(t);
                homes.insert(f->HomeTileOf(c, r));
                EXPECT_EQ(t->m_nCol, c);
                EXPECT_EQ(t->m_nRow, r);
                EXPECT_GE(t->Turns(), 0);
                EXPECT_LE(t->Turns(), 3);
                if (t == f->HomeTileOf(c, r) && t->Turns() == 0) upright.push_back(t);
            }
        // A set drops duplicates, so 45 entries for 5 columns of 9 rows mean that no tile stands
        // in two cells. The equal set of home tiles shows that each tile also belongs to exactly
        // one cell.
        EXPECT_EQ(seen.size(), 45u);
        EXPECT_EQ(homes, seen);
        eng->Step(1);
        for (CPuzzleEntity* t : upright) EXPECT_FALSE(t->m_bLocked);  // not during the fly-in
        WaitReady(f);
        int locked = 0;
        for (CPuzzleEntity* t : seen) {
            locked += t->m_bLocked;
            EXPECT_EQ(t->m_fX, t->m_nCol * 64.0f);
            EXPECT_EQ(t->m_fY, t->m_nRow * 64.0f);
        }
        EXPECT_EQ(locked, int(upright.size())) << "seed " << seed;
        for (CPuzzleEntity* t : upright) EXPECT_TRUE(t->m_bLocked);
        lockedAtStart += locked;
        // The pointer is cleared together with the kill, so the host does not keep a puzzle that
        // is about to be deleted when the next seed makes a new one.
        host->puzzle->Kill();
        host->puzzle = nullptr;
        eng->Step(1);
    }
    EXPECT_GT(lockedAtStart, 0);  // the seeds do show the case
}

// Goes through the moments when a win could be reported wrongly: the debug key during the fly-in,
// a puzzle two tiles short of complete, the frames after the win, and the debug key once more on a
// solved puzzle.
TEST_F(PuzzleEnv, TheWinIsReportedOnceAndNeverBeforeEveryTileArrived) {
    data->m_bHotKeys = 1;
    CPuzzleField* f = MakePuzzle();
    eng->Step(5);
    hgeTest::PushKey(HGEK_B, true);  // the debug key solves a ready puzzle only
    eng->Step(1);
    hgeTest::PushKey(HGEK_B, false);
    eng->Step(1);
    EXPECT_TRUE(host->events.empty());
    WaitReady(f);
    Arrange(f, 0);
    // Follows Arrange with no frame in between. All tiles are upright at home for that moment, and
    // a frame run there would already count as the win.
    SwapCells(f, 0, 0, 1, 0);
    eng->Step(3);
    EXPECT_TRUE(host->events.empty());
    Click(f, 0, 0);
    Click(f, 1, 0);
    WaitSwap(f);
    eng->Step(30);
    EXPECT_EQ(host->events, std::vector<std::string>{"level-complete"});
    EXPECT_TRUE(f->m_bSolved);
    hgeTest::PushKey(HGEK_B, true);
    eng->Step(1);
    hgeTest::PushKey(HGEK_B, false);
    eng->Step(1);
    EXPECT_EQ(host->events.size(), 1u);
    data->m_bHotKeys = 0;
}

// The setting is tried off first and then on, with the same puzzle. The other order would solve it
// at once and leave nothing for the second press to show.
TEST_F(PuzzleEnv, TheDebugKeySolvesAReadyPuzzleOnlyWithHotKeysOn) {
    CPuzzleField* f = MakePuzzle();
    WaitReady(f);
    for (bool hotKeys : {false, true}) {
        data->m_bHotKeys = hotKeys;
        hgeTest::PushKey(HGEK_B, true);
        eng->Step(1);
        hgeTest::PushKey(HGEK_B, false);
        eng->Step(1);
        EXPECT_EQ(host->events.size(), hotKeys ? 1u : 0u);
    }
    data->m_bHotKeys = 0;
}

// A solved puzzle waits 4 s before it fades and an unsolved one 0.5 s; both report one second
// after the fade begins. The time is measured frame by frame from the call to Close.
TEST_F(PuzzleEnv, ClosingFadesAfterItsWaitAndReportsASecondLater) {
    struct Case {
        bool solved;
        float fade, closed;
    } cases[] = {{true, 4.0f, 5.0f}, {false, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        host->events.clear();
        CPuzzleField* f = MakePuzzle();
        WaitReady(f);
        if (c.solved) {
            Arrange(f, 0);
            eng->Step(1);
            ASSERT_TRUE(f->m_bSolved);
        }
        // Clears the log a second time, because solving the puzzle has just reported the win and
        // the loop below expects the closing event to stand alone.
        host->events.clear();
        const float dt = 0.01f;
        f->Close();
        f->Close();  // only the first call acts
        // A value of -1 means not seen yet. If either moment does not come within the 8 seconds,
        // it stays at -1 and fails the comparison below.
        float fadeAt = -1, closedAt = -1;
        for (float t = dt; t < 8.0f && closedAt < 0; t += dt) {
            Tick(1, dt);
            if (host->events.size() == 1 && host->events[0] == "field-closed") {
                closedAt = t;
                break;
            }
            if (fadeAt < 0 && f->m_fAlpha < 1.0f) fadeAt = t;
        }
        // A timer or an animation added in a frame first runs in the next one.
        EXPECT_NEAR(fadeAt, c.fade, 4.5f * dt) << (c.solved ? "after a win" : "unsolved");
        EXPECT_NEAR(closedAt, c.closed, 4.5f * dt) << (c.solved ? "after a win" : "unsolved");
        Tick(2, dt);
        EXPECT_EQ(Field(), nullptr);  // the screen took its field away
        EXPECT_EQ(host->events, std::vector<std::string>{"field-closed"});
        host->puzzle->Kill();
        host->puzzle = nullptr;
        eng->Step(1);
    }
}

// Returns the open hints in child order. A hint that was dismissed can stay among the children
// while it fades, so it is left out by its flag.
std::vector<CHintScreen*> HintsUnder(CEntity* parent) {
    std::vector<CHintScreen*> out;
    for (CEntity* e : parent->m_Children)
        if (auto* h = dynamic_cast<CHintScreen*>(e); h && !h->m_bDead && !h->m_bDieAfterFade) out.push_back(h);  // not one closing
    return out;
}

// The level names the rotate help first, yet the replace help opens first: the puzzle's own order
// counts, not the file's. The name in the middle opens nothing.
TEST_F(PuzzleEnv, HintsOpenOneAfterTheOtherOverThePuzzle) {
    CPuzzleField* f = MakePuzzle("<help><name>rotate_puzzle</name><name>other</name><name>start_puzzle</name></help>");
    WaitReady(f);
    EXPECT_TRUE(HintsUnder(host).empty());  // from the second ready frame on
    // Moving, pressing and releasing each get a frame of their own, so the button meets them one
    // after the other. The steps after the release leave time for the hint to close and the next
    // to open.
    auto pressOk = [&](CHintScreen* hint) {
        CButtonEntity* ok = hint->m_pOkButton;
        hgeTest::PushMouseMove(ok->GetAbsX(), ok->GetAbsY());
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        eng->Step(3);
    };
    eng->Step(3);
    std::vector<CHintScreen*> hints = HintsUnder(host);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->m_TextKeys, std::vector<std::string>{"HELP_PUZZLE_REPLACE"});
    EXPECT_EQ(hints[0]->m_fLayer, 51.0f);
    EXPECT_TRUE(host->puzzle->m_bPaused);  // the puzzle stands still under it
    // However long the player waits, the second hint must not open before the first one is
    // dismissed.
    eng->Step(60);
    ASSERT_EQ(HintsUnder(host).size(), 1u);
    pressOk(hints[0]);
    hints = HintsUnder(host);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->m_TextKeys, std::vector<std::string>{"HELP_PUZZLE_ROTATE"});
    eng->Step(60);
    pressOk(hints[0]);
    eng->Step(60);
    EXPECT_TRUE(HintsUnder(host).empty());
    // Back from the hints, the puzzle runs on but its own MENU button stays out of play.
    EXPECT_FALSE(host->puzzle->m_bPaused);
    EXPECT_TRUE(host->puzzle->m_pMenuButton->m_bPaused);
}

// The one name listed here is not a help the puzzle shows. No window opens, and the puzzle must
// not be left paused for one.
TEST_F(PuzzleEnv, ALevelWithoutHelpNamesShowsNoHint) {
    CPuzzleField* f = MakePuzzle("<help><name>start_replace</name></help>");
    WaitReady(f);
    eng->Step(30);
    EXPECT_TRUE(HintsUnder(host).empty());
    EXPECT_FALSE(host->puzzle->m_bPaused);
}

}  // namespace
