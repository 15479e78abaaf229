/*
 * Runs the swap variant of the board, in which a crab follows path letters to a chest while lines
 * of tiles are cleared. Update moves the crab, lets the base class refill and drop tiles, then
 * looks for lines, undoes a swap that made none, and checks for a stuck board and due help. A swap
 * is started by the mouse handlers but judged later: OnItemMoved counts the arrivals, and
 * FindMatches clears the swap record if a line used one of the tiles. ReservePath marks free path
 * cells so that refill and falls leave them to the crab.
 */
#include "match3/ReplaceField.h"

#include "framework/AnimationEffector.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/FieldRecords.h"
#include "match3/Match3Screen.h"

namespace CORVFramework {

namespace {

// A move step more than 95 % done is brought to its end, with its reports.
void FinishNearlyDoneMove(CItemEntity* item) {
    // A step of zero length counts as done. One lasting 0.2 s is finished early once its time has
    // passed 0.19 s.
    CAnimationEffector* move = item->m_pMove;
    if (!move || !(move->m_fDuration == 0.0f || move->m_fTime > 0.95f * move->m_fDuration)) return;
    item->OnMoveFinished();
    move->SetToEnd();
    move->Kill();
    // Cleared before the report, because OnItemMoved may call FinishAnimations on this same tile,
    // which must no longer see the move.
    item->m_pMove = nullptr;
    if (item->m_pListener) item->m_pListener->OnItemMoved(item->m_nCol, item->m_nRow);
}

bool HasAppearOrVanish(const CItemEntity* item) { return item->m_pAppear || item->m_pVanish; }

}  // namespace

// ---------------------------------------------------------------------------
// The board's factory on the match-3 game screen

void CMatch3Screen::CreateReplaceField() {
    CReplaceField* field = new CReplaceField(this);
    m_pField = field;
    field->SetParent(this);
    field->SetLayer(3.0f);
    m_pEngine->m_pEntityManager->Add(field);
}

// ---------------------------------------------------------------------------
// Construction

CReplaceField::CReplaceField(CFieldListener* listener)
    : CMatch3Field("ReplaceField", listener),
      m_pTrailTimer(nullptr),
      m_pHintTimer(nullptr),
      m_pShuffleTimer(nullptr),
      m_bNoMoves(0),
      m_nSelCol(-1),
      m_nSelRow(-1),
      m_nSwapCol1(-1),
      m_nSwapRow1(-1),
      m_nSwapCol2(-1),
      m_nSwapRow2(-1),
      m_nArrivals(0),
      m_bButtonHeld(0),
      m_bChestReached(0) {
    // Without an engine the timers are still made, so the pointers are valid, but they are not
    // added to a manager.
    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;
    auto makeTimer = [&](int id) {
        CTimer* timer = new CTimer(id, this);
        timer->SetParent(this);
        timer->m_nFlags = TIMELINE_LOOP;
        return timer;
    };
    m_pTrailTimer = makeTimer(REPLACE_TIMER_TRAIL);
    // Event number 101 is used by all three timers, so a handler has to look at the timer's id as
    // well.
    m_pTrailTimer->AddEvent(101, 5.0f);
    m_pTrailTimer->m_fDuration = 20.0f;
    m_pHintTimer = makeTimer(REPLACE_TIMER_HINT);
    m_pHintTimer->AddEvent(101, 5.0f);
    m_pHintTimer->AddEvent(102, 7.0f);
    m_pShuffleTimer = makeTimer(REPLACE_TIMER_SHUFFLE);
    m_pShuffleTimer->AddEvent(101, 1.5f);
    for (CTimer* timer : {m_pTrailTimer, m_pHintTimer, m_pShuffleTimer}) {
        timer->Resume();
        if (em)
            em->Add(timer);
    }
}

CReplaceField::~CReplaceField() {}

// ---------------------------------------------------------------------------
// The deal

void CReplaceField::FillField() {
    // For HGE a seed of 0 means the current time, so its random sequence differs from deal to
    // deal.
    if (m_pEngine && m_pEngine->m_pHGE) m_pEngine->m_pHGE->Random_Seed(0);

    // Would `code` at (col, row) complete a line of three with the tiles already there?
    auto makesLine = [this](int col, int row, int code) {
        // Column and row offsets of the two other tiles of a line: two below, two above, one on
        // each side vertically, then the same across. All six are needed because items placed
        // before the deal can lie on any side of the cell.
        static const int pairs[6][4] = {
            {0, 1, 0, 2}, {0, -1, 0, -2}, {0, -1, 0, 1}, {1, 0, 2, 0}, {-1, 0, -2, 0}, {-1, 0, 1, 0},
        };
        for (const int* p : pairs) {
            CItemEntity* a = GetItem(col + p[0], row + p[1]);
            CItemEntity* b = GetItem(col + p[2], row + p[3]);
            if (a && b && a->m_nKind == code && b->m_nKind == code) return true;
        }
        return false;
    };

    for (int row = Rows() - 1; row >= 0; --row) {
        for (int col = Cols() - 1; col >= 0; --col) {
            // Items already on the board, such as those put back by RestoreRecord, are kept; the
            // deal fills the gaps between them.
            if (!GetCell(col, row) || GetItem(col, row)) continue;
            const SUnitRecord* unit = DrawUnit();
            if (!unit) continue;  // no unit kinds: no tile
            // A level with too few kinds may leave no unit that fits: after a
            // bounded number of redraws the first unit in list order that fits
            // is taken, and when none fits the last draw stays.
            int draws = 1;
            while (makesLine(col, row, unit->code) && draws < kMaxFillDraws) {
                unit = DrawUnit();
                ++draws;
            }
            if (makesLine(col, row, unit->code)) {
                for (const SUnitRecord* u : m_Units) {
                    if (!makesLine(col, row, u->code)) {
                        unit = u;
                        break;
                    }
                }
            }
            AddUnitItem(col, row, unit);
        }
    }
    AssignPathPieces();
}

// Picks the picture of each path cell from its own letter, which is the way out, and from a
// neighbour whose letter points into it, which is the way in. A cell with 'L' below a cell with
// 'D' joins top and left and becomes PATH_TOP_LEFT. The start cell is decided by its way out
// alone.
void CReplaceField::AssignPathPieces() {
    auto letterAt = [this](int col, int row) -> char {
        CCellEntity* cell = GetCell(col, row);
        return cell ? cell->m_cPath : 0;
    };
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            CCellEntity* cell = GetCell(col, row);
            if (!cell || !cell->m_cPath) continue;
            const bool start = col == m_nCrabCol && row == m_nCrabRow;
            const bool aboveD = letterAt(col, row - 1) == 'D';
            const bool belowU = letterAt(col, row + 1) == 'U';
            const bool leftR = letterAt(col - 1, row) == 'R';
            const bool rightL = letterAt(col + 1, row) == 'L';
            int piece = PATH_NONE;
            switch (cell->m_cPath) {
            case 'L':
                piece = start ? PATH_START_LEFT : aboveD ? PATH_TOP_LEFT : belowU ? PATH_BOTTOM_LEFT : PATH_LEFT_RIGHT;
                break;
            case 'R':
                piece = start ? PATH_START_RIGHT : aboveD ? PATH_TOP_RIGHT : belowU ? PATH_BOTTOM_RIGHT : PATH_LEFT_RIGHT;
                break;
            case 'U':
                // If several neighbours point in, the first one tested wins; here that is the
                // straight run from below. The straight piece is also the fallback when no
                // neighbour leads in.
                piece = start ? PATH_START_UP : belowU ? PATH_TOP_BOTTOM : leftR ? PATH_TOP_LEFT : rightL ? PATH_TOP_RIGHT : PATH_TOP_BOTTOM;
                break;
            case 'D':
                piece = start ? PATH_START_DOWN : aboveD ? PATH_TOP_BOTTOM : leftR ? PATH_BOTTOM_LEFT : rightL ? PATH_BOTTOM_RIGHT : PATH_TOP_BOTTOM;
                break;
            default:
                break;
            }
            cell->m_nPathPiece = piece;
        }
    }
}

void CReplaceField::RegisterHelpKeys() {
    static const char* const names[] = {"start_replace", "stone_destroy", "exchange_object", "time_replace",
                                        "stone_after_key"};
    // The count must match the number of names in the array.
    RegisterHelpNames(names, 5);
}

// ---------------------------------------------------------------------------
// Crab

bool CReplaceField::CellAhead(int col, int row, int* aheadCol, int* aheadRow) {
    // For 'R' at (2, 3) the result is (3, 3). It may lie off the board or have no cell, so callers
    // check it with GetCell. On false the outputs are left untouched.
    CCellEntity* cell = GetCell(col, row);
    if (!cell) return false;
    int c = col, r = row;
    switch (cell->m_cPath) {
    case 'L': --c; break;
    case 'R': ++c; break;
    case 'U': --r; break;
    case 'D': ++r; break;
    default: return false;
    }
    *aheadCol = c;
    *aheadRow = r;
    return true;
}

// Finds the crab even in the middle of a step, unlike the search in Update, which passes over a
// moving one.
CItemEntity* CReplaceField::FindCrab() {
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col) {
            CItemEntity* item = GetItem(col, row);
            if (item && item->m_nKind == ITEM_KIND_CRAB) return item;
        }
    return nullptr;
}

// Reserves free cells from the given one onwards, following the letters until an item, a stone, a
// missing cell or the end of the path. RefillCell and FallStep pass over reserved cells, which
// keeps the way open for the crab.
void CReplaceField::ReservePath(int col, int row) {
    // Letters that close a circle of free cells would walk forever: the walk
    // stops at a cell it has reserved itself and after every cell once. Cells
    // reserved before are walked through, so the free stretch beyond them is
    // reserved too.
    const int cols = Cols(), rows = Rows();
    std::vector<bool> walked(size_t(cols) * size_t(rows), false);
    for (int steps = 0; steps < cols * rows; ++steps) {
        CCellEntity* cell = GetCell(col, row);
        if (!cell || GetItem(col, row) || GetStone(col, row)) return;
        const size_t at = size_t(row) * size_t(cols) + size_t(col);
        if (walked[at]) return;
        walked[at] = true;
        cell->m_bReserved = 1;
        if (!CellAhead(col, row, &col, &row)) return;
    }
}

// ---------------------------------------------------------------------------
// Frame

void CReplaceField::Update(float dt) {
    // 1. The crab steps on when the cell ahead is free.
    if (m_bPlaying && !m_bChestReached) {
        // A crab that is still moving is not picked, so the next step waits until the current one
        // has ended.
        CItemEntity* crab = nullptr;
        for (int row = 0; row < Rows() && !crab; ++row)
            for (int col = 0; col < Cols() && !crab; ++col) {
                CItemEntity* item = GetItem(col, row);
                if (item && item->m_nKind == ITEM_KIND_CRAB && !item->m_pMove) crab = item;
            }
        int col = 0, row = 0;
        if (crab && CellAhead(crab->m_nCol, crab->m_nRow, &col, &row)) {
            const int fromCol = crab->m_nCol, fromRow = crab->m_nRow;
            CCellEntity* ahead = GetCell(col, row);
            CItemEntity* there = GetItem(col, row);
            if (ahead && !there && !GetStone(col, row)) {
                // Must come before the crab takes the new slot: ReservePath stops at the first
                // item, so with the crab already there it would reserve nothing.
                ReservePath(col, row);
                // The path letter doubles as the direction for MoveStep. The cell is known to
                // exist, since CellAhead has just read its letter.
                crab->MoveStep(GetCell(fromCol, fromRow)->m_cPath);
                *m_Items.At(col, row) = crab;
                *m_Items.At(fromCol, fromRow) = nullptr;
                // The crab has passed, so tiles may fall into this cell or be refilled there
                // again.
                if (CCellEntity* left = GetCell(fromCol, fromRow)) left->m_bReserved = 0;
            } else if (there && there->m_nKind == ITEM_KIND_CHEST) {
                // OpenChest sets m_bChestReached, which keeps this whole step from running in
                // later frames.
                OpenChest(there);
                ShakeStones();
            }
        }
    }

    // 2. The board's own frame: start of play, refill, falls, outcome.
    CMatch3Field::Update(dt);
    // The base frame may just have reported an outcome; no lines or swaps are handled after that.
    if (!m_bPlaying) return;

    // 3.1 Debug key: every stone breaks and the chest opens.
    if (DebugKeyDown())
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col) {
                BreakStone(col, row);
                CItemEntity* item = GetItem(col, row);
                if (item && item->m_nKind == ITEM_KIND_CHEST) OpenChest(item);
            }

    // 3.2 Lines.
    FindMatches();

    // 3.3 Swap-back: both tiles arrived and no line took either of them.
    if ((m_nSwapCol1 != -1 || m_nSwapRow1 != -1 || m_nSwapCol2 != -1 || m_nSwapRow2 != -1) && m_nArrivals == 0) {
        // FindMatches has to run first, as it clears the record when a line takes one of the
        // tiles. What remains is a failed swap, and calling TrySwap with the same two cells
        // exchanges the tiles that now stand there, putting them back.
        TrySwap(m_nSwapCol1, m_nSwapRow1, m_nSwapCol2, m_nSwapRow2);
        ClearSwapRecord();  // the tiles moving back are not counted: the return is never undone
        PlayBoardSound("ItemMism");
    }

    // 3.4 Stuck board.
    bool idle = true;
    // A matched tile counts as busy even when it is not animating, so the board is not called
    // stuck while a line is being removed.
    for (int row = 0; row < Rows() && idle; ++row)
        for (int col = 0; col < Cols() && idle; ++col) {
            CItemEntity* item = GetItem(col, row);
            if (item && (item->IsAnimating() || item->m_bMatched)) idle = false;
        }
    float a[2], b[2];
    const bool found = FindSwap(a, b);
    if (!idle) ClearSwapHint();
    if (found) {
        // Restarted in each frame that has a possible swap, so the event at 1.5 s comes due only
        // after the board has gone that long without one.
        RestartTimer(m_pShuffleTimer);
        if (m_bNoMoves) ClearSwapHint();  // the wobble of the stuck board stops
    } else if (idle && !m_bNoMoves) {
        // m_bNoMoves makes this happen once instead of in each frame.
        WobbleFreeTiles(30.0f);
        m_bNoMoves = 1;
    }

    // 3.5 Help chain: the first due help opens and ends the frame.
    const bool calm = !IsAnimating() && m_bPlaying;
    // The helps come in a fixed order, and each waits for a calm board.
    if (!IsHelpShown(REPLACE_HELP_CRAB) && calm) {
        ShowHelp(REPLACE_HELP_CRAB, nullptr, nullptr);
        return;
    }
    if (!IsHelpShown(REPLACE_HELP_STONES) && calm) {
        ShowHelp(REPLACE_HELP_STONES, nullptr, nullptr);
        return;
    }
    if (!IsHelpShown(REPLACE_HELP_SWAP) && calm) {
        float s1[2], s2[2];
        if (FindSwap(s1, s2) && !IsHelpShown(REPLACE_HELP_SWAP)) {
            float t1[2] = {0.0f, 0.0f}, t2[2] = {0.0f, 0.0f};
            // FindSwap reports column and row as floats; the help wants the absolute positions of
            // the two tiles.
            if (CItemEntity* tile = GetItem(int(s1[0]), int(s1[1]))) {
                t1[0] = tile->GetAbsX();
                t1[1] = tile->GetAbsY();
            }
            if (CItemEntity* tile = GetItem(int(s2[0]), int(s2[1]))) {
                t2[0] = tile->GetAbsX();
                t2[1] = tile->GetAbsY();
            }
            ShowHelp(REPLACE_HELP_SWAP, t1, t2);
        }
        // Returns even when no swap was found, so the time help waits until the swap help has been
        // shown.
        return;
    }
    if (!IsHelpShown(REPLACE_HELP_TIME) && calm) {
        ShowHelp(REPLACE_HELP_TIME, nullptr, nullptr);
        return;
    }
    // Unlike the helps before it, this one does not wait for animations to end. It applies while
    // stones remain and the chest is not open.
    if (!IsHelpShown(REPLACE_HELP_STONES_LEFT) && m_bPlaying && !IsChestOpen() && HasStones())
        ShowHelp(REPLACE_HELP_STONES_LEFT, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Selection and swapping

void CReplaceField::ClearSelection() {
    // With nothing selected both values are -1, and the lookup is relied on to give null.
    if (CCellEntity* cell = GetCell(m_nSelCol, m_nSelRow)) cell->SetSelected(false);
    m_nSelCol = m_nSelRow = -1;
}

void CReplaceField::ClearSwapRecord() {
    m_nSwapCol1 = m_nSwapRow1 = m_nSwapCol2 = m_nSwapRow2 = -1;
    m_nArrivals = 0;
}

bool CReplaceField::Deselect(int col, int row) {
    if (col != m_nSelCol || row != m_nSelRow) return false;
    ClearSelection();
    return true;
}

// A press is tried first as magic, then as a second press that deselects, then as a swap with the
// selected neighbour. If none applies, the selection moves to this tile.
void CReplaceField::OnCellPressed(int col, int row) {
    if (!m_bPlaying) return;
    // Set before the early returns, so that dragging is recognised whatever the press itself did.
    m_bButtonHeld = 1;
    if (ApplyMagic(col, row)) return;
    CItemEntity* item = GetItem(col, row);
    if (!item || !item->IsSelectable() || !item->IsIdle()) return;
    if (col == m_nSelCol && row == m_nSelRow) {
        ClearSelection();
        return;
    }
    if (TrySwap(col, row, m_nSelCol, m_nSelRow)) return;
    if (CCellEntity* old = GetCell(m_nSelCol, m_nSelRow)) old->SetSelected(false);
    m_nSelCol = col;
    m_nSelRow = row;
    if (CCellEntity* cell = GetCell(col, row)) cell->SetSelected(true);
    PlayBoardSound("ItemSlct");
}

void CReplaceField::OnCellReleased(int, int) { m_bButtonHeld = 0; }

void CReplaceField::OnCellEntered(int col, int row) {
    // Dragging onto a neighbour swaps it with the selected tile. TrySwap then clears the
    // selection, so dragging on from (2, 3) through (3, 3) to (4, 3) makes one swap, not two.
    if (m_bButtonHeld) {
        TrySwap(col, row, m_nSelCol, m_nSelRow);
        return;
    }
    CItemEntity* item = GetItem(col, row);
    if (item && !item->m_pMove) {
        item->Shake(30.0f, true);
        item->Highlight(true);
    }
}

void CReplaceField::OnCellLeft(int col, int row) {
    // On a stuck board the free tiles wobble together, and the mouse passing over them must not
    // end that.
    if (m_bNoMoves) return;
    CItemEntity* item = GetItem(col, row);
    if (item && !item->m_pMove) item->Highlight(false);
}

// Starts the exchange without asking whether it makes a line; Update decides that once both tiles
// have arrived. False means that nothing has changed: an item is missing, not selectable or not
// idle, or the cells are not direct neighbours.
bool CReplaceField::TrySwap(int col, int row, int col2, int row2) {
    CItemEntity* first = GetItem(col, row);
    CItemEntity* second = GetItem(col2, row2);
    if (!first || !second || !first->IsSelectable() || !second->IsSelectable() || !first->IsIdle() ||
        !second->IsIdle())
        return false;
    char dir1, dir2;
    // For (4, 2) and (3, 2), 4 equals 3 + 1, so the first tile moves left and the second right.
    // Diagonal neighbours match none of the four cases.
    if (col == col2 + 1 && row == row2) {
        dir1 = 'L', dir2 = 'R';
    } else if (col2 == col + 1 && row == row2) {
        dir1 = 'R', dir2 = 'L';
    } else if (row == row2 + 1 && col == col2) {
        dir1 = 'U', dir2 = 'D';
    } else if (row2 == row + 1 && col == col2) {
        dir1 = 'D', dir2 = 'U';
    } else {
        return false;
    }
    first->MoveStep(dir1);
    second->MoveStep(dir2);
    *m_Items.At(col, row) = second;
    *m_Items.At(col2, row2) = first;
    ClearSelection();
    m_nSwapCol1 = col;
    m_nSwapRow1 = row;
    m_nSwapCol2 = col2;
    m_nSwapRow2 = row2;
    // One arrival is expected for each tile; Update leaves the swap alone until this reaches 0.
    m_nArrivals = 2;
    return true;
}

void CReplaceField::OnItemMoved(int col, int row) {
    const bool first = col == m_nSwapCol1 && row == m_nSwapRow1;
    const bool second = col == m_nSwapCol2 && row == m_nSwapRow2;
    // Falls and crab steps report here too, so arrivals at other cells are ignored.
    if (!first && !second) return;
    const int before = m_nArrivals;
    // Counted down before the tiles are finished below, because finishing the other one can call
    // this method again. That inner call then sees 1 and takes the count to 0 without starting
    // another round.
    --m_nArrivals;
    if (before == 2) {
        // Both tiles arrive in the same frame.
        const int c1 = m_nSwapCol1, r1 = m_nSwapRow1, c2 = m_nSwapCol2, r2 = m_nSwapRow2;
        if (CItemEntity* item = GetItem(c1, r1)) item->FinishAnimations();
        if (CItemEntity* item = GetItem(c2, r2)) item->FinishAnimations();
    }
}

// ---------------------------------------------------------------------------
// Lines

void CReplaceField::FindMatches() {
    // Marking and removal are separate passes, so that a tile where a row and a column cross is
    // still in place when the second line is tested.
    const int cols = Cols(), rows = Rows();
    // 1. Marking.
    for (int row = rows - 1; row >= 0; --row) {
        for (int col = 0; col < cols; ++col) {
            CItemEntity* tile = GetItem(col, row);
            // Rows are scanned from the bottom and columns from the left, so extending upwards and
            // to the right covers a run from its first tile.
            if (!tile || !tile->IsIdle() || tile->m_nKind == 0) continue;
            const int kind = tile->m_nKind;
            auto sameIdle = [&](int c, int r) {
                CItemEntity* t = GetItem(c, r);
                return t && t->m_nKind == kind && t->IsIdle();
            };
            if (sameIdle(col, row - 1) && sameIdle(col, row - 2)) {
                for (int r = row; r >= 0; --r) {
                    CItemEntity* t = GetItem(col, r);
                    if (!t || t->m_nKind != kind || HasAppearOrVanish(t)) break;
                    // Three idle tiles are needed to start a column, but it may then take in a
                    // tile whose fall is almost over. Four in a column are thus not cut to three
                    // because the top one lands a moment later. A row has no such allowance and
                    // ends at a moving tile.
                    FinishNearlyDoneMove(t);
                    if (t->m_pMove) break;
                    t->m_bMatched = 1;
                }
            }
            if (sameIdle(col + 1, row) && sameIdle(col + 2, row)) {
                for (int c = col; c < cols; ++c) {
                    CItemEntity* t = GetItem(c, row);
                    if (!t || t->m_nKind != kind || HasAppearOrVanish(t) || t->m_pMove) break;
                    t->m_bMatched = 1;
                }
            }
        }
    }

    // 2. Removal.
    int n = 0;
    float sumX = 0.0f, sumY = 0.0f;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            CItemEntity* tile = GetItem(col, row);
            if (!tile || !tile->m_bMatched) continue;
            tile->Hit();
            sumX += tile->m_fX;
            sumY += tile->m_fY;
            ++n;
            // The tile is on its way out, and a selection left here would pass to whatever lands
            // in the cell next.
            if (col == m_nSelCol && row == m_nSelRow) ClearSelection();
            // One of the swapped tiles is in a line, so the swap stands; without this Update would
            // move the tiles back.
            if ((col == m_nSwapCol1 && row == m_nSwapRow1) || (col == m_nSwapCol2 && row == m_nSwapRow2))
                ClearSwapRecord();
        }
    }
    if (n < 1) return;

    // 3. Score and its text.
    const int points = 10 * n - 20;
    // Three tiles give 10 points, four 20 and five 30. All lines of a frame are counted together,
    // so two separate lines of three give 40. The text appears near the average position of the
    // tiles.
    if (points > 0) AwardPoints(points, sumX / float(n), sumY / float(n) + 10.0f);
    ClearSwapHint();
}

// ---------------------------------------------------------------------------
// Removal of a tile

void CReplaceField::OnItemRemoved(int col, int row) {
    // The board's own rule first: the cell is emptied and its stone breaks
    // (never for a live tile that a stray report names).
    CMatch3Field::OnItemRemoved(col, row);
    // After the board has closed its cells are gone: no cell, no letter.
    CCellEntity* cell = GetCell(col, row);
    // A removal off the path cannot lengthen the crab's way.
    if (!cell || !cell->m_cPath) return;
    CItemEntity* crab = FindCrab();
    int c = 0, r = 0;
    // The free stretch must begin right in front of the crab. A gap further along is left to
    // refill until the cells before it are free as well.
    if (crab && CellAhead(crab->m_nCol, crab->m_nRow, &c, &r) && GetCell(c, r) && !GetItem(c, r) && !GetStone(c, r))
        ReservePath(c, r);
}

// ---------------------------------------------------------------------------
// Chest, stones and the win

bool CReplaceField::IsChestOpen() {
    // An empty cell or an ordinary tile at the chest's place gives null from the cast, and so
    // counts as not open.
    CAimItem* chest = dynamic_cast<CAimItem*>(GetItem(m_nChestCol, m_nChestRow));
    return chest && chest->m_bOpened;
}

void CReplaceField::OpenChest(CItemEntity* item) {
    // The bonus is zeroed below, so opening the chest again, as the debug key can, pays nothing
    // more.
    if (m_nChestBonus) SpawnCollectible(item, m_nChestBonus);
    if (CAimItem* chest = dynamic_cast<CAimItem*>(item)) chest->Open();
    m_bChestReached = 1;
    m_nChestBonus = 0;
}

void CReplaceField::ShakeStones() {
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CStoneEntity* stone = GetStone(col, row)) {
                stone->Shake();
                stone->StartFlashTimer(3.0f, 0.0f);
            }
}

bool CReplaceField::IsComplete() {
    // A collectible in flight lands first, a ready puzzle is played first.
    if (OutcomeWaits()) return false;
    // An empty chest cell does not hold back the win, but any item there other than an opened
    // chest does. After that, all stones must be gone too.
    CItemEntity* atChest = GetItem(m_nChestCol, m_nChestRow);
    if (atChest) {
        CAimItem* chest = dynamic_cast<CAimItem*>(atChest);
        if (!chest || !chest->m_bOpened) return false;
    }
    return !HasStones();
}

}  // namespace CORVFramework
