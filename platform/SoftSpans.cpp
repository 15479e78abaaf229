// Inner loops of the software back end. The blends and colour products work on
// four pixels at a time with SSE2 (the x86-64 baseline); the walks through the
// source are plain loops (a gather has no SSE2 form). Products are rounded
// exactly: x / 255 as (t + (t >> 8)) >> 8 with t = x + 128.
#include "platform/SoftSpans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#define SOFT_SSE2 1
#else
// With 0, the loops after each SSE2 block start at pixel 0 and do the whole span; with 1 they
// finish the last 0 to 3 pixels.
#define SOFT_SSE2 0
#endif

namespace softspan {

namespace {

// Nearest whole number to x / 255, for products of two bytes, up to 255 * 255 = 65025. For 64 *
// 128 = 8192: t = 8320, t >> 8 = 32, and 8352 >> 8 gives 32.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Chan(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// Per-channel product of two packed pixels, rounded.
inline uint32_t MulPx(uint32_t p, uint32_t m)
{
    return (Div255(Chan(p, 24) * Chan(m, 24)) << 24) | (Div255(Chan(p, 16) * Chan(m, 16)) << 16) |
           (Div255(Chan(p, 8) * Chan(m, 8)) << 8) | Div255(Chan(p, 0) * Chan(m, 0));
}

// Premultiplied s over d.
inline uint32_t OverPx(uint32_t d, uint32_t s)
{
    uint32_t ia = 255 - (s >> 24);
    // Two channels share one multiply, each in its own 16 bits. The largest value, 255 * 255 + 128
    // = 65153, still fits, so nothing carries into the neighbour.
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    // These two channels belong in the high bytes, so the final shift down by 8 is left out and
    // the mask alone finishes the division.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    // A plain sum is enough because s is premultiplied: its channels are at most its alpha and the
    // scaled d is at most 255 - alpha. A channel above its alpha could carry into the next one.
    return s + rb + ag;
}

// Saturating sum of all four channels, alpha included, matching _mm_adds_epu8 in the SSE2 loops:
// 200 + 100 gives 255.
inline uint32_t AddPx(uint32_t d, uint32_t s)
{
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= std::min<uint32_t>(255, Chan(d, sh) + Chan(s, sh)) << sh;
    return out;
}

// a + (b - a) * f / 256 on every channel, f in 0..255.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f)
{
    // The weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and stays inside
    // its 16 bits.
    uint32_t g = 256 - f;
    uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// Scales the texel by the colour's alpha, then adds the colour's rgb weighted by the resulting
// alpha. The cap at sa keeps the pixel premultiplied: texel alpha 128 and channel 64 with colour
// alpha 255 and channel 255 give 64 + 128 = 192, cut to 128.
inline uint32_t ColourAddPx(uint32_t p, uint32_t col)
{
    uint32_t ca = Chan(col, 24), sa = Div255(Chan(p, 24) * ca);
    uint32_t out = sa << 24;
    for (int sh = 0; sh < 24; sh += 8)
        out |= std::min(sa, Div255(Chan(p, sh) * ca) + Div255(Chan(col, sh) * sa)) << sh;
    return out;
}

inline int64_t Clamp(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

#if SOFT_SSE2
// The same rounding as Div255 on eight lanes: the high half of t * 257 equals (t + (t >> 8)) >> 8.
// Lanes are unsigned, and 65025 + 128 still fits.
inline __m128i Div255x8(__m128i x)
{
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Every 16-bit lane of a pixel pair takes its pixel's alpha.
inline __m128i Alphas(__m128i p16)
{
    // Lane 3 of each half holds the alpha, the top byte of the packed pixel; 0xFF selects lane 3
    // for all four places.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF);
}

// Premultiplied pixel pairs (16-bit lanes) over destination pairs.
inline __m128i OverPair(__m128i s16, __m128i d16)
{
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(s16));
    return _mm_add_epi16(s16, Div255x8(_mm_mullo_epi16(d16, ia)));
}
#endif

}  // namespace

// Scales rgb by alpha and keeps alpha: 0x80FF4000 becomes 0x80802000. Alpha 0 gives 0, whatever
// the rgb was.
uint32_t Premultiply(uint32_t c)
{
    uint32_t a = c >> 24;
    if (a == 255)
        return c;
    return (a << 24) | (Div255(Chan(c, 16) * a) << 16) | (Div255(Chan(c, 8) * a) << 8) | Div255(Chan(c, 0) * a);
}

void FetchNearest(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv)
{
    // Positions are 16.16 fixed point and x1, y1 are the last texels included. The 0xFFFF lets the
    // whole width of the last texel count: with x1 = 31, anything beyond it still reads texel 31.
    const int64_t ulo = int64_t(s.x0) << 16, uhi = (int64_t(s.x1) << 16) | 0xFFFF;
    const int64_t vlo = int64_t(s.y0) << 16, vhi = (int64_t(s.y1) << 16) | 0xFFFF;
    const uint32_t* px = s.px;
    const size_t stride = size_t(s.stride);
    if (dv == 0) {  // upright: one source row
        const uint32_t* row = px + size_t(Clamp(v, vlo, vhi) >> 16) * stride;
        for (int i = 0; i < n; ++i, u += du)
            out[i] = row[Clamp(u, ulo, uhi) >> 16];
        return;
    }
    // A walk that starts and ends inside the region stays inside: no clamps.
    int64_t ue = u + du * (n - 1), ve = v + dv * (n - 1);
    // Both coordinates change linearly, so checking the two ends covers every pixel between them.
    if (n > 0 && u >= ulo && u <= uhi && ue >= ulo && ue <= uhi && v >= vlo && v <= vhi && ve >= vlo && ve <= vhi) {
        // A signed 32-bit 16.16 value holds texel positions up to 32767, so the region's
        // coordinates must stay within that.
        int32_t u32 = int32_t(u), v32 = int32_t(v), du32 = int32_t(du), dv32 = int32_t(dv);
        for (int i = 0; i < n; ++i, u32 += du32, v32 += dv32)
            out[i] = px[size_t(v32 >> 16) * stride + size_t(u32 >> 16)];
        return;
    }
    // The walk leaves the region somewhere, so each pixel is clamped on its own and the edge
    // texels repeat outside.
    for (int i = 0; i < n; ++i, u += du, v += dv)
        out[i] = px[size_t(Clamp(v, vlo, vhi) >> 16) * stride + size_t(Clamp(u, ulo, uhi) >> 16)];
}

void FetchBilinear(uint32_t* out, int n, const Source& s, int64_t u, int64_t v, int64_t du, int64_t dv)
{
    // Unlike FetchNearest, the upper limit is the start of the last texel. The right and lower
    // neighbours are still read there, so one more column and row must exist in memory past x1 and
    // y1.
    const int64_t ulo = int64_t(s.x0) << 16, uhi = int64_t(s.x1) << 16;
    const int64_t vlo = int64_t(s.y0) << 16, vhi = int64_t(s.y1) << 16;
    const uint32_t* px = s.px;
    const size_t stride = size_t(s.stride);
    // Texel centres lie at half positions. After the shift, u = 2.5 becomes 2.0: texel 2 with
    // fraction 0, so a sample at a centre returns that texel unblended.
    u -= 0x8000;
    v -= 0x8000;
#if SOFT_SSE2
    // Fractions of 1/128, so every weighted channel fits a 16-bit lane.
    const __m128i z = _mm_setzero_si128(), full = _mm_set1_epi16(128);
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        int64_t cu = Clamp(u, ulo, uhi), cv = Clamp(v, vlo, vhi);
        // At the clamp's far end the fraction is 0: the padding neighbour weighs nothing.
        const uint32_t* p = px + size_t(cv >> 16) * stride + size_t(cu >> 16);
        // The top 7 of the 16 fraction bits: one half, 0x8000, becomes 64. The weights add up to
        // 128, so equal texels come out unchanged and an opaque area keeps alpha 255.
        __m128i fy = _mm_set1_epi16(short((cv >> 9) & 0x7F)), fx = _mm_set1_epi16(short((cu >> 9) & 0x7F));
        // Loads 8 bytes, the texel and its right neighbour, so one multiply weighs both columns.
        __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), z);
        __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), z);
        // Down first (left and right texel columns side by side), then across.
        __m128i col = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(full, fy)), _mm_mullo_epi16(bottom, fy)), 7);
        // Moves the right column into the low lanes beside the left one; only the low pixel of the
        // mix is used.
        __m128i right = _mm_srli_si128(col, 8);
        __m128i mix = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(col, _mm_sub_epi16(full, fx)), _mm_mullo_epi16(right, fx)), 7);
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mix, z)));
    }
#else
    // Here the fractions have 8 bits and the blend goes across before down, so the lowest bits can
    // differ from the SSE2 result.
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        int64_t cu = Clamp(u, ulo, uhi), cv = Clamp(v, vlo, vhi);
        uint32_t fx = uint32_t(cu >> 8) & 0xFF, fy = uint32_t(cv >> 8) & 0xFF;
        const uint32_t* p = px + size_t(cv >> 16) * stride + size_t(cu >> 16);
        uint32_t top = Lerp(p[0], p[1], fx), bottom = Lerp(p[stride], p[stride + 1], fx);
        out[i] = Lerp(top, bottom, fy);
    }
#endif
}

void Modulate(uint32_t* px, int n, uint32_t m)
{
    int i = 0;
#if SOFT_SSE2
    const __m128i z = _mm_setzero_si128();
    const __m128i m16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), z);
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(p, z), m16));
        __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(p, z), m16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        px[i] = MulPx(px[i], m);
}

void ColourAdd(uint32_t* px, int n, uint32_t col)
{
    for (int i = 0; i < n; ++i)
        px[i] = ColourAddPx(px[i], col);
}

// Walks a 16.16 colour, in the order a, r, g, b, along the span. A null px means untextured. Each
// px[i] is read before out[i] is written, so out may be px itself.
void ColourWalk(uint32_t* px, int n, const int64_t c[4], const int64_t dc[4], bool add, uint32_t* out)
{
    int64_t a = c[0], r = c[1], g = c[2], b = c[3];
    for (int i = 0; i < n; ++i, a += dc[0], r += dc[1], g += dc[2], b += dc[3]) {
        // A stepped channel can run past 0 or 255; unclamped, it would spill into its neighbours
        // once packed.
        uint32_t col = (uint32_t(Clamp(a >> 16, 0, 255)) << 24) | (uint32_t(Clamp(r >> 16, 0, 255)) << 16) |
                       (uint32_t(Clamp(g >> 16, 0, 255)) << 8) | uint32_t(Clamp(b >> 16, 0, 255));
        if (!px) {
            uint32_t ca = col >> 24;
            // With add, the result is what ColourAddPx gives for an opaque white texel: every
            // channel reaches the cap, the colour's alpha, and its rgb drops out.
            out[i] = add ? ca * 0x01010101u : Premultiply(col);
        } else if (add) {
            out[i] = ColourAddPx(px[i], col);
        } else {
            // The texel already carries its own alpha, so the colour is premultiplied too; the
            // product of the two is then premultiplied by the combined alpha.
            out[i] = MulPx(px[i], Premultiply(col) | (col & 0xFF000000u));
        }
    }
}

void Over(uint32_t* d, const uint32_t* s, int n)
{
    int i = 0;
#if SOFT_SSE2
    const __m128i z = _mm_setzero_si128(), am = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i sa = _mm_and_si128(sv, am);
        // Four opaque pixels replace the frame's without reading them.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, am)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        // Skipping equals blending only because the source is premultiplied: alpha 0 then means
        // rgb 0, which adds nothing.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, z)) == 0xFFFF)
            continue;
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = OverPair(_mm_unpacklo_epi8(sv, z), _mm_unpacklo_epi8(dv, z));
        __m128i hi = OverPair(_mm_unpackhi_epi8(sv, z), _mm_unpackhi_epi8(dv, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        uint32_t a = s[i] >> 24;
        if (a == 255)
            d[i] = s[i];
        else if (a != 0)
            d[i] = OverPx(d[i], s[i]);
    }
}

// Tints s by m, then blends it over d. m must be premultiplied as well, so that the tinted
// channels stay at or below their alpha. There is no copy shortcut for opaque source pixels, since
// m can lower their alpha.
void OverTinted(uint32_t* d, const uint32_t* s, int n, uint32_t m)
{
    int i = 0;
#if SOFT_SSE2
    const __m128i z = _mm_setzero_si128(), am = _mm_set1_epi32(int(0xFF000000u));
    const __m128i m16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), z);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, am), z)) == 0xFFFF)
            continue;
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i slo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), m16));
        __m128i shi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), m16));
        __m128i lo = OverPair(slo, _mm_unpacklo_epi8(dv, z));
        __m128i hi = OverPair(shi, _mm_unpackhi_epi8(dv, z));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        if (s[i] >> 24)
            d[i] = OverPx(d[i], MulPx(s[i], m));
}

// Tints, then adds with saturation. Alpha is added as well, so a frame pixel at 255 stays at 255.
void AddTinted(uint32_t* d, const uint32_t* s, int n, uint32_t m)
{
    int i = 0;
#if SOFT_SSE2
    const __m128i z = _mm_setzero_si128();
    const __m128i m16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), z);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, z), m16));
        __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, z), m16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i)
        d[i] = AddPx(d[i], MulPx(s[i], m));
}

void Add(uint32_t* d, const uint32_t* s, int n)
{
    int i = 0;
#if SOFT_SSE2
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, sv));
    }
#endif
    for (; i < n; ++i)
        d[i] = AddPx(d[i], s[i]);
}

void FillOver(uint32_t* d, uint32_t c, int n)
{
    uint32_t a = c >> 24;
    if (a == 255) {
        Fill(d, c, n);
        return;
    }
    // Only an all-zero c is skipped. Alpha 0 with some rgb left keeps d whole and adds that rgb to
    // it.
    if (a == 0 && c == 0)
        return;
    int i = 0;
#if SOFT_SSE2
    const __m128i z = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(c)), z);
    // The colour is constant, so its inverse alpha is worked out once for the span.
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(c16));
    for (; i + 4 <= n; i += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i lo = _mm_add_epi16(c16, Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, z), ia)));
        __m128i hi = _mm_add_epi16(c16, Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, z), ia)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = OverPx(d[i], c);
}

// c is added as it stands, without scaling by its alpha, so it has to come in premultiplied.
void FillAdd(uint32_t* d, uint32_t c, int n)
{
    int i = 0;
#if SOFT_SSE2
    const __m128i cv = _mm_set1_epi32(int(c));
    for (; i + 4 <= n; i += 4) {
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, cv));
    }
#endif
    for (; i < n; ++i)
        d[i] = AddPx(d[i], c);
}

void Fill(uint32_t* d, uint32_t c, int n)
{
    std::fill(d, d + n, c);
}

}  // namespace softspan
