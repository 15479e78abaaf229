/*
 * Builds a panel with one OK button, closes it again, and draws the score table on it. OpenOkPanel
 * runs inside the constructor and fills the window and button pointers before it pushes the
 * screen, because the activation handlers and Render use the window without a null test.
 * StartHighlight then sets up a timer whose events only flip m_bHighlightOn, and Render picks the
 * row's colour from that flag. A press on OK ends in CloseScreenOnPress.
 */
#include "game/ScoresScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "gamedata/GameData.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

void CloseScreenOnPress(CScreenEntity* screen)
{
    PlayButtonPress();
    screen->Kill();
    screen->m_pEngine->m_pEntityManager->RemoveScreen(screen);
}

void OpenOkPanel(CScreenEntity* screen, CButtonListener* listener, const char* okName, float okY,
                 CWindowEntity*& window, CButtonEntity*& ok)
{
    // The engine is used at once, so the screen needs its m_pEngine before the entity manager has
    // been given the screen.
    CEntityManager* em = screen->m_pEngine->m_pEntityManager;
    window = new CWindowEntity();
    window->SetParent(screen);
    window->SetPos(400.0f, 290.0f);
    window->SetDepth(-1.0f);
    window->SetSize(600.0f, 500.0f);
    window->SetSprite("Window01");
    em->Add(window);

    ok = new CButtonEntity(okName, listener);
    ok->SetParent(window);
    ok->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    ok->m_sCaption = "OK";
    ok->SetPos(0.0f, okY);
    ok->SetDepth(1.0f);
    ok->SetSize(110.0f, 40.0f);
    ok->m_nHotKey = 27;  // Escape
    em->Add(ok);

    em->PushScreen(screen);
    // Zero alpha first, so that Show fades the screen in from nothing.
    screen->SetAlpha(0.0f);
    screen->Show();
}

CScoresScreen::CScoresScreen(const std::string& name)
    : CScreenEntity(name), m_pWindow(nullptr), m_pOkButton(nullptr), m_pTimer(nullptr), m_nHighlightRow(-1),
      m_bHighlightOn(0)
{
    OpenOkPanel(this, this, "OK", 220.0f, m_pWindow, m_pOkButton);
}

CScoresScreen::~CScoresScreen() = default;

void CScoresScreen::StartHighlight(int row)
{
    // Only the first valid row counts: once m_pTimer is set, later calls change nothing.
    if (row < 0 || row >= kRows || m_pTimer)
        return;
    m_nHighlightRow = row;
    m_pTimer = new CTimer(1, this);
    m_pTimer->SetParent(this);
    m_pTimer->m_fDuration = 2.0f;
    m_pTimer->m_nFlags = 0;  // plays once and stops at its end
    // Seven events a tenth of a second apart: 101 at 0.6 s, 102 at 0.7 s, up to 107 at 1.2 s, all
    // within the 2 second duration.
    for (int i = 0; i < 7; ++i)
        m_pTimer->AddEvent(101 + i, 0.6f + 0.1f * i);
    m_pTimer->Resume();
    m_pEngine->m_pEntityManager->Add(m_pTimer);
}

void CScoresScreen::OnTimer(int timerId, int eventId)
{
    if (timerId != 1 || eventId < 101 || eventId > 107)
        return;
    // The last event is an odd one, so the row stays lit after it.
    m_bHighlightOn = (eventId % 2) == 1 ? 1 : 0;  // 101, 103, 105, 107 light it
}

void CScoresScreen::OnButtonPressed(const std::string& name)
{
    (void)name;
    CloseScreenOnPress(this);
}

void CScoresScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CScoresScreen::OnActivate()
{
    m_pWindow->Resume();
}

void CScoresScreen::OnDeactivate()
{
    // Only the window is paused; the highlight timer hangs on the screen, not on the window.
    m_pWindow->Pause();
}

void CScoresScreen::Render()
{
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    if (!font)
        return;
    const float x = m_pWindow->GetAbsX(), y = m_pWindow->GetAbsY();
    // Alpha goes into the top byte: 0.5 gives 127, or 0x7F000000. The colours ORed in below leave
    // that byte zero.
    const DWORD alpha = (DWORD)(int)(255.0f * GetAbsAlpha()) << 24;
    auto text = [&](float tx, float ty, const char* key) {
        if (const char* t = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(key) : nullptr)
            font->Render(tx, ty, HGETEXT_CENTER, t);
    };

    font->SetColor(alpha | 0xFFFFFF);
    text(x, y - 268.0f, "SCORES");
    font->SetColor(alpha | kHeadColor);
    text(x - 130.0f, y - 200.0f, "NAME");
    text(x + 130.0f, y - 200.0f, "SCORE");

    const CGameData* data = m_pGameData;
    // Lowest first: the n-th entry is row 6 - n, so the highest stands at the top.
    // Only the seven highest have a row.
    const size_t n = data ? data->m_Scores.size() : 0;
    // With nine entries first is 2: entry 2 gets row 6 at y + 120 and entry 8 gets row 0 at y -
    // 150. Three entries take rows 6, 5 and 4.
    const size_t first = n > (size_t)kRows ? n - kRows : 0;
    for (size_t i = first; i < n; ++i) {
        const SScoreRecord* entry = data->m_Scores[i];
        if (!entry)
            continue;
        const int k = (int)(i - first);
        const int row = kRows - 1 - k;
        const float ry = y + 120.0f - 45.0f * (float)k;
        const bool lit = row == m_nHighlightRow && m_bHighlightOn;
        font->SetColor(alpha | (lit ? kHighlightColor : 0xFFFFFF));
        font->Render(x - 130.0f, ry, HGETEXT_CENTER, entry->name.c_str());  // a name is never a format
        font->printf(x + 130.0f, ry, HGETEXT_CENTER, "%d", entry->score);
    }
    // The font comes from the resource manager and has other users, so its colour goes back to
    // opaque white.
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
