/*
 * Draws a clickable caption through the font the widgets share: Render sets scale and colour for
 * this one draw, then puts back opaque white and scale 1.
 */
#include "framework/RefTextEntity.h"

#include "framework/WidgetText.h"
#include "platform/hgeFont.h"

namespace CORVFramework {

CRefTextEntity::CRefTextEntity(const std::string& name, CButtonListener* listener)
    : CPressableEntity(name, listener)
{
}

void CRefTextEntity::Render()
{
    if (m_sCaption.empty())
        return;
    hgeFont* font = GetWidgetFont(m_pEngine);
    if (!font)
        return;
    // Pressed is tested first, so it wins when both flags are set.
    if (m_bDown)
        font->SetScale(kPressedScale);
    else if (m_bOver)
        font->SetScale(kHoverScale);
    font->SetColor(AlphaColor(GetAbsAlpha()));
    if (const char* text = GetWidgetString(m_pEngine, m_sCaption.c_str()))
        font->Render(GetAbsX(), GetAbsY() - font->GetHeight() / 2, HGETEXT_CENTER, text);
    font->SetColor(0xFFFFFFFF);
    font->SetScale(1.0f);
}

}  // namespace CORVFramework
