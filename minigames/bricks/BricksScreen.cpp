/*
 * Makes the bricks field only while the screen has none and hands it back under its own type,
 * since the base class keeps it under a wider one.
 */
#include "minigames/bricks/BricksScreen.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "minigames/bricks/BricksField.h"

namespace CORVFramework {

void CBricksScreen::CreateField() {
    if (m_pField) return;
    CBricksField* field = new CBricksField("BricksField", this);
    m_pField = field;
    field->SetParent(this);
    field->SetLayer(3.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(field);
}

CBricksField* CBricksScreen::Field() const { return dynamic_cast<CBricksField*>(m_pField); }

}  // namespace CORVFramework
