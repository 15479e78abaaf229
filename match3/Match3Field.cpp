#include "Match3Field.h"

namespace CORVFramework {

CMatch3Field::CMatch3Field(const std::string& name, CFieldListener* listener)
    : CFieldScreen(name, listener), m_fCols(0), m_fRows(0), m_nCellsAppearing(0), m_nCellsVanishing(0),
      m_bPlaying(0), m_nCrabCol(-1), m_nCrabRow(-1), m_nChestCol(-1), m_nChestRow(-1), m_nChestBonus(0),
      m_nOpenedMagic(-1) {}
CMatch3Field::~CMatch3Field() {
    for (SUnitRecord* u : m_Units) delete u;
    for (SStoneRecord* s : m_StoneKinds) delete s;
}
void CMatch3Field::Update(float dt) { CFieldScreen::Update(dt); }
void CMatch3Field::Close() {}
SFieldRecord* CMatch3Field::CreateRecord() { return nullptr; }
void CMatch3Field::RestoreRecord(SFieldRecord*) {}
CCellEntity* CMatch3Field::GetCell(int, int) { return nullptr; }
CItemEntity* CMatch3Field::GetItem(int, int) { return nullptr; }
CStoneEntity* CMatch3Field::GetStone(int, int) { return nullptr; }
bool CMatch3Field::IsInside(int, int) const { return false; }
int CMatch3Field::Cols() const { return 0; }
int CMatch3Field::Rows() const { return 0; }
bool CMatch3Field::IsBlocked(int, int) { return true; }
bool CMatch3Field::HasNoSupply(int, int) { return true; }
bool CMatch3Field::IsAnimating() { return false; }
void CMatch3Field::SetBoardSize(float, float) {}
void CMatch3Field::AddCell(int, int) {}
void CMatch3Field::AddStone(int, int, char) {}
void CMatch3Field::AddCrab(int, int) {}
void CMatch3Field::AddChest(int, int) {}
void CMatch3Field::AddUnitItem(int, int, const SUnitRecord*) {}
void CMatch3Field::AddCellBorders() {}
void CMatch3Field::StartCellIntro() {}
SUnitRecord* CMatch3Field::FindUnit(int) { return nullptr; }
SStoneRecord* CMatch3Field::FindStoneKind(int) { return nullptr; }
const SUnitRecord* CMatch3Field::DrawUnit() { return nullptr; }
void CMatch3Field::FallStep(int, int) {}
void CMatch3Field::FinishNeighbourAnimations(int, int) {}
void CMatch3Field::RefillCell(int, int) {}
void CMatch3Field::OnCellAppeared(int, int) {}
void CMatch3Field::OnCellVanished(int, int) {}
void CMatch3Field::OnItemAppeared(int, int) {}
void CMatch3Field::OnItemMoved(int, int) {}
void CMatch3Field::OnItemRemoved(int, int) {}
void CMatch3Field::ShowOpenedMagicHint() {}

}  // namespace CORVFramework
