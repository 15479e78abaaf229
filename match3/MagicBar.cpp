// The board's side of the magic bar: building and rebuilding it, sending hit
// tiles to their buttons, and what a press on a button means for the others.
#include "match3/BoardAnim.h"
#include "gamedata/GameData.h"
#include "match3/MagicEntity.h"
#include "match3/Match3Field.h"

namespace CORVFramework {

namespace {

// The buttons go at once (no fade); an armed one gives its charge back first,
// so that the bar built next finds the charge in place.
void DropMagicBar(CMatch3Field* field)
{
    RefundArmedMagics(field);
    for (CMagicEntity* button : field->m_MagicButtons)
        if (button)
            button->Kill();
    field->m_MagicButtons.clear();
}

}  // namespace

void CMatch3Field::BuildMagicBar()
{
    DropMagicBar(this);
    const SProgressRecord& progress = GetGameData()->m_Progress;
    std::vector<CMagicEntity*> bar;
    for (int i = 0; i < MAGIC_COUNT; ++i) {
        const SMagicInfo& info = g_Magics[i];
        const bool open = progress.puzzles[i] >= 0;
        const SUnitRecord* unit = nullptr;
        if (open)
            for (const SUnitRecord* u : m_Units)
                if (u && u->magic == i + 1) {
                    unit = u;
                    break;
                }
        CMagicEntity* button = new CMagicEntity(i, info.name, this, open, info.required);
        button->SetImages(info.name, info.blackImage);
        if (unit)
            button->SetUnit(UnitTexture(*unit), unit->code);
        button->SetCursorImage(info.cursorImage);
        bar.push_back(button);
    }
    // Only the buttons made here are placed and handed to the entity manager.
    const float boardX = GetAbsX(), boardY = GetAbsY();
    for (size_t i = 0; i < bar.size(); ++i) {
        CMagicEntity* button = bar[i];
        button->SetParent(this);
        button->SetPos(MagicButtonScreenX(int(i)) - boardX, MagicButtonScreenY() - boardY);
        button->SetLayer(10.0f);
        board::AddToManager(button);
        button->SetSize(64, 77);
        button->FadeIn();
        button->SetDepth(15.0f);
    }
    m_MagicButtons = bar;
}

void CMatch3Field::ReopenMagicBar(int index)
{
    DropMagicBar(this);
    BuildMagicBar();
    m_nOpenedMagic = index;
}

bool CMatch3Field::IsFieldPlaying() { return m_bPlaying != 0; }

void CMatch3Field::OnMagicChosen(const std::string& magicName)
{
    for (CMagicEntity* button : m_MagicButtons) {
        if (button && button->m_bArmed && button->m_bOpen && button->m_sName != magicName) {
            button->RefundCharge();
            button->SetArmed(false);
        }
    }
    if (magicName == g_Magics[MAGIC_CLOCK].name || magicName == g_Magics[MAGIC_METEOR].name ||
        magicName == g_Magics[MAGIC_HARP].name)
        ApplyMagic(0, 0);
}

bool CMatch3Field::GetFlyTarget(int kind, float* xy)
{
    for (CMagicEntity* button : m_MagicButtons) {
        if (button && button->m_bOpen && button->m_nUnitCode == kind && button->GetCharge() < button->m_nRequired) {
            if (xy) {
                xy[0] = button->m_fX;
                xy[1] = button->m_fY;
            }
            return true;
        }
    }
    return false;
}

void CMatch3Field::OnItemCollected(int kind)
{
    for (CMagicEntity* button : m_MagicButtons)
        if (button && button->m_bOpen && button->m_nUnitCode == kind)
            button->AddCharge(1);
}

}  // namespace CORVFramework
