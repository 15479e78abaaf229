// The player of the picture puzzle: once every tile has arrived it mends the
// picture cell by cell, rows first: the tile that belongs in the cell is
// clicked and then the cell, so the two swap; a tile home but turned is
// right-clicked until it stands upright and locks. All through the mouse.
#include "minigames/puzzle/PuzzleField.h"
#include "tools/players/LevelPlayer.h"

using namespace CORVFramework;

namespace players {

namespace {

class CPuzzlePlayer : public CLevelPlayer {
public:
    std::vector<SMouseStep> NextMove(CFieldScreen* field, float dt) override;
    int Moves() const override { return m_nMoves; }
    std::string Describe(CFieldScreen* field) override;

private:
    int m_nMoves = 0;
    float m_fCalm = 0.0f;
};

// Seconds between moves (a quick human).
const float kThinkTime = 0.2f;

void ClickAt(std::vector<SMouseStep>& steps, CPuzzleEntity* tile, bool right) {
    const float x = tile->GetAbsX(), y = tile->GetAbsY();
    steps.push_back({x, y, -1, right});
    steps.push_back({x, y, 1, right});
    steps.push_back({x, y, 0, right});
}

std::vector<SMouseStep> CPuzzlePlayer::NextMove(CFieldScreen* field, float dt) {
    CPuzzleField* puzzle = dynamic_cast<CPuzzleField*>(field);
    if (!puzzle || !puzzle->m_bReady || puzzle->IsSwapping()) {
        m_fCalm = 0.0f;
        return {};
    }
    m_fCalm += dt;
    if (m_fCalm < kThinkTime) return {};
    m_fCalm = 0.0f;

    std::vector<SMouseStep> steps;
    // A selection left over (a hint came between the clicks) is taken back first.
    if (puzzle->m_nSelCol >= 0 && puzzle->m_nSelRow >= 0) {
        ClickAt(steps, puzzle->TileAt(puzzle->m_nSelCol, puzzle->m_nSelRow), false);
        return steps;
    }
    for (int r = 0; r < CPuzzleField::kRows; ++r)
        for (int c = 0; c < CPuzzleField::kCols; ++c) {
            CPuzzleEntity* here = puzzle->TileAt(c, r);
            CPuzzleEntity* home = puzzle->HomeTileOf(c, r);
            if (here != home) {
                ClickAt(steps, home, false);
                ClickAt(steps, here, false);
                ++m_nMoves;
                return steps;
            }
            if (!here->m_bLocked && here->Turns() != 0) {
                ClickAt(steps, here, true);
                ++m_nMoves;
                return steps;
            }
        }
    return steps;
}

std::string CPuzzlePlayer::Describe(CFieldScreen* field) {
    CPuzzleField* puzzle = dynamic_cast<CPuzzleField*>(field);
    if (!puzzle) return std::string();
    if (!puzzle->m_bReady) return "the tiles never all arrived";
    int away = 0, turned = 0;
    for (int r = 0; r < CPuzzleField::kRows; ++r)
        for (int c = 0; c < CPuzzleField::kCols; ++c) {
            CPuzzleEntity* t = puzzle->TileAt(c, r);
            if (t != puzzle->HomeTileOf(c, r))
                ++away;
            else if (t->Turns() != 0)
                ++turned;
        }
    return std::to_string(away) + " tiles away from home, " + std::to_string(turned) + " turned";
}

CPlayerRegistration s_PuzzlePlayer(FIELD_PUZZLE, "puzzle", [] { return new CPuzzlePlayer; });

}  // namespace

}  // namespace players
