// What a button and a text link share: a listener told by the widget's name
// when the mouse enters or leaves and when it is pressed or released, and an
// optional hot key that presses it.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/GUIEntity.h"

namespace CORVFramework {

class CPressableEntity : public CGUIEntity {
public:
    CPressableEntity(const std::string& name, CButtonListener* listener);

    // Hot key after the mouse logic.
    void Update(float dt) override;
    // Also clears a pressed state left by the hot key.
    void Resume() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    CButtonListener* m_pListener;
    std::string m_sCaption;  // string-table key; "" = none
    BYTE m_bOver;
    BYTE m_bDown;
    int m_nHotKey;  // engine key code; 0 = none
};

}  // namespace CORVFramework
