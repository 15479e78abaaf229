// The greedy player of the click board: once the board has been calm for a
// moment it looks at every group of three or more and clicks the one that
// helps most: the stones under its tiles first (a chained tile only loses a
// chain, so it counts a little less), then groups close to the stones that
// are left, larger groups and lower rows. It clicks with the mouse, as a
// player would; a board without any group is left to deal itself anew.
#include <cstdlib>
#include <set>
#include "match3/ClickField.h"
#include "tools/players/LevelPlayer.h"

using namespace CORVFramework;

namespace players {

namespace {

class CClickPlayer : public CLevelPlayer {
public:
    std::vector<SMouseStep> NextMove(CFieldScreen* field, float dt) override;
    int Moves() const override { return m_nMoves; }
    std::string Describe(CFieldScreen* field) override;

private:
    static bool IsCalm(CClickField* board);
    static int Score(CClickField* board, const std::vector<CItemEntity*>& group);

    int m_nMoves = 0;
    float m_fCalm = 0.0f;
};

// Seconds the board must stand still before the player clicks (a quick human).
const float kThinkTime = 0.3f;
// Points per cell of distance to the nearest stone and for a group under a
// stone's column, and the same once only a few stones are left.
const int kNear = 5, kUnder = 0;
const int kEndgameStones = 4, kEndgameNear = 100, kEndgameUnder = 100;

bool CClickPlayer::IsCalm(CClickField* board) {
    if (!board->m_bPlaying || board->m_bStuck) return false;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            CItemEntity* item = board->GetItem(c, r);
            if (item && item->IsAnimating()) return false;
        }
    return true;
}

// Higher is better.
int CClickPlayer::Score(CClickField* board, const std::vector<CItemEntity*>& group) {
    int score = 10 * int(group.size());
    int lowest = 0, nearest = -1;
    for (CItemEntity* item : group) {
        if (item->m_nRow > lowest) lowest = item->m_nRow;
        if (!board->GetStone(item->m_nCol, item->m_nRow)) continue;
        CLockItem* lock = dynamic_cast<CLockItem*>(item);
        score += lock && lock->m_nChains > 0 ? 70 : 100;
    }
    // Shaking up the tiles next to the stones left brings new groups over
    // them; a group under a stone's column makes the stone's own tile fall
    // and a new one take its place. Both count for more as the stones get few.
    int stones = 0;
    bool under = false;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            if (!board->GetStone(c, r)) continue;
            ++stones;
            for (CItemEntity* item : group) {
                int d = std::abs(item->m_nCol - c) + std::abs(item->m_nRow - r);
                if (nearest < 0 || d < nearest) nearest = d;
                if (item->m_nCol == c && item->m_nRow > r && !board->GetStone(c, item->m_nRow)) under = true;
            }
        }
    const bool endgame = stones <= kEndgameStones;
    if (nearest > 0) score -= (endgame ? kEndgameNear : kNear) * nearest;
    if (under) score += endgame ? kEndgameUnder : kUnder;
    return score + lowest;
}

std::vector<SMouseStep> CClickPlayer::NextMove(CFieldScreen* field, float dt) {
    CClickField* board = dynamic_cast<CClickField*>(field);
    if (!board || !IsCalm(board)) {
        m_fCalm = 0.0f;
        return {};
    }
    m_fCalm += dt;
    if (m_fCalm < kThinkTime) return {};

    std::set<CItemEntity*> seen;
    std::vector<CItemEntity*> group;
    bool found = false;
    int best = 0, bestCol = 0, bestRow = 0;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            CItemEntity* item = board->GetItem(c, r);
            if (!item || seen.count(item)) continue;
            board->GroupAt(item, group);
            seen.insert(group.begin(), group.end());
            if (group.empty()) continue;
            int s = Score(board, group);
            if (!found || s > best) {
                found = true;
                best = s;
                bestCol = c;
                bestRow = r;
            }
        }
    CCellEntity* cell = board->GetCell(bestCol, bestRow);
    if (!found || !cell) return {};  // no group: the board deals anew by itself
    m_fCalm = 0.0f;
    ++m_nMoves;
    const float x = cell->GetAbsX(), y = cell->GetAbsY();
    return {{x, y, -1}, {x, y, 1}, {x, y, 0}};
}

std::string CClickPlayer::Describe(CFieldScreen* field) {
    CClickField* board = dynamic_cast<CClickField*>(field);
    if (!board) return std::string();
    int stones = 0, chained = 0;
    std::string where;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            if (!board->GetStone(c, r)) continue;
            ++stones;
            CLockItem* lock = dynamic_cast<CLockItem*>(board->GetItem(c, r));
            if (lock && lock->m_nChains > 0) ++chained;
            if (stones <= 6) where += " (" + std::to_string(c) + ", " + std::to_string(r) + ")";
        }
    std::string s = std::to_string(stones) + " stone" + (stones == 1 ? "" : "s");
    if (chained) s += ", " + std::to_string(chained) + " under chained tiles";
    if (!where.empty()) s += " at" + where + (stones > 6 ? " ..." : "");
    return s;
}

CPlayerRegistration s_ClickPlayer(FIELD_CLICK, "click", [] { return new CClickPlayer; });

}  // namespace

}  // namespace players
