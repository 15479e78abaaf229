// CPU cost of the audio mix: one iteration mixes one second of output (44,100
// stereo frames in the blocks the SDL callback asks for) with 8 of the game's
// sounds and 2 music tracks playing, decoding the tracks ahead as it goes.
// "core_%" is the share of one core that a second of audio costs (goal: < 1;
// the reporter prints it with a seconds suffix, read it as a plain number).
//
//   bench/bench_Audio [--benchmark_min_time=1]
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/Audio.h"
#include "platform/GamePath.h"

namespace {

const int kBlock = 1024;  // frames per callback
const char* const kSounds[] = {"button_over", "button_press", "stone_dead", "item_dead",
                               "magic_use", "chest_open", "crab_walk", "level_complete"};

struct Mix {
    AdrDevicePtr dev;
    std::vector<AdrSoundEffectPtr> fx;
    std::vector<AdrStreamPtr> streams;
    std::vector<float> out = std::vector<float>(kBlock * 2);

    bool Open(int sounds, int streamCount)
    {
        dev = AdrOpenDevice("null", "decode=manual");
        for (int i = 0; i < sounds; ++i) {
            std::string path = std::string("data\\sound\\") + kSounds[i] + ".ogg";
            AdrSoundEffectPtr e = AdrOpenSoundEffect(dev.get(), AdrOpenSampleSource(path.c_str()), SINGLE);
            if (!e) {
                std::fprintf(stderr, "bench_Audio: %s\n", AdrGetLastError());
                return false;
            }
            e->setVolume(0.7f);
            fx.push_back(e);
        }
        const char* tracks[] = {"data\\music\\track01.ogg", "data\\music\\track02.ogg"};
        for (int i = 0; i < streamCount; ++i) {
            AdrStreamPtr s = AdrOpenSound(dev.get(), AdrOpenSampleSource(tracks[i]), true);
            if (!s) {
                std::fprintf(stderr, "bench_Audio: %s\n", AdrGetLastError());
                return false;
            }
            s->setRepeat(true);
            s->setVolume(0.5f);
            s->play();
            streams.push_back(s);
        }
        return true;
    }
    // One second of output; sounds that ended start again, so all keep playing.
    void Second()
    {
        for (int at = 0; at < 44100; at += kBlock) {
            for (auto& e : fx)
                if (!e->isPlaying())
                    e->play();
            dev->mix(out.data(), kBlock);
            dev->update();
        }
        benchmark::DoNotOptimize(out.data());
    }
};

void Run(benchmark::State& state, int sounds, int streams)
{
    Mix m;
    if (!m.Open(sounds, streams)) {
        state.SkipWithError("the game's sound files are missing (build the data first)");
        return;
    }
    for (auto _ : state)
        m.Second();
    // Seconds of CPU per second of audio, in percent of one core.
    state.counters["core_%"] = benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_Mix8Sounds2Streams(benchmark::State& state) { Run(state, 8, 2); }
void BM_Mix8Sounds(benchmark::State& state) { Run(state, 8, 0); }
void BM_Mix2Streams(benchmark::State& state) { Run(state, 0, 2); }
BENCHMARK(BM_Mix8Sounds2Streams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix8Sounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix2Streams)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The game's data lies beside the bench folder in the build tree.
    if (!std::getenv("CORV_HOME")) {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n > 0) {
            std::string dir(exe, size_t(n));
            dir = dir.substr(0, dir.rfind('/'));
            SetGameRoot(dir.substr(0, dir.rfind('/')));
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
