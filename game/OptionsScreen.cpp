/*
 * Lets the player change sound, music, window mode, language and cursor, with each change taking
 * effect at once. The values live in m_Settings, and the settings file gets them when OK is
 * pressed; CANCEL reads the file again and applies what it says, which undoes the changes. Opening
 * the screen runs the same LoadSettings, but there the window mode in use wins over the file and
 * is written to it. Update keeps the window mode in step with the engine afterwards.
 */
#include "game/OptionsScreen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "framework/AudioManager.h"
#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

const char* const kDefaultLanguage = "data\\Text\\English.txt";
// Row positions relative to the window. The labels in Render sit 25 above these values and the
// volume bars 10 above, so moving a row means changing them all.
const float kArrowY[COptionsScreen::kRows] = {-140.0f, -80.0f, -20.0f, 40.0f, 100.0f};

// A volume from the settings file, held to 0..1.
float ClampVolume(float v)
{
    if (!(v >= 0.0f))  // also NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// The test comes before the subtraction, so a volume of one step or less goes straight to 0 and
// never below. StepUp does the same at 1, which also removes small rounding errors at both ends.
float StepDown(float v) { return v > COptionsScreen::kVolumeStep ? v - COptionsScreen::kVolumeStep : 0.0f; }
float StepUp(float v) { return v < 1.0f - COptionsScreen::kVolumeStep ? v + COptionsScreen::kVolumeStep : 1.0f; }

const char* Text(CEngine* engine, const char* key)
{
    return engine->m_pStringManager ? engine->m_pStringManager->GetString(key) : nullptr;
}

// The table's own language number ("ID"); 0 when it has none or it is no number.
int TableLanguageId(CEngine* engine)
{
    const char* id = Text(engine, "ID");
    if (!id)
        return 0;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(id, &end, 10);
    // Only the start of the text must be a number: "12" and "12x" both give 12, while "abc", "-1"
    // and "10000" give 0.
    if (end == id || errno == ERANGE || n < 0 || n > 9999)
        return 0;
    return (int)n;
}

CButtonEntity* MakeButton(CEntity* parent, CButtonListener* listener, const char* name, const char* texture, float w,
                          float h, float x, float y)
{
    CButtonEntity* b = new CButtonEntity(name, listener);
    b->SetParent(parent);
    b->SetSprites(texture, 0.0f, 0.0f, w, h);
    b->SetPos(x, y);
    b->SetDepth(1.0f);
    return b;
}

}  // namespace

// The half above 20 absorbs rounding before the cast cuts off the fraction. A volume of 0.8 gives
// 16.4, so 16 segments, and 0.7999 still gives 16, where a factor of 20 would give 15.
int COptionsScreen::LitSegments(float volume)
{
    const float lit = ClampVolume(volume) * 20.5f;
    return lit >= (float)kSegments ? kSegments : (int)lit;
}

// Looks up the number, written as text, as a key in the "LANGUAGES" section, so language 3 reads
// the key "3". A missing entry gives the default file.
std::string COptionsScreen::LanguageFile(int language)
{
    char number[16];
    std::snprintf(number, sizeof number, "%d", language);
    const char* path = g_Engine->m_pHGE->Ini_GetString("LANGUAGES", number, kDefaultLanguage);
    return path ? path : kDefaultLanguage;
}

COptionsScreen::COptionsScreen(const std::string& name)
    : CScreenEntity(name), m_pWindow(nullptr), m_pBarSprite(nullptr), m_pOkButton(nullptr), m_pCancelButton(nullptr)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;

    m_pWindow = new CWindowEntity();
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(400.0f, 280.0f);
    m_pWindow->SetDepth(-1.0f);
    m_pWindow->SetSize(660.0f, 500.0f);
    m_pWindow->SetSprite("Window02");
    em->Add(m_pWindow);

    m_pOkButton = MakeButton(m_pWindow, this, "OK", "Button", 144.0f, 57.0f, -170.0f, 170.0f);
    m_pOkButton->m_sCaption = "OK";
    m_pOkButton->SetSize(110.0f, 40.0f);
    m_pOkButton->m_nHotKey = 13;  // Enter
    em->Add(m_pOkButton);
    m_pCancelButton = MakeButton(m_pWindow, this, "CANCEL", "Button", 144.0f, 57.0f, 170.0f, 170.0f);
    m_pCancelButton->m_sCaption = "CANCEL";
    m_pCancelButton->SetSize(110.0f, 40.0f);
    m_pCancelButton->m_nHotKey = 27;  // Escape
    em->Add(m_pCancelButton);

    // Rows count from 1 in the button names: L1 and R1 are sound, then music, window mode,
    // language and cursor. OnButtonPressed relies on this order.
    for (int i = 0; i < kRows; ++i) {
        const std::string row = std::to_string(i + 1);
        m_pLeftArrows[i] = MakeButton(m_pWindow, this, ("L" + row).c_str(), "ButtonArrow", 54.0f, 48.0f, -20.0f, kArrowY[i]);
        m_pLeftArrows[i]->m_fScaleX = -1.0f;  // the same arrow, pointing left
        m_pLeftArrows[i]->SetSize(50.0f, 40.0f);
        m_pRightArrows[i] = MakeButton(m_pWindow, this, ("R" + row).c_str(), "ButtonArrow", 54.0f, 48.0f, 260.0f, kArrowY[i]);
        m_pRightArrows[i]->SetSize(50.0f, 40.0f);
    }
    for (CButtonEntity* b : m_pLeftArrows)
        em->Add(b);
    for (CButtonEntity* b : m_pRightArrows)
        em->Add(b);

    // Texture 0 makes this a plain coloured rectangle, drawn once per bar segment. It is no
    // entity, so the destructor has to delete it.
    m_pBarSprite = new hgeSprite(0, 0.0f, 0.0f, 8.0f, 20.0f);

    em->PushScreen(this);
    LoadSettings(true);
    SetAlpha(0.0f);
    Show();
}

COptionsScreen::~COptionsScreen()
{
    delete m_pBarSprite;
}

// Reads the settings file into m_Settings and applies the result. With followEngine true, on
// opening, a differing window mode in the file is replaced by the one in use; with false, on
// CANCEL, the engine is switched back to the mode in the file.
void COptionsScreen::LoadSettings(bool followEngine)
{
    HGE* hge = m_pEngine->m_pHGE;
    SOptionsRecord& s = m_Settings;
    s.soundVolume = ClampVolume(hge->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f));
    s.musicVolume = ClampVolume(hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f));
    s.windowed = hge->Ini_GetInt("SYSTEM", "Windowed", 1) != 0 ? 1 : 0;
    s.sysCursor = hge->Ini_GetInt("SYSTEM", "SysCursor", 1) != 0 ? 1 : 0;

    // On opening, the setting follows the mode actually in use.
    const int engineWindowed = hge->System_GetState(HGE_WINDOWED) ? 1 : 0;
    if (followEngine && engineWindowed != s.windowed) {
        hge->Ini_SetInt("SYSTEM", "Windowed", engineWindowed);
        s.windowed = engineWindowed;
    }

    s.language = hge->Ini_GetInt("SYSTEM", "Language", 0);
    s.languageFile = LanguageFile(s.language);

    if (m_pEngine->m_pAudioManager) {
        m_pEngine->m_pAudioManager->SetSoundVolume(s.soundVolume);
        m_pEngine->m_pAudioManager->SetMusicVolume(s.musicVolume);
    }
    // After the step above has followed the engine the two are equal, so a switch happens here
    // only on CANCEL.
    if (engineWindowed != s.windowed)
        hge->System_SetState(HGE_WINDOWED, s.windowed != 0);
    // The engine's flag hides the system cursor, so it is the opposite of the setting.
    hge->System_SetState(HGE_HIDEMOUSE, s.sysCursor == 0);
    if (m_pEngine->m_pStringManager && !m_pEngine->m_pStringManager->TryLoad(s.languageFile.c_str()))
        hge->System_Log("-WARNING: language %d (%s) can't be read; the texts stay as they are", s.language,
                        s.languageFile.c_str());
}

// Loads the table first and records the number and file only afterwards, so a language that can't
// be read leaves the settings as they were.
void COptionsScreen::ApplyLanguage(int language)
{
    const std::string file = LanguageFile(language);
    if (m_pEngine->m_pStringManager && !m_pEngine->m_pStringManager->TryLoad(file.c_str())) {
        m_pEngine->m_pHGE->System_Log("-WARNING: language %d (%s) can't be read; the texts stay as they are",
                                      language, file.c_str());
        return;
    }
    m_Settings.language = language;
    m_Settings.languageFile = file;
}

void COptionsScreen::Close()
{
    Kill();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

void COptionsScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void COptionsScreen::OnButtonPressed(const std::string& name)
{
    PlayButtonPress();
    HGE* hge = m_pEngine->m_pHGE;
    CAudioManager* audio = m_pEngine->m_pAudioManager;
    SOptionsRecord& s = m_Settings;
    if (name == "OK") {
        hge->Ini_SetFloat("SYSTEM", "SoundVolume", s.soundVolume);
        hge->Ini_SetFloat("SYSTEM", "MusicVolume", s.musicVolume);
        hge->Ini_SetInt("SYSTEM", "Windowed", s.windowed);
        hge->Ini_SetInt("SYSTEM", "SysCursor", s.sysCursor);
        // Saves the number that the loaded table gives for itself, not s.language; a table without
        // a usable "ID" saves 0.
        hge->Ini_SetInt("SYSTEM", "Language", TableLanguageId(m_pEngine));
        Close();
    } else if (name == "CANCEL") {
        LoadSettings(false);
        Close();
    } else if (name == "L1" || name == "R1") {
        // The first letter gives the direction, so one branch serves both arrows of a row.
        s.soundVolume = name[0] == 'L' ? StepDown(s.soundVolume) : StepUp(s.soundVolume);
        if (audio)
            audio->SetSoundVolume(s.soundVolume);
    } else if (name == "L2" || name == "R2") {
        s.musicVolume = name[0] == 'L' ? StepDown(s.musicVolume) : StepUp(s.musicVolume);
        if (audio)
            audio->SetMusicVolume(s.musicVolume);
    } else if (name == "L3" || name == "R3") {
        // With two states both arrows do the same. If the switch does not take, Update sets the
        // value back to the real mode.
        s.windowed = s.windowed ? 0 : 1;
        hge->System_SetState(HGE_WINDOWED, s.windowed != 0);
    } else if (name == "L4") {
        if (s.language > 0)
            ApplyLanguage(s.language - 1);
    } else if (name == "R4") {
        // "LID" is the highest language number that can be reached; when it is missing the limit
        // is 0. The list does not wrap around at either end.
        if (s.language < hge->Ini_GetInt("LANGUAGES", "LID", 0))
            ApplyLanguage(s.language + 1);
    } else if (name == "L5" || name == "R5") {
        s.sysCursor = s.sysCursor ? 0 : 1;
        hge->System_SetState(HGE_HIDEMOUSE, s.sysCursor == 0);
    }
}

void COptionsScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    // The mode can change under the screen (a failed switch, the window manager).
    const int engineWindowed = m_pEngine->m_pHGE->System_GetState(HGE_WINDOWED) ? 1 : 0;
    // Changes the setting but not the file, so a later OK saves the mode really in use.
    if (m_Settings.windowed != engineWindowed)
        m_Settings.windowed = engineWindowed;
}

void COptionsScreen::OnActivate()
{
    m_pWindow->Resume();
}

void COptionsScreen::OnDeactivate()
{
    m_pWindow->Pause();
}

// Draws in two passes: first the whole row in the paler colour, then the lit segments again on
// top. Segments are 8 wide and 10 apart, which leaves gaps of 2. With lit at 0 the second pass
// draws nothing.
void COptionsScreen::DrawVolumeBar(float x, float y, int lit)
{
    if (lit > kSegments)
        lit = kSegments;
    const float a = GetAbsAlpha();
    m_pBarSprite->SetColor(ARGB((int)(150.0f * a), 0xBE, 0x6E, 0x46));
    for (int i = 0; i < kSegments; ++i)
        m_pBarSprite->Render(x + 10.0f * i, y);
    m_pBarSprite->SetColor(ARGB((int)(200.0f * a), 0x8C, 0x3C, 0x14));
    for (int i = 0; i < lit; ++i)
        m_pBarSprite->Render(x + 10.0f * i, y);
}

void COptionsScreen::Render()
{
    const float x = m_pWindow->GetAbsX(), y = m_pWindow->GetAbsY();
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    if (font) {
        font->SetColor(ARGB((int)(255.0f * GetAbsAlpha()), 255, 255, 255));
        // A key with no text is skipped, and the other labels are still drawn.
        auto text = [&](float tx, float ty, int align, const char* key) {
            if (const char* t = Text(m_pEngine, key))
                font->Render(tx, ty, align, t);
        };
        text(x, y - 230.0f, HGETEXT_CENTER, "OPTIONS");
        text(x - 70.0f, y - 165.0f, HGETEXT_RIGHT, "SOUNDVOLUME");
        text(x - 70.0f, y - 105.0f, HGETEXT_RIGHT, "MUSICVOLUME");
        text(x - 70.0f, y - 45.0f, HGETEXT_RIGHT, "VIDEOMODE");
        text(x - 70.0f, y + 15.0f, HGETEXT_RIGHT, "INTLANGUAGE");
        text(x - 70.0f, y + 75.0f, HGETEXT_RIGHT, "SYSCURSOR");
        text(x + 120.0f, y - 45.0f, HGETEXT_CENTER, m_Settings.windowed ? "WINDOWED" : "FULLSCREEN");
        text(x + 120.0f, y + 15.0f, HGETEXT_CENTER, "LANGUAGE");
        text(x + 120.0f, y + 75.0f, HGETEXT_CENTER, m_Settings.sysCursor ? "YES" : "NO");
    }
    // The bars use their own sprite, so they appear even when the font is missing.
    DrawVolumeBar(x + 20.0f, y - 150.0f, LitSegments(m_Settings.soundVolume));
    DrawVolumeBar(x + 20.0f, y - 90.0f, LitSegments(m_Settings.musicVolume));
    if (font)
        font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
