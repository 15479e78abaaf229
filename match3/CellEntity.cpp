#include "CellEntity.h"

namespace CORVFramework {

CCellEntity::CCellEntity(CCellListener* listener, int col, int row)
    : m_pListener(listener), m_nCol(col), m_nRow(row), m_fSize(50.0f), m_bMouseOver(0), m_bSelected(0),
      m_bReserved(0), m_pBorder(nullptr), m_pIntro(nullptr), m_pVanish(nullptr), m_pSelectMarker(nullptr),
      m_pHighlight(nullptr), m_cPath(0), m_nPathPiece(0) {}
CCellEntity::~CCellEntity() {}
void CCellEntity::Update(float dt) { CGUIEntity::Update(dt); }
void CCellEntity::Render() {}
void CCellEntity::Kill() { m_bDead = 1; }
void CCellEntity::OnHover(bool inside) { m_bMouseOver = inside; }
void CCellEntity::OnLeftButton(bool) {}
void CCellEntity::StartIntro(float) {}
void CCellEntity::StartVanish(float) {}
void CCellEntity::SetSelected(bool on) { m_bSelected = on; }
void CCellEntity::AddBorder(int) {}
void CCellEntity::UpdateRect() {}

}  // namespace CORVFramework
