// One frame of a full 9x9 match-3 board in the middle of a cascade: 50 tiles
// falling, 20 dying, 5 collectibles flying to the panel, over the cells, their
// borders and a few stones (entity update pass with the board's own frame,
// render pass), against the same quads (cells, tiles, chains, stones,
// borders, collectibles, in drawing order, with the same alpha, turn and size)
// issued straight to SDL on the same renderer; the collectibles' particle
// trails are drawn there as as many turned copies of their particle sprite at
// the particles' middle size. Time stands still during the
// measured frames (every update gets 0 s), so each frame is the same cascade.
// Prints the time per frame and board / plain SDL.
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

// The shared board with a plain deal: a tile of a drawn unit in every cell.
class BenchBoard final : public CMatch3Field {
public:
    BenchBoard() : CMatch3Field("BenchBoard", nullptr) {}
    int GetKind() override { return FIELD_REPLACE; }
    void FillField() override
    {
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Cols(); ++c)
                AddUnitItem(c, r, DrawUnit());
    }
    void RegisterHelpKeys() override {}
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
BenchBoard* g_Board = nullptr;
std::vector<RawQuad> g_Raw;

void BuildBoard(BenchEngine& eng)
{
    static const char* kUnits[] = {"UnitPearl", "UnitShell", "UnitStar",  "UnitFish",
                                   "UnitUrchin", "UnitCrystal", "UnitJelly", "UnitConch"};
    BenchBoard* b = new BenchBoard;
    g_Board = b;
    b->SetPos(250, 60);
    b->m_fTimeLimit = 1e6f;
    for (int i = 0; i < 8; ++i) {
        SUnitRecord* u = new SUnitRecord;
        u->code = char('A' + i);
        CopyToField(u->texture, sizeof(u->texture), kUnits[i]);
        b->m_Units.push_back(u);
    }
    SStoneRecord* stone = new SStoneRecord;
    stone->code = 'S';
    CopyToField(stone->texture, sizeof(stone->texture), "StoneSand");
    b->m_StoneKinds.push_back(stone);
    SStoneRecord* lock = new SStoneRecord;
    lock->code = 'L';
    CopyToField(lock->texture, sizeof(lock->texture), "StoneRock");
    lock->lockKey = 'A';
    b->m_StoneKinds.push_back(lock);
    eng.m_pEntityManager->Add(b);
    b->SetBoardSize(9, 9);
    ApplyBoardGrid(b,
                   "000000000"
                   "00S000S00"
                   "000000000"
                   "000L0L000"
                   "000000000"
                   "00S000S00"
                   "000000000"
                   "0000L0000"
                   "000000000");
    // Cells fly in, tiles appear.
    for (int i = 0; i < 300 && !b->m_bPlaying; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);
    for (int i = 0; i < 90; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);

    // The cascade: 20 tiles dying, 50 falling, 5 collectibles flying.
    int dying = 0, falling = 0;
    for (int r = 8; r >= 0; --r)
        for (int c = 0; c < 9; ++c) {
            CItemEntity* it = b->GetItem(c, r);
            if (!it || !it->CanFall())
                continue;
            if (dying < 20 && (c + r) % 3 == 0) {
                it->Die();
                ++dying;
            } else if (falling < 50) {
                it->MoveStep('D');
                ++falling;
            }
        }
    for (int i = 0; i < 5; ++i)
        b->SpawnCollectible(b->GetCell(1 + 2 * i, 4), BONUS_JEWEL_1 + i);
    // Half-way through: tiles between cells, turned, shrunk and faded.
    for (int i = 0; i < 6; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);
    eng.m_pEntityManager->Sort();
    std::printf("-- cascade: %d dying, %d falling, %zu collectibles in flight\n", dying, falling,
                GetGameData()->m_ArtefactEntities.size());
}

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

void BoardFrame(benchmark::State& state)
{
    BenchEngine& eng = *g_Bench;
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
    BuildBoard(*eng);
    BuildRaw(*eng);
    std::printf("-- %s renderer, %zu entities, %zu quads\n", hgeTest::RendererName(),
                eng->m_pEntityManager->m_Entities.size(), g_Raw.size());

    hgeTest::ResetDrawStats();
    eng->DoRender();
    hgeTest::DrawStats st = hgeTest::GetDrawStats();
    std::printf("-- one board frame: %ld copies, %ld turned copies, %ld fills, %ld geometry calls (%ld prims)\n",
                st.copies, st.rotatedCopies, st.fills, st.geometryCalls, st.geometryPrims);

    bench::RatioReporter reporter;
    benchmark::RegisterBenchmark("Frame/board", BoardFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Update/board", BoardUpdate)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Frame/sdl", RawFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    double wall = 0, cpu = 0;
    if (reporter.Ratio("Frame/board", "Frame/sdl", wall, cpu)) {
        std::printf("\nboard / plain SDL, medians per frame:   wall time %.3f   CPU time %.3f\n", wall, cpu);
        std::printf("per frame: board %.3f ms CPU (update pass %.1f us), plain SDL %.3f ms CPU\n",
                    reporter.cpu["Frame/board"], reporter.cpu["Update/board"], reporter.cpu["Frame/sdl"]);
    }
    benchmark::Shutdown();
    // The collectibles still flying belong to the game data's list only by reference.
    GetGameData()->m_ArtefactEntities.clear();
    delete eng;
    return 0;
}
