/*
 * Formats a printf-style message into a single line, cut to 1023 characters, and hands it first to
 * the sink, if set, then to the engine's log.
 */
#include "gamedata/GameDataLog.h"

#include <cstdarg>
#include <cstdio>
#include "platform/EngineLog.h"

namespace CORVFramework {

static GameDataLogSink s_pSink = nullptr;

void SetGameDataLogSink(GameDataLogSink sink) {
    s_pSink = sink;
}

void GameDataLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    if (s_pSink) s_pSink(line);
    hgeLogLine(line);
}

}  // namespace CORVFramework
