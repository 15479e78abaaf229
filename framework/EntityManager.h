// Owner of every entity of the running program. Each frame: delete the dead,
// update the rest, take in what was added meanwhile; then draw everything in
// order of effective layer, then absolute depth. Also keeps the screen stack,
// whose last element is the active screen.
//
// Frame contract: an entity added during a frame is drawn (sorted into place)
// in that frame's render pass and first updated in the next frame; an entity
// killed during a frame is still updated (if its turn comes later) and drawn
// that frame, and is deleted at the start of the next, together with every
// child its destruction kills.
#pragma once

#include <list>
#include <vector>
#include "platform/HGE.h"

namespace CORVFramework {

class CEntity;
class CScreenEntity;

// True when a is drawn before b: lower effective layer first, then lower
// absolute depth. A depth or layer that is not a number counts as 0.
bool CompareEntityOrder(CEntity* a, CEntity* b);

class CEntityManager {
public:
    CEntityManager();
    ~CEntityManager();
    CEntityManager(const CEntityManager&) = delete;
    CEntityManager& operator=(const CEntityManager&) = delete;

    // The manager owns the entity from now on; add each entity once.
    void Add(CEntity* entity);
    void Update(float dt);
    void Render();
    void Sort();

    void PushScreen(CScreenEntity* screen);
    void RemoveScreen(CScreenEntity* screen);

    std::vector<CEntity*> m_Entities;  // owned; drawing order after a sort
    std::vector<CEntity*> m_Pending;   // owned; added since the last update pass
    std::list<CScreenEntity*> m_Screens;  // not owned; back() is the top
    BYTE m_bResort;

private:
    void DeleteEntity(CEntity* entity);
    struct SortKey {
        float layer, depth;
        CEntity* entity;
    };
    std::vector<SortKey> m_SortKeys;  // scratch space of Sort
};

}  // namespace CORVFramework
