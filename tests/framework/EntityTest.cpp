// The entity tree: absolute transform up the parent chain, alpha clamp, layer
// inheritance, depth sums, links and the destructor that orphans children.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "framework/CountBase.h"
#include "framework/Entity.h"

using namespace CORVFramework;

namespace {

// One entity's own values, in the order the brace lists below fill them; the loop copies each into
// the field of the same meaning.
struct Link {
    float x, y, angle, alpha, sx, sy, depth, layer;
};

}  // namespace

// Each row builds a parent chain and checks the absolute values of its last entity. A parent at
// (100, 100) turned by pi/2 puts the child offset (10, 0) at x = 100 + 10 * cos = 100 and y = 100
// + 10 * sin = 110; the offset (0, 10) lands at x = 100 - 10 * sin = 90. In the alpha row 0.5 *
// 0.5 * 1 gives 0.25, the x scales 2 * 3 * 1 give 6, and the depths 1 + 2 + 3 give 6.
TEST(Entity, AbsoluteTransformDownAChain)
{
    const float kPi = 3.14159265f;
    struct Case {
        const char* what;
        std::vector<Link> chain;  // outermost first
        float x, y, angle, alpha, sx, sy, depth, layer;
    } cases[] = {
        {"top level is its own",
         {{5, 6, 0.3f, 0.7f, 2, 3, 4, 9}},
         5, 6, 0.3f, 0.7f, 2, 3, 4, 9},
        {"child turned by a parent at pi/2",
         {{100, 100, kPi / 2, 1, 1, 1, 0, 0}, {10, 0, 0, 1, 1, 1, 0, 0}},
         100, 110, kPi / 2, 1, 1, 1, 0, 0},
        {"own angle does not move own position",
         {{100, 100, 0, 1, 1, 1, 0, 0}, {10, 0, 1.0f, 1, 1, 1, 0, 0}},
         110, 100, 1.0f, 1, 1, 1, 0, 0},
        {"y offset under a parent at pi/2 goes left",
         {{100, 100, kPi / 2, 1, 1, 1, 0, 0}, {0, 10, 0, 1, 1, 1, 0, 0}},
         90, 100, kPi / 2, 1, 1, 1, 0, 0},
        {"angles sum over three levels",
         {{0, 0, kPi / 4, 1, 1, 1, 0, 0}, {0, 0, kPi / 4, 1, 1, 1, 0, 0}, {10, 0, 0, 1, 1, 1, 0, 0}},
         0, 10, kPi / 2, 1, 1, 1, 0, 0},
        {"alpha and scales multiply, depth sums",
         {{0, 0, 0, 0.5f, 2, 0.5f, 1, 0}, {0, 0, 0, 0.5f, 3, 4, 2, 0}, {0, 0, 0, 1, 1, 1, 3, 0}},
         0, 0, 0, 0.25f, 6, 2, 6, 0},
        {"layer from the nearest non-zero ancestor",
         {{0, 0, 0, 1, 1, 1, 0, 12}, {0, 0, 0, 1, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 1, 0, 0}},
         0, 0, 0, 1, 1, 1, 0, 12},
        {"own layer wins",
         {{0, 0, 0, 1, 1, 1, 0, 12}, {0, 0, 0, 1, 1, 1, 0, 5}},
         0, 0, 0, 1, 1, 1, 0, 5},
        {"top-level layer 0 stays 0",
         {{0, 0, 0, 1, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 1, 0, 0}},
         0, 0, 0, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CEntity>> chain;
        for (const Link& l : c.chain) {
            auto e = std::make_unique<CEntity>();
            e->m_fX = l.x;
            e->m_fY = l.y;
            e->m_fAngle = l.angle;
            e->m_fAlpha = l.alpha;
            e->m_fScaleX = l.sx;
            e->m_fScaleY = l.sy;
            e->m_fDepth = l.depth;
            e->m_fLayer = l.layer;
            if (!chain.empty())
                e->SetParent(chain.back().get());
            // Growing the vector moves the unique_ptrs, not the entities, so the raw parent
            // pointers already handed out stay valid.
            chain.push_back(std::move(e));
        }
        const CEntity* e = chain.back().get();
        SCOPED_TRACE(c.what);
        // The position needs a tolerance: the sine and cosine of a float pi/2 are not exactly 1
        // and 0, and the error grows with the offset.
        EXPECT_NEAR(e->GetAbsX(), c.x, 1e-3);
        EXPECT_NEAR(e->GetAbsY(), c.y, 1e-3);
        EXPECT_NEAR(e->GetAbsAngle(), c.angle, 1e-5);
        EXPECT_FLOAT_EQ(e->GetAbsAlpha(), c.alpha);
        EXPECT_FLOAT_EQ(e->GetAbsScaleX(), c.sx);
        EXPECT_FLOAT_EQ(e->GetAbsScaleY(), c.sy);
        EXPECT_FLOAT_EQ(e->GetAbsDepth(), c.depth);
        EXPECT_FLOAT_EQ(e->GetEffectiveLayer(), c.layer);
        // Children die before parents here, leaving the parents' lists empty.
        while (!chain.empty())
            chain.pop_back();
    }
}

TEST(Entity, SetAlphaClamps)
{
    // NAN compares false with everything, so a clamp made of two plain comparisons would let it
    // through; it must be stored as 0. Infinity is clamped like any value above 1.
    struct {
        float in, stored;
    } cases[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    for (auto c : cases) {
        CEntity e;
        e.SetAlpha(c.in);
        EXPECT_FLOAT_EQ(e.m_fAlpha, c.stored) << c.in;
    }
}

TEST(Entity, ParentLinks)
{
    CEntity a, b, child;
    child.SetParent(&a);
    // A null parent is ignored, so Detach is the call that unlinks an entity.
    child.SetParent(nullptr);  // stays where it is
    EXPECT_EQ(child.m_pParent, &a);
    child.SetParent(&b);       // moves: in exactly one list
    EXPECT_TRUE(a.m_Children.empty());
    ASSERT_EQ(b.m_Children.size(), 1u);
    EXPECT_EQ(b.m_Children.front(), &child);
    child.Detach();
    EXPECT_EQ(child.m_pParent, nullptr);
    EXPECT_TRUE(b.m_Children.empty());
    child.Detach();  // nothing to leave
}

TEST(Entity, PausedAndHiddenReachTheWholeSubtree)
{
    // Locals are destroyed in reverse order, so leaf and mid are gone before their parents.
    CEntity root, mid, leaf;
    mid.SetParent(&root);
    leaf.SetParent(&mid);
    root.Pause();
    EXPECT_TRUE(leaf.IsPausedRecursive());
    // The leaf's own flag stays clear: the recursive query finds the pause further up the chain,
    // so resuming the root needs no visit to its descendants.
    EXPECT_FALSE(leaf.m_bPaused);
    root.Resume();
    leaf.Pause();
    EXPECT_TRUE(leaf.IsPausedRecursive());
    EXPECT_FALSE(mid.IsPausedRecursive());
    mid.Hide();
    EXPECT_TRUE(leaf.IsHiddenRecursive());
    EXPECT_FALSE(root.IsHiddenRecursive());
    mid.Show();
    EXPECT_FALSE(leaf.IsHiddenRecursive());
}

namespace {

struct MoveCounter : CEntity {
    int moved = 0;
    void OnMoved() override
    {
        ++moved;
        // The base handler must still run, or counting would replace the normal reaction to a
        // move.
        CEntity::OnMoved();
    }
};

}  // namespace

// One SetPos must give exactly one call per entity, however deep it sits. The counts also show
// that SetParent raises no OnMoved: the child would otherwise stand at 2.
TEST(Entity, SetPosTellsTheSubtree)
{
    MoveCounter root, child, grandchild;
    child.SetParent(&root);
    grandchild.SetParent(&child);
    root.SetPos(3, 4);
    EXPECT_EQ(root.m_fX, 3);
    EXPECT_EQ(root.m_fY, 4);
    EXPECT_EQ(root.moved, 1);
    EXPECT_EQ(child.moved, 1);
    EXPECT_EQ(grandchild.moved, 1);
}

TEST(Entity, DestructorOrphansAndKillsChildren)
{
    // Counted from a baseline, because other objects may be alive when this test starts.
    const int live = g_LiveObjectCount;
    // On the heap, so it can be deleted while its children on the stack live on.
    auto* parent = new CEntity;
    CEntity grand;
    grand.SetParent(parent);
    CEntity a, b;
    a.SetParent(parent);
    b.SetParent(parent);
    EXPECT_EQ(g_LiveObjectCount, live + 4);
    a.SetParent(&grand);  // a is a grandchild now: only direct children are told
    delete parent;
    // Only the parent itself is gone. The destructor marks its direct children dead and clears
    // their parent pointers but does not delete them, which would be fatal for objects on the
    // stack.
    EXPECT_EQ(g_LiveObjectCount, live + 3);
    EXPECT_EQ(grand.m_pParent, nullptr);
    EXPECT_EQ(b.m_pParent, nullptr);
    EXPECT_TRUE(grand.m_bDead && b.m_bDead);
    EXPECT_FALSE(grand.IsAlive());
    EXPECT_FALSE(a.m_bDead);
    EXPECT_EQ(a.m_pParent, &grand);
}
