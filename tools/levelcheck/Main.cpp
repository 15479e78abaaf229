// corv_levelcheck [options] [level files...]
//
// Without level files it checks every level the locations file names, stop
// by stop, carrying the run's progress from level to level as the game does,
// and then the eight puzzle mini-levels.
// Level files are game paths ("data\Level\match3\swap_01_1.xml").
//
//   --png DIR       a picture of each board after its fly-in, into DIR
//   --seed N        seed of the engine's and the runtime's generators (1)
//   --seeds N       play each level N times, with seeds seed .. seed+N-1
//   --tries N       a lost level is played again, up to N times in all, with
//                   other seeds; it fails only when no try wins (1)
//   --dt S          frame time in simulated seconds (0.025)
//   --missing-ok    a level file the locations name but that does not exist
//                   is listed, not counted as a failure, while its kind (the
//                   folder under data\Level) has no reader yet
//   --world         check the world as well as the files given
//   --work DIR      game folder for the checker's log and ini (levelcheck)
//
// Exit status 0 when every level reads cleanly and every level that has a
// player was won within its time limit (in one of its tries).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "gamedata/GameData.h"
#include "gamedata/GameRecords.h"
#include "LevelCheck.h"

using namespace CORVFramework;
using namespace levelcheck;

namespace {

struct SEntry {
    std::string file;
    int stop;
};

// The level kind a path names: the folder under "Level" ("data\Level\bricks\..." is "bricks").
std::string KindOfPath(const std::string& path) {
    size_t at = path.find("Level\\");
    if (at == std::string::npos) at = path.find("Level/");
    if (at == std::string::npos) return std::string();
    at += 6;
    size_t end = path.find_first_of("\\/", at);
    return end == std::string::npos ? std::string() : path.substr(at, end - at);
}

std::string BaseName(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: corv_levelcheck [--png DIR] [--seed N] [--seeds N] [--tries N] [--dt S] [--missing-ok] [--world] "
                 "[--work DIR] [level files...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SRunOptions options;
    int seeds = 1, tries = 1;
    bool missingOk = false, world = false;
    std::vector<std::string> files;
    std::string workDir = "levelcheck";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", name);
                std::exit(Usage());
            }
            return argv[++i];
        };
        if (a == "--png")
            options.pngDir = value("--png");
        else if (a == "--seed")
            options.seed = unsigned(std::strtoul(value("--seed"), nullptr, 10));
        else if (a == "--seeds")
            seeds = std::atoi(value("--seeds"));
        else if (a == "--tries")
            tries = std::atoi(value("--tries"));
        else if (a == "--dt")
            options.dt = float(std::atof(value("--dt")));
        else if (a == "--missing-ok")
            missingOk = true;
        else if (a == "--world")
            world = true;
        else if (a == "--work")
            workDir = value("--work");
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            return Usage();
        else
            files.push_back(a);
    }
    if (seeds < 1 || tries < 1 || !(options.dt > 0.0f && options.dt <= 0.1f)) return Usage();
    if (files.empty()) world = true;

    CCheckEngine* engine = StartEngine(workDir, options);
    if (!engine) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    CGameData* data = GetGameData();

    std::vector<SEntry> entries;
    if (world) {
        if (data->m_Locations.empty()) std::printf("problem: the locations file names no level\n");
        for (SLocationRecord* loc : data->m_Locations)
            for (SLevelRecord* level : loc->levels) entries.push_back({level->file, loc->number});
        // The puzzle mini-levels are started by the play screen, not named by the locations.
        for (int i = 1; i <= PUZZLE_SLOTS; ++i)
            entries.push_back({"data\\Level\\puzzle\\level_" + std::to_string(i) + ".xml", 0});
    }
    for (const std::string& f : files) entries.push_back({f, 0});

    int failures = world && data->m_Locations.empty() ? 1 : 0;
    std::vector<SProblem> problems;
    std::vector<std::string> runProblems, notes;
    std::printf("%-22s %4s %-6s %-12s %18s %6s\n", "level", "stop", "kind", "result", "seconds used/limit", "moves");
    int lastStop = -1;
    for (const SEntry& e : entries) {
        size_t before = problems.size();
        SLevelInfo info = LintLevel(e.file, problems);
        bool missing = !info.readable && before < problems.size() && problems.back().text == "the file is missing";
        if (missing && missingOk && !HasLevelReader(KindOfPath(e.file))) {
            problems.pop_back();
            std::printf("%-22s %4d %-6s %-12s\n", BaseName(e.file).c_str(), e.stop, "-", "missing");
            continue;
        }
        bool clean = problems.size() == before;
        if (!clean) ++failures;
        if (!info.readable) {
            std::printf("%-22s %4d %-6s %-12s\n", BaseName(e.file).c_str(), e.stop, "-", "unreadable");
            continue;
        }
        if (e.stop != lastStop) {
            if (e.stop > 0) BeginStop(e.stop);
            lastStop = e.stop;
        }
        const SProgressRecord saved = data->m_Progress;
        const int savedArtefact = data->m_nCurrentArtefact;
        for (int s = 0; s < seeds; ++s) {
            SRunOptions o = options;
            SRunResult r;
            int attempt = 0;
            // A lost attempt is played again with other seeds: a level fails when
            // the greedy player cannot win it in any of its tries.
            for (; attempt < tries; ++attempt) {
                o.seed = options.seed + unsigned(s) + 1000u * unsigned(attempt);
                if (s > 0 || attempt > 0) {
                    data->m_Progress = saved;  // every run plays the level from the same progress
                    data->SetCurrentArtefact(savedArtefact);
                    o.pngDir.clear();
                }
                r = RunLevel(engine, e.file, e.stop, o);
                if (!r.played || r.won || !r.problems.empty()) break;
                if (attempt + 1 < tries)
                    notes.push_back(e.file + ": lost with seed " + std::to_string(o.seed) + " (" + r.outcome +
                                    "), played again; left: " + r.left);
            }
            bool failed = !r.problems.empty() || (r.played && !r.won) || r.outcome == "not loaded";
            if (failed) ++failures;
            for (const std::string& p : r.problems) runProblems.push_back(e.file + ": " + p);
            if (!r.left.empty() && !r.won) runProblems.push_back(e.file + ": not won, left: " + r.left);
            char used[64] = "-";
            if (r.played && r.limit > 0.0f)
                std::snprintf(used, sizeof used, "%8.1f/%-6.0f", double(r.seconds), double(r.limit));
            else if (r.played)
                std::snprintf(used, sizeof used, "%8.1f/%-6s", double(r.seconds), "-");  // no clock
            std::string result = r.played ? (r.won ? "won" : "LOST: " + r.outcome) : r.outcome;
            std::string extra;
            if (seeds > 1 || attempt > 0) extra = "  seed " + std::to_string(o.seed);
            std::printf("%-22s %4d %-6s %-12s %18s %6d%s\n", BaseName(e.file).c_str(), e.stop, info.kind.c_str(),
                        result.c_str(), used, r.moves, extra.c_str());
            std::fflush(stdout);
        }
    }
    for (const SProblem& p : problems) {
        if (p.line > 0)
            std::printf("%s:%d: %s\n", p.file.c_str(), p.line, p.text.c_str());
        else
            std::printf("%s: %s\n", p.file.c_str(), p.text.c_str());
    }
    for (const std::string& p : notes) std::printf("%s\n", p.c_str());
    for (const std::string& p : runProblems) std::printf("%s\n", p.c_str());
    std::printf("%d level%s checked, %d failure%s\n", int(entries.size()), entries.size() == 1 ? "" : "s", failures,
                failures == 1 ? "" : "s");
    StopEngine(engine);
    return failures ? 1 : 0;
}
