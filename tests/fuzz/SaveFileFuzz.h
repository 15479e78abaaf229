// Shared by the save-file fuzz targets: the input bytes as an open file, and a
// game data object with a world of locations to keep saved fields against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "gamedata/GameData.h"
#include "gamedata/GameDataLog.h"
#include "platform/HGE.h"

namespace savefuzz {

inline void Quiet(const std::string&) {}

inline void SetUpOnce() {
    // One engine interface for the whole run (the game data logs through it; no log file is set).
    hgeCreate(HGE_VERSION);
    CORVFramework::SetGameDataLogSink(&Quiet);
}

// The bytes in a temporary file, positioned at its start.
inline std::FILE* AsFile(const uint8_t* data, size_t size) {
    std::FILE* f = std::tmpfile();
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::rewind(f);
    return f;
}

// 29 stops of four levels, as the world file gives them.
inline void AddWorld(CORVFramework::CGameData& gd) {
    for (int s = 1; s <= 29; ++s) {
        auto* loc = new CORVFramework::SLocationRecord();
        loc->number = s;
        for (int l = 1; l <= 4; ++l) {
            auto* lev = new CORVFramework::SLevelRecord();
            lev->index = l;
            loc->levels.push_back(lev);
        }
        gd.m_Locations.push_back(loc);
    }
    gd.m_Artefacts.resize(25);
}

}  // namespace savefuzz
