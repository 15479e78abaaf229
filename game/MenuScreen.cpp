/*
 * Builds the main menu, pushes it on the screen stack and sorts what its widgets report by their
 * names. A press opens another screen, starts play or raises a question; OnAnswer and OnTextAnswer
 * then finish what the question began, told apart by its key. OnDeactivate and OnActivate keep
 * m_bCovered, which stops Update from adding a name prompt while another screen is on top. When
 * play starts, the menu leaves the stack first, then the next screen is made, and Leave comes
 * last.
 */
#include "game/MenuScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/RefTextEntity.h"
#include "framework/SpriteEntity.h"
#include "framework/StringManager.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "game/CreditsScreen.h"
#include "game/MenuBGScreen.h"
#include "game/OptionsScreen.h"
#include "game/PlayScreen.h"
#include "game/PlayersScreen.h"
#include "game/ScoresScreen.h"
#include "game/ScreenFlow.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

// Copies the format one character at a time and swaps in the name at the first "%s", so "Hi %s,
// %s" with "Kim" gives "Hi Kim, %s". A null format gives an empty string. A '%' at the very end is
// copied as it is, since p[1] is then the terminator.
std::string FormatWelcome(const char* format, const std::string& name)
{
    std::string out;
    if (!format)
        return out;
    bool placed = false;
    for (const char* p = format; *p; ++p) {
        if (!placed && p[0] == '%' && p[1] == 's') {
            out += name;
            placed = true;
            // Steps onto the 's'; the loop's own increment then moves past it.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

namespace {

// The button is returned without being added to the entity manager, so the caller can still change
// it, as the constructor does with the hot key of EXIT. The name is the string that
// OnButtonPressed compares.
CButtonEntity* MakeMenuButton(CEntity* menu, CButtonListener* listener, const char* name, const char* caption, float y)
{
    CButtonEntity* b = new CButtonEntity(name, listener);
    b->SetParent(menu);
    b->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    b->m_sCaption = caption;
    b->SetPos(90.0f, y);
    b->SetDepth(1.0f);
    b->SetSize(110.0f, 40.0f);
    return b;
}

// Like MakeMenuButton, this leaves adding the sprite to the caller, which lets AddGlow set alpha
// and scale first.
CSpriteEntity* MakeDecoration(CEntity* menu, const char* texture, float w, float h, float x, float y, float depth)
{
    CSpriteEntity* s = new CSpriteEntity();
    s->SetParent(menu);
    s->SetSprite(texture, 0.0f, 0.0f, w, h);
    s->SetPos(x, y);
    s->SetDepth(depth);
    return s;
}

// A glow turning around the pearl; the sprite's scale is set before the
// effector is attached, as the effector takes it as its base.
void AddGlow(CEntityManager* em, CEntity* menu, float scale, float rotationSpeed)
{
    // Same point as the pearl, with a depth between the mermaid's 2.0 and the pearl's 3.0.
    CSpriteEntity* shock = MakeDecoration(menu, "Shock", 128.0f, 128.0f, 548.0f, 200.0f, 2.5f);
    shock->SetAlpha(0.3f);
    shock->m_fScaleX = shock->m_fScaleY = scale;
    em->Add(shock);
    CGlowEffector* glow = new CGlowEffector();
    glow->m_fRotationSpeed = rotationSpeed;
    glow->m_fPulseSpeed = 0.4f;
    glow->SetParent(shock);
    em->Add(glow);
}

// Draws the menu's version line at its own depth.
class CVersionLine : public CEntity {
public:
    explicit CVersionLine(CMenuScreen* menu) : m_pMenu(menu) {}
    void Render() override { m_pMenu->RenderVersion(); }

private:
    // Not owned: the menu makes this entity, passes itself in and is also its parent.
    CMenuScreen* m_pMenu;
};

}  // namespace

CMenuScreen::CMenuScreen(const std::string& name)
    : CScreenEntity(name), m_pBackground(nullptr), m_pPlayerLink(nullptr), m_pPlayButton(nullptr),
      m_pScoresButton(nullptr), m_pOptionsButton(nullptr), m_pCreditsButton(nullptr), m_pExitButton(nullptr),
      m_pEye(nullptr), m_pVersionLine(nullptr), m_fBlinkTime(0.0f), m_bCovered(0)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;

    // The background does not get the menu as its parent, so it stays when the menu hides, and
    // Leave has to kill it separately.
    m_pBackground = new CMenuBGScreen("MenuBGScreen");
    m_pBackground->SetAlpha(0.0f);
    m_pBackground->Show();
    m_pBackground->SetLayer(0.0f);
    em->Add(m_pBackground);

    m_pPlayerLink = new CRefTextEntity("0", this);
    m_pPlayerLink->SetParent(this);
    m_pPlayerLink->m_sCaption = "IFNOTYOU";
    m_pPlayerLink->SetPos(150.0f, 50.0f);
    m_pPlayerLink->SetDepth(1.0f);
    m_pPlayerLink->SetSize(350.0f, 20.0f);
    m_pPlayButton = MakeMenuButton(this, this, "1", "PLAY", 120.0f);
    m_pScoresButton = MakeMenuButton(this, this, "2", "SCORES", 190.0f);
    m_pOptionsButton = MakeMenuButton(this, this, "3", "OPTIONS", 260.0f);
    m_pCreditsButton = MakeMenuButton(this, this, "4", "CREDITS", 330.0f);
    m_pExitButton = MakeMenuButton(this, this, "5", "EXIT", 400.0f);
    m_pExitButton->m_nHotKey = 27;  // Escape
    em->Add(m_pPlayerLink);
    em->Add(m_pPlayButton);
    em->Add(m_pScoresButton);
    em->Add(m_pOptionsButton);
    em->Add(m_pCreditsButton);
    em->Add(m_pExitButton);

    em->Add(MakeDecoration(this, "TitleLogo", 454.0f, 300.0f, 400.0f, 410.0f, 4.0f));
    em->Add(MakeDecoration(this, "Mermaid", 390.0f, 600.0f, 700.0f, 300.0f, 2.0f));
    // The two glows differ in size and have rotation speeds of opposite sign, so they turn against
    // each other.
    AddGlow(em, this, 1.0f, 0.3f);
    AddGlow(em, this, 1.5f, -0.3f);
    em->Add(MakeDecoration(this, "MermaidPearl", 32.0f, 32.0f, 548.0f, 200.0f, 3.0f));
    m_pEye = MakeDecoration(this, "MermaidEye", 54.0f, 30.0f, 641.0f, 183.0f, 3.0f);
    m_pEye->Hide();
    em->Add(m_pEye);
    m_pVersionLine = new CVersionLine(this);
    m_pVersionLine->SetParent(this);
    m_pVersionLine->SetDepth(5.0f);
    em->Add(m_pVersionLine);

    // The widgets are built before the push because OnActivate and OnDeactivate use their pointers
    // without a null check.
    em->PushScreen(this);
    SetAlpha(0.4f);
    Show();
}

CMenuScreen::~CMenuScreen() = default;

// Hides the menu but leaves it alive and on the stack, so that OnActivate can show it again later.
void CMenuScreen::OpenOver(CScreenEntity* screen, float layer)
{
    screen->SetLayer(layer);
    m_pEngine->m_pEntityManager->Add(screen);
    Hide();
}

// Does not touch the screen stack itself; both callers call RemoveScreen before they get here.
// Clearing the pointer keeps a second call from killing the background again.
void CMenuScreen::Leave()
{
    if (m_pBackground)
        m_pBackground->Kill();
    m_pBackground = nullptr;
    Kill();
}

void CMenuScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CMenuScreen::OnButtonPressed(const std::string& name)
{
    PlayButtonPress();
    CEntityManager* em = m_pEngine->m_pEntityManager;
    CGameData* data = m_pGameData;
    if (name == "0") {
        OpenOver(new CPlayersScreen("PlayersScreen"), 10.0f);
    } else if (name == "1") {
        SPlayerRecord* player = data ? data->m_pCurrentPlayer : nullptr;
        if (!player)
            return;  // the name prompt comes first
        // A nonzero fieldKind marks a saved field. The press then ends with the question, and
        // OnAnswer goes on from there under the key "CONT".
        if (player->fieldKind != 0) {
            CQuestionScreen* question = new CQuestionScreen("CONT", this);
            question->m_sText = "Q_CONTINUE";
            question->SetLayer(15.0f);
            em->Add(question);
            return;
        }
        // With no saved field there is nothing to ask, so the map opens at once.
        em->RemoveScreen(this);
        OpenMap();
        Leave();
    } else if (name == "2") {
        OpenOver(new CScoresScreen("ScoresScreen"), 19.0f);
    } else if (name == "3") {
        OpenOver(new COptionsScreen("OptionsScreen"), 10.0f);
    } else if (name == "4") {
        OpenOver(new CCreditsScreen("CreditsScreen"), 10.0f);
    } else if (name == "5") {
        CQuestionScreen* question = new CQuestionScreen("Q_EXIT", this);
        question->m_sText = "Q_QUIT";
        question->SetLayer(1024.0f);
        em->Add(question);
        // Stays set while the question waits; OnAnswer clears it for yes and for no.
        if (data)
            data->m_bExitAsked = 1;
    }
}

// Takes the yes or no of the two questions raised in OnButtonPressed. For "CONT" both answers
// leave the menu, yes to the play screen and no to the map. For "Q_EXIT" a no just clears the
// asked flag and the menu stays.
void CMenuScreen::OnAnswer(const std::string& key, bool yes)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    CGameData* data = m_pGameData;
    if (key == "CONT") {
        SPlayerRecord* player = data ? data->m_pCurrentPlayer : nullptr;
        if (!player)
            return;
        em->RemoveScreen(this);
        if (yes) {
            CPlayScreen* play = new CPlayScreen("PlayScreen");  // resumes the saved field
            play->SetLayer(1.0f);
            em->Add(play);
        } else {
            // Here data can't be null, because player was read through it.
            player->DropField();  // the saved field is given up
            OpenMap();
            data->ResetRun();
        }
        Leave();
    } else if (key == "Q_EXIT") {
        if (data)
            data->m_bExitAsked = 0;
        if (yes) {
            // Set before OnExit, so the flag already stands when the engine is told to leave.
            if (data)
                data->m_bExitConfirmed = 1;
            m_pEngine->OnExit();
        }
    }
}

// Receives the name typed into the "NP" prompt. An empty or taken name changes nothing, so the
// current player is still missing and Update asks again once the menu is uncovered.
void CMenuScreen::OnTextAnswer(const std::string& key, const std::string& text)
{
    CGameData* data = m_pGameData;
    if (key != "NP" || !data || text.empty() || data->FindPlayer(text))
        return;  // a taken name is refused; the prompt comes back
    data->AddPlayer(text);
    // The new record is looked up by its name; if none were found, the current player would be
    // null and the prompt would return.
    data->m_pCurrentPlayer = data->FindPlayer(text);
}

void CMenuScreen::Update(float dt)
{
    CScreenEntity::Update(dt);

    // A menu that is covered or already dying adds no prompt. Without the m_bCovered test a new
    // prompt would be added on each update until a player exists.
    if (m_pGameData && !m_pGameData->m_pCurrentPlayer && !m_bCovered && !m_bDieAfterFade) {
        CPNameScreen* prompt = new CPNameScreen("NP", this);
        prompt->SetLayer(15.0f);
        m_pEngine->m_pEntityManager->Add(prompt);
    }

    m_fBlinkTime += dt;
    // The timer runs from 0 to kBlinkPeriod and the closed eyes show for its last part, from 2.9
    // to 3.0 s. The reset comes before the test for showing, so the eyes hidden here are not shown
    // again in the same update.
    if (m_fBlinkTime > kBlinkPeriod) {
        m_fBlinkTime = 0.0f;
        m_pEye->Hide();
    }
    if (m_pEye->IsHiddenRecursive() && m_fBlinkTime > kBlinkStart)
        m_pEye->Show();
}

void CMenuScreen::Render()
{
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    if (!font)
        return;
    CStringManager* strings = m_pEngine->m_pStringManager;
    font->SetColor(ARGB((int)(255.0f * GetAbsAlpha()), 255, 255, 255));
    const SPlayerRecord* player = m_pGameData ? m_pGameData->m_pCurrentPlayer : nullptr;
    if (player) {
        if (const char* welcome = strings ? strings->GetString("WELCOME") : nullptr)
            font->Render(10.0f, 0.0f, HGETEXT_LEFT, FormatWelcome(welcome, player->name).c_str());
    }
    // The font is shared with other screens through the resource manager, so its colour goes back
    // to opaque white after use.
    font->SetColor(0xFFFFFFFF);
}

// Called by the CVersionLine child, but it fades with the menu's own alpha. The text "Version"
// with the number "1.2" gives "Version 1.2"; without a table text the number stands alone, and
// without game data the number is empty.
void CMenuScreen::RenderVersion()
{
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    if (!font)
        return;
    CStringManager* strings = m_pEngine->m_pStringManager;
    const char* version = strings ? strings->GetString("VERSION") : nullptr;
    const std::string number = m_pGameData ? m_pGameData->m_sVersion : std::string();
    const std::string line = version ? std::string(version) + " " + number : number;
    font->SetColor(ARGB((int)(255.0f * GetAbsAlpha()), 255, 255, 255));
    font->SetScale(0.8f);
    font->Render(780.0f, 560.0f, HGETEXT_RIGHT, line.c_str());
    // The scale is put back as well, because the welcome line in Render sets a colour but no
    // scale.
    font->SetScale(1.0f);
    font->SetColor(0xFFFFFFFF);
}

// Pauses each widget by itself rather than the whole menu, so the menu's own Update can go on with
// the blink while another screen is on top.
void CMenuScreen::OnDeactivate()
{
    CEntity* widgets[] = {m_pPlayerLink, m_pPlayButton, m_pScoresButton, m_pOptionsButton, m_pCreditsButton, m_pExitButton};
    for (CEntity* w : widgets)
        w->Pause();
    m_bCovered = 1;
}

void CMenuScreen::OnActivate()
{
    CEntity* widgets[] = {m_pPlayerLink, m_pPlayButton, m_pScoresButton, m_pOptionsButton, m_pCreditsButton, m_pExitButton};
    for (CEntity* w : widgets)
        w->Resume();
    // Cleared before the test below. A menu that is fading out to die must not be brought back by
    // the fading test, hence its check of m_bDieAfterFade.
    m_bCovered = 0;
    // Also when the screen above closed before the menu had finished fading out.
    if (IsHiddenRecursive() || (m_bFadingOut && !m_bDieAfterFade))
        Show();
}

}  // namespace CORVFramework
