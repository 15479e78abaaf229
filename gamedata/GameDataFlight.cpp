// Landing the collectibles still in flight (they belong to the field code).
#include "GameData.h"

#if __has_include("Entity.h") && __has_include("ArtefactEntity.h")
#include "ArtefactEntity.h"
#define CORV_HAVE_COLLECTIBLES 1
#endif

namespace CORVFramework {

void CGameData::CommitArtefactEntities() {
    // Take the list first: a collectible may leave the list while it lands.
    std::vector<CArtefactEntity*> flying;
    flying.swap(m_ArtefactEntities);
#ifdef CORV_HAVE_COLLECTIBLES
    for (CArtefactEntity* e : flying) {
        if (!e) continue;
        e->Arrive();
        e->Kill();
    }
#endif
}

}  // namespace CORVFramework
