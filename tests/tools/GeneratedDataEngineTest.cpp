// The generated data as the engine sees it: the game's resource script loads
// every group without a failure, the fonts measure and draw, and the panel
// overlay leaves the board area open.
#include <gtest/gtest.h>

#include "support/EngineTestEnv.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace {

class GeneratedDataInEngine : public EngineTestEnv {};

TEST_F(GeneratedDataInEngine, EveryGroupOfTheGameScriptLoads)
{
    hgeResourceManager rm("data\\Resource\\main.res");
    // Group 1 is loaded at start, 101..110 by the load screen; a group nobody
    // uses yet may be missing, but none may fail.
    EXPECT_TRUE(rm.Precache(1)) << LogText();
    for (int group : {101, 102, 103, 104, 105, 106})
        EXPECT_TRUE(rm.Precache(group)) << "group " << group << "\n" << LogText();
    // No complaint about the scripts, a file, a bad value or a preset.
    for (const char* complaint : {"Resource script", "an't", "default used", "not used", "no "})
        EXPECT_FALSE(LogHas(complaint)) << complaint << "\n" << LogText();
    EXPECT_NE(rm.GetSprite("Cursor"), nullptr);
    EXPECT_NE(rm.GetParticleSystem("PieceExpl"), nullptr);
    EXPECT_NE(rm.GetAnimation("CrabSigh"), nullptr);
}

TEST_F(GeneratedDataInEngine, FontsMeasureAndDrawTheirText)
{
    hgeResourceManager rm("data\\Resource\\main.res");
    hgeFont* main = rm.GetFont("Main");
    hgeFont* small = rm.GetFont("Small");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_NEAR(main->GetHeight(), 40.0f, 4.0f);
    EXPECT_NEAR(small->GetHeight(), 16.0f, 2.0f);
    // Accented and typographic letters have glyphs of their own, not the '?' stand-in.
    for (char c : {'A', 'g', '\xE9', '\xDF', '\x85', '\x80'})
        EXPECT_NE(main->GetSprite(c), nullptr) << int((unsigned char)c);
    EXPECT_GT(main->GetStringWidth("CANCEL"), main->GetStringWidth("OK"));
    EXPECT_LT(main->GetStringWidth("CANCEL"), 144.0f) << "captions fit a button";

    DrawFrame(0xFF000000, [&] { main->Render(100, 100, HGETEXT_LEFT, "WWW"); });
    int lit = 0, outlined = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 100; x < 200; ++x) {
            DWORD p = Pixel(x, y);
            int lum = (int)GETR(p) + (int)GETG(p) + (int)GETB(p);
            lit += lum > 600;
            outlined += lum > 0 && lum < 120;
        }
    EXPECT_GT(lit, 200) << "light fill";
    EXPECT_GT(outlined, 0) << "dark outline";
}

TEST_F(GeneratedDataInEngine, PanelOverlayIsOpenOverTheBoardArea)
{
    hgeResourceManager rm("data\\Resource\\main.res");
    hgeSprite* columns = rm.GetSprite("Columns");
    ASSERT_NE(columns, nullptr);
    const DWORD water = 0xFF204060;
    DrawFrame(water, [&] { columns->Render(400, 300); });
    for (int x : {260, 400, 520, 760})
        for (int y : {20, 260, 500})
            EXPECT_TRUE(ColorNear(Pixel(x, y), water)) << x << "," << y;
    EXPECT_FALSE(ColorNear(Pixel(115, 450), water, 10)) << "the panel itself is drawn";
}

}  // namespace
