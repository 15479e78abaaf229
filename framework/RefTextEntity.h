// A clickable line of text (a string-table key drawn in the font "Main"),
// with the same listener and hot-key rules as the button. It grows a little
// when hovered and shrinks a little while pressed.
#pragma once

#include <string>
#include "framework/PressableEntity.h"

namespace CORVFramework {

class CRefTextEntity : public CPressableEntity {
public:
    CRefTextEntity(const std::string& name, CButtonListener* listener);

    // Draws nothing without a caption.
    void Render() override;

    static constexpr float kHoverScale = 1.1f;
    static constexpr float kPressedScale = 0.95f;
};

// The same widget under the name some of the game's notes give it.
using CTextLinkEntity = CRefTextEntity;

}  // namespace CORVFramework
