// The board's saved record: what a snapshot holds, and a board rebuilt from
// it, including records that name things the board does not have.
#include "match3/ArtefactEntity.h"
#include <memory>
#include "BoardTestEnv.h"

using namespace CORVFramework;
using namespace boardtest;

namespace {

const float kDt = 0.01f;

class BoardRecordTest : public BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        // Map stop 3 with two levels; the second is being played.
        AddStops(1, 3, 2);
        player.selectedStop = 3;
        data->m_pCurrentPlayer = &player;
        data->m_pCurrentLocation = data->FindLocation(3);
        data->m_pCurrentLocation->currentLevel = 1;
    }
    void TearDown() override {
        data->m_pCurrentPlayer = nullptr;
        data->m_pCurrentLocation = nullptr;
        data->ClearLocations();
        BoardEnv::TearDown();
    }
    // A fresh, empty board such as the play screen makes to resume one.
    TestBoard* Restore(SMatch3Record* rec) {
        TestBoard* b = Add(new TestBoard(&rec_));
        b->RestoreRecord(rec);
        return b;
    }

    SPlayerRecord player;
    fieldtest::Recorder rec_;
};

// K A A A A
// A A A A A
// A A A S A     tile on a stone at (3, 2)
// A W A A T     double lock at (1, 3), chest at (4, 3)
const char* kGrid = "K0000" "00000" "000S0" "0W00T";

TEST_F(BoardRecordTest, RoundTripKeepsTheBoardAsItWas) {
    TestBoard* b = MakeBoard(5, 4, kGrid);
    b->SetPos(150, 20);
    b->m_nChestBonus = BONUS_LIFE;
    b->GetCell(1, 0)->m_cPath = 'R';
    StartPlay(b);
    Settle(b);
    CItemEntity* onStone = b->GetItem(3, 2);
    b->GetItem(1, 3)->Hit();  // one chain left
    // The crab has walked three cells: the tiles there went, the crab moved on.
    CItemEntity* crab = b->GetItem(0, 0);
    for (int c = 1; c <= 3; ++c) {
        b->GetItem(c, 0)->Kill();
        *b->m_Items.At(c, 0) = nullptr;
    }
    *b->m_Items.At(3, 0) = crab;
    *b->m_Items.At(0, 0) = nullptr;
    crab->m_nCol = 3;
    b->m_fTimeLimit = 100;
    b->m_fElapsed = 42.5f;
    // A jewel in flight lands before the progress is copied.
    data->m_Progress.score = 10;
    ASSERT_NE(b->SpawnCollectible(b->GetStone(3, 2), BONUS_JEWEL_1), nullptr);
    data->m_nCurrentArtefact = 7;

    SFieldRecord* saved = b->CreateRecord();
    SMatch3Record* rec = dynamic_cast<SMatch3Record*>(saved);
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
    EXPECT_GT(rec->progress.score, 10);
    EXPECT_EQ(rec->progress.score, data->m_Progress.score);
    EXPECT_EQ(rec->currentArtefact, 7);
    EXPECT_EQ(rec->selectedStop, 3);
    EXPECT_EQ(rec->levelIndex, 2);
    EXPECT_EQ(rec->x, 150.0f);
    EXPECT_EQ(rec->cols, 5);
    EXPECT_EQ(rec->rows, 4);
    EXPECT_EQ(rec->chestBonus, BONUS_LIFE);
    EXPECT_EQ(rec->crabCol, 0);
    EXPECT_EQ(rec->units.size(), 2u);
    EXPECT_EQ(rec->stoneKinds.size(), 3u);
    ASSERT_NE(rec->GetItem(3, 2), nullptr);
    EXPECT_EQ(rec->GetItem(3, 2)->saveKind, SAVE_KIND_TILE);
    EXPECT_EQ(rec->GetItem(3, 2)->kind, 'A');
    EXPECT_EQ(rec->GetStone(3, 2)->code, 'S');
    EXPECT_EQ(rec->GetItem(1, 3)->saveKind, SAVE_KIND_ONE_CHAIN);
    EXPECT_EQ(rec->GetItem(3, 0)->saveKind, SAVE_KIND_CRAB);
    EXPECT_EQ(rec->GetItem(4, 3)->saveKind, SAVE_KIND_CHEST);
    EXPECT_EQ(rec->GetItem(4, 3)->kind, uint8_t(-207 & 0xFF));  // the low byte
    EXPECT_EQ(rec->GetCell(1, 0)->pathLetter, 'R');
    EXPECT_EQ(rec->GetItem(1, 0), nullptr);
    EXPECT_EQ(onStone->m_nKind, 'A');

    // Elsewhere meanwhile; the resume puts everything back.
    data->m_Progress = SProgressRecord();
    data->m_nCurrentArtefact = 0;
    data->m_pCurrentLocation = data->FindLocation(1);
    player.selectedStop = 1;
    data->FindLocation(3)->currentLevel = 0;

    TestBoard* r = Restore(rec);
    EXPECT_EQ(data->m_Progress.score, rec->progress.score);
    EXPECT_EQ(data->m_nCurrentArtefact, 7);
    EXPECT_EQ(data->m_pCurrentLocation, data->FindLocation(3));
    EXPECT_EQ(data->m_pCurrentLocation->currentLevel, 1);
    EXPECT_EQ(player.selectedStop, 3);
    EXPECT_EQ(r->m_fX, 150.0f);
    EXPECT_EQ(r->m_fElapsed, 42.5f);
    EXPECT_EQ(r->m_fTimeLimit, 100.0f);
    EXPECT_FALSE(r->m_bClockRefilling);  // the clock shows the saved time at once
    EXPECT_EQ(r->m_nChestBonus, BONUS_LIFE);
    EXPECT_EQ(r->m_nCellsAppearing, 20);
    EXPECT_EQ(r->m_nCellsVanishing, 20);
    EXPECT_EQ(r->GetCell(1, 0)->m_cPath, 'R');
    ASSERT_NE(r->GetStone(3, 2), nullptr);
    EXPECT_TRUE(r->GetStone(3, 2)->m_bHidden);
    EXPECT_EQ(r->GetStone(3, 2)->m_pParent, r->GetCell(3, 2));
    ASSERT_NE(r->GetItem(3, 2), nullptr);
    EXPECT_EQ(r->GetItem(3, 2)->m_nKind, 'A');
    CLockItem* lock = dynamic_cast<CLockItem*>(r->GetItem(1, 3));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_nChains, 1);
    EXPECT_EQ(r->GetStone(1, 3)->m_cCode, 'W');
    ASSERT_NE(r->GetItem(3, 0), nullptr);
    EXPECT_EQ(r->GetItem(3, 0)->m_nKind, ITEM_KIND_CRAB);
    EXPECT_EQ(r->m_nCrabCol, 0);  // the path is drawn from where the crab started
    EXPECT_EQ(r->m_nCrabRow, 0);
    ASSERT_NE(r->GetItem(4, 3), nullptr);
    EXPECT_EQ(r->GetItem(4, 3)->m_nKind, ITEM_KIND_CHEST);
    EXPECT_EQ(r->m_nChestCol, 4);
    EXPECT_EQ(r->GetItem(1, 0), nullptr);
    delete saved;

    // Resumed, it plays: saved items stay, the empty cells are filled, the stones show.
    CItemEntity* savedTile = r->GetItem(3, 2);
    r->AddCellBorders();
    r->StartCellIntro();
    StartPlay(r);
    EXPECT_EQ(r->GetItem(3, 2), savedTile);
    EXPECT_NE(r->GetItem(1, 0), nullptr);
    EXPECT_FALSE(r->GetStone(3, 2)->m_bHidden);
    Tick(200, kDt);
}

TEST_F(BoardRecordTest, DoubleLockHitTwiceIsSavedAsATile) {
    TestBoard* b = MakeBoard(1, 1, "W");
    StartPlay(b);
    Settle(b);
    b->GetItem(0, 0)->Hit();
    b->GetItem(0, 0)->Hit();
    SFieldRecord* saved = b->CreateRecord();
    SMatch3Record* rec = dynamic_cast<SMatch3Record*>(saved);
    EXPECT_EQ(rec->GetItem(0, 0)->saveKind, SAVE_KIND_TILE);
    TestBoard* r = Restore(rec);
    CItemEntity* tile = r->GetItem(0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(dynamic_cast<CLockItem*>(tile), nullptr);
    EXPECT_TRUE(tile->CanFall());
    delete saved;
}

TEST_F(BoardRecordTest, ChestStaysAChestBesideAUnitOfTheSameLowByte) {
    // The chest's kind -207 has the low byte of '1': a unit '1' must not take its place.
    TestBoard* b = MakeBoard(2, 1, "0T");
    b->m_Units.push_back(NewUnit('1', "UnitStar"));
    SFieldRecord* saved = b->CreateRecord();
    TestBoard* r = Restore(dynamic_cast<SMatch3Record*>(saved));
    ASSERT_NE(r->GetItem(1, 0), nullptr);
    EXPECT_EQ(r->GetItem(1, 0)->m_nKind, ITEM_KIND_CHEST);
    EXPECT_EQ(r->GetItem(1, 0)->GetSaveKind(), SAVE_KIND_CHEST);
    delete saved;
}

TEST_F(BoardRecordTest, EntriesThatNameNothingAreLeftOut) {
    SMatch3Record rec;
    rec.cols = 3;
    rec.rows = 1;
    rec.timeLimit = 100;
    rec.units.push_back(*std::unique_ptr<SUnitRecord>(NewUnit('A', "UnitPearl")));
    rec.stoneKinds.push_back(*std::unique_ptr<SStoneRecord>(NewStone('S', "StoneSand")));
    rec.ResizeBoard(3, 1);
    for (int c = 0; c < 2; ++c) rec.SetCell(c, 0, new SSavedCell);
    rec.SetItem(0, 0, new SSavedItem{SAVE_KIND_TILE, 'Z'});   // no unit Z
    rec.SetStone(0, 0, new SSavedStone{'Q'});                 // no stone kind Q
    rec.SetItem(1, 0, new SSavedItem{77, 'A'});               // no such save kind
    rec.SetItem(2, 0, new SSavedItem{SAVE_KIND_TILE, 'A'});   // no cell there
    rec.SetStone(2, 0, new SSavedStone{'S'});
    TestBoard* r = Restore(&rec);
    EXPECT_NE(r->GetCell(0, 0), nullptr);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(r->GetItem(c, 0), nullptr) << c;
        EXPECT_EQ(r->GetStone(c, 0), nullptr) << c;
    }
    EXPECT_TRUE(eng->LogHas("were left out"));
    // Its first playing frame fills the cells.
    r->StartCellIntro();
    StartPlay(r);
    EXPECT_NE(r->GetItem(0, 0), nullptr);
    EXPECT_NE(r->GetItem(1, 0), nullptr);
}

TEST_F(BoardRecordTest, UnknownStopOrLevelKeepsWhereThePlayerIs) {
    struct Case {
        int stop, level;
    } cases[] = {{99, 1}, {3, 7}, {-1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop * 100 + c.level);
        SMatch3Record rec;
        rec.selectedStop = c.stop;
        rec.levelIndex = c.level;
        rec.progress.score = 555;
        SLocationRecord* here = data->FindLocation(2);
        data->m_pCurrentLocation = here;
        here->currentLevel = 0;
        player.selectedStop = 2;
        Restore(&rec);
        EXPECT_EQ(data->m_pCurrentLocation, here);
        EXPECT_EQ(here->currentLevel, 0);
        EXPECT_EQ(player.selectedStop, 2);
        EXPECT_EQ(data->m_Progress.score, 555);  // the progress is the record's all the same
    }
    EXPECT_TRUE(eng->LogHas("the current one is kept"));
}

TEST_F(BoardRecordTest, DamagedSizesGiveAnEmptyBoard) {
    for (int cols : {-5, 100000}) {
        SMatch3Record rec;
        rec.cols = cols;
        rec.rows = 3;
        TestBoard* r = Restore(&rec);
        EXPECT_EQ(r->Cols(), 0);
        EXPECT_EQ(r->m_nCellsAppearing, 0);
    }
}

}  // namespace
