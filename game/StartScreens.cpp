/*
 * Runs the start-up as a chain of screens, where each one creates its successor in Update and then
 * kills itself. The load screen precaches one group per update, so that its percentage can be
 * drawn in between. The two logos wait for a key or for their time to run out, and the last one
 * opens the main menu. The chain also switches g_ConfirmExit off at its start and on again at its
 * end.
 */
#include "game/StartScreens.h"

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "framework/WidgetText.h"
#include "game/ScreenFlow.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {
const float kLogoTime = 3.0f;  // seconds a logo stays without a key

DWORD White(float alpha) {
    return (AlphaColor(alpha) << 24) | 0xFFFFFF;
}

// Draws nothing when the sprite is not found; the screens' timing does not depend on it.
void DrawSpriteAt(CEngine* engine, const char* name, float alpha, float x, float y) {
    if (!engine || !engine->m_pResourceManager) return;
    if (hgeSprite* spr = engine->m_pResourceManager->GetSprite(name)) {
        spr->SetColor(White(alpha));
        spr->Render(x, y);
    }
}

// A key or a mouse button went down in this frame.
bool AnyKeyPressed(CEngine* engine) {
    return engine && engine->m_pHGE && engine->m_pHGE->Input_GetKey() != 0;
}
}  // namespace

// ---- load screen

CLoadScreen::CLoadScreen() : CScreenEntity("LoadScreen"), m_nStep(1) {
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlayMusic("Track01");
    g_ConfirmExit = 0;  // the window closes without a question until the studio logo is over
    SetAlpha(0.5f);
    Show();
}

void CLoadScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    // A dying screen is still updated while it fades, and must not create a second logo.
    if (m_bDieAfterFade) return;
    // Steps 1 to 10 load groups 101 to 110. The tenth update loads the last group and goes on to
    // the logo in the same call.
    if (m_pEngine && m_pEngine->m_pResourceManager) m_pEngine->m_pResourceManager->Precache(m_nStep + 100);
    if (m_nStep < 10) {
        ++m_nStep;
        return;
    }
    CDistrLogoScreen* logo = new CDistrLogoScreen;
    logo->SetLayer(1.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(logo);
    Kill();
}

void CLoadScreen::Render() {
    hgeFont* font = GetWidgetFont(m_pEngine);
    if (!font) return;
    const char* text = GetWidgetString(m_pEngine, "LOADING");
    font->SetColor(White(GetAbsAlpha()));
    // Step 3 shows 30%. A missing string becomes an empty one, since %s must not get a null
    // pointer.
    font->printf(400, 280, HGETEXT_CENTER, "%s %d%%", text ? text : "", m_nStep * 10);
    font->SetColor(0xFFFFFFFF);
}

// ---- publisher logo

CDistrLogoScreen::CDistrLogoScreen() : CScreenEntity("DistrLogoScreen"), m_fTime(0) {
    SetAlpha(0.2f);
    Show();
}

void CDistrLogoScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    if (m_bDieAfterFade) return;
    m_fTime += dt;
    // The time must exceed the limit: at exactly 3.0 seconds the logo stays for one more update.
    if (!AnyKeyPressed(m_pEngine) && !(m_fTime > kLogoTime)) return;
    CStudioLogoScreen* logo = new CStudioLogoScreen;
    logo->SetLayer(1.0f);
    if (m_pEngine && m_pEngine->m_pEntityManager) m_pEngine->m_pEntityManager->Add(logo);
    Kill();
}

void CDistrLogoScreen::Render() {
    DrawSpriteAt(m_pEngine, "DistrLogo", GetAbsAlpha(), 400, 300);
}

// ---- studio logo

CStudioLogoScreen::CStudioLogoScreen()
    : CScreenEntity("StudioLogoScreen"), m_pBackSprite(new hgeSprite(0, 0, 0, 1, 1)), m_fTime(0) {
    SetAlpha(0.2f);
    Show();
}

CStudioLogoScreen::~CStudioLogoScreen() {
    // The quad is a plain sprite and no entity, so the screen frees it itself.
    delete m_pBackSprite;
}

void CStudioLogoScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    if (m_bDieAfterFade) return;
    m_fTime += dt;
    if (!AnyKeyPressed(m_pEngine) && !(m_fTime > kLogoTime)) return;
    // Set before the menu opens, so closing the window asks for confirmation from there on.
    g_ConfirmExit = 1;
    OpenMainMenu();
    Kill();
}

void CStudioLogoScreen::Render() {
    const float alpha = GetAbsAlpha();
    m_pBackSprite->SetColor(White(alpha));
    // The 1 by 1 quad is stretched to 800 by 600 and drawn first, as a white ground that fades
    // together with the logo.
    m_pBackSprite->RenderStretch(0, 0, 800, 600);
    DrawSpriteAt(m_pEngine, "StudioLogo", alpha, 400, 300);
}

}  // namespace CORVFramework
