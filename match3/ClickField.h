// The click board: the player clicks a tile, and when it belongs to a group
// of three or more alike tiles joined through their sides the whole group is
// struck at once and scores. Hovering highlights the group under the mouse;
// after five quiet seconds the largest group on the board is hinted for two;
// a board without any group wobbles and is dealt anew 1.5 s later. The level
// is won when every stone is broken. Cells, items, stones, refill, falling,
// the magic bar, closing and saving come from CMatch3Field.
#pragma once

#include <string>
#include <vector>
#include "match3/Match3Field.h"
#include "framework/Timer.h"

namespace CORVFramework {

// Help ids of the click board.
enum {
    CLICK_HELP_STONES = 0,  // "stone_destroy"
    CLICK_HELP_TIME = 1,    // "time_click"
    CLICK_HELP_CLICK = 2,   // "click_object"
};

// Timer ids and their events.
enum {
    CLICK_TIMER_HINT = 1,   // every 7 s: 102 at 5 s shows the largest group, 101 at 7 s ends it
    CLICK_TIMER_STUCK = 2,  // 150 at 1.5 s deals a stuck board anew
};
enum {
    CLICK_EVENT_HINT_END = 101,
    CLICK_EVENT_HINT_SHOW = 102,
    CLICK_EVENT_REROLL = 150,
};

// Rest queries of the group search. With finish set, a move step (or, for
// IsItemBusy, an appear animation) that has no duration or is more than 95 %
// done is brought to its end at once, with its report to the board.
// IsItemMoving: a move step still runs. IsItemBusy: a death, flight or appear
// animation still runs (a death or flight answers true at once).
bool IsItemMoving(CItemEntity* item, bool finish);
bool IsItemBusy(CItemEntity* item, bool finish);

class CClickField : public CMatch3Field, public CTimerListener {
public:
    // Makes and starts both timers (children of the board).
    CClickField(const std::string& name, CFieldListener* listener);
    ~CClickField() override;

    void Update(float dt) override;
    int GetKind() override { return FIELD_CLICK; }
    // No collectible in flight, no puzzle ready, and no stone left.
    bool IsComplete() override;
    // Every empty cell gets a tile drawn by rate; groups may exist from the start.
    void FillField() override;
    void RegisterHelpKeys() override;

    // CCellListener
    void OnCellPressed(int col, int row) override;
    void OnCellReleased(int col, int row) override { (void)col, (void)row; }
    void OnCellEntered(int col, int row) override;
    void OnCellLeft(int col, int row) override;
    // CTimerListener
    void OnTimer(int timerId, int eventId) override;

    // The group of three or more alike idle tiles joined to `item` through
    // their sides, in search order (the item first); empty when smaller, for
    // no item, and for the crab and the chest.
    void GroupAt(CItemEntity* item, std::vector<CItemEntity*>& out);
    // Highlights the group of the item at (col, row) and ends the hint; false
    // (nothing changes) outside the board, on an empty cell or without a group.
    // exclusive: the group's tiles that are not lit yet start to wobble, every
    // other tile stops; otherwise every tile stops first and the whole group
    // starts anew.
    bool HighlightGroupAt(int col, int row, bool exclusive);
    // Every tile stops wobbling (not while the board is stuck).
    void ClearHighlights();
    // The first cell under the mouse, rows from the top.
    bool FindHoveredCell(int& col, int& row);
    // The item that starts the largest group (the earliest one, rows first,
    // on a tie) into colRow[0], colRow[1]; false when no group exists.
    bool FindLargestGroup(float* colRow);
    // Something still animates, or a group exists.
    bool HasMoves();
    bool IsHelpShown(int id) const { return CFieldScreen::IsHelpShown(id); }
    // Opens the help window of an id (0..2) and marks it shown.
    void ShowHelp(int id, const float* target1, const float* target2);

    // Every tile that is not on a stone is dealt anew (crab and chest stay).
    void Reroll();

    CTimer* m_pHintTimer;
    CTimer* m_pStuckTimer;
    BYTE m_bStuck;
    BYTE m_bHintShown;
    BYTE m_bStonesFlashed;
};

}  // namespace CORVFramework
