/*
 * Grows and tests rectangles; the first point given to a clean one becomes all four edges, so the
 * zeros set by Clear never count as a point.
 */
#include "platform/hgeRect.h"

void hgeRect::Encapsulate(float x, float y)
{
    if (bClean) {
        x1 = x2 = x;
        y1 = y2 = y;
        bClean = false;
        return;
    }
    if (x < x1) x1 = x;
    if (x > x2) x2 = x;
    if (y < y1) y1 = y;
    if (y > y2) y2 = y;
}

bool hgeRect::TestPoint(float x, float y) const
{
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

bool hgeRect::Intersect(const hgeRect* rect) const
{
    if (!rect)
        return false;
    return x1 < rect->x2 && rect->x1 < x2 && y1 < rect->y2 && rect->y1 < y2;
}
