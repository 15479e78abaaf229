// Fuzz target over the player-file reader: any bytes as "data\users.dat". The
// reader must come back with what it could read whole, every value in range;
// what it kept must write back as a file that reads again in full.
#include <cstring>
#include "gamedata/FieldRecords.h"
#include "gamedata/SaveFile.h"
#include "SaveFileFuzz.h"

using namespace CORVFramework;

namespace {

// The rules for a player list after any read, even one that broke off: the current player is null
// or in the list, a field object exists exactly when fieldKind is not 0, and numbers and name
// lengths stay in range.
void CheckPlayers(const CGameData& gd) {
    bool currentListed = gd.m_pCurrentPlayer == nullptr;
    for (const SPlayerRecord* p : gd.m_Players) {
        if (p == gd.m_pCurrentPlayer) currentListed = true;
        if ((p->fieldKind != 0) != (p->field != nullptr)) std::abort();
        if (p->fieldKind < 0 || p->fieldKind > 4) std::abort();
        if (p->reachedStop < 1 || p->reachedStop > MAP_STOPS) std::abort();
        if (p->selectedStop < 1 || p->selectedStop > MAP_STOPS) std::abort();
        if (p->partsPlaced < 0 || p->name.size() > NAME_FIELD) std::abort();
        // The upper limit differs by kind, so each count is held against its own entry in
        // FISH_MAX.
        for (int i = 0; i < FISH_KINDS; ++i)
            if (p->fish[i] < 0 || p->fish[i] > CGameData::FISH_MAX[i]) std::abort();
        if (p->field) {
            if (p->field->progress.partsPlaced < 0) std::abort();
        }
    }
    if (!currentListed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The comma expression runs the set-up while the static is initialised, so it happens for the
    // first input only.
    static bool once = (savefuzz::SetUpOnce(), true);
    (void)once;
    CGameData gd;
    savefuzz::AddWorld(gd);
    std::FILE* in = savefuzz::AsFile(data, size);
    {
        CSaveReader reader(in);
        // The result is ignored because arbitrary bytes may well fail to read; the records kept so
        // far must still pass the check.
        gd.ReadUsers(reader);
    }
    std::fclose(in);
    CheckPlayers(gd);

    std::FILE* out = std::tmpfile();
    if (!out) std::abort();
    {
        CSaveWriter writer(out);
        if (!gd.WriteUsers(writer)) std::abort();
    }
    std::fflush(out);
    // Writing and reading share one stream, and C requires a flush or a repositioning between the
    // two.
    std::rewind(out);
    CGameData again;
    savefuzz::AddWorld(again);
    {
        CSaveReader reader(out);
        if (!again.ReadUsers(reader)) std::abort();
    }
    std::fclose(out);
    if (again.m_Players.size() != gd.m_Players.size()) std::abort();
    for (size_t i = 0; i < gd.m_Players.size(); ++i) {
        const SPlayerRecord* a = gd.m_Players[i];
        const SPlayerRecord* b = again.m_Players[i];
        // A name may hold NAME_FIELD characters in memory but comes back from the file with at
        // most NAME_FIELD - 1, so only that part is compared.
        if (a->name.substr(0, NAME_FIELD - 1) != b->name || a->fieldKind != b->fieldKind) std::abort();
    }
    return 0;
}
