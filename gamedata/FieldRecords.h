// Saved fields: the snapshot of a field left midway, carried by the player file
// after the player's block. Every kind starts with the same 244-byte head;
// the match-3, bricks and hidden-object records add their own parts. Write and
// Read work at the current position of an open file and move past the record.
#pragma once

#include <cmath>

#include <cstdint>
#include <string>
#include <vector>
#include "gamedata/GameRecords.h"

namespace CORVFramework {

class CSaveReader;
class CSaveWriter;

// The head every saved field shares (244 bytes in the file).
struct SFieldRecord {
    std::string name;         // the level's background sprite
    float x = 0, y = 0;       // the field's position relative to its game screen
    float timeLimit = 0;
    float elapsed = 0;
    int32_t currentArtefact = 0;
    SProgressRecord progress;
    int32_t selectedStop = 1;  // the location number
    int32_t levelIndex = 1;    // SLevelRecord::index of the level being played

    SFieldRecord() = default;
    virtual ~SFieldRecord() = default;
    // The whole record; false when a write failed.
    virtual bool Write(CSaveWriter& file) const;
    // Fills an empty record; false when the bytes ran out or a count or size
    // could not fit in what is left of the file (what was read stays).
    virtual bool Read(CSaveReader& file);

    static const int HEAD_SIZE = 244;

protected:
    bool WriteHead(CSaveWriter& file) const;
    bool ReadHead(CSaveReader& file);
};

// One unit kind of a match-3 level (268 bytes in the file).
struct SUnitRecord {
    char code = 0;
    char texture[128];
    char type[128];
    float rate = 1.0f;
    int32_t magic = 0;  // 1..8: the magic button (index magic-1) it charges; 0 none

    SUnitRecord();
    static const int FILE_SIZE = 268;
};

// One stone kind of a match-3 level (136 bytes in the file).
struct SStoneRecord {
    char code = 0;
    char texture[128];
    char lockKey = 0;        // letter of the chained unit; 0 = no lock
    uint8_t doubleLock = 0;  // 1 = two chains
    int32_t bonus = 0;       // bonus kind released when the stone breaks

    SStoneRecord();
    static const int FILE_SIZE = 136;
};


// A cols x rows grid of optional entries that it owns (row after row).
// Positions outside the grid hold nothing and take nothing.
template <class T>
class SSavedGrid {
public:
    SSavedGrid() = default;
    ~SSavedGrid() { Resize(0, 0); }
    SSavedGrid(const SSavedGrid&) = delete;
    SSavedGrid& operator=(const SSavedGrid&) = delete;

    // Frees every entry; the grid becomes cols x rows with no entries.
    void Resize(int cols, int rows) {
        for (T* e : m_Data) delete e;
        m_Data.clear();
        m_nWidth = cols > 0 ? cols : 0;
        m_nHeight = rows > 0 ? rows : 0;
        m_Data.assign((size_t)m_nWidth * (size_t)m_nHeight, nullptr);
    }
    bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < m_nWidth && row < m_nHeight; }
    T* At(int col, int row) const { return Inside(col, row) ? m_Data[(size_t)row * m_nWidth + col] : nullptr; }
    // Replaces (and frees) the entry; null clears. Outside the grid the entry is freed.
    void Set(int col, int row, T* entry) {
        if (!Inside(col, row)) {
            delete entry;
            return;
        }
        T*& slot = m_Data[(size_t)row * m_nWidth + col];
        if (slot != entry) delete slot;
        slot = entry;
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    std::vector<T*> m_Data;
    int m_nWidth = 0, m_nHeight = 0;
};

// Saved match-3 board: one optional entry per grid position in each of three grids.
struct SSavedCell {
    uint8_t pathLetter = 0;  // the crab's walking letter; 0 = none
};
struct SSavedItem {
    int32_t saveKind = 0;  // 1 tile, 2 crab, 3 chest, 4 tile with one chain, 5 with two chains
    uint8_t kind = 0;      // low byte of the item's kind (the unit letter for tiles)
};
struct SSavedStone {
    uint8_t code = 0;  // the stone kind's letter
};

struct SMatch3Record : public SFieldRecord {
    int32_t cols = 0, rows = 0;
    int32_t chestBonus = 0;
    int32_t crabCol = -1, crabRow = -1;  // the crab's start cell; -1 = no crab
    std::vector<SUnitRecord> units;       // copies of the board's unit kinds
    std::vector<SStoneRecord> stoneKinds; // copies of the board's stone kinds
    SSavedGrid<SSavedCell> cells;         // owned entries, null = none
    SSavedGrid<SSavedItem> items;
    SSavedGrid<SSavedStone> stones;

    SMatch3Record() = default;
    SMatch3Record(const SMatch3Record&) = delete;
    SMatch3Record& operator=(const SMatch3Record&) = delete;

    // All three grids become cols x rows with no entries (the old ones are freed).
    void ResizeBoard(int newCols, int newRows);
    // Entries at (col, row); each replaces (and frees) what was there. Null clears.
    // Positions outside the board are ignored.
    void SetCell(int col, int row, SSavedCell* cell);
    void SetItem(int col, int row, SSavedItem* item);
    void SetStone(int col, int row, SSavedStone* stone);
    // The entry at (col, row), or null (also outside the board).
    SSavedCell* GetCell(int col, int row) const;
    SSavedItem* GetItem(int col, int row) const;
    SSavedStone* GetStone(int col, int row) const;

    bool Write(CSaveWriter& file) const override;
    bool Read(CSaveReader& file) override;

    // A saved board larger than this cannot come from a level file.
    static const int MAX_SIDE = 4096;
    static const int MAX_POSITIONS = 65536;
};

// Saved bricks field.
struct SBricksUnitRecord {
    char code = 0;
    char texture[128];
    char type[128];
    SBricksUnitRecord();
    static const int FILE_SIZE = 257;
};
struct SBrickEntry {
    int32_t unit = 0;  // the unit's letter, sign-extended
    float x = 0, y = 0;  // relative to the field
    float depth = 0;
    int32_t content = 0;  // bonus kind; 0 = none
    static const int FILE_SIZE = 20;
};

struct SBricksRecord : public SFieldRecord {
    std::vector<SBricksUnitRecord> units;
    std::vector<SBrickEntry> bricks;

    bool Write(CSaveWriter& file) const override;
    bool Read(CSaveReader& file) override;
};

// Saved hidden-object field. Its head keeps the default artefact and progress.
struct SHiddenUnitRecord {
    char code = 0;
    char name[128];
    char texture[128];
    char type[128];
    SHiddenUnitRecord();
    static const int FILE_SIZE = 385;
};
struct SHiddenTargetRecord {
    char name[128];
    int32_t count = 0;
    uint8_t done = 0;
    float x = 0, y = 0;
    char font[64];
    SHiddenTargetRecord();
    // One object of the line was found: the count drops by one, and the line
    // is done once it reaches 0.
    void CountFound();
    static const int FILE_SIZE = 208;
};
struct SHiddenObjectEntry {
    int32_t unit = 0;
    float x = 0, y = 0;  // relative to the landscape
    float depth = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
    static const int FILE_SIZE = 24;
};

struct SHiddenRecord : public SFieldRecord {
    std::vector<SHiddenUnitRecord> units;
    std::vector<SHiddenTargetRecord> targets;  // the list to find, in order
    std::vector<SHiddenObjectEntry> objects;   // objects still on the landscape
    int32_t landscape = 0;  // 1 "LSNeptune" .. 5 "LSCastle"

    bool Write(CSaveWriter& file) const override;
    bool Read(CSaveReader& file) override;
};

// Copies text into a char[128]-style field: cut to size-1, zero-filled.
void CopyToField(char* dst, size_t size, const std::string& text);

// A float read from a saved record or a level, or 0 when it is not a number or infinite.
inline float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace CORVFramework
