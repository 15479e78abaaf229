// A bricks level run by the play screen: read through its level reader, won
// with the mouse, stored at its end, closed brick by brick before the next
// level; and a field left without a pair costs a life with its own title.
#include "PlayTestEnv.h"
#include "game/PlayBGScreen.h"
#include "minigames/bricks/BricksField.h"

using namespace playtest;

namespace {

// Two pairs side by side; with `stuck` the second pair is two different units.
std::string BricksLevel(bool stuck)
{
    std::string xml = "<bricks><bg>BgGrotto</bg><time>60</time>";
    xml += "<unit><char>A</char><texture>FaceAnchor</texture></unit>";
    xml += "<unit><char>B</char><texture>FaceCoin</texture></unit>";
    xml += "<field x=\"400\" y=\"250\">";
    const char* codes = stuck ? "AB" : "AABB";
    for (int i = 0; codes[i]; ++i)
        xml += "<brick><char>" + std::string(1, codes[i]) + "</char><posx>" + std::to_string(60 * i) +
               "</posx><posy>0</posy><posz>1</posz></brick>";
    xml += "</field></bricks>";
    return xml;
}

class BricksPlay : public PlayEnv {
protected:
    CBricksField* Field() const { return play ? dynamic_cast<CBricksField*>(play->GetMainField()) : nullptr; }
    void StartPlaying()
    {
        ASSERT_GT(RunUntil([&] { return Field() && !Field()->m_bPaused && !play->m_pTimer; }), 0.0f);
        Run(1.1f);  // the bricks have appeared
    }
    void ClickBrick(int i)
    {
        CBrickEntity* b = Field()->m_Bricks[size_t(i)];
        ClickAt(b->GetAbsX(), b->GetAbsY());
    }
    CPlayScreen* play = nullptr;
};

TEST_F(BricksPlay, WonWithTheMouseStoredAndClosedBeforeTheMap)
{
    AddLevel("Grotto 1", BricksLevel(false));
    player->selectedStop = player->reachedStop = 1;
    data->m_Locations.push_back(new SLocationRecord);
    play = Open();
    EXPECT_EQ(play->m_pBackground->m_sSprite, "BgGrotto");
    StartPlaying();
    ASSERT_EQ(Field()->m_Bricks.size(), 4u);
    for (int i : {0, 1}) ClickBrick(i);
    Run(1.5f);  // shown, then vanished
    for (int i : {0, 1}) ClickBrick(i);  // the two B, first in the list now
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_TIME_BONUS; }), 0.0f);
    EXPECT_EQ(LastTitle(play), "Level complete!");
    EXPECT_EQ(player->fieldKind, FIELD_BRICKS) << "stored at the level's end";
    EXPECT_EQ(data->m_Progress.score, 20 + 40);
    ASSERT_GT(RunUntil([&] { return Field() == nullptr; }), 0.0f);
    ASSERT_GT(RunUntil([&] { return play->m_bDead || play->m_bDieAfterFade; }), 0.0f);
    EXPECT_EQ(player->selectedStop, 2);
    Run(1.0f);
}

TEST_F(BricksPlay, NoPairLeftCostsALife)
{
    AddLevel("Grotto 1", BricksLevel(true));
    play = Open();
    const int lives = data->m_Progress.lives;
    StartPlaying();
    ASSERT_GT(RunUntil([&] { return LastTitle(play) == "No pair left to open!"; }), 0.0f);
    EXPECT_FALSE(Field() && Field()->m_bActive);
    ASSERT_GT(RunUntil([&] { return data->m_Progress.lives == lives - 1; }, 10.0f), 0.0f);
    // The level is played again from its file.
    ASSERT_GT(RunUntil([&] { return Field() && Field()->m_bActive && Field()->m_Bricks.size() == 2; }, 10.0f), 0.0f);
}

}  // namespace
