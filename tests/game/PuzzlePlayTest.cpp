// A puzzle mini-level in the play screen: read by the level reader as the
// puzzle screen, loaded over the paused level once its pieces are gathered,
// solved through the mouse, and opening its magic on the level's bar.
#include <fstream>
#include "PlayTestEnv.h"
#include "game/LevelParser.h"
#include "match3/HintScreen.h"
#include "match3/MagicEntity.h"
#include "match3/Match3Field.h"
#include "minigames/puzzle/PuzzleField.h"
#include "minigames/puzzle/PuzzleScreen.h"

using namespace playtest;

namespace {

class PuzzlePlay : public PlayEnv {
protected:
    // The OK of a hint window on top, once it has faded in; false when there is none.
    bool CloseHint() {
        CHintScreen* hint = em->m_Screens.empty() ? nullptr : dynamic_cast<CHintScreen*>(em->m_Screens.back());
        if (!hint) return false;
        if (hint->GetAbsAlpha() >= 1.0f && !hint->m_bDieAfterFade)
            ClickAt(hint->m_pOkButton->GetAbsX(), hint->m_pOkButton->GetAbsY(), false);
        else
            eng->Step(1);
        return true;
    }
    // One move on the picture: the tile that belongs in the first wrong cell
    // is swapped into it, or a turned tile is turned once more.
    bool MendOnce(CPuzzleField* f) {
        for (int r = 0; r < CPuzzleField::kRows; ++r)
            for (int c = 0; c < CPuzzleField::kCols; ++c) {
                CPuzzleEntity* here = f->TileAt(c, r);
                CPuzzleEntity* home = f->HomeTileOf(c, r);
                if (here != home) {
                    ClickAt(home->GetAbsX(), home->GetAbsY(), false);
                    ClickAt(here->GetAbsX(), here->GetAbsY(), false);
                    return true;
                }
                if (!here->m_bLocked && here->Turns() != 0) {
                    ClickAt(here->GetAbsX(), here->GetAbsY(), true);
                    return true;
                }
            }
        return false;
    }
};

TEST_F(PuzzlePlay, TheLevelReaderKeepsAPuzzleApartFromTheLevel) {
    struct Keeper : public CLevelOwner {
        CEntity* parent = nullptr;
        CTheGameScreen* screen = nullptr;
        CTheGameScreen* puzzle = nullptr;
        CTheGameListener listener;
        CEntity* GetLevelParent() override { return parent; }
        CTheGameListener* GetLevelListener() override { return &listener; }
        void SetBackgroundName(const std::string&) override {}
        void SetGameScreen(CTheGameScreen* s) override { screen = s; }
        void SetPuzzleScreen(CTheGameScreen* s) override { puzzle = s; }
    } keeper;
    keeper.parent = new CEntity;
    em->Add(keeper.parent);
    CLevelParser* parser = new CLevelParser(&keeper);
    EXPECT_TRUE(LoadXMLFile("data\\Level\\puzzle\\level_3.xml", parser));
    delete parser;
    EXPECT_EQ(keeper.screen, nullptr);
    ASSERT_NE(keeper.puzzle, nullptr);
    EXPECT_EQ(keeper.puzzle->m_sName, "PuzzleScreen");
    EXPECT_EQ(keeper.puzzle->m_pParent, keeper.parent);
    ASSERT_NE(keeper.puzzle->m_pField, nullptr);
    EXPECT_EQ(keeper.puzzle->m_pField->GetKind(), FIELD_PUZZLE);
    keeper.parent->Kill();
    eng->Step(1);
}

TEST_F(PuzzlePlay, AReadyPuzzleIsSolvedOverThePausedLevelAndOpensItsMagic) {
    AddLevel("Reef 1", ClickLevel(true, 600));  // a stone that stays: the level goes on
    CPlayScreen* play = Open();
    ASSERT_GT(RunUntil([&] { return play->GetMainField() && !play->GetMainField()->m_bPaused && !play->m_pTimer; }), 0.0f);
    CMatch3Field* board = dynamic_cast<CMatch3Field*>(play->GetMainField());
    ASSERT_NE(board, nullptr);
    ASSERT_GT(RunUntil([&] { return board->m_MagicButtons.size() == 8u; }, 5.0f), 0.0f);
    EXPECT_FALSE(board->m_MagicButtons[0]->m_bOpen);

    data->m_Progress.puzzles[0] = -1;
    data->m_Progress.puzzlePieces = 5;
    // The gathering hint first, then the lead-in, then the mini-level.
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleHintShown != 0; }, 1.0f), 0.0f);
    ASSERT_GT(RunUntil([&] { return !CloseHint() && play->m_bPuzzleRunning; }, 3.0f), 0.0f);
    ASSERT_GT(RunUntil([&] { return play->m_pPuzzleScreen != nullptr; }, 3.0f), 0.0f);
    CPuzzleField* puzzle = dynamic_cast<CPuzzleField*>(play->GetPuzzleField());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->m_sTexture, "PuzzleCard1");
    EXPECT_TRUE(board->m_bHidden);
    EXPECT_TRUE(board->m_bPaused);
    EXPECT_EQ(play->m_pGameScreen->m_pField, board);

    // Solved through the mouse, the puzzle's own hints closed as they come.
    int moves = 0;
    for (int frame = 0; frame < 64 * 300 && !puzzle->m_bSolved; ++frame) {
        if (CloseHint()) continue;
        if (!puzzle->m_bReady || puzzle->IsSwapping()) {
            eng->Step(1);
            continue;
        }
        if (MendOnce(puzzle)) ++moves;
        else eng->Step(1);
    }
    ASSERT_TRUE(puzzle->m_bSolved);
    EXPECT_GT(moves, 20);
    EXPECT_EQ(data->m_Progress.puzzlePieces, 0);
    EXPECT_EQ(data->m_Progress.puzzles[0], 0);
    EXPECT_EQ(data->m_Progress.puzzles[1], -1);
    EXPECT_TRUE(board->m_MagicButtons[0]->m_bOpen);
    EXPECT_FALSE(board->m_MagicButtons[1]->m_bOpen);

    // The puzzle closes after its wait and fade; the level comes back as it was.
    ASSERT_GT(RunUntil([&] { return play->m_pPuzzleScreen == nullptr; }, 8.0f), 4.5f);
    EXPECT_FALSE(board->m_bHidden);
    EXPECT_FALSE(board->m_bPaused);
    EXPECT_EQ(play->GetMainField(), board);
    EXPECT_FALSE(board->IsOutcomeReported());
    play->OnAnswer("MENU", true);
    RunUntil([&] { return play->m_bDead; }, 5.0f);
}

}  // namespace
