/*
 * Sets up the screen of a hidden-object level around what it inherits. The constructor moves the
 * base screen's controls, CreateField makes a field only while there is none, and LandscapeKind
 * turns a sprite name into the site number that MakeLandscape takes. Field and landscape become
 * children of the screen before the entity manager gets them.
 */
#include "minigames/hidden/HiddenScreen.h"

#include <cstring>
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "match3/TimeIcon.h"
#include "minigames/hidden/HiddenField.h"
#include "minigames/hidden/LandscapeHook.h"

namespace CORVFramework {

CHiddenScreen::CHiddenScreen(CTheGameListener* listener)
    : CTheGameScreen("HiddenScreen", listener), m_pLandscape(nullptr), m_nLandscapeKind(0) {
    m_bShowLevelInfo = 0;
    // No panel: the clock and the MENU button move to the top of the landscape.
    if (m_pTimeIcon) {
        m_pTimeIcon->SetLayer(25.0f);
        m_pTimeIcon->SetPos(500.0f, 35.0f);
        m_pTimeIcon->OnMoved();
    }
    if (m_pMenuButton) {
        m_pMenuButton->SetLayer(25.0f);
        m_pMenuButton->SetPos(80.0f, 35.0f);
        m_pMenuButton->OnMoved();
    }
}

void CHiddenScreen::CreateField() {
    if (m_pField) return;
    CHiddenField* field = new CHiddenField("HiddenField", this);
    m_pField = field;
    field->SetParent(this);
    field->SetLayer(3.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(field);
}

CHiddenField* CHiddenScreen::GetField() const { return dynamic_cast<CHiddenField*>(m_pField); }

// The match is exact and gives the table index plus one: "LSPergola" sits at index 2, so the
// result is 3.
int CHiddenScreen::LandscapeKind(const char* sprite) {
    static const char* const kNames[5] = {"LSNeptune", "LSShip", "LSPergola", "LSColumns", "LSCastle"};
    if (!sprite) return 0;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(sprite, kNames[i]) == 0) return i + 1;
    return 0;
}

bool CHiddenScreen::MakeLandscape(int kind) {
    if (m_pLandscape || !g_pfnCreateLandscape) return false;
    // LandscapeKind's 0 for an unknown name ends up as site 1 here.
    if (kind < 1 || kind > 5) kind = 1;
    CEntity* land = g_pfnCreateLandscape(unsigned(kind));
    if (!land) return false;
    // Both members change only once the hook has delivered, so a failed call leaves the kind at 0
    // and can be repeated.
    m_pLandscape = land;
    m_nLandscapeKind = kind;
    land->SetParent(this);
    land->SetDepth(-1.0f);
    land->SetAlpha(1.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(land);
    return true;
}

}  // namespace CORVFramework
