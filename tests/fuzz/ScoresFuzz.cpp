// Fuzz target over the high-score reader: any bytes as "data\scores.dat". The
// table always holds exactly seven entries, and writes back as 924 bytes.
#include "gamedata/SaveFile.h"
#include "SaveFileFuzz.h"

using namespace CORVFramework;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (savefuzz::SetUpOnce(), true);
    (void)once;
    CGameData gd;
    std::FILE* in = savefuzz::AsFile(data, size);
    {
        CSaveReader reader(in);
        bool ok = gd.ReadScores(reader);
        if (ok != (size >= 924)) std::abort();
    }
    std::fclose(in);
    if (gd.m_Scores.size() != 7) std::abort();
    for (const SScoreRecord* s : gd.m_Scores)
        if (s->name.size() > NAME_FIELD) std::abort();

    // A player entering the table keeps it at seven.
    gd.AddPlayer("Fuzz");
    gd.m_pCurrentPlayer = gd.m_Players[0];
    gd.m_pCurrentPlayer->score = size ? (int)data[0] * 1000 - 50000 : 0;
    int place = gd.InsertScore();
    if (place < 1 || place > 8 || gd.m_Scores.size() != 7) std::abort();

    std::FILE* out = std::tmpfile();
    if (!out) std::abort();
    {
        CSaveWriter writer(out);
        if (!gd.WriteScores(writer) || writer.Written() != 924) std::abort();
    }
    std::fclose(out);
    return 0;
}
