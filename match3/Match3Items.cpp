#include "Match3Items.h"

namespace CORVFramework {

CItemEntity::CItemEntity(CItemListener* listener, int col, int row, int kind, const std::string&)
    : m_pListener(listener), m_pSprite(nullptr), m_fSize(50.0f), m_bHighlighted(0), m_bMatched(0), m_bFlying(0),
      m_fStepTime(0.2f), m_pAppear(nullptr), m_pVanish(nullptr), m_pMove(nullptr), m_nKind(kind), m_nCol(col),
      m_nRow(row) {}
CItemEntity::~CItemEntity() {}
void CItemEntity::Update(float) {}
void CItemEntity::Die() {}
void CItemEntity::FlyTo(const float*) {}
void CItemEntity::Hit() {}
void CItemEntity::MoveStep(char) {}
void CItemEntity::StartAppear(float) {}
void CItemEntity::FinishAnimations() {}
void CItemEntity::DropAnimation(CAnimationEffector*& anim) { anim = nullptr; }
void CItemEntity::EndVanish() {}

CCasualItem::CCasualItem(CItemListener* l, int c, int r, int k, const std::string& s)
    : CItemEntity(l, c, r, k, s), m_pShaker(nullptr) {}
void CCasualItem::Die() {}
void CCasualItem::Highlight(bool) {}
void CCasualItem::Shake(float, bool) {}

CLockItem::CLockItem(CItemListener* l, int c, int r, int k, const std::string& s)
    : CCasualItem(l, c, r, k, s), m_nChains(1), m_bSelectable(0), m_bCanFall(0), m_pChain1(nullptr),
      m_pChain2(nullptr) {}
void CLockItem::Hit() {}
int CLockItem::GetSaveKind() { return SAVE_KIND_TILE; }
void CLockItem::AddSecondChain() {}

CAimItem::CAimItem(CItemListener* l, int c, int r, int k) : CItemEntity(l, c, r, k, ""), m_pChest(nullptr), m_bOpened(0) {}
void CAimItem::Open() { m_bOpened = 1; }

CCrabItem::CCrabItem(CItemListener* l, int c, int r)
    : CItemEntity(l, c, r, ITEM_KIND_CRAB, ""), m_pWalk(nullptr), m_pIdleTimer(nullptr) {}
void CCrabItem::MoveStep(char) {}
void CCrabItem::OnMoveFinished() {}
void CCrabItem::OnTimer(int, int) {}

}  // namespace CORVFramework
