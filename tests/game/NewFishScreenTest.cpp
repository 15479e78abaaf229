// The new-creature window (its fly-in, closing, and being covered), the
// mermaid message window, and the creature bonus of a real board.
#include <cmath>
#include <fstream>
#include <vector>
#include "DialogTestEnv.h"
#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/ButtonEntity.h"
#include "framework/WindowEntity.h"
#include "framework/XMLParser.h"
#include "game/CreatureBonus.h"
#include "game/Creatures.h"
#include "game/MermaidScreen.h"
#include "game/NewFishScreen.h"
#include "game/PlayBGScreen.h"
#include "match3/ArtefactEntity.h"
#include "match3/LevelOwner.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"
#include "match3/TheGameScreen.h"
#include "platform/hgeAnimation.h"

using namespace dialogtest;

namespace {

// Looks through both the live list and the list of entities still waiting to be taken in, and
// skips those already marked dead. A result of 0 therefore means that no entity of that name is
// alive or about to appear.
int CountNamed(CEntityManager* em, const std::string& name) {
    int n = 0;
    for (CEntity* e : em->m_Entities) n += e->m_sName == name && !e->m_bDead;
    for (CEntity* e : em->m_Pending) n += e->m_sName == name && !e->m_bDead;
    return n;
}

class NewFishTest : public DialogEnv {
protected:
    // Layer 50 is also the layer that the board test below expects of a window opened by the
    // creature bonus.
    CNewFishScreen* Open(unsigned kind, float x, float y) { return Add(new CNewFishScreen(kind, x, y), 50.0f); }
    // Updates the entity manager directly with a chosen time step, so that a test can place the
    // flight at an exact moment.
    void Tick(int n, float dt) {
        for (int i = 0; i < n; ++i) em->Update(dt);
    }
};

TEST_F(NewFishTest, GrowsFromACornerToTheMiddleInHalfASecond) {
    CNewFishScreen* w = Open(2, 20, 580);
    CWindowEntity* win = w->m_pWindow;
    EXPECT_EQ(win->m_fScaleX, 0.0f);
    EXPECT_EQ(win->m_fX, 20.0f);
    EXPECT_EQ(win->m_fY, 580.0f);
    // The first update only takes the new window in and doesn't advance the flight, so the quarter
    // second is counted from the next one.
    Tick(1, 0.05f);  // taken in
    Tick(5, 0.05f);  // a quarter second of flight
    // Halfway through the flight every value is midway between start and end: scale 0 to 1 gives
    // 0.5, x 20 to 400 gives 210, y 580 to 300 gives 440.
    EXPECT_NEAR(win->m_fScaleX, 0.5f, 1e-4f);
    EXPECT_NEAR(win->m_fX, 210.0f, 1e-3f);
    EXPECT_NEAR(win->m_fY, 440.0f, 1e-3f);
    // The creature and the OK button stay hidden as long as the flight lasts.
    EXPECT_TRUE(w->m_pCreature->m_bHidden);
    EXPECT_TRUE(w->m_pOkButton->m_bHidden);
    EXPECT_NE(w->m_pFlyIn, nullptr);

    Tick(5, 0.05f);  // half a second: in the middle at full size
    EXPECT_EQ(win->m_fX, 400.0f);
    EXPECT_EQ(win->m_fY, 300.0f);
    EXPECT_EQ(win->m_fScaleX, 1.0f);
    EXPECT_EQ(win->m_fScaleY, 1.0f);
    // Arrival and clean-up are separate steps: the window reaches its final place in one update,
    // and drops the flight and shows its contents in the next.
    Tick(1, 0.05f);  // the window sees the flight has ended
    EXPECT_EQ(w->m_pFlyIn, nullptr);
    EXPECT_FALSE(w->m_pCreature->m_bHidden);
    EXPECT_FALSE(w->m_pOkButton->m_bHidden);
    ASSERT_NE(w->m_pCreature->m_pAnimation, nullptr);
    EXPECT_EQ(w->m_pCreature->m_pAnimation->GetFrames(), 8);
    EXPECT_TRUE(w->m_pCreature->m_pAnimation->IsPlaying());
}

TEST_F(NewFishTest, EscapeDuringTheFlyInClosesAtOnce) {
    CNewFishScreen* w = Open(42, 700, 100);  // a kind no creature has: no animation
    EXPECT_EQ(w->m_pCreature->m_pAnimation, nullptr);
    Frames(5);
    // Makes sure that the window is still in flight, otherwise the Escape below would only test an
    // ordinary close.
    ASSERT_NE(w->m_pFlyIn, nullptr);
    ASSERT_EQ(Top(), w);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(w));
    // The window leaves the stack at once but its entity lives on for a while, so the count is
    // taken after 40 more frames.
    Frames(40);
    EXPECT_EQ(CountNamed(em, "NFScreen"), 0);
}

TEST_F(NewFishTest, CoveredDuringTheFlyInStopsWhereItIsAndShowsTheCreature) {
    CNewFishScreen* w = Open(0, 100, 100);
    Tick(1, 0.05f);
    // 0.15 s of the half-second flight, so the window is covered well before it arrives.
    Tick(3, 0.05f);
    CScreenEntity* cover = Add(new CScreenEntity("Cover"), 60.0f);
    em->PushScreen(cover);
    Tick(1, 0.05f);
    EXPECT_EQ(w->m_pFlyIn, nullptr);
    // Scale and x both short of their final values show that the flight was cut off and not
    // skipped to its end.
    EXPECT_LT(w->m_pWindow->m_fScaleX, 1.0f);
    EXPECT_LT(w->m_pWindow->m_fX, 400.0f);
    EXPECT_FALSE(w->m_pCreature->m_bHidden);
    EXPECT_FALSE(w->m_pOkButton->m_bHidden);
    // The covered window's Escape does nothing; uncovered it closes.
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(OnStack(w));
    // With the cover gone the window is on top again, and the same key that was ignored before now
    // closes it.
    em->RemoveScreen(cover);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(w));
}

TEST_F(NewFishTest, MermaidMessageClosesWithEscape) {
    CMermaidScreen* m = new CMermaidScreen();
    m->m_sText = "NO_SUCH_MESSAGE";  // draws no text and stops nothing
    Add(m, 10.0f);
    Frames(40);
    ASSERT_EQ(Top(), m);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(m));
    Frames(40);
    EXPECT_EQ(CountNamed(em, "MermaidScreen"), 0);
}

// ---------------------------------------------------------------------------
// A creature freed from a stone of a real board, read from a level file.

struct Owner : public CLevelOwner, public CTheGameListener {
    explicit Owner(CEntity* parent) : parent(parent) {}
    CEntity* GetLevelParent() override { return parent; }
    CTheGameListener* GetLevelListener() override { return this; }
    void SetBackgroundName(const std::string&) override {}
    // Keeps the screen it is handed, which is the test's way to the board through m_pField.
    void SetGameScreen(CTheGameScreen* s) override { screen = s; }
    void OnFieldClosed() override {}
    void OnMenuButton() override {}
    void OnLevelComplete() override {}
    void OnLifeLost(const std::string&) override {}
    void OnGameOver() override {}
    void OnTimeBonusDone() override {}
    CEntity* parent;
    // Null until SetGameScreen is called, so the test checks it after loading the level.
    CTheGameScreen* screen = nullptr;
};

struct RootReader : public XMLParser {
    explicit RootReader(CLevelOwner* owner) : owner(owner) {}
    void StartElement(const char* name, const char** atts) override {
        XMLParser::StartElement(name, atts);
        // Only a match3 element starts a level parser, which reports to the owner given to this
        // reader.
        if (std::string(name) == "match3") new CMatch3Parser(owner, this, atts);
    }
    CLevelOwner* owner;
};

// A board of three by three cells with a plain stone in the top left corner and the stone holding
// fish_04 in the middle, which is GetStone(1, 1) as rows and columns count from 0.
const char* kFishLevel =
    "<match3 type=\"click\">\n"
    "<time>300</time>\n"
    "<unit><char>A</char><texture>UnitPearl</texture></unit>\n"
    "<unit><char>B</char><texture>UnitShell</texture></unit>\n"
    "<stone><char>F</char><texture>StoneCoral</texture><content>fish_04</content></stone>\n"
    "<stone><char>S</char><texture>StoneSand</texture></stone>\n"
    "<field x=\"300\" y=\"100\" c=\"3\" r=\"3\">\n"
    "<active>\n"
    "S00\n"
    "0F0\n"
    "000\n"
    "</active>\n"
    "</field>\n"
    "</match3>\n";

TEST_F(NewFishTest, CreatureFreedOnABoardOpensTheWindowAndJoinsThePlayBackground) {
    UseSounds({"FshFind"});
    InstallCreatureBonus();
    // The hook is a global function pointer, so it outlives this test unless it is cleared, as the
    // last line does.
    ASSERT_EQ(g_pfnCreatureFound, &OnCreatureFound);
    // A stand-in for the play screen; the play background as the play screen makes it.
    CEntity* play = Add(new CEntity());
    CPlayBGScreen* background = Add(new CPlayBGScreen("PlayBGScreen", ""));
    Owner owner(play);
    std::ofstream(eng->TempFsPath("level.xml"), std::ios::binary) << kFishLevel;
    RootReader reader(&owner);
    ASSERT_TRUE(LoadXMLFile(eng->TempDir() + "\\level.xml", &reader));
    ASSERT_NE(owner.screen, nullptr);
    CMatch3Field* board = dynamic_cast<CMatch3Field*>(owner.screen->m_pField);
    ASSERT_NE(board, nullptr);
    // Waits for the board to start playing, but for 600 frames at most, so a board that never
    // starts fails the test instead of hanging it.
    for (int i = 0; i < 600 && !board->m_bPlaying; ++i) Frames(1);
    ASSERT_TRUE(board->m_bPlaying);
    // Read before the stones are broken, because the window's starting point is compared with it
    // afterwards.
    const float stoneX = board->GetStone(1, 1)->GetAbsX(), stoneY = board->GetStone(1, 1)->GetAbsY();

    // The debug key breaks every stone.
    data->m_bHotKeys = 1;
    // Press and release go into separate frames, and the debug keys are enabled only around them.
    hgeTest::PushKey(HGEK_N, true);
    Frames(1);
    hgeTest::PushKey(HGEK_N, false);
    data->m_bHotKeys = 0;
    Frames(1);

    // Creature names count from 1 and the array from 0, so fish_04 is entry 3.
    EXPECT_EQ(data->m_Progress.fish[3], 1);
    EXPECT_TRUE(Played().count("FshFind"));
    CNewFishScreen* window = dynamic_cast<CNewFishScreen*>(Top());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetEffectiveLayer(), 50.0f);
    // It flies in from the stone that held the creature.
    ASSERT_NE(window->m_pFlyIn, nullptr);
    // The first key of each track holds the starting point, which stays the same however far the
    // window has moved by now. Track numbers start at 1, hence the - 1.
    EXPECT_FLOAT_EQ(window->m_pFlyIn->m_Tracks[TRACK_X - 1].front()->value, stoneX);
    EXPECT_FLOAT_EQ(window->m_pFlyIn->m_Tracks[TRACK_Y - 1].front()->value, stoneY);
    std::vector<CAnimEntity*> swimmers;
    // The background may have other children, so only the animated ones are counted: one creature
    // freed must add one swimmer.
    for (CEntity* c : background->m_Children)
        if (CAnimEntity* a = dynamic_cast<CAnimEntity*>(c)) swimmers.push_back(a);
    ASSERT_EQ(swimmers.size(), 1u);
    ASSERT_NE(swimmers[0]->m_pAnimation, nullptr);
    EXPECT_EQ(swimmers[0]->m_pAnimation->GetFrames(), 8);

    // Long enough for the half-second flight to end, so the window stands in the middle.
    Frames(40);
    EXPECT_EQ(window->m_pWindow->m_fX, 400.0f);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(window));
    g_pfnCreatureFound = nullptr;
}

}  // namespace

namespace {

TEST_F(NewFishTest, TwoWindowsCloseOneAtATime) {
    CNewFishScreen* first = Open(0, 100, 100);
    CNewFishScreen* second = Open(9, 700, 500);
    second->SetLayer(51.0f);  // drawn and updated after the first: equal layers have no set order
    Frames(40);
    ASSERT_EQ(Top(), second);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(second));
    // The lower window becomes the top one through this very key press and must not react to it as
    // well.
    EXPECT_EQ(Top(), first) << "one Escape closes one window";
    Frames(2);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(OnStack(first));
}

}  // namespace
