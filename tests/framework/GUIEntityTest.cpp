// The mouse hit test: only the topmost running GUI entity under the mouse reacts.
#include <string>
#include <vector>
#include "WidgetTestEnv.h"

using namespace CORVFramework;

namespace {

// Writes what it hears as "<tag> enter|leave|down|up|rdown|rup".
class Probe : public CGUIEntity {
public:
    // The log is borrowed and must outlive the probe. Several probes can share one, so a single
    // list shows the order of events across them.
    Probe(std::vector<std::string>* log, const std::string& tag) : m_pLog(log), m_sTag(tag) {}
    void OnHover(bool inside) override { m_pLog->push_back(m_sTag + (inside ? " enter" : " leave")); }
    void OnLeftButton(bool down) override { m_pLog->push_back(m_sTag + (down ? " down" : " up")); }
    void OnRightButton(bool down) override { m_pLog->push_back(m_sTag + (down ? " rdown" : " rup")); }

private:
    std::vector<std::string>* m_pLog;
    std::string m_sTag;
};

using Log = std::vector<std::string>;

class GUIEntityTest : public corvtest::WidgetTestEnv {
protected:
    Probe* MakeProbe(const std::string& tag, float x, float y, float w, float h)
    {
        Probe* p = Add(new Probe(&log, tag));
        p->SetRect(x, y, w, h);
        return p;
    }
    // The events of the next frame only.
    Log Step()
    {
        // Cleared before the frame runs, so whatever earlier frames left behind is dropped. The
        // result is a copy that the next call cannot change.
        log.clear();
        Frames();
        return log;
    }
    Log log;
};

TEST_F(GUIEntityTest, HoverPressAndReleaseInOrder)
{
    MakeProbe("A", 100, 100, 50, 50);
    Add(new Probe(&log, "never sized"));  // an empty rectangle holds no point
    // New entities are taken in during a frame, so one passes before any events are compared.
    Frames();

    EXPECT_EQ((Log{}), Step());
    // The rectangle runs from 100 up to but not including 150: x = 100 and 149 hit, while 150
    // misses.
    Move(100, 100);  // the top-left corner is inside
    EXPECT_EQ((Log{"A enter"}), Step());
    Left(true);
    EXPECT_EQ((Log{"A down"}), Step());
    Left(false);
    EXPECT_EQ((Log{"A up"}), Step());
    Right(true);
    Right(false);  // both in one frame
    EXPECT_EQ((Log{"A rdown", "A rup"}), Step());
    Move(150, 120);  // the right edge is outside
    EXPECT_EQ((Log{"A leave"}), Step());
    Move(149, 149);
    EXPECT_EQ((Log{"A enter"}), Step());

    // Pressed, dragged out, released outside.
    Left(true);
    EXPECT_EQ((Log{"A down"}), Step());
    Move(300, 300);
    EXPECT_EQ((Log{"A leave"}), Step());
    // The release goes to the entity that took the press, even though the mouse has left it.
    Left(false);
    EXPECT_EQ((Log{"A up"}), Step());
    // A press outside is not ours.
    Left(true);
    Left(false);
    EXPECT_EQ((Log{}), Step());
}

TEST_F(GUIEntityTest, OnlyTheTopmostRunningEntityReacts)
{
    // The effective layer is compared first and the absolute depth only between equal layers, so
    // layer 1024 at depth -100 beats layer 10 at depth 5. In the child row B has layer 0 and takes
    // 1024 from A, then wins by depth 0 + 1 against 0.
    struct Case {
        const char* label;
        float layerA, depthA, layerB, depthB;
        bool pausedB, hiddenB, bChildOfA;
        bool hoverA, hoverB;
    } cases[] = {
        {"deeper one on top", 10, 0, 10, 1, false, false, false, false, true},
        {"equal keys: both", 10, 0, 10, 0, false, false, false, true, true},
        {"higher layer beats depth", 10, 5, 1024, -100, false, false, false, false, true},
        {"lower layer is covered", 1024, 0, 10, 50, false, false, false, true, false},
        {"paused covers nothing", 10, 0, 10, 1, true, false, false, true, false},
        {"hidden still reacts, covers nothing", 10, 0, 10, 1, false, true, false, true, true},
        {"child above its window", 1024, 0, 0, 1, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Move(0, 0);
        // The two rectangles share the square from 150 to 200, so the point (175, 175) lies in
        // both.
        Probe* a = MakeProbe("A", 100, 100, 100, 100);
        Probe* b = MakeProbe("B", 150, 150, 100, 100);
        a->SetLayer(c.layerA);
        a->SetDepth(c.depthA);
        b->SetLayer(c.layerB);
        b->SetDepth(c.depthB);
        // Linked only after SetRect. The child row still expects B under (175, 175), so joining a
        // parent must leave the stored rectangle where it was.
        if (c.bChildOfA)
            b->SetParent(a);
        if (c.pausedB)
            b->Pause();
        if (c.hiddenB)
            b->Hide();
        Frames();
        Move(175, 175);
        Frames();
        EXPECT_EQ(a->m_bHovered, c.hoverA);
        EXPECT_EQ(b->m_bHovered, c.hoverB);
        // Both have to go before the next case, or they would compete with the new pair for the
        // same point.
        a->Kill();
        b->Kill();
        Frames();
    }
}

TEST_F(GUIEntityTest, CoveringTakesTheHoverAndHoldsBackTheRelease)
{
    Probe* a = MakeProbe("A", 100, 100, 100, 100);
    CGUIEntity* cover = Add(new CGUIEntity);
    cover->SetRect(0, 0, 400, 400);
    cover->SetLayer(50);
    // A paused entity covers nothing, so A can take the hover and the press first.
    cover->Pause();
    Frames();
    Move(120, 120);
    Left(true);
    EXPECT_EQ((Log{"A enter", "A down"}), Step());

    cover->Resume();  // a window opens over it while the button is held
    EXPECT_EQ((Log{"A leave"}), Step());
    Left(false);
    EXPECT_EQ((Log{}), Step()) << "released while covered: not reported";
    // The press is still pending on A, and this flag is what lets a later release be reported.
    EXPECT_EQ(a->m_bLeftDown, 1);

    cover->Pause();
    Move(300, 300);
    // This press is outside A and goes unreported, but the release that follows finds the pending
    // flag and gives the late "A up".
    Left(true);
    Left(false);
    EXPECT_EQ((Log{"A up"}), Step()) << "reported at the next release elsewhere";
}

TEST_F(GUIEntityTest, TheRectangleFollowsMoves)
{
    CEntity* parent = Add(new CEntity);
    parent->SetPos(200, 100);
    Probe* p = Add(new Probe(&log, "A"));
    p->SetParent(parent);
    p->SetPos(0, 50);
    // The position is the centre: (200, 100) + (0, 50) = (200, 150), and half of 40 by 20 on each
    // side gives 180 to 220 and 140 to 160.
    p->SetSize(40, 20);
    EXPECT_FLOAT_EQ(p->m_Rect.x1, 180);
    EXPECT_FLOAT_EQ(p->m_Rect.y1, 140);
    EXPECT_FLOAT_EQ(p->m_Rect.x2, 220);
    EXPECT_FLOAT_EQ(p->m_Rect.y2, 160);

    p->SetPos(10, 0);
    EXPECT_FLOAT_EQ(p->m_Rect.x1, 190);
    EXPECT_FLOAT_EQ(p->m_Rect.y1, 90);
    parent->SetPos(400, 300);  // the parent's move reaches the child
    EXPECT_FLOAT_EQ(p->m_Rect.x1, 390);
    EXPECT_FLOAT_EQ(p->m_Rect.y1, 290);
    EXPECT_FLOAT_EQ(p->m_Rect.x2, 430);
    EXPECT_FLOAT_EQ(p->m_Rect.y2, 310);

    Frames();
    // One unit inside the right and bottom edges at 430 and 310, so the hit test must use the
    // moved rectangle.
    Move(429, 309);
    EXPECT_EQ((Log{"A enter"}), Step());
}

}  // namespace
