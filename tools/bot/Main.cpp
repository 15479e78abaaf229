// corv_bot [--seed N] [--shots DIR] [--stops LAST | FIRST-LAST] [--render-every N] [--give-up N] [--dt S]
//          [--folder NAME]
// corv_bot --check-shots DIR
//
// Plays a fresh game through input from the logos to the victory (or to the
// end of stop LAST, then quits through the main menu) and prints a table of
// what it played. A range from a later stop starts on a profile written
// beforehand that has reached FIRST. With --shots, a picture of every new screen, dialog and
// level kind goes into DIR with the log lines since the picture before; the
// run fails on a missing resource. --give-up N leaves the first N level
// attempts to the clock (lives lost, a game over from the fourth), so the run
// shows the retries. --dt is the frame time in simulated seconds (0.025).
// --check-shots checks such a folder again.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tools/bot/Bot.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: corv_bot [--seed N] [--shots DIR] [--stops LAST|FIRST-LAST] [--render-every N] [--give-up N]\n"
                 "                [--dt S] [--folder NAME]\n"
                 "       corv_bot --check-shots DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bot::SBotOptions options;
    std::string check;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        if (a == "--seed") {
            options.seed = unsigned(std::strtoul(v, nullptr, 10));
        } else if (a == "--shots") {
            options.shotDir = v;
        } else if (a == "--stops") {
            const char* dash = std::strchr(v, '-');
            options.firstStop = dash ? std::atoi(v) : 1;
            options.lastStop = std::atoi(dash ? dash + 1 : v);
        } else if (a == "--render-every") {
            options.renderEvery = std::atoi(v);
        } else if (a == "--dt") {
            options.dt = float(std::atof(v));
        } else if (a == "--give-up") {
            options.giveUps = std::atoi(v);
        } else if (a == "--folder") {
            options.folder = v;
        } else if (a == "--check-shots") {
            check = v;
        } else {
            return Usage();
        }
    }
    if (!check.empty()) {
        std::vector<std::string> problems;
        const bool ok = bot::CheckShots(check, problems);
        for (const std::string& p : problems) std::printf("problem: %s\n", p.c_str());
        std::printf("%s\n", ok ? "screenshots: every picture drawn, no resource missing" : "screenshots: FAILED");
        return ok ? 0 : 1;
    }
    if (options.firstStop < 1 || options.lastStop < options.firstStop || options.lastStop > 29 ||
        options.renderEvery < 1 || options.giveUps < 0 || !(options.dt > 0.0f && options.dt <= 0.1f))
        return Usage();
    return bot::RunBot(options);
}
