// A running engine with the game's resources and a clean game-data object, for
// the tests of the field base, the game screen, the collectibles and the hints.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "platform/Audio.h"
#include "framework/AudioManager.h"
#include "support/AudioTestFiles.h"
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "match3/FieldScreen.h"
#include "gamedata/GameData.h"
#include "support/TestEngine.h"
#include "match3/TheGameScreen.h"

namespace fieldtest {

using namespace CORVFramework;

// Everything the field and the game screen report, in order, as short words.
struct Recorder : public CFieldListener, public CTheGameListener {
    std::vector<std::string> events;
    // CFieldListener
    void OnFieldClosed() override { events.push_back("field-closed"); }
    void OnFieldWon() override { events.push_back("won"); }
    void OnFieldLost(const std::string& key) override { events.push_back("lost:" + key); }
    void OnFieldGameOver() override { events.push_back("game-over"); }
    void OnTimeBonusDone() override { events.push_back("bonus-done"); }
    // CTheGameListener
    void OnMenuButton() override { events.push_back("menu"); }
    void OnLevelComplete() override { events.push_back("level-complete"); }
    void OnLifeLost(const std::string& key) override { events.push_back("life-lost:" + key); }
    void OnGameOver() override { events.push_back("game-over"); }
};

// The smallest field: complete on request; while `playing`, it counts play time
// and makes the outcome test every frame as the real fields do.
class TestField : public CFieldScreen {
public:
    explicit TestField(CFieldListener* listener) : CFieldScreen("TestField", listener) {}
    SFieldRecord* CreateRecord() override { return nullptr; }
    void RestoreRecord(SFieldRecord*) override {}
    int GetKind() override { return FIELD_CLICK; }
    bool IsComplete() override { return complete; }
    void Update(float dt) override {
        CFieldScreen::Update(dt);
        if (!playing) return;
        m_fElapsed += dt;
        if (TestOutcome(true)) playing = false;
    }
    bool complete = false;
    bool playing = false;
};

class TestScreen : public CTheGameScreen {
public:
    explicit TestScreen(CTheGameListener* listener) : CTheGameScreen("TestScreen", listener) {}
    void CreateField() override {}
};

inline void ResetGameData() {
    CGameData& d = *GetGameData();
    d.m_Progress = SProgressRecord();
    d.m_Artefacts.clear();
    d.m_nCurrentArtefact = 0;
    d.m_pCurrentLocation = nullptr;
    d.m_ArtefactEntities.clear();
}

class FieldEnv : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        m_nLiveBefore = g_LiveObjectCount;
        m_Engine.emplace();
        eng = &*m_Engine;
        eng->WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        eng->UseResources();
        ASSERT_TRUE(eng->Init());
        em = eng->m_pEntityManager;
    }
    void TearDown() override {
        m_Engine.reset();  // deletes every entity
        eng = nullptr;
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
        EXPECT_TRUE(GetGameData()->m_ArtefactEntities.empty());
        ResetGameData();
    }

    template <class T>
    T* Add(T* e) {
        em->Add(e);
        return e;
    }
    // Registers every name as a sound (one long tone each), so that tests can see what plays.
    void UseSounds(std::initializer_list<const char*> names) {
        CAudioManager* am = eng->m_pAudioManager;
        ASSERT_TRUE(am && am->m_pDevice) << "no sound device";
        const int rate = 22050;
        const size_t frames = rate * 5;
        ASSERT_TRUE(audiotest::WriteOgg(eng->TempFsPath("tone.ogg"), 1, rate, frames,
                                        audiotest::Tone(440.0, 0.2, rate, frames)));
        for (const char* name : names) ASSERT_TRUE(am->AddSound(name, (eng->TempDir() + "\\tone.ogg").c_str()));
    }
    // The registered sounds that are playing; all of them are stopped afterwards.
    std::set<std::string> Played() {
        std::set<std::string> out;
        for (CSoundTrack* t : eng->m_pAudioManager->m_SoundTracks) {
            if (t->Effect()->isPlaying()) out.insert(t->m_szName);
            t->Effect()->stop();
        }
        return out;
    }

    // Update passes of the entity manager only (no drawing), at a fixed frame time.
    void Tick(int frames, float dt) {
        for (int i = 0; i < frames; ++i) em->Update(dt);
    }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;
    CGameData* data = GetGameData();

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace fieldtest
