// Landing the collectibles still in flight (they belong to the field code).
#include "ArtefactEntity.h"
#include "GameData.h"

namespace CORVFramework {

void CGameData::CommitArtefactEntities() {
    // Take the list first: a collectible leaves the list when it is deleted.
    std::vector<CArtefactEntity*> flying;
    flying.swap(m_ArtefactEntities);
    for (CArtefactEntity* e : flying) {
        if (!e) continue;
        e->Arrive();
        e->Kill();
    }
}

}  // namespace CORVFramework
