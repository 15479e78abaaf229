// The level checker: reads every level file of the world (or those given on
// the command line), reports what is wrong in them with file and line, builds
// each board through the game's own level reader, plays it headless with a
// simple greedy player through the board's input path, and prints a table.
//
// The players are those of tools/players (one per field kind, registered
// there), which the bot plays the running game with too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "tools/players/LevelPlayer.h"

namespace CORVFramework {
class CFieldScreen;
class CEntity;
}

namespace levelcheck {

// ---- what the lint finds -------------------------------------------------

struct SProblem {
    std::string file;  // game path of the level file
    int line;          // 0 when the problem has no line
    std::string text;
};

// What the lint learnt of the file besides its problems.
struct SLevelInfo {
    std::string root;   // root element: "match3", "bricks", "hidden", "puzzle", ...
    std::string kind;   // "swap", "click", or the root element for the other kinds
    float timeLimit = 0.0f;
    int cols = 0, rows = 0;
    bool readable = false;  // the file exists and is well-formed XML
};

// Checks a level file (a game path) without the game's code: well-formed XML,
// the elements and their order, grid sizes, letters, the crab's path, bonus
// and help names. Appends what it finds to `problems`.
SLevelInfo LintLevel(const std::string& gamePath, std::vector<SProblem>& problems);
// The same over a text already in memory (for tests of the lint itself).
SLevelInfo LintLevelText(const std::string& fileName, const std::string& text, std::vector<SProblem>& problems);

// ---- players -------------------------------------------------------------

// The greedy players live in tools/players, shared with the bot.
using players::CLevelPlayer;
using players::CPlayerRegistration;
using players::MakePlayer;
using players::PlayerFactory;
using players::SMouseStep;

// ---- running levels -------------------------------------------------------

struct SRunOptions {
    float dt = 0.025f;          // fixed frame time, simulated seconds
    unsigned seed = 1;          // engine and runtime generators
    std::string pngDir;         // "" = no pictures
    float extraSeconds = 30.0f; // a level may run this long past its limit before it is cut off
};

struct SRunResult {
    bool played = false;     // a player ran it
    bool won = false;
    std::string outcome;     // "won", "time out", "game over", "step limit", "no player", "not loaded", ...
    float seconds = 0.0f;    // play time used: simulated seconds while the level ran uncovered
    float clock = 0.0f;      // the field's elapsed time at the end (a magic can turn it back)
    float limit = 0.0f;      // the field's time limit
    int moves = 0;
    int stop = 0;            // map stop, 0 for a file outside the world
    std::vector<std::string> problems;  // found while running (leaks, load failures)
    std::string left;        // what was left to do when the level was not won
};

// The game's engine object set up for headless checking.
class CCheckEngine;

// Starts the engine (offscreen, no sound, the generated resources) with its
// log and ini in `workDir` (a game path folder). Null on failure.
CCheckEngine* StartEngine(const std::string& workDir, const SRunOptions& options);
void StopEngine(CCheckEngine* engine);

// Progress of the run over the world: the stop's start values are applied
// when a new stop begins; pieces and score carry on within a stop.
void BeginStop(int stop);
// The checker builds levels of this root element (the kinds whose reader exists).
bool HasLevelReader(const std::string& root);
// Builds the level through the game's reader and plays it to its end.
SRunResult RunLevel(CCheckEngine* engine, const std::string& gamePath, int stop, const SRunOptions& options);

}  // namespace levelcheck
