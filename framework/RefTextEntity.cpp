#include "RefTextEntity.h"

#include "Engine.h"
#include "WidgetText.h"
#include "hgeFont.h"

namespace CORVFramework {

CRefTextEntity::CRefTextEntity(const std::string& name, CButtonListener* listener)
    : m_pListener(listener), m_bOver(0), m_bDown(0), m_nHotKey(0)
{
    m_sName = name;
}

CRefTextEntity::~CRefTextEntity() {}

void CRefTextEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
    if (m_nHotKey != 0 && m_pEngine && m_pEngine->m_pHGE && m_pEngine->m_pHGE->Input_GetKey() == m_nHotKey)
        OnLeftButton(true);
}

void CRefTextEntity::Resume()
{
    CGUIEntity::Resume();
    m_bDown = 0;
}

void CRefTextEntity::OnHover(bool inside)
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

void CRefTextEntity::OnLeftButton(bool down)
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

void CRefTextEntity::Render()
{
    if (m_sCaption.empty())
        return;
    hgeFont* font = GetWidgetFont(m_pEngine);
    if (!font)
        return;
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
