// Random quads, triangles and lines through our software back end, under the
// sanitizers of the test build: huge, tiny, off the screen, NaN and infinite
// corners and texture coordinates, zero scale, every blend mode, clip areas
// empty and partial. Nothing may be read or written outside the frame and the
// textures' copies (the sanitizers watch that), and nothing drawn may land
// outside the clip area.
#include <cmath>
#include <limits>
#include <random>
#include "support/EngineTestEnv.h"

namespace {

// Draws thirty frames of sixty random shapes each and, after a frame with a clip area, reads the
// pixels back and counts those outside it that differ from the clear colour. One seeded generator
// feeds the clip, the states, the shapes and the texture pixels, so adding or moving a single draw
// from it changes the scene from there on. Frames with the whole screen open skip the count and
// serve just the sanitizers.
class RandomQuadsTest : public EngineTestEnv {};

TEST_F(RandomQuadsTest, StayInsideTheirBuffersAndTheClip)
{
    if (!hgeTest::OursInUse())
        GTEST_SKIP() << "our back end's own buffers";
    // The seed is fixed so that a failing frame comes back on the next run, though
    // uniform_real_distribution and the order in which function arguments are evaluated may differ
    // between toolchains and give another scene there.
    std::mt19937 rng(20261219);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    // Textures of awkward sizes with random see-through pixels.
    std::vector<HTEXTURE> textures = {0};
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 64}, {200, 7}}) {
        HTEXTURE t = hge->Texture_Create(w, h);
        DWORD* p = hge->Texture_Lock(t, false);
        for (int i = 0; i < w * h; ++i)
            p[i] = DWORD(rng());
        hge->Texture_Unlock(t);
        textures.push_back(t);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Half of the twelve cases fall to the default, within 50 pixels of the screen's span; the
    // others take one kind of extreme each. With size 800, case 5 gives 810 to 5800.
    auto coord = [&](float size) -> float {
        switch (pick(12)) {
        case 0: return nan;
        case 1: return pick(2) ? inf : -inf;
        case 2: return uniform(-1e30f, 1e30f);
        case 3: return uniform(-1e7f, 1e7f);
        case 4: return uniform(-5000, -10);
        case 5: return size + uniform(10, 5000);
        default: return uniform(-50, size + 50);
        }
    };
    auto texCoord = [&]() -> float {
        switch (pick(10)) {
        case 0: return nan;
        case 1: return uniform(-1e6f, 1e6f);
        case 2: return uniform(-2, 3);
        default: return uniform(0, 1);
        }
    };
    auto vertex = [&](float x, float y) {
        hgeVertex v = {x, y, 0.5f, DWORD(rng()), texCoord(), texCoord()};
        if (pick(2))
            v.col |= 0xFF000000;
        return v;
    };

    const DWORD background = 0xFF123456;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        int cx = 0, cy = 0, cw = 0, ch = 0;
        switch (pick(4)) {
        case 0: break;  // the whole screen
        case 1: cx = pick(700); cy = pick(500); cw = 1 + pick(300); ch = 1 + pick(300); break;
        // The height is never 0 here, because 0 by 0 means the whole screen. With cx = -40, cy =
        // 595 and 300x10, the part on the screen is x 0 to 259 and y 595 to 599.
        case 2: cx = -100 + pick(200); cy = 550 + pick(100); cw = pick(2) ? 0 : 300; ch = pick(2) ? 10 : -10; break;
        default: cx = 900; cy = 700; cw = 50; ch = 50; break;  // off the screen
        }
        bool filter = pick(2);
        DrawFrame(background, [&] {
            hge->System_SetState(HGE_TEXTUREFILTER, filter);
            hge->Gfx_SetClipping(cx, cy, cw, ch);
            for (int i = 0; i < 60; ++i) {
                HTEXTURE tex = textures[size_t(pick(int(textures.size())))];
                int blend = pick(8);
                switch (pick(6)) {
                case 0: {  // free corners
                    hgeQuad q;
                    for (hgeVertex& v : q.v)
                        v = vertex(coord(800), coord(600));
                    q.tex = tex;
                    q.blend = blend;
                    hge->Gfx_RenderQuad(&q);
                    break;
                }
                case 1:
                case 2: {  // a rectangle, turned and scaled (zero, tiny or huge), one colour
                    float x = coord(800), y = coord(600), a = uniform(-7, 7);
                    // A quarter of the scales are zero, a quarter at most 0.01, and the other half
                    // run from 0.1 to 3 or, one time in five, to 400, which makes the width up to
                    // 25600.
                    float s = pick(4) == 0 ? 0.0f : (pick(3) == 0 ? uniform(0, 0.01f) : uniform(0.1f, pick(5) ? 3 : 400));
                    float w = 64 * s, h = 40 * s, c = std::cos(a), sn = std::sin(a);
                    const float d[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
                    hgeQuad q;
                    DWORD col = DWORD(rng());
                    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    // Turns the corner offsets about the first corner, at (x, y): at a quarter
                    // turn the offset (64, 0) becomes (0, 64), which points down the screen.
                    for (int k = 0; k < 4; ++k)
                        q.v[k] = {x + d[k][0] * c - d[k][1] * sn, y + d[k][0] * sn + d[k][1] * c, 0.5f, col, uv[k][0],
                                  uv[k][1]};
                    q.tex = tex;
                    q.blend = blend;
                    hge->Gfx_RenderQuad(&q);
                    break;
                }
                case 3: {  // upright at the texture's size, anywhere
                    // The std::max below keeps the quad at least 1x1 whatever size is reported for
                    // handle 0.
                    int tw = hge->Texture_GetWidth(tex), th = hge->Texture_GetHeight(tex);
                    float x = coord(800), y = coord(600);
                    hgeQuad q;
                    const float d[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (int k = 0; k < 4; ++k)
                        q.v[k] = {x + d[k][0] * std::max(tw, 1), y + d[k][1] * std::max(th, 1), 0.5f, 0xFFFFFFFF, d[k][0],
                                  d[k][1]};
                    q.tex = tex;
                    q.blend = blend;
                    hge->Gfx_RenderQuad(&q);
                    break;
                }
                case 4: {
                    hgeTriple t;
                    for (hgeVertex& v : t.v)
                        v = vertex(coord(800), coord(600));
                    t.tex = tex;
                    t.blend = blend;
                    hge->Gfx_RenderTriple(&t);
                    break;
                }
                default:
                    hge->Gfx_RenderLine(coord(800), coord(600), coord(800), coord(600), DWORD(rng()));
                    break;
                }
            }
        });
        // Outside the clip area the clear colour is untouched.
        int x0 = std::max(cx, 0), y0 = std::max(cy, 0), x1 = std::min(cx + cw, 800), y1 = std::min(cy + ch, 600);
        // Must agree with the clip set above: one zero or negative side, or no overlap with the
        // screen, leaves nothing to draw on. The clip at 900 gives x0 = 900 and x1 = 800, so it is
        // empty and the entire frame must keep its colour.
        bool whole = cw == 0 && ch == 0, empty = !whole && (cw <= 0 || ch <= 0 || x1 <= x0 || y1 <= y0);
        if (whole)
            continue;
        const std::vector<DWORD>& px = Pixels();
        int strays = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                bool inside = !empty && x >= x0 && x < x1 && y >= y0 && y < y1;
                strays += !inside && px[size_t(y) * 800 + x] != background;
            }
        EXPECT_EQ(strays, 0) << "clip " << cx << "," << cy << " " << cw << "x" << ch;
    }
    // Entry 0 is the null handle behind the untextured draws, so there is nothing to free for it.
    for (HTEXTURE t : textures)
        if (t)
            hge->Texture_Free(t);
}

}  // namespace
