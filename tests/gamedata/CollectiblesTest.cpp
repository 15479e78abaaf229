// Landing every collectible in flight at once.
#include "match3/ArtefactEntity.h"
#include "framework/CountBase.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "GameDataTestUtil.h"

using namespace CORVFramework;

TEST(Collectibles, CommitLandsEachOnceAndEmptiesTheList) {
    CGameData& gd = g_GameData;  // the collectibles work on the game's own data
    // The progress is global and outlives this test, so it is copied here and put back at the end.
    const SProgressRecord saved = gd.m_Progress;
    const int liveBefore = g_LiveObjectCount;
    {
        CEngine engine;
        engine.m_pEntityManager = new CEntityManager();
        gd.m_Progress = SProgressRecord();
        gd.m_Progress.lives = 2;
        // Each entity goes into both the manager and the list of collectibles in flight, and the
        // same pointer is returned for the checks.
        auto launch = [&](int kind, const char* sprite) {
            CArtefactEntity* e = new CArtefactEntity(hgeVector(0, 0), hgeVector(200, 0), kind, sprite);
            engine.m_pEntityManager->Add(e);
            gd.m_ArtefactEntities.push_back(e);
            return e;
        };
        CArtefactEntity* heart = launch(BONUS_LIFE, "HeartBig");
        CArtefactEntity* jewel1 = launch(BONUS_JEWEL_1, "Jewel01");
        CArtefactEntity* jewel4 = launch(BONUS_JEWEL_4, "Jewel04");
        CArtefactEntity* landed = launch(BONUS_JEWEL_2, "Jewel02");
        landed->Arrive();  // already landed, its trail still fading
        EXPECT_EQ(gd.m_Progress.score, 150);

        gd.CommitArtefactEntities();
        EXPECT_EQ(gd.m_Progress.lives, 3);
        // The 150 from the jewel landed by hand appears once: the commit adds only 100 and 250 for
        // the other two jewels, while the heart raises lives from 2 to 3.
        EXPECT_EQ(gd.m_Progress.score, 150 + 100 + 250);
        EXPECT_TRUE(gd.m_ArtefactEntities.empty());
        // These reads rely on the commit leaving the entities allocated, marked as no longer alive
        // but not yet deleted.
        for (CArtefactEntity* e : {heart, jewel1, jewel4, landed}) {
            EXPECT_TRUE(e->m_bArrived);
            EXPECT_FALSE(e->IsAlive());
        }
        gd.CommitArtefactEntities();  // nothing left in flight: nothing changes
        EXPECT_EQ(gd.m_Progress.score, 500);
    }
    EXPECT_TRUE(gd.m_ArtefactEntities.empty());
    // Compared after the inner scope has destroyed the engine and with it the entities.
    EXPECT_EQ(g_LiveObjectCount, liveBefore);
    gd.m_Progress = saved;
}
