// The modal hint window: a framed box with text lines from the string table,
// an OK button and arrows to one or two points on the screen. It opens in the
// screen corner farthest from what it explains and can be dragged.
#pragma once

#include <string>
#include <vector>
#include "framework/ButtonEntity.h"
#include "framework/ScreenEntity.h"

class hgeSprite;

namespace CORVFramework {

class CWindowEntity;

// Where and how one arrow is drawn, in screen pixels and radians (clockwise on screen).
struct SArrowLayout {
    float angle;           // the arrow's direction, the sprites' turn
    float headX, headY;    // the head's tip (the target)
    float shaftX, shaftY;  // the shaft's base
    float shaftScale;      // horizontal stretch of the 36-pixel shaft
    bool drawShaft;
};

class CHintScreen : public CScreenEntity, public CButtonListener {
public:
    // Both points are copied; a target2 of (0, 0) means one point only.
    CHintScreen(const std::string& name, const float* target1, const float* target2);
    virtual ~CHintScreen();

    virtual void Update(float dt) override;
    virtual void Render() override;
    virtual void OnActivate() override;
    virtual void OnDeactivate() override;

    virtual void OnButtonPressed(const std::string& name) override;
    virtual void OnButtonReleased(const std::string& name) override { (void)name; }
    virtual void OnButtonEnter(const std::string& name) override;
    virtual void OnButtonLeave(const std::string& name) override { (void)name; }

    void DrawArrow(float tx, float ty);

    // The corner position (200/600, 150/450) farthest from the target(s); ties go to the earlier one.
    static void ChoosePosition(const float* target1, const float* target2, float* x, float* y);
    // Arrow from a window centred on (wx, wy) to (tx, ty).
    static SArrowLayout LayoutArrow(float wx, float wy, float tx, float ty);

    float m_Target1[2];
    float m_Target2[2];
    CWindowEntity* m_pWindow;
    CButtonEntity* m_pOkButton;
    std::vector<std::string> m_TextKeys;
    hgeSprite* m_pBoxSprite;
    hgeSprite* m_pArrowHead;
    hgeSprite* m_pArrowShaft;
};

}  // namespace CORVFramework
