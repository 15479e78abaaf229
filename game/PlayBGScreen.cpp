/*
 * Looks its picture up by name at every draw, so a new m_sSprite shows from the next frame.
 */
#include "game/PlayBGScreen.h"

#include "framework/Engine.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

CPlayBGScreen::CPlayBGScreen(const std::string& name, const std::string& sprite) : CScreenEntity(name), m_sSprite(sprite) {}

CPlayBGScreen::~CPlayBGScreen() {}

void CPlayBGScreen::Render()
{
    if (m_sSprite.empty() || !m_pEngine->m_pResourceManager)
        return;
    hgeSprite* spr = m_pEngine->m_pResourceManager->GetSprite(m_sSprite.c_str());
    if (!spr)
        return;
    // White leaves the picture's own colours; only the alpha varies, e.g. 0.4 gives 102 of 255.
    spr->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255), -1);
    spr->Render(400.0f, 300.0f);
}

}  // namespace CORVFramework
