// What the drawing benchmarks share: a headless SDL, the run settings that
// make their medians steady, the reporter that keeps those medians for the
// ratios printed after the table, and a fixed random sequence.
#pragma once

#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "platform/GamePath.h"
#include "platform/TestControl.h"

namespace bench {

// The offscreen video driver without framebuffer acceleration, unless the
// caller's environment says otherwise.
inline void UseOffscreenVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

// Software OpenGL timings drift: unless the command line sets the repetitions,
// 7 of them interleaved at random, reporting only the aggregates.
inline void InitializeForMedians(int argc, char** argv)
{
    static std::string reps = "--benchmark_repetitions=7", mix = "--benchmark_enable_random_interleaving=true",
                       aggr = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    bool haveReps = false;
    for (int i = 1; i < argc; ++i)
        haveReps |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!haveReps) {
        args.push_back(&reps[0]);
        args.push_back(&mix[0]);
        args.push_back(&aggr[0]);
    }
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
}

// Keeps the median wall and CPU time of every case.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times, cpu;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // "name/arg" for a case registered with arguments.
                const std::string key =
                    run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
                times[key] = run.GetAdjustedRealTime();
                cpu[key] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // ours / raw in wall and CPU time; false when either case has no median.
    bool Ratio(const std::string& ours, const std::string& raw, double& wall, double& cpuRatio)
    {
        auto o = times.find(ours), r = times.find(raw);
        if (o == times.end() || r == times.end() || r->second <= 0)
            return false;
        wall = o->second / r->second;
        cpuRatio = cpu[ours] / std::max(1e-9, cpu[raw]);
        return true;
    }
};

// Puts the running engine on the back end of this name ("ours", "software")
// unless it is there already; false when it can't.
inline bool OnRenderer(const char* name)
{
    if (std::string(hgeTest::RendererName()) == name)
        return true;
    return hgeTest::UseRenderer(name) && std::string(hgeTest::RendererName()) == name;
}

// The closing line of a drawing benchmark: our back end against SDL's software
// renderer, medians of CPU time per frame.
inline void PrintOursVersusSdl(const char* what, RatioReporter& r, const std::string& ours, const std::string& sdl)
{
    if (!r.cpu.count(ours) || !r.cpu.count(sdl) || r.cpu[sdl] <= 0)
        return;
    std::printf("%s: ours %.3f ms, SDL software %.3f ms, ratio %.3f\n", what, r.cpu[ours], r.cpu[sdl],
                r.cpu[ours] / r.cpu[sdl]);
}

// The same numbers 0..1 on every run.
class FixedRandom {
public:
    float Next()
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return float((m_nSeed >> 8) & 0xFFFF) / 65535.0f;
    }

private:
    unsigned m_nSeed = 12345;
};

// What the engine benchmarks share before their engine starts: headless video
// and audio on the software renderer, the build folder (one above bench/) as
// the game folder unless CORV_HOME says otherwise, the median run settings,
// and an ini in the game folder for a window with the system cursor (so no
// software cursor is drawn).
inline void PrepareEngineBench(int argc, char** argv, const char* iniName)
{
    UseOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("CORV_RENDERER", "ours", 0);
    if (!getenv("CORV_HOME")) {
        char buf[PATH_MAX];
        if (realpath(argv[0], buf)) {
            std::string dir = buf;
            dir = dir.substr(0, dir.find_last_of('/'));
            SetGameRoot(dir.substr(0, dir.find_last_of('/')));
        }
    }
    InitializeForMedians(argc, argv);
    std::string ini = GamePath(iniName);
    if (FILE* f = std::fopen(ini.c_str(), "w")) {
        std::fputs("[SYSTEM]\nWindowed=1\nSysCursor=1\n", f);
        std::fclose(f);
    }
}

}  // namespace bench
