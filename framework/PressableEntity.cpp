/*
 * Turns hover changes, left-button events and an optional hot key into listener calls, recording
 * the new state in m_bOver or m_bDown before each call.
 */
#include "framework/PressableEntity.h"

#include "framework/Engine.h"

namespace CORVFramework {

CPressableEntity::CPressableEntity(const std::string& name, CButtonListener* listener)
    : m_pListener(listener), m_bOver(0), m_bDown(0), m_nHotKey(0)
{
    m_sName = name;
}

void CPressableEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
    // The key takes the same path as a mouse press but does not set m_bLeftDown, so letting it go
    // reports no release.
    if (m_nHotKey != 0 && m_pEngine && m_pEngine->m_pHGE && m_pEngine->m_pHGE->Input_GetKey() == m_nHotKey)
        OnLeftButton(true);
}

void CPressableEntity::Resume()
{
    CGUIEntity::Resume();
    m_bDown = 0;
}

// The listener gets a copy of the name: it may rename or kill the widget.
void CPressableEntity::OnHover(bool inside)
{
    m_bOver = inside;
    std::string name = m_sName;
    if (!m_pListener)
        return;
    if (inside)
        m_pListener->OnButtonEnter(name);
    else
        m_pListener->OnButtonLeave(name);
}

void CPressableEntity::OnLeftButton(bool down)
{
    m_bDown = down;
    std::string name = m_sName;
    if (!m_pListener)
        return;
    if (down)
        m_pListener->OnButtonPressed(name);
    else
        m_pListener->OnButtonReleased(name);
}

}  // namespace CORVFramework
