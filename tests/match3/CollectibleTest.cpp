// Collectibles: bonus names, the flight to the panel, the effect of each kind,
// artefact parts running out, and the collectible's life on the flying list.
#include <cmath>
#include "framework/AnimationEffector.h"
#include "match3/ArtefactEntity.h"
#include "FieldTestEnv.h"
#include "framework/ParticleEntity.h"

using namespace CORVFramework;
using namespace fieldtest;

namespace {

class CollectibleTest : public FieldEnv {
protected:
    void SetUp() override {
        FieldEnv::SetUp();
        field = Add(new TestField(&rec));
        field->SetPos(250.0f, 25.0f);
        source = Add(new CEntity);
        source->SetParent(field);
    }
    // The source at a screen position.
    CEntity* At(float x, float y) {
        source->SetPos(x - field->GetAbsX(), y - field->GetAbsY());
        return source;
    }
    // An artefact of `parts` parts at (100, 150); the first `placed` ones on the panel.
    void MakeArtefact(int parts, int placed) {
        SArtefactRecord a;
        a.name = "Art01";
        a.x = 100.0f;
        a.y = 150.0f;
        for (int i = 0; i < parts; ++i) {
            SArtefactPartRecord p;
            p.texture = "Art01Part" + std::to_string(i);
            p.x = 5.0f * i;
            p.y = -3.0f * i;
            p.placed = i < placed;
            a.parts.push_back(p);
        }
        data->m_Artefacts.push_back(a);
        data->m_nCurrentArtefact = (int)data->m_Artefacts.size();
        data->m_Progress.partsPlaced = placed;
    }
    // Frames until every collectible has landed and left the list.
    int RunUntilListEmpty(float dt = 0.01f, int limit = 3000) {
        int frames = 0;
        while (!data->m_ArtefactEntities.empty() && frames < limit) {
            Tick(1, dt);
            ++frames;
        }
        return frames;
    }

    Recorder rec;
    TestField* field = nullptr;
    CEntity* source = nullptr;
};

TEST(BonusNames, ExactAndCaseSensitive) {
    struct Case {
        const char* name;
        int kind;
    } cases[] = {
        {"artefact", BONUS_ARTEFACT}, {"life", BONUS_LIFE}, {"puzzle", BONUS_PUZZLE},
        {"jewel_01", BONUS_JEWEL_1}, {"jewel_07", BONUS_JEWEL_7}, {"fish_01", BONUS_FISH_1},
        {"fish_10", BONUS_FISH_10}, {"Life", BONUS_NONE}, {"jewel_08", BONUS_NONE},
        {"jewel_1", BONUS_NONE}, {"fish_11", BONUS_NONE}, {"life ", BONUS_NONE}, {"", BONUS_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(CFieldScreen::BonusKindFromName(c.name), c.kind) << '"' << c.name << '"';
}

TEST_F(CollectibleTest, JewelLandsOnTheCoinAfterItsFlightTime) {
    // 200 pixels straight from the coin symbol at (65, 505).
    UseSounds({"JwlFind", "JwlInpos"});
    CArtefactEntity* jewel = field->SpawnCollectible(At(265.0f, 505.0f), BONUS_JEWEL_4);
    ASSERT_NE(jewel, nullptr);
    EXPECT_EQ(Played(), std::set<std::string>{"JwlFind"});
    ASSERT_EQ(data->m_ArtefactEntities, std::vector<CArtefactEntity*>{jewel});
    EXPECT_EQ(jewel->GetEffectiveLayer(), 15.0f);
    EXPECT_EQ(jewel->m_sSprite, "Jewel04");
    EXPECT_FLOAT_EQ(jewel->GetAbsX(), 265.0f);  // pops up where the stone was
    EXPECT_FLOAT_EQ(jewel->GetAbsY(), 505.0f);

    const float dt = 0.001f;
    float t = 0.0f;
    while (!jewel->m_bArrived && t < 5.0f) {
        Tick(1, dt);
        t += dt;
    }
    EXPECT_NEAR(t, 0.8f + 200.0f / 350.0f, 0.003f);
    EXPECT_NEAR(jewel->GetAbsX(), 65.0f, 0.01f);
    EXPECT_NEAR(jewel->GetAbsY(), 505.0f, 0.01f);
    EXPECT_EQ(data->m_Progress.score, 250);
    EXPECT_EQ(Played(), std::set<std::string>{"JwlInpos"});

    RunUntilListEmpty();
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
    EXPECT_EQ(data->m_Progress.score, 250);
}

TEST_F(CollectibleTest, EachKindHasItsEffectAndSounds) {
    UseSounds({"JwlFind", "JwlInpos", "PzlFind", "PzlInpos", "LifFind", "LifInpos", "ArtFind", "ArtInpos"});
    MakeArtefact(6, 2);
    struct Case {
        int kind;
        int score, pieces, lives, parts;  // changes
        const char *find, *land;
    } cases[] = {
        {BONUS_JEWEL_1, 100, 0, 0, 0, "JwlFind", "JwlInpos"}, {BONUS_JEWEL_2, 150, 0, 0, 0, "JwlFind", "JwlInpos"},
        {BONUS_JEWEL_3, 200, 0, 0, 0, "JwlFind", "JwlInpos"}, {BONUS_JEWEL_4, 250, 0, 0, 0, "JwlFind", "JwlInpos"},
        {BONUS_JEWEL_5, 300, 0, 0, 0, "JwlFind", "JwlInpos"}, {BONUS_JEWEL_6, 350, 0, 0, 0, "JwlFind", "JwlInpos"},
        {BONUS_JEWEL_7, 400, 0, 0, 0, "JwlFind", "JwlInpos"}, {BONUS_PUZZLE, 0, 1, 0, 0, "PzlFind", "PzlInpos"},
        {BONUS_LIFE, 0, 0, 1, 0, "LifFind", "LifInpos"},      {BONUS_ARTEFACT, 0, 0, 0, 1, "ArtFind", "ArtInpos"},
        {BONUS_NONE, 0, 0, 0, 0, nullptr, nullptr},
    };
    auto only = [](const char* name) { return name ? std::set<std::string>{name} : std::set<std::string>{}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const SProgressRecord before = data->m_Progress;
        CArtefactEntity* e = Add(new CArtefactEntity(hgeVector(0, 0), hgeVector(10, 0), c.kind, ""));
        EXPECT_EQ(Played(), only(c.find));
        e->Arrive();
        EXPECT_EQ(Played(), only(c.land));
        e->Arrive();  // landing twice counts once, silently
        EXPECT_EQ(Played(), only(nullptr));
        EXPECT_TRUE(e->m_bArrived);
        EXPECT_EQ(data->m_Progress.score - before.score, c.score);
        EXPECT_EQ(data->m_Progress.puzzlePieces - before.puzzlePieces, c.pieces);
        EXPECT_EQ(data->m_Progress.lives - before.lives, c.lives);
        EXPECT_EQ(data->m_Progress.partsPlaced - before.partsPlaced, c.parts);
        e->Kill();
    }
}

// Quitting to the menu lands what still flies; what had already landed by
// itself (trail still fading) is not counted again.
TEST_F(CollectibleTest, CommitAndSelfLandingCountOnce) {
    CArtefactEntity* first = field->SpawnCollectible(At(100.0f, 505.0f), BONUS_JEWEL_1);
    ASSERT_NE(first, nullptr);
    while (!first->m_bArrived) Tick(1, 0.01f);
    ASSERT_EQ(data->m_Progress.score, 100);

    ASSERT_NE(field->SpawnCollectible(At(600.0f, 100.0f), BONUS_JEWEL_3), nullptr);
    ASSERT_NE(field->SpawnCollectible(At(600.0f, 100.0f), BONUS_LIFE), nullptr);
    Tick(10, 0.01f);
    data->CommitArtefactEntities();
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
    EXPECT_EQ(data->m_Progress.score, 300);
    EXPECT_EQ(data->m_Progress.lives, 1);

    Tick(300, 0.01f);  // the killed collectibles go without landing again
    EXPECT_EQ(data->m_Progress.score, 300);
    EXPECT_EQ(data->m_Progress.lives, 1);
}

TEST_F(CollectibleTest, ArtefactPartsRunOut) {
    MakeArtefact(6, 5);
    CArtefactEntity* part = field->SpawnCollectible(At(400.0f, 300.0f), BONUS_ARTEFACT);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->m_sSprite, "Art01Part5");
    EXPECT_TRUE(data->m_Artefacts[0].parts[5].placed);  // marked at launch
    EXPECT_EQ(field->SpawnCollectible(At(400.0f, 300.0f), BONUS_ARTEFACT), nullptr);
    EXPECT_EQ(data->m_ArtefactEntities.size(), 1u);

    while (!part->m_bArrived) Tick(1, 0.01f);
    // Flown to its place in the picture.
    EXPECT_NEAR(part->GetAbsX(), 100.0f + 25.0f, 0.01f);
    EXPECT_NEAR(part->GetAbsY(), 150.0f - 15.0f, 0.01f);
    EXPECT_EQ(data->m_Progress.partsPlaced, 6);

    // A part that lands on a finished artefact changes nothing.
    CArtefactEntity* extra = Add(new CArtefactEntity(hgeVector(0, 0), hgeVector(0, 0), BONUS_ARTEFACT, ""));
    extra->Arrive();
    EXPECT_EQ(data->m_Progress.partsPlaced, 6);
    extra->Kill();

    // No artefact current: nothing to release.
    data->m_nCurrentArtefact = 0;
    data->m_Artefacts[0].parts[5].placed = 0;
    data->m_Progress.partsPlaced = 0;
    EXPECT_EQ(field->SpawnCollectible(At(400.0f, 300.0f), BONUS_ARTEFACT), nullptr);
    RunUntilListEmpty();
}

// A trail that has no particles (a missing preset, or one that ran dry) must not
// end the collectible before it lands: the bonus would be lost.
TEST_F(CollectibleTest, DeadTrailDoesNotLoseTheBonus) {
    CArtefactEntity* heart = new CArtefactEntity(hgeVector(300, 300), hgeVector(-185, 370), BONUS_LIFE, "HeartBig");
    heart->SetParent(field);
    heart->AttachTrail("data\\Particle\\no_such_trail.psi", "Part02");
    Add(heart);
    data->m_ArtefactEntities.push_back(heart);

    int frames = 0;
    while (!heart->m_bArrived && frames < 1000) {
        Tick(1, 0.01f);
        ++frames;
        if (!heart->m_bArrived) {
            ASSERT_FALSE(heart->m_bDead) << "gone at frame " << frames << " before landing";
        }
    }
    EXPECT_EQ(data->m_Progress.lives, 1);
    EXPECT_TRUE(data->m_ArtefactEntities.empty());  // landed, nothing left to fade
    Tick(2, 0.01f);
    EXPECT_EQ(data->m_Progress.lives, 1);
}

// A stopped flight counts as ended: the collectible lands where it is, once.
TEST_F(CollectibleTest, StoppedFlightLandsOnce) {
    CArtefactEntity* piece = field->SpawnCollectible(At(500.0f, 300.0f), BONUS_PUZZLE);
    ASSERT_NE(piece, nullptr);
    Tick(20, 0.01f);
    piece->StopFlight();
    EXPECT_EQ(piece->m_pFlight, nullptr);
    EXPECT_EQ(piece->m_pTrail, nullptr);
    EXPECT_TRUE(piece->IsFlightOver());
    Tick(3, 0.01f);
    EXPECT_EQ(data->m_Progress.puzzlePieces, 1);
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
}

// However a collectible ends, it leaves the flying list; a stale entry would
// keep the next level from ever being decided.
TEST_F(CollectibleTest, DestroyedWithItsFieldLeavesTheList) {
    ASSERT_NE(field->SpawnCollectible(At(500.0f, 300.0f), BONUS_JEWEL_5), nullptr);
    ASSERT_EQ(field->SpawnCollectible(At(520.0f, 300.0f), BONUS_ARTEFACT), nullptr);  // none current
    Tick(5, 0.01f);
    ASSERT_EQ(data->m_ArtefactEntities.size(), 1u);
    field->Kill();
    Tick(3, 0.01f);
    EXPECT_TRUE(data->m_ArtefactEntities.empty());
    EXPECT_EQ(data->m_Progress.score, 0);  // it died before landing
}

TEST_F(CollectibleTest, CreatureIsCountedAtOnce) {
    static std::vector<std::vector<float>> found;
    found.clear();
    g_pfnCreatureFound = [](int kind, float x, float y) { found.push_back({(float)kind, x, y}); };

    EXPECT_EQ(field->SpawnCollectible(At(320.0f, 240.0f), BONUS_FISH_3), nullptr);
    EXPECT_EQ(data->m_Progress.fish[2], 1);
    // Kind 2 holds at most one: the counter stays, the window still opens.
    EXPECT_EQ(field->SpawnCollectible(At(330.0f, 250.0f), BONUS_FISH_3), nullptr);
    EXPECT_EQ(data->m_Progress.fish[2], 1);
    EXPECT_EQ(field->SpawnCollectible(At(330.0f, 250.0f), BONUS_FISH_10), nullptr);
    EXPECT_EQ(data->m_Progress.fish[9], 1);
    const std::vector<std::vector<float>> expected = {{2, 320, 240}, {2, 330, 250}, {9, 330, 250}};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(data->m_ArtefactEntities.empty());

    g_pfnCreatureFound = nullptr;  // nothing to open: only counted
    EXPECT_EQ(field->SpawnCollectible(At(330.0f, 250.0f), BONUS_FISH_1), nullptr);
    EXPECT_EQ(data->m_Progress.fish[0], 1);
    EXPECT_EQ(field->SpawnCollectible(At(330.0f, 250.0f), BONUS_NONE), nullptr);
}

}  // namespace
