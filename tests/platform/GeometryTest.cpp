// Rectangles and vectors: the edge rules the hit tests rely on.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/hgeRect.h"
#include "platform/hgeVector.h"

namespace {

// Fixes the numeric rules of hgeRect and hgeVector with plain value checks that need no engine or
// window. Rectangles are half open, so neighbours that share an edge neither overlap nor both hold
// a point on it. The degenerate inputs, an empty rectangle and a zero vector, have to give defined
// results.
TEST(GeometryTest, RectPointTestIncludesLeftTopEdgesOnly)
{
    hgeRect empty;
    EXPECT_TRUE(empty.IsClean());
    EXPECT_FALSE(empty.TestPoint(0, 0));  // an empty rectangle holds no point

    hgeRect r(10, 20, 30, 40);
    struct Case {
        float x, y;
        bool in;
    } cases[] = {{10, 20, true}, {29.9f, 39.9f, true}, {30, 25, false}, {15, 40, false},
                 {9.9f, 25, false}, {15, 19.9f, false}, {20, 30, true}};
    for (const Case& c : cases)
        EXPECT_EQ(r.TestPoint(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(GeometryTest, RectIntersectNeedsRealOverlap)
{
    hgeRect a(0, 0, 10, 10);
    struct Case {
        hgeRect b;
        bool hit;
    } cases[] = {
        {hgeRect(5, 5, 15, 15), true},   {hgeRect(10, 0, 20, 10), false},  // touching right edge
        {hgeRect(0, 10, 10, 20), false}, {hgeRect(-5, -5, 0.5f, 0.5f), true},
        {hgeRect(2, 2, 3, 3), true},     {hgeRect(-5, 2, 15, 3), true},    // crossing bar
        {hgeRect(11, 11, 12, 12), false},
    };
    // Asked both ways round, because the answer must not depend on which rectangle is the caller.
    for (const Case& c : cases) {
        EXPECT_EQ(a.Intersect(&c.b), c.hit) << c.b.x1 << "," << c.b.y1;
        EXPECT_EQ(c.b.Intersect(&a), c.hit);
    }
    EXPECT_FALSE(a.Intersect(nullptr));
}

TEST(GeometryTest, RectEncapsulateStartsFromTheFirstPointAndRadiusIsASquare)
{
    hgeRect r;
    // The first point becomes both corners. Joined to the zeros of an empty rectangle it would
    // give x1 = 0 instead of 5.
    r.Encapsulate(5, 5);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);  // not stretched back to the origin
    r.Encapsulate(-1, 8);
    r.Encapsulate(3, -2);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.y1, -2);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y2, 8);
    r.Clear();
    EXPECT_TRUE(r.IsClean());
    r.SetRadius(10, 20, 5);
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.y1, 15);
    EXPECT_EQ(r.x2, 15);
    EXPECT_EQ(r.y2, 25);
}

TEST(GeometryTest, VectorAngleRotateNormalize)
{
    const float pi = float(M_PI);
    EXPECT_FLOAT_EQ(hgeVector(0, 1).Angle(), pi / 2);  // atan2(y, x): y down is +pi/2
    EXPECT_FLOAT_EQ(hgeVector(-1, 0).Angle(), pi);
    hgeVector a(1, 0), b(0, -3);
    // The angle between the two directions; b's length of 3 has no effect.
    EXPECT_FLOAT_EQ(a.Angle(&b), pi / 2);
    EXPECT_FLOAT_EQ(a.Angle(&a), 0);
    hgeVector zero;
    EXPECT_EQ(zero.Angle(&a), 0);  // no direction: no NaN

    hgeVector v(1, 0);
    v.Rotate(pi / 2);  // turns toward +y, clockwise on the screen
    // An absolute tolerance, since the cosine of a float pi / 2 is a tiny number and not exactly
    // 0.
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);

    hgeVector n(3, 4);
    n.Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(n.Length(), 1);
    // Dividing by the length 0 would give NaN, so the vector has to stay as it is.
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);

    hgeVector c(3, 4);
    EXPECT_FLOAT_EQ(c.Dot(&a), 3);
    // The length is 5 before this, so clamping halves it.
    c.Clamp(2.5f);
    EXPECT_FLOAT_EQ(c.Length(), 2.5f);
}

}  // namespace
