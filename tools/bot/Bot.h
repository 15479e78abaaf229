// The bot: the whole game, headless, played through input alone. It runs the
// real application over a game folder of its own with a fixed frame time and
// fixed seeds, looks at the screens and fields to decide what to do, and acts
// only through mouse and key events pushed into SDL's queue, as a player's
// hand would: logos, the first player's name, PLAY, the map, every level with
// the greedy players of tools/players, the puzzles, hints, messages, the
// landscapes, the victory and the high-score table, and at last EXIT.
#pragma once

#include <string>
#include <vector>

namespace bot {

struct SBotOptions {
    unsigned seed = 1;
    std::string shotDir;   // "" = no screenshots
    // The bot plays stops firstStop..lastStop, then quits through the menu. A
    // run from a later stop starts on a player file written beforehand with a
    // profile that has reached it (the stop's own start values apply at PLAY).
    int firstStop = 1;
    int lastStop = 29;
    int renderEvery = 20;  // frames drawn (screenshots always are)
    float dt = 0.025f;     // simulated seconds per frame
    std::string folder = "bot";  // game folder's name under <build>/testtmp
    // The first level attempts the bot leaves to the clock, its hand resting:
    // lives are lost and, from the fourth on, the game is over once.
    int giveUps = 0;
};

// One line of the report: a level attempt, a puzzle, a landscape, the victory.
struct SReportRow {
    int stop = 0;
    std::string what;     // level name, "puzzle 3", "landscape 2", ...
    std::string kind;     // "swap", "click", "bricks", "hidden", "puzzle", "landscape", "victory"
    std::string outcome;  // "won", "life lost", "game over", "shown", ...
    int moves = 0;
    std::string magics;   // the magics pressed, in order
    float seconds = 0.0f; // simulated seconds the attempt took
    float at = 0.0f;      // simulated time of the whole run when it ended
};

// Plays the game as the options say and prints the report; 0 when the run
// reached its end with everything checked, 1 otherwise (the reasons printed).
int RunBot(const SBotOptions& options);

// Checks a screenshot folder the bot wrote: every picture has more than one
// colour and no log line beside it tells of a missing resource. Problems are
// appended; false when there are any (or no picture at all).
bool CheckShots(const std::string& folder, std::vector<std::string>& problems);
// A log line that tells of a missing resource.
bool IsMissingResourceLine(const std::string& line);

}  // namespace bot
