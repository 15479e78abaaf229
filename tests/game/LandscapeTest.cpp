// The sites' landscapes and the hook through which the hidden-object field gets them.
#include "game/LandscapeEntity.h"

#include "framework/AnimEntity.h"
#include "framework/SpriteEntity.h"
#include "game/BubbleEmitter.h"
#include "minigames/hidden/LandscapeHook.h"
#include <utility>
#include <vector>
#include "platform/hgeSprite.h"
#include "MapTestEnv.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;

class Landscape : public MapEnv {};

// Sites outside 1..5 are drawn as site 1.
TEST_F(Landscape, EverySiteHasItsPicturesAndOthersAreNeptune)
{
    // The first and last bubble source of each site: period, x, y, depth, scale.
    struct Source {
        float period, x, y, depth, scale;
    };
    // The first and last sources stand for the whole list: the two between them are only counted.
    // Rows 0, 6 and 7 repeat row 1, which is how the fallback is checked.
    const struct {
        unsigned site;
        const char *bg, *fg;
        Source first, last;
    } cases[] = {
        {0, "LSNeptune", "FGNeptune", {0.5f, 50, 600, 3.0f, 1.2f}, {0.2f, 170, 300, 1.0f, 0.3f}},
        {1, "LSNeptune", "FGNeptune", {0.5f, 50, 600, 3.0f, 1.2f}, {0.2f, 170, 300, 1.0f, 0.3f}},
        {2, "LSShip", "FGShip", {0.2f, 50, 400, 1.0f, 0.5f}, {0.5f, 220, 440, 3.0f, 0.7f}},
        {3, "LSPergola", "FGPergola", {0.2f, 770, 370, 1.0f, 0.6f}, {0.5f, 30, 520, 3.0f, 1.0f}},
        {4, "LSColumns", "FGColumns", {0.2f, 750, 310, 3.0f, 0.6f}, {0.5f, 30, 520, 3.0f, 1.0f}},
        {5, "LSCastle", "FGCastle", {0.2f, 50, 400, 1.0f, 0.5f}, {0.5f, 220, 440, 3.0f, 0.8f}},
        {6, "LSNeptune", "FGNeptune", {0.5f, 50, 600, 3.0f, 1.2f}, {0.2f, 170, 300, 1.0f, 0.3f}},
        {7, "LSNeptune", "FGNeptune", {0.5f, 50, 600, 3.0f, 1.2f}, {0.2f, 170, 300, 1.0f, 0.3f}},
    };
    // Two fish of the first kind and the jellyfish swim in every landscape.
    SPlayerRecord* p = UsePlayer(5, 5);
    // All counts are cleared first, so the three creatures expected below can only come from the
    // two kinds set here: 2 + 1.
    for (int& f : p->fish)
        f = 0;
    p->fish[0] = 2;
    p->fish[9] = 1;
    // Indexed by site number, so it needs a slot for each of 0 to 7.
    HTEXTURE fgTex[8] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        EXPECT_STREQ(CLandscapeEntity::BackgroundName(c.site), c.bg);
        EXPECT_STREQ(CLandscapeEntity::ForegroundName(c.site), c.fg);
        CLandscapeEntity* ls = Add(new CLandscapeEntity(c.site));
        // The number is kept as given: site 6 shows the pictures of site 1 but its kind stays 6.
        EXPECT_EQ(ls->m_nKind, int(c.site));
        ASSERT_NE(ls->m_pForeground, nullptr);
        EXPECT_EQ(ls->m_pForeground->m_pParent, ls);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fX, 400);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fY, 300);
        // The sources in the table have depth 1 or 3, so the foreground at 2 lies between them.
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_fDepth, 2.0f);
        ASSERT_NE(ls->m_pForeground->m_pSprite, nullptr);
        fgTex[c.site] = ls->m_pForeground->m_pSprite->GetTexture();
        EXPECT_NE(fgTex[c.site], 0u);
        EXPECT_FLOAT_EQ(ls->m_pForeground->m_pSprite->GetWidth(), 800);
        std::vector<CBubbleEmitter*> sources;
        int creatures = 0;
        // Bubble sources and creatures share one child list and are told apart by type. The
        // sources keep their order in that list, which the comparison of the first and last relies
        // on.
        for (CEntity* child : ls->m_Children) {
            if (auto* b = dynamic_cast<CBubbleEmitter*>(child))
                sources.push_back(b);
            creatures += dynamic_cast<CAnimEntity*>(child) != nullptr;
        }
        EXPECT_EQ(creatures, 3);
        // This has to stop the test on a wrong count, since front() and back() of an empty vector
        // are undefined.
        ASSERT_EQ(sources.size(), 4u);
        for (auto [b, want] : {std::make_pair(sources.front(), c.first), std::make_pair(sources.back(), c.last)}) {
            EXPECT_FLOAT_EQ(b->m_fPeriod, want.period);
            EXPECT_FLOAT_EQ(b->m_fX, want.x);
            EXPECT_FLOAT_EQ(b->m_fY, want.y);
            EXPECT_FLOAT_EQ(b->m_fDepth, want.depth);
            EXPECT_FLOAT_EQ(b->m_fScaleX, want.scale);
            EXPECT_FLOAT_EQ(b->m_fScaleY, want.scale);
        }
    }
    // Equal textures show that the fallback really loads the picture of site 1, beyond returning
    // its name; site 2 must differ, or the comparison would prove nothing.
    EXPECT_EQ(fgTex[0], fgTex[1]);
    EXPECT_EQ(fgTex[7], fgTex[1]);
    EXPECT_NE(fgTex[2], fgTex[1]);
    // Two frames are run first so that a resource asked for only while updating or drawing is also
    // caught.
    eng->Step(2);
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(Landscape, TheHookMakesTheLandscapeOnceInstalled)
{
    // The hook is a global shared with other tests in the same program, so its value is kept and
    // put back at the end.
    auto saved = g_pfnCreateLandscape;
    // Cleared so that the check below can pass only through the install call, not through an
    // earlier one.
    g_pfnCreateLandscape = nullptr;
    InstallLandscapeMaker();
    ASSERT_NE(g_pfnCreateLandscape, nullptr);
    CEntity* made = g_pfnCreateLandscape(3);
    // The hook returns a plain CEntity, so the cast is what proves that a landscape was made.
    auto* ls = dynamic_cast<CLandscapeEntity*>(made);
    ASSERT_NE(ls, nullptr);
    EXPECT_EQ(ls->m_nKind, 3);
    Add(made);
    g_pfnCreateLandscape = saved;
}

}  // namespace
