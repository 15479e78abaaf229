/*
 * Writes the state of a play field to a save file and reads it back. Each kind of record starts
 * with the common head and then adds its own values, mostly as lists that go through WriteList and
 * ReadList. The file carries no field names, so each Read must take the same values in the same
 * order and width as its Write. Many calls run before one test of Failed, so the code counts on a
 * failure staying set. A Read that fails after the head can leave the record partly filled.
 */
#include "gamedata/FieldRecords.h"

#include <cstring>
#include <vector>
#include "gamedata/SaveFile.h"

namespace CORVFramework {

namespace {

// A count, then each entry as `writeOne` lays it out.
template <class T, class WriteOne>
void WriteList(CSaveWriter& f, const std::vector<T>& list, WriteOne writeOne) {
    f.WriteInt32((int32_t)list.size());
    for (const T& e : list) writeOne(e);
}

// A count that the rest of the file can hold (entries of at least `bytesEach`
// bytes), then that many entries read by `readOne` and appended; false on a bad
// count or a short entry, with the whole entries read so far kept.
template <class T, class ReadOne>
bool ReadList(CSaveReader& f, int64_t bytesEach, std::vector<T>& list, ReadOne readOne) {
    int32_t count = 0;
    // The count is checked against the bytes left before the loop starts, so a damaged one cannot
    // drive it. With 100 bytes left and 20 per entry, 5 passes and 6 is refused.
    if (!f.ReadInt32(count) || !f.CanHold(count, bytesEach)) return false;
    for (int32_t i = 0; i < count; ++i) {
        T e;
        readOne(e);
        if (f.Failed()) return false;
        // Entries are appended and the list is not cleared first, so a record should be read into
        // while its lists are empty.
        list.push_back(e);
    }
    return true;
}

}  // namespace

void CopyToField(char* dst, size_t size, const std::string& text) {
    // Without this test size - 1 would wrap around to a huge length.
    if (size == 0) return;
    // Clearing the whole field gives the text its terminator and leaves no old bytes behind it. An
    // 8 byte field takes "submarine" as "submari" and a zero; a zero inside the text ends the copy
    // early.
    std::memset(dst, 0, size);
    size_t len = 0;
    while (len < text.size() && len < size - 1 && text[len] != 0) ++len;
    std::memcpy(dst, text.data(), len);
}

SUnitRecord::SUnitRecord() {
    // Gives a new record empty texts instead of undefined bytes.
    std::memset(texture, 0, sizeof(texture));
    std::memset(type, 0, sizeof(type));
}

SStoneRecord::SStoneRecord() {
    std::memset(texture, 0, sizeof(texture));
}

// A value added here has to be added to ReadHead twice, once in the reads and once in the copy to
// the record. The loops make the head's length depend on PUZZLE_SLOTS and FISH_KINDS, so changing
// either one shifts everything that follows in the file.
bool SFieldRecord::WriteHead(CSaveWriter& f) const {
    f.WriteName(name, NAME_FIELD);
    f.WriteFloat(x);
    f.WriteFloat(y);
    f.WriteFloat(timeLimit);
    f.WriteFloat(elapsed);
    f.WriteInt32(currentArtefact);
    f.WriteInt32(progress.lives);
    f.WriteInt32(progress.puzzlePieces);
    f.WriteInt32(progress.score);
    f.WriteInt32(progress.partsPlaced);
    for (int i = 0; i < PUZZLE_SLOTS; ++i) f.WriteInt32(progress.puzzles[i]);
    for (int i = 0; i < FISH_KINDS; ++i) f.WriteInt32(progress.fish[i]);
    f.WriteInt32(selectedStop);
    f.WriteInt32(levelIndex);
    return !f.Failed();
}

bool SFieldRecord::ReadHead(CSaveReader& f) {
    // Read into a copy so a short head leaves the record as it was.
    SFieldRecord h;
    f.ReadName(h.name, NAME_FIELD);
    f.ReadFloat(h.x);
    f.ReadFloat(h.y);
    f.ReadFloat(h.timeLimit);
    f.ReadFloat(h.elapsed);
    f.ReadInt32(h.currentArtefact);
    f.ReadInt32(h.progress.lives);
    f.ReadInt32(h.progress.puzzlePieces);
    f.ReadInt32(h.progress.score);
    f.ReadInt32(h.progress.partsPlaced);
    for (int i = 0; i < PUZZLE_SLOTS; ++i) f.ReadInt32(h.progress.puzzles[i]);
    for (int i = 0; i < FISH_KINDS; ++i) f.ReadInt32(h.progress.fish[i]);
    f.ReadInt32(h.selectedStop);
    f.ReadInt32(h.levelIndex);
    // One test covers all the reads above; up to here only the copy has changed.
    if (f.Failed()) return false;
    name = h.name;
    x = h.x;
    y = h.y;
    timeLimit = h.timeLimit;
    elapsed = h.elapsed;
    currentArtefact = h.currentArtefact;
    progress = h.progress;
    selectedStop = h.selectedStop;
    levelIndex = h.levelIndex;
    return true;
}

// A plain field record consists of the head alone.
bool SFieldRecord::Write(CSaveWriter& f) const {
    return WriteHead(f);
}

bool SFieldRecord::Read(CSaveReader& f) {
    return ReadHead(f);
}

// ---- match-3 board -------------------------------------------------------

void SMatch3Record::ResizeBoard(int newCols, int newRows) {
    // A negative size becomes 0, and the three grids get the same size, so one column and row pair
    // addresses all of them.
    cols = newCols < 0 ? 0 : newCols;
    rows = newRows < 0 ? 0 : newRows;
    cells.Resize(cols, rows);
    items.Resize(cols, rows);
    stones.Resize(cols, rows);
}

void SMatch3Record::SetCell(int col, int row, SSavedCell* cell) { cells.Set(col, row, cell); }
void SMatch3Record::SetItem(int col, int row, SSavedItem* item) { items.Set(col, row, item); }
void SMatch3Record::SetStone(int col, int row, SSavedStone* stone) { stones.Set(col, row, stone); }
SSavedCell* SMatch3Record::GetCell(int col, int row) const { return cells.At(col, row); }
SSavedItem* SMatch3Record::GetItem(int col, int row) const { return items.At(col, row); }
SSavedStone* SMatch3Record::GetStone(int col, int row) const { return stones.At(col, row); }

bool SMatch3Record::Write(CSaveWriter& f) const {
    // The result is not looked at here; a failed head shows up in the Failed tests further down.
    WriteHead(f);
    // The positions written are those both the size and every grid hold.
    int c0 = cols < 0 ? 0 : cols, r0 = rows < 0 ? 0 : rows;
    f.WriteInt32(c0);
    f.WriteInt32(r0);
    f.WriteInt32(chestBonus);
    f.WriteInt32(crabCol);
    f.WriteInt32(crabRow);
    WriteList(f, units, [&](const SUnitRecord& u) {
        f.WriteU8((uint8_t)u.code);
        f.WriteText(u.texture, sizeof(u.texture));
        f.WriteText(u.type, sizeof(u.type));
        // Three filler bytes, which Read skips. Changing the layout of an entry means changing
        // Write, Read and FILE_SIZE together.
        f.WriteZeros(3);
        f.WriteFloat(u.rate);
        f.WriteInt32(u.magic);
    });
    WriteList(f, stoneKinds, [&](const SStoneRecord& s) {
        f.WriteU8((uint8_t)s.code);
        f.WriteText(s.texture, sizeof(s.texture));
        f.WriteU8((uint8_t)s.lockKey);
        f.WriteU8(s.doubleLock);
        f.WriteZeros(1);
        f.WriteInt32(s.bonus);
    });
    // Row by row, each position has three flags, each followed by its data if it is set. An empty
    // position takes 3 bytes; a full one takes 2 for the cell, 9 for the item and 2 for the stone,
    // 13 in all.
    for (int r = 0; r < r0; ++r) {
        for (int c = 0; c < c0; ++c) {
            if (SSavedCell* cell = GetCell(c, r)) {
                f.WriteU8(1);
                f.WriteU8(cell->pathLetter);
            } else {
                f.WriteU8(0);
            }
            if (SSavedItem* item = GetItem(c, r)) {
                f.WriteU8(1);
                f.WriteInt32(item->saveKind);
                f.WriteU8(item->kind);
                f.WriteZeros(3);
            } else {
                f.WriteU8(0);
            }
            if (SSavedStone* stone = GetStone(c, r)) {
                f.WriteU8(1);
                f.WriteU8(stone->code);
            } else {
                f.WriteU8(0);
            }
        }
        // Tested once per row, so a failed file does not have the rest of the board written to it.
        if (f.Failed()) return false;
    }
    return !f.Failed();
}

bool SMatch3Record::Read(CSaveReader& f) {
    if (!ReadHead(f)) return false;
    // Locals hold the values until the size has passed its limits, so a bad size leaves the
    // board's own fields alone.
    int32_t c = 0, r = 0, bonus = 0, crabC = -1, crabR = -1;
    f.ReadInt32(c);
    f.ReadInt32(r);
    f.ReadInt32(bonus);
    f.ReadInt32(crabC);
    f.ReadInt32(crabR);
    if (f.Failed()) return false;
    // Each side is limited first, then the product, which is formed in 64 bits so that it cannot
    // overflow.
    if (c < 0 || r < 0 || c > MAX_SIDE || r > MAX_SIDE || (int64_t)c * r > MAX_POSITIONS) return false;
    chestBonus = bonus;
    crabCol = crabC;
    crabRow = crabR;

    // The && reads the stone kinds only after the units have come in whole; otherwise the second
    // list would start at the wrong byte.
    bool listsRead = ReadList(f, SUnitRecord::FILE_SIZE, units, [&](SUnitRecord& u) {
        uint8_t code = 0;
        f.ReadU8(code);
        f.ReadText(u.texture, sizeof(u.texture));
        f.ReadText(u.type, sizeof(u.type));
        f.Skip(3);
        f.ReadFloat(u.rate);
        f.ReadInt32(u.magic);
        // The code is stored as an unsigned byte and turned back into a char, the reverse of the
        // cast in Write.
        u.code = (char)code;
    }) && ReadList(f, SStoneRecord::FILE_SIZE, stoneKinds, [&](SStoneRecord& s) {
        uint8_t code = 0, key = 0;
        f.ReadU8(code);
        f.ReadText(s.texture, sizeof(s.texture));
        f.ReadU8(key);
        f.ReadU8(s.doubleLock);
        f.Skip(1);
        f.ReadInt32(s.bonus);
        s.code = (char)code;
        s.lockKey = (char)key;
    });
    if (!listsRead) return false;
    // Every position takes at least its three flags.
    if (!f.CanHold((int64_t)c * r, 3)) return false;
    ResizeBoard(c, r);
    for (int row = 0; row < r; ++row) {
        for (int col = 0; col < c; ++col) {
            uint8_t flag = 0;
            if (!f.ReadU8(flag)) return false;
            // Any value but zero counts as present.
            if (flag) {
                SSavedCell* cell = new SSavedCell();
                // The grid gets the object before its data is read, so a return on a short file
                // leaves no object without a holder. Item and stone below follow the same order.
                SetCell(col, row, cell);
                if (!f.ReadU8(cell->pathLetter)) return false;
            }
            if (!f.ReadU8(flag)) return false;
            if (flag) {
                SSavedItem* item = new SSavedItem();
                SetItem(col, row, item);
                f.ReadInt32(item->saveKind);
                f.ReadU8(item->kind);
                if (!f.Skip(3)) return false;
            }
            if (!f.ReadU8(flag)) return false;
            if (flag) {
                SSavedStone* stone = new SSavedStone();
                SetStone(col, row, stone);
                if (!f.ReadU8(stone->code)) return false;
            }
        }
    }
    return true;
}

// ---- bricks --------------------------------------------------------------

SBricksUnitRecord::SBricksUnitRecord() {
    std::memset(texture, 0, sizeof(texture));
    std::memset(type, 0, sizeof(type));
}

bool SBricksRecord::Write(CSaveWriter& f) const {
    WriteHead(f);
    // Unlike the match-3 units, these entries have no filler bytes and no numbers.
    WriteList(f, units, [&](const SBricksUnitRecord& u) {
        f.WriteU8((uint8_t)u.code);
        f.WriteText(u.texture, sizeof(u.texture));
        f.WriteText(u.type, sizeof(u.type));
    });
    // Each brick is five values of four bytes, 20 bytes in the file.
    WriteList(f, bricks, [&](const SBrickEntry& b) {
        f.WriteInt32(b.unit);
        f.WriteFloat(b.x);
        f.WriteFloat(b.y);
        f.WriteFloat(b.depth);
        f.WriteInt32(b.content);
    });
    return !f.Failed();
}

bool SBricksRecord::Read(CSaveReader& f) {
    if (!ReadHead(f)) return false;
    // The units come first in the file, so a failure there skips the bricks and leaves that list
    // as it was.
    return ReadList(f, SBricksUnitRecord::FILE_SIZE, units, [&](SBricksUnitRecord& u) {
        uint8_t code = 0;
        f.ReadU8(code);
        f.ReadText(u.texture, sizeof(u.texture));
        f.ReadText(u.type, sizeof(u.type));
        u.code = (char)code;
    }) && ReadList(f, SBrickEntry::FILE_SIZE, bricks, [&](SBrickEntry& b) {
        f.ReadInt32(b.unit);
        f.ReadFloat(b.x);
        f.ReadFloat(b.y);
        f.ReadFloat(b.depth);
        f.ReadInt32(b.content);
    });
}

// ---- hidden objects ------------------------------------------------------

SHiddenUnitRecord::SHiddenUnitRecord() {
    std::memset(name, 0, sizeof(name));
    std::memset(texture, 0, sizeof(texture));
    std::memset(type, 0, sizeof(type));
}

SHiddenTargetRecord::SHiddenTargetRecord() {
    std::memset(name, 0, sizeof(name));
    std::memset(font, 0, sizeof(font));
}

void SHiddenTargetRecord::CountFound() {
    // A count of 2 goes to 1 and the target stays open; the next call makes it 0 and sets done. A
    // count that is already 0 or negative stays as it is, and the target is done at once.
    if (count > 0) --count;  // a damaged file's count never wraps
    if (count <= 0) done = 1;
}

bool SHiddenRecord::Write(CSaveWriter& f) const {
    WriteHead(f);
    f.WriteInt32(landscape);
    WriteList(f, units, [&](const SHiddenUnitRecord& u) {
        f.WriteU8((uint8_t)u.code);
        f.WriteText(u.name, sizeof(u.name));
        f.WriteText(u.texture, sizeof(u.texture));
        f.WriteText(u.type, sizeof(u.type));
    });
    WriteList(f, targets, [&](const SHiddenTargetRecord& t) {
        f.WriteText(t.name, sizeof(t.name));
        f.WriteInt32(t.count);
        f.WriteU8(t.done);
        // The done flag and these three filler bytes make up four bytes; Read skips the three.
        f.WriteZeros(3);
        f.WriteFloat(t.x);
        f.WriteFloat(t.y);
        f.WriteText(t.font, sizeof(t.font));
    });
    // Six values of four bytes each, so 24 bytes per object.
    WriteList(f, objects, [&](const SHiddenObjectEntry& o) {
        f.WriteInt32(o.unit);
        f.WriteFloat(o.x);
        f.WriteFloat(o.y);
        f.WriteFloat(o.depth);
        f.WriteFloat(o.scaleX);
        f.WriteFloat(o.scaleY);
    });
    return !f.Failed();
}

bool SHiddenRecord::Read(CSaveReader& f) {
    if (!ReadHead(f)) return false;
    // Read into a local first, so a file that ends here does not change landscape.
    int32_t kind = 0;
    if (!f.ReadInt32(kind)) return false;
    landscape = kind;
    // The three lists form one chain: each is read only if the one before it was complete, and the
    // result is true only if all three were.
    return ReadList(f, SHiddenUnitRecord::FILE_SIZE, units, [&](SHiddenUnitRecord& u) {
        uint8_t code = 0;
        f.ReadU8(code);
        f.ReadText(u.name, sizeof(u.name));
        f.ReadText(u.texture, sizeof(u.texture));
        f.ReadText(u.type, sizeof(u.type));
        u.code = (char)code;
    }) && ReadList(f, SHiddenTargetRecord::FILE_SIZE, targets, [&](SHiddenTargetRecord& t) {
        f.ReadText(t.name, sizeof(t.name));
        f.ReadInt32(t.count);
        f.ReadU8(t.done);
        f.Skip(3);
        f.ReadFloat(t.x);
        f.ReadFloat(t.y);
        f.ReadText(t.font, sizeof(t.font));
    }) && ReadList(f, SHiddenObjectEntry::FILE_SIZE, objects, [&](SHiddenObjectEntry& o) {
        f.ReadInt32(o.unit);
        f.ReadFloat(o.x);
        f.ReadFloat(o.y);
        f.ReadFloat(o.depth);
        f.ReadFloat(o.scaleX);
        f.ReadFloat(o.scaleY);
    });
}

}  // namespace CORVFramework
