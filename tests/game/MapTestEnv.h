// A running engine with the game's resources and a clean game-data object with
// one player, for the tests of the map, its icons, the landscapes and the victory.
#pragma once

#include <string>
#include "platform/TestControl.h"
#include "support/GameTestEnv.h"

namespace maptest {

using namespace CORVFramework;

class MapEnv : public corvtest::GameTestEnv {
protected:
    void SetUp() override
    {
        GameTestEnv::SetUp();
        UseOwnSaveFiles();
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

    // Input for the next frame, through SDL's event queue.
    void Move(float x, float y) { hgeTest::PushMouseMove(x, y); }
    void Left(bool down) { hgeTest::PushMouseButton(HGEK_LBUTTON, down); }
};

}  // namespace maptest
