// The same frames drawn through our software back end and through SDL's
// software renderer: a board in the middle of a cascade and the framework
// benchmark's 2,000 drawables. SDL places its turned copies on whole pixels
// and samples them its own way, which moves their edges by up to a pixel and
// their inner lines by less; everywhere else the two agree to a few levels.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "framework/EntityManager.h"
#include "match3/Match3Field.h"
#include "platform/TestControl.h"
#include "scenes/DrawScenes.h"
#include "support/TestEngine.h"

namespace {

const int kW = 800, kH = 600;

// Pixels that a turned quad covers or whose centre lies within `reach` of its
// edges: two renderers sample a turned picture at different places, so its
// inner lines move by a fraction of a pixel and its edges by up to one.
std::vector<bool> TurnedAreas(const std::vector<hgeQuad>& quads, float reach)
{
    std::vector<bool> mask(size_t(kW) * kH, false);
    for (const hgeQuad& q : quads) {
        const hgeVertex* v = q.v;
        bool upright = std::fabs(v[0].y - v[1].y) < 1e-3f && std::fabs(v[0].x - v[3].x) < 1e-3f;
        if (upright)
            continue;
        float xmin = v[0].x, xmax = v[0].x, ymin = v[0].y, ymax = v[0].y;
        for (int i = 1; i < 4; ++i) {
            xmin = std::min(xmin, v[i].x);
            xmax = std::max(xmax, v[i].x);
            ymin = std::min(ymin, v[i].y);
            ymax = std::max(ymax, v[i].y);
        }
        int x0 = std::max(0, int(std::floor(xmin - reach))), x1 = std::min(kW - 1, int(xmax + reach));
        int y0 = std::max(0, int(std::floor(ymin - reach))), y1 = std::min(kH - 1, int(ymax + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Inside (the same side of every edge), or near an edge.
                int sides = 0;
                bool near = false;
                for (int e = 0; e < 4; ++e) {
                    float ax = v[e].x, ay = v[e].y, dx = v[(e + 1) % 4].x - ax, dy = v[(e + 1) % 4].y - ay;
                    float cross = dx * (py - ay) - dy * (px - ax);
                    sides += cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                    float len2 = dx * dx + dy * dy;
                    float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                    float ex = px - ax - t * dx, ey = py - ay - t * dy;
                    near |= ex * ex + ey * ey <= reach * reach;
                }
                if (near || std::abs(sides) == 4)
                    mask[size_t(y) * kW + x] = true;
            }
    }
    return mask;
}

struct Difference {
    double mean[3] = {};  // red, green, blue
    int wild = 0;         // pixels off by more than 64 away from turned quads
};

Difference Compare(const std::vector<DWORD>& a, const std::vector<DWORD>& b, const std::vector<bool>& edges)
{
    Difference d;
    double sum[3] = {};
    for (size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int diff = std::abs(int((a[i] >> (16 - 8 * c)) & 0xFF) - int((b[i] >> (16 - 8 * c)) & 0xFF));
            sum[c] += diff;
            worst = std::max(worst, diff);
        }
        d.wild += worst > 64 && !edges[i];
    }
    for (int c = 0; c < 3; ++c)
        d.mean[c] = sum[c] / double(a.size());
    return d;
}

// The engine's next frame (time standing still) on each renderer.
void DrawOnBoth(corvtest::TestEngine& eng, const char* what)
{
    std::vector<hgeQuad> quads;
    std::vector<DWORD> ours, sdl;
    int w = 0, h = 0;
    ASSERT_TRUE(hgeTest::UseRenderer("ours"));
    hgeTest::LogQuads(&quads);
    eng.m_pEntityManager->Update(0);
    eng.DoRender();
    hgeTest::LogQuads(nullptr);
    ASSERT_TRUE(hgeTest::ReadPixels(ours, w, h));
    ASSERT_TRUE(hgeTest::UseRenderer("software"));
    eng.m_pEntityManager->Update(0);
    eng.DoRender();
    ASSERT_TRUE(hgeTest::ReadPixels(sdl, w, h));
    ASSERT_EQ(ours.size(), size_t(kW) * kH);
    ASSERT_EQ(sdl.size(), ours.size());

    Difference d = Compare(ours, sdl, TurnedAreas(quads, 2.0f));
    std::printf("%s, %zu quads: mean difference per channel %.2f %.2f %.2f, %d pixels off by more than 64\n", what,
                quads.size(), d.mean[0], d.mean[1], d.mean[2], d.wild);
    for (double m : d.mean)
        EXPECT_LE(m, 2.5);
    EXPECT_EQ(d.wild, 0);
}

TEST(RendererComparison, BoardInACascadeLooksAlikeOnOursAndSdlSoftware)
{
    corvtest::TestEngine board;
    board.WriteIni("[SYSTEM]\nWindowed=1\n");  // SDL's picture unscaled, as ours
    board.UseResources();
    ASSERT_TRUE(board.Init());
    if (!hgeTest::OursInUse())
        GTEST_SKIP() << "draws on both renderers itself: runs once";
    CORVFramework::CMatch3Field* field = scenes::BuildIdleBoard(board);
    scenes::StartCascade(board, field);
    DrawOnBoth(board, "board in a cascade");
    scenes::ReleaseBoard();
}

TEST(RendererComparison, FrameworkSceneLooksAlikeOnOursAndSdlSoftware)
{
    corvtest::TestEngine eng;
    eng.WriteIni("[SYSTEM]\nWindowed=1\n");
    eng.UseResources();
    ASSERT_TRUE(eng.Init());
    if (!hgeTest::OursInUse())
        GTEST_SKIP() << "draws on both renderers itself: runs once";
    scenes::BuildFrameworkTree(eng);
    DrawOnBoth(eng, "framework scene");
}

}  // namespace
