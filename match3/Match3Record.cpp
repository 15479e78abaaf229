// The board's saved record: what is on the board, the level's kinds, the
// clock, and the progress and level being played.
#include <cmath>
#include "match3/BoardAnim.h"
#include "gamedata/GameData.h"
#include "match3/MagicEntity.h"
#include "match3/Match3Field.h"

namespace CORVFramework {

// Settles the board before copying it: armed magics are refunded and flying artefacts committed,
// and both must happen before m_Progress is copied or their gains would be missing from the save.
// Saving therefore changes the live board too. The unit and stone kinds go in by value, so the
// record holds no pointers into m_Units or m_StoneKinds.
SFieldRecord* CMatch3Field::CreateRecord()
{
    // An armed magic holds its charge outside the progress: give it back first.
    RefundArmedMagics(this);
    SMatch3Record* rec = new SMatch3Record;
    rec->x = m_fX;
    rec->y = m_fY;
    rec->cols = Cols();
    rec->rows = Rows();
    rec->timeLimit = m_fTimeLimit;
    rec->elapsed = m_fElapsed;
    rec->chestBonus = m_nChestBonus;
    // This pair is the cell that AssignPathPieces draws as the start of the path. The crab itself
    // is saved with the items, at the place where it stands now.
    rec->crabCol = m_nCrabCol;
    rec->crabRow = m_nCrabRow;

    CGameData* data = GetGameData();
    // Whatever is still flying lands now, so that the progress below holds it.
    data->CommitArtefactEntities();
    rec->currentArtefact = data->m_nCurrentArtefact;
    rec->progress = data->m_Progress;
    StorePlace(rec);

    for (const SUnitRecord* u : m_Units)
        rec->units.push_back(*u);
    for (const SStoneRecord* s : m_StoneKinds)
        rec->stoneKinds.push_back(*s);

    // The grids need their size before entries are set. A square without a cell, item or stone
    // gets no entry, and RestoreRecord takes a null entry as nothing there.
    rec->ResizeBoard(rec->cols, rec->rows);
    for (int row = 0; row < rec->rows; ++row) {
        for (int col = 0; col < rec->cols; ++col) {
            if (CCellEntity* cell = GetCell(col, row)) {
                SSavedCell* e = new SSavedCell;
                e->pathLetter = uint8_t(cell->m_cPath);
                rec->SetCell(col, row, e);
            }
            if (CItemEntity* item = GetItem(col, row)) {
                SSavedItem* e = new SSavedItem;
                e->saveKind = item->GetSaveKind();
                // One byte is enough for a tile or a lock, whose kind is a unit's char code; a
                // kind of 300 would be stored as 44. Crab and chest are rebuilt from saveKind
                // alone, so their byte is not needed.
                e->kind = uint8_t(item->m_nKind & 0xFF);
                rec->SetItem(col, row, e);
            }
            if (CStoneEntity* stone = GetStone(col, row)) {
                SSavedStone* e = new SSavedStone;
                e->code = uint8_t(stone->m_cCode);
                rec->SetStone(col, row, e);
            }
        }
    }
    return rec;
}

// Rebuilds in order of need: board size, progress and place, kinds, then cell, stone and item for
// each square. It appends to m_Units and m_StoneKinds, so both should be empty on entry or kinds
// would appear twice. The record is not deleted here.
void CMatch3Field::RestoreRecord(SFieldRecord* record)
{
    // A null record also gives null here and leaves by the same exit.
    SMatch3Record* rec = dynamic_cast<SMatch3Record*>(record);
    if (!rec) {
        board::Log("ERROR: Saved field is not a match-3 board; the board stays empty");
        return;
    }
    SetPos(Finite(rec->x), Finite(rec->y));
    SetBoardSize(float(rec->cols), float(rec->rows));
    m_fTimeLimit = Finite(rec->timeLimit);
    m_fElapsed = Finite(rec->elapsed);
    m_nChestBonus = rec->chestBonus;
    m_nCrabCol = rec->crabCol;
    m_nCrabRow = rec->crabRow;

    CGameData* data = GetGameData();
    data->m_nCurrentArtefact = rec->currentArtefact;
    data->m_Progress = rec->progress;
    SLocationRecord* loc = data->FindLocation(rec->selectedStop);
    if (!loc) {
        board::Log("ERROR: Saved field names map stop %d, which has no location; the current one is kept",
                   int(rec->selectedStop));
    } else {
        // currentLevel is a slot in loc->levels, while the record stores the level's own index.
        // With levels indexed 4, 5 and 6, a saved 5 gives position 1.
        int position = -1;
        for (size_t i = 0; i < loc->levels.size(); ++i)
            if (loc->levels[i] && loc->levels[i]->index == rec->levelIndex) {
                position = int(i);
                break;
            }
        if (position < 0) {
            board::Log("ERROR: Saved field names level %d of map stop %d, which has none; the current one is kept",
                       int(rec->levelIndex), int(rec->selectedStop));
        } else {
            // Player stop, location and level change together, after both lookups have succeeded,
            // so a bad record cannot leave a new location with an old level. The board is still
            // restored when a lookup fails.
            if (data->m_pCurrentPlayer)
                data->m_pCurrentPlayer->selectedStop = rec->selectedStop;
            data->m_pCurrentLocation = loc;
            loc->currentLevel = position;
        }
    }

    // The kinds must be in place before the board loop, which looks up each stone and item by its
    // code.
    for (const SUnitRecord& u : rec->units)
        m_Units.push_back(new SUnitRecord(u));
    for (const SStoneRecord& s : rec->stoneKinds)
        m_StoneKinds.push_back(new SStoneRecord(s));

    int skipped = 0;
    for (int row = 0; row < Rows(); ++row) {
        for (int col = 0; col < Cols(); ++col) {
            if (SSavedCell* e = rec->GetCell(col, row)) {
                AddCell(col, row);
                if (CCellEntity* cell = GetCell(col, row))
                    cell->m_cPath = char(e->pathLetter);
            }
            // Fetched again because AddCell may just have made it. It stays null for a square
            // without a saved cell, and a stone or item saved there is then skipped.
            CCellEntity* cell = GetCell(col, row);
            if (SSavedStone* e = rec->GetStone(col, row)) {
                SStoneRecord* kind = FindStoneKind(char(e->code));
                if (cell && kind && !GetStone(col, row)) {
                    CStoneEntity* stone = new CStoneEntity(this, *kind);
                    stone->SetParent(cell);
                    stone->SetDepth(5.0f);
                    *m_Stones.At(col, row) = stone;
                    board::AddToManager(stone);
                } else {
                    ++skipped;
                }
            }
            if (SSavedItem* e = rec->GetItem(col, row)) {
                CItemEntity* item = nullptr;
                float depth = 20.0f;
                SUnitRecord* unit = FindUnit(char(e->kind));
                if (cell) {
                    switch (e->saveKind) {
                    case SAVE_KIND_TILE:
                        if (unit)
                            item = new CCasualItem(this, col, row, unit->code, UnitTexture(*unit));
                        break;
                    case SAVE_KIND_CRAB:
                        item = new CCrabItem(this, col, row);
                        depth = 25.0f;
                        break;
                    case SAVE_KIND_CHEST:
                        item = new CAimItem(this, col, row, ITEM_KIND_CHEST);
                        depth = 25.0f;
                        // The record has no field for the chest's position, so it is taken from
                        // the square where the chest was saved.
                        m_nChestCol = col;
                        m_nChestRow = row;
                        break;
                    case SAVE_KIND_ONE_CHAIN:
                    case SAVE_KIND_TWO_CHAINS:
                        if (unit) {
                            CLockItem* lock = new CLockItem(this, col, row, unit->code, UnitTexture(*unit));
                            if (e->saveKind == SAVE_KIND_TWO_CHAINS)
                                lock->AddSecondChain();
                            item = lock;
                        }
                        break;
                    default:
                        break;
                    }
                }
                if (item) {
                    // Stones are children of their cell, but items belong to the board, since
                    // falls and swaps move them between cells.
                    item->SetParent(this);
                    item->SetDepth(depth);
                    *m_Items.At(col, row) = item;
                    board::AddToManager(item);
                } else {
                    ++skipped;
                }
            }
        }
    }
    // Stones and items count separately: a square with an unusable stone and an unusable item adds
    // 2.
    if (skipped)
        board::Log("ERROR: Saved board: %d entries name no cell, unit or stone kind and were left out", skipped);
}

}  // namespace CORVFramework
