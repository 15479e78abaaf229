#include "game/LandscapeEntity.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "minigames/hidden/LandscapeHook.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

struct SSite {
    const char* background;
    const char* foreground;
};

const SSite kSites[SITE_COUNT] = {
    {"LSNeptune", "FGNeptune"}, {"LSShip", "FGShip"},     {"LSPergola", "FGPergola"},
    {"LSColumns", "FGColumns"}, {"LSCastle", "FGCastle"},
};

unsigned SiteIndex(unsigned site)
{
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
    m_pForeground->SetDepth(2.0f);
    if (em)
        em->Add(m_pForeground);
}

CLandscapeEntity::~CLandscapeEntity() = default;

void CLandscapeEntity::Render()
{
    hgeResourceManager* rm = m_pEngine ? m_pEngine->m_pResourceManager : nullptr;
    hgeSprite* bg = rm ? rm->GetSprite(BackgroundName(unsigned(m_nKind))) : nullptr;
    if (!bg)
        return;
    bg->SetColor(AlphaColor(GetAbsAlpha()), -1);
    bg->Render(400, 300);
}

void InstallLandscapeMaker()
{
    g_pfnCreateLandscape = MakeLandscape;
}

}  // namespace CORVFramework
