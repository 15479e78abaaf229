// The main menu: the welcome line with the current player's name, the link to
// the player list, PLAY, SCORES, OPTIONS, CREDITS and EXIT, the version line,
// the title and the mermaid with her glowing pearl and blinking eye, over the
// menu background (a screen of its own). Without a current player it keeps
// asking for a name. The list, scores, options and credits open over it while
// it fades out, and it fades back in when they close.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"
#include "game/QuestionScreen.h"

namespace CORVFramework {

class CButtonEntity;
class CMenuBGScreen;
class CRefTextEntity;
class CSpriteEntity;

// The welcome line: the first "%s" of the table's text becomes the name, every
// other character stands as it is (the text is never used as a format).
std::string FormatWelcome(const char* format, const std::string& name);

class CMenuScreen : public CScreenEntity, public CButtonListener, public CQuestionListener {
public:
    static constexpr float kBlinkPeriod = 3.0f;   // seconds between blinks
    static constexpr float kBlinkStart = 2.9f;    // the eyes close for the last 0.1 s

    explicit CMenuScreen(const std::string& name);
    ~CMenuScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    // The version line at the bottom right: the mermaid's rock lies under it,
    // so it is drawn by a child entity above the decorations.
    void RenderVersion();

    void OnTextAnswer(const std::string& key, const std::string& text) override;
    void OnAnswer(const std::string& key, bool yes) override;

    CMenuBGScreen* m_pBackground;  // a screen of its own; not owned
    CRefTextEntity* m_pPlayerLink;  // "0"
    CButtonEntity* m_pPlayButton;   // "1"
    CButtonEntity* m_pScoresButton; // "2"
    CButtonEntity* m_pOptionsButton;// "3"
    CButtonEntity* m_pCreditsButton;// "4"
    CButtonEntity* m_pExitButton;   // "5", Escape
    CSpriteEntity* m_pEye;          // closed eyes, shown for a blink
    CEntity* m_pVersionLine;        // draws RenderVersion above the decorations
    float m_fBlinkTime;
    BYTE m_bCovered;

private:
    // Opens a screen that covers the menu while the menu fades out.
    void OpenOver(CScreenEntity* screen, float layer);
    // Leaves for the map or the play screen: off the stack, the menu and its background die.
    void Leave();
};

}  // namespace CORVFramework
