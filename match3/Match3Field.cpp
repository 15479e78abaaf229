/*
 * Builds, queries and closes the board. SetBoardSize has to come first, then the cells, because
 * stones, tiles, crab and chest are refused where no cell exists. The grids hold plain pointers to
 * entities that are also handed to the entity manager, so a slot must be cleared when its entity
 * goes. Two counters follow the cells: AddCell raises both, and the cells' reports of landing and
 * vanishing lower them one by one. Neighbour checks lean on the queries, which answer null outside
 * the board.
 */
#include "match3/Match3Field.h"

#include <cmath>
#include <cstring>
#include "match3/ArtefactEntity.h"
#include "match3/BoardAnim.h"
#include "gamedata/GameData.h"
#include "match3/HintScreen.h"
#include "match3/MagicEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/TextEntity.h"

namespace CORVFramework {

namespace {
// The largest board a level file or a saved record may ask for; anything
// bigger is outside input gone wrong, and the board stays empty.
const int kMaxSide = SMatch3Record::MAX_SIDE;
const int kMaxPositions = SMatch3Record::MAX_POSITIONS;

void BoardLog(const char* text, int cols, int rows)
{
    if (g_Engine && g_Engine->m_pHGE)
        g_Engine->m_pHGE->System_Log("%s (%d x %d)", text, cols, rows);
}

// A board side from a level file or a record: truncated, and 0 for negative
// numbers and for what is not a number. -1 when it is too large.
int SideOf(float v)
{
    // Written as a negated comparison because a NaN fails every comparison and so ends up here;
    // testing v <= 0 would let it through to the cast.
    if (!(v > 0))
        return 0;
    // Tested before the cast, since converting a float that does not fit into an int is undefined.
    // A fraction above the largest side still passes and is cut off.
    if (v >= float(kMaxSide + 1))
        return -1;
    return int(v);
}
}  // namespace

std::string UnitTexture(const SUnitRecord& unit)
{
    return std::string(unit.texture, strnlen(unit.texture, sizeof(unit.texture)));
}

CMatch3Field::CMatch3Field(const std::string& name, CFieldListener* listener)
    : CFieldScreen(name, listener), m_fCols(0), m_fRows(0), m_nCellsAppearing(0), m_nCellsVanishing(0),
      m_bPlaying(0), m_nCrabCol(-1), m_nCrabRow(-1), m_nChestCol(-1), m_nChestRow(-1), m_nChestBonus(0),
      m_nOpenedMagic(-1)
{
}

CMatch3Field::~CMatch3Field()
{
    for (SUnitRecord* u : m_Units)
        delete u;
    m_Units.clear();
    for (SStoneRecord* s : m_StoneKinds)
        delete s;
    m_StoneKinds.clear();
}

// ---------------------------------------------------------------------------
// Queries

int CMatch3Field::Cols() const { return m_fCols > 0 ? int(m_fCols) : 0; }
int CMatch3Field::Rows() const { return m_fRows > 0 ? int(m_fRows) : 0; }

bool CMatch3Field::IsInside(int col, int row) const
{
    return col >= 0 && row >= 0 && float(col) < m_fCols && float(row) < m_fRows;
}

CCellEntity* CMatch3Field::GetCell(int col, int row)
{
    // The bounds are tested before the grid is touched, so callers may ask for neighbours beyond
    // the edge. GetItem and GetStone work the same way.
    return IsInside(col, row) ? *m_Cells.At(col, row) : nullptr;
}

CItemEntity* CMatch3Field::GetItem(int col, int row)
{
    return IsInside(col, row) ? *m_Items.At(col, row) : nullptr;
}

CStoneEntity* CMatch3Field::GetStone(int col, int row)
{
    return IsInside(col, row) ? *m_Stones.At(col, row) : nullptr;
}

bool CMatch3Field::IsBlocked(int col, int row)
{
    if (!GetCell(col, row))
        return true;
    CItemEntity* item = GetItem(col, row);
    // An existing but empty cell does not count as blocked, since a tile may still pass through
    // it.
    return item ? !item->CanFall() : false;
}

bool CMatch3Field::HasNoSupply(int col, int row)
{
    if (col < 0 || float(col) >= m_fCols)
        return true;
    // Walks upwards, and the nearest hole or item decides. For (2, 5) with (2, 4) empty and an
    // item at (2, 3) that cannot fall, the answer is true. Row 0, or a column that is empty up to
    // the top, gives false.
    for (int r = row - 1; r >= 0; --r) {
        if (!GetCell(col, r))
            return true;
        if (CItemEntity* item = GetItem(col, r))
            return !item->CanFall();
    }
    return false;
}

SUnitRecord* CMatch3Field::FindUnit(int code)
{
    for (SUnitRecord* u : m_Units)
        if (u->code == char(code))
            return u;
    return nullptr;
}

SStoneRecord* CMatch3Field::FindStoneKind(int code)
{
    for (SStoneRecord* s : m_StoneKinds)
        if (s->code == char(code))
            return s;
    return nullptr;
}

const SUnitRecord* CMatch3Field::DrawUnit()
{
    // A draw by weight: with rates 1, 3 and 6 the sum is 10, and a v of 3.5 passes over the first
    // unit (running total 1) and takes the second (running total 4).
    if (m_Units.empty())
        return nullptr;
    float sum = 0;
    for (const SUnitRecord* u : m_Units)
        sum += u->rate;
    // Without an engine v stays 0, so the first unit is taken as long as its rate is not negative.
    float v = 0;
    if (m_pEngine && m_pEngine->m_pHGE)
        v = m_pEngine->m_pHGE->Random_Float(0, sum);
    float running = 0;
    for (const SUnitRecord* u : m_Units) {
        running += u->rate;
        if (running >= v)
            return u;
    }
    // Reached when no running total got as far as v; a board with units then still gets one.
    return m_Units.front();
}

// ---------------------------------------------------------------------------
// Building

void CMatch3Field::SetBoardSize(float cols, float rows)
{
    int c = SideOf(cols), r = SideOf(rows);
    // The sides are tested first and multiplied as long long, so the product cannot overflow
    // before it is compared.
    if (c < 0 || r < 0 || (long long)c * r > kMaxPositions) {
        // SideOf reports an oversized side just as -1, so the log shows the smallest refused side
        // in its place.
        BoardLog("ERROR: Board size too large, the board is left empty", c < 0 ? kMaxSide + 1 : c,
                 r < 0 ? kMaxSide + 1 : r);
        c = r = 0;
    }
    // A board given a second size (a level file with a second `field`) starts
    // anew: what the first one built would never vanish nor be counted again.
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col) {
            if (CCellEntity* cell = GetCell(col, row)) {
                cell->Kill();
                // AddCell counted this cell in both counters, so both give it back. The tests keep
                // a counter that already holds 0 or the marker -1 as it is.
                if (m_nCellsAppearing > 0)
                    --m_nCellsAppearing;
                if (m_nCellsVanishing > 0)
                    --m_nCellsVanishing;
            }
            if (CItemEntity* item = GetItem(col, row))
                item->Kill();
            if (CStoneEntity* stone = GetStone(col, row))
                stone->Kill();
        }
    // The new size is stored after the clearing loop, because Rows, Cols and the queries in that
    // loop must still see the old board.
    m_fCols = float(c);
    m_fRows = float(r);
    // Passing through size 0 drops the old pointers, so none of them can turn up in the new grids.
    m_Cells.Resize(0, 0);
    m_Items.Resize(0, 0);
    m_Stones.Resize(0, 0);
    m_Cells.Resize(c, r);
    m_Items.Resize(c, r);
    m_Stones.Resize(c, r);
}

void CMatch3Field::AddCell(int col, int row)
{
    // A cell given twice is ignored; a second one would raise the counters again and leave the
    // first without a slot.
    if (!IsInside(col, row) || GetCell(col, row))
        return;
    CCellEntity* cell = new CCellEntity(this, col, row);
    cell->SetParent(this);
    cell->SetDepth(10.0f);
    *m_Cells.At(col, row) = cell;
    board::AddToManager(cell);
    ++m_nCellsAppearing;
    ++m_nCellsVanishing;
}

void CMatch3Field::AddStone(int col, int row, char code)
{
    CCellEntity* cell = GetCell(col, row);
    if (!cell || GetStone(col, row))
        return;
    SStoneRecord* kind = FindStoneKind(code);
    if (!kind)
        return;
    CStoneEntity* stone = new CStoneEntity(this, *kind);
    // The stone becomes a child of its cell, whereas tiles are children of the board. Its
    // constructor gets no grid position.
    stone->SetParent(cell);
    stone->SetDepth(5.0f);
    *m_Stones.At(col, row) = stone;
    board::AddToManager(stone);
    // A lock key of 0 means a stone without a chained tile. If an item already lies here, the
    // stone stays and no lock is added.
    if (!kind->lockKey || GetItem(col, row))
        return;
    // A lock key that matches no unit of the level leaves the stone in place without its tile.
    SUnitRecord* unit = FindUnit(kind->lockKey);
    if (!unit)
        return;
    CLockItem* lock = new CLockItem(this, col, row, unit->code, UnitTexture(*unit));
    if (kind->doubleLock)
        lock->AddSecondChain();
    lock->SetParent(this);
    lock->SetDepth(20.0f);
    *m_Items.At(col, row) = lock;
    board::AddToManager(lock);
}

void CMatch3Field::AddCrab(int col, int row)
{
    if (!GetCell(col, row) || GetItem(col, row))
        return;
    CCrabItem* crab = new CCrabItem(this, col, row);
    crab->SetParent(this);
    // The board's children use fixed depths: cells 10, tiles 20, chest 25, crab 26 and score texts
    // 50. A new kind has to be fitted into this order.
    crab->SetDepth(26.0f);
    *m_Items.At(col, row) = crab;
    board::AddToManager(crab);
    // The start is noted once the crab really lies on the board; a refused crab leaves the earlier
    // values alone.
    m_nCrabCol = col;
    m_nCrabRow = row;
}

void CMatch3Field::AddChest(int col, int row)
{
    if (!GetCell(col, row) || GetItem(col, row))
        return;
    CAimItem* chest = new CAimItem(this, col, row, ITEM_KIND_CHEST);
    chest->SetParent(this);
    chest->SetDepth(25.0f);
    *m_Items.At(col, row) = chest;
    board::AddToManager(chest);
    m_nChestCol = col;
    m_nChestRow = row;
}

void CMatch3Field::AddUnitItem(int col, int row, const SUnitRecord* unit)
{
    // Null is accepted so that the answer of FindUnit or DrawUnit can be passed on unchecked.
    if (!unit || !GetCell(col, row) || GetItem(col, row))
        return;
    CCasualItem* item = new CCasualItem(this, col, row, unit->code, UnitTexture(*unit));
    item->SetParent(this);
    item->SetDepth(20.0f);
    *m_Items.At(col, row) = item;
    board::AddToManager(item);
}

std::vector<int> CMatch3Field::BorderCodes(int col, int row)
{
    // A position outside the board counts as a missing cell, so the board's edge and a hole inside
    // it get the same borders.
    auto present = [this](int c, int r) { return GetCell(c, r) != nullptr; };
    std::vector<int> codes;
    const bool left = present(col - 1, row), right = present(col + 1, row);
    const bool up = present(col, row - 1), down = present(col, row + 1);
    // Codes 1 to 4 stand for a missing side neighbour, 11 to 14 for a diagonal neighbour that is
    // present beside a missing side, and 21 to 24 for a corner where the diagonal and both sides
    // are missing. The top left cell of a full 2 x 2 board gets 1, 3 and 21.
    const struct {
        bool when;
        int code;
    } rules[] = {
        {!left, 1},
        {!right, 2},
        {!up, 3},
        {!down, 4},
        {present(col - 1, row - 1) && !left, 11},
        {present(col + 1, row + 1) && !right, 14},
        {present(col + 1, row - 1) && !right, 12},
        {present(col - 1, row + 1) && !left, 13},
        {!present(col - 1, row - 1) && !left && !up, 21},
        {!present(col + 1, row + 1) && !right && !down, 24},
        {!present(col + 1, row - 1) && !right && !up, 22},
        {!present(col - 1, row + 1) && !left && !down, 23},
    };
    // Several rules can hold at once, and the codes come out in table order, not in numerical
    // order: 14 precedes 12.
    for (const auto& r : rules)
        if (r.when)
            codes.push_back(r.code);
    return codes;
}

void CMatch3Field::AddCellBorders()
{
    // Needs the finished set of cells: a cell added afterwards would leave its neighbours with
    // borders on the side it now fills.
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CCellEntity* cell = GetCell(col, row))
                for (int code : BorderCodes(col, row))
                    cell->AddBorder(code);
}

void CMatch3Field::StartCellIntro()
{
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CCellEntity* cell = GetCell(col, row))
                cell->StartIntro(col * row * 0.015f);
}

// ---------------------------------------------------------------------------
// Closing

void CMatch3Field::Close()
{
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            // Each slot is emptied before its entity is sent off, so a query made while the entity
            // goes no longer finds it.
            if (CCellEntity* cell = GetCell(col, row)) {
                *m_Cells.At(col, row) = nullptr;
                cell->StartVanish(col * row * 0.02f);
            }
            // GetItem looks at the bounds and not at the cell, so it still answers after the
            // cell's slot was cleared above.
            if (CItemEntity* item = GetItem(col, row)) {
                *m_Items.At(col, row) = nullptr;
                item->Die();
            }
            if (CStoneEntity* stone = GetStone(col, row)) {
                *m_Stones.At(col, row) = nullptr;
                stone->Kill();
            }
        }
    }
    FadeOutMagicBar();
    // The intro ends with the board: cells that land from now on, or landed in
    // this very frame, never start play on a board that is going away.
    m_nCellsAppearing = -1;
    // A copy: stopping a flight may take the collectible off the list.
    std::vector<CArtefactEntity*> flying = GetGameData()->m_ArtefactEntities;
    for (CArtefactEntity* a : flying)
        a->StopFlight();
    m_bPlaying = 0;
}

// ---------------------------------------------------------------------------
// Listener answers

void CMatch3Field::OnCellAppeared(int col, int row)
{
    (void)col, (void)row;
    // The test keeps the marker -1 set by Close intact, so a cell landing late changes nothing.
    if (m_nCellsAppearing > 0)
        --m_nCellsAppearing;
}

void CMatch3Field::OnCellVanished(int col, int row)
{
    (void)col, (void)row;
    // Stops at 0, so a surplus report cannot produce the -1 that marks a reported close.
    if (m_nCellsVanishing > 0)
        --m_nCellsVanishing;
}

void CMatch3Field::OnItemAppeared(int col, int row) { FinishNeighbourAnimations(col, row); }

void CMatch3Field::OnItemMoved(int col, int row) { FinishNeighbourAnimations(col, row); }

void CMatch3Field::OnItemRemoved(int col, int row)
{
    FinishNeighbourAnimations(col, row);
    // Needed because the slot is written directly further down, without a query that checks the
    // bounds.
    if (!IsInside(col, row))
        return;
    // The removed item is dead by now; a live item here is another one (the
    // board never lets a tile into a cell that still holds one), so it stays.
    CItemEntity* here = GetItem(col, row);
    if (here && !here->m_bDead)
        return;
    *m_Items.At(col, row) = nullptr;
    // Comes after the slot is cleared. When a live tile has taken the place, the return above
    // leaves the stone whole.
    BreakStone(col, row);
}

void CMatch3Field::FinishNeighbourAnimations(int col, int row)
{
    const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Goes over the four side neighbours, not the diagonals. Beyond the edge GetItem gives null,
    // so tiles on the border need no special case.
    for (const auto& o : offsets)
        if (CItemEntity* item = GetItem(col + o[0], row + o[1]))
            item->FinishAnimations();
}

}  // namespace CORVFramework

namespace CORVFramework {

void CMatch3Field::FadeOutMagicBar()
{
    FadeOutMagicButtons(m_MagicButtons);
}

bool CMatch3Field::IsAnimating()
{
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CItemEntity* item = GetItem(col, row))
                if (item->m_pAppear || item->m_pVanish)
                    return true;
    return MagicBarFadingIn(m_MagicButtons);
}

void CMatch3Field::ShowOpenedMagicHint()
{
    // Only once the rebuilt bar has faded in; a board without a bar shows none.
    if (m_nOpenedMagic < 0 || !MagicBarShown(m_MagicButtons))
        return;
    // Places the pointer by the magic's index, 65 apart: index 2 gives x = 285 + 130 = 415.
    const float target1[2] = {285.0f + 65.0f * m_nOpenedMagic, 560.0f};
    const float target2[2] = {0, 0};
    OpenHint("HELP_PUZZLE_MAGIC_OPEN", target1, target2, 51.0f);
    // Forgets the magic so that its hint opens once.
    m_nOpenedMagic = -1;
}

}  // namespace CORVFramework

namespace CORVFramework {

void CMatch3Field::ShowScoreText(float x, float y, const std::string& text)
{
    // Checked before anything is created, so no label is left behind without a manager.
    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;
    if (!em)
        return;
    CTextEntity* label = new CTextEntity;
    label->SetParent(this);
    label->SetPos(x, y);
    label->SetDepth(50.0f);
    label->SetText("Main", text, false);
    em->Add(label);
    CAnimationEffector* anim = new CAnimationEffector;
    anim->SetParent(label);
    anim->m_nFlags = 0;
    // The keys replace the y set above: for y = 200 the text rises from 175 to 145 in 1.3 s. It
    // fades in during the first 0.2 s, holds until 0.6 s and is gone at 1.3 s.
    anim->AddKey(TRACK_Y, 0.0f, y - 25.0f);
    anim->AddKey(TRACK_Y, 1.3f, y - 55.0f);
    // A single key, so the scale has no second value to run to.
    anim->AddKey(TRACK_SCALE, 0.0f, 1.3f);
    anim->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    anim->AddKey(TRACK_ALPHA, 0.2f, 0.8f);
    anim->AddKey(TRACK_ALPHA, 0.6f, 0.8f);
    anim->AddKey(TRACK_ALPHA, 1.3f, 0.0f);
    anim->Play();
    em->Add(anim);
    // The lifetime equals the time of the last keys, so the label is removed just as it has faded
    // out. Change them together, or the text is cut short or lingers unseen.
    CMortalEffector* mortal = new CMortalEffector(1.3f);
    mortal->SetParent(label);
    em->Add(mortal);
}

}  // namespace CORVFramework
