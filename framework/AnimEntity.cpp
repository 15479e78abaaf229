/*
 * Owns one hgeAnimation and passes the entity's frame step and absolute transform on to it. Until
 * SetAnimation has been called there is nothing to step or draw, and both Update and Render do
 * nothing.
 */
#include "framework/AnimEntity.h"

#include "framework/Engine.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

CAnimEntity::CAnimEntity() : m_pAnimation(nullptr) {}

CAnimEntity::~CAnimEntity()
{
    delete m_pAnimation;
}

hgeAnimation* CAnimEntity::SetAnimation(const std::string& texture, int frames, float fps, float x, float y,
                                        float w, float h)
{
    // Pointers returned by earlier calls dangle from here on.
    delete m_pAnimation;
    m_pAnimation = nullptr;
    HTEXTURE tex = 0;
    if (!texture.empty() && m_pEngine && m_pEngine->m_pResourceManager)
        tex = m_pEngine->m_pResourceManager->GetTexture(texture.c_str());
    m_pAnimation = new hgeAnimation(tex, frames, fps, x, y, w, h);
    // The centre as hot spot makes the frame turn and scale about the entity's position.
    m_pAnimation->SetHotSpot(w / 2, h / 2);
    return m_pAnimation;
}

void CAnimEntity::Update(float dt)
{
    if (m_pAnimation)
        m_pAnimation->Update(dt);
}

void CAnimEntity::Render()
{
    if (!m_pAnimation)
        return;
    m_pAnimation->SetColor(AlphaColor(GetAbsAlpha()), -1);
    RenderScaled(m_pAnimation, GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

}  // namespace CORVFramework
