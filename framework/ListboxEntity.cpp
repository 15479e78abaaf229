/*
 * Keeps owned text items and draws the ones that fit, with a stretched plain sprite behind the
 * selected one. Clicking and drawing share the same row arithmetic, built on the rectangle's top,
 * the row height and the first visible index, so the two must be changed together.
 */
#include "framework/ListboxEntity.h"

#include "framework/Engine.h"
#include "framework/WidgetText.h"
#include "platform/hgeFont.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

void CListboxListener::OnListboxClick(const std::string&, const std::string&) {}

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : m_pListener(listener), m_fRowHeight(15.0f), m_nSelected(-1), m_nFirst(0), m_pHighlight(nullptr)
{
    m_sName = name;
    // Without the font the rows take the smallest height and no text is drawn.
    if (hgeFont* font = GetWidgetFont(m_pEngine))
        m_fRowHeight = font->GetHeight() * 0.5f + 15.0f;
    m_pHighlight = new hgeSprite(0, 0, 0, 1, 1);
    m_pHighlight->SetColor(kHighlightColor);
}

CListboxEntity::~CListboxEntity()
{
    delete m_pHighlight;
    for (SListboxItem* item : m_Items)
        delete item;
}

void CListboxEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
}

void CListboxEntity::AddItem(const std::string& text, int data)
{
    if (text.empty())
        return;
    m_Items.push_back(new SListboxItem{data, text});
}

void CListboxEntity::RemoveItem(int index)
{
    if (index < 0 || index >= int(m_Items.size()))
        return;
    delete m_Items[size_t(index)];
    m_Items.erase(m_Items.begin() + index);
    // With three items and the last (2) selected, removing any item clears the selection, since 2
    // no longer names one. With 1 selected, removing item 0 keeps 1, which now names the former
    // item 2.
    if (m_nSelected == index || m_nSelected >= int(m_Items.size()))
        m_nSelected = -1;
}

int CListboxEntity::FindItem(const std::string& text) const
{
    if (text.empty())
        return -1;
    for (size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i]->text == text)
            return int(i);
    return -1;
}

void CListboxEntity::SetHighlightColor(DWORD argb)
{
    m_pHighlight->SetColor(argb);
}

void CListboxEntity::SetSelection(int index)
{
    if (index >= 0 && index < int(m_Items.size()))
        m_nSelected = index;
}

void CListboxEntity::OnLeftButton(bool down)
{
    if (m_pEngine && m_fRowHeight > 0) {
        // A mouse 50 below the top with rows 20 high and m_nFirst 3 gives 2.5 + 3 = 5.5, which is
        // item 5.
        float r = (m_pEngine->m_fMouseY - m_Rect.y1) / m_fRowHeight + float(m_nFirst);
        // Checked before truncation, because int(-0.5) is 0 and would select the first item from
        // above the list. Outside the items the selection stays as it was.
        if (r >= 0 && r < float(m_Items.size()))
            m_nSelected = int(r);
    }
    if (down && m_pListener) {
        // The copy keeps the name intact for the listener even if it changes m_sName during the
        // call.
        std::string name = m_sName;
        m_pListener->OnListboxClick(name, kClickValue);
    }
}

void CListboxEntity::Render()
{
    if (m_Items.empty())
        return;
    float top = m_Rect.y1;
    float width = m_Rect.x2 - m_Rect.x1;
    float height = m_Rect.y2 - m_Rect.y1;
    float x = GetAbsX();
    hgeFont* font = GetWidgetFont(m_pEngine);
    if (font)
        font->SetColor(AlphaColor(GetAbsAlpha()));
    for (int k = 0;; ++k) {
        int i = m_nFirst + k;
        // A row must end strictly above the bottom edge: a height of 60 with rows of 20 shows two
        // rows, not three.
        if (i < 0 || i >= int(m_Items.size()) || float(k + 1) * m_fRowHeight >= height)
            break;
        float rowTop = top + float(k) * m_fRowHeight;
        // The highlight goes first so that the text lies on top of it.
        if (i == m_nSelected)
            m_pHighlight->RenderStretch(x - width / 2, rowTop, x + width / 2, rowTop + m_fRowHeight);
        if (font)
            font->Render(x, rowTop - 4, HGETEXT_CENTER, m_Items[size_t(i)]->text.c_str());
    }
    // The font is not owned by the list box, so its colour is put back to opaque white after use.
    if (font)
        font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
