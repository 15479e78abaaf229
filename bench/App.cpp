// The whole game's costs: start-up to the first frame of the main menu (the logo
// waits skipped by a key, precaching as the player lives it), without and with a
// player file; the peak memory of a run to the menu; and the CPU time of a frame
// of the main menu and of a level in play, uncapped, against the engine's bare
// loop drawing nothing, on the renderer the game picks here.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "BenchCommon.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "game/GameApp.h"
#include "game/PlayScreen.h"
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "platform/TestControl.h"

namespace fs = std::filesystem;
using namespace CORVFramework;

namespace {

// A game folder whose data/ links to the build tree's generated data, so the
// player and score files are this benchmark's own.
std::string MakeGameFolder(bool keepPlayers, bool windowed = false) {
    static const std::string root = std::string(CORV_BENCH_BUILD_DIR) + "/benchtmp/app." + std::to_string(getpid());
    if (!keepPlayers) {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root + "/data");
        for (const fs::directory_entry& e : fs::directory_iterator(std::string(CORV_BENCH_BUILD_DIR) + "/data")) {
            const std::string name = e.path().filename().string();
            if (name.rfind("users.dat", 0) == 0 || name.rfind("scores.dat", 0) == 0) continue;
            fs::create_symlink(e.path(), root + "/data/" + name, ec);
        }
    }
    // No ini: the game's default, full screen (letterboxed on the offscreen driver's
    // 1024x768 desktop); windowed draws the 800x600 picture as it is.
    if (windowed)
        std::ofstream(root + "/app.ini") << "[SYSTEM]\nWindowed=1\n";
    else
        fs::remove(root + "/app.ini");
    SetGameRoot(root);
    return root;
}

bool Has(CGameApp* app, const char* name) {
    for (CEntity* e : app->m_pEntityManager->m_Entities)
        if (!e->m_bDead && e->m_sName == name) return true;
    return false;
}

double g_InitMs = 0, g_LoadFramesMs = 0;  // the last run's split: Init, then the load screen's frames

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// From a new application object to the frame that first draws the main menu.
CGameApp* RunToMenu(int* frames = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    CGameApp* app = new CGameApp;
    if (!app->Init()) return app;
    g_InitMs = MsSince(t0);
    t0 = std::chrono::steady_clock::now();
    hgeTest::RunFrames(11);
    g_LoadFramesMs = MsSince(t0);
    int n = 11;
    while (!Has(app, "MenuScreen") && n < 100) {
        if (n > 10) {  // a key on each logo
            hgeTest::PushKey(HGEK_SPACE, n % 2 == 1);
        }
        hgeTest::RunFrames(1);
        ++n;
    }
    hgeTest::RunFrames(1);
    if (frames) *frames = n + 1;
    return app;
}

void Finish(CGameApp* app) {
    app->Shutdown();
    delete app;
    GetGameData()->Clear();
}

void StartLoop() {
    hgeTest::ResetAll();
    hgeTest::SetFixedDelta(1.0f / 60);
    hgeTest::SetNoFrameCap(true);
    hgeTest::SeedAll(7);
    g_ConfirmExit = 1;
}

void BM_StartupToMenu_NewPlayerFile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MakeGameFolder(false);
        StartLoop();
        state.ResumeTiming();
        CGameApp* app = RunToMenu();
        state.PauseTiming();
        Finish(app);
        state.ResumeTiming();
    }
    state.counters["init_ms"] = g_InitMs;
    state.counters["precache_ms"] = g_LoadFramesMs;
}

void BM_StartupToMenu_WithPlayerFile(benchmark::State& state) {
    MakeGameFolder(false);
    StartLoop();
    {
        CGameApp* app = RunToMenu();
        GetGameData()->AddPlayer("Bench");
        GetGameData()->m_pCurrentPlayer = GetGameData()->FindPlayer("Bench");
        Finish(app);
    }
    for (auto _ : state) {
        state.PauseTiming();
        MakeGameFolder(true);
        StartLoop();
        state.ResumeTiming();
        CGameApp* app = RunToMenu();
        state.PauseTiming();
        Finish(app);
        state.ResumeTiming();
    }
}

// Frames of a screen after it has settled, uncapped; CPU time per frame.
void BM_Frame_MainMenu(benchmark::State& state) {
    MakeGameFolder(false, state.range(0) != 0);
    StartLoop();
    CGameApp* app = RunToMenu();
    GetGameData()->AddPlayer("Bench");
    GetGameData()->m_pCurrentPlayer = GetGameData()->FindPlayer("Bench");
    hgeTest::RunFrames(60);
    for (auto _ : state) hgeTest::RunFrames(1);
    Finish(app);
}

void BM_Frame_LevelInPlay(benchmark::State& state) {
    MakeGameFolder(false, state.range(0) != 0);
    StartLoop();
    CGameApp* app = RunToMenu();
    CGameData* data = GetGameData();
    data->AddPlayer("Bench");
    data->m_pCurrentPlayer = data->FindPlayer("Bench");
    data->m_pCurrentLocation = data->FindLocation(1);
    data->LoadProgress();
    CPlayScreen* play = new CPlayScreen("PlayScreen");
    play->SetLayer(1.0f);
    app->m_pEntityManager->Add(play);
    hgeTest::RunFrames(6 * 60);  // the title has gone, the board plays
    for (auto _ : state) hgeTest::RunFrames(1);
    Finish(app);
}

// The engine layer's loop with nothing drawn: the floor a frame can cost.
void BM_Frame_BareLoop(benchmark::State& state) {
    MakeGameFolder(false, state.range(0) != 0);
    StartLoop();
    CGameApp* app = new CGameApp;
    app->m_sResourceFile = "";
    app->Init();
    hgeTest::RunFrames(3);
    for (auto _ : state) hgeTest::RunFrames(1);
    Finish(app);
}

// Peak resident memory of a fresh process that runs the game to the main menu.
long PeakMemoryToMenuKiB() {
    const pid_t child = fork();
    if (child == 0) {
        MakeGameFolder(false);
        StartLoop();
        Finish(RunToMenu());
        struct rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("peak memory to the main menu: %.1f MB\n", ru.ru_maxrss / 1024.0);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    struct rusage ru {};
    getrusage(RUSAGE_CHILDREN, &ru);
    return ru.ru_maxrss;
}

}  // namespace

BENCHMARK(BM_StartupToMenu_NewPlayerFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartupToMenu_WithPlayerFile)->Unit(benchmark::kMillisecond)->Iterations(3);
// Argument 0: full screen, the game's default; 1: windowed.
BENCHMARK(BM_Frame_BareLoop)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);
BENCHMARK(BM_Frame_MainMenu)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);
BENCHMARK(BM_Frame_LevelInPlay)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

int main(int argc, char** argv) {
    bench::UseOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PeakMemoryToMenuKiB();
    bench::InitializeForMedians(argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double wall = 0, cpu = 0;
    for (const char* mode : {"/0", "/1"}) {
        const std::string bare = std::string("BM_Frame_BareLoop") + mode;
        for (const char* what : {"BM_Frame_MainMenu", "BM_Frame_LevelInPlay"}) {
            const std::string name = what + std::string(mode);
            if (reporter.Ratio(name, bare, wall, cpu))
                std::printf("%s: %.3f ms CPU, %.1fx the bare loop (%.3f ms)\n", name.c_str(), reporter.cpu[name] / 1000.0,
                            cpu, reporter.cpu[bare] / 1000.0);
        }
    }
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(std::string(CORV_BENCH_BUILD_DIR) + "/benchtmp", ec);
    return 0;
}
