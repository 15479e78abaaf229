// Saved field records: byte layout and round trips.
#include "GameDataTestUtil.h"

using namespace CORVFramework;
using gdtest::ReadFromBytes;
using gdtest::WriteToBytes;

namespace {
// Puts a little-endian integer together byte by byte, so neither alignment nor the host's byte
// order matters. The shifts are unsigned, and four bytes of FF come out as -1. The caller must
// make sure that at + 3 is inside the vector.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
    return (int32_t)((uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) |
                     ((uint32_t)b[at + 3] << 24));
}
}  // namespace

TEST(FieldRecords, EmptyRecordsHaveTheirFixedSizes) {
    SFieldRecord head;
    std::vector<uint8_t> bytes = WriteToBytes(head);
    ASSERT_EQ(bytes.size(), 244u);
    EXPECT_EQ(IntAt(bytes, 148), 0);       // lives
    EXPECT_EQ(IntAt(bytes, 148 + 12), 1);  // parts placed
    EXPECT_EQ(IntAt(bytes, 148 + 16), -1); // first puzzle slot
    EXPECT_EQ(IntAt(bytes, 236), 1);       // stop
    EXPECT_EQ(IntAt(bytes, 240), 1);       // level

    // The target starts with values other than the defaults, so a field that reading skipped would
    // show up.
    SFieldRecord back;
    back.name = "old";
    back.selectedStop = 9;
    ASSERT_TRUE(ReadFromBytes(bytes, back));
    EXPECT_EQ(back.name, "");
    EXPECT_EQ(back.selectedStop, 1);
    EXPECT_EQ(back.levelIndex, 1);
    SProgressRecord defaults;
    // Compares raw memory, so padding bytes in SProgressRecord, if it had them, would count too.
    EXPECT_EQ(std::memcmp(&back.progress, &defaults, sizeof defaults), 0);

    EXPECT_EQ(WriteToBytes(SBricksRecord()).size(), 252u);
    EXPECT_EQ(WriteToBytes(SHiddenRecord()).size(), 260u);
    EXPECT_EQ(WriteToBytes(SMatch3Record()).size(), 244u + 24 + 4);
}

TEST(FieldRecords, Match3BoardLayout) {
    SMatch3Record rec;
    rec.ResizeBoard(2, 1);
    rec.units.resize(2);
    rec.units[0].code = 'A';
    rec.units[1].code = 'B';
    rec.SetCell(0, 0, new SSavedCell{'R'});
    rec.SetItem(0, 0, new SSavedItem{1, 'A'});
    rec.SetCell(1, 0, new SSavedCell{0});
    std::vector<uint8_t> b = WriteToBytes(rec);
    // After the 244 common bytes come 24 for the board, 268 per unit and a 4-byte count of stone
    // kinds, here 0. The cell with an item takes 12 bytes and the one without takes 4, 824 in all.
    ASSERT_EQ(b.size(), 244u + 24 + 2 * 268 + 4 + 0 + (2 + 1 + 8 + 1) + (2 + 1 + 1));
    EXPECT_EQ(IntAt(b, 244), 2);            // cols
    EXPECT_EQ(IntAt(b, 248), 1);            // rows
    EXPECT_EQ(IntAt(b, 256), -1);           // no crab
    EXPECT_EQ(IntAt(b, 264), 2);            // unit kinds
    EXPECT_EQ(b[268], 'A');
    EXPECT_EQ(b[268 + 268], 'B');
    float rate;
    // The rate stands at byte 260 of the first unit. Its bits are read as an integer and copied
    // into a float, which keeps the pattern unchanged.
    int32_t r = IntAt(b, 268 + 260);
    std::memcpy(&rate, &r, 4);
    EXPECT_FLOAT_EQ(rate, 1.0f);
    size_t pos = 268 + 2 * 268;
    EXPECT_EQ(IntAt(b, pos), 0);            // stone kinds
    pos += 4;
    // A 1 for the cell and its letter, a 1 for the item, then the item's type as four bytes, its
    // kind with three zero bytes, and a last 0. The second cell has a 0 in place of the item.
    const std::vector<uint8_t> first = {1, 'R', 1, 1, 0, 0, 0, 'A', 0, 0, 0, 0};
    const std::vector<uint8_t> second = {1, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + pos, b.begin() + pos + 12), first);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + pos + 12, b.end()), second);

    // Crab and chest keep the low byte of their kinds; the three bytes after it are zero.
    rec.SetItem(0, 0, new SSavedItem{2, (uint8_t)(-107)});
    // Casting to a byte wraps modulo 256: -107 becomes 149 and -207 becomes 49. This cell had no
    // item before, so it now takes 12 bytes like the first one.
    rec.SetItem(1, 0, new SSavedItem{3, (uint8_t)(-207)});
    b = WriteToBytes(rec);
    EXPECT_EQ(IntAt(b, pos + 3), 2);
    EXPECT_EQ(b[pos + 7], 149);
    EXPECT_EQ(IntAt(b, pos + 12 + 3), 3);
    EXPECT_EQ(b[pos + 12 + 7], 49);
    EXPECT_EQ(b[pos + 12 + 8], 0);
    EXPECT_EQ(b[pos + 12 + 9], 0);
    EXPECT_EQ(b[pos + 12 + 10], 0);

    SMatch3Record back;
    ASSERT_TRUE(ReadFromBytes(b, back));
    EXPECT_EQ(back.GetItem(1, 0)->kind, 49);
    EXPECT_EQ(back.GetCell(0, 0)->pathLetter, 'R');
    EXPECT_EQ(back.GetItem(5, 5), nullptr);  // outside the board
    // Writing the record again and comparing bytes also covers the fields that aren't checked by
    // name.
    EXPECT_EQ(WriteToBytes(back), b);
}

TEST(FieldRecords, BricksAndHiddenRoundTripByteForByte) {
    SBricksRecord bricks;
    bricks.name = "BgBricks";
    bricks.currentArtefact = 6;
    bricks.progress.score = 5000;
    bricks.units.resize(2);
    bricks.units[0].code = 'a';
    CopyToField(bricks.units[0].texture, 128, "BrickShell");
    // 400 characters don't fit in 128: the text is cut and the last byte, index 127, stays the
    // terminating zero.
    CopyToField(bricks.units[1].type, 128, std::string(400, 't'));
    EXPECT_EQ(bricks.units[1].type[127], 0);
    bricks.bricks.push_back(SBrickEntry{'a', 10, 20, 0.25f, 19});
    bricks.bricks.push_back(SBrickEntry{-3, -1, 2, 3, 0});
    std::vector<uint8_t> b = WriteToBytes(bricks);
    ASSERT_EQ(b.size(), 252u + 257 * 2 + 20 * 2);
    // The number of bricks follows the units, at 248 + 514 = 762; the two bricks of 20 bytes after
    // it end the record at 806.
    EXPECT_EQ(IntAt(b, 248 + 2 * 257), 2);
    SBricksRecord bricksBack;
    ASSERT_TRUE(ReadFromBytes(b, bricksBack));
    EXPECT_EQ(bricksBack.bricks[1].unit, -3);
    EXPECT_EQ(bricksBack.progress.score, 5000);
    EXPECT_EQ(WriteToBytes(bricksBack), b);

    SHiddenRecord hidden;
    hidden.landscape = 2;
    hidden.units.resize(1);
    hidden.targets.resize(2);
    CopyToField(hidden.targets[1].name, 128, "Bell");
    hidden.targets[1].done = 1;
    hidden.targets[1].x = 12;
    hidden.objects.resize(3);
    hidden.objects[2].depth = 0.75f;
    b = WriteToBytes(hidden);
    ASSERT_EQ(b.size(), 260u + 385 + 2 * 208 + 3 * 24);
    EXPECT_EQ(IntAt(b, 244), 2);
    // The second target begins at 849: 256 bytes up to the units, one unit of 385 and the first
    // target of 208. Within a target, the done flag is at 132 and x at 136.
    const size_t target1 = 256 + 385 + 208;
    EXPECT_EQ(std::string((const char*)&b[target1]), "Bell");
    EXPECT_EQ(b[target1 + 132], 1);
    float x;
    int32_t xi = IntAt(b, target1 + 136);
    std::memcpy(&x, &xi, 4);
    EXPECT_FLOAT_EQ(x, 12.0f);
    SHiddenRecord hiddenBack;
    ASSERT_TRUE(ReadFromBytes(b, hiddenBack));
    EXPECT_EQ(hiddenBack.landscape, 2);
    SProgressRecord defaults;
    EXPECT_EQ(std::memcmp(&hiddenBack.progress, &defaults, sizeof defaults), 0);
    EXPECT_EQ(hiddenBack.currentArtefact, 0);
    EXPECT_EQ(WriteToBytes(hiddenBack), b);
}

// Cuts each kind of record short at many places and expects reading to report failure each time.
// The loop stops below the full size, so a complete record is never tried.
TEST(FieldRecords, TruncatedRecordsFailWithoutCrashing) {
    SMatch3Record m3;
    // Each cell gets an item, and units and stone kinds are present, so that cuts also fall within
    // the parts of variable length.
    m3.ResizeBoard(3, 2);
    m3.units.resize(1);
    m3.stoneKinds.resize(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            m3.SetCell(c, r, new SSavedCell{'L'});
            m3.SetItem(c, r, new SSavedItem{1, 'A'});
        }
    SHiddenRecord hid;
    hid.units.resize(2);
    hid.targets.resize(2);
    hid.objects.resize(2);
    SBricksRecord bricks;
    bricks.units.resize(2);
    bricks.bricks.resize(2);
    const std::vector<uint8_t> all[3] = {WriteToBytes(m3), WriteToBytes(hid), WriteToBytes(bricks)};
    for (int kind = 0; kind < 3; ++kind) {
        // Steps of 7 shift against 4-byte fields: cuts at 7, 14 and 21 leave remainders 3, 2 and
        // 1, so integers are also split in the middle. The first cut, 0, is empty input.
        for (size_t cut = 0; cut < all[kind].size(); cut += 7) {
            std::vector<uint8_t> part(all[kind].begin(), all[kind].begin() + cut);
            // A new record for each cut, so nothing left from a failed read reaches the next one;
            // destroying it also exercises the clean-up of a half-filled record.
            std::unique_ptr<SFieldRecord> rec;
            if (kind == 0) rec.reset(new SMatch3Record());
            if (kind == 1) rec.reset(new SHiddenRecord());
            if (kind == 2) rec.reset(new SBricksRecord());
            EXPECT_FALSE(ReadFromBytes(part, *rec)) << "kind " << kind << " cut at " << cut;
        }
    }
}
