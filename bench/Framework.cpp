// Cost of the framework over plain SDL: one frame (entity update pass, a full
// sort, render pass) of a tree of 2,000 drawables (sprites and texts under 20
// group entities in five layers; 10% of the drawables carry an effector),
// against the same quads (every sprite and every glyph, in the same order,
// with the same alpha) issued straight to SDL with the cheapest exact call,
// on SDL's software renderer in the same run; and the framework's frame drawn
// through our software back end against it drawn through SDL's software
// renderer. Each frame is cleared and presented. Prints the time per entity,
// framework / plain SDL, and as its last line ours against SDL's software renderer.
//
//   bench/bench_Framework [--benchmark_min_time=1]
#include <SDL.h>
#include <limits.h>
#include <stdlib.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "framework/AnimationEffector.h"
#include "BenchCommon.h"
#include "scenes/DrawScenes.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "platform/GamePath.h"
#include "framework/SpriteEntity.h"
#include "platform/TestControl.h"
#include "framework/TextEntity.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;

namespace {

const int kDrawables = scenes::kFrameworkDrawables;

class BenchEngine final : public CEngine {
public:
    BenchEngine()
    {
        m_sTitle = "Framework benchmark";
        m_sIniFile = "bench_framework.ini";
        m_sLogFile = "bench_framework.log";
        m_sResourceFile = "data\\Resource\\main.res";
    }
};

// One quad as plain SDL draws it.
struct RawQuad {
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;
    double degrees;
    Uint8 alpha;
};

BenchEngine* g_pBench = nullptr;
std::vector<RawQuad> g_Raw;

// The same quads in drawing order, for plain SDL.
void BuildRaw(BenchEngine& eng)
{
    g_Raw.clear();
    for (CEntity* e : eng.m_pEntityManager->m_Entities) {
        if (!e->m_bRenders)
            continue;
        Uint8 alpha = Uint8(GETA(AlphaColor(e->GetAbsAlpha())));
        if (auto* s = dynamic_cast<CSpriteEntity*>(e)) {
            float tx, ty, tw, th;
            s->m_pSprite->GetTextureRect(&tx, &ty, &tw, &th);
            RawQuad q;
            q.tex = hgeTest::TextureOf(s->m_pSprite->GetTexture());
            q.src = {int(tx), int(ty), int(tw), int(th)};
            q.dst = {e->GetAbsX() - tw / 2, e->GetAbsY() - th / 2, tw, th};
            q.degrees = e->GetAbsAngle() * (180.0 / M_PI);
            q.alpha = alpha;
            g_Raw.push_back(q);
        } else if (auto* t = dynamic_cast<CTextEntity*>(e)) {
            hgeFont* font = eng.m_pResourceManager->GetFont(t->m_sFont.c_str());
            const char* text = t->m_sText.c_str();
            float fx = -std::floor(font->GetStringWidth(text, false) / 2.0f);
            float y = e->GetAbsY() - font->GetHeight() / 2;
            for (const char* p = text; *p; ++p) {
                hgeSprite* letter = font->GetSprite(*p);
                if (!letter)
                    continue;
                fx += font->GetPreWidth(*p);
                float tx, ty, tw, th;
                letter->GetTextureRect(&tx, &ty, &tw, &th);
                if (tw > 0 && th > 0) {
                    RawQuad q;
                    q.tex = hgeTest::TextureOf(letter->GetTexture());
                    q.src = {int(tx), int(ty), int(tw), int(th)};
                    q.dst = {e->GetAbsX() + fx, y, tw, th};
                    q.degrees = 0;
                    q.alpha = alpha;
                    g_Raw.push_back(q);
                }
                fx += letter->GetWidth() + font->GetPostWidth(*p) + font->GetTracking();
            }
        }
    }
}

void FrameworkFrame(benchmark::State& state, const char* renderer)
{
    BenchEngine& eng = *g_pBench;
    if (!bench::OnRenderer(renderer)) {
        state.SkipWithError("renderer not available");
        return;
    }
    for (auto _ : state) {
        eng.m_pEntityManager->Update(1.0f / 60);
        eng.m_pEntityManager->m_bResort = 1;  // a full sort every frame
        eng.DoRender();
    }
    state.counters["per_entity_us"] = benchmark::Counter(
        double(state.iterations()) * kDrawables, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

void RawFrame(benchmark::State& state)
{
    if (!bench::OnRenderer("software")) {
        state.SkipWithError("SDL's software renderer not available");
        return;
    }
    BuildRaw(*g_pBench);  // its textures are made again with the renderer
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
                SDL_RenderCopyExF(r, q.tex, &q.src, &q.dst, q.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::PrepareEngineBench(argc, argv, "bench_framework.ini");
    BenchEngine* eng = new BenchEngine;
    g_pBench = eng;
    if (!eng->Init()) {
        std::printf("The engine could not start; see bench_framework.log\n");
        delete eng;
        return 1;
    }
    hgeTest::SetNoFrameCap(true);
    scenes::BuildFrameworkTree(*eng);
    bench::OnRenderer("software");
    BuildRaw(*eng);
    std::printf("-- %s renderer, %d drawables, %zu entities, %zu quads\n", hgeTest::RendererName(), kDrawables,
                eng->m_pEntityManager->m_Entities.size(), g_Raw.size());

    hgeTest::ResetDrawStats();
    eng->DoRender();
    hgeTest::DrawStats st = hgeTest::GetDrawStats();
    std::printf("-- one framework frame: %ld copies, %ld turned copies, %ld fills, %ld geometry calls (%ld prims)\n",
                st.copies, st.rotatedCopies, st.fills, st.geometryCalls, st.geometryPrims);

    bench::RatioReporter reporter;
    benchmark::RegisterBenchmark("Frame/framework", FrameworkFrame, "software")
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/ours", FrameworkFrame, "ours")->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Frame/sdl", RawFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double wall, cpu;
    if (reporter.Ratio("Frame/framework", "Frame/sdl", wall, cpu)) {
        std::printf("\nframework / plain SDL, medians per frame:   wall time %.3f   CPU time %.3f\n", wall, cpu);
        std::printf("per entity: framework %.3f us, plain SDL %.3f us\n",
                    reporter.times["Frame/framework"] * 1000.0 / kDrawables,
                    reporter.times["Frame/sdl"] * 1000.0 / kDrawables);
    }
    bench::PrintOursVersusSdl("framework frame", reporter, "Frame/ours", "Frame/framework");
    benchmark::Shutdown();
    delete eng;
    return 0;
}
