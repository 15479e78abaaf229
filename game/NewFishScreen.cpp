/*
 * Announces a creature in two stages. The constructor puts an effector on the window that moves
 * and scales it from the given point to the middle, while the creature and OK stay hidden. Update
 * watches the effector, and when it has finished or been interrupted, drops it and shows both.
 * m_pFlyIn is the shared sign of the stage: while it is set, Render draws the panel but no text.
 */
#include "game/NewFishScreen.h"

#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/Creatures.h"
#include "game/WidgetSounds.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

CNewFishScreen::CNewFishScreen(unsigned kind, float x, float y)
    : CScreenEntity("NFScreen"), m_pWindow(nullptr), m_pOkButton(nullptr), m_pCreature(nullptr), m_pFlyIn(nullptr) {
    CEntityManager* em = m_pEngine->m_pEntityManager;

    m_pWindow = new CWindowEntity();
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(400.0f, 300.0f);
    m_pWindow->SetDepth(1.0f);
    m_pWindow->SetSize(420.0f, 360.0f);
    em->Add(m_pWindow);

    m_pOkButton = new CButtonEntity("1", this);
    m_pOkButton->SetParent(m_pWindow);
    m_pOkButton->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    m_pOkButton->m_sCaption = "OK";
    m_pOkButton->SetPos(0.0f, 85.0f);
    m_pOkButton->SetDepth(1.0f);
    m_pOkButton->SetSize(110.0f, 40.0f);
    m_pOkButton->Hide();  // its hot key still answers during the fly-in
    m_pOkButton->m_nHotKey = 27;  // Escape
    em->Add(m_pOkButton);

    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();

    m_pCreature = new CAnimEntity();
    m_pCreature->SetParent(m_pWindow);
    SetCreatureAnimation(m_pCreature, kind);
    m_pCreature->SetPos(0.0f, 10.0f);
    m_pCreature->SetDepth(1.0f);
    // The creature may have no animation after the call above, so the pointer is tested first.
    if (m_pCreature->m_pAnimation) m_pCreature->m_pAnimation->Play();
    m_pCreature->Hide();
    em->Add(m_pCreature);

    m_pFlyIn = new CAnimationEffector();
    m_pFlyIn->SetParent(m_pWindow);
    m_pFlyIn->m_nFlags = 0;
    // Three tracks with two keys each: at time 0 the window has scale 0 at (x, y), at kFlyInTime
    // it has scale 1 at (400, 300). The last position repeats the one given to SetPos above, so
    // change both together.
    m_pFlyIn->AddKey(TRACK_SCALE, 0.0f, 0.0f);
    m_pFlyIn->AddKey(TRACK_X, 0.0f, x);
    m_pFlyIn->AddKey(TRACK_Y, 0.0f, y);
    m_pFlyIn->AddKey(TRACK_SCALE, kFlyInTime, 1.0f);
    m_pFlyIn->AddKey(TRACK_X, kFlyInTime, 400.0f);
    m_pFlyIn->AddKey(TRACK_Y, kFlyInTime, 300.0f);
    m_pFlyIn->Play();
    em->Add(m_pFlyIn);

    if (m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("FshFind");
}

CNewFishScreen::~CNewFishScreen() {}

void CNewFishScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    // Null once the fly-in is over, so the step below runs a single time.
    if (!m_pFlyIn) return;
    // Done at its end, or cut short where it is when another screen covers the window.
    if (m_pFlyIn->m_bPaused || m_pWindow->IsPausedRecursive()) {
        m_pFlyIn->Kill();
        // Cleared right after Kill, so that the effector is not used again and Render starts to
        // draw the message.
        m_pFlyIn = nullptr;
        m_pCreature->Show();
        m_pOkButton->Show();
    }
}

void CNewFishScreen::OnActivate() {
    if (m_pWindow) m_pWindow->Resume();
    if (IsHiddenRecursive()) Show();
}

void CNewFishScreen::OnDeactivate() {
    if (m_pWindow) m_pWindow->Pause();
}

void CNewFishScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    PlayButtonOver();
}

// Each press makes the sound, but only "1" closes the window.
void CNewFishScreen::OnButtonPressed(const std::string& name) {
    PlayButtonPress();
    if (name != "1") return;
    m_pEngine->m_pEntityManager->RemoveScreen(this);
    Kill();
}

void CNewFishScreen::Render() {
    const float a = GetAbsAlpha();
    const DWORD white = ARGB((int)(a * 255.0f), 255, 255, 255);
    const float wx = m_pWindow->GetAbsX(), wy = m_pWindow->GetAbsY();
    hgeResourceManager* rm = m_pEngine->m_pResourceManager;
    if (!rm) return;
    if (hgeSprite* panel = rm->GetSprite("Window04")) {
        panel->SetColor(white);
        // The window entity has no sprite, so the panel borrows its position and scale and grows
        // along with it.
        panel->RenderEx(wx, wy, 0.0f, m_pWindow->m_fScaleX, m_pWindow->m_fScaleY);
    }
    // The text is drawn at a fixed size and would not fit the window while it grows, so it waits
    // for the end.
    if (m_pFlyIn) return;
    hgeFont* font = rm->GetFont("Main");
    const char* text = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString("MSG_FISH_OPEN") : nullptr;
    if (!font || !text) return;
    font->SetColor(white);
    font->printf(wx, wy - 100.0f, HGETEXT_CENTER, "%s", text);
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
