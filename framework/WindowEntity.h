// The panel of a dialog: a resource sprite that can be dragged with the left
// mouse button. Dialogs hang their widgets on it as children, so they move with it.
#pragma once

#include <string>
#include "framework/GUIEntity.h"

namespace CORVFramework {

class CWindowEntity : public CGUIEntity {
public:
    CWindowEntity();
    ~CWindowEntity() override;

    // While dragging, follows the mouse as long as the position stays strictly
    // inside the screen.
    void Update(float dt) override;
    void Render() override;
    // Starts (down) or ends the drag, and remembers where the window was grabbed.
    void OnLeftButton(bool down) override;

    void SetSprite(const std::string& spriteName);

    float m_fGrabX;
    float m_fGrabY;
    std::string m_sSprite;  // resource sprite; "" = none
    BYTE m_bDragging;
};

}  // namespace CORVFramework
