/*
 * Creates the screen's puzzle field, keeps it in a base-class pointer and hands it to the entity
 * manager when the engine has one; the accessor casts it back, giving null for another type.
 */
#include "minigames/puzzle/PuzzleScreen.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "minigames/puzzle/PuzzleField.h"

namespace CORVFramework {

void CPuzzleScreen::CreateField() {
    CPuzzleField* field = new CPuzzleField(this);
    field->SetParent(this);
    field->SetLayer(3.0f);
    m_pField = field;
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(field);
}

CPuzzleField* CPuzzleScreen::PuzzleField() { return dynamic_cast<CPuzzleField*>(m_pField); }

}  // namespace CORVFramework
