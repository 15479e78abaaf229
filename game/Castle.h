// The castle in the middle of the map: 21 part pictures that appear one by one
// as the run advances, or a question mark while none stands. Drawn by its parts.
#pragma once

#include "framework/Entity.h"

namespace CORVFramework {

class CAnimEntity;
class CSpriteEntity;

class CCastle : public CEntity {
public:
    static constexpr int kParts = 21;

    // The castle with that many parts standing (held to 0..21).
    explicit CCastle(int parts);
    ~CCastle() override;

    // The next part fades in with sparkles (the question mark leaves first);
    // nothing once all 21 stand.
    void AddNextPart();

    int m_nParts;                     // parts shown, 0..21
    CAnimEntity* m_pQuestionMark;     // child while no part stands; null otherwise
    CSpriteEntity* m_pParts[kParts];  // children, in build order
};

}  // namespace CORVFramework
