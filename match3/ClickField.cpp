/*
 * Runs the board on which a click clears a group of three or more side by side tiles of one kind.
 * GroupAt finds such groups for the hover light, the click, the hint and the search for moves
 * alike, and it may bring nearly finished neighbours to rest on the way. Update first lets the
 * base board run its frame, then refreshes the light, watches for a board without groups, offers
 * help windows and checks for the win. Two looping timers call back into OnTimer; m_bHintShown and
 * m_bStuck carry the state between them and the frame.
 */
#include "match3/ClickField.h"

#include <algorithm>
#include "framework/AnimationEffector.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "match3/Match3Screen.h"

namespace CORVFramework {

namespace {

// The last twentieth of an animation counts as done: with a duration of 2 s that is any time above
// 1.9 s. Zero duration is done at once, and null is not.
bool NearlyDone(const CAnimationEffector* a) {
    return a && (a->m_fDuration == 0.0f || a->m_fTime > 0.95f * a->m_fDuration);
}

// The crab and the chest are no tiles: they never join or start a group.
bool IsTileKind(int kind) { return kind != ITEM_KIND_CRAB && kind != ITEM_KIND_CHEST; }

}  // namespace

// ---------------------------------------------------------------------------
// The board's factory on the match-3 game screen

void CMatch3Screen::CreateClickField() {
    CClickField* field = new CClickField("ClickField", this);
    m_pField = field;
    field->SetParent(this);
    field->SetLayer(3.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(field);
}

// ---------------------------------------------------------------------------
// Rest queries

bool IsItemMoving(CItemEntity* item, bool finish) {
    // With finish set this is more than a query: it can end the move and call the listener, which
    // may change the board. Callers must not rely on what they read from the grid before.
    if (!item) return false;
    if (finish && !item->m_bDead && NearlyDone(item->m_pMove)) {
        CAnimationEffector* move = item->m_pMove;
        item->OnMoveFinished();
        // OnMoveFinished may already have cleared or replaced the move. Only if the same effector
        // is still there is it wound up and reported here; otherwise a new move would be cut off.
        if (item->m_pMove == move) {
            move->SetToEnd();
            move->Kill();
            item->m_pMove = nullptr;
            if (item->m_pListener) item->m_pListener->OnItemMoved(item->m_nCol, item->m_nRow);
        }
    }
    // Read again, because the callbacks may have started another move.
    return item->m_pMove != nullptr;
}

bool IsItemBusy(CItemEntity* item, bool finish) {
    if (!item) return false;
    // A vanishing item stays busy to its end; finish only shortens the appearing.
    if (item->m_pVanish) return true;
    if (finish && !item->m_bDead && NearlyDone(item->m_pAppear)) {
        CAnimationEffector* appear = item->m_pAppear;
        appear->SetToEnd();
        appear->Kill();
        // Cleared before the listener is called, so the callback finds the item settled and may
        // start a new animation, which the last line then reports as busy.
        item->m_pAppear = nullptr;
        if (item->m_pListener) item->m_pListener->OnItemAppeared(item->m_nCol, item->m_nRow);
    }
    return item->m_pVanish || item->m_pAppear;
}

// ---------------------------------------------------------------------------
// Construction

CClickField::CClickField(const std::string& name, CFieldListener* listener)
    : CMatch3Field(name, listener),
      m_pHintTimer(nullptr),
      m_pStuckTimer(nullptr),
      m_bStuck(0),
      m_bHintShown(0),
      m_bStonesFlashed(0) {
    m_pHintTimer = new CTimer(CLICK_TIMER_HINT, this);
    m_pHintTimer->SetParent(this);
    m_pHintTimer->m_nFlags = TIMELINE_LOOP;
    // The timer keeps its events in time order: the hint shows at 5 s and ends at 7 s.
    m_pHintTimer->AddEvent(CLICK_EVENT_HINT_SHOW, 5.0f);
    m_pHintTimer->AddEvent(CLICK_EVENT_HINT_END, 7.0f);

    m_pStuckTimer = new CTimer(CLICK_TIMER_STUCK, this);
    m_pStuckTimer->SetParent(this);
    m_pStuckTimer->m_nFlags = TIMELINE_LOOP;
    // Update restarts this timer on frames that have a move, so the 1.5 s measure an unbroken time
    // without one.
    m_pStuckTimer->AddEvent(CLICK_EVENT_REROLL, 1.5f);

    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;
    for (CTimer* timer : {m_pHintTimer, m_pStuckTimer}) {
        timer->Resume();
        if (em) em->Add(timer);
    }
}

CClickField::~CClickField() {}

// ---------------------------------------------------------------------------
// The deal and the refill

void CClickField::FillField() {
    // HGE takes a seed of 0 as a request to seed from the clock.
    if (m_pEngine && m_pEngine->m_pHGE) m_pEngine->m_pHGE->Random_Seed(0);
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (GetCell(col, row) && !GetItem(col, row)) AddUnitItem(col, row, DrawUnit());
}

void CClickField::RegisterHelpKeys() {
    static const char* const names[] = {"stone_destroy", "time_click", "click_object"};
    RegisterHelpNames(names, 3);
}

// ---------------------------------------------------------------------------
// Frame

void CClickField::Update(float dt) {
    // The board's own frame: start of play, the closing report, refill, falls, outcome.
    CMatch3Field::Update(dt);
    // Tested after the base frame, since that frame may itself start or end the play.
    if (!m_bPlaying) return;

    // Debug key: every stone breaks.
    if (DebugKeyDown())
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col) BreakStone(col, row);

    // The stones glint once, one after the other, a moment into play.
    if (!m_bStonesFlashed) {
        // The wait grows with column times row: the first row and column glint together at 1.5 s,
        // the stone at (4, 5) at 1.8 s.
        m_bStonesFlashed = 1;
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col)
                if (CStoneEntity* stone = GetStone(col, row))
                    stone->StartFlashTimer(1.5f + 0.015f * float(col * row), 3.0f);
    }

    // The group under the mouse stays lit.
    if (!m_bStuck) {
        // A hovered tile without a group puts the lights out, but not while a hint is shown, or
        // the hint would vanish on the next frame. A hovered empty cell changes nothing.
        int col = 0, row = 0;
        if (FindHoveredCell(col, row)) {
            if (CItemEntity* item = GetItem(col, row)) {
                std::vector<CItemEntity*> group;
                GroupAt(item, group);
                if (!group.empty())
                    HighlightGroupAt(col, row, true);
                else if (!m_bHintShown)
                    ClearHighlights();
            }
        }
    }

    // A settled board without any group wobbles; the stuck timer deals it anew.
    if (!HasMoves()) {
        // The flag makes the wobble start once, on the change to stuck, and not anew on each
        // frame.
        if (!m_bStuck) {
            m_bStuck = 1;
            WobbleFreeTiles(15.0f);
        }
    } else {
        RestartTimer(m_pStuckTimer);
        if (m_bStuck) {
            // The flag must fall first: ClearHighlights does nothing while the board is stuck.
            m_bStuck = 0;
            ClearHighlights();
        }
    }

    // At most one help window per frame, once the board is calm.
    if (!IsAnimating()) {
        // The click help goes through the hint event without waiting for its 5 s, because it needs
        // a lit group to point at. If the mouse is already on a group or on an empty cell, nothing
        // opens and the next calm frame tries again. The stone and time helps follow only after
        // it.
        const float none[2] = {0.0f, 0.0f};
        if (!IsHelpShown(CLICK_HELP_CLICK))
            OnTimer(CLICK_TIMER_HINT, CLICK_EVENT_HINT_SHOW);
        else if (!IsHelpShown(CLICK_HELP_STONES))
            ShowHelp(CLICK_HELP_STONES, none, none);
        else if (!IsHelpShown(CLICK_HELP_TIME))
            ShowHelp(CLICK_HELP_TIME, none, none);
    }

    // The debug key may have broken the last stone.
    if (!m_bOutcomeReported && IsComplete()) {
        // Both flags are set before the listener is called, so a callback that comes back into the
        // board finds the play over and the win already reported.
        m_bPlaying = 0;
        m_bOutcomeReported = 1;
        if (m_pListener) m_pListener->OnFieldWon();
    }
}

// ---------------------------------------------------------------------------
// Groups

void CClickField::GroupAt(CItemEntity* item, std::vector<CItemEntity*>& out) {
    // A flood fill in which the list is both the queue and the record of visited tiles: each tile
    // taken from it appends its matching neighbours at the end. Three tiles in an L are found from
    // any of them, while a pair leaves the list empty. The start tile itself is not tested for
    // rest, so OnCellPressed does that before calling.
    out.clear();
    if (!item || !IsTileKind(item->m_nKind)) return;
    const int kind = item->m_nKind;
    out.push_back(item);
    static const int neighbours[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};  // above, below, right, left
    // Indexed on purpose: push_back may move the vector's storage, which would invalidate
    // iterators.
    for (size_t i = 0; i < out.size(); ++i) {
        const int c = out[i]->m_nCol, r = out[i]->m_nRow;
        for (const int* n : neighbours) {
            // At the board's edge the position can be -1 or one past the end, so GetItem has to
            // answer null there.
            CItemEntity* next = GetItem(c + n[0], r + n[1]);
            if (!next || next->m_bDead || next->m_nKind != kind) continue;
            if (std::find(out.begin(), out.end(), next) != out.end()) continue;
            // Bringing a neighbour to rest may settle others through the
            // board: the grid is read again for every neighbour.
            const bool moving = IsItemMoving(next, true);
            // Both checks run before either result is used. Joined in one condition, a moving tile
            // would skip the second check and its nearly finished appearing would not be settled.
            const bool busy = IsItemBusy(next, true);
            if (moving || busy || next->m_bDead) continue;
            out.push_back(next);
        }
    }
    if (out.size() < 3) out.clear();
}

bool CClickField::HighlightGroupAt(int col, int row, bool exclusive) {
    // A false result leaves the lights and the hint flag as they were, so callers decide what
    // happens without a group.
    if (!IsInside(col, row)) return false;
    std::vector<CItemEntity*> group;
    GroupAt(GetItem(col, row), group);
    if (group.empty()) return false;
    m_bHintShown = 0;
    auto member = [&group](CItemEntity* item) { return std::find(group.begin(), group.end(), item) != group.end(); };
    // The plain form relights and shakes the whole group, which suits a single event. The
    // exclusive form runs each frame while the mouse rests on a group, so it shakes only tiles
    // that were not lit yet; otherwise the shake would restart on each frame.
    if (!exclusive) {
        ClearHighlights();
        for (CItemEntity* item : group) {
            item->Shake(15.0f, false);
            item->Highlight(true);
        }
        return true;
    }
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) {
            CItemEntity* item = GetItem(c, r);
            if (!item) continue;
            if (!member(item)) {
                item->Highlight(false);
            } else if (!item->m_bHighlighted) {
                item->Shake(15.0f, false);
                item->Highlight(true);
            }
        }
    return true;
}

void CClickField::ClearHighlights() {
    // A stuck board keeps its state until new moves appear or it is dealt anew.
    if (m_bStuck) return;
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CItemEntity* item = GetItem(col, row)) item->Highlight(false);
}

// Leaves col and row untouched when no cell is hovered.
bool CClickField::FindHoveredCell(int& col, int& row) {
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) {
            CCellEntity* cell = GetCell(c, r);
            if (cell && cell->m_bMouseOver) {
                col = c;
                row = r;
                return true;
            }
        }
    return false;
}

bool CClickField::FindLargestGroup(float* colRow) {
    // colRow needs room for two floats and is written only when a group exists. The strict
    // comparison lets the first group in row order win a tie.
    size_t best = 0;
    std::vector<CItemEntity*> group;
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col) {
            CItemEntity* item = GetItem(col, row);
            if (!item) continue;
            GroupAt(item, group);
            if (group.size() > best) {
                best = group.size();
                colRow[0] = float(col);
                colRow[1] = float(row);
            }
        }
    return best > 0;
}

bool CClickField::HasMoves() {
    // Moving items count as a move, so a board that is still falling is not taken for a stuck one.
    // This pass comes first because GroupAt could settle items and alter the answer.
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CItemEntity* item = GetItem(col, row))
                if (item->IsAnimating()) return true;
    std::vector<CItemEntity*> group;
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CItemEntity* item = GetItem(col, row)) {
                GroupAt(item, group);
                if (!group.empty()) return true;
            }
    return false;
}

// ---------------------------------------------------------------------------
// Mouse

void CClickField::OnCellPressed(int col, int row) {
    if (!m_bPlaying) return;
    // A press used up by magic goes no further and never counts as a mismatch.
    if (ApplyMagic(col, row)) return;

    std::vector<CItemEntity*> group;
    CItemEntity* item = GetItem(col, row);
    if (item && !item->m_bDead) {
        const bool moving = IsItemMoving(item, true);
        const bool busy = IsItemBusy(item, true);
        // Bringing the tile to rest may have changed the grid, so the group is taken only if the
        // same tile still lies in this cell.
        if (!moving && !busy && GetItem(col, row) == item) GroupAt(item, group);
    }
    if (group.empty()) {
        PlayBoardSound("ItemMism");
        return;
    }

    // The centre is summed up before the hits, while the tiles are still untouched.
    float sumX = 0.0f, sumY = 0.0f;
    for (CItemEntity* member : group) {
        sumX += member->m_fX;
        sumY += member->m_fY;
    }
    for (CItemEntity* member : group) member->Hit();

    const int n = int(group.size());
    // Three tiles give 5 points, four give 10 and five give 15. The points appear 10 pixels below
    // the group's average position.
    AwardPoints(5 * n - 10, sumX / float(n), sumY / float(n) + 10.0f);
    RestartTimer(m_pHintTimer);
}

void CClickField::OnCellEntered(int col, int row) {
    // Pointing at a group puts off the next hint by a full 5 s.
    if (HighlightGroupAt(col, row, false)) RestartTimer(m_pHintTimer);
}

void CClickField::OnCellLeft(int col, int row) {
    CItemEntity* item = GetItem(col, row);
    // A lit tile means the player was on a group, so the wait for a hint starts from the moment of
    // leaving. The test must come before the lights are cleared.
    if (item && item->m_bHighlighted) RestartTimer(m_pHintTimer);
    if (!m_bHintShown) ClearHighlights();
}

// ---------------------------------------------------------------------------
// Timers

void CClickField::OnTimer(int timerId, int eventId) {
    if (timerId == CLICK_TIMER_HINT && eventId == CLICK_EVENT_HINT_SHOW) {
        // The player is already pointing at a group, or at an empty cell.
        int col = 0, row = 0;
        if (FindHoveredCell(col, row)) {
            CItemEntity* item = GetItem(col, row);
            // An empty cell or a group under the mouse holds the hint back, but a tile without a
            // group does not.
            if (!item) return;
            std::vector<CItemEntity*> group;
            GroupAt(item, group);
            if (!group.empty()) return;
        }
        float best[2] = {0.0f, 0.0f};
        if (!FindLargestGroup(best)) return;
        const int c = int(best[0]), r = int(best[1]);
        HighlightGroupAt(c, r, false);
        // Set after the call, because HighlightGroupAt clears this flag.
        m_bHintShown = 1;
        if (!IsHelpShown(CLICK_HELP_CLICK)) {
            float target[2] = {0.0f, 0.0f};
            if (CItemEntity* item = GetItem(c, r)) {
                target[0] = item->GetAbsX();
                target[1] = item->GetAbsY();
            }
            const float none[2] = {0.0f, 0.0f};
            ShowHelp(CLICK_HELP_CLICK, target, none);
        }
    } else if (timerId == CLICK_TIMER_HINT && eventId == CLICK_EVENT_HINT_END) {
        // Hovering a group in the meantime has replaced the hint and cleared the flag; its light
        // must then stay.
        if (!m_bHintShown) return;
        ClearHighlights();
        m_bHintShown = 0;
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col)
                if (CStoneEntity* stone = GetStone(col, row)) stone->Shake();
    } else if (timerId == CLICK_TIMER_STUCK && eventId == CLICK_EVENT_REROLL) {
        if (m_bStuck) Reroll();
    }
}

void CClickField::Reroll() {
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col) {
            // Tiles that are not free stay as they are. The new deal is not checked for groups: if
            // it has none, Update finds the settled board stuck again and the timer deals once
            // more.
            if (!IsFreeTile(col, row)) continue;
            TakeTile(col, row);
            AddUnitItem(col, row, DrawUnit());
            // The tiles pop in as a wave: the first row and column at once, the tile at (4, 5)
            // after 0.3 s.
            if (CItemEntity* fresh = GetItem(col, row)) fresh->StartAppear(float(col * row) * 0.015f);
        }
    m_bStuck = 0;
    RestartTimer(m_pHintTimer);
}

// ---------------------------------------------------------------------------
// Helps and the win

void CClickField::ShowHelp(int id, const float* target1, const float* target2) {
    // The range test relies on the stone help having the lowest id and the click help the highest.
    if (id < CLICK_HELP_STONES || id > CLICK_HELP_CLICK) return;
    // A null target stands for the point (0, 0).
    float t1[2] = {target1 ? target1[0] : 0.0f, target1 ? target1[1] : 0.0f};
    float t2[2] = {0.0f, 0.0f};
    (void)target2;  // the click board's windows point at one place
    const char* key = "HELP_STONE_DESTROY";
    switch (id) {
    case CLICK_HELP_STONES:
        // Without a stone the caller's target is kept.
        if (CStoneEntity* stone = FirstStone()) {
            t1[0] = stone->GetAbsX();
            t1[1] = stone->GetAbsY();
        }
        break;
    case CLICK_HELP_TIME:
        key = "HELP_TIME";
        t1[0] = 55.0f;
        t1[1] = 333.0f;
        break;
    case CLICK_HELP_CLICK:
        key = "HELP_TILES_CLICK";
        break;
    }
    // Marked before the window opens, so the next frame's check does not ask for the same help
    // again.
    MarkHelpShown(id);
    OpenHint(key, t1, t2, 50.0f);
}

bool CClickField::IsComplete() {
    // A collectible in flight lands first, a ready puzzle is played first.
    return !OutcomeWaits() && !HasStones();
}

}  // namespace CORVFramework
