// An entity that draws a text in a named resource font, centred on its
// position; the text is literal or a string-table key. Fonts are shared: the
// draw puts the font's colour and scale back afterwards.
#pragma once

#include <string>
#include "framework/Entity.h"

namespace CORVFramework {

class CTextEntity : public CEntity {
public:
    CTextEntity();
    ~CTextEntity() override;
    void Render() override;

    void SetText(const std::string& font, const std::string& text, bool localized);

    std::string m_sText;
    std::string m_sFont;
    BYTE m_bLocalized;  // m_sText is a string-table key
};

}  // namespace CORVFramework
