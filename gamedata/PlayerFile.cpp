// The player profiles and the player file "data\users.dat".
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataLog.h"
#include "platform/GamePath.h"
#include "gamedata/SaveFile.h"

namespace CORVFramework {

namespace {
// Stored bytes of one player without the saved field: 1 flag, 128 for the name, 6 * 4 numbers, 8 *
// 4 puzzles, 10 * 4 fish, 3 flags and 4 for the field kind, 232 in all. It must change together
// with ReadUsers and WriteUsers.
const int PLAYER_BLOCK = 232;

// A new, empty saved-field record of a stored kind; null for kinds that carry none.
SFieldRecord* NewFieldRecord(int kind) {
    switch (kind) {
    // Kinds 1 and 2 share one record type, so only the stored kind tells them apart.
    case 1:
    case 2: return new SMatch3Record();
    case 3: return new SHiddenRecord();
    case 4: return new SBricksRecord();
    default: return nullptr;
    }
}

int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace

// Duplicate names are not refused here; FindPlayer and DeletePlayer then reach only the first of
// them. The new player does not become the current one.
void CGameData::AddPlayer(const std::string& name) {
    SPlayerRecord* p = new SPlayerRecord();
    p->name = name;
    m_Players.push_back(p);
}

void CGameData::DeletePlayer(const std::string& name) {
    for (size_t i = 0; i < m_Players.size(); ++i) {
        SPlayerRecord* p = m_Players[i];
        if (p->name != name) continue;
        // Both pointers refer to players owned by m_Players, so they are cleared before the player
        // is freed and would dangle otherwise.
        if (m_pCurrentPlayer == p) m_pCurrentPlayer = nullptr;
        if (m_pProgressOwner == p) m_pProgressOwner = nullptr;
        m_Players.erase(m_Players.begin() + i);
        delete p;
        return;
    }
}

SPlayerRecord* CGameData::FindPlayer(const std::string& name) const {
    // An empty name finds nobody, even if a player with an empty name is in the list.
    if (name.empty()) return nullptr;
    for (SPlayerRecord* p : m_Players)
        if (p->name == name) return p;
    return nullptr;
}

void CGameData::ClearPlayers() {
    for (SPlayerRecord* p : m_Players) delete p;
    m_Players.clear();
    m_pCurrentPlayer = nullptr;
    m_pProgressOwner = nullptr;
}

// Values read back are kept where the game can use them. A saved field is kept
// as it was read, whatever it names: the locations and artefacts may not have
// loaded, and the field is checked where it is resumed.
void CGameData::CheckLoadedPlayer(SPlayerRecord* p) {
    for (int i = 0; i < FISH_KINDS; ++i) p->fish[i] = Clamp(p->fish[i], 0, FISH_MAX[i]);
    // A stop of 0 becomes 1 and a stop of 40 becomes 29.
    p->reachedStop = Clamp(p->reachedStop, 1, MAP_STOPS);
    p->selectedStop = Clamp(p->selectedStop, 1, MAP_STOPS);
    if (p->partsPlaced < 0) p->partsPlaced = 0;
    SFieldRecord* rec = p->field;
    if (!rec) return;
    // The saved field carries its own copy of the progress, so it needs the same limits as the
    // player.
    for (int i = 0; i < FISH_KINDS; ++i) rec->progress.fish[i] = Clamp(rec->progress.fish[i], 0, FISH_MAX[i]);
    if (rec->progress.partsPlaced < 0) rec->progress.partsPlaced = 0;
}

// Appends the players to m_Players. On false the players read so far stay in the list, and
// LoadUsers marks the file as damaged.
bool CGameData::ReadUsers(CSaveReader& file) {
    int32_t count = 0;
    if (!file.ReadInt32(count)) {
        GameDataLog("-WARNING: Player file (%s) is too short for its player count", m_sUsersPath.c_str());
        return false;
    }
    if (count < 0) {
        GameDataLog("-WARNING: Player file (%s) has a negative player count %d", m_sUsersPath.c_str(), (int)count);
        return false;
    }
    // Only a warning, as the loop still takes the players that are there. With 500 bytes left, a
    // count of 5 and no saved fields, two blocks (464 bytes) are read and the third round stops at
    // the 36 bytes left.
    if (count > 0 && !file.CanHold(count, PLAYER_BLOCK))
        GameDataLog("-WARNING: Player file (%s) announces %d players, more than it can hold",
                    m_sUsersPath.c_str(), (int)count);
    bool ok = true;
    for (int32_t n = 0; n < count; ++n) {
        if (!file.CanHold(1, PLAYER_BLOCK)) {
            GameDataLog("-WARNING: Player file (%s) ends inside player %d; the players before it are kept",
                        m_sUsersPath.c_str(), (int)n + 1);
            ok = false;
            break;
        }
        // Held by the smart pointer until it joins the list, so leaving the loop early frees it.
        std::unique_ptr<SPlayerRecord> p(new SPlayerRecord());
        uint8_t current = 0;
        int32_t v[6];
        int32_t kind = 0;
        file.ReadU8(current);
        file.ReadName(p->name, NAME_FIELD);
        for (int i = 0; i < 6; ++i) file.ReadInt32(v[i]);
        for (int i = 0; i < PUZZLE_SLOTS; ++i) file.ReadInt32(p->puzzles[i]);
        for (int i = 0; i < FISH_KINDS; ++i) file.ReadInt32(p->fish[i]);
        file.ReadU8(p->gameWon);
        file.ReadU8(p->victoryShown);
        file.ReadU8(p->welcomeShown);
        file.ReadInt32(kind);
        // A failed read makes every later one fail, so one check covers all reads above. It must
        // come before `v` is used, because a failed read leaves its element unset.
        if (file.Failed()) {
            ok = false;
            break;
        }
        p->reachedStop = v[0];
        p->selectedStop = v[1];
        p->score = v[2];
        p->lives = v[3];
        p->puzzlePieces = v[4];
        p->partsPlaced = v[5];

        bool stop = false;
        if (kind >= 1 && kind <= 4) {
            std::unique_ptr<SFieldRecord> rec(NewFieldRecord(kind));
            if (rec->Read(file)) {
                // The player takes ownership here, which is why the smart pointer lets go of the
                // record.
                p->SetField(kind, rec.release());
            } else {
                GameDataLog("-WARNING: Saved field of player (%s) in (%s) is damaged; dropped, reading stops",
                            p->name.c_str(), m_sUsersPath.c_str());
                ok = false;
                // The next player starts where the field record ends, and after a failed read that
                // place is unknown. This player is still kept, without a field.
                stop = true;
            }
        } else if (kind != 0) {
            GameDataLog("-WARNING: Player (%s) in (%s) has an unknown saved-field kind %d; read as none",
                        p->name.c_str(), m_sUsersPath.c_str(), (int)kind);
            // Reading goes on as if the next player followed directly, but the file counts as
            // damaged, so a copy is kept before it is replaced.
            ok = false;
        }
        CheckLoadedPlayer(p.get());
        SPlayerRecord* added = p.release();
        m_Players.push_back(added);
        // If several players carry the flag, the last one read becomes current.
        if (current) m_pCurrentPlayer = added;
        if (stop) break;
    }
    // A player count damaged downwards leaves whole players behind the last one read.
    if (ok && file.Remaining() > 0) {
        GameDataLog("-WARNING: Player file (%s) goes on for %lld bytes after its %d players",
                    m_sUsersPath.c_str(), (long long)file.Remaining(), (int)count);
        ok = false;
    }
    return ok;
}

// The order and widths of the fields must match ReadUsers, which finds each value by position
// alone.
bool CGameData::WriteUsers(CSaveWriter& file) const {
    file.WriteInt32((int32_t)m_Players.size());
    for (const SPlayerRecord* p : m_Players) {
        // Kind 0 is stored unless a record really goes with it, since the reader expects a record
        // right after a kind from 1 to 4.
        int kind = (p->fieldKind >= 1 && p->fieldKind <= 4 && p->field) ? p->fieldKind : 0;
        file.WriteU8(p == m_pCurrentPlayer ? 1 : 0);
        file.WriteName(p->name, NAME_FIELD);
        file.WriteInt32(p->reachedStop);
        file.WriteInt32(p->selectedStop);
        file.WriteInt32(p->score);
        file.WriteInt32(p->lives);
        file.WriteInt32(p->puzzlePieces);
        file.WriteInt32(p->partsPlaced);
        for (int i = 0; i < PUZZLE_SLOTS; ++i) file.WriteInt32(p->puzzles[i]);
        for (int i = 0; i < FISH_KINDS; ++i) file.WriteInt32(p->fish[i]);
        file.WriteU8(p->gameWon);
        file.WriteU8(p->victoryShown);
        file.WriteU8(p->welcomeShown);
        file.WriteInt32(kind);
        if (kind) p->field->Write(file);
        if (file.Failed()) return false;
    }
    return !file.Failed();
}

bool CGameData::LoadUsers() {
    std::string fsPath = m_sUsersPath.empty() ? std::string() : GamePath(m_sUsersPath.c_str());
    if (fsPath.empty()) return false;
    RemoveLeftTemporariesLogged(m_sUsersPath, fsPath);
    std::FILE* f = std::fopen(fsPath.c_str(), "rb");
    if (!f) {
        // Only a missing file is no file: one that is there but cannot be read
        // holds players all the same, and is kept before it is ever replaced.
        if (errno == ENOENT) return false;
        GameDataLog("-WARNING: Player file (%s) cannot be opened (%s); a copy is kept before it is next saved",
                    m_sUsersPath.c_str(), std::strerror(errno));
        m_bUsersDamaged = true;
        return false;
    }
    CSaveReader reader(f);
    bool ok = ReadUsers(reader);
    std::fclose(f);
    // A whole read also clears the mark left by an earlier damaged one.
    m_bUsersDamaged = !ok;
    if (!ok)
        GameDataLog("-WARNING: Player file (%s) could not be read whole; a copy is kept before it is next saved",
                    m_sUsersPath.c_str());
    return ok;
}

bool CGameData::SaveUsers() {
    std::string fsPath = m_sUsersPath.empty() ? std::string() : GamePath(m_sUsersPath.c_str());
    if (fsPath.empty()) {
        GameDataLog("-WARNING: Player file (%s) cannot be written: no usable path", m_sUsersPath.c_str());
        return false;
    }
    struct stat there;
    // lstat looks at the name itself, so a link counts as present even when its target is gone.
    // When nothing is found, there is nothing to copy and the save goes on.
    if (m_bUsersDamaged && ::lstat(fsPath.c_str(), &there) == 0) {
        // Keep the damaged file beside the new one: players after the damage may
        // still be saved by hand. A copy kept from an earlier damage stays.
        std::string copy = KeepCopy(fsPath, fsPath + ".bad");
        if (copy.empty()) {
            GameDataLog("-WARNING: Player file (%s) was damaged and no copy could be kept; it is not overwritten",
                        m_sUsersPath.c_str());
            return false;
        }
        const std::string kept = m_sUsersPath + copy.substr(fsPath.size());
        GameDataLog("-WARNING: Player file (%s) was damaged; the old file is kept as (%s)", m_sUsersPath.c_str(),
                    kept.c_str());
    }
    // Cleared before the write, so that trying again after a failed save does not make a second
    // copy.
    m_bUsersDamaged = false;
    bool ok = SaveFileAtomically(fsPath, [this](CSaveWriter& w) { return WriteUsers(w); });
    if (!ok) GameDataLog("-WARNING: Player file (%s) could not be written; the old file is kept", m_sUsersPath.c_str());
    return ok;
}

}  // namespace CORVFramework
