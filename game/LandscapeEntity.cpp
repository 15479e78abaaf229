/*
 * Builds and draws the scenery of one site. The constructor creates the foreground picture, the
 * player's creatures and four bubble emitters as children and hands them to the entity manager,
 * while Render draws just the background. Names and bubble sources come from one table, reached
 * through SiteIndex, so an unknown site falls back to the first row everywhere.
 * InstallLandscapeMaker lets other code build the same object through a function pointer.
 */
#include "game/LandscapeEntity.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "game/BubbleEmitter.h"
#include "gamedata/GameData.h"
#include "minigames/hidden/LandscapeHook.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// A bubble source: seconds between bubbles, position, depth (1.0 behind the
// foreground, 3.0 in front of it) and scale.
struct SBubbleSource {
    float period, x, y, depth, scale;
};

struct SSite {
    const char* background;
    const char* foreground;
    SBubbleSource bubbles[4];
};

const SSite kSites[SITE_COUNT] = {
    {"LSNeptune", "FGNeptune",
     {{0.5f, 50, 600, 3.0f, 1.2f}, {0.2f, 750, 300, 1.0f, 0.5f}, {0.3f, 550, 400, 1.0f, 0.7f}, {0.2f, 170, 300, 1.0f, 0.3f}}},
    {"LSShip", "FGShip",
     {{0.2f, 50, 400, 1.0f, 0.5f}, {0.2f, 740, 400, 1.0f, 0.3f}, {0.5f, 300, 400, 1.0f, 0.5f}, {0.5f, 220, 440, 3.0f, 0.7f}}},
    {"LSPergola", "FGPergola",
     {{0.2f, 770, 370, 1.0f, 0.6f}, {0.5f, 670, 400, 1.0f, 0.4f}, {0.2f, 100, 400, 1.0f, 0.5f}, {0.5f, 30, 520, 3.0f, 1.0f}}},
    {"LSColumns", "FGColumns",
     {{0.2f, 750, 310, 3.0f, 0.6f}, {0.5f, 670, 400, 1.0f, 0.4f}, {0.2f, 100, 400, 1.0f, 0.5f}, {0.5f, 30, 520, 3.0f, 1.0f}}},
    {"LSCastle", "FGCastle",
     {{0.2f, 50, 400, 1.0f, 0.5f}, {0.2f, 740, 400, 1.0f, 0.4f}, {0.5f, 460, 280, 3.0f, 0.6f}, {0.5f, 220, 440, 3.0f, 0.8f}}},
};

unsigned SiteIndex(unsigned site)
{
    // Turns a site number into a table row: site 3 gives row 2, while 0 or 6 gives row 0. Every
    // read of kSites has to pass through here to stay in range.
    return site >= 1 && site <= SITE_COUNT ? site - 1 : 0;
}

CEntity* MakeLandscape(unsigned site)
{
    return new CLandscapeEntity(site);
}

}  // namespace

const char* CLandscapeEntity::BackgroundName(unsigned site)
{
    return kSites[SiteIndex(site)].background;
}

const char* CLandscapeEntity::ForegroundName(unsigned site)
{
    return kSites[SiteIndex(site)].foreground;
}

CLandscapeEntity::CLandscapeEntity(unsigned site) : m_nKind(int(site)), m_pForeground(nullptr)
{
    m_sName = "Landscape";
    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;

    m_pForeground = new CSpriteEntity;
    m_pForeground->SetParent(this);
    m_pForeground->SetSprite(ForegroundName(site), 0, 0, 800, 600);
    m_pForeground->SetPos(400, 300);
    // Depth 2.0 splits the creatures, whose depths run from 1.8 to 2.4: the smaller ones pass
    // behind this picture and the larger ones in front. CreateFish keeps the range just above 2.0
    // free for it.
    m_pForeground->SetDepth(2.0f);
    if (em)
        em->Add(m_pForeground);

    // Adds nothing when there is no current player, so the landscape then has only its foreground
    // and bubbles.
    GetGameData()->SpawnPlayerFish(this);

    for (const SBubbleSource& b : kSites[SiteIndex(site)].bubbles) {
        CBubbleEmitter* emitter = new CBubbleEmitter(b.period);
        emitter->SetParent(this);
        emitter->SetPos(b.x, b.y);
        emitter->SetDepth(b.depth);
        emitter->m_fScaleX = emitter->m_fScaleY = b.scale;
        if (em)
            em->Add(emitter);
    }
}

CLandscapeEntity::~CLandscapeEntity() = default;

void CLandscapeEntity::Render()
{
    hgeResourceManager* rm = m_pEngine ? m_pEngine->m_pResourceManager : nullptr;
    hgeSprite* bg = rm ? rm->GetSprite(BackgroundName(unsigned(m_nKind))) : nullptr;
    if (!bg)
        return;
    // The sprite is fetched from the resource manager by name at each drawing, so the landscape's
    // current opacity is applied just before use and a missing picture is skipped.
    bg->SetColor(AlphaColor(GetAbsAlpha()), -1);
    bg->Render(400, 300);
}

void InstallLandscapeMaker()
{
    g_pfnCreateLandscape = MakeLandscape;
}

}  // namespace CORVFramework
