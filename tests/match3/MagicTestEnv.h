// A small match-3 board with its real magic bar, for the tests of the bar, the
// magics and their projectiles. The tiles are placed by the test and log every
// strike that reaches them while idle, with the time it came, so a test can
// follow a tile even after it has fallen to another cell.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "FieldTestEnv.h"
#include "match3/MagicEntity.h"
#include "match3/MagicProjectiles.h"
#include "match3/Match3Field.h"
#include "match3/Match3Items.h"
#include "match3/Match3Parser.h"

namespace magictest {

using namespace CORVFramework;

struct SStrike {
    std::string tag;  // "col,row" where the tile was placed
    float time;       // seconds since the test clock was last reset
};

class MagicBoard : public CMatch3Field {
public:
    explicit MagicBoard(CFieldListener* listener) : CMatch3Field("MagicBoard", listener) {}
    int GetKind() override { return FIELD_CLICK; }
    void FillField() override {}
    void RegisterHelpKeys() override {}
};

// An ordinary tile that notes the strikes it takes while idle.
class LoggedTile : public CCasualItem {
public:
    LoggedTile(CItemListener* listener, int col, int row, const SUnitRecord& unit, std::vector<SStrike>* log,
               const float* clock)
        : CCasualItem(listener, col, row, unit.code, UnitTexture(unit)), m_pLog(log), m_pClock(clock),
          m_sTag(std::to_string(col) + "," + std::to_string(row)) {}
    void Hit() override {
        if (IsIdle() && !m_bDead) m_pLog->push_back({m_sTag, *m_pClock});
        CCasualItem::Hit();
    }
    std::vector<SStrike>* m_pLog;
    const float* m_pClock;
    std::string m_sTag;
};

inline SUnitRecord* NewUnit(char code, const char* texture, int magic = 0) {
    SUnitRecord* u = new SUnitRecord;
    u->code = code;
    CopyToField(u->texture, sizeof(u->texture), texture);
    u->rate = 1.0f;
    u->magic = magic;
    return u;
}

class MagicEnv : public fieldtest::FieldEnv {
protected:
    // Every magic open and empty unless a test says otherwise.
    void SetUp() override {
        FieldEnv::SetUp();
        for (int& slot : data->m_Progress.puzzles) slot = 0;
    }
    // A board at (300, 100) with units A..D and the stones S (plain) and L (a
    // chained A). `grid` as in a level file ('-' no cell, '0' a cell, a stone
    // code, 'K' the crab, 'T' the chest); `tiles` gives the tile of every
    // cell ('.' none), rows one after the other.
    MagicBoard* MakeBoard(int cols, int rows, const std::string& grid, const std::string& tiles) {
        data->m_Progress.lives = 3;
        board = Add(new MagicBoard(&rec));
        board->SetPos(300.0f, 100.0f);
        const char* textures[] = {"UnitPearl", "UnitShell", "UnitStar", "UnitFish"};
        for (int i = 0; i < 4; ++i) board->m_Units.push_back(NewUnit(char('A' + i), textures[i]));
        SStoneRecord* plain = new SStoneRecord;
        plain->code = 'S';
        CopyToField(plain->texture, sizeof(plain->texture), "StoneSand");
        board->m_StoneKinds.push_back(plain);
        SStoneRecord* chained = new SStoneRecord(*plain);
        chained->code = 'L';
        chained->lockKey = 'A';
        board->m_StoneKinds.push_back(chained);
        board->SetTimeLimit(10000.0f);
        board->SetBoardSize(float(cols), float(rows));
        ApplyBoardGrid(board, grid);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const size_t i = size_t(r * cols + c);
                if (i < tiles.size() && tiles[i] != '.') PlaceTile(c, r, tiles[i]);
            }
        return board;
    }
    void PlaceTile(int col, int row, char unit) {
        SUnitRecord* u = board->FindUnit(unit);
        if (!u || !board->GetCell(col, row) || board->GetItem(col, row)) return;
        LoggedTile* tile = new LoggedTile(board, col, row, *u, &strikes, &clock);
        tile->SetParent(board);
        tile->SetDepth(20.0f);
        *board->m_Items.At(col, row) = tile;
        Add(tile);
    }
    // Until play has started, every tile has appeared and the bar has faded in.
    void StartPlay() {
        for (int i = 0; i < 600 && !board->m_bPlaying; ++i) Tick(1, kFrame);
        ASSERT_TRUE(board->m_bPlaying);
        Run(1.2f);
        clock = 0;
    }
    // A board that never starts play: nothing refills or falls, tiles stay
    // hidden but idle, and the bar is built at once. Magics are armed straight
    // on their buttons (ArmQuietly) and applied by the test.
    void Freeze() {
        board->m_nCellsAppearing = -1;
        board->BuildMagicBar();
        clock = 0;
    }
    CMagicEntity* ArmQuietly(int index) {
        data->m_Progress.puzzles[index] = 0;
        CMagicEntity* b = Button(index);
        b->SetArmed(true);
        return b;
    }
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kFrame + 0.5f); i < n; ++i) {
            Tick(1, kFrame);
            clock += kFrame;
        }
    }
    CMagicEntity* Button(int index) { return board->m_MagicButtons.at(size_t(index)); }
    // A full, armed magic, as after a press on its button.
    CMagicEntity* Arm(int index) {
        data->m_Progress.puzzles[index] = g_Magics[index].required;
        CMagicEntity* b = Button(index);
        b->OnLeftButton(true);
        b->OnLeftButton(false);
        return b;
    }
    // Tags of the strikes in order, and the time of one tag's first strike (-1: none).
    std::vector<std::string> StruckTags() const {
        std::vector<std::string> out;
        for (const SStrike& s : strikes) out.push_back(s.tag);
        return out;
    }
    float StrikeTime(const std::string& tag) const {
        for (const SStrike& s : strikes)
            if (s.tag == tag) return s.time;
        return -1;
    }
    static constexpr float kFrame = 1.0f / 60;
    MagicBoard* board = nullptr;
    std::vector<SStrike> strikes;
    float clock = 0;
    fieldtest::Recorder rec;
};

}  // namespace magictest
