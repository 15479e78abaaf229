// Puzzle level files: the card's position and picture, help names, what is
// passed over, the eight mini-levels of the game, and a picture of one mid-game.
#include "PuzzleTestEnv.h"
#include "framework/SpriteEntity.h"
#include "match3/TimeIcon.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;
using puzzletest::PuzzleEnv;

namespace {

int TileCount(CPuzzleField* f) {
    int n = 0;
    for (CEntity* e : f->m_Children) n += dynamic_cast<CPuzzleEntity*>(e) != nullptr;
    return n;
}

TEST_F(PuzzleEnv, TheCardPlacesTheFieldInEitherOrderAndTheTilesFollow) {
    const char* files[] = {
        "<puzzle><card><posx>400</posx><posy>44</posy><texture>PuzzleCard2</texture></card></puzzle>",
        // the picture first: the tiles and the preview follow the field when it moves
        "<puzzle><card><texture>PuzzleCard2</texture><posy> 44</posy><posx>400.0px</posx></card></puzzle>",
        // attributes and unknown elements change nothing; their text is dropped
        "<puzzle kind=\"x\"><bg>BgReef</bg><card id=\"2\"><note>700</note><posx a=\"1\">400</posx>"
        "<posy>44</posy><texture b=\"2\">PuzzleCard2</texture><posx2>9</posx2></card><time>60</time></puzzle>",
    };
    for (const char* xml : files) {
        SCOPED_TRACE(xml);
        ASSERT_TRUE(Load(xml));
        CPuzzleField* f = Field();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(host->game, nullptr);  // the level's own game screen is left alone
        EXPECT_EQ(host->background, "");
        EXPECT_EQ(f->m_sTexture, "PuzzleCard2");
        EXPECT_EQ(f->m_fTimeLimit, 0.0f);
        EXPECT_EQ(host->puzzle->m_fLayer, 2.0f);
        EXPECT_EQ(f->m_fLayer, 3.0f);
        EXPECT_TRUE(host->puzzle->m_pMenuButton->m_bPaused && host->puzzle->m_pMenuButton->m_bHidden);
        EXPECT_TRUE(host->puzzle->m_pTimeIcon->m_bPaused && host->puzzle->m_pTimeIcon->m_bHidden);
        WaitReady(f);
        EXPECT_EQ(f->GetAbsX(), 400.0f);
        EXPECT_EQ(f->GetAbsY(), 44.0f);
        EXPECT_EQ(f->TileAt(4, 8)->GetAbsX(), 656.0f);
        EXPECT_EQ(f->TileAt(4, 8)->GetAbsY(), 556.0f);
        EXPECT_EQ(f->m_pPreview->GetAbsX(), 115.0f);
        EXPECT_EQ(f->m_pPreview->GetAbsY(), 154.0f);
        eng->Step(40);
        EXPECT_NEAR(f->m_pPreview->m_fScaleX, 0.4f, 1e-5f);
        host->puzzle->Kill();
        host->puzzle = nullptr;
        eng->Step(1);
    }
}

TEST_F(PuzzleEnv, HelpNamesReachTheFieldAndASecondCardIsPassedOver) {
    ASSERT_TRUE(Load("<puzzle><card><posx>400</posx><posy>44</posy><texture>PuzzleCard3</texture>"
                     "<texture>PuzzleCard4</texture></card>"
                     "<card><posx>10</posx><texture>PuzzleCard5</texture></card>"
                     "<help><name>start_puzzle</name><name>rotate_puzzle</name></help></puzzle>"));
    CPuzzleField* f = Field();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_sTexture, "PuzzleCard3");
    EXPECT_EQ(f->m_fX, 400.0f);
    EXPECT_EQ(TileCount(f), 45);
    EXPECT_EQ(f->m_HelpNames, (std::vector<std::string>{"start_puzzle", "rotate_puzzle"}));
}

TEST_F(PuzzleEnv, APuzzleWithoutACardNeverBecomesReady) {
    data->m_bHotKeys = 1;
    ASSERT_TRUE(Load("<puzzle><help><name>start_puzzle</name></help></puzzle>"));
    CPuzzleField* f = Field();
    ASSERT_NE(f, nullptr);
    hgeTest::PushKey(HGEK_B, true);
    eng->Step(120);
    hgeTest::PushKey(HGEK_B, false);
    eng->Step(1);
    EXPECT_FALSE(f->m_bReady);
    EXPECT_EQ(TileCount(f), 0);
    EXPECT_TRUE(host->events.empty());
    data->m_bHotKeys = 0;
}

TEST_F(PuzzleEnv, TheEightMiniLevelsShowTheirOwnPictureInsideTheScreen) {
    HTEXTURE first = 0;
    for (int i = 1; i <= 8; ++i) {
        const std::string file = "data\\Level\\puzzle\\level_" + std::to_string(i) + ".xml";
        SCOPED_TRACE(file);
        puzzletest::RootReader reader(host);
        ASSERT_TRUE(LoadXMLFile(file, &reader));
        CPuzzleField* f = Field();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_sTexture, "PuzzleCard" + std::to_string(i));
        HTEXTURE tex = f->m_pPreview->m_pSprite->GetTexture();
        ASSERT_NE(tex, 0u);
        EXPECT_EQ(eng->m_pHGE->Texture_GetWidth(tex, true), 320);
        EXPECT_EQ(eng->m_pHGE->Texture_GetHeight(tex, true), 576);
        if (i == 1) first = tex;
        else EXPECT_NE(tex, first);
        // The tiles fill the play area right of the panel; the preview sits on the panel.
        const float x = f->m_fX, y = f->m_fY;
        EXPECT_GE(x - 32, 240.0f);
        EXPECT_LE(x + 288, 786.0f);
        EXPECT_GE(y - 32, 0.0f);
        EXPECT_LE(y + 544, 600.0f);
        EXPECT_GE(x - 285 - 64, 0.0f);
        EXPECT_LE(x - 285 + 64, 232.0f);
        host->puzzle->Kill();
        host->puzzle = nullptr;
        eng->Step(1);
    }
}

TEST_F(PuzzleEnv, ScreenshotOfAPuzzleMidGame) {
    // The level underneath keeps its panel while the puzzle plays.
    fieldtest::TestScreen* level = Add(new fieldtest::TestScreen(host));
    level->SetParent(host);
    level->SetLayer(2.0f);
    level->m_bShowLevelInfo = 0;
    puzzletest::RootReader reader(host);
    ASSERT_TRUE(LoadXMLFile("data\\Level\\puzzle\\level_1.xml", &reader));
    CPuzzleField* f = Field();
    ASSERT_NE(f, nullptr);
    f->m_HelpNames.clear();  // no hint window over the picture
    WaitReady(f);
    // Mend a few cells through the mouse and leave one tile selected.
    for (int cell = 0; cell < 6; ++cell) {
        const int c = cell % 5, r = cell / 5;
        CPuzzleEntity* home = f->HomeTileOf(c, r);
        if (f->TileAt(c, r) != home) {
            Click(f, home->m_nCol, home->m_nRow);
            Click(f, c, r);
            WaitSwap(f);
        }
        for (int k = 0; k < 3 && !home->m_bLocked; ++k) Click(f, c, r, true);
    }
    int c = 0, r = 8;
    while (f->TileAt(c, r)->m_bLocked && c < 4) ++c;
    Click(f, c, r);
    eng->Step(30);
    const std::string png = eng->TempFsPath("puzzle_midgame.png");
    ASSERT_TRUE(hgeTest::SavePNG(png));
    EXPECT_TRUE(NoMissingResource());
    // The preview on the panel, the mended top row, the panel's frame: none of them black.
    auto lit = [&](int x, int y) {
        DWORD p = eng->Pixel(x, y);
        return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60;
    };
    EXPECT_TRUE(lit(115, 154));
    EXPECT_TRUE(lit(400, 44));
    EXPECT_TRUE(lit(20, 300));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(f->TileAt(i, 0)->m_bLocked);
}

}  // namespace
