/*
 * Draws a panel from a named resource sprite and moves it with the mouse. OnLeftButton records the
 * offset from window to mouse, and Update takes that offset off the mouse position while the drag
 * lasts, calling OnMoved after each accepted move.
 */
#include "framework/WindowEntity.h"

#include "framework/Engine.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

CWindowEntity::CWindowEntity() : m_fGrabX(0), m_fGrabY(0), m_bDragging(0) {}

CWindowEntity::~CWindowEntity() {}

void CWindowEntity::SetSprite(const std::string& spriteName)
{
    m_sSprite = spriteName;
}

void CWindowEntity::OnLeftButton(bool down)
{
    m_bDragging = down;
    if (!m_pEngine)
        return;
    // Mouse at 300 with the window at 260 gives 40; a mouse moved to 350 then puts the window at
    // 310.
    m_fGrabX = m_pEngine->m_fMouseX - GetAbsX();
    m_fGrabY = m_pEngine->m_fMouseY - GetAbsY();
}

void CWindowEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
    if (!m_bDragging || !m_pEngine)
        return;
    float x = m_pEngine->m_fMouseX - m_fGrabX;
    float y = m_pEngine->m_fMouseY - m_fGrabY;
    // Tests the window's position, not the mouse; if either axis is out, neither changes.
    if (x > 0 && x < m_pEngine->m_fScreenWidth && y > 0 && y < m_pEngine->m_fScreenHeight) {
        m_fX = x;
        m_fY = y;
        OnMoved();
    }
}

void CWindowEntity::Render()
{
    if (m_sSprite.empty() || !m_pEngine || !m_pEngine->m_pResourceManager)
        return;
    hgeSprite* sprite = m_pEngine->m_pResourceManager->GetSprite(m_sSprite.c_str());
    if (!sprite)
        return;
    sprite->SetColor(AlphaColor(GetAbsAlpha()));
    RenderScaled(sprite, GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

}  // namespace CORVFramework
