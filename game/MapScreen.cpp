/*
 * Builds the map from one table of stops and the current player's record, then runs it by the
 * names its widgets report. The chosen stop lives in the record, and SelectStop writes it together
 * with the matching current location; the glow on the icons is set separately and must be kept in
 * step. Picking another stop moves the selection at once and then asks: no moves it back, yes
 * files the score and resets the run. Each way out takes the map off the screen stack, opens the
 * next screen and then kills the map.
 */
#include "game/MapScreen.h"

#include <cstdio>
#include <cstdlib>
#include "framework/AudioManager.h"
#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "game/Castle.h"
#include "game/LandscapeEntity.h"
#include "game/LandscapeScreen.h"
#include "game/MapIcons.h"
#include "game/MermaidScreen.h"
#include "game/PlayScreen.h"
#include "game/ScreenFlow.h"
#include "game/VictoryScreen.h"
#include "game/WidgetSounds.h"
#include "gamedata/GameData.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// In each row exactly one of level and site is non-zero. The parts count already includes the part
// that reaching the stop adds, so a growing row holds one more than the row before it and the
// others hold the same number.
struct SStop {
    float x, y;    // icon centre
    int level;     // 1..25, or 0 for a bonus stop
    int site;      // 1..4 for a bonus stop
    int parts;     // castle parts standing when this is the reached stop
    bool grows;    // reaching it adds a part
};

// The stop number is the row index plus one: the fifth row is stop 5 and holds level 4, because
// stop 4 is a bonus stop. Levels must stay in ascending order, since LevelIcon finds an icon by
// counting.
const SStop kStopTable[CMapScreen::kStops] = {
    {350, 550, 1, 0, 0, false},   {240, 540, 2, 0, 1, true},    {260, 460, 3, 0, 2, true},
    {80, 480, 0, 1, 2, false},    {210, 390, 4, 0, 2, false},   {100, 350, 5, 0, 3, true},
    {140, 290, 6, 0, 4, true},    {40, 260, 7, 0, 5, true},     {160, 220, 8, 0, 6, true},
    {80, 130, 0, 2, 6, false},    {210, 170, 9, 0, 6, false},   {160, 90, 10, 0, 7, true},
    {260, 100, 11, 0, 8, true},   {350, 90, 12, 0, 9, true},    {530, 100, 13, 0, 10, true},
    {610, 160, 14, 0, 11, true},  {690, 220, 15, 0, 12, true},  {700, 120, 0, 3, 12, false},
    {760, 260, 16, 0, 12, false}, {650, 290, 17, 0, 13, true},  {750, 355, 18, 0, 14, true},
    {717, 460, 19, 0, 15, true},  {700, 450, 0, 4, 15, false},  {550, 550, 20, 0, 15, false},
    {450, 510, 21, 0, 16, true},  {530, 460, 22, 0, 17, true},  {580, 385, 23, 0, 18, true},
    {470, 390, 24, 0, 19, true},  {360, 390, 25, 0, 20, true},
};

// The sites' pictures on the bonus stops (texture regions from the origin).
struct SSitePicture {
    const char* texture;
    float w, h;
};
// Indexed by site minus one. The fifth landscape has no bonus stop and so no picture here.
const SSitePicture kSitePictures[CMapScreen::kBonusStops] = {
    {"NeptuneIcon", 238, 240}, {"ShipIcon", 202, 206}, {"PergolaIcon", 132, 160}, {"ColumnsIcon", 262, 234}};

const float kLandscapeIconX[CMapScreen::kSites] = {500, 565, 630, 695, 760};
const float kLandscapeIconY = 30;

// Holds a number to the table: 0 becomes 1 and 35 becomes 29, so the result minus one is a valid
// index.
int ClampStop(int stop)
{
    return stop < 1 ? 1 : stop > CMapScreen::kStops ? CMapScreen::kStops : stop;
}

void PlaySoundNamed(CEngine* engine, const char* name)
{
    if (engine && engine->m_pAudioManager)
        engine->m_pAudioManager->PlaySound(name);
}

// Takes the front entry as the lowest, so it relies on a list in ascending order. An empty list
// gives 0, which lets a score of 0 qualify.
int LowestScore(const CGameData* data)
{
    return data->m_Scores.empty() ? 0 : data->m_Scores.front()->score;
}

}  // namespace

// ---- the stop table ---------------------------------------------------------

int CMapScreen::StopOfLevel(int level)
{
    // The range test is needed: bonus rows carry level 0, so a search for 0 would find stop 4.
    if (level < 1 || level > kLevels)
        return 0;
    for (int i = 0; i < kStops; ++i)
        if (kStopTable[i].level == level)
            return i + 1;
    return 0;
}

int CMapScreen::LevelOfStop(int stop)
{
    return stop >= 1 && stop <= kStops ? kStopTable[stop - 1].level : 0;
}

int CMapScreen::SiteOfStop(int stop)
{
    return stop >= 1 && stop <= kStops ? kStopTable[stop - 1].site : 0;
}

// Level stops carry site 0, so the search accepts only sites from 1 up; site 3 gives stop 18.
int CMapScreen::StopOfSite(int site)
{
    for (int i = 0; i < kStops; ++i)
        if (site >= 1 && kStopTable[i].site == site)
            return i + 1;
    return 0;
}

int CMapScreen::CastlePartsAt(int reachedStop, bool gameWon)
{
    int stop = ClampStop(reachedStop);
    // The table ends at 20 parts; the 21st stands only when the last stop is reached and the game
    // is won.
    if (stop == kStops && gameWon)
        return 21;
    return kStopTable[stop - 1].parts;
}

bool CMapScreen::CastleGrowsAt(int reachedStop)
{
    return kStopTable[ClampStop(reachedStop) - 1].grows;
}

// ---- construction -----------------------------------------------------------

CMapScreen::CMapScreen(const std::string& name)
    : CScreenEntity(name),
      m_pPlayButton(nullptr),
      m_pMenuButton(nullptr),
      m_pLandscapeIcons(),
      m_pBonusIcons(),
      m_pCastle(nullptr),
      m_nPrevSelectedStop(1),
      m_bCovered(0),
      m_bVictoryPending(0)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    CGameData* data = GetGameData();
    if (m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlayMusic("Track01");

    // PLAY and MENU.
    auto makeButton = [&](const char* id, const char* caption, float x) {
        CButtonEntity* b = new CButtonEntity(id, this);
        b->SetParent(this);
        b->SetSprites("Button", 0, 0, 144, 57);
        b->m_sCaption = caption;
        b->SetPos(x, 550);
        b->SetDepth(5.0f);
        b->SetSize(110, 40);
        return b;
    };
    m_pPlayButton = makeButton("PL", "PLAY", 700);
    m_pMenuButton = makeButton("MN", "MENU", 100);
    m_pMenuButton->m_nHotKey = HGEK_ESCAPE;
    em->Add(m_pPlayButton);
    em->Add(m_pMenuButton);

    // The landscape buttons, locked until their site has been passed.
    char id[8];
    for (int k = 1; k <= kSites; ++k) {
        // OnButtonPressed reads the third character back as the site number, so these names must
        // keep one digit.
        std::snprintf(id, sizeof id, "LS%d", k);
        CLandscapeIcon* icon = new CLandscapeIcon(id, this);
        icon->SetParent(this);
        icon->SetPicture(CLandscapeEntity::BackgroundName(unsigned(k)), 0, 0, 800, 600);
        icon->SetPos(kLandscapeIconX[k - 1], kLandscapeIconY);
        icon->SetDepth(5.0f);
        icon->SetSize(40, 40);
        icon->m_bOpen = 0;
        em->Add(icon);
        m_pLandscapeIcons[k - 1] = icon;
    }

    // The bonus stops, each hidden under its question mark.
    for (int k = 1; k <= kBonusStops; ++k) {
        std::snprintf(id, sizeof id, "HB%d", k);
        CHiddenBonus* icon = new CHiddenBonus(id, this);
        icon->SetParent(this);
        icon->ShowQuestionMark();
        // Sites 1 to 4 are all in the table, so the index cannot become negative here.
        const SStop& stop = kStopTable[StopOfSite(k) - 1];
        icon->SetPos(stop.x, stop.y);
        icon->SetSize(100, 100);
        icon->SetDepth(0.5f);
        em->Add(icon);
        m_pBonusIcons[k - 1] = icon;
    }

    // Where the player stands. A stop outside the table is held to it.
    SPlayerRecord* player = Player();
    int reached = player ? ClampStop(player->reachedStop) : 1;
    int selected = SelectedStop();
    bool won = player && player->gameWon;
    // Writes the held number back to the record and looks up the current location, which the loop
    // below needs to place the glow. The previous stop is set equal, so no question is due yet.
    SelectStop(selected);
    m_nPrevSelectedStop = selected;
    const SLocationRecord* location = data->m_pCurrentLocation;

    for (int w = 1; w <= kStops; ++w) {
        const SStop& stop = kStopTable[w - 1];
        bool isSelected = location && location->number == w;
        if (stop.site) {
            if (reached < w)
                continue;  // still under its question mark
            CHiddenBonus* icon = m_pBonusIcons[stop.site - 1];
            const SSitePicture& pic = kSitePictures[stop.site - 1];
            icon->SetIcon(pic.texture, 0, 0, pic.w, pic.h);
            // A site is revealed on arrival but its landscape opens one stop later. With stop 4
            // reached, site 1 fades in and its button stays locked; with stop 5 the button is open
            // and flashes; from stop 6 on it is just open.
            if (reached == w) {
                icon->Reveal();
            } else {
                m_pLandscapeIcons[stop.site - 1]->m_bOpen = 1;
                icon->SetRevealed();
                if (reached == w + 1)
                    m_pLandscapeIcons[stop.site - 1]->Flash();
            }
            if (isSelected)
                icon->SetSelected(true);
            continue;
        }
        // Two digits serve both uses of the name: the picture lookup, and the conversion back to a
        // level when the icon is pressed.
        std::snprintf(id, sizeof id, "%02d", stop.level);
        CArtefactIcon* icon = new CArtefactIcon(id, this);
        icon->SetParent(this);
        icon->SetPos(stop.x, stop.y);
        icon->m_bOpen = w <= reached;
        // With stop 6 reached, earlier level stops are completed, 6 is open and later ones are
        // locked. The last stop has no successor to prove it finished, so it takes the won flag.
        icon->m_bCompleted = w < reached || (w == kStops && won);
        if (isSelected)
            icon->SetSelected(true);
        icon->SetDepth(2.0f);
        icon->SetSize(50, 50);
        em->Add(icon);
        // Pushed in table order, which is level order; LevelIcon depends on that.
        m_ArtefactIcons.push_back(icon);
    }

    // The castle, with the part this visit adds still withheld.
    int parts = CastlePartsAt(reached, won);
    // The fifth site has no stop of its own, so winning the game opens its landscape.
    if (reached == kStops && won)
        m_pLandscapeIcons[kSites - 1]->m_bOpen = 1;
    // The new part is shown being added only while the player stands on the reached stop. With
    // stop 6 reached and selected, the table gives 3: the castle starts with 2 and AddNextPart
    // brings the third. A growing row has at least one part, so the count cannot fall below 0.
    bool addPart = CastleGrowsAt(reached) && reached == selected;
    if (addPart)
        --parts;
    m_pCastle = new CCastle(parts);
    m_pCastle->SetParent(this);
    m_pCastle->SetPos(420, 260);
    m_pCastle->SetDepth(5.0f);
    em->Add(m_pCastle);
    CSpriteEntity* glow = AddSelectionGlow(m_pCastle, -1.0f, 4.0f);
    // The helper makes the glow at full opacity for a small icon; this one is four times the size
    // and is toned down to a tenth.
    glow->SetAlpha(0.1f);
    if (addPart) {
        PlaySoundNamed(m_pEngine, "MagicAct");
        m_pCastle->AddNextPart();
    }

    // Pushed only after the widgets exist, because the activation handlers pass their pointers on
    // unchecked.
    em->PushScreen(this);
    SetAlpha(0.4f);
    Show();
    m_bCovered = 0;
    m_bVictoryPending = 0;

    if (player && !player->welcomeShown) {
        // Marked before the message is made, so a map built later for the same record does not
        // show it again.
        player->welcomeShown = 1;
        CMermaidScreen* msg = new CMermaidScreen;
        msg->m_sText = "MSG_WELCOME";
        msg->SetLayer(10.0f);
        em->Add(msg);
    }
    if (player && player->gameWon && !player->victoryShown) {
        player->victoryShown = 1;
        CMermaidScreen* msg = new CMermaidScreen;
        msg->m_sText = "MSG_VICTORY";
        msg->SetLayer(10.0f);
        em->Add(msg);
        // Must come after the reset above. Update reads it to open the victory screen once the map
        // is uncovered.
        m_bVictoryPending = 1;
    }
}

CMapScreen::~CMapScreen() = default;

// ---- helpers ----------------------------------------------------------------

SPlayerRecord* CMapScreen::Player() const
{
    return GetGameData()->m_pCurrentPlayer;
}

int CMapScreen::SelectedStop() const
{
    SPlayerRecord* player = Player();
    return player ? ClampStop(player->selectedStop) : 1;
}

// Without a player only the current location changes. That may end up null, which the callers test
// before they use it.
void CMapScreen::SelectStop(int stop)
{
    stop = ClampStop(stop);
    if (SPlayerRecord* player = Player())
        player->selectedStop = stop;
    GetGameData()->m_pCurrentLocation = GetGameData()->FindLocation(stop);
}

// The icons are counted from 1 in list order, so level 0, which stands for a bonus stop, matches
// none and gives null.
CArtefactIcon* CMapScreen::LevelIcon(int level) const
{
    int n = 1;
    for (CArtefactIcon* icon : m_ArtefactIcons)
        if (n++ == level)
            return icon;
    return nullptr;
}

// Only adds a glow; callers clear the old selection first, or two icons would glow.
void CMapScreen::SelectIconOf(int stop)
{
    if (int site = SiteOfStop(stop)) {
        m_pBonusIcons[site - 1]->SetSelected(true);
    } else if (CArtefactIcon* icon = LevelIcon(LevelOfStop(stop))) {
        icon->SetSelected(true);
    }
}

void CMapScreen::ClearSelection()
{
    for (CHiddenBonus* icon : m_pBonusIcons)
        icon->SetSelected(false);
    for (CArtefactIcon* icon : m_ArtefactIcons)
        icon->SetSelected(false);
}

// The bonus icons are left out on purpose, so OnButtonPressed has to test for a covered map
// itself.
void CMapScreen::SetWidgetsPaused(bool paused)
{
    auto apply = [paused](CEntity* e) {
        if (paused)
            e->Pause();
        else
            e->Resume();
    };
    apply(m_pPlayButton);
    apply(m_pMenuButton);
    for (CLandscapeIcon* icon : m_pLandscapeIcons)
        apply(icon);
    for (CArtefactIcon* icon : m_ArtefactIcons)
        apply(icon);
}

void CMapScreen::Leave()
{
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

// ---- frame ------------------------------------------------------------------

void CMapScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    // Holds the victory screen back while the message lies above the map. The flag is cleared
    // first, so the hand-over runs only once.
    if (!m_bCovered && m_bVictoryPending) {
        m_bVictoryPending = 0;
        Leave();
        CVictoryScreen* victory = new CVictoryScreen;
        victory->SetLayer(2.0f);
        m_pEngine->m_pEntityManager->Add(victory);
        Kill();
    }
}

void CMapScreen::Render()
{
    hgeResourceManager* rm = m_pEngine->m_pResourceManager;
    hgeSprite* bg = rm ? rm->GetSprite("BGMap") : nullptr;
    if (!bg)
        return;
    // The sprite belongs to the resource manager, so the map's current opacity is written to it
    // before each draw.
    bg->SetColor(AlphaColor(GetAbsAlpha()), -1);
    bg->Render(400, 300);
}

void CMapScreen::OnActivate()
{
    m_bCovered = 0;
    SetWidgetsPaused(false);
}

void CMapScreen::OnDeactivate()
{
    m_bCovered = 1;
    SetWidgetsPaused(true);
}

// ---- input ------------------------------------------------------------------

void CMapScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CMapScreen::OnButtonPressed(const std::string& name)
{
    // The bonus icons keep running while the map is covered (their reveal plays
    // under the messages), but a press then must not reach the map: a question
    // would stack on a question and a stop change would skip the score reset.
    if (m_bCovered)
        return;
    PlayButtonPress();
    CGameData* data = GetGameData();
    CEntityManager* em = m_pEngine->m_pEntityManager;

    if (name == "PL") {
        if (!data->m_pCurrentLocation)
            return;  // no location to play
        int selected = SelectedStop();
        // A bonus stop has level 0 and leaves the current artefact as it was.
        if (int level = LevelOfStop(selected))
            data->SetCurrentArtefact(level);
        data->ResetStopProgress(selected);
        data->LoadProgress();
        // The map leaves the stack before the next screen is made, since a screen may push itself
        // in its constructor, as this one does.
        Leave();
        CPlayScreen* play = new CPlayScreen("PlayScreen");
        play->SetLayer(1.0f);
        em->Add(play);
        Kill();
        return;
    }
    if (name == "MN") {
        Leave();
        if (CScreenEntity* menu = OpenMainMenu())
            menu->SetLayer(2.0f);
        Kill();
        return;
    }
    // The length is tested before the third character is read. A name such as "LS6" falls through
    // to the level lookup, where it converts to 0 and is ignored.
    if (name.size() == 3 && name.compare(0, 2, "LS") == 0 && name[2] >= '1' && name[2] <= '0' + kSites) {
        Leave();
        CLandscapeScreen* landscape = new CLandscapeScreen(name[2] - '0');
        landscape->SetLayer(2.0f);
        em->Add(landscape);
        Kill();
        return;
    }
    // Without a player, stops cannot be picked, while PLAY, MENU and the landscape buttons above
    // are still handled.
    if (!Player())
        return;
    if (name.size() == 3 && name.compare(0, 2, "HB") == 0 && name[2] >= '1' && name[2] <= '0' + kBonusStops) {
        int site = name[2] - '0';
        ClearSelection();
        m_pBonusIcons[site - 1]->SetSelected(true);
        // Must be read before SelectStop overwrites it; a "no" answer returns to this stop.
        m_nPrevSelectedStop = SelectedStop();
        SelectStop(StopOfSite(site));
        AskLeaveLocation();
        return;
    }
    // "07" converts to level 7 and gives stop 8. A name that is not a number converts to 0, which
    // has no stop.
    int stop = StopOfLevel(std::atoi(name.c_str()));
    if (!stop)
        return;
    m_nPrevSelectedStop = SelectedStop();
    SelectStop(stop);
    ClearSelection();
    for (CArtefactIcon* icon : m_ArtefactIcons) {
        if (icon->m_sName == name) {
            icon->SetSelected(true);
            break;
        }
    }
    AskLeaveLocation();
}

// Called after the selection has moved, so it compares the new stop with the remembered one.
// Picking the same stop again asks nothing.
bool CMapScreen::AskLeaveLocation()
{
    if (SelectedStop() == m_nPrevSelectedStop)
        return false;
    CQuestionScreen* question = new CQuestionScreen("LAST_LOCATION", this);
    question->m_sText = "Q_LOSTSCORE";
    question->SetLayer(800.0f);
    m_pEngine->m_pEntityManager->Add(question);
    return true;
}

void CMapScreen::OnAnswer(const std::string& key, bool yes)
{
    if (key != "LAST_LOCATION")
        return;
    CGameData* data = GetGameData();
    if (yes) {
        SPlayerRecord* player = Player();
        int score = player ? player->score : 0;
        // A score equal to the lowest still qualifies. It is filed before ResetRun, while the
        // finished run's score is still in the record.
        if (player && score >= LowestScore(data)) {
            int place = data->InsertScore();
            OpenScores(place - 1);
        }
        data->ResetRun();
        return;
    }
    // The stop goes back first, because that also looks up its location. The glow is then moved,
    // and without a location no icon glows, as when the map is built.
    SelectStop(m_nPrevSelectedStop);
    ClearSelection();
    if (data->m_pCurrentLocation)
        SelectIconOf(m_nPrevSelectedStop);
}

}  // namespace CORVFramework
