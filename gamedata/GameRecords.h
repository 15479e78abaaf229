// The records the game data keeps: the running progress, the map's locations
// and their levels, the artefacts and their parts, the player profiles and the
// high-score entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace CORVFramework {

struct SFieldRecord;

// Sizes of the game's rule tables.
enum {
    PUZZLE_SLOTS = 8,   // puzzle slots, one per magic
    FISH_KINDS = 10,    // creature kinds 0..9
    MAP_STOPS = 29,     // map stops 1..29
    NAME_FIELD = 128,   // fixed name fields of the save files
};

// The running progress of a run. Stored whole (88 bytes, 22 little-endian
// int32 in this order) inside saved field records.
struct SProgressRecord {
    int32_t lives;
    int32_t puzzlePieces;
    int32_t score;
    int32_t partsPlaced;
    int32_t puzzles[PUZZLE_SLOTS];  // < 0: puzzle not solved (magic closed); >= 0: the magic's charge
    int32_t fish[FISH_KINDS];       // creatures found per kind

    SProgressRecord();
};
static_assert(sizeof(SProgressRecord) == 88, "the progress record is stored as 88 bytes");

// One level of a location.
struct SLevelRecord {
    std::string name;  // display name
    std::string file;  // level file path (game path, Windows style)
    int index = 0;     // 1-based position within its location
};

// One map stop and the levels played there, one after the other.
struct SLocationRecord {
    int number = 0;                     // 1-based, the stop number on the map
    std::vector<SLevelRecord*> levels;  // file order, owned
    int currentLevel = -1;              // position in `levels` of the level being played; -1 = none

    SLocationRecord() = default;
    ~SLocationRecord();
    SLocationRecord(const SLocationRecord&) = delete;
    SLocationRecord& operator=(const SLocationRecord&) = delete;

    // The level at `currentLevel`, or null when it names none.
    SLevelRecord* GetCurrentLevel() const;
    // The level whose 1-based index is `index`, or null.
    SLevelRecord* FindLevel(int index) const;
};

// One part of an artefact picture.
struct SArtefactPartRecord {
    std::string texture;   // the part's sprite
    float x = 0, y = 0;    // offset from the artefact's position
    uint8_t placed = 0;    // released on a field (in flight or placed)
};

// An artefact: the whole picture and the parts it is assembled from.
struct SArtefactRecord {
    std::vector<SArtefactPartRecord> parts;  // file order
    std::string name;                        // sprite of the whole picture
    float x = 0, y = 0;                      // panel position of the picture
};

// One player profile.
struct SPlayerRecord {
    std::string name;
    int reachedStop = 1;    // highest map stop reached
    int selectedStop = 1;   // map stop selected for play
    int partsPlaced = 0;
    int score = 0;
    int lives = 3;
    int puzzlePieces = 0;
    int puzzles[PUZZLE_SLOTS];
    int fish[FISH_KINDS];   // a new player starts with four creatures of kind 0
    uint8_t gameWon = 0;
    uint8_t victoryShown = 0;
    uint8_t welcomeShown = 0;
    int fieldKind = 0;              // kind of the saved field (1..4); 0 = none
    SFieldRecord* field = nullptr;  // the saved field, owned; set exactly when fieldKind is 1..4

    SPlayerRecord();
    ~SPlayerRecord();
    SPlayerRecord(const SPlayerRecord&) = delete;
    SPlayerRecord& operator=(const SPlayerRecord&) = delete;

    // Replaces the saved field (frees the old one); kind 0 or a null record clears it.
    void SetField(int kind, SFieldRecord* record);
    void DropField() { SetField(0, nullptr); }
};

// One entry of the high-score table.
struct SScoreRecord {
    std::string name;
    int score = 0;
};

}  // namespace CORVFramework
