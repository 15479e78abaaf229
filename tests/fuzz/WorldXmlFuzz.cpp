// Fuzz target over the locations and artefacts readers: any bytes as both
// files. Whatever they hold, the readers keep well-formed records: locations
// numbered 1, 2, 3 ... with levels indexed 1, 2, 3 ... and artefacts whose
// parts all start unplaced.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "SaveFileFuzz.h"
#include "FuzzFolder.h"

using namespace CORVFramework;

namespace {
std::string g_File;

void SetUpWorld() {
    savefuzz::SetUpOnce();
    const std::string dir = fuzzfolder::Make("world");
    SetGameRoot(dir);
    g_File = dir + "/input.xml";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (SetUpWorld(), true);
    (void)once;
    std::FILE* f = std::fopen(g_File.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    CGameData gd;
    gd.LoadLocations("input.xml");
    gd.LoadArtefacts("input.xml");
    for (size_t i = 0; i < gd.m_Locations.size(); ++i) {
        const SLocationRecord* loc = gd.m_Locations[i];
        if (loc->number != (int)i + 1 || gd.FindLocation((int)i + 1) != loc) std::abort();
        for (size_t l = 0; l < loc->levels.size(); ++l)
            if (loc->levels[l]->index != (int)l + 1) std::abort();
    }
    for (const SArtefactRecord& art : gd.m_Artefacts)
        for (const SArtefactPartRecord& part : art.parts)
            if (part.placed) std::abort();
    gd.m_pCurrentLocation = gd.FindLocation(1);
    (void)gd.GetCurrentLevelName();
    return 0;
}
