// A message window: a string-table text beside a picture of the mermaid in a
// golden frame, closed with OK or Escape. The opener sets the text key and the
// layer and adds it; the map uses it for its welcome and victory messages.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CButtonEntity;
class CWindowEntity;

class CMermaidScreen : public CScreenEntity, public CButtonListener {
public:
    CMermaidScreen();
    ~CMermaidScreen() override;

    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // Any button closes the window.
    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    CWindowEntity* m_pWindow;    // child; "Window03"; the picture hangs on it
    CButtonEntity* m_pOkButton;  // "1"
    std::string m_sText;         // string-table key of the message
};

}  // namespace CORVFramework
