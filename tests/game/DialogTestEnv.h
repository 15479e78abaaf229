// A running engine with the game's resources, string table and a clean
// game-data object, for the dialog, creature and background tests. Frames run
// through the real loop; keys and the mouse go through SDL's event queue.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "framework/GUIEntity.h"
#include "framework/ScreenEntity.h"
#include "gamedata/GameData.h"
#include "platform/TestControl.h"
#include "support/AudioTestFiles.h"
#include "support/TestEngine.h"

namespace dialogtest {

using namespace CORVFramework;

inline void ResetGameData() {
    CGameData& d = *GetGameData();
    d.m_Progress = SProgressRecord();
    d.m_pCurrentPlayer = nullptr;
    d.m_pPlayScreen = nullptr;
    d.m_ArtefactEntities.clear();
    d.ClearPlayers();
}

class DialogEnv : public ::testing::Test {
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
        hgeTest::PushMouseMove(5, 5);
    }
    void TearDown() override {
        m_Engine.reset();  // deletes every entity
        eng = nullptr;
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
        EXPECT_TRUE(g_GUIEntities.empty());
        ResetGameData();
    }

    template <class T>
    T* Add(T* e, float layer = 0.0f) {
        if (layer != 0.0f) e->SetLayer(layer);
        em->Add(e);
        return e;
    }
    void Frames(int n = 1) { ASSERT_TRUE(eng->Step(n)); }
    // A key pressed and let go before the next frame.
    void Key(int key) {
        hgeTest::PushKey(key, true);
        hgeTest::PushKey(key, false);
    }
    // A left click at (x, y): down in one frame, up in the next.
    void Click(float x, float y) {
        hgeTest::PushMouseMove(x, y);
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        Frames(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        Frames(1);
    }
    // Registers every name as a sound (one long tone each), so that a test can see what plays.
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
    CScreenEntity* Top() const { return em->m_Screens.empty() ? nullptr : em->m_Screens.back(); }
    bool OnStack(CScreenEntity* s) const {
        for (CScreenEntity* e : em->m_Screens)
            if (e == s) return true;
        return false;
    }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;
    CGameData* data = GetGameData();

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace dialogtest
