/*
 * Maps field kinds to player names and factories; registration objects fill the map, and both
 * lookups read it.
 */
#include "tools/players/LevelPlayer.h"

#include <map>
#include <utility>

namespace players {

namespace {
std::map<int, std::pair<std::string, PlayerFactory> >& Players() {
    // Built on first use, so static registrations in other source files never reach it
    // unconstructed.
    static std::map<int, std::pair<std::string, PlayerFactory> > players;
    return players;
}
}  // namespace

CPlayerRegistration::CPlayerRegistration(int fieldKind, const char* name, PlayerFactory factory) {
    // A later registration of the same kind replaces the earlier one.
    Players()[fieldKind] = std::make_pair(std::string(name), factory);
}

CLevelPlayer* MakePlayer(int fieldKind) {
    auto it = Players().find(fieldKind);
    return it == Players().end() ? nullptr : it->second.second();
}

std::string PlayerName(int fieldKind) {
    // Unlike operator[], find adds no empty entry for an unknown kind.
    auto it = Players().find(fieldKind);
    return it == Players().end() ? std::string() : it->second.first;
}

}  // namespace players
