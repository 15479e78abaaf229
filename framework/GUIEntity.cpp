/*
 * Lets each entity test the mouse for itself during its update, with a global list through which
 * it can find others lying above it at the same point. ProcessMouse turns the polled position and
 * buttons into hover and button calls. Its flags remember what was already reported, so a hover
 * change is told once and a release only after a press.
 */
#include "framework/GUIEntity.h"

#include <algorithm>
#include "framework/Engine.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

std::list<CGUIEntity*> g_GUIEntities;

CGUIEntity::CGUIEntity() : m_bHovered(0), m_bLeftDown(0), m_bRightDown(0)
{
    g_GUIEntities.push_back(this);
}

CGUIEntity::~CGUIEntity()
{
    g_GUIEntities.remove(this);
}

void CGUIEntity::Update(float)
{
    ProcessMouse();
}

void CGUIEntity::OnMoved()
{
    CEntity::OnMoved();
    // A rectangle that was never set stays empty, so moving the entity does not make it hittable.
    if (m_Rect.IsClean())
        return;
    // The size comes from the old corners: x from 10 to 30 with a new absolute x of 100 becomes 90
    // to 110.
    SetSize(m_Rect.x2 - m_Rect.x1, m_Rect.y2 - m_Rect.y1);
}

void CGUIEntity::OnHover(bool) {}
void CGUIEntity::OnLeftButton(bool) {}
void CGUIEntity::OnRightButton(bool) {}

void CGUIEntity::SetRect(float x, float y, float w, float h)
{
    m_Rect.Set(x, y, x + w, y + h);
}

void CGUIEntity::SetSize(float w, float h)
{
    SetRect(GetAbsX() - w / 2, GetAbsY() - h / 2, w, h);
}

DWORD CGUIEntity::AlphaColor(float alpha)
{
    return CORVFramework::AlphaColor(alpha);  // the drawables' rule
}

bool CGUIEntity::IsCovered(float x, float y) const
{
    float layer = GetEffectiveLayer();
    float depth = GetAbsDepth();
    for (const CGUIEntity* other : g_GUIEntities) {
        if (other == this || other->m_Rect.IsClean() || !other->m_Rect.TestPoint(x, y))
            continue;
        if (other->IsPausedRecursive() || other->IsHiddenRecursive())
            continue;
        float otherLayer = other->GetEffectiveLayer();
        // Strictly above only: with equal layer and depth neither entity covers the other, and
        // both react.
        if (otherLayer > layer || (otherLayer == layer && other->GetAbsDepth() > depth))
            return true;
    }
    return false;
}

void CGUIEntity::ProcessMouse()
{
    CEngine* engine = m_pEngine;
    if (!engine || !engine->m_pHGE)
        return;
    HGE* hge = engine->m_pHGE;
    float mx = engine->m_fMouseX, my = engine->m_fMouseY;

    if (!m_Rect.IsClean() && m_Rect.TestPoint(mx, my)) {
        if (IsCovered(mx, my)) {
            if (m_bHovered) {
                m_bHovered = 0;
                OnHover(false);
            }
            return;  // no release is reported while covered
        }
        if (!m_bHovered) {
            // The flag changes before the call, so OnHover already sees the new state.
            m_bHovered = 1;
            OnHover(true);
        }
        if (hge->Input_KeyDown(HGEK_LBUTTON)) {
            m_bLeftDown = 1;
            OnLeftButton(true);
        }
        if (hge->Input_KeyDown(HGEK_RBUTTON)) {
            m_bRightDown = 1;
            OnRightButton(true);
        }
    } else if (m_bHovered) {
        m_bHovered = 0;
        OnHover(false);
    }

    // Tested outside the rectangle branch, so a press that was dragged off the entity still gets
    // its release.
    if (m_bLeftDown && hge->Input_KeyUp(HGEK_LBUTTON)) {
        m_bLeftDown = 0;
        OnLeftButton(false);
    }
    if (m_bRightDown && hge->Input_KeyUp(HGEK_RBUTTON)) {
        m_bRightDown = 0;
        OnRightButton(false);
    }
}

}  // namespace CORVFramework
