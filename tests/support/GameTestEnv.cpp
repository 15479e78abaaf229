/*
 * Runs a test against a fresh engine and measures what it leaves behind. SetUp clears the one
 * shared game-data object, notes the live-object count, then builds and initialises the engine and
 * publishes it through eng and em. TearDown destroys the engine first and compares the count
 * afterwards. In between, the helpers push input and step the real loop, call the entity manager
 * directly, or read its lists, so they need a SetUp that succeeded.
 */
#include "support/GameTestEnv.h"

#include <fstream>

#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/GUIEntity.h"
#include "framework/ScreenEntity.h"
#include "platform/Audio.h"
#include "platform/TestControl.h"
#include "support/AudioTestFiles.h"

using namespace CORVFramework;

namespace corvtest {

void GameTestEnv::SetUp() {
    ResetGameData();
    // Taken after the reset and before the engine exists, so that TearDown compares against a
    // state without engine or entities.
    m_nLiveBefore = g_LiveObjectCount;
    m_Engine.emplace();
    eng = &*m_Engine;
    eng->WriteIni(IniText());
    eng->UseResources();
    // On failure em stays null. GoogleTest then skips the test body but still runs TearDown, which
    // does not use em.
    ASSERT_TRUE(eng->Init());
    em = eng->m_pEntityManager;
}

void GameTestEnv::TearDown() {
    m_Engine.reset();  // deletes every entity
    eng = nullptr;
    em = nullptr;
    // The leftovers are checked before the closing reset, which would empty these same fields and
    // hide them.
    EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
    EXPECT_TRUE(g_GUIEntities.empty());
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
    EXPECT_EQ(data->m_pPlayScreen, nullptr);
    ResetGameData();
}

void GameTestEnv::ResetGameData() {
    CGameData& d = *GetGameData();
    d.Clear();  // players, scores, locations
    d.m_pCurrentPlayer = nullptr;
    d.m_pCurrentLocation = nullptr;
    d.m_pPlayScreen = nullptr;
    d.m_Progress = SProgressRecord();
    d.m_Artefacts.clear();
    d.m_nCurrentArtefact = 0;
    d.m_ArtefactEntities.clear();
    d.m_bExitAsked = d.m_bExitConfirmed = 0;
    d.m_bHotKeys = 0;
}

void GameTestEnv::UseOwnSaveFiles() {
    data->m_sUsersPath = eng->TempDir() + "\\users.dat";
    data->m_sScoresPath = eng->TempDir() + "\\scores.dat";
}

// AddStops(2, 3, 2) adds stops 2 and 3 with the levels L2.1, L2.2, L3.1 and L3.2. Nothing is added
// when first is above last.
void GameTestEnv::AddStops(int first, int last, int levels) {
    for (int n = first; n <= last; ++n) {
        SLocationRecord* loc = new SLocationRecord;
        loc->number = n;
        for (int i = 1; i <= levels; ++i) {
            SLevelRecord* level = new SLevelRecord;
            level->index = i;
            level->name = "L" + std::to_string(n) + "." + std::to_string(i);
            loc->levels.push_back(level);
        }
        data->m_Locations.push_back(loc);
    }
}

std::string GameTestEnv::WriteTempFile(const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(eng->TempFsPath(name), std::ios::binary) << text;
    return eng->TempDir() + "\\" + name;
}

void GameTestEnv::Tick(int frames, float dt) {
    for (int i = 0; i < frames; ++i) em->Update(dt);
}

// Runs no frame itself: the caller has to step the loop before the key has any effect.
void GameTestEnv::Key(int key) {
    hgeTest::PushKey(key, true);
    hgeTest::PushKey(key, false);
}

void GameTestEnv::KeyStroke(int key) {
    hgeTest::PushKey(key, true);
    eng->Step(1);
    hgeTest::PushKey(key, false);
    eng->Step(1);
}

void GameTestEnv::ClickAt(float x, float y, bool right) {
    const int button = right ? HGEK_RBUTTON : HGEK_LBUTTON;
    hgeTest::PushMouseMove(x, y);
    eng->Step(1);
    hgeTest::PushMouseButton(button, true);
    eng->Step(1);
    hgeTest::PushMouseButton(button, false);
    eng->Step(1);
}

void GameTestEnv::QuickClick(float x, float y) {
    hgeTest::PushMouseMove(x, y);
    hgeTest::PushMouseButton(HGEK_LBUTTON, true);
    Frames(1);
    hgeTest::PushMouseButton(HGEK_LBUTTON, false);
    Frames(1);
}

void GameTestEnv::UseSounds(std::initializer_list<const char*> names) {
    CAudioManager* am = eng->m_pAudioManager;
    ASSERT_TRUE(am && am->m_pDevice) << "no sound device";
    const int rate = 22050;
    // 22050 * 5 = 110250 samples, five seconds, so a sound started some frames ago is still
    // playing when a test asks.
    const size_t frames = rate * 5;
    ASSERT_TRUE(audiotest::WriteOgg(eng->TempFsPath("tone.ogg"), 1, rate, frames,
                                    audiotest::Tone(440.0, 0.2, rate, frames)));
    for (const char* name : names) ASSERT_TRUE(am->AddSound(name, (eng->TempDir() + "\\tone.ogg").c_str()));
}

std::set<std::string> GameTestEnv::Played() {
    std::set<std::string> out;
    for (CSoundTrack* t : eng->m_pAudioManager->m_SoundTracks) {
        if (t->Effect()->isPlaying()) out.insert(t->m_szName);
        // Stopping each track makes the next call report just the sounds started since this one.
        t->Effect()->stop();
    }
    return out;
}

bool GameTestEnv::Playing(const char* name) {
    bool on = false;
    // Goes on after a match, so that every track of that name gets stopped.
    for (CSoundTrack* t : eng->m_pAudioManager->m_SoundTracks)
        if (std::string(t->m_szName) == name) {
            on = on || t->Effect()->isPlaying();
            t->Effect()->stop();
        }
    return on;
}

CEntity* GameTestEnv::Find(const std::string& name) const {
    // The pending list is searched too, so an entity is found before the manager has taken it in.
    for (const std::vector<CEntity*>* list : {&em->m_Entities, &em->m_Pending})
        for (CEntity* e : *list)
            if (e->m_sName == name && !e->m_bDead) return e;
    return nullptr;
}

CScreenEntity* GameTestEnv::Top() const { return em->m_Screens.empty() ? nullptr : em->m_Screens.back(); }

bool GameTestEnv::OnStack(CScreenEntity* screen) const {
    for (CScreenEntity* s : em->m_Screens)
        if (s == screen) return true;
    return false;
}

::testing::AssertionResult GameTestEnv::NoMissingResource() const {
    // Reads the log from its beginning, so a complaint logged during Init fails the check too.
    for (const std::string& line : eng->LogLines())
        if (line.find("Resource manager: no ") != std::string::npos || line.find("can't be loaded") != std::string::npos)
            return ::testing::AssertionFailure() << line;
    return ::testing::AssertionSuccess();
}

}  // namespace corvtest
