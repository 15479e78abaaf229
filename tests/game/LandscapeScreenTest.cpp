// The landscape and victory screens: how they leave for the map, the victory's
// high-score entry and its credits.
#include <string>
#include "game/LandscapeScreen.h"
#include "game/MapScreen.h"
#include "game/QuestionScreen.h"
#include "game/VictoryScreen.h"
#include "MapTestEnv.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;

// Both screens are driven by real key presses and whole frames. The tests read the outcome from
// the map count, the screen's fade flags and the player's entries in the high scores.
class LeavingScreens : public MapEnv {
protected:
    // Live maps, made or waiting to be taken in.
    int Maps()
    {
        int n = 0;
        for (CEntity* e : em->m_Entities)
            n += dynamic_cast<CMapScreen*>(e) && !e->m_bDead;
        // A map created during a frame may still be in the pending list, so both lists are counted
        // and the result doesn't depend on when it is taken in.
        for (CEntity* e : em->m_Pending)
            n += dynamic_cast<CMapScreen*>(e) != nullptr;
        return n;
    }
    // The key is followed by one full frame, so a check right after the call already sees what the
    // screen did with it.
    void AnyKey()
    {
        Key(HGEK_SPACE);
        eng->Step(1);
    }
};

TEST_F(LeavingScreens, LandscapeLeavesForOneMapWhateverTheKeysDuringItsFadeOut)
{
    LoadWorld();
    UsePlayer(12, 12);
    auto* screen = new CLandscapeScreen(2);
    screen->SetLayer(2.0f);
    Add(screen);
    ASSERT_EQ(em->m_Screens.back(), screen);
    eng->Step(10);
    AnyKey();
    EXPECT_EQ(Maps(), 1);
    EXPECT_TRUE(screen->m_bCovered);
    EXPECT_TRUE(screen->m_bDieAfterFade);
    AnyKey();
    Left(true);
    // The press gets a frame of its own before the release, otherwise the screen might never see
    // the button down.
    eng->Step(1);
    Left(false);
    eng->Step(1);
    EXPECT_EQ(Maps(), 1);
}

TEST_F(LeavingScreens, VictoryEntersAReachingScoreOnceAfterItsFadeInAndNoKeySkipsIt)
{
    LoadWorld();
    FillScores(100);
    SPlayerRecord* p = UsePlayer(29, 29, true, true);
    // 500 reaches a table filled with 100; the next test sets the same 500 against 1000, which it
    // doesn't reach.
    p->score = 500;
    auto* victory = Add(new CVictoryScreen);
    eng->Step(2);
    AnyKey();  // still fading in: the entry has not been tested yet
    EXPECT_EQ(Maps(), 0);
    EXPECT_EQ(EntriesOf("Tester"), 0);
    EXPECT_FALSE(victory->m_bDieAfterFade);
    eng->Step(40);
    EXPECT_GT(victory->m_fAlpha, 0.95f);
    EXPECT_TRUE(victory->m_bScoreEntered);
    EXPECT_EQ(EntriesOf("Tester"), 1);
    // Thirty more frames at full view show that the entry is made once and not again on every
    // frame.
    eng->Step(30);
    EXPECT_EQ(EntriesOf("Tester"), 1);
    if (em->m_Screens.back() != victory) {  // the high-score table, when there is one, takes the keys
        CScreenEntity* scores = em->m_Screens.back();
        AnyKey();
        em->RemoveScreen(scores);
        scores->Kill();
        eng->Step(2);
    }
    AnyKey();
    EXPECT_EQ(Maps(), 1);
    EXPECT_EQ(EntriesOf("Tester"), 1);
}

TEST_F(LeavingScreens, VictoryWithAScoreBelowTheTableEntersNothing)
{
    LoadWorld();
    FillScores(1000);
    SPlayerRecord* p = UsePlayer(29, 29, true, true);
    p->score = 500;
    auto* victory = Add(new CVictoryScreen);
    // This is longer than the 43 frames after which the test above finds its entry made, so a
    // missing entry here is not just a late one.
    eng->Step(45);
    EXPECT_FALSE(victory->m_bScoreEntered);
    EXPECT_EQ(EntriesOf("Tester"), 0);
    EXPECT_EQ(em->m_Screens.back(), victory);
    AnyKey();
    EXPECT_EQ(Maps(), 1);
}

TEST_F(LeavingScreens, CreditsScrollWhileOnTopAndStartOverAtTheEnd)
{
    UsePlayer(29, 29, true, true);
    FillScores(100000);
    auto* victory = Add(new CVictoryScreen);
    EXPECT_FLOAT_EQ(victory->m_fScroll, 370.0f);
    eng->Step(60);
    // From 370 to 340 in 60 frames is half a unit a frame; the tolerance of 0.6 allows for one
    // frame more or less.
    EXPECT_NEAR(victory->m_fScroll, 340.0f, 0.6f);
    // Covered: the credits stand still and keys go to the screen above.
    auto* cover = new CQuestionScreen("COVER", nullptr);
    cover->SetLayer(15.0f);
    Add(cover);
    // The cover gets a frame to be taken in before the position is read.
    eng->Step(1);
    float held = victory->m_fScroll;
    AnyKey();
    eng->Step(10);
    EXPECT_FLOAT_EQ(victory->m_fScroll, held);
    EXPECT_FALSE(victory->m_bDieAfterFade);
    em->RemoveScreen(cover);
    cover->Kill();
    // Scrolling here from 370 would take over 3000 frames. One step of half a unit from -1199.9
    // gives -1200.4, past the end, and the scroll is back at 370.
    victory->m_fScroll = -1199.9f;
    eng->Step(1);
    EXPECT_FLOAT_EQ(victory->m_fScroll, 370.0f);
    EXPECT_TRUE(NoMissingResource());
}

}  // namespace
