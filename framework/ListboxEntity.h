// Single-selection list of text lines drawn inside its hit rectangle, one row
// per item; a click selects the row under the mouse and tells the listener.
#pragma once

#include <string>
#include <vector>
#include "framework/GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CListboxListener {
public:
    // value is always "11111"; the listener reads the selection from the list box.
    virtual void OnListboxClick(const std::string& listboxName, const std::string& value);

protected:
    ~CListboxListener() = default;
};

struct SListboxItem {
    int data;
    std::string text;
};

class CListboxEntity : public CGUIEntity {
public:
    CListboxEntity(const std::string& name, CListboxListener* listener);
    ~CListboxEntity() override;

    void Update(float dt) override;
    void Render() override;
    // Selects the row under the mouse (press and release); the press is reported.
    void OnLeftButton(bool down) override;

    // An empty text is ignored.
    void AddItem(const std::string& text, int data);
    // Out of range is ignored. The selection is cleared when its item goes, or
    // when it no longer names an item; otherwise it keeps its number.
    void RemoveItem(int index);
    // Index of the first item with exactly this text; -1 for "" or none.
    int FindItem(const std::string& text) const;
    void SetHighlightColor(DWORD argb);
    // Taken only when it names an item.
    void SetSelection(int index);

    static constexpr const char* kClickValue = "11111";
    static constexpr DWORD kHighlightColor = 0x64646464;

    CListboxListener* m_pListener;
    std::vector<SListboxItem*> m_Items;  // display order, owned
    float m_fRowHeight;   // font "Main" height x 0.5 + 15
    int m_nSelected;      // -1 = none
    int m_nFirst;         // first visible row
    hgeSprite* m_pHighlight;  // untextured, stretched over the selected row
};

}  // namespace CORVFramework
