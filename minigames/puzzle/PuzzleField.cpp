/*
 * Keeps the puzzle in two grids of tile pointers: m_Solution stays as built, m_Tiles follows the
 * swaps, and a cell is right when both hold the same tile and it has no turns. BuildPuzzle fills
 * and shuffles the cells, and no tile can be selected until the last one has arrived. Two presses
 * then start a swap, the first tile to reach its goal completes it, and a later Update locks what
 * is home and looks for the win. Close starts a timer that fades the field and then reports it
 * closed.
 */
#include "minigames/puzzle/PuzzleField.h"

#include <cstdlib>
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "gamedata/GameData.h"
#include "match3/HintScreen.h"

namespace CORVFramework {

namespace {

const int kShuffleSwaps = 100;
const int kFinishTimer = 1;
// Hint windows of the puzzle lie over those of the level underneath.
const float kHintLayer = 51.0f;

void AddToManager(CEntity* e) {
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(e);
}

}  // namespace

CPuzzleField::CPuzzleField(CFieldListener* listener)
    : CFieldScreen("PuzzleField", listener),
      m_nCols(kCols),
      m_nRows(kRows),
      m_nSelCol(-1),
      m_nSelRow(-1),
      m_nSwapCol(-1),
      m_nSwapRow(-1),
      m_bSwapping(0),
      m_bStarted(0),
      m_bReady(0),
      m_bSolved(0),
      m_bClosedReported(0),
      m_nArriving(kTiles),
      m_pFinishTimer(nullptr),
      m_pPreview(nullptr) {
    m_Tiles.Resize(kCols, kRows);
    m_Solution.Resize(kCols, kRows);
}

CPuzzleField::~CPuzzleField() {}

void CPuzzleField::PlaySound(const char* name) {
    if (m_pEngine && m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound(name);
}

// ---------------------------------------------------------------------------
// Building

void CPuzzleField::BuildPuzzle(const std::string& texture) {
    // One picture per field: a second one would put 45 more tiles into the grids.
    if (m_pPreview) return;
    m_sTexture = texture;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            CPuzzleEntity* tile = new CPuzzleEntity(this, texture, col, row);
            tile->SetParent(this);
            tile->SetLayer(5.0f);
            *m_Tiles.At(col, row) = tile;
            *m_Solution.At(col, row) = tile;
            AddToManager(tile);
        }
    // Has to wait until every cell is filled: it exchanges tiles between random cells and then
    // starts the fly-in of them all.
    Shuffle();

    m_pPreview = new CSpriteEntity;
    m_pPreview->SetSprite(texture, 0, 0, float(kCols * CPuzzleEntity::kTileSize), float(kRows * CPuzzleEntity::kTileSize));
    m_pPreview->SetParent(this);
    m_pPreview->SetPos(-285.0f, 110.0f);
    m_pPreview->SetDepth(1.0f);
    AddToManager(m_pPreview);
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(m_pPreview);
    a->m_nFlags = 0;
    // The preview stays unseen for the first second, pops up to half size and settles at 0.4,
    // which is 128 by 230.4 pixels.
    a->AddKey(TRACK_ALPHA, 1.0f, 0.0f);
    a->AddKey(TRACK_ALPHA, 1.2f, 1.0f);
    a->AddKey(TRACK_SCALE, 1.0f, 0.0f);
    a->AddKey(TRACK_SCALE, 1.3f, 0.5f);
    a->AddKey(TRACK_SCALE, 1.5f, 0.4f);
    a->Play();
    AddToManager(a);
}

// Swaps 100 random pairs of different cells and gives both tiles of a pair new random turns. Since
// it starts from the full picture and only exchanges tiles, each one remains in exactly one cell.
// Without the engine it returns early, and the tiles stay unshuffled and hidden.
void CPuzzleField::Shuffle() {
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    if (!hge) return;
    for (int i = 0; i < kShuffleSwaps; ++i) {
        int a, b;
        do {
            a = hge->Random_Int(0, kTiles - 1);
            b = hge->Random_Int(0, kTiles - 1);
        } while (a == b);
        // Cells are numbered row by row: 13 is column 3, row 2.
        const int ca = a % kCols, ra = a / kCols, cb = b % kCols, rb = b / kCols;
        CPuzzleEntity* tileA = TileAt(ca, ra);
        CPuzzleEntity* tileB = TileAt(cb, rb);
        *m_Tiles.At(ca, ra) = tileB;
        *m_Tiles.At(cb, rb) = tileA;
        tileB->m_nCol = ca;
        tileB->m_nRow = ra;
        tileA->m_nCol = cb;
        tileA->m_nRow = rb;
        tileA->PlaceOnCell();
        tileB->PlaceOnCell();
        tileB->SetTurns(hge->Random_Int(0, 3));
        tileA->SetTurns(hge->Random_Int(0, 3));
    }
    // Show takes the tile's current cell as the goal of its flight, so it must come after the last
    // swap.
    for (CPuzzleEntity* tile : m_Tiles.m_Data) tile->Show();
}

// ---------------------------------------------------------------------------
// Input from the tiles

void CPuzzleField::OnTilePressed(int col, int row) {
    // Not before every tile has arrived: a tile that locks or moves during the
    // fly-in would leave the picture and the grid at odds.
    if (!m_bReady || m_bSwapping) return;
    CPuzzleEntity* tile = TileAt(col, row);
    if (!tile) return;
    // A second press on the selected tile drops the selection.
    if (tile->m_bSelected) {
        tile->m_bSelected = 0;
        m_nSelCol = m_nSelRow = -1;
    } else {
        tile->m_bSelected = 1;
        if (m_nSelCol < 0 && m_nSelRow < 0) {
            m_nSelCol = col;
            m_nSelRow = row;
        } else {
            m_nSwapCol = col;
            m_nSwapRow = row;
            CPuzzleEntity* first = TileAt(m_nSelCol, m_nSelRow);
            // MoveTo changes the cell that a tile itself names, not the grid, so the two stored
            // selections still find the right tiles in OnTileMoved.
            first->MoveTo(m_nSwapCol, m_nSwapRow);
            tile->MoveTo(m_nSelCol, m_nSelRow);
            // Both pass over the other tiles.
            first->SetDepth(10.0f);
            tile->SetDepth(11.0f);
            // Until OnTileMoved clears this, further presses and turns are held off and Update
            // skips its locking and win checks.
            m_bSwapping = 1;
        }
    }
    PlaySound("ItemSlct");
}

void CPuzzleField::OnTileMoved(int col, int row) {
    (void)col;
    (void)row;
    // The first tile to arrive ends the swap for both.
    if (!m_bSwapping) return;
    CPuzzleEntity* first = TileAt(m_nSelCol, m_nSelRow);
    CPuzzleEntity* second = TileAt(m_nSwapCol, m_nSwapRow);
    // Stopping both movers also clears both m_bMoving flags, so the slower tile sends no report
    // for a swap that is over. It comes before PlaceOnCell, as a mover still running could carry
    // its tile off the cell again.
    first->StopMove();
    second->StopMove();
    first->m_bSelected = second->m_bSelected = 0;
    first->SetDepth(0.0f);
    second->SetDepth(0.0f);
    *m_Tiles.At(m_nSelCol, m_nSelRow) = second;
    *m_Tiles.At(m_nSwapCol, m_nSwapRow) = first;
    // Exactly on their cells, with their hit boxes: the slower one may still be a step short.
    first->PlaceOnCell();
    second->PlaceOnCell();
    m_nSelCol = m_nSelRow = m_nSwapCol = m_nSwapRow = -1;
    m_bSwapping = 0;
    PlaySound("BtnOver");
}

// The tile has already turned itself; what remains is to drop a pending selection, whichever tile
// was turned.
void CPuzzleField::OnTileRotated(int col, int row) {
    (void)col;
    (void)row;
    if (m_nSelCol >= 0 && m_nSelRow >= 0) {
        TileAt(m_nSelCol, m_nSelRow)->m_bSelected = 0;
        m_nSelCol = m_nSelRow = -1;
    }
    PlaySound("ItemSlct");
}

// Counts down from 45. The last landing opens the field to selection and to the checks in Update.
void CPuzzleField::OnTileArrived() {
    --m_nArriving;
    if (m_nArriving <= 0) m_bReady = 1;
}

// ---------------------------------------------------------------------------
// Frame

void CPuzzleField::Update(float dt) {
    CFieldScreen::Update(dt);
    if (!m_bReady) return;

    // During a swap the grid still holds the old order, so these checks would judge the tiles by
    // cells they have left.
    if (!m_bSwapping) {
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kCols; ++col) {
                CPuzzleEntity* tile = TileAt(col, row);
                if (tile && tile == HomeTileOf(col, row) && tile->Turns() == 0 && !tile->m_bLocked) {
                    // A locked tile takes no input, so it cannot stay selected.
                    if (tile->m_bSelected && col == m_nSelCol && row == m_nSelRow) m_nSelCol = m_nSelRow = -1;
                    tile->m_bSelected = 0;
                    tile->Lock();
                }
            }

        // At most one hint opens per frame, and the one about turning has to wait until the one
        // about swapping counts as shown.
        if (!IsHelpShown(HELP_REPLACE))
            ShowHelp(HELP_REPLACE);
        else if (!IsHelpShown(HELP_ROTATE))
            ShowHelp(HELP_ROTATE);

        if (!m_bSolved && IsComplete()) {
            // Set before the call so that the win is reported once. It also gives Close its longer
            // wait.
            m_bSolved = 1;
            if (m_pListener) m_pListener->OnFieldWon();
        }
    }

    if (!m_bStarted) {
        m_bStarted = 1;
        RegisterHelpKeys();
    }
}

bool CPuzzleField::IsComplete() {
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    // With hot keys switched on, holding this key counts as complete although the tiles stay where
    // they are.
    if (hge && GetGameData()->m_bHotKeys && hge->Input_KeyDown(HGEK_B)) return true;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            CPuzzleEntity* tile = TileAt(col, row);
            if (!tile || tile != HomeTileOf(col, row) || tile->Turns() != 0) return false;
        }
    return true;
}

// ---------------------------------------------------------------------------
// Hints

void CPuzzleField::RegisterHelpKeys() {
    for (const std::string& name : m_HelpNames) {
        if (name == "start_puzzle")
            RegisterHelp(HELP_REPLACE);
        else if (name == "rotate_puzzle")
            RegisterHelp(HELP_ROTATE);
    }
}

// Works from a random cell. For the swap hint p1 is where the tile now in that cell lies and p2
// where the tile that belongs there lies, so the two points show a useful swap; they coincide if
// the tile is already home. The turning hint sets p1 alone and leaves p2 at (0, 0).
void CPuzzleField::ShowHelp(int id) {
    if (id != HELP_REPLACE && id != HELP_ROTATE) return;
    float p1[2] = {0, 0}, p2[2] = {0, 0};
    int col = std::rand() % kCols, row = std::rand() % kRows;
    const char* key = "HELP_PUZZLE_REPLACE";
    if (id == HELP_REPLACE) {
        if (CPuzzleEntity* home = HomeTileOf(col, row)) {
            p2[0] = home->GetAbsX();
            p2[1] = home->GetAbsY();
        }
    } else {
        key = "HELP_PUZZLE_ROTATE";
        // Not a tile that is still turning; the draws are bounded should every tile be.
        for (int tries = 0; tries < 1000; ++tries) {
            CPuzzleEntity* t = TileAt(col, row);
            if (!t || t->m_fAngle == 0.0f) break;
            col = std::rand() % kCols;
            row = std::rand() % kRows;
        }
    }
    if (CPuzzleEntity* tile = TileAt(col, row)) {
        p1[0] = tile->GetAbsX();
        p1[1] = tile->GetAbsY();
    }
    CHintScreen* hint = new CHintScreen("HintScreen", p1, p2);
    // The hint hangs on the parent of the field's parent, so it is not a child of the field it
    // explains.
    if (m_pParent && m_pParent->m_pParent) hint->SetParent(m_pParent->m_pParent);
    hint->SetLayer(kHintLayer);
    hint->m_TextKeys.push_back(key);
    AddToManager(hint);
    MarkHelpShown(id);
}

// ---------------------------------------------------------------------------
// Closing

void CPuzzleField::Close() {
    if (m_pFinishTimer) return;
    // A solved picture stays for 4 s, fades, and is reported closed at 5 s; otherwise the times
    // are 0.5 s and 1.5 s. The second between the events leaves room for the 0.9 s fade.
    const float t = m_bSolved ? 4.0f : 0.5f;
    m_pFinishTimer = new CTimer(kFinishTimer, this);
    m_pFinishTimer->SetParent(this);
    m_pFinishTimer->m_nFlags = TIMELINE_LOOP;
    m_pFinishTimer->AddEvent(101, t);
    m_pFinishTimer->AddEvent(102, t + 1.0f);
    m_pFinishTimer->Resume();
    AddToManager(m_pFinishTimer);
}

void CPuzzleField::OnTimer(int timerId, int eventId) {
    if (timerId != kFinishTimer) return;
    if (eventId == 101 && !m_bClosedReported) {
        CAnimationEffector* a = new CAnimationEffector;
        a->SetParent(this);
        a->m_nFlags = 0;
        a->AddKey(TRACK_ALPHA, 0.0f, 1.0f);
        a->AddKey(TRACK_ALPHA, 0.9f, 0.0f);
        a->Play();
        AddToManager(a);
    } else if (eventId == 102 && !m_bClosedReported) {
        // Reported once, even if nobody takes the field away.
        m_bClosedReported = 1;
        // The timer was set to loop, so it is paused here before its events come round again.
        if (m_pFinishTimer) m_pFinishTimer->m_bPaused = 1;
        // This stays the last step: the listener may take the field away, and no member is touched
        // afterwards.
        if (m_pListener) m_pListener->OnFieldClosed();
    }
}

}  // namespace CORVFramework
