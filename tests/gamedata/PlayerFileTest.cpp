// The player file: layout, round trip, damaged files and safe saving.
#include "GameDataTestUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>

using namespace CORVFramework;
using gdtest::Bytes;

namespace {

// Builds player files byte by byte, lets CGameData load them, and checks the players, the result,
// the log lines and the files left in the test's folder. A file is a player count followed by
// 232-byte blocks; Block makes one from a BlockValues, and a saved field's record, which starts
// with Head, comes right after the block whose kind calls for it. Several tests save again and
// compare bytes, so a value lost or changed on the way shows up. Later tests cover temporary
// files, copies of damaged files and files that cannot be opened.
struct BlockValues {
    int current = 0;
    std::string name = "Mira";
    int reached = 7, selected = 6, score = 4321, lives = 2, pieces = 5, parts = 3;
    int puzzles[8] = {9, 0, -1, -1, -1, -1, -1, -1};
    int fish[10] = {4, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    int won = 0, victory = 1, welcome = 1, kind = 0;
};

// One 232-byte player block, field by field at the offsets of the file table.
Bytes Block(const BlockValues& v, uint8_t nameFill = 0) {
    // The fields are packed without padding, so each offset is the sum of the sizes before it: 1 +
    // 128 gives 129 for the reached stop, and 185 + 10 * 4 gives 225 for the three flag bytes. The
    // tests that cut or patch a file count on the total of 232.
    Bytes b;
    b.u8(v.current);                       // 0
    b.text(v.name, 128, nameFill);         // 1
    b.i32(v.reached).i32(v.selected);      // 129, 133
    b.i32(v.score).i32(v.lives);           // 137, 141
    b.i32(v.pieces).i32(v.parts);          // 145, 149
    for (int p : v.puzzles) b.i32(p);      // 153
    for (int f : v.fish) b.i32(f);         // 185
    b.u8(v.won).u8(v.victory).u8(v.welcome);  // 225..227
    b.i32(v.kind);                         // 228
    EXPECT_EQ(b.size(), 232u);
    return b;
}

// A 244-byte saved-field head.
Bytes Head(const std::string& bg, int artefact, int stop, int level) {
    Bytes b;
    b.text(bg, 128);
    b.f32(10.5f).f32(-20.0f).f32(300.0f).f32(12.25f);
    b.i32(artefact);
    b.i32(2).i32(4).i32(1234).i32(1);                 // lives, pieces, score, parts placed
    for (int i = 0; i < 8; ++i) b.i32(i < 2 ? 5 * i : -1);
    for (int i = 0; i < 10; ++i) b.i32(i == 1 ? 2 : 0);
    b.i32(stop).i32(level);
    EXPECT_EQ(b.size(), 244u);
    return b;
}

// A bricks record: one unit, two bricks.
Bytes BricksRecord(int stop, int level) {
    Bytes b = Head("BgReef", 3, stop, level);
    b.i32(1);
    b.u8('A').text("BrickA", 128).text("coral", 128);
    b.i32(2);
    b.i32('A').f32(100).f32(50).f32(0.5f).i32(19);
    b.i32('A').f32(150).f32(50).f32(1.5f).i32(0);
    return b;
}

// A 1 x 1 match-3 board record: one unit, no stone kinds, a cell with a tile.
Bytes Match3Record(int stop, int level, int cols = 1, int rows = 1, int units = 1) {
    Bytes b = Head("BgSand", 2, stop, level);
    // The board part starts 244 bytes into the record, with the columns first and the rows 4 bytes
    // later; after five ints the unit count lies 20 bytes in. DamagedFilesKeepWhatCanBeRead
    // patches these numbers in place, so a new order here has to be followed there.
    b.i32(cols).i32(rows).i32(18).i32(-1).i32(-1);
    b.i32(units);
    b.u8('A').text("TileA", 128).text("shell", 128).zeros(3).f32(1.0f).i32(2);
    b.i32(0);
    b.u8(1).u8('R');                       // cell with path letter
    b.u8(1).i32(1).u8('A').zeros(3);       // tile of unit A
    b.u8(0);                               // no stone
    return b;
}

}  // namespace

class PlayerFile : public gdtest::GameDataFileTest {};

// The second player is current because its flag byte is 1. The first has kind 4, so a bricks
// record of 244 + 4 + 257 + 4 + 2 * 20 = 549 bytes stands between the blocks. The second block
// starts at 4 + 232 + 549 = 785, and its values come out right only if the reader uses up exactly
// that record.
TEST_F(PlayerFile, HandBuiltFileFollowsTheOffsets) {
    AddLocations(29, 3);
    data.m_Artefacts.resize(25);
    BlockValues a;
    a.kind = 4;
    BlockValues b;
    b.current = 1;
    b.name = "Oskar";
    b.reached = 29;
    b.selected = 12;
    Bytes file;
    file.i32(2).append(Block(a).b).append(BricksRecord(5, 2).b).append(Block(b).b);
    WriteFile("users.dat", file.b);

    ASSERT_TRUE(data.LoadUsers());
    ASSERT_EQ(data.m_Players.size(), 2u);
    SPlayerRecord* p = data.m_Players[0];
    EXPECT_EQ(p->name, "Mira");
    EXPECT_EQ(p->reachedStop, 7);
    EXPECT_EQ(p->selectedStop, 6);
    EXPECT_EQ(p->score, 4321);
    EXPECT_EQ(p->lives, 2);
    EXPECT_EQ(p->puzzlePieces, 5);
    EXPECT_EQ(p->partsPlaced, 3);
    EXPECT_EQ(p->puzzles[0], 9);
    EXPECT_EQ(p->puzzles[2], -1);
    EXPECT_EQ(p->fish[3], 2);
    EXPECT_EQ(p->gameWon, 0);
    EXPECT_EQ(p->victoryShown, 1);
    EXPECT_EQ(p->welcomeShown, 1);
    ASSERT_EQ(p->fieldKind, 4);
    SBricksRecord* rec = dynamic_cast<SBricksRecord*>(p->field);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->name, "BgReef");
    EXPECT_FLOAT_EQ(rec->x, 10.5f);
    EXPECT_FLOAT_EQ(rec->y, -20.0f);
    EXPECT_FLOAT_EQ(rec->timeLimit, 300.0f);
    EXPECT_FLOAT_EQ(rec->elapsed, 12.25f);
    EXPECT_EQ(rec->currentArtefact, 3);
    EXPECT_EQ(rec->progress.lives, 2);
    EXPECT_EQ(rec->progress.puzzlePieces, 4);
    EXPECT_EQ(rec->progress.score, 1234);
    EXPECT_EQ(rec->progress.puzzles[1], 5);
    EXPECT_EQ(rec->progress.fish[1], 2);
    EXPECT_EQ(rec->selectedStop, 5);
    EXPECT_EQ(rec->levelIndex, 2);
    ASSERT_EQ(rec->units.size(), 1u);
    EXPECT_EQ(rec->units[0].code, 'A');
    EXPECT_STREQ(rec->units[0].texture, "BrickA");
    EXPECT_STREQ(rec->units[0].type, "coral");
    ASSERT_EQ(rec->bricks.size(), 2u);
    EXPECT_EQ(rec->bricks[0].unit, 'A');
    EXPECT_FLOAT_EQ(rec->bricks[1].x, 150.0f);
    EXPECT_FLOAT_EQ(rec->bricks[1].depth, 1.5f);
    EXPECT_EQ(rec->bricks[0].content, 19);
    EXPECT_EQ(data.m_Players[1]->name, "Oskar");
    EXPECT_EQ(data.m_Players[1]->reachedStop, 29);
    EXPECT_EQ(data.m_pCurrentPlayer, data.m_Players[1]);

    // Written back, the file is the same bytes.
    ASSERT_TRUE(data.SaveUsers());
    EXPECT_EQ(ReadFile("users.dat"), file.b);
}

// The players get kinds 1 to 4 in order, so the loop after loading can expect kind i + 1. Kinds 1
// and 2 both carry an SMatch3Record, 3 an SHiddenRecord and 4 an SBricksRecord. Members left at
// their defaults have to survive as well, such as a unit's rate of 1.
TEST_F(PlayerFile, FourPlayersWithEveryKindOfFieldRoundTrip) {
    AddLocations(29, 4);
    data.m_Artefacts.resize(25);
    const char* names[4] = {"Ana", "Bo", "Cy", "Dee"};
    for (const char* n : names) data.AddPlayer(n);
    data.m_pCurrentPlayer = data.m_Players[2];

    SMatch3Record* m3 = new SMatch3Record();
    m3->name = "BgKelp";
    m3->currentArtefact = 4;
    m3->selectedStop = 5;
    m3->levelIndex = 3;
    m3->ResizeBoard(2, 1);
    m3->chestBonus = 20;
    m3->crabCol = 1;
    m3->crabRow = 0;
    m3->units.resize(2);
    m3->units[0].code = 'A';
    CopyToField(m3->units[0].texture, 128, "TileA");
    m3->units[1].code = 'B';
    m3->units[1].magic = 3;
    m3->stoneKinds.resize(1);
    m3->stoneKinds[0].code = 'S';
    m3->stoneKinds[0].lockKey = 'A';
    m3->stoneKinds[0].doubleLock = 1;
    m3->stoneKinds[0].bonus = 18;
    m3->SetCell(0, 0, new SSavedCell{'R'});
    m3->SetCell(1, 0, new SSavedCell{0});
    m3->SetItem(0, 0, new SSavedItem{5, 'A'});
    // As a byte, -107 is 256 - 107 = 149, the kind expected after loading; read back through a
    // signed char it would be negative.
    m3->SetItem(1, 0, new SSavedItem{2, (uint8_t)-107});
    m3->SetStone(0, 0, new SSavedStone{'S'});
    data.m_Players[0]->SetField(1, m3);

    SMatch3Record* click = new SMatch3Record();
    click->selectedStop = 2;
    data.m_Players[1]->SetField(2, click);

    SHiddenRecord* hid = new SHiddenRecord();
    hid->selectedStop = 4;
    hid->levelIndex = 1;
    hid->landscape = 1;
    hid->units.resize(1);
    hid->units[0].code = 'q';
    CopyToField(hid->units[0].name, 128, "Anchor");
    hid->targets.resize(1);
    CopyToField(hid->targets[0].name, 128, "Anchor");
    hid->targets[0].count = 3;
    hid->targets[0].done = 1;
    CopyToField(hid->targets[0].font, 64, "Small");
    hid->objects.resize(2);
    hid->objects[1].scaleX = -1.0f;
    data.m_Players[2]->SetField(3, hid);

    SBricksRecord* br = new SBricksRecord();
    br->selectedStop = 8;
    br->levelIndex = 2;
    br->bricks.resize(3);
    br->bricks[2].content = 7;
    data.m_Players[3]->SetField(4, br);

    ASSERT_TRUE(data.SaveUsers());
    std::vector<uint8_t> first = ReadFile("users.dat");

    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    for (SLocationRecord* loc : data.m_Locations) {
        SLocationRecord* copy = new SLocationRecord();
        copy->number = loc->number;
        for (SLevelRecord* l : loc->levels) copy->levels.push_back(new SLevelRecord(*l));
        again.m_Locations.push_back(copy);
    }
    again.m_Artefacts.resize(25);
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_EQ(again.m_Players.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(again.m_Players[i]->name, names[i]);
        EXPECT_EQ(again.m_Players[i]->fieldKind, i + 1);
        ASSERT_NE(again.m_Players[i]->field, nullptr);
    }
    EXPECT_EQ(again.m_pCurrentPlayer, again.m_Players[2]);
    SMatch3Record* m3b = dynamic_cast<SMatch3Record*>(again.m_Players[0]->field);
    ASSERT_NE(m3b, nullptr);
    EXPECT_EQ(m3b->cols, 2);
    EXPECT_EQ(m3b->rows, 1);
    EXPECT_EQ(m3b->crabCol, 1);
    EXPECT_EQ(m3b->units[1].magic, 3);
    EXPECT_FLOAT_EQ(m3b->units[1].rate, 1.0f);
    EXPECT_EQ(m3b->stoneKinds[0].lockKey, 'A');
    EXPECT_EQ(m3b->stoneKinds[0].doubleLock, 1);
    EXPECT_EQ(m3b->stoneKinds[0].bonus, 18);
    EXPECT_EQ(m3b->GetCell(0, 0)->pathLetter, 'R');
    EXPECT_EQ(m3b->GetCell(1, 0)->pathLetter, 0);
    EXPECT_EQ(m3b->GetItem(0, 0)->saveKind, 5);
    EXPECT_EQ(m3b->GetItem(1, 0)->kind, 149);
    EXPECT_EQ(m3b->GetStone(1, 0), nullptr);
    EXPECT_EQ(m3b->GetStone(0, 0)->code, 'S');
    SHiddenRecord* hb = dynamic_cast<SHiddenRecord*>(again.m_Players[2]->field);
    ASSERT_NE(hb, nullptr);
    EXPECT_STREQ(hb->targets[0].font, "Small");
    EXPECT_FLOAT_EQ(hb->objects[1].scaleX, -1.0f);
    EXPECT_FLOAT_EQ(hb->objects[0].scaleY, 1.0f);
    EXPECT_EQ(dynamic_cast<SBricksRecord*>(again.m_Players[3]->field)->bricks[2].content, 7);

    // Saving what was just loaded has to give the first file again. This also covers the kind 2
    // record, of which the checks above look only at the kind and that it is there.
    ASSERT_TRUE(again.SaveUsers());
    EXPECT_EQ(ReadFile("users.dat"), first);
}

TEST_F(PlayerFile, SavedLayoutOfPlainPlayers) {
    data.AddPlayer("First");
    data.AddPlayer("Second");
    data.m_pCurrentPlayer = data.m_Players[1];
    data.m_Players[1]->fieldKind = 3;  // a kind without a record is written as none
    ASSERT_TRUE(data.SaveUsers());
    std::vector<uint8_t> bytes = ReadFile("users.dat");
    ASSERT_EQ(bytes.size(), 4u + 2 * 232);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[4 + 232], 1);
    EXPECT_EQ(std::string((const char*)&bytes[4 + 232 + 1]), "Second");
    EXPECT_EQ(bytes[4 + 232 + 228], 0);

    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_EQ(again.m_Players.size(), 2u);
    EXPECT_EQ(again.m_Players[0]->name, "First");
    EXPECT_EQ(again.m_pCurrentPlayer, again.m_Players[1]);
    EXPECT_EQ(again.m_Players[1]->fieldKind, 0);
}

TEST_F(PlayerFile, NamesAreCutAndTerminated) {
    data.AddPlayer(std::string(300, 'n'));
    ASSERT_TRUE(data.SaveUsers());
    std::vector<uint8_t> bytes = ReadFile("users.dat");
    ASSERT_EQ(bytes.size(), 4u + 232);
    // The name starts at byte 5, after the 4-byte count and the current flag. Of the 300
    // characters 127 are kept, and the last byte of the field, at 132, is the zero.
    for (int i = 0; i < 127; ++i) EXPECT_EQ(bytes[5 + i], 'n');
    EXPECT_EQ(bytes[5 + 127], 0);

    // A name that fills its whole field stops at the field's end; bytes after a terminator are ignored.
    BlockValues full;
    full.name = std::string(128, 'x');
    BlockValues junk;
    junk.name = "Zed";
    Bytes file;
    // Block writes no zero after the 128 x's, so the next byte already belongs to the reached
    // stop. A reader that went on looking for a terminator would run into it.
    file.i32(2).append(Block(full).b).append(Block(junk, 0xAB).b);
    WriteFile("users.dat", file.b);
    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_EQ(again.m_Players.size(), 2u);
    EXPECT_EQ(again.m_Players[0]->name, std::string(128, 'x'));
    EXPECT_EQ(again.m_Players[1]->name, "Zed");
}

// A failed load still keeps the players read before the damage. A player whose block is whole but
// whose saved field is not stays with kind 0 and no field, and reading ends there, because the
// next block starts where the field ends. So a bad board leaves one player without a field, while
// a cut in the second block leaves the first player with its field.
TEST_F(PlayerFile, DamagedFilesKeepWhatCanBeRead) {
    AddLocations(29, 3);
    BlockValues one;
    one.kind = 1;
    BlockValues two;
    two.name = "Second";
    const Bytes m3 = Match3Record(5, 1);
    Bytes good;
    good.i32(2).append(Block(one).b).append(m3.b).append(Block(two).b);
    // The match-3 record takes 552 bytes, so the second block starts at 4 + 232 + 552 = 788.
    const size_t secondBlock = 4 + 232 + m3.size();

    // Takes the bytes by value, so good stays as it was and calls can be nested to patch two
    // numbers. The cast to unsigned keeps sign bits out of the shift: -3 is stored as FD FF FF FF.
    auto withInt = [](Bytes b, size_t offset, int32_t v) {
        for (int i = 0; i < 4; ++i) b.b[offset + i] = (uint8_t)((uint32_t)v >> (8 * i));
        return b;
    };
    auto cut = [](Bytes b, size_t size) {
        b.b.resize(size);
        return b;
    };
    BlockValues badKind = one;
    badKind.kind = 9;
    Bytes badKindFile;
    // No record follows the block of kind 9, so the second block can still be read: the load
    // fails, yet both players are kept and the first falls back to kind 0.
    badKindFile.i32(2).append(Block(badKind).b).append(Block(two).b);
    const size_t fieldStart = 4 + 232;
    // This is 236 + 244 = 480, which puts the columns at 480, the rows at 484 and the unit count
    // at 500.
    const size_t boardStart = fieldStart + 244;

    struct Case {
        const char* what;
        Bytes file;
        bool ok;
        size_t players;
        int firstKind;  // -1: no first player
    };
    // Some of these numbers defeat 32-bit arithmetic: 60000 * 60000 is 3,600,000,000, more than a
    // signed int holds, and 0x40000000 units of 268 bytes come to a multiple of 2 to the power 32,
    // so a 32-bit product would be 0. A player count of 0x7FFFFFFF still yields the two players
    // that are there. The cut 231 bytes into the second block is one byte short.
    const Case cases[] = {
        {"empty file", Bytes(), false, 0, -1},
        {"cut inside the count", cut(good, 2), false, 0, -1},
        {"cut inside the first block", cut(good, 4 + 100), false, 0, -1},
        {"cut inside the saved field", cut(good, fieldStart + 300), false, 1, 0},
        {"cut inside the board", cut(good, secondBlock - 3), false, 1, 0},
        {"cut inside the second block", cut(good, secondBlock + 231), false, 1, 1},
        {"huge player count", withInt(good, 0, 0x7FFFFFFF), false, 2, 1},
        {"negative player count", withInt(good, 0, -3), false, 0, -1},
        {"negative board size", withInt(good, boardStart, -1), false, 1, 0},
        {"huge board size", withInt(withInt(good, boardStart, 60000), boardStart + 4, 60000), false, 1, 0},
        {"board larger than the file", withInt(good, boardStart + 4, 900), false, 1, 0},
        {"huge unit count", withInt(good, boardStart + 20, 0x40000000), false, 1, 0},
        {"negative unit count", withInt(good, boardStart + 20, -2), false, 1, 0},
        {"unknown field kind", badKindFile, false, 2, 0},
        {"whole file", good, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("users.dat", c.file.b);
        CGameData d;
        d.m_sUsersPath = data.m_sUsersPath;
        for (SLocationRecord* loc : data.m_Locations) {
            SLocationRecord* copy = new SLocationRecord();
            copy->number = loc->number;
            for (SLevelRecord* l : loc->levels) copy->levels.push_back(new SLevelRecord(*l));
            d.m_Locations.push_back(copy);
        }
        Log().clear();
        EXPECT_EQ(d.LoadUsers(), c.ok);
        EXPECT_EQ(d.m_Players.size(), c.players);
        // A failed size check above does not end the case, so the list is tested for being empty
        // before its first entry is used.
        if (c.firstKind >= 0 && !d.m_Players.empty()) {
            EXPECT_EQ(d.m_Players[0]->name, "Mira");
            EXPECT_EQ(d.m_Players[0]->fieldKind, c.firstKind);
            EXPECT_EQ(d.m_Players[0]->field != nullptr, c.firstKind != 0);
            EXPECT_EQ(d.m_Players[0]->score, 4321);
        }
        if (d.m_Players.size() == 2) {
            EXPECT_EQ(d.m_Players[1]->name, "Second");
        }
        if (!c.ok) {
            EXPECT_TRUE(LogHas("WARNING: ")) << "a damaged file leaves a log line";
        }
        ExpectOnlyWarnings();
    }
}

// Numbers out of range are not damage: the load succeeds and the block's values move to the
// nearest limit. Stops end up within 1 to 29, the number of locations added, so 0 becomes 1 and
// 1000 becomes 29. The limit on fish differs by slot: 2000000000 in slot 0 becomes 9, while 4 in
// slot 9 becomes 3.
TEST_F(PlayerFile, ValuesReadBackAreKeptInRange) {
    AddLocations(29, 2);
    data.m_Artefacts.resize(25);
    BlockValues wild;
    wild.reached = 0;
    wild.selected = 1000;
    wild.parts = -4;
    wild.fish[0] = 2000000000;
    wild.fish[2] = -5;
    wild.fish[9] = 4;
    wild.kind = 4;
    // The saved field names artefact 99 and a level that stop 5 does not have.
    Bytes head = Head("Bg", 99, 5, 1);
    Bytes rec = head;
    rec.i32(0).i32(0);
    BlockValues lost;
    lost.name = "Lost";
    lost.kind = 4;
    Bytes lostRec = Head("Bg", 1, 5, 3);
    lostRec.i32(0).i32(0);
    Bytes file;
    file.i32(2).append(Block(wild).b).append(rec.b).append(Block(lost).b).append(lostRec.b);
    WriteFile("users.dat", file.b);
    ASSERT_TRUE(data.LoadUsers());
    ASSERT_EQ(data.m_Players.size(), 2u);
    SPlayerRecord* p = data.m_Players[0];
    EXPECT_EQ(p->reachedStop, 1);
    EXPECT_EQ(p->selectedStop, 29);
    EXPECT_EQ(p->partsPlaced, 0);
    EXPECT_EQ(p->fish[0], 9);
    EXPECT_EQ(p->fish[2], 0);
    EXPECT_EQ(p->fish[9], 3);
    // Saved fields are kept as read, whatever artefact or level they name.
    ASSERT_NE(p->field, nullptr);
    EXPECT_EQ(p->field->currentArtefact, 99);
    ASSERT_EQ(data.m_Players[1]->fieldKind, 4);
    ASSERT_NE(data.m_Players[1]->field, nullptr);
    EXPECT_EQ(data.m_Players[1]->field->levelIndex, 3);
}

// Without locations there is no last stop to limit the block's stops to, so 7 and 6 have to come
// through as well, or the byte comparison fails. The absence of users.dat.bad shows that the file
// did not count as damaged.
TEST_F(PlayerFile, SavedFieldSurvivesAWorldThatDidNotLoad) {
    // No locations and no artefacts read: the saved level is written back unchanged.
    BlockValues v;
    v.kind = 1;
    Bytes file;
    file.i32(1).append(Block(v).b).append(Match3Record(5, 3).b);
    WriteFile("users.dat", file.b);
    ASSERT_TRUE(data.LoadUsers());
    ASSERT_EQ(data.m_Players.size(), 1u);
    ASSERT_NE(data.m_Players[0]->field, nullptr);
    EXPECT_EQ(data.m_Players[0]->field->currentArtefact, 2);
    EXPECT_EQ(data.m_Players[0]->field->selectedStop, 5);
    ASSERT_TRUE(data.SaveUsers());
    EXPECT_EQ(ReadFile("users.dat"), file.b);
    EXPECT_FALSE(Exists("users.dat.bad"));
}

TEST_F(PlayerFile, FailedSaveKeepsTheOldFile) {
    data.AddPlayer("Keeper");
    ASSERT_TRUE(data.SaveUsers());
    const std::vector<uint8_t> old = ReadFile("users.dat");

    // Nothing can be written beside the file: a name so long that no longer one fits beside it.
    const std::string longName(250, 'u');
    WriteFile(longName, old);
    data.m_sUsersPath = GamePathOf(longName);
    data.AddPlayer("Newcomer");
    // A temporary name adds eleven characters, as in .tmp-AbC123, and 250 + 11 = 261 is over the
    // 255 bytes that common Linux file systems allow in a name.
    EXPECT_FALSE(data.SaveUsers());
    EXPECT_EQ(ReadFile(longName), old);
    // The long file has to go before the folder is counted below, where users.dat must be the one
    // entry left.
    std::filesystem::remove(FsPathOf(longName));
    data.m_sUsersPath = GamePathOf("users.dat");

    // A write that fails half-way (a full disk) leaves it as well, and no temporary file behind.
    bool ok = SaveFileAtomically(FsPathOf("users.dat"), [](CSaveWriter& w) {
        w.WriteInt32(7);
        w.WriteZeros(100);
        return false;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadFile("users.dat"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FsPathOf("")), {}), 1)
        << "no temporary file is left behind";

    // A stream that refuses writes fails the writer.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full) {
        // Writes to /dev/full fail for lack of space. Without a buffer the error shows at the
        // WriteInt32 call itself; with one it could stay hidden until a flush.
        std::setvbuf(full, nullptr, _IONBF, 0);
        CSaveWriter w(full);
        EXPECT_FALSE(w.WriteInt32(1));
        EXPECT_TRUE(w.Failed());
        std::fclose(full);
    }

    // SaveProgress reports the failure of either file.
    data.m_sScoresPath = GamePathOf("scores.dat");
    EXPECT_TRUE(data.SaveProgress());
    std::filesystem::remove(FsPathOf("scores.dat"));
    // A folder under the scores name cannot be replaced by a file, so SaveProgress has to fail
    // although the player file can still be written.
    std::filesystem::create_directory(FsPathOf("scores.dat"));
    EXPECT_FALSE(data.SaveProgress());
}

// The name users.dat.tmp lacks the dash and six characters of a temporary name, so neither the
// save nor the load may touch it. The two entries at the end are users.dat and that file, with
// nothing of the save left over.
TEST_F(PlayerFile, SaversNeverShareATemporaryFile) {
    // Another copy of the game is half-way through its own save.
    const std::vector<uint8_t> theirs = {1, 2, 3};
    WriteFile("users.dat.tmp", theirs);
    data.AddPlayer("Ours");
    ASSERT_TRUE(data.SaveUsers());
    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_EQ(again.m_Players.size(), 1u);
    EXPECT_EQ(again.m_Players[0]->name, "Ours");
    EXPECT_EQ(ReadFile("users.dat.tmp"), theirs);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FsPathOf("")), {}), 2);
}

// A save cut off midway (the program killed) leaves its temporary file; the
// next load removes exactly those, and never one a running save still holds.
TEST_F(PlayerFile, LoadRemovesTheTemporaryFilesOfSavesCutOff) {
    data.AddPlayer("Ours");
    ASSERT_TRUE(data.SaveUsers());
    ASSERT_TRUE(data.SaveScores());
    const std::vector<uint8_t> junk = {1, 2, 3};
    // A leftover has the data file's exact name, then .tmp- and six letters or digits. The names
    // that must stay each miss some part of that, for example with five or seven characters, a
    // punctuation mark, a leading x, an e where the dot belongs, or capitals.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"users.dat.tmp-AbC123", true},  {"scores.dat.tmp-x9Y8z7", true}, {"users.dat.tmp-AbC12", false},
        {"users.dat.tmp-AbC1234", false}, {"users.dat.tmp-AbC12!", false}, {"users.dat.tmp-", false},
        {"users.dat.tmp", false},         {"xusers.dat.tmp-AbC123", false}, {"users.dat.bad", false},
        {"users.datetmp-AbC123", false},  {"users.dat.TMP-AbC123", false},
    };
    for (const auto& f : files) WriteFile(f.name, junk);
    // Folder and Link01 have six characters, so both names fit the pattern; what keeps them is
    // that they are a folder and a link, not regular files. The check on elsewhere shows that the
    // link's target was left alone too.
    std::filesystem::create_directory(FsPathOf("users.dat.tmp-Folder"));
    WriteFile("elsewhere", junk);
    std::filesystem::create_symlink(FsPathOf("elsewhere"), FsPathOf("users.dat.tmp-Link01"));
    // One that a save of another running copy holds right now.
    WriteFile("users.dat.tmp-Held01", junk);
    const int held = ::open(FsPathOf("users.dat.tmp-Held01").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock lock belongs to the open file and not to the process, so a try for the lock through
    // another descriptor is refused even within this one process. Closing held gives the lock up.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    CGameData again;
    again.m_sUsersPath = data.m_sUsersPath;
    again.m_sScoresPath = data.m_sScoresPath;
    ASSERT_TRUE(again.LoadUsers());
    ASSERT_TRUE(again.LoadScores());
    ASSERT_EQ(again.m_Players.size(), 1u);
    for (const auto& f : files) EXPECT_EQ(Exists(f.name), !f.removed) << f.name;
    EXPECT_TRUE(std::filesystem::is_directory(FsPathOf("users.dat.tmp-Folder")));
    EXPECT_TRUE(std::filesystem::is_symlink(FsPathOf("users.dat.tmp-Link01")));
    EXPECT_EQ(ReadFile("elsewhere"), junk);
    EXPECT_TRUE(Exists("users.dat.tmp-Held01")) << "a running save keeps its file";
    EXPECT_TRUE(LogHas("users.dat.tmp-AbC123) was left by a save that was cut off; removed"));
    EXPECT_TRUE(LogHas("scores.dat.tmp-x9Y8z7) was left by a save that was cut off; removed"));
    // Just the two removals are logged; the held file, the folder and the link are passed over
    // without a line.
    EXPECT_EQ(Log().size(), 2u);
    ExpectOnlyWarnings();

    // Once that save is gone, the next load takes its file too.
    ::close(held);
    CGameData third;
    third.m_sUsersPath = data.m_sUsersPath;
    ASSERT_TRUE(third.LoadUsers());
    EXPECT_FALSE(Exists("users.dat.tmp-Held01"));
}

TEST_F(PlayerFile, ASaveHoldsItsTemporaryFileUntilItIsInPlace) {
    // A second copy of the game loads while this one writes: the half-written file stays.
    int seenMidway = -1;
    // RemoveLeftTemporaries runs inside the write callback, while the save is still under way, and
    // has to return 0 there. The starting value of -1 makes the test fail as well if the callback
    // never runs.
    ASSERT_TRUE(SaveFileAtomically(FsPathOf("users.dat"), [&](CSaveWriter& w) {
        w.WriteInt32(0);
        seenMidway = RemoveLeftTemporaries(FsPathOf("users.dat"), nullptr);
        return true;
    }));
    EXPECT_EQ(seenMidway, 0);
    EXPECT_EQ(ReadFile("users.dat").size(), 4u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FsPathOf("")), {}), 1);
}

// The save after a failed load keeps the damaged file as users.dat.bad. All 4 + 232 + 50 = 286
// bytes are found there, while the new users.dat holds just the one player that could be read.
TEST_F(PlayerFile, DamagedFileIsKeptBesideTheFirstSave) {
    BlockValues one;
    Bytes file;
    file.i32(3).append(Block(one).b).zeros(50);  // the third player is cut short
    WriteFile("users.dat", file.b);
    EXPECT_FALSE(data.LoadUsers());
    ASSERT_EQ(data.m_Players.size(), 1u);
    ASSERT_TRUE(data.SaveUsers());
    EXPECT_EQ(ReadFile("users.dat.bad"), file.b);
    EXPECT_EQ(ReadFile("users.dat").size(), 4u + 232);
}

// The player count has to agree with the length of the file. With a count of 1 before two blocks,
// 232 bytes stay unread and the load returns false, although the player it kept is whole. Without
// the copy, the next save would lose the second player for good.
TEST_F(PlayerFile, EveryDamageIsCopiedBeforeTheFirstSave) {
    BlockValues one;
    BlockValues two;
    two.name = "Second";
    auto players = [&](int count) {
        Bytes b;
        b.i32(count).append(Block(one).b).append(Block(two).b);
        return b;
    };
    const std::vector<uint8_t> earlier = {'o', 'l', 'd'};
    struct Case {
        const char* what;
        Bytes file;
        bool earlierCopy;  // a copy of an earlier damage is already there
        size_t kept;
    };
    const Case cases[] = {
        {"count 1 in front of two players", players(1), false, 1},
        {"count 0 in front of two players", players(0), false, 0},
        {"bytes after the last player", players(2).zeros(3), false, 2},
        {"a second damage", players(1), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so copies from the case before are removed first; they would
        // change which name is free.
        std::filesystem::remove(FsPathOf("users.dat.bad"));
        std::filesystem::remove(FsPathOf("users.dat.bad2"));
        if (c.earlierCopy) WriteFile("users.dat.bad", earlier);
        WriteFile("users.dat", c.file.b);
        CGameData d;
        d.m_sUsersPath = data.m_sUsersPath;
        Log().clear();
        EXPECT_FALSE(d.LoadUsers());
        EXPECT_EQ(d.m_Players.size(), c.kept);
        ASSERT_TRUE(d.SaveUsers());
        EXPECT_EQ(ReadFile("users.dat").size(), 4 + 232 * c.kept);
        EXPECT_EQ(ReadFile(c.earlierCopy ? "users.dat.bad2" : "users.dat.bad"), c.file.b);
        if (c.earlierCopy) {
            EXPECT_EQ(ReadFile("users.dat.bad"), earlier);
        }
        EXPECT_TRUE(LogHas("the old file is kept as (" + GamePathOf(c.earlierCopy ? "users.dat.bad2)" : "users.dat.bad)")));
        ExpectOnlyWarnings();
        // One copy for one damage: the next save just writes.
        ASSERT_TRUE(d.SaveUsers());
        // Where no copy was there at the start, a second one would have shown up as
        // users.dat.bad2.
        EXPECT_EQ(Exists("users.dat.bad2"), c.earlierCopy);
    }
}

// A file that is there but cannot be opened is treated differently from a missing one. The load
// fails for both, but here the save has to fail too, because it would replace players that were
// not read. MissingFileAndPlayerList shows that saving works when the file is missing.
TEST_F(PlayerFile, FileThatCannotBeOpenedIsNeverReplaced) {
    BlockValues one;
    Bytes file;
    file.i32(1).append(Block(one).b);
    const std::string path = FsPathOf("users.dat");
    struct Case {
        const char* what;
        std::function<bool()> make;  // false: the case cannot be made here
    };
    const Case cases[] = {
        {"no read permission",
         [&] {
             WriteFile("users.dat", file.b);
             std::filesystem::permissions(path, std::filesystem::perms::none);
             // Root reads it all the same.
             std::FILE* f = std::fopen(path.c_str(), "rb");
             if (f) std::fclose(f);
             return f == nullptr;
         }},
        {"a link that leads round in a circle",
         [&] {
             // The target is relative and names the link itself, so following it never reaches a
             // file and opening it fails.
             std::filesystem::create_symlink("users.dat", path);
             return true;
         }},
        {"a folder in its place",
         [&] {
             std::filesystem::create_directory(path);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        if (!c.make()) continue;
        // symlink_status looks at the link itself instead of following it. The same type before
        // and after shows that the failed save put no regular file in place of the link or the
        // folder.
        const auto typeBefore = std::filesystem::symlink_status(path).type();
        CGameData d;
        d.m_sUsersPath = data.m_sUsersPath;
        Log().clear();
        EXPECT_FALSE(d.LoadUsers());
        EXPECT_TRUE(LogHas("-WARNING: Player file"));
        d.AddPlayer("Newcomer");
        EXPECT_FALSE(d.SaveUsers());
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), typeBefore);
        EXPECT_FALSE(Exists("users.dat.bad"));
        std::error_code ec;  // a circular link has no permissions to give back
        // The permissions have to come back before the comparison below, which could not read the
        // file without them.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        if (typeBefore == std::filesystem::file_type::regular) {
            EXPECT_EQ(ReadFile("users.dat"), file.b);
        }
    }
    std::filesystem::remove_all(path);
}

// Names that differ in case are different players. An empty name is added too, but FindPlayer does
// not return it, so after Ana is deleted the list holds ana and the empty name. Deleting the
// current player clears m_pCurrentPlayer, and deleting an unknown name changes nothing.
TEST_F(PlayerFile, MissingFileAndPlayerList) {
    EXPECT_FALSE(data.LoadUsers());
    EXPECT_TRUE(data.m_Players.empty());
    EXPECT_EQ(data.m_pCurrentPlayer, nullptr);

    data.AddPlayer("Ana");
    data.AddPlayer("ana");
    data.AddPlayer("");
    EXPECT_EQ(data.m_pCurrentPlayer, nullptr);  // adding makes no player current
    EXPECT_EQ(data.FindPlayer(""), nullptr);
    EXPECT_EQ(data.FindPlayer("ana"), data.m_Players[1]);
    data.m_pCurrentPlayer = data.m_Players[0];
    data.DeletePlayer("Ana");
    EXPECT_EQ(data.m_pCurrentPlayer, nullptr);
    ASSERT_EQ(data.m_Players.size(), 2u);
    EXPECT_EQ(data.m_Players[0]->name, "ana");
    data.DeletePlayer("nobody");
    EXPECT_EQ(data.m_Players.size(), 2u);

    // Saving without a current player still writes both files.
    data.m_Progress.score = 777;
    EXPECT_TRUE(data.SaveProgress());
    EXPECT_EQ(ReadFile("users.dat").size(), 4u + 2 * 232);
    EXPECT_EQ(ReadFile("scores.dat").size(), 924u);
    // The progress score of 777 reaches no player here, since none is current.
    EXPECT_EQ(data.m_Players[0]->score, 0);
}
