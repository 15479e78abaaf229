// Swimming creatures, bubbles and the main-menu background: where creatures
// start and which way they swim, how they flee the cursor, where they come
// back in, how bubbles rise, and how many creatures a profile shows.
#include <cmath>
#include <map>
#include <vector>
#include "DialogTestEnv.h"
#include "framework/AnimEntity.h"
#include "framework/SpriteEntity.h"
#include "game/BubbleEmitter.h"
#include "game/Creatures.h"
#include "game/MenuBGScreen.h"
#include "platform/hgeAnimation.h"

using namespace dialogtest;

namespace {

const float PI = 3.14159265f;
const float DT = 1.0f / 60.0f;

class CreatureTest : public DialogEnv {
protected:
    void SetUp() override {
        DialogEnv::SetUp();
        hgeTest::SeedAll(7);
        scene = Add(new CEntity());
        CursorAt(-1000, -1000);
    }
    // Update passes only, with the cursor where the test puts it.
    void Tick(int n = 1, float dt = DT) {
        for (int i = 0; i < n; ++i) em->Update(dt);
    }
    void CursorAt(float x, float y) {
        eng->m_fMouseX = x;
        eng->m_fMouseY = y;
    }
    template <class Mover>
    static Mover* MoverOf(CEntity* creature) {
        for (CEntity* c : creature->m_Children)
            if (Mover* m = dynamic_cast<Mover*>(c)) return m;
        return nullptr;
    }
    CEntity* scene = nullptr;
};

TEST_F(CreatureTest, StartOffScreenAndSwimIn) {
    for (int i = 0; i < 40; ++i) {
        const unsigned kind = i % 2 ? 0 : CREATURE_MEDUSA;
        CAnimEntity* c = CreateFish(scene, kind);
        const float s = c->m_fScaleX - (kind == CREATURE_MEDUSA ? 0.4f : 0.6f);
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 0.6f);
        EXPECT_EQ(c->m_fScaleY, c->m_fScaleX);
        EXPECT_FALSE(c->m_fDepth >= 2.0f && c->m_fDepth < 2.1f) << c->m_fDepth;
        ASSERT_NE(c->m_pAnimation, nullptr);
        EXPECT_TRUE(c->m_pAnimation->IsPlaying());
        const float x = c->m_fX, y = c->m_fY;
        Tick(2);  // taken in, then the first movement

        if (kind == CREATURE_MEDUSA) {
            CMedusa* m = MoverOf<CMedusa>(c);
            ASSERT_NE(m, nullptr);
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 800.0f);
            ASSERT_TRUE(y <= 0.0f || y >= 600.0f) << y;
            EXPECT_EQ(m->m_fSpeed, 20.0f);
            const float toward = y < 0 ? -PI / 2 : PI / 2;  // down from above, up from below
            EXPECT_NEAR(m->m_fDirection, toward, 0.5f);
            EXPECT_GT(c->m_fScaleX, 0.0f);  // never mirrored
        } else {
            CFish* f = MoverOf<CFish>(c);
            ASSERT_NE(f, nullptr);
            EXPECT_GE(y, 0.0f);
            EXPECT_LE(y, 600.0f);
            ASSERT_TRUE(x <= 0.0f || x >= 800.0f) << x;
            EXPECT_EQ(f->m_fSpeed, 50.0f);
            EXPECT_NEAR(f->m_fDirection, x < 0 ? 0.0f : PI, 0.3f);
            EXPECT_EQ(c->m_fScaleX > 0, x < 0) << "faces the way it swims";
            EXPECT_EQ(f->m_fBaseFps, 10.0f);
        }
        // One more frame moves it by its speed, towards the screen.
        const float before = x < 0 ? c->m_fX : -c->m_fX;
        Tick(1);
        if (kind != CREATURE_MEDUSA) {
            EXPECT_GT(x < 0 ? c->m_fX : -c->m_fX, before);
        }
    }
}

TEST_F(CreatureTest, FishFleesTheCursorAndCalmsDown) {
    CAnimEntity* c = CreateFish(scene, 2);
    Tick(2);
    CFish* f = MoverOf<CFish>(c);
    ASSERT_NE(f, nullptr);

    // One frame under the cursor: +2, then the decay of that frame.
    CursorAt(c->GetAbsX() + 25, c->GetAbsY() - 15);
    Tick(1);
    EXPECT_FLOAT_EQ(f->m_fFright, 2.0f - 70.0f * DT);
    // The speed and the animation of that frame come from the fright before its decay.
    EXPECT_FLOAT_EQ(f->m_fSpeed, 52.0f);
    EXPECT_FLOAT_EQ(c->m_pAnimation->GetSpeed(), 10.0f * (1.0f + 2.0f / 50.0f));

    // Kept under the cursor, it climbs to its ceiling and stays there.
    for (int i = 0; i < 600; ++i) {
        CursorAt(c->GetAbsX(), c->GetAbsY());
        Tick(1);
    }
    EXPECT_GT(f->m_fFright, 190.0f);
    EXPECT_LT(f->m_fFright, 200.0f + 2.0f);  // grows only from below 200
    EXPECT_GT(f->m_fSpeed, 240.0f);
    EXPECT_NEAR(c->m_pAnimation->GetSpeed(), 10.0f * (1.0f + f->m_fSpeed / 50.0f - 1.0f), 0.5f);

    // Away from the cursor it calms down within three seconds.
    CursorAt(-1000, -1000);
    Tick(180);
    EXPECT_EQ(f->m_fFright, 0.0f);
    EXPECT_GE(f->m_fSpeed, 50.0f);
    EXPECT_LT(f->m_fSpeed, 52.0f);
}

TEST_F(CreatureTest, JellyfishFrightIsCappedAtFifty) {
    CAnimEntity* c = CreateFish(scene, CREATURE_MEDUSA);
    Tick(2);
    CMedusa* m = MoverOf<CMedusa>(c);
    for (int i = 0; i < 300; ++i) {
        CursorAt(c->GetAbsX() + 15, c->GetAbsY() + 15);
        Tick(1);
    }
    EXPECT_GT(m->m_fFright, 45.0f);
    EXPECT_LE(m->m_fFright, 50.0f);
    CursorAt(c->GetAbsX() + 25, c->GetAbsY());  // just outside its 20 pixels
    const float before = m->m_fFright;
    Tick(1);
    EXPECT_FLOAT_EQ(m->m_fFright, before - 70.0f * DT);
}

// A creature put beyond an edge comes back as the swimmers' rules say. The
// scene is then offset, so the points of return are screen positions.
TEST_F(CreatureTest, WrapRulesOfBothMovers) {
    struct Case {
        const char* where;
        unsigned kind;
        float absX, absY;  // where the creature is put
        float dir, dirTol;
        float backX, backY;  // absolute position afterwards (NAN: not moved there)
        int facing;          // +1 right, -1 left, 0 either
    } cases[] = {
        {"fish far left", 0, -250, 300, 0, 0.3f, NAN, NAN, 1},
        {"fish far right", 0, 1050, 300, PI, 0.3f, NAN, NAN, -1},
        {"fish above", 0, 400, -150, 0, 0, -50, 300, 1},
        {"fish below", 0, 400, 750, PI, 0, 850, 300, -1},
        {"jellyfish above", 9, 400, -150, -PI / 2, 0.5f, NAN, NAN, 0},
        {"jellyfish below", 9, 400, 750, PI / 2, 0.5f, NAN, NAN, 0},
        {"jellyfish left", 9, -150, 300, -PI / 2, 0, NAN, -100, 0},
        {"jellyfish right", 9, 950, 300, PI / 2, 0, NAN, 700, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        CAnimEntity* c = CreateFish(scene, k.kind);
        Tick(2);
        CAMovEffector* mover = k.kind == CREATURE_MEDUSA ? static_cast<CAMovEffector*>(MoverOf<CMedusa>(c))
                                                         : MoverOf<CFish>(c);
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(mover->m_fSpeed, 0.0f);
        scene->SetPos(100, 50);
        c->SetPos(k.absX - 100, k.absY - 50);
        Tick(1);
        EXPECT_NEAR(mover->m_fDirection, k.dir, k.dirTol + 1e-5f);
        EXPECT_EQ(mover->m_fSpeed, k.kind == CREATURE_MEDUSA ? 20.0f : 50.0f);
        if (!std::isnan(k.backX)) {
            EXPECT_FLOAT_EQ(c->GetAbsX(), k.backX);
        }
        if (!std::isnan(k.backY)) {
            EXPECT_FLOAT_EQ(c->GetAbsY(), k.backY);
        }
        if (k.kind == CREATURE_MEDUSA && std::isnan(k.backX) && !std::isnan(k.backY)) {
            EXPECT_GE(c->GetAbsX(), 0.0f);
            EXPECT_LE(c->GetAbsX(), 800.0f);
        }
        if (k.facing) {
            EXPECT_EQ(c->m_fScaleX > 0 ? 1 : -1, k.facing);
        }
        c->Kill();
        scene->SetPos(0, 0);
    }
}

TEST_F(CreatureTest, UnknownKindSwimsWithoutAnAnimation) {
    CAnimEntity* c = CreateFish(scene, 12);
    EXPECT_EQ(c->m_pAnimation, nullptr);
    CursorAt(c->GetAbsX(), c->GetAbsY());
    Frames(30);  // updated and drawn through the real loop
    EXPECT_FALSE(c->m_bDead);
}

TEST_F(CreatureTest, EmitterCadenceAndBubblesDieAboveTheScreen) {
    scene->SetPos(300, 200);
    CBubbleEmitter* emitter = new CBubbleEmitter(0.5f);
    emitter->SetParent(scene);
    emitter->SetPos(50, 100);  // (350, 300) on the screen
    Add(emitter);
    Tick(1);  // taken in

    const float dt = 0.125f;  // exact in binary: the period is reached after four frames
    int died = 0;
    std::vector<int> madeAt;
    for (int frame = 1; frame <= 60; ++frame) {
        const size_t before = emitter->m_Children.size();
        Tick(1, dt);
        if (emitter->m_Children.size() > before) {
            madeAt.push_back(frame);
            // The new bubble starts within 10 pixels of the emitter on the screen.
            CEntity* b = emitter->m_Children.back();
            EXPECT_LE(std::fabs(b->GetAbsX() - 350.0f), 10.0f);
            EXPECT_LE(std::fabs(b->GetAbsY() - 300.0f), 10.0f);
        }
        for (CEntity* b : emitter->m_Children) {
            if (b->m_bDead) ++died;
            EXPECT_EQ(b->m_bDead != 0, b->GetAbsY() < -10.0f) << "dies once above -10";
        }
    }
    // One bubble per period plus the frame that reaches it: frames 5, 10, 15, ...
    ASSERT_GE(madeAt.size(), 10u);
    for (size_t i = 0; i < madeAt.size(); ++i) EXPECT_EQ(madeAt[i], 5 * (int)(i + 1));
    EXPECT_GT(died, 0) << "bubbles from y 300 at 80 px/s leave within 4 s";
}

// Kinds told apart by their animations.
unsigned KindOf(CAnimEntity* c) {
    if (!c->m_pAnimation) return 99;
    const int frames = c->m_pAnimation->GetFrames();
    const float w = c->m_pAnimation->GetWidth();
    if (frames == 11) return 0;
    if (w == 256) return 2;
    for (CEntity* m : c->m_Children)
        if (dynamic_cast<CMedusa*>(m)) return 9;
    return w == 128 ? 6 : 1;  // only the kinds the table below uses
}

TEST_F(CreatureTest, ProfileCountsSpawnUpToEachKindsMaximum) {
    struct Case {
        const char* what;
        std::vector<int> counters;
        std::map<unsigned, int> expected;
    } cases[] = {
        {"two of the first and a jellyfish", {2, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {{0, 2}, {9, 1}}},
        {"damaged counts", {1000, -3, 7, 0, 0, 0, -1, 0, 0, 99}, {{0, 9}, {2, 1}, {9, 3}}},
        {"nothing found", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    data->AddPlayer("Ann");
    SPlayerRecord* ann = data->FindPlayer("Ann");
    ASSERT_NE(ann, nullptr);
    data->m_pCurrentPlayer = ann;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int i = 0; i < FISH_KINDS; ++i) ann->fish[i] = k.counters[i];
        CEntity* parent = Add(new CEntity());
        data->SpawnPlayerFish(parent);
        std::map<unsigned, int> got;
        for (CEntity* c : parent->m_Children) got[KindOf(dynamic_cast<CAnimEntity*>(c))]++;
        EXPECT_EQ(got, k.expected);
        EXPECT_EQ(ann->fish[0], k.counters[0]) << "the stored counter stays as it is";
        parent->Kill();
    }
    data->m_pCurrentPlayer = nullptr;
    CEntity* parent = Add(new CEntity());
    data->SpawnPlayerFish(parent);
    EXPECT_TRUE(parent->m_Children.empty()) << "no player, no creatures";
}

TEST_F(CreatureTest, MenuBackgroundWithoutAPlayerShowsFiveFishAndThreeBubbleSources) {
    CMenuBGScreen* bg = Add(new CMenuBGScreen("MenuBGScreen"));
    int fish = 0, emitters = 0;
    for (CEntity* c : bg->m_Children) {
        if (CAnimEntity* a = dynamic_cast<CAnimEntity*>(c)) fish += KindOf(a) == 0;
        emitters += dynamic_cast<CBubbleEmitter*>(c) != nullptr;
    }
    EXPECT_EQ(fish, 5);
    EXPECT_EQ(emitters, 3);
    EXPECT_EQ(bg->m_fAlpha, 0.0f);
    EXPECT_TRUE(bg->m_bFadingIn);
}

}  // namespace
