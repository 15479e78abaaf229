// The engine's random generator and the fixed seeds of the test control.
#include <climits>
#include <cstdlib>
#include "support/EngineTestEnv.h"

namespace {

// Draws long runs from the engine's generator and checks their range and spread, then reseeds and
// compares whole sequences to show that equal seeds repeat.
class RandomTest : public EngineTestEnv {};

TEST_F(RandomTest, IntegersStayWithinInclusiveBoundsAndReachBoth)
{
    struct Case {
        int a, b;
    } cases[] = {{1, 6}, {-3, 3}, {5, 5}, {10, 1}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        bool sawLo = false, sawHi = false;
        for (int i = 0; i < 2000; ++i) {
            int v = hge->Random_Int(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sawLo |= v == lo;
            sawHi |= v == hi;
        }
        // Only narrow ranges can be expected to reach both ends in 2000 draws; widening to int64_t
        // keeps INT_MAX - INT_MIN from overflowing.
        if (int64_t(hi) - lo < 100) {
            EXPECT_TRUE(sawLo);
            EXPECT_TRUE(sawHi);
        }
    }
}

TEST_F(RandomTest, FloatsStayWithinBoundsAndZeroRangeGivesItsValue)
{
    EXPECT_EQ(hge->Random_Float(0, 0), 0.0f);
    EXPECT_EQ(hge->Random_Float(2.5f, 2.5f), 2.5f);
    double sum = 0;
    for (int i = 0; i < 4000; ++i) {
        float v = hge->Random_Float(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        sum += v;
    }
    // The mean of 4000 draws over a width of 4 strays by about 0.018 (4 / sqrt(12) / sqrt(4000)),
    // so 0.1 leaves ample room.
    EXPECT_NEAR(sum / 4000, 1.0, 0.1);  // uniform: the mean is the middle
}

TEST_F(RandomTest, SeedsRepeatSequencesAndTheTestSeedFixesTheClockSeed)
{
    auto draw = [&] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(hge->Random_Int(0, 1000000));
        return v;
    };
    hge->Random_Seed(42);
    std::vector<int> a = draw();
    hge->Random_Seed(42);
    EXPECT_EQ(draw(), a);
    hge->Random_Seed(43);
    EXPECT_NE(draw(), a);

    // Under the test control, seeding "from the clock" gives the fixed seed every time.
    hgeTest::SeedAll(7);
    // Both rounds take rand() first and the engine's draws after, so that each value is compared
    // with its counterpart from the same point.
    int r1 = std::rand();
    hge->Random_Seed(0);
    std::vector<int> b = draw();
    hgeTest::SeedAll(7);
    EXPECT_EQ(std::rand(), r1);
    hge->Random_Seed(0);
    EXPECT_EQ(draw(), b);
}

}  // namespace
