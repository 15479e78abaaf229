// A running engine with the game's resources and a game-data object holding
// one player and one map stop whose levels are tiny files written by the
// test, for the play screen and its small screens. Frames run through the
// real loop at a fixed step of 1/64 s (exact in binary, so timer times land on
// frames), input goes through SDL's event queue.
#pragma once

#include <sys/stat.h>
#include <functional>
#include <string>
#include "game/PlayScreen.h"
#include "game/TitleEntity.h"
#include "platform/TestControl.h"
#include "support/GameTestEnv.h"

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

class PlayEnv : public corvtest::GameTestEnv {
protected:
    void SetUp() override
    {
        GameTestEnv::SetUp();
        eng->SetFrameTime(kStep);
        UseOwnSaveFiles();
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

    // A level of the stop, written to this test's folder.
    void AddLevel(const std::string& name, const std::string& xml)
    {
        const std::string file = "level" + std::to_string(location->levels.size() + 1) + ".xml";
        SLevelRecord* level = new SLevelRecord;
        level->name = name;
        level->file = WriteTempFile(file, xml);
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

    SPlayerRecord* player = nullptr;
    SLocationRecord* location = nullptr;
};

}  // namespace playtest
