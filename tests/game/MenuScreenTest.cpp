// The main menu: the name prompt while no player is current, PLAY with and
// without a saved field, the quit question, the screens it opens over itself,
// the welcome line and the blinking eye.
#include <fstream>
#include <string>
#include "MenuTestEnv.h"
#include "framework/ButtonEntity.h"
#include "framework/SpriteEntity.h"
#include "framework/StringManager.h"
#include "gamedata/FieldRecords.h"
#include "game/MenuBGScreen.h"
#include "game/MenuScreen.h"
#include "game/QuestionScreen.h"
#include "match3/FieldScreen.h"
#include "platform/hgeResourceManager.h"

using namespace menutest;

namespace {

// Button centres on the screen.
const float BUTTON_X = 90;
const float PLAY_Y = 120, SCORES_Y = 190, OPTIONS_Y = 260, CREDITS_Y = 330;
const float LINK_X = 150, LINK_Y = 50;

class MenuTest : public MenuEnv {
protected:
    CMenuScreen* Open()
    {
        CMenuScreen* m = Add(new CMenuScreen("MenuScreen"), 1.0f);
        Frames(2);
        return m;
    }
    CMenuScreen* OpenWith(const char* player)
    {
        data->AddPlayer(player);
        data->m_pCurrentPlayer = data->m_Players.back();
        CMenuScreen* m = Open();
        Frames(30);
        return m;
    }
    template <class T>
    T* TopAs() const
    {
        return dynamic_cast<T*>(Top());
    }
    // The map opens through the screen flow; until the map exists the flow only logs it.
    bool MapOpened() const { return Find("MapScreen") || eng->LogHas("MapScreen is not there yet"); }
};

TEST(Welcome, OnlyTheFirstPlaceholderTakesTheName)
{
    struct Case {
        const char* format;
        const char* name;
        const char* line;
    } cases[] = {
        {"Welcome, %s!", "Ann", "Welcome, Ann!"},
        {"%d %n %s", "Ann", "%d %n Ann"},
        {"%s and %s", "Ann", "Ann and %s"},
        {"100%", "Ann", "100%"},
        {"Hi %s", "%s%n%d", "Hi %s%n%d"},
        {"no placeholder", "Ann", "no placeholder"},
        {"", "Ann", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWelcome(c.format, c.name), c.line) << c.format;
    EXPECT_EQ(FormatWelcome(nullptr, "Ann"), "");
}

// A table whose welcome text holds conversions that would read or write
// arguments that are not there: the line is drawn and nothing breaks.
TEST_F(MenuTest, HostileWelcomeTextsAreDrawnLiterally)
{
    std::ofstream(eng->TempFsPath("hostile.txt")) << "WELCOME=\"%n%d%s%s%x%p\"\nVERSION=\"%n\"\n";
    eng->m_pStringManager->Load((eng->TempDir() + "\\hostile.txt").c_str());
    CMenuScreen* m = OpenWith("%n%s");
    (void)m;
    Frames(10);
    EXPECT_EQ(FormatWelcome(eng->m_pStringManager->GetString("WELCOME"), "%n%s"), "%n%d%n%s%s%x%p");
    int light = 0;  // the line is drawn at the top left
    for (int y = 5; y < 35; ++y)
        for (int x = 10; x < 200; ++x)
            light += ((eng->Pixel(x, y) >> 8) & 0xFF) > 200;
    EXPECT_GT(light, 20);
}

TEST_F(MenuTest, AsksForANameUntilANewOneIsGiven)
{
    CMenuScreen* m = Open();
    auto* prompt = TopAs<CPNameScreen>();
    ASSERT_NE(prompt, nullptr) << "the prompt opens in the first frame the menu is on top";
    EXPECT_EQ(prompt->m_sName, "NP");
    EXPECT_EQ(prompt->m_fLayer, 15.0f);
    Frames(30);
    Key(HGEK_ESCAPE);  // cancelled: it opens again
    Frames(3);
    auto* again = TopAs<CPNameScreen>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, prompt);
    EXPECT_EQ(em->m_Screens.size(), 2u);  // one prompt at a time
    Frames(30);
    Type("Ann");
    Key(HGEK_ENTER);
    Frames(3);
    ASSERT_NE(data->m_pCurrentPlayer, nullptr);
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Ann");
    EXPECT_EQ(Top(), m);
    Frames(30);
    EXPECT_EQ(Top(), m);
}

TEST_F(MenuTest, ATakenNameIsRefusedAndThePromptComesBack)
{
    data->AddPlayer("Ann");  // a profile exists, but none is current
    Open();
    ASSERT_NE(TopAs<CPNameScreen>(), nullptr);
    Frames(30);
    Type("Ann");
    Key(HGEK_ENTER);
    Frames(3);
    EXPECT_EQ(data->m_Players.size(), 1u);
    EXPECT_EQ(data->m_pCurrentPlayer, nullptr);
    EXPECT_NE(TopAs<CPNameScreen>(), nullptr);
}

// PLAY: straight to the map, or first the question whether to continue a saved field.
TEST_F(MenuTest, PlayGoesToTheMapOrAsksToContinueASavedField)
{
    struct Case {
        const char* what;
        bool saved;
        int answerKey;  // 0: no question expected
        bool playScreen;
    } cases[] = {
        {"no saved field", false, 0, false},
        {"saved field, continue", true, HGEK_ENTER, true},
        {"saved field, give it up", true, HGEK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CMenuScreen* m = OpenWith("Ann");
        SPlayerRecord* ann = data->m_pCurrentPlayer;
        if (c.saved) {
            ann->SetField(FIELD_CLICK, new SMatch3Record());  // left at stop 1, level 1
            SLocationRecord* stop = new SLocationRecord;
            stop->number = 1;
            stop->levels.push_back(new SLevelRecord{"Reef 1", "level1.xml", 1});
            data->m_Locations.push_back(stop);
        }
        ann->score = 1234;
        ann->lives = 1;
        CMenuBGScreen* bg = m->m_pBackground;
        QuickClick(BUTTON_X, PLAY_Y);
        if (c.saved) {
            auto* q = TopAs<CQuestionScreen>();
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->m_sName, "CONT");
            EXPECT_EQ(q->m_sText, "Q_CONTINUE");
            EXPECT_EQ(q->m_fLayer, 15.0f);
            EXPECT_FALSE(m->IsHiddenRecursive());
            Frames(30);
            Key(c.answerKey);
            Frames(2);
        }
        for (CScreenEntity* s : em->m_Screens)
            EXPECT_NE(s, m) << "the menu has left the stack";
        EXPECT_TRUE(m->m_bDieAfterFade);
        EXPECT_TRUE(bg->m_bDieAfterFade);
        EXPECT_EQ(Find("PlayScreen") != nullptr, c.playScreen);
        EXPECT_EQ(MapOpened(), !c.playScreen);
        if (c.saved && !c.playScreen) {
            EXPECT_EQ(ann->fieldKind, 0);
            EXPECT_EQ(ann->field, nullptr);
            EXPECT_EQ(ann->score, 0);  // a new run
            EXPECT_EQ(ann->lives, 3);
        }
        Frames(40);
        EXPECT_EQ(Find("MenuScreen"), nullptr);
        EXPECT_EQ(Find("MenuBGScreen"), nullptr);
    }
}

TEST_F(MenuTest, PlayWithoutAPlayerOnlySounds)
{
    CMenuScreen* m = Open();
    m->OnButtonPressed("1");
    Frames(2);
    EXPECT_FALSE(m->m_bDieAfterFade);
    EXPECT_FALSE(MapOpened());
}

TEST_F(MenuTest, EscapeAsksToQuitAndNoLeavesTheMenuAsItWas)
{
    CMenuScreen* m = OpenWith("Ann");
    Key(HGEK_ESCAPE);
    Frames(1);
    auto* q = TopAs<CQuestionScreen>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_sName, "Q_EXIT");
    EXPECT_EQ(q->m_sText, "Q_QUIT");
    EXPECT_EQ(q->m_fLayer, 1024.0f);
    EXPECT_EQ(data->m_bExitAsked, 1);
    Frames(30);
    Key(HGEK_ESCAPE);  // NO: the dialog's, not the menu's
    Frames(2);
    EXPECT_EQ(data->m_bExitAsked, 0);
    EXPECT_EQ(Top(), m);
    EXPECT_EQ(eng->exitCalls, 0);
    Frames(30);
    Key(HGEK_ESCAPE);
    Frames(30);
    Key(HGEK_ENTER);  // YES
    Frames(1);
    EXPECT_EQ(data->m_bExitConfirmed, 1);
    EXPECT_EQ(data->m_bExitAsked, 0);
    EXPECT_EQ(eng->exitCalls, 1);
}

// Each screen the menu opens over itself: the menu fades out while it is shown
// (its background stays) and fades back in when it closes, also when it closes
// before the menu has finished fading.
TEST_F(MenuTest, ScreensOpenOverTheFadedMenuAndBringItBack)
{
    struct Case {
        const char* screen;
        float x, y, layer;
        int closeKey;
        int openFrames;
    } cases[] = {
        {"CreditsScreen", BUTTON_X, CREDITS_Y, 10.0f, HGEK_ESCAPE, 60},
        {"ScoresScreen", BUTTON_X, SCORES_Y, 19.0f, HGEK_ESCAPE, 60},
        {"OptionsScreen", BUTTON_X, OPTIONS_Y, 10.0f, HGEK_ENTER, 60},
        {"PlayersScreen", LINK_X, LINK_Y, 10.0f, HGEK_ENTER, 60},
        {"CreditsScreen", BUTTON_X, CREDITS_Y, 10.0f, HGEK_ESCAPE, 4},  // closed at once
    };
    CMenuScreen* m = OpenWith("Ann");
    CMenuBGScreen* bg = m->m_pBackground;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " after " + std::to_string(c.openFrames) + " frames");
        QuickClick(c.x, c.y);
        CScreenEntity* s = Top();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_sName, c.screen);
        EXPECT_EQ(s->m_fLayer, c.layer);
        Frames(c.openFrames);
        if (c.openFrames > 40) {
            EXPECT_TRUE(m->IsHiddenRecursive());
        }
        Key(c.closeKey);
        Frames(1);
        EXPECT_EQ(Top(), m);
        Frames(60);
        EXPECT_FALSE(m->IsHiddenRecursive());
        EXPECT_FLOAT_EQ(m->GetAbsAlpha(), 1.0f);
        EXPECT_EQ(Find(c.screen), nullptr);
        EXPECT_EQ(Find("MenuBGScreen"), bg);
        EXPECT_FALSE(bg->IsHiddenRecursive());
    }
}

TEST_F(MenuTest, TheEyesCloseForTheLastTenthOfEveryThreeSeconds)
{
    CMenuScreen* m = OpenWith("Ann");  // 32 frames in
    int shown = 0, firstShown = -1;
    for (int f = 32; f < 32 + 360; ++f) {
        Frames(1);
        if (!m->m_pEye->IsHiddenRecursive()) {
            ++shown;
            if (firstShown < 0)
                firstShown = f;
        }
    }
    // Two periods of 180 frames, six frames each (0.1 s at 60 frames a second).
    EXPECT_NEAR(shown, 12, 2);
    EXPECT_NEAR(firstShown, 174, 3);
}

TEST_F(MenuTest, Screenshot)
{
    data->m_sVersion = "1.02";
    OpenWith("Ann");
    Frames(60);
    SaveShot("shot_menu");
    EXPECT_TRUE(NoMissingResource());
    int light = 0;  // "Version 1.02" above the mermaid's rock at the bottom right
    for (int y = 562; y < 590; ++y)
        for (int x = 620; x < 780; ++x)
            light += (eng->Pixel(x, y) & 0xFF) > 220 && ((eng->Pixel(x, y) >> 16) & 0xFF) > 220;
    EXPECT_GT(light, 50);
    for (const char* texture : {"TitleLogo", "Mermaid", "Shock", "MermaidPearl", "MermaidEye", "Button", "BGMainMenu"})
        EXPECT_NE(eng->m_pResourceManager->GetTexture(texture), 0u) << texture;
}

}  // namespace
