// The in-game menu opened by the game screen's MENU button (or Escape):
// RESUME (Escape) goes back to the level, OPTIONS opens the options over it,
// EXIT leaves the level; its owner hears EXIT as the answer (menu name, yes).
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CButtonEntity;
class CQuestionListener;
class CWindowEntity;

class CPlayMenuScreen : public CScreenEntity, public CButtonListener {
public:
    CPlayMenuScreen(const std::string& name, CQuestionListener* owner);
    ~CPlayMenuScreen() override;

    void Render() override;
    // Back on top once the options have closed: shown again, the buttons answer.
    void OnActivate() override;
    // Covered or closed: the buttons and their hot keys stop answering.
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    CQuestionListener* m_pOwner;  // not owned
    CWindowEntity* m_pWindow;     // child; the buttons hang on it
    CButtonEntity* m_pResumeButton;
    CButtonEntity* m_pOptionsButton;
    CButtonEntity* m_pExitButton;
};

}  // namespace CORVFramework
