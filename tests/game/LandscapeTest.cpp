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
