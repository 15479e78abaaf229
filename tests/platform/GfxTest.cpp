// Drawing, checked on read-back pixels: blend modes, the quad paths against
// the quad's own two triangles, clipping, lines, the full-screen mapping.
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include "support/EngineTestEnv.h"

namespace {

// Draws small scenes through the engine's Gfx calls and compares the pixels read back with colours
// worked out by hand or by a slow reference in plain code. Quad, Rect and Turned build the shapes,
// Solid makes one-colour textures, and DrawFrame runs a lambda as one frame, whose result Pixel
// and Pixels then give. Two tests also read the draw counters to see which path a quad took; they
// reset them before the frame, and each skips itself when the back end it is about is not the one
// running. A test frees the textures it makes.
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
    // All corners get the same depth and colour; a test that needs per-vertex colours changes a
    // corner afterwards.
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
    // Rotates each corner's offset from the centre. As y grows downwards, a positive angle turns
    // clockwise: at 90 degrees the top-left offset (-w/2, -h/2) becomes (h/2, -w/2), which is at
    // the top right.
    for (int i = 0; i < 4; ++i)
        out[i] = {cx + d[i][0] * c - d[i][1] * s, cy + d[i][0] * s + d[i][1] * c};
}

class GfxTest : public EngineTestEnv {
protected:
    // Gives a texture filled with one colour, which the caller has to free. The lock passes false
    // because the pixels are written, and the single loop relies on rows lying exactly w pixels
    // apart.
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
    // At this alpha red 200 counts as 100 and green 100 as 50. The background's blue 100 is halved
    // to 50 when the colour is laid over it, but stays 100 when the colour is added.
    const DWORD col = ARGB(128, 200, 100, 0);
    // 0.502 of the colour over (mode 2) or added to (mode 0) the dark blue background.
    const DWORD blended = ARGB(255, 100, 50, 50), added = ARGB(255, 100, 50, 100);
    HTEXTURE halfTex = Solid(16, 16, col), whiteTex = Solid(16, 16, 0xFFFFFFFF);
    // The three sources put the same half-transparent colour in the vertices, in the texels, or in
    // the vertices over white. Vertex and texel colours are multiplied, so one expected pixel
    // serves them all.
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
                // The turn is about (200, 200), so the pixel checked below stays covered in every
                // shape.
                if (shape == TURNED)
                    Turned(100, 100, 200, 200, 30, c);
                // On a texture 16 wide, 0.1 to 0.9 is texel 1.6 to 14.4, so the region does not
                // start or end on a whole texel.
                hgeQuad q = shape == FRACTIONAL_REGION ? Quad(c, src.vertex, src.tex, blend, 0.1f, 0.1f, 0.9f, 0.9f)
                                                       : Quad(c, src.vertex, src.tex, blend);
                if (shape == VERTEX_COLOURS)
                    q.v[0].col ^= 0x00000001;  // not quite one colour: per-vertex path
                DrawFrame(kBackground, [&] { hge->Gfx_RenderQuad(&q); });
                EXPECT_TRUE(ColorNear(Pixel(200, 200), blend ? blended : added));
                // The turned square reaches out to about 63, so this pixel is outside every shape
                // and must be exactly the clear colour.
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
        // Adding gives 100 + 50, 50 + 50 and 0 + 50. Multiplying would leave red near 20, so the
        // two modes cannot be confused. Both alphas are full, so the blue background adds nothing.
        hgeQuad q = Quad(c, ARGB(255, 50, 50, 50), tex, BLEND_COLORADD | BLEND_ALPHABLEND);
        if (shape == VERTEX_COLOURS)
            q.v[0].col ^= 0x00000001;
        DrawFrame(kBackground, [&] { hge->Gfx_RenderQuad(&q); });
        EXPECT_TRUE(ColorNear(Pixel(200, 200), ARGB(255, 150, 100, 50)));
    }
    hge->Texture_Free(tex);
}

// What a quad shows at each pixel centre: its triangles (0, 1, 2) and (0, 2, 3),
// each mapped straight onto the texture, nearest texel; `bg` elsewhere.
std::vector<DWORD> QuadReference(const hgeQuad& q, const DWORD* tex, int n, DWORD bg)
{
    std::vector<DWORD> out(800 * 600, bg);
    const hgeVertex* v = q.v;
    const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // Coverage is decided at the pixel's centre, not at its corner.
            float px = x + 0.5f, py = y + 0.5f;
            for (const auto& t : tris) {
                const hgeVertex &a = v[t[0]], &b = v[t[1]], &c = v[t[2]];
                // Twice the signed area of the triangle. Its sign cancels in the divisions below,
                // so mirrored quads with the opposite winding work too, but a triangle without
                // area would divide by zero.
                float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
                // l1 and l2 are the weights of b and c, and a has the rest. The point is inside
                // when neither is negative and their sum is at most 1.
                float l1 = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / d;
                float l2 = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / d;
                if (l1 < 0 || l2 < 0 || l1 + l2 > 1)
                    continue;
                float u = a.tx + l1 * (b.tx - a.tx) + l2 * (c.tx - a.tx);
                float w = a.ty + l1 * (b.ty - a.ty) + l2 * (c.ty - a.ty);
                // A point on the far edge has u = 1, which gives texel 32 of a texture 32 wide;
                // the clamp brings it back to 31.
                int tx = std::clamp(int(std::floor(u * n)), 0, n - 1), ty = std::clamp(int(std::floor(w * n)), 0, n - 1);
                out[size_t(y) * 800 + x] = tex[ty * n + tx];
                // Both triangles include the shared diagonal, so the first one that holds the
                // pixel settles it.
                break;
            }
        }
    return out;
}

// Each quad shape must look as its two triangles mapped onto the texture: this
// catches wrong angles, centres and flips on the quicker paths. SDL places its
// turned copies on whole pixels, so a few edge pixels may differ.
TEST_F(GfxTest, QuadPathsMatchTheTrianglesOfTheSameCorners)
{
    // The reference takes the nearest texel, while a filter would mix colours along the borders of
    // the quarters.
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    // Four coloured quarters, so every flip and turn shows.
    const int n = 32;
    std::vector<DWORD> pixels(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            pixels[y * n + x] =
                y < n / 2 ? (x < n / 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < n / 2 ? 0xFF0000FF : 0xFFFFFF00);
    HTEXTURE tex = hge->Texture_Create(n, n);
    DWORD* p = hge->Texture_Lock(tex, false);
    std::copy(pixels.begin(), pixels.end(), p);
    hge->Texture_Unlock(tex);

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
    // The indices follow the order of the table, so a row put in before these would move them.
    Turned(200, 150, 128, 96, 90, cases[5].c);
    Turned(200, 150, 128, 96, 180, cases[6].c);
    Turned(200, 150, 128, 96, 30, cases[7].c);
    Turned(200, 150, 128, 96, -60, cases[8].c);
    // Swapping left and right in both the top and the bottom pair mirrors the picture while the
    // outline stays the same.
    std::swap(cases[8].c[0], cases[8].c[1]);
    std::swap(cases[8].c[2], cases[8].c[3]);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hgeQuad q = Quad(c.c, 0xFFFFFFFF, tex, BLEND_DEFAULT, c.u0, c.v0, c.u1, c.v1);
        DrawFrame(0xFF000000, [&] { hge->Gfx_RenderQuad(&q); });
        const std::vector<DWORD>& ours = Pixels();
        std::vector<DWORD> theirs = QuadReference(q, pixels.data(), n, 0xFF000000);
        int differ = 0, covered = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            // None of the four texture colours is black, so a pixel that differs from the black
            // background is one the quad covers.
            covered += theirs[i] != 0xFF000000;
            differ += !ColorNear(ours[i], theirs[i], 40);
        }
        // Each shape covers about 128 * 96 = 12288 pixels. Without this check an empty reference
        // could match an empty frame.
        ASSERT_GT(covered, 128 * 96 * 9 / 10);
        // Ours is exact at pixel centres; SDL's turned copies sit on whole pixels.
        int allowed = hgeTest::OursInUse() ? covered / 200 : covered / 12;
        EXPECT_LT(differ, allowed) << differ << " of " << covered << " pixels differ";
    }
    hge->Texture_Free(tex);
}

// SDL's triangle drawing costs many times a plain copy on the software
// renderer, so only quads that need it may take it.
TEST_F(GfxTest, EachQuadTakesTheCheapestExactCall)
{
    if (hgeTest::OursInUse())
        GTEST_SKIP() << "counts SDL calls";
    HTEXTURE tex = Solid(32, 32, 0xFFFFFFFF);
    auto rect = [&](HTEXTURE t) { return Rect(100, 100, 64, 64, 0xFFFFFFFF, t); };
    const Corner square[4] = {{100, 100}, {164, 100}, {164, 164}, {100, 164}};
    Corner turned[4];
    Turned(100, 100, 64, 64, 30, turned);
    struct Case {
        const char* name;
        hgeQuad q;
        // Each row expects 1 in a single counter and 0 in the others, so a quad that is drawn
        // twice or takes another path fails.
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
    // Both rows start as the plain textured square. A single changed colour, or a corner moved 10
    // to the right so that the shape is no rectangle, is enough to need triangles.
    cases[6].q.v[2].col = 0xFF00FF00;
    cases[7].q.v[2].x += 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so that the counts belong to this one quad.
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
            // The mode changes once, after the sixth quad, so the ten quads form runs of 6 and 4
            // and need two calls.
            q.blend = i < 6 ? BLEND_DEFAULT : BLEND_COLORMUL | BLEND_ALPHAADD;
            hge->Gfx_RenderQuad(&q);
        }
    });
    EXPECT_EQ(hgeTest::GetDrawStats().geometryCalls, 2);
    EXPECT_EQ(hgeTest::GetDrawStats().geometryPrims, 10);
    hge->Texture_Free(tex);
}

// Our back end filters only quads drawn bigger than its threshold, copies
// upright quads at their own size texel for texel, and leaves the clear out
// when an opaque quad over the whole screen comes first.
TEST_F(GfxTest, OurSpansPickTheirSamplingBySizeAndSkipAHiddenClear)
{
    if (!hgeTest::OursInUse())
        GTEST_SKIP() << "our back end's own paths";
    // The second texture is white at about half alpha, so even over the whole screen it lets the
    // clear show through.
    HTEXTURE tex = Solid(16, 16, 0xFFFFFFFF), clear = Solid(16, 16, 0x80FFFFFF);
    Corner small[4], big[4];
    Turned(100, 100, 20, 20, 30, small);
    Turned(100, 100, 64, 64, 30, big);
    struct Case {
        const char* name;
        hgeQuad q;
        bool filter;
        // The copies are counted by span, 16 for the quad 16 rows high, while the other counters
        // rise by one per quad. A skipped clear needs full cover as well as full alpha in both
        // texture and vertices: the see-through texture and the vertex alpha of 0xF0 each keep it
        // at 0.
        long copies, nearest, bilinear, fills, skipped;
    } cases[] = {
        {"upright at its own size", Rect(100.4f, 100.6f, 16, 16, 0xFFFFFFFF, tex), true, 16, 1, 0, 0, 0},
        {"small and turned", Quad(small, 0xFFFFFFFF, tex, BLEND_DEFAULT), true, 0, 1, 0, 0, 0},
        {"big and turned", Quad(big, 0xFFFFFFFF, tex, BLEND_DEFAULT), true, 0, 0, 1, 0, 0},
        {"big and turned, no filter", Quad(big, 0xFFFFFFFF, tex, BLEND_DEFAULT), false, 0, 1, 0, 0, 0},
        {"untextured", Rect(10, 10, 50, 50, 0xFF00FF00), true, 0, 0, 0, 1, 0},
        {"opaque over the screen", Rect(0, 0, 800, 600, 0xFFFFFFFF, tex), true, 0, 0, 1, 0, 1},
        {"untextured over the screen", Rect(-10, -10, 820, 620, 0xFF00FF00), true, 0, 0, 0, 1, 1},
        {"see-through over the screen", Rect(0, 0, 800, 600, 0xFFFFFFFF, clear), true, 0, 0, 1, 0, 0},
        {"faded over the screen", Rect(0, 0, 800, 600, 0xF0FFFFFF, tex), true, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hge->System_SetState(HGE_TEXTUREFILTER, c.filter);
        hgeTest::ResetDrawStats();
        DrawFrame(0xFF0000FF, [&] { hge->Gfx_RenderQuad(&c.q); });
        hgeTest::DrawStats st = hgeTest::GetDrawStats();
        EXPECT_EQ(st.spanCopies, c.copies);
        EXPECT_EQ(st.nearest, c.nearest);
        EXPECT_EQ(st.bilinear, c.bilinear);
        EXPECT_EQ(st.softFills, c.fills);
        EXPECT_EQ(st.clearsSkipped, c.skipped);
        // Skipped or not, the clear shows wherever nothing covers it.
        bool wholeScreen = c.q.v[0].x <= 0;
        EXPECT_TRUE(ColorNear(Pixel(799, 0), wholeScreen ? Pixel(400, 300) : 0xFF0000FF));
    }
    // Reads the frame of the table's last row, so that row has to stay last. White at alpha 240
    // gives 240 in red and green, and the blue clear adds the missing 15 to reach 255.
    EXPECT_TRUE(ColorNear(Pixel(400, 300), ARGB(255, 240, 240, 255)));  // faded white over the blue clear
    hge->Texture_Free(tex);
    hge->Texture_Free(clear);
}

// A whole-pixel placement keeps every texel: an upright quad at its own size
// copies the texture exactly, wherever between pixels it starts.
TEST_F(GfxTest, UprightQuadsAtTheirOwnSizeCopyEveryTexel)
{
    const int n = 8;
    HTEXTURE tex = hge->Texture_Create(n, n);
    DWORD* p = hge->Texture_Lock(tex, false);
    // Red climbs by 4 per texel, from 0 to 252, so no two texels are equal and a shifted or
    // repeated one is noticed.
    for (int i = 0; i < n * n; ++i)
        p[i] = ARGB(255, i * 4, 255 - i * 4, (i * 37) & 0xFF);
    // Copied while the lock is held, as p is not to be used after the unlock.
    std::vector<DWORD> texels(p, p + n * n);
    hge->Texture_Unlock(tex);
    for (float x : {40.0f, 40.25f, 40.75f}) {
        SCOPED_TRACE(x);
        hgeQuad q = Rect(x, 20, n, n, 0xFFFFFFFF, tex);
        DrawFrame(0xFF000000, [&] { hge->Gfx_RenderQuad(&q); });
        // All three starts must land on column 40: the fraction is dropped, not rounded, so even
        // 40.75 does not move on to 41.
        int x0 = 40;
        for (int y = 0; y < n; ++y)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(ColorNear(Pixel(x0 + i, 20 + y), texels[y * n + i], 0)) << i << "," << y;
    }
    hge->Texture_Free(tex);
}

TEST_F(GfxTest, ClippingIsClampedToTheScreenAndEmptyAreasDrawNothing)
{
    const DWORD red = 0xFFFF0000;
    // An area that begins off the screen is cut, not shifted: -50 with a width of 100 leaves
    // columns 0 to 49. Four zeros stand for the whole screen, yet a width of 0 beside a height of
    // 10 draws nothing.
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
            // The quad alone would paint every pixel, so whatever stays black was clipped. The
            // line along row 300 passes through (400, 300), which shows in the empty cases that
            // lines are clipped too.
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
        // The green quad may still be waiting in the batch here. If it were drawn only after this
        // call, it would be cut to the 10 by 10 corner and (400, 300) would stay black.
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
        // The red quad has to leave its batch before this copy is made, or it would end up over
        // the green one.
        hgeQuad b = Rect(150, 150, 100, 100, 0xFF00FF00, tex);  // a plain copy
        hge->Gfx_RenderQuad(&b);
        hgeTriple t = {{{180, 180, 0.5f, 0xFF0000FF, 0, 0}, {240, 180, 0.5f, 0xFF0000FF, 1, 0},
                        {180, 240, 0.5f, 0xFF0000FF, 0, 1}},
                       tex, BLEND_DEFAULT};
        hge->Gfx_RenderTriple(&t);
    });
    // The first point is in the red quad alone, the second in red and green, and the third in all
    // three shapes, so each colour shows that the later draw won.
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
    // Both end points, 10 and 100, belong to the line, and the check of row 21 below shows that it
    // is one pixel thick.
    for (int x : {10, 55, 100})
        EXPECT_TRUE(ColorNear(Pixel(x, 20), 0xFFFF0000, 0)) << x;
    EXPECT_TRUE(ColorNear(Pixel(55, 21), kBackground, 0));
    EXPECT_TRUE(ColorNear(Pixel(50, 90), ARGB(255, 100, 50, 50)));
}

TEST_F(GfxTest, LockedPixelsAreWhatTheNextFrameDraws)
{
    HTEXTURE tex = Solid(4, 4, 0xFF0000FF);
    // Each of the 4 by 4 texels is drawn 10 pixels wide and high, so texels 2 and 3 cover pixels
    // 20 to 39.
    hgeQuad q = Rect(0, 0, 40, 40, 0xFFFFFFFF, tex);
    DrawFrame(0, [&] { hge->Gfx_RenderQuad(&q); });
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xFF0000FF, 0));

    // A part of the texture: rows stay the texture's width apart.
    DWORD* p = hge->Texture_Lock(tex, false, 2, 2, 2, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hge->Texture_Lock(tex), nullptr);  // already locked
    // In a texture 4 wide, p[0] and p[1] are texels (2, 2) and (3, 2), and p[4] and p[5] are the
    // two below them.
    p[0] = p[1] = p[4] = p[5] = 0xFFFFFF00;
    hge->Texture_Unlock(tex);
    DrawFrame(0, [&] { hge->Gfx_RenderQuad(&q); });
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0xFF0000FF, 0));
    EXPECT_TRUE(ColorNear(Pixel(35, 35), 0xFFFFFF00, 0));
    // Pixel 25 is in texel column 2, the first one written, and its right-hand neighbour has the
    // same colour, so filtering cannot alter it.
    EXPECT_TRUE(ColorNear(Pixel(25, 35), 0xFFFFFF00, 0));

    // Column 3 plus a width of 2 ends at 5, past the texture's 4.
    EXPECT_EQ(hge->Texture_Lock(tex, true, 3, 3, 2, 2), nullptr);  // beyond the edge
    EXPECT_EQ(hge->Texture_Lock(tex, true, -1, 0, 2, 2), nullptr);
    hge->Texture_Free(tex);
    // The freed handle is still held in tex; asking about it must give 0 or null.
    EXPECT_EQ(hge->Texture_GetWidth(tex), 0);
    EXPECT_EQ(hge->Texture_Lock(tex), nullptr);
}

TEST_F(GfxTest, FullScreenKeepsLogicalCoordinatesForDrawingAndTheMouse)
{
    hge->System_SetState(HGE_WINDOWED, false);
    ASSERT_TRUE(Run(1));
    int ow = 0, oh = 0;
    SDL_GetWindowSize(hgeTest::Window(), &ow, &oh);
    // At equal sizes window and logical coordinates are the same, and the test would prove
    // nothing.
    if (ow == 800 && oh == 600)
        GTEST_SKIP() << "the desktop is 800x600 itself";

    DrawFrame(0xFF000000, [&] {
        hgeQuad q = Rect(0, 0, 400, 300, 0xFFFF0000);
        hge->Gfx_RenderQuad(&q);
    });
    EXPECT_TRUE(ColorNear(Pixel(200, 150), 0xFFFF0000, 0));
    // This point and the next lie two pixels either side of the quad's corner at (400, 300), which
    // leaves room for the scaling to blur the edge.
    EXPECT_TRUE(ColorNear(Pixel(398, 298), 0xFFFF0000, 0));
    EXPECT_TRUE(ColorNear(Pixel(402, 302), 0xFF000000, 0));

    // A real mouse event carries window pixels: the centre of the window is the centre of the screen.
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(hgeTest::Window());
    e.motion.x = ow / 2;
    e.motion.y = oh / 2;
    // SDL copies the event into its queue, and the frame run next picks it up.
    SDL_PushEvent(&e);
    ASSERT_TRUE(Run(1));
    float x, y;
    hge->Input_GetMousePos(&x, &y);
    // One pixel of slack, as halving an odd window size drops a half.
    EXPECT_NEAR(x, 400, 1);
    EXPECT_NEAR(y, 300, 1);
}

}  // namespace
