// The pause screen and the in-game menu over a level, the play background,
// and pictures of the play screen mid-level.
#include "PlayTestEnv.h"
#include "framework/ButtonEntity.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/PauseScreen.h"
#include "game/PlayBGScreen.h"
#include "game/PlayMenuScreen.h"
#include "match3/HintScreen.h"
#include "match3/Match3Field.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace playtest;

namespace {

// Three alike tiles in a row over a stone: one click anywhere on them wins.
std::string RowLevel(const char* bg = "BgReef")
{
    std::string xml = std::string("<match3 type=\"click\"><bg>") + bg + "</bg><time>60</time>";
    xml += "<unit><char>A</char><texture>UnitPearl</texture></unit>";
    xml += "<stone><char>S</char><texture>StoneSand</texture></stone>";
    xml += "<field x=\"450\" y=\"300\" c=\"3\" r=\"1\"><active>S00</active></field></match3>";
    return xml;
}

class PlayScreens : public PlayEnv {
protected:
    // A level in play, every tile landed.
    void StartLevel(const std::string& xml)
    {
        AddLevel("Reef 1", xml);
        play = Open();
        ASSERT_GT(RunUntil([&] { return Board() && Board()->m_bPlaying && !play->m_pTimer; }), 0.0f);
        Run(0.5f);
    }
    CMatch3Field* Board() const { return play ? dynamic_cast<CMatch3Field*>(play->GetMainField()) : nullptr; }
    // The pause screen that is open (not on its way out), or null.
    CPauseScreen* OpenPause() const
    {
        for (CScreenEntity* s : em->m_Screens)
            if (CPauseScreen* p = dynamic_cast<CPauseScreen*>(s))
                return p;
        return nullptr;
    }
    CPlayMenuScreen* Menu() const
    {
        for (CScreenEntity* s : em->m_Screens)
            if (CPlayMenuScreen* m = dynamic_cast<CPlayMenuScreen*>(s))
                return m;
        return nullptr;
    }

    CPlayScreen* play = nullptr;
};

TEST_F(PlayScreens, SpaceOrPPausesUntilTheNextKey)
{
    StartLevel(RowLevel());
    for (int key : {HGEK_SPACE, HGEK_P}) {
        SCOPED_TRACE(key);
        hgeTest::PushKey(key, true);
        eng->Step(1);
        CPauseScreen* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->m_pParent, play);
        EXPECT_EQ(pause->m_fLayer, 256.0f);
        EXPECT_TRUE(play->m_bCovered);
        hgeTest::PushKey(key, false);
        Run(1.0f);
        EXPECT_EQ(OpenPause(), pause) << "the key that opened it does not close it";

        KeyStroke(HGEK_A);
        EXPECT_EQ(OpenPause(), nullptr);
        EXPECT_TRUE(pause->m_bDieAfterFade);
        EXPECT_TRUE(pause->m_bCovered) << "a second key while it fades does nothing";
        EXPECT_FALSE(play->m_bCovered);
        Run(0.6f);
        EXPECT_EQ(Find("PauseScreen"), nullptr);
    }
}

// The key or click that closes the pause screen is not seen again by what
// comes back to life in the same frame.
TEST_F(PlayScreens, TheInputThatEndsThePauseGoesNoFurther)
{
    StartLevel(RowLevel());
    CItemEntity* middle = Board()->GetItem(1, 0);
    ASSERT_NE(middle, nullptr);

    KeyStroke(HGEK_SPACE);
    ASSERT_NE(OpenPause(), nullptr);
    KeyStroke(HGEK_ESCAPE);
    Run(0.2f);
    EXPECT_EQ(OpenPause(), nullptr);
    EXPECT_EQ(Menu(), nullptr) << "Escape did not open the in-game menu";

    KeyStroke(HGEK_SPACE);
    ASSERT_NE(OpenPause(), nullptr);
    KeyStroke(HGEK_SPACE);
    Run(0.2f);
    EXPECT_EQ(OpenPause(), nullptr) << "Space did not pause again";

    KeyStroke(HGEK_SPACE);
    ASSERT_NE(OpenPause(), nullptr);
    ClickAt(middle->GetAbsX(), middle->GetAbsY());
    Run(0.5f);
    EXPECT_EQ(OpenPause(), nullptr);
    EXPECT_NE(Board()->GetStone(0, 0), nullptr) << "the click did not reach the board";
    EXPECT_EQ(play->m_nPending, PENDING_NONE);

    // The same click with nothing over the board wins the level.
    ClickAt(middle->GetAbsX(), middle->GetAbsY());
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_TIME_BONUS; }, 3.0f), 0.0f);
}

TEST_F(PlayScreens, MenuOpensWithEscapeAndResumesWithEscape)
{
    StartLevel(RowLevel());
    KeyStroke(HGEK_ESCAPE);
    CPlayMenuScreen* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->m_sName, "MENU");
    EXPECT_EQ(menu->m_fLayer, 100.0f);
    EXPECT_EQ(menu->m_pParent, nullptr);
    EXPECT_EQ(menu->m_pOwner, static_cast<CQuestionListener*>(play));
    EXPECT_TRUE(play->m_bCovered);
    EXPECT_EQ(menu->m_pResumeButton->m_sCaption, "RESUME");
    EXPECT_EQ(menu->m_pOptionsButton->m_sCaption, "OPTIONS");
    EXPECT_EQ(menu->m_pExitButton->m_sCaption, "EXIT");

    // Neither pause nor a second menu while it is open.
    KeyStroke(HGEK_SPACE);
    KeyStroke(HGEK_P);
    EXPECT_EQ(OpenPause(), nullptr);

    KeyStroke(HGEK_ESCAPE);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(menu->m_bDieAfterFade);
    EXPECT_FALSE(play->m_bCovered);
    Run(1.0f);
    EXPECT_EQ(Find("MENU"), nullptr);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);

    // The mouse works too; OPTIONS hands over to the options screen.
    KeyStroke(HGEK_ESCAPE);
    Run(0.6f);
    ClickAt(400.0f, 300.0f);
    EXPECT_TRUE(Opened("OptionsScreen"));
    ASSERT_NE(Menu(), nullptr);
    if (Find("OptionsScreen")) {
        // The menu fades out under the options and its buttons rest; CANCEL brings it back.
        EXPECT_TRUE(Menu()->m_bFadingOut);
        EXPECT_TRUE(Menu()->m_pWindow->m_bPaused);
        Run(0.6f);
        KeyStroke(HGEK_ESCAPE);
        ASSERT_NE(Menu(), nullptr);
        EXPECT_EQ(em->m_Screens.back(), Menu());
        EXPECT_FALSE(Menu()->m_pWindow->m_bPaused);
        Run(0.6f);
        EXPECT_FALSE(Menu()->IsHiddenRecursive());
        EXPECT_FLOAT_EQ(Menu()->m_fAlpha, 1.0f);
    } else {
        EXPECT_FALSE(Menu()->m_bFadingOut) << "without an options screen the menu stays";
    }
    ClickAt(400.0f, 230.0f);
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(PlayScreens, BackgroundDrawsItsSpriteOrNothing)
{
    AddLevel("Plain", ClickLevel(true, 30, "NoSuchSprite"));
    AddLevel("Reef", ClickLevel(true, 30, "BgReef"));
    play = Open();
    CPlayBGScreen* bg = play->m_pBackground;
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->m_sName, "PlayBGScreen");
    EXPECT_EQ(bg->m_fLayer, 0.0f);
    EXPECT_EQ(bg->m_pParent, nullptr);
    hgeTest::SetCaptureFrames(true);
    // The game screen's panel covers the left; the board is still flying in.
    struct Case {
        const char* sprite;
        bool drawn;
    } cases[] = {{"", false}, {"NoSuchSprite", false}, {"BgReef", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        bg->m_sSprite = c.sprite;
        play->m_pGameScreen->Hide();
        bg->SetAlpha(1.0f);
        eng->Step(1);
        const DWORD p = eng->Pixel(700, 100);
        EXPECT_EQ((p & 0xFFFFFF) != 0, c.drawn);
    }
}

// Pictures of a level in play: the panel and the board under the title of
// the won level, then the pause line over it, then the in-game menu.
TEST_F(PlayScreens, PicturesOfALevelInPlayNeedNoMissingResource)
{
    hgeTest::SetCaptureFrames(true);
    std::string xml =
        "<match3 type=\"click\"><bg>BgReef</bg><time>60</time>"
        "<unit><char>A</char><texture>UnitPearl</texture></unit>"
        "<unit><char>B</char><texture>UnitShell</texture></unit>"
        "<field x=\"340\" y=\"180\" c=\"6\" r=\"5\"><active>\n000000\n000000\n000000\n000000\n000000\n</active></field>"
        "</match3>";
    AddLevel("Reef 1", xml);
    player->score = 1230;
    play = Open();
    // Won on its first playing frame: the title drops in over the board.
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_TIME_BONUS; }, 8.0f), 0.0f);
    Run(1.0f);
    auto save = [&](const char* name) {
        ASSERT_TRUE(hgeTest::SavePNG(eng->TempFsPath(name)));
        // A copy beside the build for looking at.
        hgeTest::SavePNG(std::string(CORV_BUILD_DIR) + "/testtmp/" + name);
    };
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                n += (eng->Pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    };
    save("play-level.png");
    EXPECT_GT(lit(0, 0, 230, 600), 5000) << "panel";
    EXPECT_GT(lit(330, 170, 620, 420), 5000) << "board";
    EXPECT_EQ(LastTitle(play), "Level complete!");
    EXPECT_GT(lit(250, 230, 560, 300), 300) << "title";

    CPauseScreen* pause = new CPauseScreen;
    pause->SetParent(play);
    pause->SetLayer(256.0f);
    em->Add(pause);
    Run(0.5f);
    save("play-pause.png");
    EXPECT_GT(lit(300, 245, 500, 300), 300) << "PAUSE";

    KeyStroke(HGEK_A);
    Run(0.6f);
    KeyStroke(HGEK_ESCAPE);
    Run(0.6f);
    save("play-menu.png");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_GT(lit(200, 150, 600, 450), 20000) << "menu panel and buttons";

    hgeResourceManager* rm = eng->m_pResourceManager;
    for (const char* sprite : {"Window04", "Columns", "BgReef", "Heart", "Puzzle", "Money", "Shock"})
        EXPECT_NE(rm->GetSprite(sprite), nullptr) << sprite;
    EXPECT_NE(rm->GetTexture("Button"), 0u);
    hgeFont* huge = rm->GetFont("Huge");
    ASSERT_NE(huge, nullptr);
    for (const char* key : {"LEVEL", "LEVELCOMPLETE", "PUZZLECOMPLETE", "GAME_OVER", "MAGICUP", "PAUSE", "RESUME",
                            "OPTIONS", "EXIT", "TIME_OUT"}) {
        const char* text = eng->m_pStringManager->GetString(key);
        ASSERT_NE(text, nullptr) << key;
        for (const char* c = text; *c; ++c)
            EXPECT_TRUE(*c == ' ' || huge->GetSprite(*c)) << key << " '" << *c << "'";
    }
    for (const char* complaint : {"an't", "not found", "ERROR"})
        EXPECT_FALSE(eng->LogHas(complaint)) << complaint << "\n" << eng->LogText();
}

}  // namespace
