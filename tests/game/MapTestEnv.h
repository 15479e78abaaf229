// A running engine with the game's resources and a clean game-data object with
// one player, for the tests of the map, its icons, the landscapes and the victory.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "gamedata/GameData.h"
#include "platform/Audio.h"
#include "platform/TestControl.h"
#include "support/AudioTestFiles.h"
#include "support/TestEngine.h"

namespace maptest {

using namespace CORVFramework;

class MapEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearData();
        m_nLiveBefore = g_LiveObjectCount;
        m_Engine.emplace();
        eng = &*m_Engine;
        eng->WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        eng->UseResources();
        ASSERT_TRUE(eng->Init());
        em = eng->m_pEntityManager;
        // Save files in this test's own folder, never the game's.
        data->m_sUsersPath = eng->TempDir() + "\\users.dat";
        data->m_sScoresPath = eng->TempDir() + "\\scores.dat";
    }
    void TearDown() override
    {
        m_Engine.reset();  // deletes every entity
        eng = nullptr;
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
        ClearData();
    }

    void ClearData()
    {
        CGameData& d = *GetGameData();
        d.ClearPlayers();
        d.m_pCurrentPlayer = nullptr;
        d.m_pCurrentLocation = nullptr;
        d.m_Progress = SProgressRecord();
        d.m_nCurrentArtefact = 0;
        d.ClearLocations();
        d.ClearScores();
        d.m_Artefacts.clear();
    }

    // The game's own locations and artefacts.
    void LoadWorld()
    {
        ASSERT_TRUE(data->LoadLocations("data\\Location\\locations.xml"));
        ASSERT_TRUE(data->LoadArtefacts("data\\Artefact\\artefact.xml"));
    }
    // A full high-score table, every entry holding `score`.
    void FillScores(int score)
    {
        data->ClearScores();
        for (int i = 0; i < 7; ++i) {
            auto* s = new SScoreRecord;
            s->name = "Someone";
            s->score = score;
            data->m_Scores.push_back(s);
        }
    }
    int EntriesOf(const std::string& name) const
    {
        int n = 0;
        for (const SScoreRecord* s : data->m_Scores)
            n += s->name == name;
        return n;
    }

    // A current player standing at a point of the run.
    SPlayerRecord* UsePlayer(int reached, int selected, bool won = false, bool victoryShown = false,
                             bool welcomeShown = true)
    {
        data->AddPlayer("Tester");
        SPlayerRecord* p = data->FindPlayer("Tester");
        p->reachedStop = reached;
        p->selectedStop = selected;
        p->gameWon = won;
        p->victoryShown = victoryShown;
        p->welcomeShown = welcomeShown;
        data->m_pCurrentPlayer = p;
        return p;
    }

    template <class T>
    T* Add(T* e)
    {
        em->Add(e);
        return e;
    }

    // Registers every name as a sound (one long tone each), so that tests can see what plays.
    void UseSounds(std::initializer_list<const char*> names)
    {
        CAudioManager* am = eng->m_pAudioManager;
        ASSERT_TRUE(am && am->m_pDevice) << "no sound device";
        const int rate = 22050;
        const size_t frames = rate * 5;
        ASSERT_TRUE(audiotest::WriteOgg(eng->TempFsPath("tone.ogg"), 1, rate, frames,
                                        audiotest::Tone(440.0, 0.2, rate, frames)));
        for (const char* name : names)
            ASSERT_TRUE(am->AddSound(name, (eng->TempDir() + "\\tone.ogg").c_str()));
    }
    // The registered sounds that are playing; all of them are stopped afterwards.
    std::set<std::string> Played()
    {
        std::set<std::string> out;
        for (CSoundTrack* t : eng->m_pAudioManager->m_SoundTracks) {
            if (t->Effect()->isPlaying())
                out.insert(t->m_szName);
            t->Effect()->stop();
        }
        return out;
    }

    // Input for the next frame, through SDL's event queue.
    void Move(float x, float y) { hgeTest::PushMouseMove(x, y); }
    void Left(bool down) { hgeTest::PushMouseButton(HGEK_LBUTTON, down); }
    void Key(int key)
    {
        hgeTest::PushKey(key, true);
        hgeTest::PushKey(key, false);
    }
    // A click: down in one frame, up in the next.
    void Click(float x, float y)
    {
        Move(x, y);
        eng->Step(1);
        Left(true);
        eng->Step(1);
        Left(false);
        eng->Step(1);
    }

    // Update passes of the entity manager only (no drawing).
    void Tick(int frames, float dt = 1.0f / 60)
    {
        for (int i = 0; i < frames; ++i)
            em->Update(dt);
    }

    // No resource was asked for by a name the script lacks, nor failed to load.
    ::testing::AssertionResult NoMissingResource()
    {
        for (const std::string& line : eng->LogLines())
            if (line.find("Resource manager: no ") != std::string::npos || line.find("can't be loaded") != std::string::npos)
                return ::testing::AssertionFailure() << line;
        return ::testing::AssertionSuccess();
    }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;
    CGameData* data = GetGameData();

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace maptest
