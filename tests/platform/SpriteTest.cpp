// Sprites on read-back pixels: the hot spot, the turn direction and scale of
// RenderEx, mirroring, stretching, texture regions and flips.
#include <cmath>
#include "support/EngineTestEnv.h"
#include "platform/hgeSprite.h"

namespace {

const DWORD kBack = ARGB(255, 0, 0, 0);
const DWORD kRed = ARGB(255, 255, 0, 0);

class SpriteTest : public EngineTestEnv {
protected:
    bool Lit(int x, int y) { return (Pixel(x, y) & 0x00FFFFFF) != 0; }

    // Bounding box of every lit pixel of the frame; false when nothing is lit.
    bool LitBox(int& x1, int& y1, int& x2, int& y2)
    {
        x1 = y1 = 1 << 30;
        x2 = y2 = -1;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                if (Lit(x, y)) {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
        return x2 >= 0;
    }

    // A texture of four 8x8 quarters: red, green / blue, white.
    HTEXTURE Quarters()
    {
        HTEXTURE t = hge->Texture_Create(16, 16);
        DWORD* p = hge->Texture_Lock(t, false);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                p[y * 16 + x] = y < 8 ? (x < 8 ? kRed : ARGB(255, 0, 255, 0))
                                      : (x < 8 ? ARGB(255, 0, 0, 255) : ARGB(255, 255, 255, 255));
        hge->Texture_Unlock(t);
        return t;
    }
};

TEST_F(SpriteTest, RenderPutsTheHotSpotOnThePoint)
{
    hgeSprite spr(0, 0, 0, 20, 10);
    EXPECT_EQ(spr.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(spr.GetBlendMode(), BLEND_DEFAULT);
    spr.SetColor(kRed);
    spr.SetHotSpot(5, 4);
    DrawFrame(kBack, [&] { spr.Render(100, 100); });
    int x1, y1, x2, y2;
    ASSERT_TRUE(LitBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 95);
    EXPECT_EQ(y1, 96);
    EXPECT_EQ(x2, 114);
    EXPECT_EQ(y2, 105);
    EXPECT_TRUE(ColorNear(Pixel(100, 100), kRed));
}

// A 40x4 bar whose hot spot is the middle of its left end, so the lit box tells
// where it points after the turn.
TEST_F(SpriteTest, RenderExTurnsClockwiseAboutTheHotSpotAndScales)
{
    hgeSprite bar(0, 0, 0, 40, 4);
    bar.SetHotSpot(0, 2);
    const float pi = float(M_PI);
    struct Case {
        const char* what;
        float rot, hscale, vscale;
        int x1, y1, x2, y2;  // expected lit box, +-1 pixel
    } cases[] = {
        {"unturned", 0, 1, 0, 200, 198, 239, 201},
        {"quarter turn points down", pi / 2, 1, 0, 198, 200, 201, 239},
        {"negative quarter turn points up", -pi / 2, 1, 0, 198, 160, 201, 199},
        {"half turn points left", pi, 1, 0, 160, 198, 199, 201},
        {"vscale 0 takes hscale", 0, 2, 0, 200, 196, 279, 203},
        {"own vscale", 0, 2, 3, 200, 194, 279, 205},
        {"negative hscale mirrors to the left", 0, -1, 1, 160, 198, 199, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFrame(kBack, [&] { bar.RenderEx(200, 200, c.rot, c.hscale, c.vscale); });
        int x1, y1, x2, y2;
        ASSERT_TRUE(LitBox(x1, y1, x2, y2));
        EXPECT_NEAR(x1, c.x1, 1);
        EXPECT_NEAR(y1, c.y1, 1);
        EXPECT_NEAR(x2, c.x2, 1);
        EXPECT_NEAR(y2, c.y2, 1);
    }
}

TEST_F(SpriteTest, RenderStretchIgnoresTheHotSpot)
{
    hgeSprite spr(0, 0, 0, 1, 1);
    spr.SetHotSpot(50, 50);
    DrawFrame(kBack, [&] { spr.RenderStretch(10, 20, 30, 60); });
    int x1, y1, x2, y2;
    ASSERT_TRUE(LitBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 10);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(x2, 29);
    EXPECT_EQ(y2, 59);
}

TEST_F(SpriteTest, TextureRegionAndFlipsPickTheRightQuarter)
{
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    HTEXTURE tex = Quarters();
    const DWORD green = ARGB(255, 0, 255, 0), white = 0xFFFFFFFF;
    {
        // The top half, drawn 4 times as large: its left half red, its right half green.
        hgeSprite top(tex, 0, 0, 16, 8);
        DrawFrame(kBack, [&] { top.RenderEx(100, 100, 0, 4); });
        EXPECT_TRUE(ColorNear(Pixel(110, 110), kRed));
        EXPECT_TRUE(ColorNear(Pixel(150, 110), green));
        top.SetFlip(true, false);
        DrawFrame(kBack, [&] { top.RenderEx(100, 100, 0, 4); });
        EXPECT_TRUE(ColorNear(Pixel(110, 110), green));
        EXPECT_TRUE(ColorNear(Pixel(150, 110), kRed));
    }
    {
        // A new region of the same sprite: the right half, flipped upside down.
        hgeSprite spr(tex, 0, 0, 8, 8);
        spr.SetTextureRect(8, 0, 8, 16);
        EXPECT_EQ(spr.GetWidth(), 8);
        EXPECT_EQ(spr.GetHeight(), 16);
        spr.SetFlip(false, true);
        DrawFrame(kBack, [&] { spr.RenderEx(100, 100, 0, 4); });
        EXPECT_TRUE(ColorNear(Pixel(110, 110), white));
        EXPECT_TRUE(ColorNear(Pixel(110, 150), green));
    }
    {
        // Per-vertex colour tints the texture.
        hgeSprite spr(tex, 0, 8, 8, 8);
        spr.SetColor(ARGB(255, 255, 255, 0), -1);
        DrawFrame(kBack, [&] { spr.RenderEx(100, 100, 0, 4); });
        EXPECT_TRUE(ColorNear(Pixel(110, 110), ARGB(255, 0, 0, 0)));  // blue times yellow
        spr.SetColor(0xFFFFFFFF);
        spr.SetColor(ARGB(255, 0, 0, 0), 2);
        EXPECT_EQ(spr.GetColor(0), 0xFFFFFFFFu);
        EXPECT_EQ(spr.GetColor(2), ARGB(255, 0, 0, 0));
        spr.SetColor(kRed, 7);  // no such corner: nothing changes
        EXPECT_EQ(spr.GetColor(3), 0xFFFFFFFFu);
    }
    hge->Texture_Free(tex);
}

TEST_F(SpriteTest, FlipWithHotSpotTurnsTheSpriteOverAboutItsHotSpot)
{
    hgeSprite spr(0, 0, 0, 20, 10);
    spr.SetHotSpot(4, 2);
    spr.SetFlip(true, true, true);
    float hx, hy;
    spr.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 16);
    EXPECT_EQ(hy, 8);
    DrawFrame(kBack, [&] { spr.Render(100, 100); });
    int x1, y1, x2, y2;
    ASSERT_TRUE(LitBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 84);
    EXPECT_EQ(y1, 92);
    // Flipping back restores the hot spot; a flip without bHotSpot keeps it.
    spr.SetFlip(false, false, false);
    spr.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 4);
    EXPECT_EQ(hy, 2);
    spr.SetFlip(true, false, false);
    spr.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 4);
}

TEST_F(SpriteTest, BoundingBoxesFollowHotSpotTurnAndScale)
{
    hgeSprite spr(0, 0, 0, 40, 4);
    spr.SetHotSpot(0, 2);
    hgeRect r;
    spr.GetBoundingBox(100, 100, &r);
    EXPECT_FLOAT_EQ(r.x1, 100);
    EXPECT_FLOAT_EQ(r.y1, 98);
    EXPECT_FLOAT_EQ(r.x2, 140);
    EXPECT_FLOAT_EQ(r.y2, 102);
    spr.GetBoundingBoxEx(100, 100, float(M_PI) / 2, 2, 0, &r);
    EXPECT_NEAR(r.x1, 96, 1e-3);
    EXPECT_NEAR(r.y1, 100, 1e-3);
    EXPECT_NEAR(r.x2, 104, 1e-3);
    EXPECT_NEAR(r.y2, 180, 1e-3);
}

}  // namespace
