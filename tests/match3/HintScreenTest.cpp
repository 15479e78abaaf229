// The hint window: where it opens, where its arrows point, and how it closes.
#include <algorithm>
#include <cmath>
#include "framework/ButtonEntity.h"
#include "FieldTestEnv.h"
#include "match3/HintScreen.h"
#include "framework/ScreenEntity.h"
#include "platform/TestControl.h"
#include "framework/WindowEntity.h"

using namespace CORVFramework;
using namespace fieldtest;

namespace {

TEST(HintPlacement, FarthestCornerFromTheTargets) {
    struct Case {
        float t1x, t1y, t2x, t2y;
        float x, y;
    } cases[] = {
        {55, 333, 0, 0, 600, 150},    // the panel's clock: 54514, 330514, 34714, 310714
        {400, 560, 0, 0, 200, 150},   // a tie between the top two goes to the first
        {100, 300, 700, 300, 200, 150},  // equal sums everywhere
        {610, 140, 0, 0, 200, 450},
        {250, 500, 0, 0, 600, 150},
        {650, 420, 640, 500, 200, 150},
    };
    for (const Case& c : cases) {
        const float t1[2] = {c.t1x, c.t1y}, t2[2] = {c.t2x, c.t2y};
        float x = -1, y = -1;
        CHintScreen::ChoosePosition(t1, t2, &x, &y);
        EXPECT_EQ(x, c.x) << c.t1x << "," << c.t1y;
        EXPECT_EQ(y, c.y) << c.t1x << "," << c.t1y;
    }
}

// The head's tip is on the target and the head points away from the box: its
// base lies 28 px back towards the box centre, where the shaft ends.
TEST(HintArrow, PointsAtItsTargetInEveryDirection) {
    const float wx = 400, wy = 300;
    struct Case {
        const char* where;
        float tx, ty;
    } cases[] = {
        {"right", 650, 300}, {"left", 150, 300}, {"above", 400, 60},
        {"below", 400, 560}, {"down-left", 180, 520}, {"up-right", 700, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const SArrowLayout a = CHintScreen::LayoutArrow(wx, wy, c.tx, c.ty);
        EXPECT_EQ(a.headX, c.tx);
        EXPECT_EQ(a.headY, c.ty);
        const float dist = std::hypot(c.tx - wx, c.ty - wy);
        const float ux = (c.tx - wx) / dist, uy = (c.ty - wy) / dist;
        // The sprites' x axis turned clockwise by the angle, as the renderer turns them.
        EXPECT_NEAR(std::cos(a.angle), ux, 1e-4f);
        EXPECT_NEAR(std::sin(a.angle), uy, 1e-4f);
        const float baseX = a.headX - 28 * std::cos(a.angle), baseY = a.headY - 28 * std::sin(a.angle);
        EXPECT_NEAR(std::hypot(baseX - wx, baseY - wy), dist - 28, 1e-2f);

        EXPECT_NEAR(a.shaftX, wx + 100 * ux, 1e-3f);
        EXPECT_NEAR(a.shaftY, wy + 100 * uy, 1e-3f);
        ASSERT_TRUE(a.drawShaft);
        const float len = 36 * a.shaftScale;
        EXPECT_NEAR(a.shaftX + len * std::cos(a.angle), baseX, 1e-2f);
        EXPECT_NEAR(a.shaftY + len * std::sin(a.angle), baseY, 1e-2f);
    }
    // Too close for a shaft: 120 - 100 - 28 < 0; inside the start circle neither.
    EXPECT_FALSE(CHintScreen::LayoutArrow(wx, wy, wx + 120, wy).drawShaft);
    EXPECT_FALSE(CHintScreen::LayoutArrow(wx, wy, wx, wy - 40).drawShaft);
    EXPECT_TRUE(CHintScreen::LayoutArrow(wx, wy, wx, wy - 130).drawShaft);
}

// A screen below the hint that notes when it is active.
struct BelowScreen : public CScreenEntity {
    BelowScreen() : CScreenEntity("Below") {}
    void OnActivate() override { ++activations; active = true; }
    void OnDeactivate() override { active = false; }
    int activations = 0;
    bool active = false;
};

class HintScreenTest : public FieldEnv {
protected:
    void SetUp() override {
        FieldEnv::SetUp();
        below = new BelowScreen;
        em->PushScreen(below);
        Add(below);
    }
    CHintScreen* Open(float tx, float ty) {
        const float t1[2] = {tx, ty}, t2[2] = {0, 0};
        CHintScreen* hint = new CHintScreen("HintScreen", t1, t2);
        hint->m_TextKeys.push_back("HELP_TIME");
        hint->SetLayer(50.0f);
        return Add(hint);
    }
    bool Alive(CEntity* e) { return std::find(em->m_Entities.begin(), em->m_Entities.end(), e) != em->m_Entities.end(); }
    bool Frames(int n) { return eng->Step(n); }

    BelowScreen* below = nullptr;
};

TEST_F(HintScreenTest, EnterOrOkClosesAndReactivatesTheScreenBelow) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Enter" : "OK");
        CHintScreen* hint = Open(55, 333);
        EXPECT_FALSE(below->active);
        EXPECT_EQ(em->m_Screens.back(), hint);
        EXPECT_EQ(hint->m_pWindow->GetAbsX(), 600.0f);
        EXPECT_EQ(hint->m_pWindow->GetAbsY(), 150.0f);
        ASSERT_TRUE(Frames(40));  // faded in
        EXPECT_EQ(hint->m_fAlpha, 1.0f);

        const int before = below->activations;
        if (way == 0) {
            hgeTest::PushKey(HGEK_ENTER, true);
            hgeTest::PushKey(HGEK_ENTER, false);
        } else {
            const float bx = hint->m_pOkButton->GetAbsX(), by = hint->m_pOkButton->GetAbsY();
            EXPECT_EQ(bx, 600.0f);
            EXPECT_EQ(by, 215.0f);
            hgeTest::PushMouseMove(bx, by);
            ASSERT_TRUE(Frames(1));
            hgeTest::PushMouseButton(HGEK_LBUTTON, true);
            hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        }
        ASSERT_TRUE(Frames(1));
        EXPECT_TRUE(below->active);
        EXPECT_EQ(below->activations, before + 1);
        EXPECT_EQ(em->m_Screens.back(), below);
        ASSERT_TRUE(Frames(40));  // faded out and gone
        EXPECT_FALSE(Alive(hint));
    }
}

// A hint closed in the frame it opened, before it faded in at all, still goes.
TEST_F(HintScreenTest, ClosedBeforeItFadedInStillGoes) {
    CHintScreen* hint = Open(400, 560);
    hint->OnButtonPressed("OK");
    EXPECT_EQ(em->m_Screens.back(), below);
    ASSERT_TRUE(Frames(3));
    EXPECT_FALSE(Alive(hint));
}

// A hint that dies with its parent while open leaves the screen stack.
TEST_F(HintScreenTest, DyingWithItsParentLeavesTheStack) {
    CEntity* parent = Add(new CEntity);
    CHintScreen* hint = Open(400, 560);
    hint->SetParent(parent);
    ASSERT_TRUE(Frames(2));
    parent->Kill();
    ASSERT_TRUE(Frames(40));
    EXPECT_FALSE(Alive(hint));
    ASSERT_FALSE(em->m_Screens.empty());
    EXPECT_EQ(em->m_Screens.back(), below);
}

// Drawn through the real renderer: the head's tip is on the target, whichever
// side of the box the target is.
TEST_F(HintScreenTest, ArrowHeadEndsOnTheTarget) {
    struct Case {
        const char* where;
        float tx, ty;
    } cases[] = {{"above", 600, 20}, {"below", 200, 560}, {"left", 30, 150}, {"right", 780, 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CHintScreen* hint = Open(c.tx, c.ty);
        ASSERT_TRUE(Frames(40));
        const float wx = hint->m_pWindow->GetAbsX(), wy = hint->m_pWindow->GetAbsY();
        const float d = std::hypot(c.tx - wx, c.ty - wy), ux = (c.tx - wx) / d, uy = (c.ty - wy) / d;
        auto at = [&](float back) {
            return eng->Pixel((int)std::lround(c.tx - back * ux), (int)std::lround(c.ty - back * uy));
        };
        EXPECT_NE(at(6) & 0xFFFFFF, 0u) << "no head just inside the tip";
        EXPECT_NE(at(20) & 0xFFFFFF, 0u) << "no head behind the tip";
        EXPECT_EQ(at(-5) & 0xFFFFFF, 0u) << "drawn past the target";
        hint->m_pOkButton->OnLeftButton(true);  // close, as OK does
        ASSERT_TRUE(Frames(40));
        EXPECT_FALSE(Alive(hint));
    }
}

}  // namespace
