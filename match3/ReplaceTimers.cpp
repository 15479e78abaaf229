// The swap board's timers (crab trail, swap hint, reshuffle), the search for
// a swap that makes a line, and the board's help windows.
#include <cstdlib>
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "match3/PathTrail.h"
#include "match3/ReplaceField.h"

namespace CORVFramework {

// Event 101 starts each timer's action and 102 ends the hint that 101 began. The shuffle event
// acts only while m_bNoMoves is set, so a board that is not marked as stuck keeps its tiles.
void CReplaceField::OnTimer(int timerId, int eventId) {
    if (timerId == REPLACE_TIMER_TRAIL && eventId == 101) {
        if (CItemEntity* crab = FindCrab()) {
            CPathTrail* trail = new CPathTrail(crab->m_nCol, crab->m_nRow, 50.0f);
            trail->SetParent(this);
            m_pEngine->m_pEntityManager->Add(trail);
        }
    } else if (timerId == REPLACE_TIMER_HINT && eventId == 101) {
        float a[2], b[2];
        // FindSwap picks at random among the possible swaps, so successive hints on an unchanged
        // board can differ. When it finds none, the two arrays stay unset and must not be read.
        if (FindSwap(a, b)) {
            for (const float* cell : {a, b}) {
                if (CItemEntity* tile = GetItem(int(cell[0]), int(cell[1]))) {
                    tile->Shake(10.0f, false);
                    tile->Highlight(true);
                    tile->Shake(30.0f, false);
                }
            }
        }
    } else if (timerId == REPLACE_TIMER_HINT && eventId == 102) {
        ClearSwapHint();
    } else if (timerId == REPLACE_TIMER_SHUFFLE && eventId == 101 && m_bNoMoves) {
        Reshuffle();
    }
}

// Deals the free tiles anew in a fixed order: forget the swap and the selection, take the tiles,
// fill the emptied cells, then start the appear animations. Items that IsFreeTile refuses stay
// where they are.
void CReplaceField::Reshuffle() {
    // A swap still in flight would swap unrelated new tiles back later.
    ClearSwapRecord();
    ClearSelection();
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (IsFreeTile(col, row)) TakeTile(col, row);
    FillField();
    // The delay grows with col * row, so the tiles appear in a wave from the corner at (0, 0): all
    // of row 0 and column 0 start at once, while the tile at (7, 7) waits 49 * 0.015 = 0.735 s.
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (IsFreeTile(col, row)) GetItem(col, row)->StartAppear(float(col * row) * 0.015f);
    // Once the flag is cleared, a further shuffle event leaves the new deal alone.
    m_bNoMoves = 0;
    RestartTimer(m_pTrailTimer);
}

// Accepts null, so callers can pass an empty cell. A matched tile is refused even if it is still
// selectable.
bool CReplaceField::IsSwappable(CItemEntity* item) {
    return item && !item->m_bMatched && item->IsSelectable();
}

// Counts outward from the tile both ways, first along its row, then along its column, with the
// tile itself as 1. The two counts are never added: one like tile to the left and one in the next
// row give 2 and 2, which is no line.
bool CReplaceField::MakesLine(const TrialGrid& grid, float fcol, float frow) {
    const int col = int(fcol), row = int(frow);
    const int cols = int(grid.size());
    if (col < 0 || col >= cols || row < 0 || row >= int(grid[col].size())) return false;
    const CItemEntity* tile = grid[col][row];
    if (!tile) return false;
    const int kind = tile->m_nKind;
    // Returning false outside the grid is what ends the counting loops at the border. A matched
    // tile breaks a run, but a tile that cannot be swapped still lengthens it, since only the kind
    // and the matched flag are tested.
    auto same = [&](int c, int r) {
        if (c < 0 || c >= cols || r < 0 || r >= int(grid[c].size())) return false;
        const CItemEntity* t = grid[c][r];
        return t && !t->m_bMatched && t->m_nKind == kind;
    };
    int count = 1;
    for (int c = col - 1; same(c, row); --c) ++count;
    for (int c = col + 1; same(c, row); ++c) ++count;
    if (count > 2) return true;
    count = 1;
    for (int r = row - 1; same(col, r); --r) ++count;
    for (int r = row + 1; same(col, r); ++r) ++count;
    return count > 2;
}

// Tries every swap of neighbours on a copy of the item pointers, so the board itself does not
// change. Each pair is tested once, because a cell looks only at the next row and the next column.
// The results in a and b are written only on success.
bool CReplaceField::FindSwap(float* a, float* b) {
    const int cols = Cols(), rows = Rows();
    TrialGrid grid(size_t(cols), std::vector<CItemEntity*>(size_t(rows), nullptr));
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) grid[col][row] = GetItem(col, row);

    struct Pair {
        int c1, r1, c2, r2;
    };
    std::vector<Pair> found;
    for (int w = 0; w < cols; ++w) {
        for (int v = 0; v < rows; ++v) {
            if (!IsSwappable(grid[w][v])) continue;
            if (v + 1 < rows && IsSwappable(grid[w][v + 1])) {
                // Both cells are tested, since either of the moved tiles may complete a line.
                // Kinds A A B A down a column become A A A B when rows 2 and 3 change places, and
                // the count at row 2 is 3. The pair is put back before the next try, or later
                // tests would see a wrong board.
                std::swap(grid[w][v], grid[w][v + 1]);
                if (MakesLine(grid, float(w), float(v)) || MakesLine(grid, float(w), float(v + 1)))
                    found.push_back({w, v, w, v + 1});
                std::swap(grid[w][v], grid[w][v + 1]);
            }
            if (w + 1 < cols && IsSwappable(grid[w + 1][v])) {
                std::swap(grid[w][v], grid[w + 1][v]);
                if (MakesLine(grid, float(w), float(v)) || MakesLine(grid, float(w + 1), float(v)))
                    found.push_back({w, v, w + 1, v});
                std::swap(grid[w][v], grid[w + 1][v]);
            }
        }
    }
    if (found.empty()) return false;
    // The list is not empty here; the return above also keeps the remainder from dividing by zero.
    const Pair& p = found[size_t(std::rand()) % found.size()];
    a[0] = float(p.c1);
    a[1] = float(p.r1);
    b[0] = float(p.c2);
    b[1] = float(p.r2);
    return true;
}

void CReplaceField::ClearSwapHint() {
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col) {
            CItemEntity* item = GetItem(col, row);
            // The highlight flag is the only record of which tiles wobble, so no list of hinted
            // cells has to be kept.
            if (item && item->m_bHighlighted) {
                item->Shake(30.0f, true);
                item->Highlight(false);
            }
        }
}

// An id out of range opens nothing and is not marked as shown. The targets are copied first, with
// (0, 0) for null, so that a case can replace them with positions found on the board.
void CReplaceField::ShowHelp(int id, const float* target1, const float* target2) {
    if (id < REPLACE_HELP_CRAB || id > REPLACE_HELP_STONES_LEFT) return;
    float t1[2] = {target1 ? target1[0] : 0.0f, target1 ? target1[1] : 0.0f};
    float t2[2] = {target2 ? target2[0] : 0.0f, target2 ? target2[1] : 0.0f};
    // Both stone ids keep this key; the other cases replace it.
    const char* key = "HELP_STONE_DESTROY";
    switch (id) {
    case REPLACE_HELP_CRAB:
        key = "HELP_CRAB_MOTION";
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col) {
                CItemEntity* item = GetItem(col, row);
                if (!item) continue;
                // If several crabs or chests are on the board, the last one scanned gives the
                // target. If there is none, the caller's target remains.
                float* t = item->m_nKind == ITEM_KIND_CRAB ? t1 : item->m_nKind == ITEM_KIND_CHEST ? t2 : nullptr;
                if (t) {
                    t[0] = item->GetAbsX();
                    t[1] = item->GetAbsY();
                }
            }
        break;
    case REPLACE_HELP_STONES:
    case REPLACE_HELP_STONES_LEFT:
        if (CStoneEntity* first = FirstStone()) {
            t1[0] = first->GetAbsX();
            t1[1] = first->GetAbsY();
        }
        // The flash timer fires at 0.3 s and is ended at 1 s, long before its next round would
        // fire at 10.3 s.
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col)
                if (CStoneEntity* stone = GetStone(col, row)) stone->StartFlashTimer(0.3f, 1.0f);  // one glint
        break;
    case REPLACE_HELP_SWAP:
        key = "HELP_TILES_SWAP";
        break;
    case REPLACE_HELP_TIME:
        key = "HELP_TIME";
        // The clock is on the panel and not in a cell, so its target is a fixed point and the
        // caller's first target is ignored.
        t1[0] = 55.0f;
        t1[1] = 333.0f;
        break;
    }
    OpenHint(key, t1, t2, 50.0f);
    MarkHelpShown(id);
}

}  // namespace CORVFramework
