// The player of the bricks field, with a memory and nothing more: it sees
// which bricks lie free and, of the faces, only those it has opened itself.
// With a brick open it opens the partner it remembers, else a brick it has
// not seen yet; with none open it opens a pair it remembers, else an unseen
// brick. It clicks with the mouse after a short pause, as a player would.
#include <cstdlib>
#include <map>
#include <tuple>
#include "tools/players/LevelPlayer.h"
#include "minigames/bricks/BricksField.h"

using namespace CORVFramework;

namespace players {

namespace {

// Seconds between seeing the field and clicking (a quick player).
const float kThinkTime = 0.25f;

class CBricksPlayer : public CLevelPlayer {
public:
    std::vector<SMouseStep> NextMove(CFieldScreen* field, float dt) override;
    int Moves() const override { return m_nMoves; }
    std::string Describe(CFieldScreen* field) override;

private:
    // A brick is told apart by where it rests: its picture is not known until opened.
    typedef std::tuple<float, float, float> Key;
    static Key KeyOf(const CBrickEntity* b) { return Key(b->HomeX(), b->HomeY(), b->m_fDepth); }
    // The unit the player saw on the brick, or 0 when it never saw it open.
    int Seen(const CBrickEntity* b) const {
        auto it = m_Seen.find(KeyOf(b));
        return it == m_Seen.end() ? 0 : it->second;
    }
    std::vector<SMouseStep> ClickOn(CBricksField* field, const CBrickEntity* b);

    std::map<Key, int> m_Seen;
    int m_nMoves = 0;
    float m_fWait = 0.0f;
};

std::vector<SMouseStep> CBricksPlayer::ClickOn(CBricksField* field, const CBrickEntity* b) {
    m_fWait = 0.0f;
    ++m_nMoves;
    // The brick's resting place on the screen (it may be wiggling as a hint).
    const float x = field->GetAbsX() + b->HomeX(), y = field->GetAbsY() + b->HomeY();
    return {{x, y, -1}, {x, y, 1}, {x, y, 0}};
}

std::vector<SMouseStep> CBricksPlayer::NextMove(CFieldScreen* screen, float dt) {
    CBricksField* field = dynamic_cast<CBricksField*>(screen);
    if (!field || !field->m_bActive) return {};
    // What is open now is seen (a brick with a collectible shows no face).
    for (const CBrickEntity* b : field->m_Bricks)
        if (b->m_bOpen && !b->m_nContent && !b->m_bDestroying) m_Seen[KeyOf(b)] = b->m_nUnit;
    if (field->m_pFirst && field->m_pSecond) {
        m_fWait = 0.0f;  // the pair is being shown
        return {};
    }
    m_fWait += dt;
    if (m_fWait < kThinkTime) return {};

    std::vector<const CBrickEntity*> closed, unseen;
    for (const CBrickEntity* b : field->m_Bricks) {
        if (b->m_bOpen || b->m_bDestroying || !b->IsFree()) continue;
        closed.push_back(b);
        if (!Seen(b)) unseen.push_back(b);
    }
    if (closed.empty()) return {};

    const CBrickEntity* first = field->m_pFirst;
    if (first) {
        for (const CBrickEntity* b : closed)
            if (Seen(b) == first->m_nUnit) return ClickOn(field, b);
    } else {
        for (size_t i = 0; i < closed.size(); ++i)
            for (size_t j = i + 1; j < closed.size(); ++j)
                if (Seen(closed[i]) && Seen(closed[i]) == Seen(closed[j])) return ClickOn(field, closed[i]);
    }
    if (!unseen.empty()) return ClickOn(field, unseen[size_t(std::rand()) % unseen.size()]);
    return ClickOn(field, closed[size_t(std::rand()) % closed.size()]);
}

std::string CBricksPlayer::Describe(CFieldScreen* screen) {
    CBricksField* field = dynamic_cast<CBricksField*>(screen);
    if (!field) return std::string();
    int free = 0;
    for (const CBrickEntity* b : field->m_Bricks)
        if (!b->m_bDestroying && b->IsFree()) ++free;
    return std::to_string(field->m_Bricks.size()) + " bricks, " + std::to_string(free) + " of them free";
}

CPlayerRegistration s_BricksPlayer(FIELD_BRICKS, "bricks", [] { return new CBricksPlayer; });

}  // namespace

}  // namespace players
