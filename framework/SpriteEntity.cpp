/*
 * Turns an entity's absolute transform and alpha into one sprite draw. SetSprite builds the owned
 * sprite; Render colours it through AlphaColor and passes it to RenderScaled, two helpers that
 * other drawables use as well.
 */
#include "framework/SpriteEntity.h"

#include "framework/Engine.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

DWORD AlphaColor(float alpha)
{
    DWORD a = 0;
    // An alpha of 0.5 gives 127 and so 0x7FFFFFFF; a NaN fails both tests and stays 0.
    if (alpha >= 1.0f)
        a = 255;
    else if (alpha > 0.0f)
        a = DWORD(alpha * 255.0f);  // truncated
    return (a << 24) | 0x00FFFFFF;
}

void RenderScaled(hgeSprite* sprite, float x, float y, float angle, float sx, float sy)
{
    if (sprite && sx != 0 && sy != 0)
        sprite->RenderEx(x, y, angle, sx, sy);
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
    // Cleared before the allocation below, so a throw there leaves no dangling pointer for the
    // destructor.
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
    m_pSprite->SetColor(AlphaColor(GetAbsAlpha()), -1);
    RenderScaled(m_pSprite, GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

}  // namespace CORVFramework
