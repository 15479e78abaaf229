// Where the game data's log lines go.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "gamedata/GameDataLog.h"
#include "platform/HGE.h"

namespace {

// What `body` writes to standard error.
template <class F>
std::string StandardErrorOf(F body) {
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = ::dup(2);
    ::dup2(fileno(capture), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string out;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) out += char(c);
    std::fclose(capture);
    return out;
}

}  // namespace

TEST(GameDataLog, LinesGoToStandardErrorWhenNoEngineRuns) {
    EXPECT_EQ(StandardErrorOf([] { CORVFramework::GameDataLog("-WARNING: Player file (%s) is short", "x"); }),
              "-WARNING: Player file (x) is short\n");

    // With an engine the line is the engine log's alone.
    HGE* hge = hgeCreate(HGE_VERSION);
    EXPECT_EQ(StandardErrorOf([] { CORVFramework::GameDataLog("-WARNING: to the engine"); }), "");
    hge->Release();
}
