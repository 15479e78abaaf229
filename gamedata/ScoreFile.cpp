// The high-score table and the high-score file "data\scores.dat".
#include <algorithm>
#include <cstdio>

#include "gamedata/GameData.h"
#include "gamedata/GameDataLog.h"
#include "platform/GamePath.h"
#include "gamedata/SaveFile.h"

namespace CORVFramework {

namespace {
// The file stores no count, so reader and writer both rely on this number. The 8 in InsertScore is
// this number plus one.
const int SCORE_ENTRIES = 7;
const char* const EMPTY_NAME = "- empty -";
}  // namespace

void CGameData::ClearScores() {
    for (SScoreRecord* s : m_Scores) delete s;
    m_Scores.clear();
}

// Exactly seven entries: empty ones below the lowest when some are missing.
void CGameData::FillEmptyScores() {
    // The front holds the lowest score, so surplus entries are dropped from the bottom of the
    // table.
    while ((int)m_Scores.size() > SCORE_ENTRIES) {
        delete m_Scores.front();
        m_Scores.erase(m_Scores.begin());
    }
    while ((int)m_Scores.size() < SCORE_ENTRIES) {
        SScoreRecord* s = new SScoreRecord();
        s->name = EMPTY_NAME;
        s->score = 0;
        m_Scores.insert(m_Scores.begin(), s);
    }
}

bool CGameData::ReadScores(CSaveReader& file) {
    ClearScores();
    bool ok = true;
    for (int i = 0; i < SCORE_ENTRIES; ++i) {
        SScoreRecord* s = new SScoreRecord();
        int32_t score = 0;
        // After the first failure `ok` skips all further reads, and the remaining rounds only add
        // empty entries. The name is reset too, because it may have been read before its score
        // failed.
        if (ok && file.ReadName(s->name, NAME_FIELD) && file.ReadInt32(score)) {
            s->score = score;
        } else {
            ok = false;
            s->name = EMPTY_NAME;
            s->score = 0;
        }
        m_Scores.push_back(s);
    }
    if (!ok) GameDataLog("-WARNING: High-score file (%s) is short; the missing entries are empty", m_sScoresPath.c_str());
    // Lowest first, as the table is kept: the empty entries of a short file
    // go below the real ones (a stable sort leaves a whole file as it is).
    std::stable_sort(m_Scores.begin(), m_Scores.end(),
                     [](const SScoreRecord* a, const SScoreRecord* b) { return a->score < b->score; });
    return ok;
}

bool CGameData::WriteScores(CSaveWriter& file) {
    // Brings the table to seven entries first, as ReadScores expects exactly that many.
    FillEmptyScores();
    for (const SScoreRecord* s : m_Scores) {
        file.WriteName(s->name, NAME_FIELD);
        file.WriteInt32(s->score);
    }
    return !file.Failed();
}

bool CGameData::LoadScores() {
    std::string fsPath = m_sScoresPath.empty() ? std::string() : GamePath(m_sScoresPath.c_str());
    if (!fsPath.empty()) RemoveLeftTemporariesLogged(m_sScoresPath, fsPath);
    std::FILE* f = fsPath.empty() ? nullptr : std::fopen(fsPath.c_str(), "rb");
    if (!f) {
        // Without a file the table still gets its seven entries, all empty.
        ClearScores();
        FillEmptyScores();
        return false;
    }
    CSaveReader reader(f);
    bool ok = ReadScores(reader);
    std::fclose(f);
    return ok;
}

bool CGameData::SaveScores() {
    std::string fsPath = m_sScoresPath.empty() ? std::string() : GamePath(m_sScoresPath.c_str());
    if (fsPath.empty()) {
        GameDataLog("-WARNING: High-score file (%s) cannot be written: no usable path", m_sScoresPath.c_str());
        return false;
    }
    bool ok = SaveFileAtomically(fsPath, [this](CSaveWriter& w) { return WriteScores(w); });
    if (!ok)
        GameDataLog("-WARNING: High-score file (%s) could not be written; the old file is kept", m_sScoresPath.c_str());
    return ok;
}

// Returns the place reached, from 1 (best) to 7, or 8 when the score is below the whole table, or
// -1 without a current player. It relies on the lowest-first order and changes only the table in
// memory.
int CGameData::InsertScore() {
    SPlayerRecord* p = m_pCurrentPlayer;
    if (!p) return -1;
    FillEmptyScores();
    // Equal scores are passed too, so a newcomer ranks above an older equal one. With 0, 0, 10,
    // 20, 30, 40, 60 and a score of 50, n becomes 6 and the result is 8 - 6 = 2, second place.
    int n = 0;
    while (n < (int)m_Scores.size() && m_Scores[n]->score <= p->score) ++n;
    SScoreRecord* s = new SScoreRecord();
    s->name = p->name;
    s->score = p->score;
    m_Scores.insert(m_Scores.begin() + n, s);
    // With n = 0 the new entry is itself the front and is freed here, so `s` must not be used
    // after this.
    delete m_Scores.front();
    m_Scores.erase(m_Scores.begin());
    return 8 - n;
}

}  // namespace CORVFramework
