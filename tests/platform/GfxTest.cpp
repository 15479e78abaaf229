// Drawing, checked on read-back pixels: blend modes, the quad paths against
// SDL's general triangle drawing, clipping, lines, the full-screen mapping.
#include <SDL.h>
#include <cmath>
#include "support/EngineTestEnv.h"

namespace {

const DWORD kBackground = ARGB(255, 0, 0, 100);

struct Corner {
    float x, y;
};

// A quad from four corners (TL, TR, BR, BL) and a texture region (u0, v0)-(u1, v1).
hgeQuad Quad(const Corner c[4], DWORD col, HTEXTURE tex, int blend, float u0 = 0, float v0 = 0, float u1 = 1,
             float v1 = 1)
{
    hgeQuad q;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {c[i].x, c[i].y, 0.5f, col, uv[i][0], uv[i][1]};
    q.tex = tex;
    q.blend = blend;
    return q;
}

hgeQuad Rect(float x, float y, float w, float h, DWORD col, HTEXTURE tex = 0, int blend = BLEND_DEFAULT)
{
    const Corner c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    return Quad(c, col, tex, blend);
}

// The rectangle (x, y, w, h) turned by `deg` degrees clockwise about its centre.
void Turned(float x, float y, float w, float h, float deg, Corner out[4])
{
    float cx = x + w / 2, cy = y + h / 2, a = deg * float(M_PI) / 180, c = std::cos(a), s = std::sin(a);
    const float d[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int i = 0; i < 4; ++i)
        out[i] = {cx + d[i][0] * c - d[i][1] * s, cy + d[i][0] * s + d[i][1] * c};
}

class GfxTest : public EngineTestEnv {
protected:
    HTEXTURE Solid(int w, int h, DWORD col)
    {
        HTEXTURE t = hge->Texture_Create(w, h);
        DWORD* p = hge->Texture_Lock(t, false);
        for (int i = 0; i < w * h; ++i)
            p[i] = col;
        hge->Texture_Unlock(t);
        return t;
    }
};

// Which of the layer's drawing paths a quad is shaped to take.
enum Shape { AXIS, TURNED, VERTEX_COLOURS, FRACTIONAL_REGION };

TEST_F(GfxTest, BlendModesOnPlainAndTexturedQuadsOfEveryPath)
{
    const DWORD col = ARGB(128, 200, 100, 0);
    // 0.502 of the colour over (mode 2) or added to (mode 0) the dark blue background.
    const DWORD blended = ARGB(255, 100, 50, 50), added = ARGB(255, 100, 50, 100);
    HTEXTURE halfTex = Solid(16, 16, col), whiteTex = Solid(16, 16, 0xFFFFFFFF);
    struct Source {
        const char* name;
        HTEXTURE tex;
        DWORD vertex;
    } sources[] = {
        {"untextured", 0, col},
        {"texture pixels", halfTex, 0xFFFFFFFF},
        {"vertex colour over white texture", whiteTex, col},
    };
    const Shape shapes[] = {AXIS, TURNED, VERTEX_COLOURS, FRACTIONAL_REGION};
    for (const Source& src : sources)
        for (Shape shape : shapes)
            for (int blend : {0, 2}) {
                SCOPED_TRACE(testing::Message() << src.name << ", shape " << shape << ", blend " << blend);
                Corner c[4] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
                if (shape == TURNED)
                    Turned(100, 100, 200, 200, 30, c);
                hgeQuad q = shape == FRACTIONAL_REGION ? Quad(c, src.vertex, src.tex, blend, 0.1f, 0.1f, 0.9f, 0.9f)
                                                       : Quad(c, src.vertex, src.tex, blend);
                if (shape == VERTEX_COLOURS)
                    q.v[0].col ^= 0x00000001;  // not quite one colour: per-vertex path
                DrawFrame(kBackground, [&] { hge->Gfx_RenderQuad(&q); });
                EXPECT_TRUE(ColorNear(Pixel(200, 200), blend ? blended : added));
                EXPECT_TRUE(ColorNear(Pixel(20, 20), kBackground, 0));
            }
    hge->Texture_Free(halfTex);
    hge->Texture_Free(whiteTex);
}

TEST_F(GfxTest, ColourAddAddsTheVertexColourToTheTexture)
{
    HTEXTURE tex = Solid(16, 16, ARGB(255, 100, 50, 0));
    for (Shape shape : {AXIS, TURNED, VERTEX_COLOURS}) {
        SCOPED_TRACE(shape);
        Corner c[4] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
        if (shape == TURNED)
            Turned(100, 100, 200, 200, 45, c);
        hgeQuad q = Quad(c, ARGB(255, 50, 50, 50), tex, BLEND_COLORADD | BLEND_ALPHABLEND);
        if (shape == VERTEX_COLOURS)
            q.v[0].col ^= 0x00000001;
        DrawFrame(kBackground, [&] { hge->Gfx_RenderQuad(&q); });
        EXPECT_TRUE(ColorNear(Pixel(200, 200), ARGB(255, 150, 100, 50)));
    }
    hge->Texture_Free(tex);
}

// Each quad shape must look as SDL's general triangle drawing of the same
// corners and texture coordinates: this catches wrong angles, centres and flips
// on the quicker paths.
TEST_F(GfxTest, QuadPathsMatchTriangleDrawingOfTheSameCorners)
{
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    // Four coloured quarters, so every flip and turn shows.
    const int n = 32;
    HTEXTURE tex = hge->Texture_Create(n, n);
    DWORD* p = hge->Texture_Lock(tex, false);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            p[y * n + x] = y < n / 2 ? (x < n / 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < n / 2 ? 0xFF0000FF : 0xFFFFFF00);
    hge->Texture_Unlock(tex);
    SDL_Renderer* r = hgeTest::Renderer();
    SDL_Texture* ref = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    p = hge->Texture_Lock(tex);
    SDL_UpdateTexture(ref, nullptr, p, n * 4);
    hge->Texture_Unlock(tex);
    SDL_SetTextureBlendMode(ref, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(ref, SDL_ScaleModeNearest);

    struct Case {
        const char* name;
        Corner c[4];
        float u0, v0, u1, v1;
    } cases[] = {
        {"plain", {{200, 150}, {328, 150}, {328, 246}, {200, 246}}, 0, 0, 1, 1},
        {"mirrored left-right", {{328, 150}, {200, 150}, {200, 246}, {328, 246}}, 0, 0, 1, 1},
        {"mirrored top-bottom", {{200, 246}, {328, 246}, {328, 150}, {200, 150}}, 0, 0, 1, 1},
        {"texture region flipped", {{200, 150}, {328, 150}, {328, 246}, {200, 246}}, 1, 0, 0, 1},
        {"part of the texture", {{200, 150}, {328, 150}, {328, 246}, {200, 246}}, 0.25f, 0.5f, 1, 1},
        {"turned 90", {}, 0, 0, 1, 1},
        {"turned 180", {}, 0, 0, 1, 1},
        {"turned 30", {}, 0, 0, 1, 1},
        {"turned -60 and mirrored", {}, 0, 0, 1, 1},
        {"free corners", {{210, 140}, {340, 170}, {320, 260}, {190, 230}}, 0, 0, 1, 1},
    };
    Turned(200, 150, 128, 96, 90, cases[5].c);
    Turned(200, 150, 128, 96, 180, cases[6].c);
    Turned(200, 150, 128, 96, 30, cases[7].c);
    Turned(200, 150, 128, 96, -60, cases[8].c);
    std::swap(cases[8].c[0], cases[8].c[1]);
    std::swap(cases[8].c[2], cases[8].c[3]);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hgeQuad q = Quad(c.c, 0xFFFFFFFF, tex, BLEND_DEFAULT, c.u0, c.v0, c.u1, c.v1);
        DrawFrame(0xFF000000, [&] { hge->Gfx_RenderQuad(&q); });
        std::vector<DWORD> ours = Pixels();
        DrawFrame(0xFF000000, [&] {
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = {{q.v[i].x, q.v[i].y}, {255, 255, 255, 255}, {q.v[i].tx, q.v[i].ty}};
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r, ref, v, 4, idx, 6);
        });
        const std::vector<DWORD>& theirs = Pixels();
        int differ = 0, covered = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            covered += theirs[i] != 0xFF000000;
            differ += !ColorNear(ours[i], theirs[i], 40);
        }
        ASSERT_GT(covered, 128 * 96 * 9 / 10);
        EXPECT_LT(differ, covered / 12) << differ << " of " << covered << " pixels differ";
    }
    SDL_DestroyTexture(ref);
    hge->Texture_Free(tex);
}

// SDL's triangle drawing costs many times a plain copy on the software
// renderer, so only quads that need it may take it.
TEST_F(GfxTest, EachQuadTakesTheCheapestExactCall)
{
    HTEXTURE tex = Solid(32, 32, 0xFFFFFFFF);
    auto rect = [&](HTEXTURE t) { return Rect(100, 100, 64, 64, 0xFFFFFFFF, t); };
    const Corner square[4] = {{100, 100}, {164, 100}, {164, 164}, {100, 164}};
    Corner turned[4];
    Turned(100, 100, 64, 64, 30, turned);
    struct Case {
        const char* name;
        hgeQuad q;
        long copies, rotated, fills, prims;
    } cases[] = {
        {"untextured", rect(0), 0, 0, 1, 0},
        {"untextured turned", Quad(turned, 0xFFFFFFFF, 0, BLEND_DEFAULT), 0, 1, 0, 0},
        {"textured", rect(tex), 1, 0, 0, 0},
        {"textured turned", Quad(turned, 0xFFFFFFFF, tex, BLEND_DEFAULT), 0, 1, 0, 0},
        {"texture region mirrored", Quad(square, 0xFFFFFFFF, tex, BLEND_DEFAULT, 1, 0, 0, 1), 0, 1, 0, 0},
        {"region off whole pixels", Quad(turned, 0xFFFFFFFF, tex, BLEND_DEFAULT, 0.5f / 32, 0, 1, 1), 0, 0, 0, 1},
        {"per-vertex colours", rect(tex), 0, 0, 0, 1},
        {"free corners", rect(tex), 0, 0, 0, 1},
    };
    cases[6].q.v[2].col = 0xFF00FF00;
    cases[7].q.v[2].x += 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hgeTest::ResetDrawStats();
        DrawFrame(0xFF000000, [&] { hge->Gfx_RenderQuad(&c.q); });
        hgeTest::DrawStats st = hgeTest::GetDrawStats();
        EXPECT_EQ(st.copies, c.copies);
        EXPECT_EQ(st.rotatedCopies, c.rotated);
        EXPECT_EQ(st.fills, c.fills);
        EXPECT_EQ(st.geometryPrims, c.prims);
    }

    // Consecutive triangle-drawn quads share one call while texture and blend mode stay.
    hgeTest::ResetDrawStats();
    DrawFrame(0xFF000000, [&] {
        for (int i = 0; i < 10; ++i) {
            hgeQuad q = cases[6].q;
            q.blend = i < 6 ? BLEND_DEFAULT : BLEND_COLORMUL | BLEND_ALPHAADD;
            hge->Gfx_RenderQuad(&q);
        }
    });
    EXPECT_EQ(hgeTest::GetDrawStats().geometryCalls, 2);
    EXPECT_EQ(hgeTest::GetDrawStats().geometryPrims, 10);
    hge->Texture_Free(tex);
}

TEST_F(GfxTest, ClippingIsClampedToTheScreenAndEmptyAreasDrawNothing)
{
    const DWORD red = 0xFFFF0000;
    struct Case {
        const char* name;
        int x, y, w, h;
        std::vector<std::pair<int, int>> inside, outside;
    } cases[] = {
        {"box", 100, 100, 50, 50, {{100, 100}, {149, 149}}, {{99, 120}, {150, 120}, {120, 99}, {120, 150}}},
        {"over the top-left corner", -50, -50, 100, 100, {{0, 0}, {49, 49}}, {{50, 10}, {10, 50}}},
        {"over the bottom-right corner", 750, 550, 500, 500, {{799, 599}, {750, 550}}, {{749, 580}}},
        {"whole screen", 0, 0, 0, 0, {{0, 0}, {799, 599}, {400, 300}}, {}},
        {"off the screen", 900, 900, 10, 10, {}, {{0, 0}, {400, 300}, {799, 599}}},
        {"zero width", 100, 100, 0, 10, {}, {{100, 100}, {400, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFrame(0xFF000000, [&] {
            hge->Gfx_SetClipping(c.x, c.y, c.w, c.h);
            hgeQuad q = Rect(0, 0, 800, 600, red);
            hge->Gfx_RenderQuad(&q);
            hge->Gfx_RenderLine(0, 300, 800, 300, red);
        });
        for (auto [x, y] : c.inside)
            EXPECT_TRUE(ColorNear(Pixel(x, y), red, 0)) << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_TRUE(ColorNear(Pixel(x, y), 0xFF000000, 0)) << x << "," << y;
    }
    // A new scene starts unclipped.
    DrawFrame(0xFF000000, [&] {
        hgeQuad q = Rect(0, 0, 800, 600, red);
        hge->Gfx_RenderQuad(&q);
    });
    EXPECT_TRUE(ColorNear(Pixel(400, 300), red, 0));
}

TEST_F(GfxTest, PendingQuadsAreDrawnBeforeTheClipChanges)
{
    DrawFrame(0xFF000000, [&] {
        hgeQuad a = Rect(0, 0, 800, 600, 0xFF00FF00);
        a.v[2].col = 0xFF00FF01;  // per-vertex colours: these are batched
        hge->Gfx_RenderQuad(&a);
        hge->Gfx_SetClipping(0, 0, 10, 10);
        hgeQuad b = a;
        b.v[0].col = b.v[1].col = b.v[3].col = 0xFFFF0000;
        b.v[2].col = 0xFFFF0001;
        hge->Gfx_RenderQuad(&b);
    });
    EXPECT_TRUE(ColorNear(Pixel(400, 300), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xFFFF0000));
}

TEST_F(GfxTest, LaterDrawsAreOnTopAcrossPathsAndBatches)
{
    HTEXTURE tex = Solid(8, 8, 0xFFFFFFFF);
    DrawFrame(0xFF000000, [&] {
        hgeQuad a = Rect(100, 100, 100, 100, 0xFFFF0000, tex);
        a.v[1].col = 0xFFFF0001;  // batched
        hge->Gfx_RenderQuad(&a);
        hgeQuad b = Rect(150, 150, 100, 100, 0xFF00FF00, tex);  // a plain copy
        hge->Gfx_RenderQuad(&b);
        hgeTriple t = {{{180, 180, 0.5f, 0xFF0000FF, 0, 0}, {240, 180, 0.5f, 0xFF0000FF, 1, 0},
                        {180, 240, 0.5f, 0xFF0000FF, 0, 1}},
                       tex, BLEND_DEFAULT};
        hge->Gfx_RenderTriple(&t);
    });
    EXPECT_TRUE(ColorNear(Pixel(120, 120), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(Pixel(170, 170), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(Pixel(190, 190), 0xFF0000FF));
    hge->Texture_Free(tex);
}

TEST_F(GfxTest, LinesTakeTheirColourAndAlpha)
{
    DrawFrame(kBackground, [&] {
        hge->Gfx_RenderLine(10, 20, 100, 20, 0xFFFF0000);
        hge->Gfx_RenderLine(50, 40, 50, 140, ARGB(128, 200, 100, 0));
    });
    for (int x : {10, 55, 100})
        EXPECT_TRUE(ColorNear(Pixel(x, 20), 0xFFFF0000, 0)) << x;
    EXPECT_TRUE(ColorNear(Pixel(55, 21), kBackground, 0));
    EXPECT_TRUE(ColorNear(Pixel(50, 90), ARGB(255, 100, 50, 50)));
}

TEST_F(GfxTest, LockedPixelsAreWhatTheNextFrameDraws)
{
    HTEXTURE tex = Solid(4, 4, 0xFF0000FF);
    hgeQuad q = Rect(0, 0, 40, 40, 0xFFFFFFFF, tex);
    DrawFrame(0, [&] { hge->Gfx_RenderQuad(&q); });
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xFF0000FF, 0));

    // A part of the texture: rows stay the texture's width apart.
    DWORD* p = hge->Texture_Lock(tex, false, 2, 2, 2, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hge->Texture_Lock(tex), nullptr);  // already locked
    p[0] = p[1] = p[4] = p[5] = 0xFFFFFF00;
    hge->Texture_Unlock(tex);
    DrawFrame(0, [&] { hge->Gfx_RenderQuad(&q); });
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xFF0000FF, 0));
    EXPECT_TRUE(ColorNear(Pixel(35, 35), 0xFFFFFF00, 0));
    EXPECT_TRUE(ColorNear(Pixel(25, 35), 0xFFFFFF00, 0));

    EXPECT_EQ(hge->Texture_Lock(tex, true, 3, 3, 2, 2), nullptr);  // beyond the edge
    EXPECT_EQ(hge->Texture_Lock(tex, true, -1, 0, 2, 2), nullptr);
    hge->Texture_Free(tex);
    EXPECT_EQ(hge->Texture_GetWidth(tex), 0);
    EXPECT_EQ(hge->Texture_Lock(tex), nullptr);
}

TEST_F(GfxTest, FullScreenKeepsLogicalCoordinatesForDrawingAndTheMouse)
{
    hge->System_SetState(HGE_WINDOWED, false);
    ASSERT_TRUE(Run(1));
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(hgeTest::Renderer(), &ow, &oh);
    if (ow == 800 && oh == 600)
        GTEST_SKIP() << "the desktop is 800x600 itself";

    DrawFrame(0xFF000000, [&] {
        hgeQuad q = Rect(0, 0, 400, 300, 0xFFFF0000);
        hge->Gfx_RenderQuad(&q);
    });
    EXPECT_TRUE(ColorNear(Pixel(200, 150), 0xFFFF0000, 0));
    EXPECT_TRUE(ColorNear(Pixel(398, 298), 0xFFFF0000, 0));
    EXPECT_TRUE(ColorNear(Pixel(402, 302), 0xFF000000, 0));

    // A real mouse event carries window pixels: the centre of the window is the centre of the screen.
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(SDL_RenderGetWindow(hgeTest::Renderer()));
    e.motion.x = ow / 2;
    e.motion.y = oh / 2;
    SDL_PushEvent(&e);
    ASSERT_TRUE(Run(1));
    float x, y;
    hge->Input_GetMousePos(&x, &y);
    EXPECT_NEAR(x, 400, 1);
    EXPECT_NEAR(y, 300, 1);
}

}  // namespace
