// The board's frame: start of play, the closing report, play time, refill,
// falling and the outcome.
#include "match3/BoardAnim.h"
#include "gamedata/GameData.h"
#include "match3/Match3Field.h"

namespace CORVFramework {

void CMatch3Field::Update(float dt)
{
    CFieldScreen::Update(dt);

    // Zero is the trigger and -1 means already handled, so the start of play runs once. The same
    // convention serves m_nCellsVanishing below.
    if (m_nCellsAppearing == 0) {
        FillField();
        BuildMagicBar();
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col)
                if (CItemEntity* item = GetItem(col, row))
                    item->StartAppear(col * row * 0.015f);
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < Cols(); ++col)
                if (CStoneEntity* stone = GetStone(col, row))
                    stone->StartAppear(col * row * 0.015f);
        m_nCellsAppearing = -1;
        m_bPlaying = 1;
        RegisterHelpKeys();
    }

    if (m_nCellsVanishing == 0) {
        m_nCellsVanishing = -1;
        if (m_pListener)
            m_pListener->OnFieldClosed();
    }

    if (!m_bPlaying)
        return;
    m_fElapsed += dt;
    // Rows run from the top down, so a column drops with gaps: with tiles in rows 0 and 1 above a
    // hole in row 2, row 0 is checked while row 1 is still occupied and waits for a later frame.
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            RefillCell(col, row);
            if (GetItem(col, row))
                FallStep(col, row);
        }
    }
    // Win first, then the time-out; nothing while a collectible flies, and
    // nothing once an outcome was reported.
    if (TestOutcome(true))
        m_bPlaying = 0;
    if (m_bPlaying)
        ShowOpenedMagicHint();
}

void CMatch3Field::RefillCell(int col, int row)
{
    CCellEntity* cell = GetCell(col, row);
    if (!cell || GetItem(col, row) || cell->m_bReserved)
        return;
    // A new tile appears where none can arrive: either all three squares above are blocked, or the
    // column has no cell higher up. A column whose first cell is in row 2 is fed at row 2.
    bool fromAbove = !(IsBlocked(col, row - 1) && IsBlocked(col - 1, row - 1) && IsBlocked(col + 1, row - 1));
    if (fromAbove) {
        bool topOfColumn = true;
        for (int r = 0; r < row && topOfColumn; ++r)
            if (GetCell(col, r))
                topOfColumn = false;
        if (!topOfColumn)
            return;
    }
    const SUnitRecord* unit = DrawUnit();
    if (!unit)
        return;
    AddUnitItem(col, row, unit);
    CItemEntity* item = GetItem(col, row);
    if (!item || item->m_pAppear)
        return;
    CAnimationEffector* a = board::NewAnimation(item);
    a->AddKey(TRACK_SCALE, 0, 0);
    a->AddKey(TRACK_SCALE, 0.2f, 1.2f);
    a->AddKey(TRACK_SCALE, 0.4f, 1.0f);
    a->AddKey(TRACK_ANGLE, 0, -2.5f);
    a->AddKey(TRACK_ANGLE, 0.2f, 0);
    a->AddKey(TRACK_ALPHA, 0, 0);
    a->AddKey(TRACK_ALPHA, 0.2f, 1);
    item->m_pAppear = board::Start(a);
    item->Show();
}

// Tries straight down, then right, then left; a diagonal is taken only into a cell that
// HasNoSupply accepts. The grid slot changes at once while the move still plays, so the target
// already counts as taken for the tiles checked next.
void CMatch3Field::FallStep(int col, int row)
{
    CItemEntity* item = GetItem(col, row);
    if (!item || !item->CanFall() || !item->IsIdle())
        return;
    // Reserved cells are kept clear for the crab, so tiles must not fall into them.
    auto open = [this](int c, int r) {
        CCellEntity* cell = GetCell(c, r);
        return cell && !cell->m_bReserved && !GetItem(c, r);
    };
    char dir = 0;
    int toCol = col;
    if (open(col, row + 1)) {
        dir = 'D';
    } else if (open(col + 1, row + 1) && HasNoSupply(col + 1, row + 1)) {
        dir = '>';
        toCol = col + 1;
    } else if (open(col - 1, row + 1) && HasNoSupply(col - 1, row + 1)) {
        dir = '<';
        toCol = col - 1;
    } else {
        return;
    }
    CCellEntity* from = GetCell(col, row);
    // The selection mark belongs to the cell and would otherwise stay behind on an empty square.
    if (from && from->m_bSelected)
        from->SetSelected(false);
    item->MoveStep(dir);
    *m_Items.At(toCol, row + 1) = item;
    *m_Items.At(col, row) = nullptr;
}

}  // namespace CORVFramework
