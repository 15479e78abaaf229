#include "framework/SpriteEntity.h"

#include "framework/Engine.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

DWORD AlphaColor(float alpha)
{
    DWORD a = 0;
    if (alpha >= 1.0f)
        a = 255;
    else if (alpha > 0.0f)
        a = DWORD(alpha * 255.0f);  // truncated
    return (a << 24) | 0x00FFFFFF;
}

CSpriteEntity::CSpriteEntity() : m_pSprite(nullptr)
{
    m_bUpdates = 0;
}

CSpriteEntity::~CSpriteEntity()
{
    delete m_pSprite;
}

hgeSprite* CSpriteEntity::SetSprite(const std::string& texture, float x, float y, float w, float h)
{
    delete m_pSprite;
    m_pSprite = nullptr;
    HTEXTURE tex = 0;
    if (!texture.empty() && m_pEngine && m_pEngine->m_pResourceManager)
        tex = m_pEngine->m_pResourceManager->GetTexture(texture.c_str());
    m_pSprite = new hgeSprite(tex, x, y, w, h);
    m_pSprite->SetHotSpot(w / 2, h / 2);
    return m_pSprite;
}

void CSpriteEntity::Render()
{
    if (!m_pSprite)
        return;
    float sx = GetAbsScaleX(), sy = GetAbsScaleY();
    // A vertical scale of 0 would mean "same as horizontal" to RenderEx: a
    // flattened sprite shows nothing.
    if (sx == 0 || sy == 0)
        return;
    m_pSprite->SetColor(AlphaColor(GetAbsAlpha()), -1);
    m_pSprite->RenderEx(GetAbsX(), GetAbsY(), GetAbsAngle(), sx, sy);
}

}  // namespace CORVFramework
