/*
 * Fills the menu backdrop once, in the constructor, and afterwards draws one picture per frame.
 * The bubble emitters are separate entities handed to the entity manager with this screen as their
 * parent, so Render does not draw them. The screen starts at alpha 0 before Show, and the picture
 * takes its opacity from the screen's absolute alpha.
 */
#include "game/MenuBGScreen.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "game/BubbleEmitter.h"
#include "game/Creatures.h"
#include "gamedata/GameData.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

CMenuBGScreen::CMenuBGScreen(const std::string& name) : CScreenEntity(name) {
    CGameData* data = GetGameData();
    if (data->m_pCurrentPlayer) {
        data->SpawnPlayerFish(this);
    } else {
        for (int i = 0; i < 5; ++i) CreateFish(this, 0);
    }

    struct SSource {
        float x, y, depth, scale;
    };
    static const SSource sources[3] = {{50, 600, 3.0f, 1.2f}, {600, 250, 0.1f, 0.5f}, {200, 250, 0.1f, 0.5f}};
    for (const SSource& s : sources) {
        CBubbleEmitter* emitter = new CBubbleEmitter(0.5f);
        emitter->SetParent(this);
        emitter->SetPos(s.x, s.y);
        emitter->SetDepth(s.depth);
        emitter->m_fScaleX = emitter->m_fScaleY = s.scale;
        m_pEngine->m_pEntityManager->Add(emitter);
    }
    SetAlpha(0.0f);
    Show();
}

void CMenuBGScreen::Render() {
    hgeSprite* bg = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetSprite("BGMainMenu") : nullptr;
    if (!bg) return;
    // The cast drops the fraction, so an alpha of 0.5 gives 127.
    bg->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255));
    bg->Render(400.0f, 300.0f);
}

}  // namespace CORVFramework
