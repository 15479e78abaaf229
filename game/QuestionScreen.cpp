/*
 * Runs two small dialogs, one asking yes or no and one taking a typed name, on a shared panel and
 * button layout. Each constructor builds the panel, puts two buttons on it and pushes the dialog
 * on the screen stack. A button press, by mouse or hot key, ends in OnButtonPressed, which reports
 * to the listener under the dialog's own name and then kills the dialog and takes it off the
 * stack. The name dialog also collects one character per update into m_sText, which its OK button
 * sends.
 */
#include "game/QuestionScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

// Both answers have empty default bodies, so a listener overrides just the kind it expects; a
// question calls only OnAnswer and a name dialog only OnTextAnswer.
void CQuestionListener::OnTextAnswer(const std::string& key, const std::string& text) {
    (void)key;
    (void)text;
}

void CQuestionListener::OnAnswer(const std::string& key, bool yes) {
    (void)key;
    (void)yes;
}

namespace {

// These codes serve twice: as button hot keys and as typed characters that TypeChar must
// recognise. Enter and Escape therefore never end up in the name.
const int KEY_BACKSPACE = 8;
const int KEY_ENTER = 13;
const int KEY_ESCAPE = 27;

// The panel both dialogs share, centred a little above the middle of the screen.
CWindowEntity* MakePanel(CScreenEntity* dialog) {
    CWindowEntity* window = new CWindowEntity();
    window->SetParent(dialog);
    window->SetPos(400.0f, 280.0f);
    window->SetDepth(-1.0f);
    window->SetSize(400.0f, 260.0f);
    window->SetSprite("Window04");
    dialog->m_pEngine->m_pEntityManager->Add(window);
    return window;
}

// Unlike the panel's position, x is an offset from the window's centre, so -90 and 90 place the
// pair symmetrically. The button is registered here, and callers only keep the pointer.
CButtonEntity* MakeButton(CWindowEntity* window, CButtonListener* listener, const char* name, const char* caption,
                          float x, int hotKey) {
    CButtonEntity* button = new CButtonEntity(name, listener);
    button->SetParent(window);
    button->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    button->m_sCaption = caption;
    button->SetPos(x, 85.0f);
    button->SetDepth(1.0f);
    button->SetSize(110.0f, 40.0f);
    button->m_nHotKey = hotKey;
    window->m_pEngine->m_pEntityManager->Add(button);
    return button;
}

hgeFont* MainFont(CEntity* e) {
    return e->m_pEngine->m_pResourceManager ? e->m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
}

// A null result means there is no string manager or no text for the key; both Render methods test
// for it before drawing.
const char* TextOf(CEntity* e, const std::string& key) {
    return e->m_pEngine->m_pStringManager ? e->m_pEngine->m_pStringManager->GetString(key.c_str()) : nullptr;
}

// Alpha runs from 0 to 1 and the product is truncated: 0.5 gives 127, 1.0 gives 255.
DWORD WhiteWith(float alpha) { return ARGB((int)(alpha * 255.0f), 255, 255, 255); }

}  // namespace

// ---------------------------------------------------------------------------
// Yes/no question

CQuestionScreen::CQuestionScreen(const std::string& key, CQuestionListener* listener)
    : CScreenEntity(key), m_pListener(listener), m_pWindow(nullptr), m_pYesButton(nullptr), m_pNoButton(nullptr) {
    m_pWindow = MakePanel(this);
    m_pYesButton = MakeButton(m_pWindow, this, "YES", "YES", -90.0f, KEY_ENTER);
    m_pNoButton = MakeButton(m_pWindow, this, "NO", "NO", 90.0f, KEY_ESCAPE);
    m_pEngine->m_pEntityManager->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CQuestionScreen::~CQuestionScreen() {}

void CQuestionScreen::OnActivate() {
    if (m_pWindow) m_pWindow->Resume();
}

void CQuestionScreen::OnDeactivate() {
    if (m_pWindow) m_pWindow->Pause();
}

void CQuestionScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    PlayButtonOver();
}

void CQuestionScreen::OnButtonPressed(const std::string& name) {
    PlayButtonPress();
    // The listener is called while the dialog is still on the stack, and m_sName is the key it was
    // opened with. Any button closes the dialog, with or without a listener.
    if (m_pListener) {
        if (name == "YES") m_pListener->OnAnswer(m_sName, true);
        else if (name == "NO") m_pListener->OnAnswer(m_sName, false);
    }
    Kill();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

void CQuestionScreen::Render() {
    hgeFont* font = MainFont(this);
    const char* text = TextOf(this, m_sText);
    if (!font || !text) return;
    const float wx = m_pWindow->GetAbsX(), wy = m_pWindow->GetAbsY();
    font->SetColor(WhiteWith(GetAbsAlpha()));
    // The text is passed as an argument to "%s", so a percent sign in it is printed as it stands.
    // The box spans 120 above to 50 below the window's centre, which leaves the buttons at 85
    // clear.
    font->printfb(wx - 180.0f, wy - 120.0f, 360.0f, 170.0f, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s", text);
    font->SetColor(0xFFFFFFFF);
}

// ---------------------------------------------------------------------------
// Name entry

CPNameScreen::CPNameScreen(const std::string& key, CQuestionListener* listener)
    : CScreenEntity(key), m_pListener(listener), m_pWindow(nullptr), m_pOkButton(nullptr), m_pCancelButton(nullptr) {
    m_pWindow = MakePanel(this);
    // The internal names match the question's buttons, so OnButtonPressed tests for "YES" although
    // the caption reads "OK".
    m_pOkButton = MakeButton(m_pWindow, this, "YES", "OK", -90.0f, KEY_ENTER);
    m_pCancelButton = MakeButton(m_pWindow, this, "NO", "CANCEL", 90.0f, KEY_ESCAPE);
    m_pEngine->m_pEntityManager->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CPNameScreen::~CPNameScreen() {}

void CPNameScreen::OnActivate() {
    if (m_pWindow) m_pWindow->Resume();
}

void CPNameScreen::OnDeactivate() {
    if (m_pWindow) m_pWindow->Pause();
}

void CPNameScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    PlayButtonOver();
}

void CPNameScreen::OnButtonPressed(const std::string& name) {
    PlayButtonPress();
    if (name == "YES") {
        if (m_sText.empty()) return;  // a name is needed; the dialog stays
        if (m_pListener) m_pListener->OnTextAnswer(m_sName, m_sText);
    } else if (name != "NO") {
        // An unknown button name leaves the dialog open; "NO" falls through and closes it without
        // calling the listener.
        return;
    }
    Kill();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

void CPNameScreen::TypeChar(int c) {
    if (c == KEY_BACKSPACE) {
        if (!m_sText.empty()) m_sText.pop_back();
        return;
    }
    // Code 0 means no character arrived this frame. At 16 characters further input is dropped, but
    // backspace is handled earlier and still works on a full name.
    if (c == 0 || c == KEY_ENTER || c == KEY_ESCAPE || m_sText.size() >= kMaxLength) return;
    m_sText.push_back((char)(unsigned char)c);
}

void CPNameScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    if (m_pEngine->m_pHGE) TypeChar(m_pEngine->m_pHGE->Input_GetChar());
}

// Edges are found from the centre: cx 400, cy 260, w 320, h 30 give x 240 to 560 and y 245 to 275.
// The horizontal lines start one pixel further left to close the corners.
void CPNameScreen::DrawFrame(float cx, float cy, float w, float h, DWORD colour) {
    HGE* hge = m_pEngine->m_pHGE;
    const float l = cx - w / 2.0f, r = cx + w / 2.0f, t = cy - h / 2.0f, b = cy + h / 2.0f;
    hge->Gfx_RenderLine(l - 1.0f, t, r, t, colour, 0.5f);
    hge->Gfx_RenderLine(l - 1.0f, b, r, b, colour, 0.5f);
    hge->Gfx_RenderLine(l, t, l, b, colour, 0.5f);
    hge->Gfx_RenderLine(r, t, r, b, colour, 0.5f);
}

void CPNameScreen::Render() {
    const float a = GetAbsAlpha();
    const float wx = m_pWindow->GetAbsX(), wy = m_pWindow->GetAbsY();
    if (m_pEngine->m_pHGE) {
        const DWORD frame = ARGB((int)(a * 255.0f), 180, 130, 90);
        // Three nested outlines make the border: the first two differ by one pixel on each side
        // and look like a thicker line, while the third stands three pixels further out.
        DrawFrame(wx, wy - 20.0f, 320.0f, 30.0f, frame);
        DrawFrame(wx, wy - 20.0f, 322.0f, 32.0f, frame);
        DrawFrame(wx, wy - 20.0f, 328.0f, 38.0f, frame);
    }
    hgeFont* font = MainFont(this);
    if (!font) return;
    font->SetColor(WhiteWith(a));
    if (const char* prompt = TextOf(this, "ENTERNAME"))
        font->printf(wx - 130.0f, wy - 80.0f, HGETEXT_LEFT, "%s", prompt);
    // The bar after the name acts as a text cursor. It is only drawn, never part of m_sText, and
    // it shifts with the centred text as the name grows.
    font->printf(wx, wy - 43.0f, HGETEXT_CENTER, "%s|", m_sText.c_str());
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
