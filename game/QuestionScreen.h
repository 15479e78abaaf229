// The two modal dialogs that ask the player something: a yes/no question and
// the name entry. The opener gives each a key as its name, sets the layer and
// hands it to the entity manager; the dialog pushes itself on the screen stack
// and answers through CQuestionListener with that key, so one listener can
// tell its questions apart. The answer comes before the dialog leaves the stack.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CButtonEntity;
class CWindowEntity;

class CQuestionListener {
public:
    // From a name dialog: OK with the text as typed (never empty).
    virtual void OnTextAnswer(const std::string& key, const std::string& text);
    // From a question: YES (true) or NO (false).
    virtual void OnAnswer(const std::string& key, bool yes);

protected:
    ~CQuestionListener() = default;  // mixed into screens; never deleted through this type
};

// YES (Enter) and NO (Escape) under a question text from the string table.
class CQuestionScreen : public CScreenEntity, public CButtonListener {
public:
    CQuestionScreen(const std::string& key, CQuestionListener* listener);
    ~CQuestionScreen() override;

    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    CQuestionListener* m_pListener;  // not owned
    CWindowEntity* m_pWindow;        // child; "Window04"
    CButtonEntity* m_pYesButton;     // "YES", on the window
    CButtonEntity* m_pNoButton;      // "NO", on the window
    std::string m_sText;             // string-table key of the question; set by the opener
};

// Name entry: up to 16 typed characters, OK (Enter) only with a text, CANCEL
// (Escape) without an answer. The buttons keep the names "YES" and "NO".
class CPNameScreen : public CScreenEntity, public CButtonListener {
public:
    static constexpr size_t kMaxLength = 16;

    CPNameScreen(const std::string& key, CQuestionListener* listener);
    ~CPNameScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    // One typed character code: 8 removes the last character, Enter and Escape
    // are left to the buttons, anything else is appended while there is room.
    void TypeChar(int c);
    // A w by h outline centred on (cx, cy), one pixel wide.
    void DrawFrame(float cx, float cy, float w, float h, DWORD colour);

    CQuestionListener* m_pListener;  // not owned
    CWindowEntity* m_pWindow;        // child; "Window04"
    CButtonEntity* m_pOkButton;      // "YES" with the caption "OK"
    CButtonEntity* m_pCancelButton;  // "NO" with the caption "CANCEL"
    std::string m_sText;             // the name typed so far
};

}  // namespace CORVFramework
