// Log lines of the game data: through the engine's log while an engine interface
// object exists, else to standard error. Tests may catch the lines with a sink of their own.
#pragma once

#include <string>

namespace CORVFramework {

void GameDataLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every line also goes to `sink` while one is set (null = none).
typedef void (*GameDataLogSink)(const std::string& line);
void SetGameDataLogSink(GameDataLogSink sink);

}  // namespace CORVFramework
