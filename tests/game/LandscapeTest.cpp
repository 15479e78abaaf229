// The sites' landscapes and the hook through which the hidden-object field gets them.
#include "game/LandscapeEntity.h"

#include "framework/SpriteEntity.h"
#include "minigames/hidden/LandscapeHook.h"
#include "platform/hgeSprite.h"
#include "MapTestEnv.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;

class Landscape : public MapEnv {};

// Sites outside 1..5 are drawn as site 1.
TEST_F(Landscape, EverySiteHasItsPicturesAndOthersAreNeptune)
{
    const struct {
        unsigned site;
        const char *bg, *fg;
    } cases[] = {
        {0, "LSNeptune", "FGNeptune"}, {1, "LSNeptune", "FGNeptune"}, {2, "LSShip", "FGShip"},
        {3, "LSPergola", "FGPergola"}, {4, "LSColumns", "FGColumns"}, {5, "LSCastle", "FGCastle"},
        {6, "LSNeptune", "FGNeptune"}, {7, "LSNeptune", "FGNeptune"},
    };
    HTEXTURE fgTex[8] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_STREQ(CLandscapeEntity::BackgroundName(c.site), c.bg);
        EXPECT_STREQ(CLandscapeEntity::ForegroundName(c.site), c.fg);
        CLandscapeEntity* ls = Add(new CLandscapeEntity(c.site));
        EXPECT_EQ(ls->m_nKind, int(c.site));
        ASSERT_NE(ls->m_pForeground, nullptr);
        EXPECT_EQ(ls->m_pForeground->m_pParent, ls);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fX, 400);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fY, 300);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fDepth, 2.0f);
        ASSERT_NE(ls->m_pForeground->m_pSprite, nullptr);
        fgTex[c.site] = ls->m_pForeground->m_pSprite->GetTexture();
        EXPECT_NE(fgTex[c.site], 0u);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_pSprite->GetWidth(), 800);
    }
    EXPECT_EQ(fgTex[0], fgTex[1]);
    EXPECT_EQ(fgTex[7], fgTex[1]);
    EXPECT_NE(fgTex[2], fgTex[1]);
    eng->Step(2);
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(Landscape, TheHookMakesTheLandscapeOnceInstalled)
{
    auto saved = g_pfnCreateLandscape;
    g_pfnCreateLandscape = nullptr;
    InstallLandscapeMaker();
    ASSERT_NE(g_pfnCreateLandscape, nullptr);
    CEntity* made = g_pfnCreateLandscape(3);
    auto* ls = dynamic_cast<CLandscapeEntity*>(made);
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(ls->m_nKind, 3);
    Add(made);
    g_pfnCreateLandscape = saved;
}

}  // namespace
