// Landing the collectibles still in flight. What a collectible does when it lands
// belongs to the field code a layer up, which sets the landing hook.
#include "gamedata/GameData.h"

namespace CORVFramework {

void (*g_pfnLandCollectible)(CArtefactEntity*) = nullptr;

void CGameData::CommitArtefactEntities() {
    // Take the list first: a collectible leaves the list when it is deleted.
    std::vector<CArtefactEntity*> flying;
    flying.swap(m_ArtefactEntities);
    for (CArtefactEntity* e : flying) {
        if (e && g_pfnLandCollectible) g_pfnLandCollectible(e);
    }
}

}  // namespace CORVFramework
