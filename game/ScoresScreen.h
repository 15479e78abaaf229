// The high-score table: seven rows of name and score, the highest at the top.
// After a new score entered the table its row blinks three times and stays lit.
// OK (or Escape) closes it.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"
#include "framework/Timer.h"

namespace CORVFramework {

class CButtonEntity;
class CWindowEntity;

// The close handler of the one-button panels (high scores, credits): the press
// sound, then the screen fades out and leaves the screen stack.
void CloseScreenOnPress(CScreenEntity* screen);

// Builds the panel those screens share: the 600 by 500 window at the middle of
// the screen with its one OK button (Escape presses it) okY below the window's
// middle, then pushes the screen and fades it in.
void OpenOkPanel(CScreenEntity* screen, CButtonListener* listener, const char* okName, float okY,
                 CWindowEntity*& window, CButtonEntity*& ok);

class CScoresScreen : public CScreenEntity, public CButtonListener, public CTimerListener {
public:
    static constexpr int kRows = 7;
    static constexpr DWORD kHeadColor = 0xFFFF9B;      // light yellow
    static constexpr DWORD kHighlightColor = 0xFF6464;  // light red

    explicit CScoresScreen(const std::string& name);
    ~CScoresScreen() override;

    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    void OnTimer(int timerId, int eventId) override;

    // Blinks row 0 (top) .. 6 (bottom) from 0.6 s and leaves it lit from 1.2 s.
    // Any other row highlights nothing.
    void StartHighlight(int row);

    CWindowEntity* m_pWindow;
    CButtonEntity* m_pOkButton;
    CTimer* m_pTimer;  // child; null until StartHighlight
    int m_nHighlightRow;
    BYTE m_bHighlightOn;
};

}  // namespace CORVFramework
