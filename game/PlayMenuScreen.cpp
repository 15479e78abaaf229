/*
 * Builds a window with three buttons, puts itself on the screen stack and turns each press into an
 * action. Being the top screen or not decides whether the window, and the buttons hanging on it,
 * run or pause. Resume and exit take the menu off the stack and kill it, while options only hide
 * it, so that it can return.
 */
#include "game/PlayMenuScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/WindowEntity.h"
#include "game/QuestionScreen.h"
#include "game/ScreenFlow.h"
#include "game/WidgetSounds.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// The name is what OnButtonPressed compares, the caption is only shown. The button is a child of
// the window, so y counts from the window's centre: -70 with the window at 300 lands at 230.
CButtonEntity* MakeButton(CEntityManager* em, CWindowEntity* window, CButtonListener* listener, const char* name,
                          const char* caption, float y, int hotKey)
{
    CButtonEntity* button = new CButtonEntity(name, listener);
    button->SetParent(window);
    button->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    button->m_sCaption = caption;
    button->SetPos(0.0f, y);
    button->SetDepth(1.0f);
    button->SetSize(110.0f, 40.0f);
    button->m_nHotKey = hotKey;
    em->Add(button);
    return button;
}

}  // namespace

CPlayMenuScreen::CPlayMenuScreen(const std::string& name, CQuestionListener* owner)
    : CScreenEntity(name),
      m_pOwner(owner),
      m_pWindow(nullptr),
      m_pResumeButton(nullptr),
      m_pOptionsButton(nullptr),
      m_pExitButton(nullptr)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    m_pWindow = new CWindowEntity;
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(400.0f, 300.0f);
    m_pWindow->SetDepth(1.0f);
    m_pWindow->SetSize(400.0f, 290.0f);
    em->Add(m_pWindow);

    m_pResumeButton = MakeButton(em, m_pWindow, this, "1", "RESUME", -70.0f, 27);  // Escape
    m_pOptionsButton = MakeButton(em, m_pWindow, this, "2", "OPTIONS", 0.0f, 0);
    m_pExitButton = MakeButton(em, m_pWindow, this, "3", "EXIT", 70.0f, 0);

    // Pushed only after the window and its buttons exist, since activation works on the window.
    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CPlayMenuScreen::~CPlayMenuScreen() {}

void CPlayMenuScreen::Render()
{
    hgeSprite* spr = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetSprite("Window04") : nullptr;
    if (!spr || !m_pWindow)
        return;
    spr->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255), -1);
    spr->RenderEx(m_pWindow->GetAbsX(), m_pWindow->GetAbsY(), 0.0f, 1.0f, 1.0f);
}

void CPlayMenuScreen::OnActivate()
{
    if (m_pWindow)
        m_pWindow->Resume();
    // Options closed quickly may find the menu still fading out rather than hidden, so both states
    // bring it back. A menu already dying is left to finish its fade.
    if (!m_bDieAfterFade && (IsHiddenRecursive() || m_bFadingOut))
        Show();
}

void CPlayMenuScreen::OnDeactivate()
{
    if (m_pWindow)
        m_pWindow->Pause();
}

void CPlayMenuScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CPlayMenuScreen::OnButtonPressed(const std::string& name)
{
    PlayButtonPress();
    CEntityManager* em = m_pEngine->m_pEntityManager;
    if (name == "1") {
        em->RemoveScreen(this);
        Kill();
    } else if (name == "2") {
        // The options push themselves over the menu, which fades out meanwhile.
        if (OpenOptions(110.0f))
            Hide();
    } else if (name == "3") {
        // Off the stack before the owner is told: the play screen may leave and open the main menu
        // inside OnAnswer. It accepts the answer only under the name "MENU", which it gave this
        // menu when creating it.
        em->RemoveScreen(this);
        // The owner hears the answer while this menu still exists, off the stack.
        if (m_pOwner)
            m_pOwner->OnAnswer(m_sName, true);
        Kill();
    }
}

}  // namespace CORVFramework
