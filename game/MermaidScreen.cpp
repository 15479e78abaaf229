/*
 * Builds a window with an OK button and a piece of the "Mermaid" texture, then pushes itself on
 * the screen stack. Render adds the frame and the message by hand, placed from the window's
 * absolute position so that they follow it. The message key is looked up on each draw, which is
 * why the opener can set m_sText after construction.
 */
#include "game/MermaidScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

namespace {
// The picture's place on the window.
const float PICTURE_X = -180.0f, PICTURE_Y = -50.0f;
// Used for the cut from the texture and for the frame in Render, so picture and frame keep the
// same size.
const float PICTURE_W = 130.0f, PICTURE_H = 140.0f;
}  // namespace

CMermaidScreen::CMermaidScreen() : CScreenEntity("MermaidScreen"), m_pWindow(nullptr), m_pOkButton(nullptr) {
    CEntityManager* em = m_pEngine->m_pEntityManager;

    m_pWindow = new CWindowEntity();
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(400.0f, 280.0f);
    m_pWindow->SetDepth(-1.0f);
    m_pWindow->SetSize(620.0f, 370.0f);
    m_pWindow->SetSprite("Window03");
    em->Add(m_pWindow);

    m_pOkButton = new CButtonEntity("1", this);
    m_pOkButton->SetParent(m_pWindow);
    m_pOkButton->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    m_pOkButton->m_sCaption = "OK";
    m_pOkButton->SetPos(0.0f, 120.0f);
    m_pOkButton->SetDepth(1.0f);
    m_pOkButton->SetSize(110.0f, 40.0f);
    m_pOkButton->m_nHotKey = 27;  // Escape
    em->Add(m_pOkButton);

    CSpriteEntity* picture = new CSpriteEntity();
    picture->SetParent(m_pWindow);
    picture->SetSprite("Mermaid", 70.0f, 120.0f, PICTURE_W, PICTURE_H);
    picture->SetPos(PICTURE_X, PICTURE_Y);
    picture->SetDepth(2.0f);
    em->Add(picture);

    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CMermaidScreen::~CMermaidScreen() {}

void CMermaidScreen::OnActivate() {
    if (m_pWindow) m_pWindow->Resume();
}

// The button and the picture hang on the window, so pausing it is meant to hold them too.
void CMermaidScreen::OnDeactivate() {
    if (m_pWindow) m_pWindow->Pause();
}

void CMermaidScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    PlayButtonOver();
}

void CMermaidScreen::OnButtonPressed(const std::string& name) {
    (void)name;
    PlayButtonPress();
    Kill();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

void CMermaidScreen::Render() {
    const float a = GetAbsAlpha();
    const int alpha = (int)(a * 255.0f);
    const float wx = m_pWindow->GetAbsX(), wy = m_pWindow->GetAbsY();

    // Golden frame: dark outer and inner lines, the bright one in the middle.
    for (int k = 0; k < 3; ++k) {
        // The two outlines close in on each other: k = 0 gives widths 130 and 138 in the darkest
        // colour, k = 1 gives 132 and 136, and at k = 2 both are 134 in the brightest, so the
        // middle line is drawn twice.
        const DWORD colour = ARGB(alpha, 155 + 50 * k, 105 + 50 * k, 0);
        const float cx = wx + PICTURE_X, cy = wy + PICTURE_Y;
        m_pEngine->DrawRectOutline(cx, cy, PICTURE_W + 2 * k, PICTURE_H + 2 * k, 1, colour);
        m_pEngine->DrawRectOutline(cx, cy, PICTURE_W + 8 - 2 * k, PICTURE_H + 8 - 2 * k, 1, colour);
    }

    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    const char* text = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(m_sText.c_str()) : nullptr;
    if (!font || !text) return;
    font->SetColor(ARGB(alpha, 255, 255, 255));
    // Passing the text through "%s" keeps a percent sign in it from being read as a format. The
    // box spans wx - 100 to wx + 260, to the right of the picture.
    font->printfb(wx - 100.0f, wy - 130.0f, 360.0f, 170.0f, HGETEXT_CENTER | HGETEXT_TOP, "%s", text);
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
