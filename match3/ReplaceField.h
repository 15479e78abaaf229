// The swap board: the player swaps two neighbouring tiles (two clicks, or a
// drag onto the neighbour); every row or column of three or more alike
// tiles goes, scores and breaks the stones under it, and a swap that makes
// no line is undone. The crab walks its path towards the chest whenever the
// cell ahead is free; the level is won when every stone is broken and the
// chest is open. A board without any possible swap wobbles and is dealt anew.
//
// ReplaceField.cpp holds the deal, the frame, selection, swapping, matching
// and the win test; ReplaceTimers.cpp the three timers, the swap search, the
// reshuffle and the help windows.
#pragma once

#include <string>
#include <vector>
#include "match3/Match3Field.h"
#include "framework/Timer.h"

namespace CORVFramework {

// Help ids of the swap board, in the order the board offers them.
enum {
    REPLACE_HELP_CRAB = 0,         // "start_replace"
    REPLACE_HELP_STONES = 1,       // "stone_destroy"
    REPLACE_HELP_SWAP = 2,         // "exchange_object"
    REPLACE_HELP_TIME = 3,         // "time_replace"
    REPLACE_HELP_STONES_LEFT = 4,  // "stone_after_key"
};

// Timer ids.
enum {
    REPLACE_TIMER_TRAIL = 1,    // a crab trail every 20 s (at 5 s into each)
    REPLACE_TIMER_HINT = 2,     // a possible swap wobbles from 5 s to 7 s of every 7 s
    REPLACE_TIMER_SHUFFLE = 3,  // deals anew 1.5 s after the board ran out of swaps
};

class CReplaceField : public CMatch3Field, public CTimerListener {
public:
    // A copy of the board's item pointers for trying swaps: one vector per
    // column holding the rows in order.
    typedef std::vector<std::vector<CItemEntity*> > TrialGrid;

    // Named "ReplaceField"; makes and starts the three timers.
    explicit CReplaceField(CFieldListener* listener);
    ~CReplaceField() override;

    void Update(float dt) override;
    int GetKind() override { return FIELD_REPLACE; }
    bool IsComplete() override;
    void FillField() override;
    void RegisterHelpKeys() override;

    // CCellListener
    void OnCellPressed(int col, int row) override;
    void OnCellReleased(int col, int row) override;
    void OnCellEntered(int col, int row) override;
    void OnCellLeft(int col, int row) override;
    // CItemListener
    void OnItemMoved(int col, int row) override;
    void OnItemRemoved(int col, int row) override;
    // CTimerListener
    void OnTimer(int timerId, int eventId) override;

    // The path pictures of the cells, from their letters and their neighbours'.
    void AssignPathPieces();
    // Reserves the free path from (col, row) on: no tile appears or falls there
    // until the crab has walked it. Stops at a taken, missing or letterless
    // cell, and where the letters lead back to a cell of the same walk.
    void ReservePath(int col, int row);
    // Starts two selectable, idle neighbours moving into each other's cells;
    // false (and nothing happens) otherwise.
    bool TrySwap(int col, int row, int col2, int row2);
    // Clears the selection when it is (col, row).
    bool Deselect(int col, int row);
    // One matching pass: marks every line of three or more, hits the marked
    // tiles, scores them and shows the score text.
    void FindMatches();
    bool IsChestOpen();
    // The chest opens and releases its bonus; the crab has reached it.
    void OpenChest(CItemEntity* chest);
    // Every stone wobbles and glints 3 s later, then every 10 s.
    void ShakeStones();

    // A random swap that makes a line (cells as (col, row) float pairs); false when none.
    bool FindSwap(float* a, float* b);
    bool IsSwappable(CItemEntity* item);
    // The tile of the trial grid at (col, row) is part of a run of three or more.
    bool MakesLine(const TrialGrid& grid, float col, float row);
    // Stops every hint or hover wobble at once.
    void ClearSwapHint();
    // Opens the help window of an id (0..4) and marks it shown.
    void ShowHelp(int id, const float* target1, const float* target2);
    // Every free tile is dealt anew (the shuffle timer on a stuck board).
    void Reshuffle();

    // The cell the crab's letter points at from (col, row); false without a letter.
    bool CellAhead(int col, int row, int* aheadCol, int* aheadRow);
    // The first crab, rows from 0 and columns from 0; null when none.
    CItemEntity* FindCrab();
    void ClearSelection();
    void ClearSwapRecord();

    CTimer* m_pTrailTimer;
    CTimer* m_pHintTimer;
    CTimer* m_pShuffleTimer;
    BYTE m_bNoMoves;
    int m_nSelCol, m_nSelRow;
    int m_nSwapCol1, m_nSwapRow1;
    int m_nSwapCol2, m_nSwapRow2;
    int m_nArrivals;
    BYTE m_bButtonHeld;
    BYTE m_bChestReached;

    // A rejected unit is redrawn this many times before the deal takes the first unit that fits.
    static const int kMaxFillDraws = 32;
};

}  // namespace CORVFramework
