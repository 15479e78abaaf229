/*
 * Shows the credits over a landscape and settles the player's score before it lets a key lead on
 * to the map. The constructor puts the screen on the stack at zero alpha, and Update waits for the
 * fade-in before it tests the score. OnActivate and OnDeactivate keep m_bCovered, which stops both
 * the scrolling and the key test while the score table lies on top.
 */
#include "game/VictoryScreen.h"

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "game/LandscapeEntity.h"
#include "game/ScreenFlow.h"
#include "gamedata/GameData.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

namespace {

struct SCreditLine {
    float y;       // below the scroll position
    bool heading;  // a role, else a name
    const char* text;
};

// The last y plus kScrollEnd must stay above the screen's top edge: 1025 - 1200 is -175. A longer
// list needs a lower kScrollEnd, or its end is cut off.
const SCreditLine kCredits[] = {
    {290, true, "Producer"},
    {320, false, "Maren Tidewell"},
    {380, true, "Creative director"},
    {405, true, "&"},
    {430, true, "Project manager"},
    {465, false, "Oskar Brinemoor"},
    {525, true, "Artist"},
    {555, false, "Liesl Corrander"},
    {580, false, "Tomas Reefholt"},
    {640, true, "Programming"},
    {670, false, "Ivo Saltmarsh"},
    {695, false, "Petra Dunwave"},
    {755, true, "Level design"},
    {785, false, "Edda Kelpstone"},
    {845, true, "Sound FX"},
    {875, false, "Rune Marrowby"},
    {935, true, "Music"},
    {965, false, "Deepwell Sound Studio"},
    {1025, true, "Thank you for playing!\nThe sea keeps its treasures for you."},
};

}  // namespace

CVictoryScreen::CVictoryScreen()
    : CScreenEntity("LSScreen"), m_bCovered(0), m_bScoreEntered(0), m_bScoreChecked(0), m_fScroll(kScrollStart)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    if (m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlayMusic("Relax");

    CLandscapeEntity* landscape = new CLandscapeEntity(SITE_CASTLE);
    landscape->SetParent(this);
    landscape->SetLayer(-10.0f);  // beneath every other layer
    em->Add(landscape);

    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CVictoryScreen::~CVictoryScreen() = default;

void CVictoryScreen::Update(float dt)
{
    CScreenEntity::Update(dt);

    if (m_fAlpha > 0.95f && !m_bScoreEntered) {
        m_bScoreChecked = 1;
        CGameData* data = GetGameData();
        SPlayerRecord* player = data->m_pCurrentPlayer;
        // The scores are sorted lowest first, so the front one is the mark to reach. An equal
        // score passes too, and with an empty table a score of 0 is enough.
        int lowest = data->m_Scores.empty() ? 0 : data->m_Scores.front()->score;
        if (player && player->score >= lowest) {
            int place = data->InsertScore();
            // Keeps later frames from inserting the same score again.
            m_bScoreEntered = 1;
            // Places count from 1 and rows from 0: place 1 blinks row 0, the top one.
            OpenScores(place - 1);
        }
    }

    // A key leaves only once the entry has been tested, so no key skips it.
    if (!m_bCovered && m_bScoreChecked && m_pEngine->m_pHGE && m_pEngine->m_pHGE->Input_GetKey() != 0) {
        // Leaving the stack sets m_bCovered, so a further key during the fade-out does not open a
        // second map.
        m_pEngine->m_pEntityManager->RemoveScreen(this);
        OpenMap();
        Kill();
    }

    if (!m_bCovered) {
        // The way from 370 to -1200 is 1570 pixels, about 52 seconds at 30 a second. At the start
        // the first line, at 370 + 290 = 660, is still below the 600 pixel high screen.
        m_fScroll -= kScrollSpeed * dt;
        if (m_fScroll < kScrollEnd)
            m_fScroll = kScrollStart;
    }
}

void CVictoryScreen::Render()
{
    hgeResourceManager* rm = m_pEngine->m_pResourceManager;
    hgeFont* font = rm ? rm->GetFont("Main") : nullptr;
    if (!font)
        return;
    DWORD alpha = AlphaColor(GetAbsAlpha()) & 0xFF000000;
    for (const SCreditLine& line : kCredits) {
        font->SetColor(alpha | (line.heading ? 0xFFFF9B : 0xFFFFFF));
        font->Render(400, m_fScroll + line.y, HGETEXT_CENTER, line.text);
    }
    font->SetColor(0xFFFFFFFF);
}

void CVictoryScreen::OnActivate()
{
    m_bCovered = 0;
}

void CVictoryScreen::OnDeactivate()
{
    m_bCovered = 1;
}

}  // namespace CORVFramework
