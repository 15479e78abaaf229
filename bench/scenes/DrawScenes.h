// The drawing scenes the benchmarks time and the renderer comparison test
// draws: a full 9x9 match-3 board (at rest, or in the middle of a cascade) and
// the framework's tree of 2,000 drawables. Each is built on a started engine
// that has the generated resources loaded.
#pragma once

namespace CORVFramework {
class CEngine;
class CMatch3Field;
}

namespace scenes {

// A 9x9 board with stones, its cells flown in and its tiles at rest.
CORVFramework::CMatch3Field* BuildIdleBoard(CORVFramework::CEngine& eng);
// The board half-way through a cascade: 20 tiles dying, 50 falling, 5
// collectibles flying with their particle trails. Prints what it made.
void StartCascade(CORVFramework::CEngine& eng, CORVFramework::CMatch3Field* board);
// What the board scene leaves behind that the game data does not own.
void ReleaseBoard();

// 2,000 drawables (1,800 64x64 sprites, a third of them turned, and 200 text
// lines) under 20 group entities in five layers; every tenth carries an effector.
const int kFrameworkDrawables = 2000;
void BuildFrameworkTree(CORVFramework::CEngine& eng);

}  // namespace scenes
