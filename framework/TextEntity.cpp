/*
 * Stores a font name and a text through SetText and looks them up afresh in Render, so a changed
 * string table shows at the next draw. A missing engine, font or string draws nothing.
 */
#include "framework/TextEntity.h"

#include <algorithm>
#include "framework/Engine.h"
#include "framework/SpriteEntity.h"
#include "framework/StringManager.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

CTextEntity::CTextEntity() : m_bLocalized(0)
{
    m_bUpdates = 0;
}

CTextEntity::~CTextEntity() = default;

void CTextEntity::SetText(const std::string& font, const std::string& text, bool localized)
{
    m_sFont = font;
    m_sText = text;
    m_bLocalized = localized ? 1 : 0;
}

void CTextEntity::Render()
{
    if (!m_pEngine || !m_pEngine->m_pResourceManager)
        return;
    hgeFont* font = m_pEngine->m_pResourceManager->GetFont(m_sFont.c_str());
    if (!font)
        return;
    const char* text = m_sText.c_str();
    if (m_bLocalized)
        text = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(m_sText.c_str()) : nullptr;
    if (!text)
        return;
    float oldScale = font->GetScale();
    // One scale serves both axes, so the larger is used: 1.0 and 1.5 draw at 1.5.
    font->SetScale(std::max(GetAbsScaleX(), GetAbsScaleY()));
    font->SetColor(AlphaColor(GetAbsAlpha()));
    font->Render(GetAbsX(), GetAbsY() - font->GetHeight() / 2, HGETEXT_CENTER, text);
    // The colour goes back to white, not to an earlier value; only the scale was saved.
    font->SetColor(0xFFFFFFFF);
    font->SetScale(oldScale);
}

}  // namespace CORVFramework
