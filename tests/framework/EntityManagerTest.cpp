// The entity manager: the frame contract (added, killed, children dying with
// their parent), drawing order, paused and hidden subtrees, the screen stack,
// and taking everything down.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "framework/CountBase.h"
#include "framework/Entity.h"
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "support/TestEngine.h"

using namespace CORVFramework;

namespace {

std::vector<std::string> g_Trace;

// Writes what happens to it into g_Trace: "U name", "R name", "~ name".
struct Probe : CEntity {
    explicit Probe(const std::string& name, std::function<void(Probe*)> onUpdate = nullptr)
        : onUpdate(std::move(onUpdate))
    {
        m_sName = name;
    }
    ~Probe() override
    {
        g_Trace.push_back("~ " + m_sName);
        if (onDestroy)
            onDestroy();
    }
    void Update(float) override
    {
        g_Trace.push_back("U " + m_sName);
        if (onUpdate)
            onUpdate(this);
    }
    void Render() override { g_Trace.push_back("R " + m_sName); }
    std::function<void(Probe*)> onUpdate;
    std::function<void()> onDestroy;
};

// One frame as the engine runs it.
void Frame(CEntityManager& m)
{
    g_Trace.push_back("--");
    m.Update(1.0f / 60);
    m.Render();
}

using Trace = std::vector<std::string>;

class EntityManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Trace.clear();
        live = g_LiveObjectCount;
    }
    void TearDown() override
    {
        delete mgr;
        EXPECT_EQ(g_LiveObjectCount, live);
    }
    CEntityManager* mgr = new CEntityManager;
    int live = 0;
};

}  // namespace

TEST_F(EntityManagerTest, AddedDuringAnUpdateIsDrawnThenUpdatedNextFrame)
{
    mgr->Add(new Probe("a", [this](Probe* self) {
        if (self->m_sName == "a") {
            self->m_sName = "a.";  // only once
            auto* b = new Probe("b");
            b->m_fDepth = 1;
            mgr->Add(b);
        }
    }));
    Frame(*mgr);  // a is taken in after its first update pass... and drawn
    Frame(*mgr);  // a adds b: b is drawn now, not updated
    Frame(*mgr);
    EXPECT_EQ(g_Trace, (Trace{"--", "R a", "--", "U a", "R a.", "R b", "--", "U a.", "U b", "R a.", "R b"}));
}

TEST_F(EntityManagerTest, KilledInAFrameIsUpdatedAndDrawnThenDeletedFirstThingNextFrame)
{
    Probe* victim = nullptr;
    mgr->Add(new Probe("killer", [&](Probe*) {
        if (victim) {
            victim->Kill();
            victim = nullptr;
        }
    }));
    auto* v = new Probe("victim");
    v->m_fDepth = 1;  // drawn and updated after the killer
    mgr->Add(v);
    Frame(*mgr);
    g_Trace.clear();
    victim = v;
    Frame(*mgr);
    Frame(*mgr);
    EXPECT_EQ(g_Trace, (Trace{"--", "U killer", "U victim", "R killer", "R victim", "--", "~ victim", "U killer",
                              "R killer"}));
}

TEST_F(EntityManagerTest, ParentDeathTakesItsChildrenInTheSameScan)
{
    auto* parent = new Probe("parent");
    mgr->Add(parent);
    for (const char* name : {"c1", "c2", "c3"}) {
        auto* c = new Probe(name);
        c->SetParent(parent);
        mgr->Add(c);
    }
    auto* other = new Probe("other");
    mgr->Add(other);
    Frame(*mgr);
    g_Trace.clear();
    parent->Kill();
    Frame(*mgr);
    // The parent goes first; its children are then dead and parentless.
    EXPECT_EQ(g_Trace, (Trace{"--", "~ parent", "~ c1", "~ c2", "~ c3", "U other", "R other"}));
    EXPECT_EQ(mgr->m_Entities.size(), 1u);
}

TEST_F(EntityManagerTest, PausedAndHiddenSubtreesAndTheSwitches)
{
    auto* root = new Probe("root");
    auto* child = new Probe("child");
    child->SetParent(root);
    child->m_fDepth = 1;
    auto* quiet = new Probe("quiet");
    quiet->m_bUpdates = 0;
    quiet->m_bRenders = 0;
    quiet->m_fDepth = 5;
    for (CEntity* e : {(CEntity*)root, (CEntity*)child, (CEntity*)quiet})
        mgr->Add(e);
    Frame(*mgr);
    g_Trace.clear();
    root->Pause();
    root->Hide();
    Frame(*mgr);
    EXPECT_EQ(g_Trace, (Trace{"--"}));
    g_Trace.clear();
    root->Resume();
    root->Show();
    child->Pause();  // stays paused on its own
    Frame(*mgr);
    EXPECT_EQ(g_Trace, (Trace{"--", "U root", "R root", "R child"}));
}

TEST_F(EntityManagerTest, DrawingOrderByLayerThenDepth)
{
    struct {
        const char* name;
        float layer, depth;
    } items[] = {{"l11 d-100", 11, -100}, {"l10 d2", 10, 2}, {"l10 d1", 10, 1}, {"l0", 0, 0},
                 {"l10 nan", 10, NAN},     {"l-1", -1, 50}};
    for (auto& it : items) {
        auto* p = new Probe(it.name);
        p->m_fLayer = it.layer;
        p->m_fDepth = it.depth;
        mgr->Add(p);
    }
    Frame(*mgr);
    // A depth that is not a number sorts as 0.
    EXPECT_EQ(g_Trace, (Trace{"--", "R l-1", "R l0", "R l10 nan", "R l10 d1", "R l10 d2", "R l11 d-100"}));
}

TEST_F(EntityManagerTest, ChildWithLayerZeroMovesWithItsParent)
{
    corvtest::TestEngine eng;  // SetLayer reaches the manager through the engine
    ASSERT_TRUE(eng.Init());
    CEntityManager& m = *eng.m_pEntityManager;
    auto* parent = new Probe("parent");
    parent->SetLayer(5);
    auto* child = new Probe("child");
    child->SetParent(parent);
    child->SetDepth(1);
    auto* middle = new Probe("middle");
    middle->SetLayer(7);
    m.Add(parent);
    m.Add(child);
    m.Add(middle);
    Frame(m);
    EXPECT_EQ(g_Trace, (Trace{"--", "R parent", "R child", "R middle"}));
    g_Trace.clear();
    parent->SetLayer(9);
    EXPECT_TRUE(m.m_bResort);
    m.Render();
    EXPECT_EQ(g_Trace, (Trace{"R middle", "R parent", "R child"}));
    EXPECT_FALSE(m.m_bResort);
}

TEST_F(EntityManagerTest, DestructionCopesWithKillsAndAdditions)
{
    // Destructors that kill an entity later in the vector, and that hand new
    // entities to the manager: each is deleted exactly once.
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    b->m_fDepth = 1;
    a->onDestroy = [this, b] {
        b->Kill();
        auto* late = new Probe("late");
        late->onDestroy = [this] { mgr->Add(new Probe("later")); };
        mgr->Add(late);
    };
    auto* child = new Probe("child");
    child->SetParent(a);
    mgr->Add(a);
    mgr->Add(b);
    mgr->Add(child);
    mgr->Add(new Probe("pending"));
    Frame(*mgr);
    mgr->Add(new Probe("pending2"));
    delete mgr;
    mgr = nullptr;
    int deletions = 0;
    for (const std::string& s : g_Trace)
        deletions += s[0] == '~';
    EXPECT_EQ(deletions, 7);  // a, b, child, pending, pending2, late, later
}

namespace {

// A screen that notes its activation calls.
struct NoteScreen : CScreenEntity {
    explicit NoteScreen(const std::string& name) : CScreenEntity(name) {}
    ~NoteScreen() override { g_Trace.push_back("~ " + m_sName); }
    void OnActivate() override { g_Trace.push_back("+ " + m_sName); }
    void OnDeactivate() override { g_Trace.push_back("- " + m_sName); }
};

}  // namespace

TEST_F(EntityManagerTest, ScreenStackCallbacks)
{
    NoteScreen a("A"), b("B"), c("C"), stray("S");
    mgr->RemoveScreen(&a);  // empty stack: nothing at all
    EXPECT_TRUE(g_Trace.empty());

    mgr->PushScreen(&a);
    mgr->PushScreen(&b);
    EXPECT_EQ(g_Trace, (Trace{"+ A", "- A", "+ B"}));
    g_Trace.clear();
    mgr->RemoveScreen(&b);
    EXPECT_EQ(g_Trace, (Trace{"- B", "+ A"}));

    mgr->PushScreen(&b);
    mgr->PushScreen(&c);
    g_Trace.clear();
    mgr->RemoveScreen(&b);  // the middle one: only it is told
    EXPECT_EQ(g_Trace, (Trace{"- B"}));
    g_Trace.clear();
    mgr->RemoveScreen(&stray);  // not on the stack: told, stack unchanged
    EXPECT_EQ(g_Trace, (Trace{"- S"}));
    EXPECT_EQ(mgr->m_Screens, (std::list<CScreenEntity*>{&a, &c}));
    mgr->m_Screens.clear();
}

TEST_F(EntityManagerTest, ScreenDyingOnTheStackLeavesItSilently)
{
    corvtest::TestEngine eng;
    ASSERT_TRUE(eng.Init());
    CEntityManager& m = *eng.m_pEntityManager;
    auto* bottom = new NoteScreen("bottom");
    auto* owner = new Probe("owner");
    auto* top = new NoteScreen("top");
    top->SetParent(owner);  // dies through its parent's death
    for (CEntity* e : {(CEntity*)bottom, (CEntity*)owner, (CEntity*)top})
        m.Add(e);
    m.PushScreen(bottom);
    m.PushScreen(top);
    Frame(m);
    owner->Kill();
    bottom->m_bDead = 1;  // dies without RemoveScreen
    g_Trace.clear();
    // The orphaned screen fades out (a few frames) and is then deleted.
    for (int i = 0; i < 60 && m.m_Entities.size() > 0; ++i)
        m.Update(1.0f / 10);
    EXPECT_TRUE(m.m_Entities.empty());
    EXPECT_TRUE(m.m_Screens.empty());
    for (const std::string& s : g_Trace)
        EXPECT_TRUE(s[0] == '~' || s[0] == 'U') << s;  // no activation calls
}
