// Axis-aligned rectangle, x1 <= x < x2 and y1 <= y < y2 for point tests.
#pragma once

class hgeRect {
public:
    float x1, y1, x2, y2;

    hgeRect() : x1(0), y1(0), x2(0), y2(0), bClean(true) {}
    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}

    void Clear() { bClean = true; x1 = y1 = x2 = y2 = 0; }
    bool IsClean() const { return bClean; }
    void Set(float _x1, float _y1, float _x2, float _y2) { x1 = _x1; y1 = _y1; x2 = _x2; y2 = _y2; bClean = false; }
    void SetRadius(float x, float y, float r) { Set(x - r, y - r, x + r, y + r); }
    void Encapsulate(float x, float y);
    bool TestPoint(float x, float y) const;
    // Strict overlap: rectangles that only touch do not intersect.
    bool Intersect(const hgeRect* rect) const;

private:
    bool bClean;
};
