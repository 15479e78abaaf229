// A running engine with the game's resources and a small board of the shared
// match-3 base: every empty cell gets a tile of the first unit when play
// starts, and the win is whatever the test says.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include "match3/ArtefactEntity.h"
#include "FieldTestEnv.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"

namespace boardtest {

using namespace CORVFramework;

class TestBoard : public CMatch3Field {
public:
    explicit TestBoard(CFieldListener* listener) : CMatch3Field("TestBoard", listener) {}
    int GetKind() override { return FIELD_REPLACE; }
    bool IsComplete() override { return complete; }
    void FillField() override {
        ++fills;
        if (!fill || m_Units.empty()) return;
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Cols(); ++c) AddUnitItem(c, r, m_Units.front());
    }
    void RegisterHelpKeys() override { ++helpRegistrations; }
    void OnItemRemoved(int col, int row) override {
        removed.push_back(std::to_string(col) + "," + std::to_string(row));
        CMatch3Field::OnItemRemoved(col, row);
    }
    void OnItemMoved(int col, int row) override {
        moved.push_back(std::to_string(col) + "," + std::to_string(row));
        CMatch3Field::OnItemMoved(col, row);
    }
    void OnItemCollected(int kind) override { collected.push_back(kind); }
    bool GetFlyTarget(int kind, float* xy) override {
        if (kind != flyKind) return false;
        xy[0] = 400;
        xy[1] = 500;
        return true;
    }

    bool complete = false;
    bool fill = true;
    int fills = 0;
    int helpRegistrations = 0;
    int flyKind = -1000;  // tiles of this kind fly to a button
    std::vector<std::string> removed, moved;
    std::vector<int> collected;
};

inline SUnitRecord* NewUnit(char code, const char* texture, float rate = 1.0f, int magic = 0) {
    SUnitRecord* u = new SUnitRecord;
    u->code = code;
    CopyToField(u->texture, sizeof(u->texture), texture);
    u->rate = rate;
    u->magic = magic;
    return u;
}

inline SStoneRecord* NewStone(char code, const char* texture, char lockKey = 0, bool doubleLock = false,
                              int bonus = 0) {
    SStoneRecord* s = new SStoneRecord;
    s->code = code;
    CopyToField(s->texture, sizeof(s->texture), texture);
    s->lockKey = lockKey;
    s->doubleLock = doubleLock ? 1 : 0;
    s->bonus = bonus;
    return s;
}

class BoardEnv : public fieldtest::FieldEnv {
protected:
    // A board in the entity manager with units A ("UnitPearl") and B
    // ("UnitShell"), stones S (plain), L (chained A) and W (two chains on A),
    // built from a grid text of cols x rows characters.
    TestBoard* MakeBoard(int cols, int rows, const std::string& grid) {
        TestBoard* b = Add(new TestBoard(&rec));
        b->m_Units.push_back(NewUnit('A', "UnitPearl"));
        b->m_Units.push_back(NewUnit('B', "UnitShell"));
        b->m_StoneKinds.push_back(NewStone('S', "StoneSand"));
        b->m_StoneKinds.push_back(NewStone('L', "StoneRock", 'A'));
        b->m_StoneKinds.push_back(NewStone('W', "StoneCoral", 'A', true));
        b->m_fTimeLimit = 1000.0f;
        b->SetBoardSize(float(cols), float(rows));
        ApplyBoardGrid(b, grid);
        return b;
    }
    // Runs until play has started (every cell has landed), at 60 frames a second.
    void StartPlay(TestBoard* b) {
        for (int i = 0; i < 600 && !b->m_bPlaying; ++i) Tick(1, 1.0f / 60);
        ASSERT_TRUE(b->m_bPlaying);
    }
    // Runs until no item on the board animates (at most `seconds`).
    void Settle(TestBoard* b, float seconds = 5.0f) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Tick(1, 1.0f / 60);
            bool busy = false;
            for (int r = 0; r < b->Rows(); ++r)
                for (int c = 0; c < b->Cols(); ++c)
                    if (CItemEntity* it = b->GetItem(c, r)) busy = busy || !it->IsIdle();
            if (!busy) return;
        }
    }

    fieldtest::Recorder rec;
};

}  // namespace boardtest
