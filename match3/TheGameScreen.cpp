/*
 * Builds and draws the panel beside the board and passes reports on to the play screen. The
 * constructor makes the MENU button and the clock as children, while the field comes later through
 * m_pField, which the clock reads as well. Button and field events arrive here as listener calls
 * and go on to m_pListener, which may be null. Render takes its figures from the game data at each
 * frame, so nothing has to be told when lives or score change.
 */
#include "match3/TheGameScreen.h"

#include <string>

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/GameData.h"
#include "framework/StringManager.h"
#include "match3/TimeIcon.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

// The engine pointer must already be valid here, since both children are added to its entity
// manager at once. The field stays null until it is created.
CTheGameScreen::CTheGameScreen(const std::string& name, CTheGameListener* listener)
    : m_pGameData(GetGameData()),
      m_pField(nullptr),
      m_pTimeIcon(nullptr),
      m_pMenuButton(nullptr),
      m_pListener(listener),
      m_bShowLevelInfo(1) {
    m_sName = name;

    // OnButtonPressed compares against this name, so the two must change together.
    m_pMenuButton = new CButtonEntity("MN", this);
    m_pMenuButton->SetParent(this);
    m_pMenuButton->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    m_pMenuButton->m_sCaption = "MENU";
    m_pMenuButton->SetPos(110.0f, 570.0f);
    m_pMenuButton->SetDepth(1.0f);
    m_pMenuButton->SetSize(110.0f, 40.0f);
    m_pMenuButton->m_nHotKey = 27;  // Escape
    m_pEngine->m_pEntityManager->Add(m_pMenuButton);

    // The clock gets the screen and not the field, because the field does not exist yet and can be
    // closed while the clock lives on.
    m_pTimeIcon = new CTimeIcon(this);
    m_pTimeIcon->SetParent(this);
    m_pTimeIcon->SetPos(105.0f, 337.0f);
    m_pTimeIcon->SetLayer(3.0f);
    m_pEngine->m_pEntityManager->Add(m_pTimeIcon);
}

CTheGameScreen::~CTheGameScreen() {}

void CTheGameScreen::Resume() {
    m_bPaused = 0;
    if (m_pMenuButton) m_pMenuButton->Resume();
}

void CTheGameScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    if (m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("BtnOver");
}

void CTheGameScreen::OnButtonPressed(const std::string& name) {
    if (m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("BtnPress");
    // Any button makes the sound, but only this name reaches the listener.
    if (name == "MN" && m_pListener) m_pListener->OnMenuButton();
}

void CTheGameScreen::OnFieldClosed() {
    // The field is killed and the pointer cleared before the listener hears of it. A field that
    // the listener creates in its callback is thus not lost, and the clock does not read a closed
    // one.
    if (m_pField) m_pField->Kill();
    m_pField = nullptr;
    if (m_pListener) m_pListener->OnFieldClosed();
}

void CTheGameScreen::OnFieldWon() {
    if (m_pListener) m_pListener->OnLevelComplete();
}

void CTheGameScreen::OnFieldLost(const std::string& reasonKey) {
    if (m_pListener) m_pListener->OnLifeLost(reasonKey);
}

void CTheGameScreen::OnFieldGameOver() {
    if (m_pListener) m_pListener->OnGameOver();
}

void CTheGameScreen::OnTimeBonusDone() {
    if (m_pListener) m_pListener->OnTimeBonusDone();
}

namespace {

// The level line's box at the top of the panel: 170 pixels about x = 115, less its round corners.
const float kLevelLineRoom = 156.0f;

// Scales a full alpha k by the screen's own alpha a: 200 at a = 0.5 gives 100.
DWORD WithAlpha(float a, float k, int r, int g, int b) { return ARGB((int)(a * k), r, g, b); }

// A name without a sprite draws nothing, so a lacking picture does not stop the rest of the panel.
void DrawSprite(hgeResourceManager* rm, const char* name, DWORD colour, float x, float y) {
    if (hgeSprite* spr = rm->GetSprite(name)) {
        spr->SetColor(colour, -1);
        spr->Render(x, y);
    }
}

}  // namespace

void CTheGameScreen::Render() {
    if (!m_pEngine->m_pResourceManager) return;
    hgeResourceManager* rm = m_pEngine->m_pResourceManager;
    CGameData* data = m_pGameData;
    const SProgressRecord& progress = data->m_Progress;
    const float a = GetAbsAlpha();
    const DWORD white = WithAlpha(a, 255.0f, 255, 255, 255);
    hgeFont* font = rm->GetFont("Main");

    // Drawn first, because everything after it lies on top.
    DrawSprite(rm, "Columns", white, 400.0f, 300.0f);

    // The flag hides only the level line and the artefact; lives, puzzle pieces and score are
    // drawn regardless.
    if (m_bShowLevelInfo) {
        // No level line without a level to name.
        if (font && data->m_pCurrentLocation && data->m_pCurrentLocation->GetCurrentLevel()) {
            const std::string levelName = data->GetCurrentLevelName();
            const char* label = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString("LEVEL_") : nullptr;
            const std::string line = std::string(label ? label : "") + " " + levelName;
            // A long name is drawn smaller, about its middle, so that it stays inside
            // the name box at the top of the panel.
            const float scale = font->GetScale();
            const float width = font->GetStringWidth(line.c_str(), false);
            const float fit = width > kLevelLineRoom ? kLevelLineRoom / width : 1.0f;
            // Moves the line down by half the height it loses, which keeps its middle in place.
            // With a height of 40, scale 1 and fit 0.75, y is 20 + 40 * 0.25 / 2 = 25.
            const float y = 20.0f + font->GetHeight() * scale * (1.0f - fit) / 2.0f;
            font->SetColor(white);
            font->SetScale(scale * fit);
            font->Render(115.0f, y, HGETEXT_CENTER, line.c_str());
            // The font is shared with the texts below, which would otherwise be drawn small too.
            font->SetScale(scale);
        }
        if (const SArtefactRecord* current = data->GetCurrentArtefact()) {
            const SArtefactRecord& artefact = *current;
            // The whole artefact is drawn fainter, at alpha 200, and the parts already placed go
            // over it at full strength.
            DrawSprite(rm, artefact.name.c_str(), WithAlpha(a, 200.0f, 255, 255, 255), artefact.x, artefact.y);
            int shown = progress.partsPlaced;
            // The saved count may exceed the parts of this artefact; the limit keeps the loop
            // inside the list. Parts are placed relative to the artefact's position.
            if (shown > (int)artefact.parts.size()) shown = (int)artefact.parts.size();
            for (int i = 0; i < shown; ++i) {
                const SArtefactPartRecord& part = artefact.parts[i];
                DrawSprite(rm, part.texture.c_str(), white, artefact.x + part.x, artefact.y + part.y);
            }
        }
    }

    DrawSprite(rm, "Heart", white, 55.0f, 395.0f);
    if (font) {
        font->SetColor(white);
        font->printf(100.0f, 375.0f, HGETEXT_LEFT, "x %d", progress.lives);
    }

    DrawSprite(rm, "Puzzle", white, 55.0f, 450.0f);
    if (font) {
        font->SetColor(WithAlpha(a, 255.0f, 130, 255, 130));
        // The index is used only when a next puzzle is found; otherwise the panel shows 0/0 and
        // the table is not read.
        int next = 0;
        if (data->FindNextPuzzle(&next))
            font->printf(100.0f, 430.0f, HGETEXT_LEFT, "%d/%d", progress.puzzlePieces, CGameData::PIECES_PER_PUZZLE[next]);
        else
            font->printf(100.0f, 430.0f, HGETEXT_LEFT, "0/0");
    }

    DrawSprite(rm, "Money", white, 55.0f, 505.0f);
    if (font) {
        font->SetColor(WithAlpha(a, 255.0f, 255, 255, 150));
        font->printf(100.0f, 485.0f, HGETEXT_LEFT, "%d", progress.score);
        // Leaves the shared font opaque white, so that text drawn later without setting a colour
        // is not tinted or faded.
        font->SetColor(0xFFFFFFFF);
    }
}

}  // namespace CORVFramework
