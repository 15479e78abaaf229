// The flames, thrown stars, spirals and delayed strikes on a frozen board:
// what they strike, when, and that they end by themselves.
#include <cmath>
#include <typeinfo>
#include "framework/AnimationEffector.h"
#include "MagicTestEnv.h"
#include "platform/TestControl.h"

using namespace CORVFramework;
using namespace magictest;

namespace {

// The tests launch an effect on a board where nothing falls or refills, advance it by whole
// frames, then check the tiles' strike log or the effect's own state. Freeze() has to follow
// MakeBoard(): it builds the bar on that board and resets the clock that stamps the strikes.
class MagicProjectilesTest : public MagicEnv {
protected:
    CFlame* NewFlame(int col, int row, char dir) {
        CFlame* flame = new CFlame(col, row, 50.0f, dir);
        flame->SetParent(board);
        flame->SetLayer(25.0f);
        return Add(flame);
    }
};

const float kFrame = 1.0f / 60;

TEST_F(MagicProjectilesTest, AFlameStrikesEveryCellFromItsStartToTheEdge) {
    const struct {
        int col, row;
        char dir;
        std::vector<std::string> struck;
        float lastTime;
    } cases[] = {
        {2, 0, 'R', {"2,0", "3,0", "4,0", "5,0"}, 0.5f},
        {3, 0, 'L', {"3,0", "2,0", "1,0", "0,0"}, 0.5f},
        {4, 0, 'U', {"4,0"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        // The log outlives a case, and StrikeTime() returns the first match, so a "3,0" left by
        // the first case would give the second a wrong time.
        strikes.clear();
        MakeBoard(6, 1, "000000", "ABABAB");
        Freeze();
        NewFlame(c.col, c.row, c.dir);
        Run(1.0f);
        EXPECT_EQ(StruckTags(), c.struck);
        // One frame late per cell: the mover reports each arrival a frame after it.
        EXPECT_NEAR(StrikeTime(c.struck.back()), c.lastTime, (c.struck.size() + 0.5f) * kFrame);
        Run(1.0f);
        EXPECT_TRUE(Live<CFlame>().empty());
        // Let the killed board go before the next case builds its own.
        board->Kill();
        Run(0.1f);
    }
}

TEST_F(MagicProjectilesTest, AStoppedFlameStrikesATileThatArrivesOnItsCell) {
    MakeBoard(2, 1, "00", ".A");
    Freeze();
    // On a one-row board an upward flame has nowhere to go and rests on its start cell, which is
    // still empty here.
    NewFlame(0, 0, 'U');
    Run(2 * kFrame);
    EXPECT_TRUE(strikes.empty());
    PlaceTile(0, 0, 'B');
    Run(2 * kFrame);
    EXPECT_EQ(StruckTags(), std::vector<std::string>{"0,0"});
}

TEST_F(MagicProjectilesTest, AThrownStarFliesThreeMillisecondsAPixelAndStrikesOnArrival) {
    const struct {
        int from, to;
        float holderAngle;
    } cases[] = {{0, 4, 0.0f}, {4, 0, -3.14f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        strikes.clear();
        hgeTest::SeedAll(3);
        MakeBoard(5, 1, "00000", "AAAAA");
        Freeze();
        CItemEntity* from = board->GetItem(c.from, 0);
        CItemEntity* to = board->GetItem(c.to, 0);
        // Four cells of 50 pixels are 200 pixels; at 3 ms each the flight takes 0.6 s.
        board->LaunchProjectile(from, to);
        std::vector<CParabolaEntity*> stars = Live<CParabolaEntity>();
        ASSERT_EQ(stars.size(), 1u);
        CParabolaEntity* star = stars[0];
        EXPECT_FLOAT_EQ(star->m_fFlightTime, 0.6f);
        ASSERT_NE(star->m_pParent, nullptr);
        EXPECT_FLOAT_EQ(star->m_pParent->m_fAngle, c.holderAngle);

        Run(0.3f);
        EXPECT_TRUE(strikes.empty());
        // The star hangs under a turned holder, so its own x is not comparable between the two
        // directions; the absolute x less the board's is.
        const float halfway = star->GetAbsX() - board->GetAbsX();
        EXPECT_NEAR(halfway, 100.0f, 8.0f);  // between the two, whichever way it flies
        // Now 0.7 s in all, just past the arrival at 0.6 s.
        Run(0.4f);
        const std::string target = std::to_string(c.to) + ",0";
        EXPECT_EQ(StruckTags(), std::vector<std::string>{target});
        EXPECT_NEAR(StrikeTime(target), 0.6f, 1.5f * kFrame);

        // The star and its holder go once the trail has faded.
        Run(3.0f);
        EXPECT_TRUE(Live<CParabolaEntity>().empty());
        // typeid compares the exact class, so the board and tiles, which derive from CEntity, pass
        // and a plain CEntity fails.
        for (CEntity* e : Live<CEntity>()) EXPECT_NE(typeid(*e), typeid(CEntity));  // the holder
        board->Kill();
        Run(0.1f);
    }
}

TEST_F(MagicProjectilesTest, ASweepReachesItsTargetsEvenlyAndEndsWithItsTrail) {
    MakeBoard(3, 1, "000", "ABC");
    Freeze();
    // The order is deliberately not left to right: the keys must follow the list, giving x = 100,
    // 0, 50.
    std::vector<CEntity*> targets = {board->GetItem(2, 0), board->GetItem(0, 0), board->GetItem(1, 0)};
    CSpiralEntity* sweep = new CSpiralEntity(3.0f, targets);
    sweep->SetParent(board);
    sweep->SetTrail("data\\Particle\\trail03.psi", "Part02");
    Add(sweep);
    const auto& keys = sweep->m_pPath->m_Tracks[TRACK_X - 1];
    ASSERT_EQ(keys.size(), 3u);
    // Even in time, not in speed: the 100-pixel leg and the 50-pixel leg both take 0.75 s.
    const float times[3] = {0, 0.75f, 1.5f}, xs[3] = {100, 0, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(keys[size_t(i)]->time, times[i]);
        EXPECT_FLOAT_EQ(keys[size_t(i)]->value, xs[i]);
    }
    // Just past the last key at 1.5 s: the path is done, but the trail still keeps the sweep
    // alive.
    Run(1.6f);
    EXPECT_FALSE(sweep->m_bDead);
    EXPECT_FLOAT_EQ(sweep->m_fX, 50.0f);  // resting on the last target
    Run(3.0f);
    EXPECT_TRUE(Live<CSpiralEntity>().empty());

    // Without targets or trail there is nothing to wait for.
    CSpiralEntity* empty = Add(new CSpiralEntity(3.0f, {}));
    empty->SetParent(board);
    Run(2 * kFrame);
    EXPECT_TRUE(Live<CSpiralEntity>().empty());
}

TEST_F(MagicProjectilesTest, ADelayedStrikeOfNoTimeComesInItsFirstUpdate) {
    MakeBoard(1, 1, "0", "A");
    Freeze();
    CKillItemEffector* strike = new CKillItemEffector(0);
    // The parent is the tile to be struck, so it is set before the effector gets its first update.
    strike->SetParent(board->GetItem(0, 0));
    Add(strike);
    Run(kFrame);  // taken in by the entity manager
    EXPECT_TRUE(strikes.empty());
    Run(kFrame);
    EXPECT_EQ(StruckTags(), std::vector<std::string>{"0,0"});
    EXPECT_TRUE(strike->m_bDead);
}

}  // namespace
