// A clickable line of text (a string-table key drawn in the font "Main"),
// with the same listener and hot-key rules as the button. It grows a little
// when hovered and shrinks a little while pressed.
#pragma once

#include <string>
#include "ButtonListener.h"
#include "GUIEntity.h"

namespace CORVFramework {

class CRefTextEntity : public CGUIEntity {
public:
    CRefTextEntity(const std::string& name, CButtonListener* listener);
    ~CRefTextEntity() override;

    void Update(float dt) override;
    void Render() override;
    void Resume() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    static constexpr float kHoverScale = 1.1f;
    static constexpr float kPressedScale = 0.95f;

    CButtonListener* m_pListener;
    std::string m_sCaption;  // string-table key; "" = nothing drawn
    BYTE m_bOver;
    BYTE m_bDown;
    int m_nHotKey;
};

// The same widget under the name some of the game's notes give it.
using CTextLinkEntity = CRefTextEntity;

}  // namespace CORVFramework
