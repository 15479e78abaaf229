/*
 * Starts the game, saves its data at the end and controls how it quits. Init brings up the engine,
 * loads the data files, registers the audio names and finally adds the load screen. A request to
 * close the window goes through OnExit, which opens a question, and the reply returns to OnAnswer,
 * which sets m_bQuit. The flags in the shared game data keep a second question from opening and
 * let a confirmed exit pass without one.
 */
#include "game/GameApp.h"

#include "framework/AudioManager.h"
#include "framework/EntityManager.h"
#include "game/LandscapeEntity.h"
#include "game/PlayScreen.h"
#include "game/StartScreens.h"
#include "gamedata/GameData.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

namespace {
// Pairs the short name used to register a sound or track with the file it is loaded from.
struct SAudioName {
    const char* name;
    const char* file;
};

const SAudioName kMusic[] = {
    {"Track01", "data\\music\\track01.ogg"},
    {"Track02", "data\\music\\track02.ogg"},
    {"Track03", "data\\music\\track03.ogg"},
    {"Relax", "data\\music\\track04.ogg"},
};

const SAudioName kSounds[] = {
    {"BtnOver", "data\\sound\\button_over.ogg"},
    {"BtnPress", "data\\sound\\button_press.ogg"},
    {"LifeLost", "data\\sound\\life_lost.ogg"},
    {"LvlCompl", "data\\sound\\level_complete.ogg"},
    {"ScoreCnt", "data\\sound\\score_counter.ogg"},
    {"LockOpen", "data\\sound\\lock_open.ogg"},
    {"StoneDes", "data\\sound\\stone_dead.ogg"},
    {"ItemSlct", "data\\sound\\item_select.ogg"},
    {"ItemMism", "data\\sound\\item_mismatch.ogg"},
    {"ItemDes", "data\\sound\\item_dead.ogg"},
    {"MagicAct", "data\\sound\\magic_activate.ogg"},
    {"MagicUse", "data\\sound\\magic_use.ogg"},
    {"MagicFill", "data\\sound\\magic_fill.ogg"},
    {"FldOpen", "data\\sound\\field_open.ogg"},
    {"FldClose", "data\\sound\\field_close.ogg"},
    {"ChestOpn", "data\\sound\\chest_open.ogg"},
    {"ArtFind", "data\\sound\\artefact_find.ogg"},
    {"ArtInpos", "data\\sound\\artefact_inposition.ogg"},
    {"LifFind", "data\\sound\\life_find.ogg"},
    {"LifInpos", "data\\sound\\life_inposition.ogg"},
    {"PzlFind", "data\\sound\\puzzle_find.ogg"},
    {"PzlInpos", "data\\sound\\puzzle_inposition.ogg"},
    {"JwlFind", "data\\sound\\jewel_find.ogg"},
    {"JwlInpos", "data\\sound\\jewel_inposition.ogg"},
    {"FshFind", "data\\sound\\fish_find.ogg"},
    {"CrabWlk", "data\\sound\\crab_walk.ogg"},
    {"CrabSth", "data\\sound\\crab_scratch.ogg"},
    {"CrabVc1", "data\\sound\\crab_voice_1.ogg"},
    {"CrabVc2", "data\\sound\\crab_voice_2.ogg"},
    {"CrabVc3", "data\\sound\\crab_voice_3.ogg"},
    {"CrabBlnk", "data\\sound\\crab_blink.ogg"},
    {"CrabLook", "data\\sound\\crab_look.ogg"},
    {"Blink", "data\\sound\\blink.ogg"},
};

// Quitting while a level runs keeps it for "continue"; quitting at a level's
// end keeps the start that was pending (see CPlayScreen::StoreForLeaving).
void StoreRunningField(CGameData* data) {
    // Without a play screen no level is running, and there is nothing to keep.
    if (data && data->m_pPlayScreen)
        data->m_pPlayScreen->StoreForLeaving();
}
}  // namespace

void RegisterGameAudio(CAudioManager* audio) {
    if (!audio) return;
    for (const SAudioName& m : kMusic) audio->AddMusic(m.name, m.file);
    for (const SAudioName& s : kSounds) audio->AddSound(s.name, s.file);
}

CGameApp::CGameApp() : m_pGameData(nullptr) {
    // These are set in the constructor so that they are in place before Init calls CEngine::Init.
    m_fScreenWidth = 800.0f;
    m_fScreenHeight = 600.0f;
    m_nIcon = 101;
    m_sTitle = "Corvanth";
    m_sVersion = "1.02";
    m_sResourceFile = "data\\Resource\\main.res";
}

CGameApp::~CGameApp() {}

bool CGameApp::Init() {
    // The engine has to be up first, because the steps below use its HGE interface, audio manager
    // and entity manager.
    if (!CEngine::Init()) return false;
    m_pGameData = GetGameData();
    m_pGameData->LoadLocations("data\\Location\\locations.xml");
    m_pGameData->LoadArtefacts("data\\Artefact\\artefact.xml");
    // LoadUsers and LoadScores take no arguments, so each path is stored before its load; Shutdown
    // saves without naming a path either.
    m_pGameData->m_sUsersPath = "data\\users.dat";
    m_pGameData->LoadUsers();
    m_pGameData->m_sScoresPath = "data\\scores.dat";
    m_pGameData->LoadScores();
    // Both switches default to 0, so hot keys and the frame-rate line stay off unless the settings
    // file turns them on.
    m_pGameData->m_bHotKeys = m_pHGE->Ini_GetInt("SYSTEM", "_HOTKEYS", 0) != 0;
    m_pGameData->m_bShowFps = m_pHGE->Ini_GetInt("SYSTEM", "_SHOWFPS", 0) != 0;
    m_pGameData->m_sVersion = m_sVersion;
    RegisterGameAudio(m_pAudioManager);
    InstallLandscapeMaker();  // the hidden-object fields' landscapes
    // Added last, so that the data, audio names and landscape hook are ready before the first
    // screen runs.
    m_pEntityManager->Add(new CLoadScreen);
    return true;
}

void CGameApp::Shutdown() {
    // The window mode is written before the check below, so it is kept even when Init failed
    // before the game data was fetched.
    if (m_pHGE) m_pHGE->Ini_SetInt("SYSTEM", "Windowed", m_pHGE->System_GetState(HGE_WINDOWED) ? 1 : 0);
    if (!m_pGameData) return;
    // Both saves come before Clear, so that they write the data of this run and not an emptied
    // state.
    m_pGameData->SaveUsers();
    m_pGameData->SaveScores();
    m_pGameData->Clear();
}

bool CGameApp::OnFrame(float) {
    return false;
}

bool CGameApp::OnRender() {
    if (m_pGameData && m_pGameData->m_bShowFps && m_pResourceManager) {
        if (hgeFont* font = m_pResourceManager->GetFont("Small"))
            font->printf(10, 580, HGETEXT_LEFT, "FPS = %d", m_pHGE->Timer_GetFPS());
    }
    return false;
}

// Every path returns false; the decision to quit travels through m_bQuit instead of the return
// value.
bool CGameApp::OnExit() {
    if (!m_pGameData) return false;
    if (m_pGameData->m_bExitConfirmed) {
        m_bQuit = 1;
        StoreRunningField(m_pGameData);
        return false;
    }
    // The question is already open, so closing the window again does not stack another one on top.
    if (m_pGameData->m_bExitAsked) return false;
    // "Q_EXIT" is the key that comes back to OnAnswer and identifies this question, while "Q_QUIT"
    // is set as its text. Layer 1024 puts it far above the new-creature window at layer 50.
    CQuestionScreen* question = new CQuestionScreen("Q_EXIT", this);
    question->SetLayer(1024.0f);
    question->m_sText = "Q_QUIT";
    m_pEntityManager->Add(question);
    m_pGameData->m_bExitAsked = 1;
    return false;
}

void CGameApp::OnAnswer(const std::string& key, bool yes) {
    if (key != "Q_EXIT") return;
    m_bQuit = yes ? 1 : 0;
    if (m_pGameData) {
        // Cleared for either answer, so that after a "no" the next attempt to close the window
        // asks again. The running level is stored only on "yes".
        m_pGameData->m_bExitAsked = 0;
        if (yes) StoreRunningField(m_pGameData);
    }
}

}  // namespace CORVFramework
