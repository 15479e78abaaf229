/*
 * Moves progress between two copies: the current player's stored record and the running m_Progress
 * that play changes. LoadProgress fills the running copy from the record, and SaveProgress copies
 * it back before the player and score files are written. ResetStopProgress and ResetRun change
 * only the stored record, so LoadProgress has to follow before the running progress shows their
 * values. Artefact parts are tracked both by a placed count in the progress and by flags on the
 * artefact records, and the two are reset together.
 */
#include "gamedata/GameData.h"

#include "gamedata/FieldRecords.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

CGameData g_GameData;
// The screens of the framework reach the game data through this seam.
static const bool s_ScreensKnowTheGameData = (g_pScreenGameData = &g_GameData, true);

CGameData* GetGameData() {
    return &g_GameData;
}

const int CGameData::PIECES_PER_PUZZLE[PUZZLE_SLOTS] = {5, 10, 15, 15, 15, 15, 15, 15};
const int CGameData::FISH_MAX[FISH_KINDS] = {9, 6, 1, 5, 3, 4, 2, 6, 2, 3};

namespace {
// Start values of the map stops 1..29: puzzle pieces, solved puzzle slots.
const int s_StopStart[MAP_STOPS][2] = {
    {0, 0},                            // 1
    {2, 0},                            // 2
    {0, 1},                            // 3
    {4, 1},  {4, 1},                   // 4, 5
    {0, 2},  {6, 2},  {11, 2},         // 6, 7, 8
    {0, 3},  {3, 3},  {3, 3}, {10, 3}, // 9, 10, 11, 12
    {0, 4},  {3, 4},  {9, 4},          // 13, 14, 15
    {0, 5},  {5, 5},  {10, 5}, {10, 5},// 16, 17, 18, 19
    {0, 6},  {5, 6},  {10, 6},         // 20, 21, 22
    {0, 7},  {0, 7},  {5, 7}, {10, 7}, // 23, 24, 25, 26
    {0, 8},  {0, 8},  {0, 8},          // 27, 28, 29
};
}  // namespace

CGameData::CGameData()
    : m_pCurrentPlayer(nullptr),
      m_pCurrentLocation(nullptr),
      m_bExitAsked(0),
      m_bExitConfirmed(0),
      m_bHotKeys(0),
      m_bShowFps(0),
      m_nCurrentArtefact(0),
      m_pPlayScreen(nullptr),
      m_pProgressOwner(nullptr),
      m_bUsersDamaged(false) {}

CGameData::~CGameData() {
    Clear();
    m_ArtefactEntities.clear();
    m_Artefacts.clear();
}

// Stop 7 reads row 6 and gives 6 pieces and 2 solved slots. A stop outside 1..29 gives -1 and 8,
// which ResetStopProgress takes as "keep the pieces, every slot solved". Either pointer may be
// null.
void CGameData::GetStopStart(int stop, int* pieces, int* solved) {
    if (stop < 1 || stop > MAP_STOPS) {
        if (pieces) *pieces = -1;
        if (solved) *solved = PUZZLE_SLOTS;
        return;
    }
    if (pieces) *pieces = s_StopStart[stop - 1][0];
    if (solved) *solved = s_StopStart[stop - 1][1];
}

void CGameData::AddPuzzlePiece() {
    m_Progress.puzzlePieces += 1;
}

// A negative slot is unsolved; 0 or more counts as solved.
bool CGameData::FindNextPuzzle(int* index) const {
    for (int i = 0; i < PUZZLE_SLOTS; ++i) {
        if (m_Progress.puzzles[i] < 0) {
            if (index) *index = i;
            return true;
        }
    }
    if (index) *index = PUZZLE_SLOTS;
    return false;
}

SArtefactRecord* CGameData::GetCurrentArtefact() {
    if (m_nCurrentArtefact < 1 || m_nCurrentArtefact > (int)m_Artefacts.size()) return nullptr;
    return &m_Artefacts[m_nCurrentArtefact - 1];
}

SArtefactPartRecord* CGameData::GetNextArtefactPart() {
    SArtefactRecord* art = GetCurrentArtefact();
    if (!art) return nullptr;
    // The search starts at the placed count, so with 2 parts placed it begins at parts[2] even
    // though loading has cleared the flags of the first two. A negative count starts at 0.
    int i = m_Progress.partsPlaced < 0 ? 0 : m_Progress.partsPlaced;
    for (; i < (int)art->parts.size(); ++i)
        if (!art->parts[i].placed) return &art->parts[i];
    return nullptr;
}

void CGameData::ClearArtefactFlags(int n) {
    if (n < 1 || n > (int)m_Artefacts.size()) return;
    for (SArtefactPartRecord& part : m_Artefacts[n - 1].parts) part.placed = 0;
}

// The number is stored unchecked; GetCurrentArtefact does the range check and gives null for a bad
// one.
void CGameData::SetCurrentArtefact(int n) {
    m_nCurrentArtefact = n;
    m_Progress.partsPlaced = 0;
    ClearArtefactFlags(n);
}

void CGameData::ResetStopProgress(int stop) {
    SPlayerRecord* p = m_pCurrentPlayer;
    if (!p) return;
    p->partsPlaced = 0;
    int pieces, solved;
    GetStopStart(stop, &pieces, &solved);
    if (pieces >= 0) p->puzzlePieces = pieces;
    // Solved slots keep a value of 0 or more and only negative ones are raised to 0. For stop 7,
    // slots 0 and 1 end up solved and slots 2 to 7 become -1.
    for (int i = 0; i < PUZZLE_SLOTS; ++i) {
        if (i < solved) {
            if (p->puzzles[i] < 0) p->puzzles[i] = 0;
        } else {
            p->puzzles[i] = -1;
        }
    }
}

void CGameData::LoadProgress() {
    SPlayerRecord* p = m_pCurrentPlayer;
    if (p) {
        m_Progress.lives = p->lives;
        m_Progress.puzzlePieces = p->puzzlePieces;
        m_Progress.score = p->score;
        m_Progress.partsPlaced = p->partsPlaced;
        for (int i = 0; i < PUZZLE_SLOTS; ++i) m_Progress.puzzles[i] = p->puzzles[i];
        for (int i = 0; i < FISH_KINDS; ++i) m_Progress.fish[i] = p->fish[i];
    } else {
        // Record defaults replace the old values, so a former player's progress does not linger
        // when no player is current.
        m_Progress = SProgressRecord();
    }
    m_pProgressOwner = p;
    // The flags are not part of the player's progress; the loaded partsPlaced alone says which
    // parts are done.
    ClearArtefactFlags(m_nCurrentArtefact);
}

bool CGameData::SaveProgress() {
    SPlayerRecord* p = m_pCurrentPlayer;
    if (p) {
        p->lives = m_Progress.lives;
        p->puzzlePieces = m_Progress.puzzlePieces;
        p->score = m_Progress.score;
        p->partsPlaced = m_Progress.partsPlaced;
        for (int i = 0; i < PUZZLE_SLOTS; ++i) p->puzzles[i] = m_Progress.puzzles[i];
        for (int i = 0; i < FISH_KINDS; ++i) p->fish[i] = m_Progress.fish[i];
    }
    // Both saves run before the results are combined, so a failed player file does not keep the
    // scores from being written.
    bool users = SaveUsers();
    bool scores = SaveScores();
    return users && scores;
}

// Pieces, placed parts and creatures stay as they are. A slot at 0 reads as solved in
// FindNextPuzzle; ResetStopProgress is what sets unsolved slots to -1.
void CGameData::ResetRun() {
    SPlayerRecord* p = m_pCurrentPlayer;
    if (!p) return;
    p->lives = 3;
    p->score = 0;
    for (int i = 0; i < PUZZLE_SLOTS; ++i) p->puzzles[i] = 0;
}

// The kind comes back even when nothing was added, so the result does not tell whether the count
// rose: kind 2 stays at 1 once it has 1.
int CGameData::AddFish(int kind) {
    if (kind >= 0 && kind < FISH_KINDS && m_Progress.fish[kind] < FISH_MAX[kind]) m_Progress.fish[kind] += 1;
    return kind;
}

std::string CGameData::GetCurrentLevelName() const {
    if (!m_pCurrentLocation) return std::string();
    SLevelRecord* level = m_pCurrentLocation->GetCurrentLevel();
    return level ? level->name : std::string();
}

void CGameData::Clear() {
    ClearPlayers();
    ClearScores();
    ClearLocations();
}

SLocationRecord* CGameData::FindLocation(int number) const {
    for (SLocationRecord* loc : m_Locations)
        if (loc->number == number) return loc;
    return nullptr;
}

void CGameData::ClearLocations() {
    for (SLocationRecord* loc : m_Locations) delete loc;
    m_Locations.clear();
    // The current location points into the list just freed, so it must be dropped with it.
    m_pCurrentLocation = nullptr;
}

}  // namespace CORVFramework
