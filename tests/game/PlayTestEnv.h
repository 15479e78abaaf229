// A running engine with the game's resources and a game-data object holding
// one player and one map stop whose levels are tiny files written by the
// test, for the play screen and its small screens. Frames run through the
// real loop at a fixed step of 1/64 s (exact in binary, so timer times land on
// frames), input goes through SDL's event queue.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/PlayScreen.h"
#include "game/TitleEntity.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "platform/TestControl.h"
#include "support/AudioTestFiles.h"
#include "support/TestEngine.h"

namespace playtest {

using namespace CORVFramework;

const float kStep = 1.0f / 64;

// A click board of one cell: with no stone it is won on its first playing
// frame; with a stone it can never be won and times out after `seconds`.
inline std::string ClickLevel(bool stone, float seconds, const char* bg = "BgReef")
{
    std::string xml = "<match3 type=\"click\">";
    xml += std::string("<bg>") + bg + "</bg><time>" + std::to_string(seconds) + "</time>";
    xml += "<unit><char>A</char><texture>UnitPearl</texture></unit>";
    if (stone)
        xml += "<stone><char>S</char><texture>StoneSand</texture></stone>";
    xml += "<field x=\"500\" y=\"300\" c=\"1\" r=\"1\"><active>";
    xml += stone ? "S" : "0";
    xml += "</active></field></match3>";
    return xml;
}

class PlayEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nLiveBefore = g_LiveObjectCount;
        m_Engine.emplace();
        eng = &*m_Engine;
        eng->WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        eng->UseResources();
        ASSERT_TRUE(eng->Init());
        eng->SetFrameTime(kStep);
        em = eng->m_pEntityManager;

        data->Clear();
        data->m_Progress = SProgressRecord();
        data->m_Artefacts.clear();
        data->m_nCurrentArtefact = 0;
        data->m_sUsersPath = (eng->TempDir() + "\\users.dat");
        data->m_sScoresPath = (eng->TempDir() + "\\scores.dat");
        data->AddPlayer("Nerea");
        player = data->m_pCurrentPlayer = data->FindPlayer("Nerea");
        data->LoadScores();  // no file: seven empty entries
        for (int i = 0; i < 7; ++i)
            data->m_Scores[i]->score = 100 * (i + 1);  // 100 .. 700, lowest first
        location = new SLocationRecord;
        location->number = 1;
        data->m_Locations.push_back(location);
        data->m_pCurrentLocation = location;
    }
    void TearDown() override
    {
        m_Engine.reset();  // deletes every entity
        eng = nullptr;
        EXPECT_EQ(data->m_pPlayScreen, nullptr);
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
        data->Clear();
        data->m_ArtefactEntities.clear();
        data->m_Progress = SProgressRecord();
    }

    // A level of the stop, written to this test's folder.
    void AddLevel(const std::string& name, const std::string& xml)
    {
        const std::string file = "level" + std::to_string(location->levels.size() + 1) + ".xml";
        std::ofstream(eng->TempFsPath(file), std::ios::binary) << xml;
        SLevelRecord* level = new SLevelRecord;
        level->name = name;
        level->file = (eng->TempDir() + "\\" + file);
        level->index = (int)location->levels.size() + 1;
        location->levels.push_back(level);
    }

    // The play screen as the map makes it.
    CPlayScreen* Open()
    {
        data->LoadProgress();
        CPlayScreen* play = new CPlayScreen("PlayScreen");
        play->SetLayer(1.0f);
        em->Add(play);
        return play;
    }

    // Runs frames until `done` holds; the seconds it took (-1 when it never did).
    float RunUntil(const std::function<bool()>& done, float maxSeconds = 20.0f)
    {
        for (int frame = 1; frame <= int(maxSeconds / kStep); ++frame) {
            eng->Step(1);
            if (done())
                return frame * kStep;
        }
        return -1.0f;
    }
    void Run(float seconds) { eng->Step(int(seconds / kStep + 0.5f)); }

    void Key(int key)
    {
        hgeTest::PushKey(key, true);
        eng->Step(1);
        hgeTest::PushKey(key, false);
        eng->Step(1);
    }
    void Click(float x, float y)
    {
        hgeTest::PushMouseMove(x, y);
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        eng->Step(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        eng->Step(1);
    }

    // A live entity of that name (taken in or still pending).
    CEntity* Find(const std::string& name) const
    {
        for (const std::vector<CEntity*>* list : {&em->m_Entities, &em->m_Pending})
            for (CEntity* e : *list)
                if (e->m_sName == name && !e->m_bDead)
                    return e;
        return nullptr;
    }
    // The screen was opened: it is there, or the hand-over logged that it is not part of the game yet.
    bool Opened(const std::string& screen) const
    {
        return Find(screen) || eng->LogHas(screen + " is not there yet");
    }
    // The text of the newest living title under the play screen ("" when none).
    std::string LastTitle(CPlayScreen* play) const
    {
        std::string text;
        for (CEntity* child : play->m_Children)
            if (CTitleEntity* title = dynamic_cast<CTitleEntity*>(child)) {
                if (title->m_bDead)
                    continue;
                text.clear();
                for (CLetterEntity* l : title->m_Letters)
                    text += l->m_cLetter;
            }
        return text;
    }
    bool FileExists(const char* name) const
    {
        struct stat st;
        return stat(eng->TempFsPath(name).c_str(), &st) == 0;
    }
    bool OnStack(CScreenEntity* screen) const
    {
        for (CScreenEntity* s : em->m_Screens)
            if (s == screen)
                return true;
        return false;
    }

    // Registers the names as sounds (one long tone each), so a test can see what plays.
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
    // Whether the sound is playing; it is stopped either way.
    bool Playing(const char* name)
    {
        bool on = false;
        for (CSoundTrack* t : eng->m_pAudioManager->m_SoundTracks)
            if (std::string(t->m_szName) == name) {
                on = on || t->Effect()->isPlaying();
                t->Effect()->stop();
            }
        return on;
    }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;
    CGameData* data = GetGameData();
    SPlayerRecord* player = nullptr;
    SLocationRecord* location = nullptr;

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace playtest
