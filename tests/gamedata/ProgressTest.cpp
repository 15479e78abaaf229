// The running progress and the rule tables of the game data.
#include "GameDataTestUtil.h"

using namespace CORVFramework;

namespace {

SPlayerRecord* AddCurrent(CGameData& data, const std::string& name) {
    data.AddPlayer(name);
    data.m_pCurrentPlayer = data.FindPlayer(name);
    return data.m_pCurrentPlayer;
}

void AddArtefacts(CGameData& data, int count, int parts) {
    for (int i = 0; i < count; ++i) {
        SArtefactRecord art;
        art.name = "Art" + std::to_string(i + 1);
        art.parts.resize(parts);
        data.m_Artefacts.push_back(art);
    }
}

}  // namespace

TEST(Progress, RecordsStartWithTheirDefaults) {
    SProgressRecord p;
    EXPECT_EQ(p.lives, 0);
    EXPECT_EQ(p.puzzlePieces, 0);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.partsPlaced, 1);
    for (int v : p.puzzles) EXPECT_EQ(v, -1);
    for (int v : p.fish) EXPECT_EQ(v, 0);

    CGameData data;
    EXPECT_EQ(data.m_Progress.partsPlaced, 1);
    EXPECT_EQ(data.m_nCurrentArtefact, 0);
    EXPECT_EQ(data.m_pCurrentPlayer, nullptr);

    SPlayerRecord player;
    EXPECT_EQ(player.reachedStop, 1);
    EXPECT_EQ(player.selectedStop, 1);
    EXPECT_EQ(player.lives, 3);
    for (int v : player.puzzles) EXPECT_EQ(v, -1);
    EXPECT_EQ(player.fish[0], 4);
    for (int i = 1; i < FISH_KINDS; ++i) EXPECT_EQ(player.fish[i], 0);
    EXPECT_EQ(player.fieldKind, 0);
    EXPECT_EQ(player.field, nullptr);
}

TEST(Progress, StopStartValues) {
    // stop, pieces (-1 keeps the player's), solved slots
    const int table[][3] = {
        {1, 0, 0},   {2, 2, 0},   {3, 0, 1},   {4, 4, 1},   {5, 4, 1},   {6, 0, 2},
        {7, 6, 2},   {8, 11, 2},  {9, 0, 3},   {10, 3, 3},  {11, 3, 3},  {12, 10, 3},
        {13, 0, 4},  {14, 3, 4},  {15, 9, 4},  {16, 0, 5},  {17, 5, 5},  {18, 10, 5},
        {19, 10, 5}, {20, 0, 6},  {21, 5, 6},  {22, 10, 6}, {23, 0, 7},  {24, 0, 7},
        {25, 5, 7},  {26, 10, 7}, {27, 0, 8},  {28, 0, 8},  {29, 0, 8},  {0, -1, 8},
        {30, -1, 8}, {-5, -1, 8},
    };
    for (const auto& row : table) {
        CGameData data;
        SPlayerRecord* p = AddCurrent(data, "Ana");
        p->puzzlePieces = 7;
        p->partsPlaced = 3;
        p->puzzles[0] = 7;  // a solved puzzle keeps its magic's charge
        p->puzzles[7] = 2;
        data.ResetStopProgress(row[0]);
        SCOPED_TRACE("stop " + std::to_string(row[0]));
        EXPECT_EQ(p->partsPlaced, 0);
        EXPECT_EQ(p->puzzlePieces, row[1] < 0 ? 7 : row[1]);
        for (int i = 0; i < PUZZLE_SLOTS; ++i) {
            int expected = i >= row[2] ? -1 : (i == 0 ? 7 : (i == 7 ? 2 : 0));
            EXPECT_EQ(p->puzzles[i], expected) << "slot " << i;
        }
    }
    CGameData none;
    none.ResetStopProgress(8);  // no player: nothing happens
    EXPECT_EQ(none.m_Players.size(), 0u);
}

TEST(Progress, PuzzlesAndCreatures) {
    CGameData data;
    EXPECT_EQ(std::vector<int>(CGameData::PIECES_PER_PUZZLE, CGameData::PIECES_PER_PUZZLE + 8),
              (std::vector<int>{5, 10, 15, 15, 15, 15, 15, 15}));
    int index = -7;
    EXPECT_TRUE(data.FindNextPuzzle(&index));
    EXPECT_EQ(index, 0);
    data.m_Progress.puzzles[0] = 3;
    data.m_Progress.puzzles[1] = 0;
    EXPECT_TRUE(data.FindNextPuzzle(&index));
    EXPECT_EQ(index, 2);
    for (int& v : data.m_Progress.puzzles) v = 0;
    EXPECT_FALSE(data.FindNextPuzzle(&index));
    EXPECT_EQ(index, 8);

    data.AddPuzzlePiece();
    data.AddPuzzlePiece();
    EXPECT_EQ(data.m_Progress.puzzlePieces, 2);

    const int maxima[FISH_KINDS] = {9, 6, 1, 5, 3, 4, 2, 6, 2, 3};
    for (int kind = 0; kind < FISH_KINDS; ++kind) {
        EXPECT_EQ(CGameData::FISH_MAX[kind], maxima[kind]);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(data.AddFish(kind), kind);
        EXPECT_EQ(data.m_Progress.fish[kind], maxima[kind]) << "kind " << kind;
    }
    SProgressRecord before = data.m_Progress;
    EXPECT_EQ(data.AddFish(10), 10);
    EXPECT_EQ(data.AddFish(-1), -1);
    EXPECT_EQ(std::memcmp(&before, &data.m_Progress, sizeof before), 0);
}

TEST(Progress, ArtefactParts) {
    CGameData data;
    AddArtefacts(data, 25, 6);
    EXPECT_EQ(data.GetNextArtefactPart(), nullptr);  // no current artefact

    data.m_Artefacts[24].parts[2].placed = 1;
    data.SetCurrentArtefact(25);
    EXPECT_EQ(data.m_nCurrentArtefact, 25);
    EXPECT_EQ(data.m_Progress.partsPlaced, 0);
    EXPECT_EQ(data.m_Artefacts[24].parts[2].placed, 0);

    data.m_Progress.partsPlaced = 2;
    data.m_Artefacts[24].parts[2].placed = 1;
    data.m_Artefacts[24].parts[3].placed = 1;
    EXPECT_EQ(data.GetNextArtefactPart(), &data.m_Artefacts[24].parts[4]);
    data.m_Artefacts[24].parts[4].placed = 1;
    data.m_Artefacts[24].parts[5].placed = 1;
    EXPECT_EQ(data.GetNextArtefactPart(), nullptr);
    data.m_Progress.partsPlaced = -3;  // a damaged count starts at the first part
    data.m_Artefacts[24].parts[0].placed = 0;
    EXPECT_EQ(data.GetNextArtefactPart(), &data.m_Artefacts[24].parts[0]);

    data.m_Artefacts[0].parts[1].placed = 1;
    data.SetCurrentArtefact(26);  // names no artefact: number and count change, no flag
    EXPECT_EQ(data.m_nCurrentArtefact, 26);
    EXPECT_EQ(data.m_Progress.partsPlaced, 0);
    EXPECT_EQ(data.m_Artefacts[0].parts[1].placed, 1);
    EXPECT_EQ(data.m_Artefacts[24].parts[5].placed, 1);
    EXPECT_EQ(data.GetNextArtefactPart(), nullptr);
    EXPECT_EQ(data.GetCurrentArtefact(), nullptr);
}

TEST(Progress, LoadAndStoreThroughThePlayer) {
    CGameData data;
    AddArtefacts(data, 3, 4);
    SPlayerRecord* p = AddCurrent(data, "Ana");
    p->lives = 2;
    p->puzzlePieces = 4;
    p->score = 900;
    p->partsPlaced = 3;
    p->puzzles[0] = 12;
    p->fish[5] = 2;
    data.m_nCurrentArtefact = 2;
    data.m_Artefacts[1].parts[0].placed = 1;
    data.LoadProgress();
    EXPECT_EQ(data.m_Progress.lives, 2);
    EXPECT_EQ(data.m_Progress.puzzlePieces, 4);
    EXPECT_EQ(data.m_Progress.score, 900);
    EXPECT_EQ(data.m_Progress.partsPlaced, 3);
    EXPECT_EQ(data.m_Progress.puzzles[0], 12);
    EXPECT_EQ(data.m_Progress.puzzles[1], -1);
    EXPECT_EQ(data.m_Progress.fish[0], 4);
    EXPECT_EQ(data.m_Progress.fish[5], 2);
    EXPECT_EQ(data.m_Artefacts[1].parts[0].placed, 0);
    EXPECT_EQ(data.GetProgressOwner(), p);

    data.ResetRun();
    EXPECT_EQ(p->lives, 3);
    EXPECT_EQ(p->score, 0);
    for (int v : p->puzzles) EXPECT_EQ(v, 0);

    // Without a player: defaults are loaded and nothing is dereferenced.
    data.DeletePlayer("Ana");
    EXPECT_EQ(data.GetProgressOwner(), nullptr);
    data.m_Progress.score = 55;
    data.LoadProgress();
    SProgressRecord defaults;
    EXPECT_EQ(std::memcmp(&defaults, &data.m_Progress, sizeof defaults), 0);
    data.ResetRun();
    data.ResetStopProgress(3);
}

TEST(Progress, CurrentLevelName) {
    CGameData data;
    EXPECT_EQ(data.GetCurrentLevelName(), "");
    SLocationRecord* loc = new SLocationRecord();
    loc->number = 1;
    for (int i = 1; i <= 2; ++i) {
        SLevelRecord* lev = new SLevelRecord();
        lev->index = i;
        lev->name = i == 1 ? "Kelp Gate" : "Kelp Hall";
        loc->levels.push_back(lev);
    }
    data.m_Locations.push_back(loc);
    data.m_pCurrentLocation = data.FindLocation(1);
    EXPECT_EQ(data.GetCurrentLevelName(), "");  // the current level starts as none
    loc->currentLevel = 1;
    EXPECT_EQ(data.GetCurrentLevelName(), "Kelp Hall");
    loc->currentLevel = 2;
    EXPECT_EQ(data.GetCurrentLevelName(), "");
    EXPECT_EQ(loc->FindLevel(1)->name, "Kelp Gate");
    EXPECT_EQ(loc->FindLevel(3), nullptr);
}

class ProgressFile : public gdtest::GameDataFileTest {};

TEST_F(ProgressFile, SaveProgressCopiesEveryRunningValueIntoThePlayer) {
    SPlayerRecord* p = AddCurrent(data, "Ana");
    // A different value in every field, so that two swapped fields show.
    int v = 100;
    data.m_Progress.lives = ++v;
    data.m_Progress.puzzlePieces = ++v;
    data.m_Progress.score = ++v;
    data.m_Progress.partsPlaced = ++v;
    for (int& slot : data.m_Progress.puzzles) slot = ++v;
    for (int& kind : data.m_Progress.fish) kind = ++v;
    ASSERT_TRUE(data.SaveProgress());
    EXPECT_EQ(p->lives, 101);
    EXPECT_EQ(p->puzzlePieces, 102);
    EXPECT_EQ(p->score, 103);
    EXPECT_EQ(p->partsPlaced, 104);
    for (int i = 0; i < PUZZLE_SLOTS; ++i) EXPECT_EQ(p->puzzles[i], 105 + i) << "puzzle slot " << i;
    for (int i = 0; i < FISH_KINDS; ++i) EXPECT_EQ(p->fish[i], 113 + i) << "creature kind " << i;

    // And they are what the player file now holds.
    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_EQ(again.m_Players.size(), 1u);
    const SPlayerRecord* back = again.m_Players[0];
    EXPECT_EQ(back->lives, 101);
    EXPECT_EQ(back->puzzlePieces, 102);
    EXPECT_EQ(back->score, 103);
    EXPECT_EQ(back->partsPlaced, 104);
    for (int i = 0; i < PUZZLE_SLOTS; ++i) EXPECT_EQ(back->puzzles[i], 105 + i);
}
