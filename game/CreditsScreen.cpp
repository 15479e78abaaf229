/*
 * Shows a panel with an OK button and scrolls logos, title and credit lines through a clipped
 * rectangle inside it. Update only moves one offset, m_fScroll, and Render places the whole block
 * from that offset and the panel's position. The panel is created in the constructor, because
 * drawing and the activation methods use it without a check. Pressing the button closes the
 * screen.
 */
#include "game/CreditsScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/ScoresScreen.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

// Offsets count from the block's moving origin. A new last line further down also needs a lower
// kScrollEnd, or the block restarts before that line has left the rectangle.
const SCreditLine CCreditsScreen::kLines[] = {
    {-10.0f, true, "Producer"},
    {20.0f, false, "Ilse Marrowby"},
    {80.0f, true, "Creative director"},
    {105.0f, true, "&"},
    {130.0f, true, "Project manager"},
    {165.0f, false, "Tobiah Fennwick"},
    {225.0f, true, "Artist"},
    {255.0f, false, "Maren Quillstane"},
    {280.0f, false, "Oskar Delunet"},
    {340.0f, true, "Programming"},
    {370.0f, false, "Petra Vandelholt"},
    {395.0f, false, "Jonas Ebberlin"},
    {455.0f, true, "Level design"},
    {485.0f, false, "Nadia Ferrowin"},
    {545.0f, true, "Sound FX"},
    {575.0f, false, "Casimir Ondrath"},
    {635.0f, true, "Music"},
    {665.0f, false, "Undertow Sound Loft"},
    {725.0f, true, "(c) 2026 Brinewick Games\nAll rights reserved"},
};
const int CCreditsScreen::kLineCount = (int)(sizeof kLines / sizeof kLines[0]);

CCreditsScreen::CCreditsScreen(const std::string& name)
    : CScreenEntity(name), m_pWindow(nullptr), m_pOkButton(nullptr), m_fScroll(kScrollStart)
{
    OpenOkPanel(this, this, "1", 230.0f, m_pWindow, m_pOkButton);
}

CCreditsScreen::~CCreditsScreen() = default;

void CCreditsScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    m_fScroll -= kScrollSpeed * dt;
    // One pass covers 1520 pixels, about 51 seconds. At the end the last line starts at 725 - 1000
    // = -275, above the rectangle's top at -180; at the restart the logos are centred at 520 - 300
    // = 220, below its bottom at 170.
    if (m_fScroll < kScrollEnd)
        m_fScroll = kScrollStart;
}

void CCreditsScreen::OnButtonPressed(const std::string& name)
{
    (void)name;
    CloseScreenOnPress(this);
}

void CCreditsScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CCreditsScreen::OnActivate()
{
    m_pWindow->Resume();
}

void CCreditsScreen::OnDeactivate()
{
    m_pWindow->Pause();
}

void CCreditsScreen::Render()
{
    hgeResourceManager* res = m_pEngine->m_pResourceManager;
    hgeFont* font = res ? res->GetFont("Main") : nullptr;
    HGE* hge = m_pEngine->m_pHGE;
    const float x = m_pWindow->GetAbsX(), y = m_pWindow->GetAbsY();
    // Moves the panel's opacity into the top byte of the colour, so half opacity gives 127 and
    // 0x7F000000. The colours joined to it must leave that byte empty.
    const DWORD alpha = (DWORD)(int)(255.0f * GetAbsAlpha()) << 24;
    const DWORD white = alpha | 0xFFFFFF;
    const float s = y + m_fScroll;

    // The heading is drawn before clipping starts, because at 270 above the centre it lies outside
    // the rectangle.
    if (font) {
        font->SetColor(white);
        if (const char* title = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString("CREDITS") : nullptr)
            font->Render(x, y - 270.0f, HGETEXT_CENTER, title);
    }

    hge->Gfx_SetClipping((int)(x - 300.0f), (int)(y - 180.0f), 600, 350);
    auto sprite = [&](const char* name, float sx, float sy, float scale) {
        if (hgeSprite* spr = res ? res->GetSprite(name) : nullptr) {
            spr->SetColor(white);
            spr->RenderEx(sx, sy, 0.0f, scale, scale);
        }
    };
    sprite("StudioLogoMini", x + 100.0f, s - 300.0f, 0.7f);
    sprite("DistrLogoMini", x - 100.0f, s - 300.0f, 0.7f);
    if (font) {
        font->SetColor(white);
        font->Render(x, s - 230.0f, HGETEXT_CENTER, "PRESENTS");
    }
    sprite("TitleLogo", x, s - 120.0f, 0.4f);
    if (font) {
        for (int i = 0; i < kLineCount; ++i) {
            font->SetColor(alpha | (kLines[i].heading ? kHeadingColor : 0xFFFFFF));
            font->Render(x, s + kLines[i].y, HGETEXT_CENTER, kLines[i].text);
        }
    }
    // Four zeros restore drawing to the whole screen; otherwise everything drawn later would be
    // cut to the credits rectangle.
    hge->Gfx_SetClipping(0, 0, 0, 0);
    // The font comes from the resource manager and is shared, so the fade and heading colour must
    // not carry over to other text.
    if (font)
        font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
