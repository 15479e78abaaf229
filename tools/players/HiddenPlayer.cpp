// The player of the hidden-object field: it reads the list as a player does
// and clicks, with the mouse and after a short look, the first object on the
// landscape that a line still wants; objects already on their way count as
// found, so no line gets more than it asks for.
#include <cstring>
#include <map>
#include <string>
#include "tools/players/LevelPlayer.h"
#include "gamedata/FieldRecords.h"
#include "minigames/hidden/HiddenField.h"

using namespace CORVFramework;

namespace players {

namespace {

// Seconds between clicks (a player who has spotted the thing).
const float kThinkTime = 0.6f;

class CHiddenPlayer : public CLevelPlayer {
public:
    std::vector<SMouseStep> NextMove(CFieldScreen* field, float dt) override;
    int Moves() const override { return m_nMoves; }
    std::string Describe(CFieldScreen* field) override;

private:
    int m_nMoves = 0;
    float m_fWait = 0.0f;
};

std::string NameOf(const SHiddenTargetRecord* t) { return std::string(t->name, strnlen(t->name, sizeof t->name)); }

std::vector<SMouseStep> CHiddenPlayer::NextMove(CFieldScreen* screen, float dt) {
    CHiddenField* field = dynamic_cast<CHiddenField*>(screen);
    if (!field || !field->m_bActive) return {};
    m_fWait += dt;
    if (m_fWait < kThinkTime) return {};

    // How many more of each name the list wants, beyond those in flight.
    std::map<std::string, int> wanted;
    for (const SHiddenTargetRecord* t : field->m_Targets) {
        int& w = wanted[NameOf(t)];
        if (t->count > w) w = t->count;
    }
    for (const CHObjectEntity* o : field->m_Objects)
        if (o->IsFlying()) --wanted[o->m_sName];
    for (const CHObjectEntity* o : field->m_Objects) {
        if (o->IsFlying() || wanted[o->m_sName] <= 0) continue;
        m_fWait = 0.0f;
        ++m_nMoves;
        const float x = o->GetAbsX(), y = o->GetAbsY();
        return {{x, y, -1}, {x, y, 1}, {x, y, 0}};
    }
    return {};
}

std::string CHiddenPlayer::Describe(CFieldScreen* screen) {
    CHiddenField* field = dynamic_cast<CHiddenField*>(screen);
    if (!field) return std::string();
    std::string left;
    for (const SHiddenTargetRecord* t : field->m_Targets)
        if (t->count > 0) left += (left.empty() ? "" : ", ") + NameOf(t) + " " + std::to_string(t->count);
    return left.empty() ? "nothing left on the list" : "still on the list: " + left;
}

CPlayerRegistration s_HiddenPlayer(FIELD_HIDDEN, "hidden", [] { return new CHiddenPlayer; });

}  // namespace

}  // namespace players
