// The swap board: the deal, selecting, swapping and dragging with the mouse,
// lines and their scores, swap-back, chains and stones, cascades, the crab and
// the chest, the win, and a small level played to its end.
#include <cstring>
#include <fstream>
#include "match3/ArtefactEntity.h"
#include "LevelOwnerStub.h"
#include "match3/Match3Parser.h"
#include "ReplaceTestEnv.h"
#include "framework/StringManager.h"
#include "framework/XMLParser.h"

using namespace CORVFramework;
using namespace replacetest;

namespace {

class ReplaceFieldTest : public ReplaceEnv {};

// Five kinds in a pattern without lines: (c + 2r) mod 3 over C, D, E.
std::string NoLines(int cols, int rows) {
    std::string s;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) s += "CDE"[(c + 2 * r) % 3];
    return s;
}

bool HasLine(CReplaceField* b) {
    for (int r = 0; r < b->Rows(); ++r)
        for (int c = 0; c < b->Cols(); ++c) {
            CItemEntity* t = b->GetItem(c, r);
            if (!t) continue;
            auto same = [&](int cc, int rr) {
                CItemEntity* o = b->GetItem(cc, rr);
                return o && o->m_nKind == t->m_nKind;
            };
            if ((same(c + 1, r) && same(c + 2, r)) || (same(c, r + 1) && same(c, r + 2))) return true;
        }
    return false;
}

TEST_F(ReplaceFieldTest, DealMakesNoLineAndEndsWhateverTheUnits) {
    struct Case {
        const char* name;
        std::vector<float> rates;  // one per unit kind
        bool anyLine;              // a line is unavoidable
    } cases[] = {
        {"five kinds", {1, 1, 1, 1, 1}, false},
        {"two kinds", {1, 1}, false},
        {"one kind", {1}, true},
        {"all rates 0", {0, 0, 0}, false},
        {"no kinds", {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MakeReplace(6, 6, std::string(36, '0'), "", "");
        for (SUnitRecord* u : board->m_Units) delete u;
        board->m_Units.clear();
        for (size_t i = 0; i < k.rates.size(); ++i)
            board->m_Units.push_back(boardtest::NewUnit(char('A' + i), "UnitPearl", k.rates[i]));
        board->FillField();
        int tiles = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) tiles += board->GetItem(c, r) ? 1 : 0;
        EXPECT_EQ(tiles, k.rates.empty() ? 0 : 36);
        EXPECT_EQ(HasLine(board), k.anyLine);
        screen->Kill();
        Frames(2);
    }
}

TEST_F(ReplaceFieldTest, ClickSelectsAndSecondClickOnItDeselects) {
    UseSounds({"ItemSlct"});
    MakeReplace(3, 3, "00000000S", "", "ABACADEAE");
    PlayFromStart();
    Played();
    Click(1, 1);
    EXPECT_EQ(board->m_nSelCol, 1);
    EXPECT_EQ(board->m_nSelRow, 1);
    EXPECT_TRUE(board->GetCell(1, 1)->m_bSelected);
    EXPECT_EQ(Played(), std::set<std::string>{"ItemSlct"});
    Click(1, 1);
    EXPECT_EQ(board->m_nSelCol, -1);
    EXPECT_FALSE(board->GetCell(1, 1)->m_bSelected);
    // A far cell moves the selection instead of swapping.
    Click(0, 0);
    Click(2, 2);
    EXPECT_EQ(board->m_nSelCol, 2);
    EXPECT_FALSE(board->GetCell(0, 0)->m_bSelected);
    EXPECT_EQ(board->m_nArrivals, 0);
}

TEST_F(ReplaceFieldTest, SwapWithoutLineGoesBack) {
    UseSounds({"ItemMism"});
    const std::string tiles = "CDCDEDECEEDE";
    MakeReplace(4, 3, "00000000000S", "", tiles);
    PlayFromStart();
    CItemEntity* a = board->GetItem(0, 0);
    CItemEntity* b = board->GetItem(1, 0);
    Click(0, 0);
    Click(1, 0);
    EXPECT_EQ(board->GetItem(0, 0), b);  // swapped at once in the grid
    EXPECT_EQ(board->m_nArrivals, 2);
    EXPECT_TRUE(a->m_pMove && b->m_pMove);
    EXPECT_EQ(board->m_nSelCol, -1);
    Seconds(0.25f);  // both arrived after 0.2 s and were sent back
    EXPECT_EQ(board->GetItem(0, 0), a);
    EXPECT_EQ(board->m_nSwapCol1, -1);
    EXPECT_EQ(Played(), std::set<std::string>{"ItemMism"});
    Seconds(0.3f);
    EXPECT_EQ(Kinds(), tiles);  // the return is not undone
    EXPECT_EQ(data->m_Progress.score, 0);
}

TEST_F(ReplaceFieldTest, DragSwapsOnEnteringANeighbourOnly) {
    MakeReplace(4, 3, "00000000000S", "", "CDCDEDECEEDE");
    PlayFromStart();
    MoveTo(0, 0);
    Button(true);
    EXPECT_EQ(board->m_nSelCol, 0);
    MoveTo(2, 0);  // not a neighbour of the pressed tile
    EXPECT_EQ(board->m_nArrivals, 0);
    EXPECT_EQ(Kinds(), "CDCDEDECEEDE");
    MoveTo(1, 0);
    EXPECT_EQ(board->m_nArrivals, 2);
    EXPECT_EQ(board->GetItem(0, 0)->m_nKind, 'D');
    Button(false);
    EXPECT_FALSE(board->m_bButtonHeld);
    WaitCalm();
    MoveTo(0, 0);
    MoveTo(1, 0);  // the button is up: hovering swaps nothing
    EXPECT_EQ(board->m_nArrivals, 0);
}

TEST_F(ReplaceFieldTest, LinesScoreByTheTilesOfOnePass) {
    // A at the listed cells, B at `to`; the A at `from` is swapped into `to`.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int> > a;
        std::pair<int, int> to, from;
        int points;
        const char* text;
    } cases[] = {
        {"three", {{0, 2}, {1, 2}, {2, 3}}, {2, 2}, {2, 3}, 10, "+10"},
        {"four", {{0, 2}, {1, 2}, {3, 2}, {2, 3}}, {2, 2}, {2, 3}, 20, "+20"},
        {"five", {{0, 2}, {1, 2}, {3, 2}, {4, 2}, {2, 3}}, {2, 2}, {2, 3}, 30, "Great!\n+30"},
        {"L", {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {3, 2}}, {2, 2}, {3, 2}, 30, "Great!\n+30"},
        {"T", {{1, 2}, {3, 2}, {2, 3}, {2, 4}, {2, 1}}, {2, 2}, {2, 1}, 30, "Great!\n+30"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string tiles = NoLines(5, 5);
        for (auto p : k.a) tiles[size_t(p.second * 5 + p.first)] = 'A';
        tiles[size_t(k.to.second * 5 + k.to.first)] = 'B';
        data->m_Progress.score = 0;
        MakeReplace(5, 5, "0000S" + std::string(20, '0'), "", tiles);
        PlayFromStart();
        ASSERT_TRUE(board->TrySwap(k.to.first, k.to.second, k.from.first, k.from.second));
        for (int i = 0; i < 30 && data->m_Progress.score == 0; ++i) Frames(1);
        EXPECT_EQ(data->m_Progress.score, k.points);
        EXPECT_EQ(Texts(), std::vector<std::string>{k.text});
        EXPECT_EQ(board->m_nSwapCol1, -1);  // a line took the swap: no swap-back
        screen->Kill();
        Frames(2);
    }
}

TEST_F(ReplaceFieldTest, ScoreWordIsShownLiterally) {
    std::ofstream(eng->TempFsPath("words.txt"), std::ios::binary) << "GREAT=\"100%s %d\"\n";
    eng->m_pStringManager->Load((eng->TempDir() + "\\words.txt").c_str());
    std::string tiles = NoLines(5, 5);
    for (int c : {0, 1, 3, 4}) tiles[size_t(10 + c)] = 'A';
    tiles[12] = 'B';
    tiles[17] = 'A';
    MakeReplace(5, 5, "0000S" + std::string(20, '0'), "", tiles);
    PlayFromStart();
    ASSERT_TRUE(board->TrySwap(2, 2, 2, 3));
    Frames(16);
    EXPECT_EQ(Texts(), std::vector<std::string>{"100%s %d!\n+30"});
}

TEST_F(ReplaceFieldTest, ChainedTileCountsInItsLineAndStays) {
    UseSounds({"LockOpen"});
    std::string grid(25, '0'), tiles = NoLines(5, 5);
    grid[12] = 'L';  // a chained A at (2, 2)
    tiles[12] = '.';
    tiles[10] = 'A';
    tiles[11] = 'B';
    tiles[16] = 'A';
    MakeReplace(5, 5, grid, "", tiles);
    PlayFromStart();
    CLockItem* lock = dynamic_cast<CLockItem*>(board->GetItem(2, 2));
    ASSERT_TRUE(lock);
    EXPECT_FALSE(board->TrySwap(2, 2, 2, 3));  // chained tiles do not swap
    ASSERT_TRUE(board->TrySwap(1, 2, 1, 3));
    Seconds(0.3f);
    EXPECT_EQ(data->m_Progress.score, 10);
    EXPECT_EQ(lock->m_nChains, 0);
    EXPECT_EQ(board->GetItem(2, 2), lock);
    EXPECT_FALSE(lock->m_pVanish);
    EXPECT_TRUE(board->GetStone(2, 2));  // its stone stays until the tile itself goes
    EXPECT_TRUE(Played().count("LockOpen"));
}

TEST_F(ReplaceFieldTest, ARemovalReportNeverClearsALiveTile) {
    MakeReplace(2, 1, "0S", "", "CD");
    PlayFromStart();
    CItemEntity* tile = board->GetItem(1, 0);
    board->OnItemRemoved(1, 0);  // a stray report: the live tile and its stone stay
    EXPECT_EQ(board->GetItem(1, 0), tile);
    EXPECT_NE(board->GetStone(1, 0), nullptr);
}

TEST_F(ReplaceFieldTest, StoneUnderAMatchedTileBreaksAndReleasesItsBonus) {
    std::string grid(25, '0'), tiles = NoLines(5, 5);
    grid[10] = 'J';  // jewel 1 under (0, 2)
    tiles[10] = 'A';
    tiles[11] = 'A';
    tiles[12] = 'B';
    tiles[17] = 'A';
    MakeReplace(5, 5, grid, "", tiles);
    PlayFromStart();
    EXPECT_FALSE(board->IsComplete());  // a stone is left
    ASSERT_TRUE(board->TrySwap(2, 2, 2, 3));
    Seconds(0.8f);
    EXPECT_FALSE(board->GetStone(0, 2));
    ASSERT_EQ(data->m_ArtefactEntities.size(), 1u);
    EXPECT_FALSE(board->IsComplete());  // not while the jewel flies
    EXPECT_TRUE(rec.events.empty());
    for (int i = 0; i < 600 && rec.events.empty(); ++i) Frames(1);
    EXPECT_EQ(data->m_Progress.score, 10 + 100);
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});  // no stone, no chest
}

TEST_F(ReplaceFieldTest, TilesFallingIntoALineMakeANewPass) {
    // Column 0 holds E, E, A, E from row 1 down: when the row-3 line of A goes,
    // the two Es above fall onto the E below and make a second line.
    std::string tiles = NoLines(5, 5);
    tiles[5] = 'E';
    tiles[10] = 'E';
    tiles[15] = 'A';
    tiles[16] = 'A';
    tiles[17] = 'B';
    tiles[22] = 'A';
    tiles[20] = 'E';
    tiles[0] = 'C';
    tiles[21] = 'C';
    tiles[23] = 'C';
    MakeReplace(5, 5, "0000S" + std::string(20, '0'), "", tiles);
    PlayFromStart();
    ASSERT_FALSE(HasLine(board));
    ASSERT_TRUE(board->TrySwap(2, 3, 2, 4));
    std::vector<int> scores;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        if (scores.empty() ? data->m_Progress.score > 0 : data->m_Progress.score != scores.back())
            scores.push_back(data->m_Progress.score);
    }
    ASSERT_GE(scores.size(), 2u);
    EXPECT_EQ(scores[0], 10);
    EXPECT_EQ(scores[1], 20);
    WaitCalm();
    EXPECT_FALSE(HasLine(board));
}

TEST_F(ReplaceFieldTest, CrabWaitsThenWalksTheFreedPathReservedForIt) {
    // The crab at (0, 0) walks right along row 0, then down into the chest at (4, 1).
    const std::string grid = "K0000" "0000T" "00000";
    const std::string path = "RRRRD" "-----" "-----";
    const std::string tiles = ".AABC" "DECA." "ECDEC";
    MakeReplace(5, 3, grid, path, tiles);
    PlayFromStart();
    CItemEntity* crab = board->GetItem(0, 0);
    ASSERT_TRUE(crab && crab->m_nKind == ITEM_KIND_CRAB);
    Seconds(1.0f);
    EXPECT_EQ(board->GetItem(0, 0), crab);  // the cell ahead holds a tile
    ASSERT_TRUE(board->TrySwap(3, 0, 3, 1));  // A A A along row 0
    Seconds(0.8f);
    EXPECT_TRUE(board->GetCell(2, 0)->m_bReserved);
    EXPECT_TRUE(board->GetCell(3, 0)->m_bReserved);
    EXPECT_EQ(board->GetItem(1, 0), crab);  // stepping: its grid entry moved ahead
    EXPECT_FALSE(board->GetItem(2, 0));     // no tile appears on the path ahead
    EXPECT_FALSE(board->GetItem(3, 0));
    EXPECT_FALSE(board->GetCell(0, 0)->m_bReserved);  // the cell left behind is free again
    Seconds(2.0f);
    EXPECT_EQ(board->GetItem(3, 0), crab);  // waits in front of the tile at (4, 0)
    EXPECT_TRUE(board->GetItem(0, 0));      // refilled behind it
    EXPECT_FALSE(board->IsChestOpen());
}

TEST_F(ReplaceFieldTest, CrabNextToTheChestOpensItAndTheLastStoneWins) {
    UseSounds({"ChestOpn"});
    data->m_Progress.lives = 3;
    const std::string grid = "KT0" "000" "S00";
    const std::string path = "R--" "---" "---";
    MakeReplace(3, 3, grid, path, "..A" "BCD" "ECA");
    board->m_nChestBonus = BONUS_JEWEL_1;
    board->SetTimeLimit(60.0f);
    PlayFromStart();
    EXPECT_TRUE(board->IsChestOpen());
    EXPECT_TRUE(board->m_bChestReached);
    EXPECT_EQ(board->m_nChestBonus, 0);
    EXPECT_TRUE(Played().count("ChestOpn"));
    for (int i = 0; i < 600 && !data->m_ArtefactEntities.empty(); ++i) Frames(1);
    EXPECT_EQ(data->m_Progress.score, 100);
    EXPECT_TRUE(rec.events.empty());  // the stone is left
    // The debug key breaks it, only with the hot keys on.
    hgeTest::PushKey(HGEK_N, true);
    Frames(1);
    hgeTest::PushKey(HGEK_N, false);
    Frames(1);
    EXPECT_TRUE(board->GetStone(0, 2));
    data->m_bHotKeys = 1;
    hgeTest::PushKey(HGEK_N, true);
    Frames(1);
    hgeTest::PushKey(HGEK_N, false);
    data->m_bHotKeys = 0;
    EXPECT_FALSE(board->GetStone(0, 2));
    Frames(2);
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
}

TEST_F(ReplaceFieldTest, ReadyPuzzleHoldsTheWin) {
    struct Case {
        int solved;  // puzzle slots already solved
        int pieces;
        bool complete;
    } cases[] = {
        {0, 4, true}, {0, 5, false}, {1, 9, true}, {1, 10, false}, {8, 99, true},  // every puzzle solved
    };
    MakeReplace(3, 1, "000", "", "ABC");
    for (const Case& k : cases) {
        for (int i = 0; i < PUZZLE_SLOTS; ++i) data->m_Progress.puzzles[i] = i < k.solved ? 0 : -1;
        data->m_Progress.puzzlePieces = k.pieces;
        EXPECT_EQ(board->IsComplete(), k.complete) << k.solved << " solved, " << k.pieces << " pieces";
    }
}


TEST_F(ReplaceFieldTest, SmallLevelPlaysToItsEndWithTheMouse) {
    const char* level =
        "<match3 type=\"replace\">\n<time>120</time>\n<aimcont>jewel_02</aimcont>\n"
        "<stone><char>S</char><texture>StoneSand</texture></stone>\n"
        "<field x=\"300\" y=\"100\" cols=\"6\" rows=\"5\">\n<active>\n"
        "0K0000\n000000\n00S000\n000S00\n000T00\n</active>\n<path>\n"
        "-D----\n-RRD--\n---D--\n---D--\n------\n</path>\n</field>\n"
        "<unit><char>a</char><texture>UnitPearl</texture></unit>\n"
        "<unit><char>b</char><texture>UnitShell</texture></unit>\n"
        "<unit><char>c</char><texture>UnitStar</texture></unit>\n"
        "<unit><char>d</char><texture>UnitFish</texture></unit>\n"
        "</match3>\n";
    data->m_Progress.lives = 3;
    std::ofstream(eng->TempFsPath("level.xml"), std::ios::binary) << level;
    CEntity* playScreen = Add(new CEntity);
    boardtest::TestOwner owner(playScreen, &rec);
    {
        boardtest::RootReader reader(&owner);
        ASSERT_TRUE(LoadXMLFile(eng->TempDir() + "\\level.xml", &reader));
    }
    ASSERT_TRUE(owner.screen);
    board = dynamic_cast<CReplaceField*>(owner.screen->m_pField);
    ASSERT_TRUE(board);
    eng->m_pHGE->System_SetState(HGE_RENDERFUNC, (hgeCallback) nullptr);  // two minutes of frames: no drawing
    PlayFromStart();
    int moves = 0;
    for (int frame = 0; frame < 60 * 120 && rec.events.empty(); ++frame) {
        float a[2], b[2];
        if (Calm() && !board->m_bNoMoves && board->FindSwap(a, b)) {
            Click(int(a[0]), int(a[1]));
            Click(int(b[0]), int(b[1]));
            ++moves;
        } else {
            Frames(1);
        }
    }
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
    EXPECT_TRUE(board->IsChestOpen());
    EXPECT_FALSE(board->HasStones());
    EXPECT_GT(moves, 0);
    EXPECT_LT(board->m_fElapsed, 120.0f);
}

}  // namespace
