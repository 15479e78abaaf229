/*
 * Shows one site's landscape with a hint text and waits for a key. The constructor starts the
 * music, builds the children and puts the screen on the stack; Update then leaves for the map at
 * the first key press that arrives while the screen is uncovered.
 */
#include "game/LandscapeScreen.h"

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/TextEntity.h"
#include "game/LandscapeEntity.h"
#include "game/ScreenFlow.h"

namespace CORVFramework {

CLandscapeScreen::CLandscapeScreen(int site) : CScreenEntity("LSScreen"), m_bCovered(0), m_pLandscape(nullptr)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    if (m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlayMusic("Relax");

    // A negative site becomes 0, which the landscape draws as site 1.
    m_pLandscape = new CLandscapeEntity(site < 0 ? 0u : unsigned(site));
    m_pLandscape->SetParent(this);
    em->Add(m_pLandscape);

    CTextEntity* hint = new CTextEntity;
    hint->SetParent(this);
    hint->SetPos(400, 560);
    hint->SetDepth(50.0f);
    hint->SetText("Main", "PRESSANYKEY", true);
    em->Add(hint);

    em->PushScreen(this);
    // Starting fully transparent lets Show bring the picture in gradually.
    SetAlpha(0.0f);
    Show();
}

CLandscapeScreen::~CLandscapeScreen() = default;

void CLandscapeScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    if (m_bCovered || !m_pEngine->m_pHGE || m_pEngine->m_pHGE->Input_GetKey() == 0)
        return;
    // Leaving the stack covers the screen: keys during its fade-out do nothing.
    m_pEngine->m_pEntityManager->RemoveScreen(this);
    OpenMap();
    Kill();
}

void CLandscapeScreen::OnActivate()
{
    m_bCovered = 0;
}

void CLandscapeScreen::OnDeactivate()
{
    m_bCovered = 1;
}

}  // namespace CORVFramework
