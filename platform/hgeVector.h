// 2D vector.
#pragma once

#include <cmath>

// Plain value type for positions and directions. The operators work on values, while the named
// methods take or return pointers.
class hgeVector {
public:
    float x, y;

    hgeVector() : x(0), y(0) {}
    hgeVector(float _x, float _y) : x(_x), y(_y) {}

    hgeVector operator-() const { return hgeVector(-x, -y); }
    hgeVector operator-(const hgeVector& v) const { return hgeVector(x - v.x, y - v.y); }
    hgeVector operator+(const hgeVector& v) const { return hgeVector(x + v.x, y + v.y); }
    hgeVector& operator-=(const hgeVector& v) { x -= v.x; y -= v.y; return *this; }
    hgeVector& operator+=(const hgeVector& v) { x += v.x; y += v.y; return *this; }
    // Exact float comparison without tolerance, so results that differ by rounding are unequal.
    bool operator==(const hgeVector& v) const { return x == v.x && y == v.y; }
    bool operator!=(const hgeVector& v) const { return !(*this == v); }
    hgeVector operator/(float s) const { return hgeVector(x / s, y / s); }
    hgeVector operator*(float s) const { return hgeVector(x * s, y * s); }
    hgeVector& operator*=(float s) { x *= s; y *= s; return *this; }

    // Reads through v without a null check, unlike Angle, which accepts null.
    float Dot(const hgeVector* v) const { return x * v->x + y * v->y; }
    float Length() const { return std::sqrt(Dot(this)); }
    // atan2(y, x) of this vector, or the angle between this and v.
    float Angle(const hgeVector* v = 0) const;
    // Shortens a vector that is too long and keeps its direction: (3, 4) with max 2 has length 5,
    // becomes (0.6, 0.8), then (1.2, 1.6).
    void Clamp(float max) { if (Length() > max) { Normalize(); x *= max; y *= max; } }
    hgeVector* Normalize();
    hgeVector* Rotate(float a);
};

inline hgeVector operator*(float s, const hgeVector& v) { return v * s; }
