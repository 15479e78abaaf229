/*
 * Sets the starting values of progress and player records and frees what the records own. The
 * lookups hand out pointers that stay owned by the location, so they die with it.
 */
#include "gamedata/GameRecords.h"
#include "gamedata/FieldRecords.h"

namespace CORVFramework {

SProgressRecord::SProgressRecord() : lives(0), puzzlePieces(0), score(0), partsPlaced(1) {
    for (int i = 0; i < PUZZLE_SLOTS; ++i) puzzles[i] = -1;
    for (int i = 0; i < FISH_KINDS; ++i) fish[i] = 0;
}

SLocationRecord::~SLocationRecord() {
    for (SLevelRecord* level : levels) delete level;
    levels.clear();
}

SLevelRecord* SLocationRecord::GetCurrentLevel() const {
    if (currentLevel < 0 || currentLevel >= (int)levels.size()) return nullptr;
    return levels[currentLevel];
}

SLevelRecord* SLocationRecord::FindLevel(int index) const {
    for (SLevelRecord* level : levels)
        if (level->index == index) return level;
    return nullptr;
}

SPlayerRecord::SPlayerRecord() {
    for (int i = 0; i < PUZZLE_SLOTS; ++i) puzzles[i] = -1;
    fish[0] = 4;
    for (int i = 1; i < FISH_KINDS; ++i) fish[i] = 0;
}

SPlayerRecord::~SPlayerRecord() {
    delete field;
}

// Takes over `record` in every case: with a kind outside 1..4 it is deleted at once, so the caller
// must not use it afterwards.
void SPlayerRecord::SetField(int kind, SFieldRecord* record) {
    if (kind < 1 || kind > 4 || !record) {
        // No record, or a kind that carries none: the player has no saved field.
        if (record && record != field) delete record;
        delete field;
        field = nullptr;
        fieldKind = 0;
        return;
    }
    // Passing the field already held only changes its kind; deleting it here would leave `field`
    // dangling.
    if (record != field) delete field;
    field = record;
    fieldKind = kind;
}

}  // namespace CORVFramework
