// The inner loops of the software drawing back end: each works on one run of
// pixels of one row. Pixels are 32-bit 0xAARRGGBB; sources and the colours the
// blend loops take are premultiplied by their alpha.
#pragma once

#include <cstdint>

namespace softspan {

// A premultiplied picture with one extra column and row repeating its last ones,
// so a filter's right and lower neighbours are always inside it.
struct Source {
    const uint32_t* px = nullptr;
    int stride = 0;  // the picture's width + 1
    // Sample positions are clamped to this texel range (inclusive, texel indices):
    // the region of the texture the quad shows, never the padding beyond it.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Walks of the source in 16.16 fixed-point texel coordinates, one step per pixel.
// The nearest texel under each position.
void FetchNearest(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv);
// The four texels around each position (texel centres at +0.5), blended by its fraction.
void FetchBilinear(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv);

// Premultiplied pixels times per-channel factors 0..255 (m = a, r, g, b factors).
void Modulate(uint32_t* px, int n, uint32_t m);
// Texel plus a straight colour, under texel alpha times colour alpha, premultiplied.
void ColourAdd(uint32_t* px, int n, uint32_t col);
// A straight colour that changes along the run (16.16 per channel: a, r, g, b),
// multiplied with (or added to) the texels; px = null takes white texels.
void ColourWalk(uint32_t* px, int n, const int64_t c[4], const int64_t dc[4], bool add, uint32_t* out);

// Blends into the destination: premultiplied source over it, or added to it.
// Fully opaque groups of the source are copied, fully clear ones skipped.
void Over(uint32_t* d, const uint32_t* s, int n);
void Add(uint32_t* d, const uint32_t* s, int n);
// The same with the source times per-channel factors m first (as Modulate).
void OverTinted(uint32_t* d, const uint32_t* s, int n, uint32_t m);
void AddTinted(uint32_t* d, const uint32_t* s, int n, uint32_t m);
// The same with one premultiplied colour.
void FillOver(uint32_t* d, uint32_t c, int n);
void FillAdd(uint32_t* d, uint32_t c, int n);
void Fill(uint32_t* d, uint32_t c, int n);

// Premultiplies a straight ARGB pixel (rounded).
uint32_t Premultiply(uint32_t c);

}  // namespace softspan
