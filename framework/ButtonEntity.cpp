/*
 * Draws a button as one of three sprites and centres an optional caption on it. SetSprites builds
 * the sprites and the button owns them; a second call and the destructor both free them through
 * DeleteSprites. Render chooses the sprite from the pressed and hover flags and takes position,
 * alpha and scale from the whole parent chain.
 */
#include "framework/ButtonEntity.h"

#include "framework/Engine.h"
#include "framework/WidgetText.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

CButtonEntity::CButtonEntity(const std::string& name, CButtonListener* listener)
    : CPressableEntity(name, listener), m_pNormalSprite(nullptr), m_pHoverSprite(nullptr), m_pPressedSprite(nullptr)
{
}

CButtonEntity::~CButtonEntity()
{
    DeleteSprites();
}

void CButtonEntity::DeleteSprites()
{
    delete m_pNormalSprite;
    delete m_pHoverSprite;
    delete m_pPressedSprite;
    m_pNormalSprite = m_pHoverSprite = m_pPressedSprite = nullptr;
}

void CButtonEntity::SetSprites(const std::string& textureName, float x, float y, float w, float h)
{
    DeleteSprites();
    HTEXTURE tex = 0;
    // Without a resource manager the sprites are still built, with texture 0.
    if (m_pEngine && m_pEngine->m_pResourceManager)
        tex = m_pEngine->m_pResourceManager->GetTexture(textureName.c_str());
    // With y = 10 and h = 40 the cuts start at 10, 50 and 90.
    hgeSprite** states[3] = {&m_pNormalSprite, &m_pHoverSprite, &m_pPressedSprite};
    for (int i = 0; i < 3; ++i) {
        *states[i] = new hgeSprite(tex, x, y + h * float(i), w, h);
        (*states[i])->SetHotSpot(w / 2, h / 2);
    }
}

void CButtonEntity::Render()
{
    DWORD color = AlphaColor(GetAbsAlpha());
    float x = GetAbsX(), y = GetAbsY();

    hgeSprite* sprite = nullptr;
    // While down, a missing pressed sprite falls back to the hover one, and only under the mouse.
    if (m_bDown)
        sprite = m_pPressedSprite ? m_pPressedSprite : (m_bOver ? m_pHoverSprite : nullptr);
    else
        sprite = (m_bOver && m_pHoverSprite) ? m_pHoverSprite : m_pNormalSprite;
    if (sprite) {
        sprite->SetColor(color);
        RenderScaled(sprite, x, y, 0.0f, GetAbsScaleX(), GetAbsScaleY());
    }

    if (m_sCaption.empty())
        return;
    hgeFont* font = GetWidgetFont(m_pEngine);
    if (!font)
        return;
    font->SetColor(color);
    if (const char* text = GetWidgetString(m_pEngine, m_sCaption.c_str()))
        font->Render(x, y - float(int(font->GetHeight() / 2)), HGETEXT_CENTER, text);
    // Back to opaque white, so this button's alpha doesn't stay on the font for the next text.
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
