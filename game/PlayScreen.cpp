#include "game/PlayScreen.h"

#include <cstdio>
#include <cstdlib>
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "framework/StringManager.h"
#include "game/CreatureBonus.h"
#include "game/LandscapeEntity.h"
#include "game/LevelParser.h"
#include "game/PauseScreen.h"
#include "game/PlayBGScreen.h"
#include "game/PlayMenuScreen.h"
#include "game/ScreenFlow.h"
#include "game/TitleEntity.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "match3/HintScreen.h"
#include "match3/Match3Field.h"
#include "match3/Match3Screen.h"
#include "minigames/bricks/BricksScreen.h"
#include "minigames/hidden/HiddenScreen.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// The main field's fade before a puzzle mini-level; found again by its name.
const char* const kPuzzleFadeName = "PuzzleFade";

void LogLine(const char* text, const std::string& detail)
{
    if (g_Engine && g_Engine->m_pHGE)
        g_Engine->m_pHGE->System_Log("%s%s", text, detail.c_str());
}

// A keyframed alpha fade on `target` from `from` to `to` over 0.5 s, removed after a second.
CAnimationEffector* Fade(CEntityManager* em, CEntity* target, float from, float to)
{
    CAnimationEffector* anim = new CAnimationEffector;
    anim->SetParent(target);
    anim->m_nFlags = 0;
    anim->AddKey(TRACK_ALPHA, 0.0f, from);
    anim->AddKey(TRACK_ALPHA, 0.5f, to);
    anim->Play();
    em->Add(anim);
    CMortalEffector* mortal = new CMortalEffector(1.0f);
    mortal->SetParent(anim);
    em->Add(mortal);
    return anim;
}

}  // namespace

CPlayScreen::CPlayScreen(const std::string& name)
    : CScreenEntity(name),
      m_nPending(PENDING_NONE),
      m_pTimer(nullptr),
      m_bCovered(0),
      m_bPuzzleRunning(0),
      m_bPuzzleHintShown(0),
      m_pBackground(nullptr),
      m_pGameScreen(nullptr),
      m_pPuzzleScreen(nullptr),
      m_bClosing(0),
      m_bGameOver(0),
      m_bLeaving(0),
      m_bPuzzleUnavailable(0),
      m_bLevelBuilt(0),
      m_bResumeFailed(0),
      m_bLevelAdvanced(0)
{
    CGameData* data = GetGameData();
    CEntityManager* em = m_pEngine->m_pEntityManager;
    data->m_pPlayScreen = this;
    InstallCreatureBonus();  // a creature found in play is announced and joins the background
    InstallLandscapeMaker();  // hidden-object levels lie on the sites' landscapes

    m_pBackground = new CPlayBGScreen("PlayBGScreen", "");
    data->SpawnPlayerFish(m_pBackground);
    m_pBackground->SetAlpha(0.4f);
    m_pBackground->Show();
    m_pBackground->SetLayer(0.0f);
    em->Add(m_pBackground);

    SPlayerRecord* player = data->m_pCurrentPlayer;
    if (player && player->fieldKind != 0) {
        ResumeField();
    } else {
        SLocationRecord* location = data->m_pCurrentLocation;
        if (location && !location->levels.empty())
            location->currentLevel = 0;
        StartCurrentLevel();
        StartTimer(PLAY_TIMER_LEVEL_START, 1.0f, 4.0f);
    }

    em->PushScreen(this);
    SetAlpha(0.4f);
    Show();
}

CPlayScreen::~CPlayScreen()
{
    CGameData* data = GetGameData();
    if (data->m_pPlayScreen == this)
        data->m_pPlayScreen = nullptr;
}

// ---------------------------------------------------------------------------
// Small helpers

CFieldScreen* CPlayScreen::GetMainField() const
{
    return m_pGameScreen ? m_pGameScreen->m_pField : nullptr;
}

CFieldScreen* CPlayScreen::GetPuzzleField() const
{
    return m_pPuzzleScreen ? m_pPuzzleScreen->m_pField : nullptr;
}

void CPlayScreen::PlaySound(const char* name)
{
    if (m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlaySound(name);
}

std::string CPlayScreen::TitleText(const char* key) const
{
    const char* text = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(key) : nullptr;
    return text ? text : "";
}

void CPlayScreen::ShowTitle(const std::string& text, int mode)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    CTitleEntity* title = new CTitleEntity;
    title->SetParent(this);
    title->SetPos(400.0f, 300.0f);
    title->SetLayer(70.0f);
    title->SetText(text, "Huge", mode);
    em->Add(title);
    CMortalEffector* mortal = new CMortalEffector(7.0f);
    mortal->SetParent(title);
    em->Add(mortal);
}

CTimer* CPlayScreen::StartTimer(int id, float first, float second)
{
    StopTimer();  // one play-screen timer at a time
    CTimer* timer = new CTimer(id, this);
    timer->SetParent(this);
    timer->m_nFlags = 0;
    timer->AddEvent(101, first);
    if (second > 0.0f)
        timer->AddEvent(102, second);
    timer->Resume();
    timer->m_bPaused = m_bCovered;  // a covered play screen keeps its timer still
    m_pEngine->m_pEntityManager->Add(timer);
    m_pTimer = timer;
    return timer;
}

void CPlayScreen::StopTimer()
{
    if (m_pTimer)
        m_pTimer->Kill();
    m_pTimer = nullptr;
}

void CPlayScreen::CloseField(CFieldScreen* field)
{
    if (!field) {
        // Nothing to wait for: go on as if the field had closed.
        OnFieldClosed();
        return;
    }
    // A field paused by the level-start wait would never finish closing.
    if (field->m_bPaused)
        field->Resume();
    m_bClosing = 1;
    // The field may report closed inside Close (and its game screen be gone).
    field->Close();
    PlaySound("FldClose");
}

void CPlayScreen::DropGameScreen()
{
    if (!m_pGameScreen)
        return;
    m_pGameScreen->Hide();
    m_pGameScreen->Kill();
    m_pGameScreen = nullptr;
}

void CPlayScreen::StartCurrentLevel()
{
    CGameData* data = GetGameData();
    SLocationRecord* location = data->m_pCurrentLocation;
    SLevelRecord* level = location ? location->GetCurrentLevel() : nullptr;
    if (!level) {
        LogLine("-WARNING: No level to play at this stop", "");
        return;
    }
    LoadLevel(level->file);
    if (CFieldScreen* field = GetMainField())
        field->Pause();
}

void CPlayScreen::CancelPuzzleLeadIn()
{
    if (!m_bPuzzleRunning || m_pPuzzleScreen)
        return;
    if (m_pTimer && m_pTimer->m_nTimerId == PLAY_TIMER_PUZZLE)
        StopTimer();
    m_bPuzzleRunning = 0;
    if (CFieldScreen* field = GetMainField()) {
        for (CEntity* child : field->m_Children)
            if (child->m_sName == kPuzzleFadeName)
                child->Kill();
        field->SetAlpha(1.0f);
    }
}

void CPlayScreen::Leave()
{
    if (m_bLeaving)
        return;
    m_bLeaving = 1;
    StopTimer();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
    Kill();
    if (m_pBackground)
        m_pBackground->Kill();
    m_pBackground = nullptr;  // it may go before this screen has faded out
}

// ---------------------------------------------------------------------------
// Loading and storing

bool CPlayScreen::LoadLevel(const std::string& path)
{
    m_bLevelBuilt = 0;
    CLevelParser* parser = new CLevelParser(this);
    const bool ok = LoadXMLFile(path, parser);
    delete parser;
    if (!m_bLevelBuilt)
        LogLine("-WARNING: No level was built from ", path);
    return ok;
}

void CPlayScreen::SetBackgroundName(const std::string& sprite)
{
    if (m_pBackground)
        m_pBackground->m_sSprite = sprite;
}

void CPlayScreen::StoreField()
{
    SPlayerRecord* player = GetGameData()->m_pCurrentPlayer;
    if (!player)
        return;
    player->DropField();
    // A field that ended the game is never kept: it would come back dead.
    if (m_bGameOver)
        return;
    CFieldScreen* field = GetMainField();
    if (!field || !m_pBackground)
        return;
    SFieldRecord* record = field->CreateRecord();
    if (!record)
        return;
    record->name = m_pBackground->m_sSprite;
    player->SetField(field->GetKind(), record);
}

void CPlayScreen::StoreForLeaving()
{
    if (m_nPending == PENDING_NONE) {
        StoreField();
        return;
    }
    if (m_nPending != PENDING_NEXT_LEVEL && m_nPending != PENDING_RETRY)
        return;  // that level end keeps what it stored (or drops it itself)

    // The field stored at the level's end has ended: played again it would be
    // won (and paid) or lost once more at once. The start that was pending is
    // kept instead: the level to play next, built afresh from its file and
    // stored before it has played a frame. A won stop's last level finishes
    // the stop, which keeps nothing to continue.
    SLocationRecord* location = GetGameData()->m_pCurrentLocation;
    if (m_nPending == PENDING_NEXT_LEVEL && location && !m_bLevelAdvanced) {
        ++location->currentLevel;
        m_bLevelAdvanced = 1;
    }
    m_nPending = PENDING_EXIT;  // settled once; what is left is leaving
    StopTimer();
    CancelPuzzleLeadIn();
    DropGameScreen();
    m_bClosing = 0;
    if (location && location->GetCurrentLevel()) {
        StartCurrentLevel();
        StoreField();
        DropGameScreen();
    } else if (location) {
        FinishStop();
    } else if (SPlayerRecord* player = GetGameData()->m_pCurrentPlayer) {
        player->DropField();
    }
}

void CPlayScreen::FinishStop()
{
    // On to the next stop, or the game is won.
    CGameData* data = GetGameData();
    if (SPlayerRecord* player = data->m_pCurrentPlayer) {
        player->DropField();
        if ((unsigned)player->selectedStop < (unsigned)data->m_Locations.size()) {
            ++player->selectedStop;
            data->SetCurrentArtefact(player->selectedStop);
            if (player->reachedStop < player->selectedStop)
                ++player->reachedStop;
        } else {
            player->gameWon = 1;
        }
    }
    data->SaveProgress();
}

void CPlayScreen::PlayLevelMusic()
{
    const int r = std::rand() % 3;
    if (m_pEngine->m_pAudioManager)
        m_pEngine->m_pAudioManager->PlayMusic(r == 1 ? "Track02" : r == 2 ? "Track03" : "Track01");
}

void CPlayScreen::ResumeField()
{
    CGameData* data = GetGameData();
    SPlayerRecord* player = data->m_pCurrentPlayer;
    if (!player)
        return;
    SFieldRecord* record = player->field;
    if (!record) {
        LogLine("-WARNING: The saved field has no record; nothing to resume", "");
        player->DropField();
        m_bResumeFailed = 1;
        return;
    }

    // The record names the stop and the level it was left at. A stop the world
    // does not have cannot be played: the record is dropped here, and the
    // player file loses it only when this player is next saved. A level the
    // stop does not have is played as the stop's first level.
    SLocationRecord* location = data->FindLocation(record->selectedStop);
    SLevelRecord* first = location && !location->levels.empty() ? location->levels[0] : nullptr;
    if (!first) {
        LogLine("-WARNING: The saved field names a map stop that has no levels; it is dropped: ",
                std::to_string(record->selectedStop));
        player->DropField();
        m_bResumeFailed = 1;
        return;
    }
    bool levelKnown = false;
    for (SLevelRecord* level : location->levels)
        if (level && level->index == record->levelIndex)
            levelKnown = true;
    if (!levelKnown) {
        LogLine("-WARNING: The saved field names a level its stop does not have; the stop's first level is played: ",
                std::to_string(record->levelIndex));
        record->levelIndex = first->index;
    }

    // A hidden-object record carries no progress: the field plays on what the
    // player had when the level began, as after a restart nothing else is loaded.
    if (player->fieldKind == FIELD_HIDDEN)
        data->LoadProgress();

    SetBackgroundName(record->name);
    CEntityManager* em = m_pEngine->m_pEntityManager;
    switch (player->fieldKind) {
    case FIELD_REPLACE:
    case FIELD_CLICK: {
        CMatch3Screen* screen = new CMatch3Screen(this);
        PlayLevelMusic();
        screen->SetParent(this);
        screen->SetLayer(2.0f);
        if (player->fieldKind == FIELD_REPLACE)
            screen->CreateReplaceField();
        else
            screen->CreateClickField();
        if (screen->m_pField)
            screen->m_pField->RestoreRecord(player->field);
        em->Add(screen);
        m_pGameScreen = screen;
        if (CMatch3Field* board = dynamic_cast<CMatch3Field*>(screen->m_pField)) {
            board->AddCellBorders();
            board->StartCellIntro();
        }
        break;
    }
    case FIELD_BRICKS: {
        CBricksScreen* screen = new CBricksScreen(this);
        PlayLevelMusic();
        screen->SetParent(this);
        screen->SetLayer(2.0f);
        screen->CreateField();
        if (screen->m_pField)
            screen->m_pField->RestoreRecord(player->field);
        em->Add(screen);
        m_pGameScreen = screen;
        break;
    }
    case FIELD_HIDDEN: {
        CHiddenScreen* screen = new CHiddenScreen(this);
        if (m_pEngine->m_pAudioManager)
            m_pEngine->m_pAudioManager->PlayMusic("Relax");
        screen->SetParent(this);
        screen->SetLayer(2.0f);
        screen->CreateField();
        if (screen->m_pField)
            screen->m_pField->RestoreRecord(player->field);
        em->Add(screen);
        m_pGameScreen = screen;
        break;
    }
    default:
        LogLine("-WARNING: A saved field of this kind cannot be resumed: ", std::to_string(player->fieldKind));
        m_bResumeFailed = 1;
        break;
    }
    player->DropField();
}

// ---------------------------------------------------------------------------
// Frame

void CPlayScreen::Update(float dt)
{
    CScreenEntity::Update(dt);
    if (m_bLeaving)
        return;
    if (m_bResumeFailed) {
        // Nothing could be rebuilt from the saved field: back to the main menu.
        Leave();
        OpenMainMenu();
        return;
    }
    CGameData* data = GetGameData();

    // A ready puzzle is offered while the level plays: first a hint, and once
    // the hint has closed the mini-level starts.
    int puzzle = 0;
    const bool playing = m_nPending == PENDING_NONE && !m_pTimer && !m_bGameOver && GetMainField();
    if (!m_bPuzzleRunning && !m_bPuzzleUnavailable && playing && data->FindNextPuzzle(&puzzle) &&
        data->m_Progress.puzzlePieces >= CGameData::PIECES_PER_PUZZLE[puzzle]) {
        if (!m_bPuzzleHintShown) {
            m_bPuzzleHintShown = 1;
            CEntityManager* em = m_pEngine->m_pEntityManager;
            const float target1[2] = {65.0f, 450.0f};
            const float target2[2] = {0.0f, 0.0f};
            CHintScreen* hint = new CHintScreen("HintScreen", target1, target2);
            hint->SetParent(this);
            hint->SetLayer(51.0f);
            hint->m_TextKeys.push_back("HELP_PUZZLE_GATHER");
            em->Add(hint);

            CSpriteEntity* flash = new CSpriteEntity;
            if (hgeSprite* spr = flash->SetSprite("Shock", 0.0f, 0.0f, 128.0f, 128.0f))
                spr->SetBlendMode(0);
            flash->SetDepth(10.0f);
            flash->SetAlpha(1.0f);
            flash->SetPos(60.0f, 450.0f);
            em->Add(flash);
            CAnimationEffector* anim = new CAnimationEffector;
            anim->SetParent(flash);
            anim->m_nFlags = 0;
            anim->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
            anim->AddKey(TRACK_SCALE, 0.0f, 7.0f);
            anim->AddKey(TRACK_ALPHA, 0.3f, 1.0f);
            anim->AddKey(TRACK_SCALE, 0.5f, 0.0f);
            anim->Play();
            em->Add(anim);
            CMortalEffector* mortal = new CMortalEffector(0.6f);
            mortal->SetParent(flash);
            em->Add(mortal);
        } else {
            if (m_bCovered)
                return;  // the hint is still open
            StartPuzzle();
            m_bPuzzleHintShown = 0;
        }
    }

    HGE* hge = m_pEngine->m_pHGE;
    if (!m_bCovered && hge && (hge->Input_KeyDown(HGEK_SPACE) || hge->Input_KeyDown(HGEK_P))) {
        CPauseScreen* pause = new CPauseScreen;
        pause->SetParent(this);
        pause->SetLayer(256.0f);
        m_pEngine->m_pEntityManager->Add(pause);
    }
}

void CPlayScreen::OnActivate()
{
    m_bCovered = 0;
    if (m_pGameScreen)
        m_pGameScreen->Resume();
    if (m_pPuzzleScreen)
        m_pPuzzleScreen->Resume();
    if (m_pTimer)
        m_pTimer->m_bPaused = 0;
}

void CPlayScreen::OnDeactivate()
{
    m_bCovered = 1;
    if (m_pGameScreen)
        m_pGameScreen->Pause();
    if (m_pPuzzleScreen)
        m_pPuzzleScreen->Pause();
    if (m_pTimer)
        m_pTimer->m_bPaused = 1;
}

// ---------------------------------------------------------------------------
// Puzzle mini-levels

void CPlayScreen::StartPuzzle()
{
    if (m_pTimer)
        return;
    StartTimer(PLAY_TIMER_PUZZLE, 0.5f, 2.0f);
    if (CFieldScreen* field = GetMainField())
        Fade(m_pEngine->m_pEntityManager, field, 1.0f, 0.0f)->m_sName = kPuzzleFadeName;
    m_bPuzzleRunning = 1;
}

// ---------------------------------------------------------------------------
// What the game screens report

void CPlayScreen::OnLevelComplete()
{
    CGameData* data = GetGameData();
    CancelPuzzleLeadIn();
    PlaySound("LvlCompl");

    if (m_pPuzzleScreen) {
        data->m_Progress.puzzlePieces = 0;
        m_nPending = PENDING_PUZZLE_DONE;
        m_bPuzzleRunning = 0;
        int solved = -1;
        for (int i = 0; i < PUZZLE_SLOTS && solved < 0; ++i)
            if (data->m_Progress.puzzles[i] < 0)
                solved = i;
        if (solved >= 0) {
            data->m_Progress.puzzles[solved] = 0;  // its magic is open, with no charge
            CFieldScreen* main = GetMainField();
            if (main && (main->GetKind() == FIELD_REPLACE || main->GetKind() == FIELD_CLICK))
                static_cast<CMatch3Field*>(main)->ReopenMagicBar(solved);
        }
        // Stored once the puzzle counts as solved, so leaving during its close keeps it.
        StoreField();
        ShowTitle(TitleText("PUZZLECOMPLETE"), TITLE_DROP);
        CloseField(GetPuzzleField());
        return;
    }

    StoreField();
    ShowTitle(TitleText("LEVELCOMPLETE"), TITLE_DROP);
    if (!m_pTimer)
        StartTimer(PLAY_TIMER_TIME_BONUS, 1.7f, 0.0f);
    m_nPending = PENDING_TIME_BONUS;
}

void CPlayScreen::OnTimeBonusDone()
{
    // Only a level still waiting for its bonus moves on; an EXIT stays an EXIT.
    if (m_nPending != PENDING_TIME_BONUS)
        return;
    GetGameData()->SaveProgress();
    m_nPending = PENDING_NEXT_LEVEL;
    CloseField(GetMainField());
}

void CPlayScreen::OnLifeLost(const std::string& reasonKey)
{
    CGameData* data = GetGameData();
    CancelPuzzleLeadIn();
    PlaySound("LifeLost");
    StoreField();

    // Hearts found during the failed attempt count.
    if (SPlayerRecord* player = data->m_pCurrentPlayer) {
        player->lives = data->m_Progress.lives;
        if (player->lives > 0)
            --player->lives;
    }
    data->LoadProgress();

    ShowTitle(TitleText(reasonKey.c_str()), TITLE_DROP);
    m_nPending = PENDING_RETRY;
    CloseField(GetMainField());
}

void CPlayScreen::OnGameOver()
{
    CancelPuzzleLeadIn();
    PlaySound("LifeLost");
    StoreField();
    ShowTitle(TitleText("GAME_OVER"), TITLE_DROP);
    m_bGameOver = 1;
    if (!m_pTimer)
        StartTimer(PLAY_TIMER_GAME_OVER, 3.0f, 0.0f);
}

void CPlayScreen::FinishGameOver()
{
    CGameData* data = GetGameData();
    m_nPending = PENDING_GAME_OVER;
    SPlayerRecord* player = data->m_pCurrentPlayer;
    if (player) {
        player->DropField();  // at once: the game may be quit before the field has closed
        player->score = data->m_Progress.score;
    }
    const int score = player ? player->score : 0;
    if (!data->m_Scores.empty() && score >= data->m_Scores.front()->score) {
        const int place = data->InsertScore();
        if (place >= 1 && place <= 7)
            OpenScores(place - 1);
    }
    data->ResetRun();
    CloseField(GetMainField());
}

void CPlayScreen::OnFieldClosed()
{
    m_bClosing = 0;
    if (m_bLeaving)
        return;  // a field dropped on the way out may still report
    CGameData* data = GetGameData();
    switch (m_nPending) {
    case PENDING_NEXT_LEVEL:
        if (!m_pTimer)
            StartTimer(PLAY_TIMER_NEXT_LEVEL, 1.0f, 4.0f);
        data->CommitArtefactEntities();
        break;
    case PENDING_PUZZLE_DONE: {
        if (m_pPuzzleScreen)
            m_pPuzzleScreen->Kill();
        m_pPuzzleScreen = nullptr;
        if (CFieldScreen* field = GetMainField()) {
            field->Resume();
            field->Show();
            Fade(m_pEngine->m_pEntityManager, field, 0.0f, 1.0f);
        }
        if (m_pGameScreen)
            m_pGameScreen->m_bShowLevelInfo = 1;
        m_nPending = PENDING_NONE;
        break;
    }
    case PENDING_RETRY:
        DropGameScreen();
        m_nPending = PENDING_NONE;
        StartCurrentLevel();
        StartTimer(PLAY_TIMER_LEVEL_START, 4.0f, 7.0f);
        break;
    case PENDING_GAME_OVER:
        if (SPlayerRecord* player = data->m_pCurrentPlayer)
            player->DropField();
        Leave();
        OpenMainMenu();
        break;
    case PENDING_EXIT:
        Leave();
        OpenMainMenu();
        break;
    default:
        break;
    }
}

void CPlayScreen::OnMenuButton()
{
    if (m_bLeaving)
        return;
    CPlayMenuScreen* menu = new CPlayMenuScreen("MENU", this);
    menu->SetLayer(100.0f);
    m_pEngine->m_pEntityManager->Add(menu);
}

void CPlayScreen::OnAnswer(const std::string& key, bool yes)
{
    if (key != "MENU" || !yes || m_bLeaving)
        return;
    if (m_bGameOver) {
        // Leaving never replaces a game over: it ends now instead of in a moment.
        if (m_nPending != PENDING_GAME_OVER) {
            StopTimer();
            FinishGameOver();
        }
        return;
    }
    if (m_nPending == PENDING_NEXT_LEVEL || m_nPending == PENDING_RETRY) {
        // The level has ended and its field is gone or going: what comes back
        // is the start that was pending, and the play screen leaves at once.
        StoreForLeaving();
        OnFieldClosed();
        return;
    }
    if (m_nPending == PENDING_NONE)
        StoreField();
    m_nPending = PENDING_EXIT;
    StopTimer();
    CancelPuzzleLeadIn();
    if (m_bClosing)
        return;  // the field is closing already; its report leaves
    CloseField(m_pPuzzleScreen ? GetPuzzleField() : GetMainField());
}

// ---------------------------------------------------------------------------
// Timers

void CPlayScreen::OnTimer(int timerId, int eventId)
{
    CGameData* data = GetGameData();
    SLocationRecord* location = data->m_pCurrentLocation;
    switch (timerId) {
    case PLAY_TIMER_LEVEL_START:
        if (eventId == 101) {
            ShowTitle(TitleText("LEVEL") + " " + data->GetCurrentLevelName(), TITLE_POP);
        } else if (eventId == 102) {
            if (CFieldScreen* field = GetMainField())
                field->Resume();
            PlaySound("FldOpen");
            StopTimer();
        }
        break;

    case PLAY_TIMER_NEXT_LEVEL:
        if (eventId == 101) {
            if (location)
                ++location->currentLevel;
            m_bLevelAdvanced = 1;
            if (location && location->GetCurrentLevel()) {
                ShowTitle(TitleText("LEVEL") + " " + data->GetCurrentLevelName(), TITLE_POP);
                break;
            }
            FinishStop();
            if (m_pGameScreen)
                m_pGameScreen->m_bShowLevelInfo = 0;
            Leave();
            OpenMap();
        } else if (eventId == 102) {
            DropGameScreen();
            SLevelRecord* level = location ? location->GetCurrentLevel() : nullptr;
            if (level)
                LoadLevel(level->file);
            PlaySound("FldOpen");
            StopTimer();
            m_nPending = PENDING_NONE;
            m_bLevelAdvanced = 0;
        }
        break;

    case PLAY_TIMER_PUZZLE:
        if (eventId == 101) {
            ShowTitle(TitleText("MAGICUP"), TITLE_POP);
        } else if (eventId == 102) {
            StopTimer();
            int puzzle = 0;
            if (!data->FindNextPuzzle(&puzzle)) {
                m_bPuzzleRunning = 0;
                if (CFieldScreen* field = GetMainField())
                    field->SetAlpha(1.0f);
                break;
            }
            CFieldScreen* field = GetMainField();
            if (field) {
                field->Hide();
                field->Pause();
            }
            if (m_pGameScreen)
                m_pGameScreen->m_bShowLevelInfo = 0;
            char path[64];
            std::snprintf(path, sizeof path, "data\\Level\\puzzle\\level_%d.xml", puzzle + 1);
            LoadLevel(path);
            PlaySound("FldOpen");
            if (!m_pPuzzleScreen) {
                // No mini-level to play: the level goes on, without offering it again.
                LogLine("-WARNING: No puzzle level in ", path);
                m_bPuzzleRunning = 0;
                m_bPuzzleUnavailable = 1;
                if (m_pGameScreen)
                    m_pGameScreen->m_bShowLevelInfo = 1;
                if ((field = GetMainField())) {
                    field->SetAlpha(1.0f);
                    field->Show();
                    field->Resume();
                }
            }
        }
        break;

    case PLAY_TIMER_TIME_BONUS:
        StopTimer();
        if (CFieldScreen* field = GetMainField())
            field->StartTimeBonusCount();
        break;

    case PLAY_TIMER_GAME_OVER:
        StopTimer();
        FinishGameOver();
        break;
    }
}

}  // namespace CORVFramework
