// Mapping of the game's own paths (Windows style, "data\Resource\main.res") to
// files on disk. Relative paths resolve against the game root: the folder of the
// executable, or $CORV_HOME when set (the tests point it at the build tree).
// A path that is absolute or climbs out of the root with ".." is refused.
#pragma once

#include <string>

// The folder every game path is relative to (no trailing slash).
const std::string& GetGameRoot();
void SetGameRoot(const std::string& dir);

// Maps `path` to a file-system path under the game root: backslashes become
// slashes, and when the exact name does not exist a case-insensitive match of
// each component is tried. Returns false (and logs once through the engine log,
// when one is open) for a refused path; `out` is then empty.
bool MapGamePath(const char* path, std::string& out);

// Convenience: the mapped path, or "" when refused.
std::string GamePath(const char* path);
