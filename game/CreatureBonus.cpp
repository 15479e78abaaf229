/*
 * Announces a creature found on a field and, while a play background is alive, adds the same
 * creature to it. InstallCreatureBonus has to run first, because OnCreatureFound is reached
 * through the g_pfnCreatureFound pointer. The window opens even when no background is found.
 */
#include "game/CreatureBonus.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "game/Creatures.h"
#include "game/NewFishScreen.h"
#include "game/PlayBGScreen.h"
#include "game/PlayScreen.h"
#include "gamedata/GameData.h"
#include "match3/ArtefactEntity.h"

namespace CORVFramework {

namespace {

const char* const PLAY_BACKGROUND = "PlayBGScreen";

// The running play screen's background; else a live one found by its name
// among the running entities and those just added.
CEntity* FindPlayBackground(CEntityManager* em) {
    CPlayScreen* play = GetGameData()->m_pPlayScreen;
    if (play && play->m_pBackground && !play->m_pBackground->m_bDead) return play->m_pBackground;
    for (const std::vector<CEntity*>* list : {&em->m_Entities, &em->m_Pending})
        for (CEntity* e : *list)
            if (!e->m_bDead && e->m_sName == PLAY_BACKGROUND) return e;
    return nullptr;
}

}  // namespace

void InstallCreatureBonus() { g_pfnCreatureFound = &OnCreatureFound; }

void OnCreatureFound(int kind, float x, float y) {
    // A negative kind would become a huge number in the unsigned casts below, so it is turned away
    // here together with a missing engine or entity manager.
    if (!g_Engine || !g_Engine->m_pEntityManager || kind < 0) return;
    CEntityManager* em = g_Engine->m_pEntityManager;
    CNewFishScreen* window = new CNewFishScreen((unsigned)kind, x, y);
    window->SetLayer(50.0f);
    em->Add(window);
    if (CEntity* background = FindPlayBackground(em)) CreateFish(background, (unsigned)kind);
}

}  // namespace CORVFramework
