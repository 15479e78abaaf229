// The greedy player of the swap board. Once the board has been calm for a
// moment it uses a full magic on what is to be done next, or else tries every
// swap of two neighbours, keeps the ones that make a line and plays the one
// that helps most: the cell in front of the crab first (also one move ahead:
// a line whose falling tiles let the next move clear that cell), then stones
// and chains, then lines near the target, lower down and longer. It plays
// with the mouse, by two clicks or by a drag, as a player would.
#include <cstdlib>
#include <set>
#include "tools/players/LevelPlayer.h"
#include "match3/MagicEntity.h"
#include "match3/ReplaceField.h"

using namespace CORVFramework;

namespace players {

namespace {

typedef std::pair<int, int> Cell;
typedef std::set<Cell> Cells;

// What the player sees of the board: tile kinds (0 = none or not known yet)
// and which cells exist, hold fixed items or are kept free for the crab.
struct SGrid {
    int cols = 0, rows = 0;
    std::vector<int> kind;
    std::vector<char> cell, fixed, reserved;

    bool In(int c, int r) const { return c >= 0 && r >= 0 && c < cols && r < rows; }
    int& K(int c, int r) { return kind[size_t(r * cols + c)]; }
    int Kind(int c, int r) const { return In(c, r) ? kind[size_t(r * cols + c)] : 0; }
    bool Fixed(int c, int r) const { return fixed[size_t(r * cols + c)] != 0; }
    bool Swappable(int c, int r) const { return In(c, r) && Kind(c, r) > 0 && !Fixed(c, r); }

    // Cells of the runs of three or more through (c, r).
    void RunsThrough(int c, int r, Cells& out) const {
        const int k = Kind(c, r);
        if (k <= 0) return;
        int left = c, right = c, up = r, down = r;
        while (Kind(left - 1, r) == k) --left;
        while (Kind(right + 1, r) == k) ++right;
        while (Kind(c, up - 1) == k) --up;
        while (Kind(c, down + 1) == k) ++down;
        if (right - left >= 2)
            for (int x = left; x <= right; ++x) out.insert({x, r});
        if (down - up >= 2)
            for (int y = up; y <= down; ++y) out.insert({c, y});
    }
    // The cells a swap would clear (empty when it makes no line).
    Cells SwapLines(int c1, int r1, int c2, int r2) {
        std::swap(K(c1, r1), K(c2, r2));
        Cells out;
        RunsThrough(c1, r1, out);
        RunsThrough(c2, r2, out);
        std::swap(K(c1, r1), K(c2, r2));
        return out;
    }
    // The cleared cells empty and the tiles above fall straight down; what
    // comes in from the top is not known yet.
    void Clear(const Cells& cleared) {
        for (const Cell& p : cleared)
            if (!Fixed(p.first, p.second)) K(p.first, p.second) = 0;
        for (int c = 0; c < cols; ++c) {
            int write = rows - 1;
            for (int r = rows - 1; r >= -1; --r) {
                bool barrier = r < 0 || !cell[size_t(r * cols + c)] || Fixed(c, r) || reserved[size_t(r * cols + c)];
                if (barrier) {
                    for (int w = write; w > r; --w) K(c, w) = 0;  // filled later by tiles not known yet
                    write = r - 1;
                    continue;
                }
                if (K(c, r) > 0) {
                    int k = K(c, r);
                    K(c, r) = 0;
                    K(c, write--) = k;
                }
            }
        }
    }
    // Some swap clears (c, r).
    bool Reachable(int c, int r) {
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < rows; ++y) {
                if (!Swappable(x, y)) continue;
                const int next[2][2] = {{x + 1, y}, {x, y + 1}};
                for (const auto& n : next)
                    if (Swappable(n[0], n[1]) && SwapLines(x, y, n[0], n[1]).count({c, r})) return true;
            }
        return false;
    }
};

class CSwapPlayer : public CLevelPlayer {
public:
    std::vector<SMouseStep> NextMove(CFieldScreen* field, float dt) override;
    int Moves() const override { return m_nMoves; }
    std::string Describe(CFieldScreen* field) override;

private:
    bool IsCalm(CReplaceField* board);
    SGrid See(CReplaceField* board);
    void ChooseTarget(CReplaceField* board);
    int Score(CReplaceField* board, SGrid& grid, int c1, int r1, int c2, int r2);

    int m_nMoves = 0;
    float m_fCalm = 0.0f;
    int m_nTargetCol = -1, m_nTargetRow = -1;
    bool m_bTargetIsPath = false;
};

// Seconds the board must stand still before the player moves (a quick human).
const float kThinkTime = 0.4f;

bool CSwapPlayer::IsCalm(CReplaceField* board) {
    if (!board->m_bPlaying || board->m_bNoMoves || board->m_nArrivals != 0 || board->m_nSwapCol1 != -1 ||
        board->m_nSwapCol2 != -1)
        return false;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            CItemEntity* item = board->GetItem(c, r);
            if (item && (!item->IsIdle() || item->m_bMatched)) return false;
        }
    return true;
}

SGrid CSwapPlayer::See(CReplaceField* board) {
    SGrid g;
    g.cols = board->Cols();
    g.rows = board->Rows();
    const size_t n = size_t(g.cols) * size_t(g.rows);
    g.kind.assign(n, 0);
    g.cell.assign(n, 0);
    g.fixed.assign(n, 0);
    g.reserved.assign(n, 0);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const size_t i = size_t(r * g.cols + c);
            CCellEntity* cell = board->GetCell(c, r);
            g.cell[i] = cell ? 1 : 0;
            g.reserved[i] = cell && cell->m_bReserved ? 1 : 0;
            CItemEntity* item = cell ? board->GetItem(c, r) : nullptr;
            if (!item) continue;
            g.fixed[i] = (!item->IsSelectable() || !board->IsSwappable(item)) ? 1 : 0;
            // The crab and the chest never make a line; chained tiles do.
            g.kind[i] = item->m_nKind > 0 ? item->m_nKind : 0;
        }
    return g;
}

// What to work towards: the cell in front of the crab while it walks, then
// the lowest stone left.
void CSwapPlayer::ChooseTarget(CReplaceField* board) {
    m_nTargetCol = m_nTargetRow = -1;
    m_bTargetIsPath = false;
    CItemEntity* crab = board->FindCrab();
    int c = 0, r = 0;
    if (crab && !board->m_bChestReached && board->CellAhead(crab->m_nCol, crab->m_nRow, &c, &r)) {
        CItemEntity* there = board->GetItem(c, r);
        if (!there || there->m_nKind != ITEM_KIND_CHEST) {
            m_nTargetCol = c, m_nTargetRow = r;
            m_bTargetIsPath = true;
            return;
        }
    }
    for (int row = board->Rows() - 1; row >= 0 && m_nTargetCol < 0; --row)
        for (int col = 0; col < board->Cols(); ++col)
            if (board->GetStone(col, row)) {
                m_nTargetCol = col, m_nTargetRow = row;
                break;
            }
}

// The value of swapping (c1, r1) with (c2, r2); 0 when it makes no line.
int CSwapPlayer::Score(CReplaceField* board, SGrid& grid, int c1, int r1, int c2, int r2) {
    Cells cells = grid.SwapLines(c1, r1, c2, r2);
    if (cells.empty()) return 0;
    const bool hasTarget = m_nTargetCol >= 0;
    const Cell target(m_nTargetCol, m_nTargetRow);
    int score = 10 * int(cells.size());
    int lowest = 0, nearest = 1000;
    bool churn = false;  // tiles above the target fall past it and bring new neighbours
    for (const Cell& cell : cells) {
        if (board->GetStone(cell.first, cell.second)) score += 300;
        CLockItem* lock = dynamic_cast<CLockItem*>(board->GetItem(cell.first, cell.second));
        if (lock && lock->m_nChains > 0) score += 250;
        if (cell.second > lowest) lowest = cell.second;
        if (hasTarget) {
            int d = std::abs(cell.first - target.first) + std::abs(cell.second - target.second);
            if (d < nearest) nearest = d;
            if (std::abs(cell.first - target.first) <= 1 && cell.second < target.second) churn = true;
        }
    }
    if (hasTarget && m_bTargetIsPath) {
        if (cells.count(target)) {
            score += 1000;
        } else {
            // One move ahead: after this line's tiles have fallen.
            SGrid after = grid;
            std::swap(after.K(c1, r1), after.K(c2, r2));
            after.Clear(cells);
            Cells cascade;
            after.RunsThrough(target.first, target.second, cascade);
            if (!cascade.empty())
                score += 700;
            else if (after.Reachable(target.first, target.second))
                score += 250;
        }
    }
    if (hasTarget) score += 120 / (1 + nearest) + (churn ? 40 : 0);
    return score + 2 * lowest;
}

std::vector<SMouseStep> CSwapPlayer::NextMove(CFieldScreen* field, float dt) {
    CReplaceField* board = dynamic_cast<CReplaceField*>(field);
    if (!board || !IsCalm(board)) {
        m_fCalm = 0.0f;
        return {};
    }
    m_fCalm += dt;
    if (m_fCalm < kThinkTime) return {};

    auto centre = [board](int c, int r) {
        CCellEntity* cell = board->GetCell(c, r);
        return std::make_pair(cell->GetAbsX(), cell->GetAbsY());
    };
    auto click = [](std::vector<SMouseStep>& steps, std::pair<float, float> p) {
        steps.push_back({p.first, p.second, -1});
        steps.push_back({p.first, p.second, 1});
        steps.push_back({p.first, p.second, 0});
    };
    std::vector<SMouseStep> steps;
    // A selection left from before would turn the next click into a swap with it.
    if (board->m_nSelCol != -1 && board->GetCell(board->m_nSelCol, board->m_nSelRow)) {
        m_fCalm = 0.0f;
        click(steps, centre(board->m_nSelCol, board->m_nSelRow));
        return steps;
    }

    // A full magic is used on what is to be done next.
    ChooseTarget(board);
    for (CMagicEntity* button : board->m_MagicButtons) {
        if (!button || !button->m_bOpen || button->m_bArmed || !button->IsFull() || button->GetAbsAlpha() < 0.99f)
            continue;
        const bool atOnce = button->m_nIndex >= 1 && button->m_nIndex <= 3;  // clock, meteor, harp
        if (!atOnce && !board->GetItem(m_nTargetCol, m_nTargetRow)) continue;
        m_fCalm = 0.0f;
        ++m_nMoves;
        click(steps, std::make_pair(button->GetAbsX(), button->GetAbsY()));
        if (!atOnce) click(steps, centre(m_nTargetCol, m_nTargetRow));
        return steps;
    }

    SGrid grid = See(board);
    int best = 0, bc1 = 0, br1 = 0, bc2 = 0, br2 = 0;
    for (int c = 0; c < grid.cols; ++c)
        for (int r = 0; r < grid.rows; ++r) {
            if (!grid.Swappable(c, r)) continue;
            const int next[2][2] = {{c + 1, r}, {c, r + 1}};
            for (const auto& n : next) {
                if (!grid.Swappable(n[0], n[1])) continue;
                int s = Score(board, grid, c, r, n[0], n[1]);
                if (s > best) {
                    best = s;
                    bc1 = c, br1 = r, bc2 = n[0], br2 = n[1];
                }
            }
        }
    if (best == 0) return {};  // no swap: the board deals anew by itself
    m_fCalm = 0.0f;
    ++m_nMoves;
    auto a = centre(bc1, br1);
    auto b = centre(bc2, br2);
    if (m_nMoves % 3 == 0)  // now and then a drag instead of two clicks
        return {{a.first, a.second, -1}, {a.first, a.second, 1}, {b.first, b.second, -1}, {b.first, b.second, 0}};
    click(steps, a);
    click(steps, b);
    return steps;
}

std::string CSwapPlayer::Describe(CFieldScreen* field) {
    CReplaceField* board = dynamic_cast<CReplaceField*>(field);
    if (!board) return std::string();
    int stones = 0;
    std::string where;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c)
            if (board->GetStone(c, r) && ++stones <= 4) where += " (" + std::to_string(c) + ", " + std::to_string(r) + ")";
    std::string s = std::to_string(stones) + " stone" + (stones == 1 ? "" : "s") + where;
    if (CItemEntity* crab = board->FindCrab())
        s += ", crab at (" + std::to_string(crab->m_nCol) + ", " + std::to_string(crab->m_nRow) + ")";
    s += board->IsChestOpen() ? ", chest open" : ", chest shut";
    return s;
}

CPlayerRegistration s_SwapPlayer(FIELD_REPLACE, "swap", [] { return new CSwapPlayer; });

}  // namespace

}  // namespace players
