#include "StoneEntity.h"

#include "FieldRecords.h"

namespace CORVFramework {

CStoneEntity::CStoneEntity(CStoneListener* listener, const SStoneRecord& kind)
    : m_pListener(listener), m_pParticles(nullptr), m_pAppear(nullptr), m_sTexture(kind.texture),
      m_cCode(kind.code), m_nBonus(kind.bonus) {}
CStoneEntity::~CStoneEntity() {}
void CStoneEntity::Update(float) {}
void CStoneEntity::Render() {}
void CStoneEntity::OnTimer(int, int) {}
void CStoneEntity::StartAppear(float) {}
void CStoneEntity::Break() { m_bDead = 1; }
void CStoneEntity::Shake() {}
void CStoneEntity::StartFlashTimer(float, float) {}

}  // namespace CORVFramework
