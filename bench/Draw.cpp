// Cost of our drawing path against plain SDL: 2,000 alpha-blended 64x64
// sprites per frame through hgeSprite::Render and hgeSprite::RenderEx (turned),
// and the same quads issued straight to SDL with the cheapest exact call
// (SDL_RenderCopyF / SDL_RenderCopyExF), on the same renderer in the same run.
// Each frame is cleared and presented. Runs on SDL's software renderer and on
// its OpenGL one (when it can be made); prints ours / plain SDL per case at the end.
//
//   bench/bench_Draw [--benchmark_min_time=1]
#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchCommon.h"
#include "platform/HGE.h"
#include "platform/TestControl.h"
#include "platform/hgeSprite.h"

namespace {

const int kSprites = 2000;
// Half of this, 32, is written out in the hot spot, the plain SDL rectangles and the margins of
// the positions, so the numbers must change together.
const int kSide = 64;

// OpenScene fills this and Positions adds the coordinates; both timed loops read the same arrays.
// CloseScene frees the sprite, the texture and the engine, while renderer and sdlTex are only
// borrowed from the engine.
struct Scene {
    HGE* hge = nullptr;
    HTEXTURE tex = 0;
    hgeSprite* sprite = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sdlTex = nullptr;
    std::vector<float> x, y, rot;
};
Scene g_Scene;

// A soft bubble: opaque rim fading to a clear middle, so every pixel really blends.
HTEXTURE MakeBubble(HGE* hge)
{
    HTEXTURE tex = hge->Texture_Create(kSide, kSide);
    DWORD* p = hge->Texture_Lock(tex, false);
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            // Measured from pixel centres, so the picture is symmetric: column 0 gives -0.984 and
            // column 63 gives 0.984.
            float dx = (i + 0.5f) / (kSide / 2.0f) - 1, dy = (j + 0.5f) / (kSide / 2.0f) - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha grows with the square of the distance: about 76 at the middle, near 255 at the
            // rim, and 0 in the corners outside the circle.
            int a = d > 1 ? 0 : int(255 * (0.3f + 0.7f * d * d));
            p[j * kSide + i] = ARGB(a, 120 + i, 180, 200 + j / 2);
        }
    hge->Texture_Unlock(tex);
    return tex;
}

void Positions(Scene& s)
{
    // A new generator on each call starts from the same seed, so every renderer draws the same
    // layout.
    bench::FixedRandom rnd;
    for (int i = 0; i < kSprites; ++i) {
        // x runs from 32 to 768, which keeps an unturned sprite inside the 800 pixel width; a
        // turned one reaches up to 45 pixels from its centre and can cross the edge.
        s.x.push_back(32 + rnd.Next() * (800 - 64));
        s.y.push_back(32 + rnd.Next() * (600 - 64));
        s.rot.push_back(rnd.Next() * 6.2831853f);
    }
}

// Our sprites, straight (Render) or turned (RenderEx).
template <bool Turned>
void Ours(benchmark::State& state)
{
    Scene& s = g_Scene;
    for (auto _ : state) {
        s.hge->Gfx_BeginScene();
        s.hge->Gfx_Clear(0xFF000000);
        for (int i = 0; i < kSprites; ++i) {
            if constexpr (Turned)
                s.sprite->RenderEx(s.x[i], s.y[i], s.rot[i]);
            else
                s.sprite->Render(s.x[i], s.y[i]);
        }
        s.hge->Gfx_EndScene();
    }
}

// The same quads through SDL_RenderCopyF, or SDL_RenderCopyExF when turned.
template <bool Turned>
void Raw(benchmark::State& state)
{
    Scene& s = g_Scene;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
        SDL_RenderClear(s.renderer);
        for (int i = 0; i < kSprites; ++i) {
            // The hot spot's offset done by hand: a sprite at x = 100 covers 68 to 132 on both
            // paths.
            SDL_FRect dst = {s.x[i] - 32, s.y[i] - 32, float(kSide), float(kSide)};
            // SDL wants degrees where RenderEx takes radians, and a null centre turns the quad
            // about its middle, the same point as the hot spot.
            if constexpr (Turned)
                SDL_RenderCopyExF(s.renderer, s.sdlTex, nullptr, &dst, s.rot[i] * (180.0 / M_PI), nullptr,
                                  SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(s.renderer, s.sdlTex, nullptr, &dst);
        }
        SDL_RenderPresent(s.renderer);
    }
}

bool OpenScene(const char* driver)
{
    // Must come before System_Initiate, as SDL reads the hint when it creates a renderer; the
    // override priority also beats the environment variable.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, driver, SDL_HINT_OVERRIDE);
    Scene& s = g_Scene;
    s.hge = hgeCreate(HGE_VERSION);
    s.hge->System_SetState(HGE_LOGFILE, "bench_draw.log");
    s.hge->System_SetState(HGE_WINDOWED, true);
    s.hge->System_SetState(HGE_SCREENWIDTH, 800);
    s.hge->System_SetState(HGE_SCREENHEIGHT, 600);
    s.hge->System_SetState(HGE_HIDEMOUSE, false);
    s.hge->System_SetState(HGE_TITLE, "Drawing benchmark");
    // The name is compared too, because SDL may fall back to another renderer, whose times would
    // then be filed under the wrong driver.
    if (!s.hge->System_Initiate() || std::string(hgeTest::RendererName()) != driver) {
        std::printf("-- %s renderer not available (%s); skipped\n", driver,
                    hgeTest::RendererName()[0] ? hgeTest::RendererName() : s.hge->System_GetErrorMessage());
        s.hge->System_Shutdown();
        s.hge->Release();
        s.hge = nullptr;
        return false;
    }
    s.tex = MakeBubble(s.hge);
    s.sprite = new hgeSprite(s.tex, 0, 0, kSide, kSide);
    s.sprite->SetHotSpot(32, 32);
    s.renderer = hgeTest::Renderer();
    s.sdlTex = hgeTest::TextureOf(s.tex);
    // Set once here, as the plain SDL loop relies on it and never sets it itself.
    SDL_SetTextureBlendMode(s.sdlTex, SDL_BLENDMODE_BLEND);
    return true;
}

void CloseScene()
{
    Scene& s = g_Scene;
    delete s.sprite;
    s.hge->Texture_Free(s.tex);
    s.hge->System_Shutdown();
    s.hge->Release();
    // Empties the coordinate arrays too, so the next call of Positions appends from index 0.
    s = Scene();
}

}  // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenVideo();
    bench::InitializeForMedians(argc, argv);
    // Lives across both drivers' runs; the driver in each case name keeps their medians apart.
    bench::RatioReporter reporter;
    std::vector<std::string> ran;
    for (const char* driver : {"software", "opengl"}) {
        if (!OpenScene(driver))
            continue;
        Positions(g_Scene);
        std::string d = driver;
        benchmark::RegisterBenchmark(("Render/ours/" + d).c_str(), Ours<false>)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Render/sdl/" + d).c_str(), Raw<false>)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RenderEx/ours/" + d).c_str(), Ours<true>)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RenderEx/sdl/" + d).c_str(), Raw<true>)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Otherwise the second driver's run would repeat the first driver's cases on the new
        // scene.
        benchmark::ClearRegisteredBenchmarks();
        CloseScene();
        ran.push_back(d);
    }
    std::printf("\nours / plain SDL, medians per frame of %d sprites:   wall time   CPU time\n", kSprites);
    for (const std::string& d : ran)
        for (const char* kind : {"Render", "RenderEx"}) {
            std::string k = kind;
            double wall, cpu;
            // A case without a median, such as one filtered out on the command line, gets no row,
            // and wall and cpu stay unset.
            if (reporter.Ratio(k + "/ours/" + d, k + "/sdl/" + d, wall, cpu))
                std::printf("  %-9s %-9s %36.3f %10.3f\n", kind, d.c_str(), wall, cpu);
        }
    benchmark::Shutdown();
    return 0;
}
