// The window that announces a creature found on a field: it grows out of the
// spot where the creature was freed to the middle of the screen in half a
// second, then shows the creature swimming in place, "MSG_FISH_OPEN" and OK.
// Made at layer 50 by the creature bonus; on the screen stack while open, so
// the level below stands still.
#pragma once

#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CAnimEntity;
class CAnimationEffector;
class CButtonEntity;
class CWindowEntity;

class CNewFishScreen : public CScreenEntity, public CButtonListener {
public:
    static constexpr float kFlyInTime = 0.5f;

    // kind 0..9; (x, y) is the screen point where the creature was freed.
    CNewFishScreen(unsigned kind, float x, float y);
    ~CNewFishScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    CWindowEntity* m_pWindow;        // child; no sprite of its own, "Window04" is drawn at its place
    CButtonEntity* m_pOkButton;      // "1", hidden during the fly-in
    CAnimEntity* m_pCreature;        // on the window, hidden during the fly-in
    CAnimationEffector* m_pFlyIn;    // on the window; null once the fly-in has ended
};

}  // namespace CORVFramework
