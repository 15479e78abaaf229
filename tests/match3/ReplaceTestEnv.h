// A swap board on its match-3 game screen, built from grid texts with every
// tile given, played through the real frame loop and the mouse.
#pragma once

#include <string>
#include <vector>
#include "BoardTestEnv.h"
#include "match3/Match3Screen.h"
#include "match3/ReplaceField.h"
#include "platform/TestControl.h"
#include "framework/TextEntity.h"

namespace replacetest {

using namespace CORVFramework;

class ReplaceEnv : public boardtest::BoardEnv {
protected:
    // Units A..E, stones S (plain), L (a chained A), J (jewel 1 inside); a
    // time limit of 600 s. `grid` is the board grid, `path` the crab's
    // letters ("" = none), and `tiles` the tile of every cell ('.' = none, as
    // under the crab, the chest and a chained tile); rows follow each other
    // without separators. A board with no stone and no chest is won at once,
    // so the tests keep a plain stone in a corner.
    CReplaceField* MakeReplace(int cols, int rows, const std::string& grid, const std::string& path,
                               const std::string& tiles) {
        screen = Add(new CMatch3Screen(&rec));
        screen->CreateReplaceField();
        board = static_cast<CReplaceField*>(screen->m_pField);
        board->SetPos(300.0f, 100.0f);
        board->OnMoved();
        const char* textures[] = {"UnitPearl", "UnitShell", "UnitStar", "UnitFish", "UnitUrchin"};
        for (int i = 0; i < 5; ++i) board->m_Units.push_back(boardtest::NewUnit(char('A' + i), textures[i]));
        board->m_StoneKinds.push_back(boardtest::NewStone('S', "StoneSand"));
        board->m_StoneKinds.push_back(boardtest::NewStone('L', "StoneRock", 'A'));
        board->m_StoneKinds.push_back(boardtest::NewStone('J', "StoneGold", 0, false, 1));
        board->SetTimeLimit(600.0f);
        board->SetBoardSize(float(cols), float(rows));
        ApplyBoardGrid(board, grid);
        if (!path.empty()) ApplyPathGrid(board, path);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                char t = tiles.size() > size_t(r * cols + c) ? tiles[size_t(r * cols + c)] : '.';
                if (t != '.') board->AddUnitItem(c, r, board->FindUnit(t));
            }
        return board;
    }

    // Real frames (input, update, drawing) at the engine's fixed 1/60 s.
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Until the cells have landed and every tile has appeared.
    void PlayFromStart() {
        for (int i = 0; i < 600 && !board->m_bPlaying; ++i) Frames(1);
        ASSERT_TRUE(board->m_bPlaying);
        WaitCalm();
    }
    bool Calm() {
        for (int r = 0; r < board->Rows(); ++r)
            for (int c = 0; c < board->Cols(); ++c)
                if (CItemEntity* it = board->GetItem(c, r))
                    if (!it->IsIdle() || it->m_bMatched) return false;
        return board->m_nArrivals == 0 && board->m_nSwapCol1 == -1;
    }
    void WaitCalm(float seconds = 6.0f) {
        for (int i = 0; i < int(seconds * 60) && !Calm(); ++i) Frames(1);
    }

    float CellX(int c) { return board->GetAbsX() + 50.0f * float(c); }
    float CellY(int r) { return board->GetAbsY() + 50.0f * float(r); }
    void MoveTo(int c, int r) {
        hgeTest::PushMouseMove(CellX(c), CellY(r));
        Frames(1);
    }
    void Button(bool down) {
        hgeTest::PushMouseButton(HGEK_LBUTTON, down);
        Frames(1);
    }
    void Click(int c, int r) {
        MoveTo(c, r);
        Button(true);
        Button(false);
    }

    // Kinds of the board row by row ('.' empty, 'K' crab, 'T' chest).
    std::string Kinds() {
        std::string s;
        for (int r = 0; r < board->Rows(); ++r)
            for (int c = 0; c < board->Cols(); ++c) {
                CItemEntity* it = board->GetItem(c, r);
                s += !it ? '.' : it->m_nKind == ITEM_KIND_CRAB ? 'K' : it->m_nKind == ITEM_KIND_CHEST ? 'T' : char(it->m_nKind);
            }
        return s;
    }
    // Texts the board shows (score texts).
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (CEntity* e : board->m_Children)
            if (CTextEntity* t = dynamic_cast<CTextEntity*>(e))
                if (!t->m_bDead) out.push_back(t->m_sText);
        return out;
    }

    CMatch3Screen* screen = nullptr;
    CReplaceField* board = nullptr;
};

}  // namespace replacetest
