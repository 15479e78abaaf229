// One frame of a full 9x9 match-3 board (bench/scenes): at rest, and in the
// middle of a cascade (50 tiles falling, 20 dying, 5 collectibles flying to the
// panel, over the cells, their borders and a few stones), each drawn through our
// software back end and through SDL's software renderer in the same run. Time
// stands still during the measured frames (every update gets 0 s), so each
// frame is the same picture. The cascade is also drawn as the same quads
// (cells, tiles, chains, stones, borders, collectibles, in drawing order, with
// the same alpha, turn and size) issued straight to SDL's software renderer;
// the collectibles' particle trails there are as many turned copies of their
// particle sprite at the particles' middle size.
// Prints the time per frame, board / plain SDL, and as its last two lines
// ours against SDL's software renderer for the idle and the busy board.
//
//   bench/bench_Board [--benchmark_min_time=1]
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "match3/ArtefactEntity.h"
#include "BenchCommon.h"
#include "scenes/DrawScenes.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"
#include "framework/SpriteEntity.h"
#include "platform/TestControl.h"
#include "framework/ParticleEntity.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;

namespace {

class BenchEngine final : public CEngine {
public:
    BenchEngine()
    {
        m_sTitle = "Board benchmark";
        m_sIniFile = "bench_board.ini";
        m_sLogFile = "bench_board.log";
        m_sResourceFile = "data\\Resource\\main.res";
    }
};

struct RawQuad {
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_FPoint centre;
    double degrees;
    Uint8 alpha;
};

BenchEngine* g_Bench = nullptr;
std::vector<RawQuad> g_Raw;

void AddRaw(hgeSprite* spr, CEntity* e)
{
    if (!spr)
        return;
    float sx = e->GetAbsScaleX(), sy = e->GetAbsScaleY();
    if (sx == 0 || sy == 0)
        return;
    float tx, ty, tw, th, hx, hy;
    spr->GetTextureRect(&tx, &ty, &tw, &th);
    spr->GetHotSpot(&hx, &hy);
    RawQuad q;
    q.tex = hgeTest::TextureOf(spr->GetTexture());
    q.src = {int(tx), int(ty), int(tw), int(th)};
    q.dst = {e->GetAbsX() - hx * sx, e->GetAbsY() - hy * sy, tw * sx, th * sy};
    q.centre = {hx * sx, hy * sy};
    q.degrees = e->GetAbsAngle() * (180.0 / M_PI);
    q.alpha = Uint8(GETA(AlphaColor(e->GetAbsAlpha())));
    g_Raw.push_back(q);
}

// The quads the frame draws, in drawing order.
void BuildRaw(BenchEngine& eng)
{
    g_Raw.clear();
    hgeResourceManager* rm = eng.m_pResourceManager;
    for (CEntity* e : eng.m_pEntityManager->m_Entities) {
        if (!e->m_bRenders || e->IsHiddenRecursive() || e->m_bDead)
            continue;
        if (auto* s = dynamic_cast<CSpriteEntity*>(e)) {
            if (s->m_pSprite && s->m_pSprite->GetTexture())
                AddRaw(s->m_pSprite, e);
        } else if (dynamic_cast<CCellEntity*>(e)) {
            AddRaw(rm->GetSprite("Cell"), e);
        } else if (auto* st = dynamic_cast<CStoneEntity*>(e)) {
            AddRaw(rm->GetSprite(st->m_sTexture.c_str()), e);
        } else if (auto* a = dynamic_cast<CArtefactEntity*>(e)) {
            AddRaw(rm->GetSprite(a->m_sSprite.c_str()), e);
        } else if (auto* p = dynamic_cast<CParticleEntity*>(e)) {
            // The live particles' positions are the system's own: each one is
            // drawn as its sprite at the emitter, turned, as the system draws it.
            hgeParticleSystem* ps = p->m_pSystem;
            if (!ps || !ps->info.sprite)
                continue;
            float x, y;
            ps->GetPosition(&x, &y);
            float tx, ty, tw, th, hx, hy;
            ps->info.sprite->GetTextureRect(&tx, &ty, &tw, &th);
            ps->info.sprite->GetHotSpot(&hx, &hy);
            // At the particles' middle size.
            float k = (ps->info.fSizeStart + ps->info.fSizeEnd) / 2;
            for (int i = 0; i < ps->GetParticlesAlive(); ++i) {
                RawQuad q;
                q.tex = hgeTest::TextureOf(ps->info.sprite->GetTexture());
                q.src = {int(tx), int(ty), int(tw), int(th)};
                q.dst = {x - hx * k + (i % 7) * 3.0f, y - hy * k + (i % 5) * 3.0f, tw * k, th * k};
                q.centre = {hx * k, hy * k};
                q.degrees = 30.0 + i;
                q.alpha = 160;
                g_Raw.push_back(q);
            }
        }
    }
}

// The board's frame on the back end of this name.
void BoardFrame(benchmark::State& state, const char* renderer)
{
    BenchEngine& eng = *g_Bench;
    if (!bench::OnRenderer(renderer)) {
        state.SkipWithError("renderer not available");
        return;
    }
    for (auto _ : state) {
        eng.m_pEntityManager->Update(0);
        eng.DoRender();
    }
}

// The board's share of a frame without drawing: the update pass alone.
void BoardUpdate(benchmark::State& state)
{
    BenchEngine& eng = *g_Bench;
    for (auto _ : state)
        eng.m_pEntityManager->Update(0);
}

void RawFrame(benchmark::State& state)
{
    if (!bench::OnRenderer("software")) {
        state.SkipWithError("SDL's software renderer not available");
        return;
    }
    BuildRaw(*g_Bench);  // its textures are made again with the renderer
    for (const RawQuad& q : g_Raw)  // filtered, as the engine draws them
        SDL_SetTextureScaleMode(q.tex, SDL_ScaleModeLinear);
    SDL_Renderer* r = hgeTest::Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const RawQuad& q : g_Raw) {
            SDL_SetTextureColorMod(q.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(q.tex, q.alpha);
            SDL_SetTextureBlendMode(q.tex, SDL_BLENDMODE_BLEND);
            if (q.degrees == 0)
                SDL_RenderCopyF(r, q.tex, &q.src, &q.dst);
            else
                SDL_RenderCopyExF(r, q.tex, &q.src, &q.dst, q.degrees, &q.centre, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
}


}  // namespace

int main(int argc, char** argv)
{
    bench::PrepareEngineBench(argc, argv, "bench_board.ini");
    BenchEngine* eng = new BenchEngine;
    g_Bench = eng;
    if (!eng->Init()) {
        std::printf("The engine could not start; see bench_board.log\n");
        delete eng;
        return 1;
    }
    hgeTest::SetNoFrameCap(true);
    hgeTest::SeedAll(7);
    bench::RatioReporter reporter;

    // The board at rest.
    CMatch3Field* board = scenes::BuildIdleBoard(*eng);
    std::printf("-- idle board: %zu entities\n", eng->m_pEntityManager->m_Entities.size());
    benchmark::RegisterBenchmark("Idle/ours", BoardFrame, "ours")->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Idle/software", BoardFrame, "software")->UseRealTime()->Unit(benchmark::kMillisecond);
    // Ours presented through a streaming texture instead of the window surface.
    benchmark::RegisterBenchmark("Idle/ours-texture", BoardFrame, "ours-texture")
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();

    // The cascade.
    scenes::StartCascade(*eng, board);
    bench::OnRenderer("software");
    BuildRaw(*eng);
    std::printf("-- busy board: %zu entities, %zu quads\n", eng->m_pEntityManager->m_Entities.size(), g_Raw.size());
    hgeTest::ResetDrawStats();
    eng->DoRender();
    hgeTest::DrawStats st = hgeTest::GetDrawStats();
    std::printf("-- one board frame on SDL: %ld copies, %ld turned copies, %ld fills, %ld geometry calls (%ld prims)\n",
                st.copies, st.rotatedCopies, st.fills, st.geometryCalls, st.geometryPrims);
    bench::OnRenderer("ours");
    hgeTest::ResetDrawStats();
    eng->DoRender();
    st = hgeTest::GetDrawStats();
    std::printf("-- one board frame on ours: %ld nearest, %ld filtered, %ld untextured, %ld straight copies, "
                "%ld clears left out\n",
                st.nearest, st.bilinear, st.softFills, st.spanCopies, st.clearsSkipped);

    benchmark::RegisterBenchmark("Frame/ours", BoardFrame, "ours")->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/software", BoardFrame, "software")->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Update/board", BoardUpdate)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/sdl", RawFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double wall = 0, cpu = 0;
    if (reporter.Ratio("Frame/software", "Frame/sdl", wall, cpu)) {
        std::printf("\nboard on SDL software / plain SDL, medians per frame:   wall time %.3f   CPU time %.3f\n", wall,
                    cpu);
        std::printf("board update pass %.1f us\n", reporter.cpu["Update/board"]);
    }
    bench::PrintOursVersusSdl("idle frame", reporter, "Idle/ours", "Idle/software");
    bench::PrintOursVersusSdl("busy frame", reporter, "Frame/ours", "Frame/software");
    benchmark::Shutdown();
    scenes::ReleaseBoard();
    delete eng;
    return 0;
}
