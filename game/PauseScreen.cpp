/*
 * Puts itself on the screen stack when constructed, draws its caption each frame, and on the first
 * key seen while uncovered takes itself off the stack and dies.
 */
#include "game/PauseScreen.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

CPauseScreen::CPauseScreen() : CScreenEntity("PauseScreen"), m_bCovered(0)
{
    m_pEngine->m_pEntityManager->PushScreen(this);
    SetAlpha(0.7f);
    Show();
}

void CPauseScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    // While another screen lies on top, a key press is meant for that one and must not close the
    // pause too.
    if (m_bCovered || !m_pEngine->m_pHGE || m_pEngine->m_pHGE->Input_GetKey() == 0)
        return;
    m_pEngine->m_pEntityManager->RemoveScreen(this);
    Kill();
}

void CPauseScreen::Render()
{
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Huge") : nullptr;
    const char* text = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString("PAUSE") : nullptr;
    if (!font || !text)
        return;
    // The font belongs to the resource manager and other screens draw with it, so its colour is
    // put back afterwards.
    const DWORD old = font->GetColor();
    font->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255));
    font->Render(400.0f, 250.0f, HGETEXT_CENTER, text);
    font->SetColor(old);
}

void CPauseScreen::OnActivate()
{
    m_bCovered = 0;
}

void CPauseScreen::OnDeactivate()
{
    m_bCovered = 1;
}

}  // namespace CORVFramework
