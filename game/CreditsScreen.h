// The credits: inside a fixed rectangle of its panel the studio's and the
// publisher's logos, the title and the credit lines scroll upward at 30 pixels a
// second and start again from below once they have passed. OK or Escape closes it.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CButtonEntity;
class CWindowEntity;

// One line of the scrolling block: its offset below the block's top, heading or
// plain line, and the text (a line break inside it starts a second line).
struct SCreditLine {
    float y;
    bool heading;
    const char* text;
};

class CCreditsScreen : public CScreenEntity, public CButtonListener {
public:
    static constexpr float kScrollStart = 520.0f;
    static constexpr float kScrollEnd = -1000.0f;
    static constexpr float kScrollSpeed = 30.0f;  // pixels per second, upward
    static constexpr DWORD kHeadingColor = 0xFFFF9B;

    explicit CCreditsScreen(const std::string& name);
    ~CCreditsScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    // The credit groups below the title, in the order they scroll past.
    static const SCreditLine kLines[];
    static const int kLineCount;

    CWindowEntity* m_pWindow;
    CButtonEntity* m_pOkButton;  // "1"
    float m_fScroll;             // the block's offset; kScrollStart at first
};

}  // namespace CORVFramework
