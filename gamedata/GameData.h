// The one game-data object: save-file paths, the current player and location,
// the running progress, and the lists loaded at start (locations, players,
// high scores, artefacts) with the collectibles still flying on the field.
#pragma once

#include <string>
#include <vector>
#include "gamedata/GameRecords.h"

namespace CORVFramework {

class CArtefactEntity;
class CPlayScreen;
class CEntity;
class CSaveReader;
class CSaveWriter;

// Lands one collectible still in flight (its effect applies) and kills it. The
// collectibles belong to the field code a layer up, which sets this hook when it
// makes one; CommitArtefactEntities calls it for every entry of the flying list.
extern void (*g_pfnLandCollectible)(CArtefactEntity*);

class CGameData {
public:
    CGameData();
    ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // --- rule tables -------------------------------------------------------
    // Pieces needed per puzzle slot: {5, 10, 15, 15, 15, 15, 15, 15}.
    static const int PIECES_PER_PUZZLE[PUZZLE_SLOTS];
    // Most creatures of each kind a player can hold.
    static const int FISH_MAX[FISH_KINDS];
    // Start values of a map stop: puzzle pieces (-1 = keep) and solved slots.
    static void GetStopStart(int stop, int* pieces, int* solved);

    // --- running progress --------------------------------------------------
    void AddPuzzlePiece();
    // First unsolved puzzle slot; 8 and false when every slot is solved.
    bool FindNextPuzzle(int* index) const;
    // The part a field releases next, or null.
    SArtefactPartRecord* GetNextArtefactPart();
    // The current artefact record, or null when the number names none.
    SArtefactRecord* GetCurrentArtefact();
    void SetCurrentArtefact(int n);
    // Start values of a map stop applied to the current player.
    void ResetStopProgress(int stop);
    // Current player's stored progress into the running progress.
    void LoadProgress();
    // Running progress into the current player, then both files are written.
    // False when either file failed.
    bool SaveProgress();
    // A new run for the current player: lives 3, score 0, every puzzle slot 0.
    void ResetRun();
    // One more creature of a kind 0..9, up to its maximum. Returns kind.
    int AddFish(int kind);
    // Lands every collectible in flight at once and empties the list.
    void CommitArtefactEntities();
    // Display name of the current level of the current location, "" when none.
    std::string GetCurrentLevelName() const;
    // The player whose stored progress was last loaded into m_Progress (null
    // when the progress holds none: record defaults or a deleted player).
    SPlayerRecord* GetProgressOwner() const { return m_pProgressOwner; }
    // Frees players, scores and locations (shutdown, after the last save).
    void Clear();

    // --- locations ---------------------------------------------------------
    bool LoadLocations(const std::string& path);
    SLocationRecord* FindLocation(int number) const;
    void ClearLocations();

    // --- artefacts ---------------------------------------------------------
    bool LoadArtefacts(const std::string& path);

    // --- players and the player file ---------------------------------------
    // False when the file cannot be opened or is damaged (what could be read whole is kept).
    bool LoadUsers();
    // Writes the player file through a temporary file; the old file survives a failure.
    bool SaveUsers();
    void AddPlayer(const std::string& name);
    void DeletePlayer(const std::string& name);
    SPlayerRecord* FindPlayer(const std::string& name) const;
    void ClearPlayers();
    // The player file's contents at an open file's position (used by the two above).
    bool ReadUsers(CSaveReader& file);
    bool WriteUsers(CSaveWriter& file) const;

    // --- high scores -------------------------------------------------------
    bool LoadScores();
    bool SaveScores();
    // Enters the current player's score: its place 1..7 from the top, 8 when it
    // did not enter, -1 without a current player.
    int InsertScore();
    void ClearScores();
    // Always leaves exactly seven entries; false when some could not be read whole.
    bool ReadScores(CSaveReader& file);
    bool WriteScores(CSaveWriter& file);

    // The current player's creatures as swimming children of `parent`
    // (defined with the creatures).
    void SpawnPlayerFish(CEntity* parent);

    // --- data ----------------------------------------------------------------
    std::string m_sUsersPath;
    std::string m_sScoresPath;
    SPlayerRecord* m_pCurrentPlayer;      // element of m_Players, not owned
    SLocationRecord* m_pCurrentLocation;  // element of m_Locations, not owned
    unsigned char m_bExitAsked;
    unsigned char m_bExitConfirmed;
    unsigned char m_bHotKeys;
    unsigned char m_bShowFps;
    std::string m_sVersion;
    int m_nCurrentArtefact;               // 1-based; 0 = none
    SProgressRecord m_Progress;
    std::vector<SLocationRecord*> m_Locations;  // owned, file order
    std::vector<SPlayerRecord*> m_Players;      // owned, file and creation order
    std::vector<SScoreRecord*> m_Scores;        // owned, lowest score first
    std::vector<SArtefactRecord> m_Artefacts;   // file order
    std::vector<CArtefactEntity*> m_ArtefactEntities;  // in flight; not owned
    CPlayScreen* m_pPlayScreen;           // not owned

private:
    void ClearArtefactFlags(int n);
    void CheckLoadedPlayer(SPlayerRecord* player);
    void FillEmptyScores();

    SPlayerRecord* m_pProgressOwner;
    bool m_bUsersDamaged;  // the player file failed to load: keep a copy before overwriting it
};

extern CGameData g_GameData;
CGameData* GetGameData();

}  // namespace CORVFramework
