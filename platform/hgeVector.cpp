/*
 * Holds the vector operations built on trigonometry or division. Normalising and rotating change
 * the vector in place and return it, so calls can be chained.
 */
#include "platform/hgeVector.h"

float hgeVector::Angle(const hgeVector* v) const
{
    if (!v)
        return std::atan2(y, x);
    float l = Length() * v->Length();
    if (l == 0.0f)
        return 0.0f;
    float c = Dot(v) / l;
    // Rounding can push the cosine slightly past 1, where acos gives NaN.
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    return std::acos(c);
}

hgeVector* hgeVector::Normalize()
{
    float l = Length();
    if (l > 0.0f) {
        x /= l;
        y /= l;
    }
    return this;
}

hgeVector* hgeVector::Rotate(float a)
{
    float c = std::cos(a), s = std::sin(a);
    // Both results need the old x and y.
    float nx = x * c - y * s;
    float ny = x * s + y * c;
    x = nx;
    y = ny;
    return this;
}
