// What both board variants share in their play: the score for struck tiles,
// the debug key, breaking stones, the tiles a stuck board deals anew, the help
// windows and the board's sounds.
#include "match3/Match3Field.h"

#include <string>
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/Timer.h"
#include "gamedata/GameData.h"
#include "match3/HintScreen.h"

namespace CORVFramework {

void CMatch3Field::AwardPoints(int points, float x, float y)
{
    // The score is added before any text is looked up, so a missing string table costs only the
    // word of praise.
    GetGameData()->m_Progress.score += points;
    // The highest threshold is tested first: 70 and up is INCREDIBLE, 50 to 69 EXCELLENT, 30 to 49
    // GREAT. So 55 shows the word over "+55", and 20 shows just "+20".
    const char* wordKey = points >= 70 ? "INCREDIBLE" : points >= 50 ? "EXCELLENT" : points >= 30 ? "GREAT" : nullptr;
    const char* word = nullptr;
    if (wordKey && m_pEngine && m_pEngine->m_pStringManager)
        word = m_pEngine->m_pStringManager->GetString(wordKey);
    // A table text is shown as written; without the word in the table the
    // text shows the points alone.
    std::string text = "+" + std::to_string(points);
    if (word)
        text = std::string(word) + "!\n" + text;
    ShowScoreText(x, y, text);
}

bool CMatch3Field::DebugKeyDown()
{
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    return hge && hge->Input_KeyDown(HGEK_N) && GetGameData()->m_bHotKeys;
}

void CMatch3Field::BreakStone(int col, int row)
{
    CStoneEntity* stone = GetStone(col, row);
    if (!stone)
        return;
    // The bonus is spawned while the stone is still in place, because SpawnCollectible takes the
    // stone itself.
    if (stone->m_nBonus != 0)
        SpawnCollectible(stone, stone->m_nBonus);
    // Clearing the slot after Break makes the cell count as free at once for FirstStone and
    // IsFreeTile.
    stone->Break();
    *m_Stones.At(col, row) = nullptr;
}

bool CMatch3Field::HasStones()
{
    return FirstStone() != nullptr;
}

CStoneEntity* CMatch3Field::FirstStone()
{
    // Scans row by row, so the result is the leftmost stone of the topmost row that has one.
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (CStoneEntity* stone = GetStone(col, row))
                return stone;
    return nullptr;
}

bool CMatch3Field::OutcomeWaits()
{
    CGameData* data = GetGameData();
    if (!data->m_ArtefactEntities.empty())
        return true;
    int puzzle = 0;
    // The puzzle index is used only after FindNextPuzzle has succeeded; when no puzzle is left the
    // answer is false.
    return data->FindNextPuzzle(&puzzle) && data->m_Progress.puzzlePieces >= CGameData::PIECES_PER_PUZZLE[puzzle];
}

bool CMatch3Field::IsFreeTile(int col, int row)
{
    CItemEntity* item = GetItem(col, row);
    // The crab and the chest lie in the same item grid as the tiles, so they are ruled out by
    // kind.
    return item && !GetStone(col, row) && item->m_nKind != ITEM_KIND_CRAB && item->m_nKind != ITEM_KIND_CHEST;
}

void CMatch3Field::WobbleFreeTiles(float amplitude)
{
    for (int row = 0; row < Rows(); ++row)
        for (int col = 0; col < Cols(); ++col)
            if (IsFreeTile(col, row)) {
                CItemEntity* item = GetItem(col, row);
                // Without decay the wobble does not die down by itself; for an ordinary tile,
                // Highlight(false) pauses it.
                item->Shake(amplitude, false);
                item->Highlight(true);
            }
}

void CMatch3Field::TakeTile(int col, int row)
{
    CItemEntity* item = GetItem(col, row);
    if (!item)
        return;
    // The listener is cut before the kill so that the tile cannot report to the board about a cell
    // that is being emptied here.
    item->m_pListener = nullptr;
    item->Kill();
    *m_Items.At(col, row) = nullptr;
}

void CMatch3Field::RegisterHelpNames(const char* const* names, int count)
{
    // A name's place in the array is its help id; names the array lacks are skipped.
    for (const std::string& name : m_HelpNames)
        for (int id = 0; id < count; ++id)
            if (name == names[id])
                RegisterHelp(id);
}

void CMatch3Field::OpenHint(const char* textKey, const float* target1, const float* target2, float layer)
{
    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;
    if (!em)
        return;
    CHintScreen* hint = new CHintScreen("HintScreen", target1, target2);
    // The hint is attached two levels above the field when that ancestor exists; otherwise it is
    // added without a parent.
    if (m_pParent && m_pParent->m_pParent)
        hint->SetParent(m_pParent->m_pParent);
    hint->SetLayer(layer);
    hint->m_TextKeys.push_back(textKey);
    em->Add(hint);
}

void CMatch3Field::PlayBoardSound(const char* name)
{
    if (m_pEngine && m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlaySound(name);
}

void CMatch3Field::RestartTimer(CTimer* timer)
{
    if (!timer)
        return;
    // Both fields must go back together: the time alone would leave earlier events counted as
    // done. A paused timer stays paused.
    timer->m_nNextEvent = 0;
    timer->m_fTime = 0.0f;
}

}  // namespace CORVFramework
