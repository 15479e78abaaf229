// The software back end: set-up of each primitive and its rows. A quad whose
// corners and texture corners form parallelograms with one colour is one
// polygon with one inverse affine map (screen pixel -> texel); anything else is
// two triangles (0, 1, 2) and (0, 2, 3), each with its own map and colours
// interpolated over it. A pixel is inside when its centre is (left and top
// edges in, right and bottom out), so triangles sharing an edge never draw a
// pixel twice. Upright copies at the texture's own size are placed on whole
// pixels (the left and top edges moved down to the pixel grid) and copied
// texel for texel; the spans themselves are in SoftSpans.cpp.
#include "platform/SoftRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "platform/HGEImpl.h"
#include "platform/SoftSpans.h"

namespace {

// The number of pixels that go through m_Tmp at a time. Start gives m_Tmp this size, so every loop
// that writes there must cut its row into pieces no longer than this.
const int kChunk = 256;

// floor and ceil without a library call (the x86-64 baseline has no rounding
// instruction), for values already within +-2^52.
// Without branches: the fractions are random, so a branch would miss half the time.
inline double Floor(double v)
{
    // The cast cuts towards zero, which is too high for negative fractions: -2.5 becomes -2, the
    // comparison adds up to 1 and the result is -3. For 2.5 the cast is already right.
    double t = double(int64_t(v));
    return t - double(t > v);
}

inline double Ceil(double v)
{
    // The mirror of Floor: 2.5 is cut to 2 and raised to 3, while -2.5 is cut to -2 and stays.
    double t = double(int64_t(v));
    return t + double(t < v);
}

// Screen positions far outside the screen all behave alike.
inline double Bounded(double v)
{
    // The limit is below 2^52, so the casts in Floor and Ceil stay exact and defined.
    return std::max(-1e15, std::min(1e15, v));
}

// Turns a number into 16.16 fixed point, rounding down: 1.5 gives 98304. The limits of 2^30 keep
// the product within 2^46, which leaves a 64-bit value room for the steps added along a row.
inline int64_t Fixed(double v)
{
    // Far beyond any texture: the walk clamps it to the region anyway.
    v = std::max(-1073741824.0, std::min(1073741824.0, v));
    return int64_t(Floor(v * 65536.0));
}

inline double Length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// The map moves one texel per pixel along the screen's axes (upright, turned by
// a quarter or mirrored): whole pixels show whole texels.
inline bool UnitMap(double ua, double ub, double va, double vb)
{
    // The factors come from float corners and are seldom exact: 0.9999995 counts as one, a real
    // scale of 1.01 does not.
    auto zero = [](double k) { return std::fabs(k) < 1e-6; };
    auto one = [](double k) { return std::fabs(std::fabs(k) - 1) < 1e-5; };
    return (zero(ub) && zero(va) && one(ua) && one(vb)) || (zero(ua) && zero(vb) && one(ub) && one(va));
}

// One infinite or NaN coordinate would spoil every edge and map made from it, and casting it to an
// integer is undefined. Colours are integers and need no test.
inline bool Finite(const hgeVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.tx) && std::isfinite(v.ty);
}

inline bool Near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

}  // namespace

// Everything the rows need to know about one primitive. Quad or Triangle fills it, and Polygon,
// Span and Blit only read it. The default mod of all ones means no tint. Steps has to come after
// the last change to the map.
struct CSoftRender::Job {
    // The texels and the part of them that may be shown; x0 to x1 and y0 to y1 include both ends.
    softspan::Source src;
    bool textured = false;
    bool add = false;        // added to the screen instead of blended over it
    bool colourAdd = false;  // colour added to the texel instead of multiplied
    bool walk = false;       // the colour changes across the primitive
    bool unit = false;       // texel for texel, whole pixels
    bool bilinear = false;
    uint32_t mod = 0xFFFFFFFFu;  // per-channel factors of a constant colour (premultiplied)
    uint32_t col = 0xFFFFFFFFu;  // the constant colour, straight
    uint32_t fill = 0;           // untextured: the premultiplied colour
    double ua = 0, ub = 0, uc = 0, va = 0, vb = 0, vc = 0;  // u = ua x + ub y + uc
    double ca[4] = {}, cb[4] = {}, cc[4] = {};              // colour channels a, r, g, b alike
    int64_t du = 0, dv = 0, dc[4] = {};                     // steps along a row, 16.16

    // Only the x factors are needed, since a span runs along one row. Each row starts again from
    // the exact map, so rounding in the steps does not add up from row to row.
    void Steps()
    {
        du = Fixed(ua);
        dv = Fixed(va);
        for (int k = 0; k < 4; ++k)
            dc[k] = Fixed(ca[k]);
    }
};

// Only the sizes and the open clip box are set here. The buffers are made in Start, which must
// succeed before anything is drawn.
CSoftRender::CSoftRender(SDL_Window* window, int width, int height, bool viaTexture)
    : m_pWindow(window), m_nW(width), m_nH(height), m_bViaTexture(viaTexture)
{
    m_ClipX1 = m_nW;
    m_ClipY1 = m_nH;
}

// m_pWrap uses the memory of m_Frame, so it is freed here while that still exists. The texture
// goes before its renderer, which would otherwise free it first.
CSoftRender::~CSoftRender()
{
    if (m_pWrap)
        SDL_FreeSurface(m_pWrap);
    if (m_pTexture)
        SDL_DestroyTexture(m_pTexture);
    if (m_pRenderer)
        SDL_DestroyRenderer(m_pRenderer);
}

bool CSoftRender::Start(std::string& why)
{
    // The frame starts opaque black. It is allocated even when scenes are drawn straight into the
    // window surface, because Detach and a changed window fall back to it.
    m_Frame.assign(size_t(m_nW) * size_t(m_nH), 0xFF000000u);
    m_pPixels = m_Frame.data();
    m_nStride = m_nW;
    m_Tmp.assign(kChunk, 0);
    if (m_bViaTexture) {
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, 0);
        if (m_pRenderer)
            m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, m_nW,
                                           m_nH);
        // Without a renderer no texture was made either, so this one test covers both failures.
        if (!m_pTexture) {
            why = std::string("no streaming texture: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    if (!SDL_GetWindowSurface(m_pWindow)) {
        why = std::string("no window surface: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Makes the copy the spans read: premultiplied, with one extra column and row that repeat the
// edge, so the right or lower neighbour of an edge texel has the edge's own colour. It costs
// nothing while the pixels are unchanged.
void CSoftRender::Prepare(HGETexture& t)
{
    if (!t.softDirty)
        return;
    // A texture of 4 by 2 gets rows of 5 and three of them, 15 entries. Readers must use this
    // stride and not the texture's width.
    const int w = t.w, h = t.h, stride = w + 1;
    t.soft.assign(size_t(stride) * size_t(h + 1), 0);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const DWORD* in = t.pixels.data() + size_t(y) * size_t(w);
        uint32_t* out = t.soft.data() + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            out[x] = softspan::Premultiply(in[x]);
            // One texel with alpha below 255 makes the whole texture not opaque;
            // CoversScreenOpaque relies on this.
            opaque &= (in[x] >> 24) == 255;
        }
        out[w] = out[w - 1];
    }
    // Copied after the last row has got its extra texel, so the corner is filled as well.
    std::memcpy(t.soft.data() + size_t(h) * size_t(stride), t.soft.data() + size_t(h - 1) * size_t(stride),
                size_t(stride) * 4);
    t.softOpaque = opaque;
    t.softDirty = false;
}

// ---------------------------------------------------------------------------
// Scene state

// Where the window surface is the frame's own size and kind, the frame is drawn
// straight into it; otherwise into our buffer, copied or scaled at present.
void CSoftRender::BeginScene()
{
    // All zeros mean the whole frame, so a clip box does not last into the next scene.
    SetClip(0, 0, 0, 0);
    if (m_bViaTexture)
        return;
    SDL_Surface* ws = SDL_GetWindowSurface(m_pWindow);
    // The two formats place the colours alike and differ only in the use of the top byte. The
    // pitch must divide by 4 because rows are stepped in whole pixels, and a surface that needs
    // locking can't be written at will.
    bool direct = ws && ws->w == m_nW && ws->h == m_nH && !SDL_MUSTLOCK(ws) && ws->pitch % 4 == 0 &&
                  (ws->format->format == SDL_PIXELFORMAT_ARGB8888 || ws->format->format == SDL_PIXELFORMAT_RGB888);
    if (!direct) {
        m_pSurface = nullptr;
        m_pPixels = m_Frame.data();
        m_nStride = m_nW;
        return;
    }
    // Already attached to this surface and its memory has not moved.
    if (ws == m_pSurface && ws->pixels == m_pPixels)
        return;
    uint32_t* pixels = static_cast<uint32_t*>(ws->pixels);
    int stride = ws->pitch / 4;
    if (!m_pSurface)  // the picture so far lives on in the surface
        for (int y = 0; y < m_nH; ++y)
            std::memcpy(pixels + size_t(y) * size_t(stride), Row(y), size_t(m_nW) * 4);
    // Switched only after the copy, because Row reads the old buffer through these members.
    m_pSurface = ws;
    m_pPixels = pixels;
    m_nStride = stride;
}

// The way back from BeginScene: the picture is saved into m_Frame and drawing goes on there. The
// surface must still exist when this is called, and the pointers change only after the rows are
// copied.
void CSoftRender::Detach()
{
    if (!m_pSurface)
        return;
    for (int y = 0; y < m_nH; ++y)
        std::memcpy(m_Frame.data() + size_t(y) * size_t(m_nW), Row(y), size_t(m_nW) * 4);
    m_pSurface = nullptr;
    m_pPixels = m_Frame.data();
    m_nStride = m_nW;
}

// Nothing is painted yet. A quad that hides the whole frame can make the fill needless, and a
// second Clear simply replaces the colour of the first.
void CSoftRender::Clear(DWORD color)
{
    m_bClearPending = true;
    m_nClear = color;
}

// Paints a waiting clear. It has to come before any pixel is drawn, shown or read back, or the
// clear would later wipe newer work. The clip box does not limit it.
void CSoftRender::Resolve()
{
    if (!m_bClearPending)
        return;
    m_bClearPending = false;
    for (int y = 0; y < m_nH; ++y)
        softspan::Fill(Row(y), m_nClear, m_nW);
}

// The box takes in its left and top edges but not its right and bottom ones. It is cut to the
// frame: x = -10 with a width of 30 gives columns 0 to 19.
void CSoftRender::SetClip(int x, int y, int w, int h)
{
    m_bClipEmpty = false;
    if (w == 0 && h == 0) {
        m_ClipX0 = m_ClipY0 = 0;
        m_ClipX1 = m_nW;
        m_ClipY1 = m_nH;
        return;
    }
    m_ClipX0 = std::clamp(x, 0, m_nW);
    m_ClipY0 = std::clamp(y, 0, m_nH);
    // The lower bound is the start found above, so a negative width gives an empty box and not a
    // reversed one.
    m_ClipX1 = std::clamp(x + w, m_ClipX0, m_nW);
    m_ClipY1 = std::clamp(y + h, m_ClipY0, m_nH);
    m_bClipEmpty = m_ClipX0 >= m_ClipX1 || m_ClipY0 >= m_ClipY1;
}

// SetClip can't be asked for an empty box with zeros, as those mean the whole frame. This lasts
// until the next SetClip.
void CSoftRender::SetClipEmpty()
{
    m_bClipEmpty = true;
}

// ---------------------------------------------------------------------------
// Rows and spans

void CSoftRender::Polygon(const Vtx* p, int n, const Job& job)
{
    // The corners must go round a convex shape, so that each row crosses the outline once on
    // either side.
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].y < p[top].y)
            top = i;
        if (p[i].y > p[bottom].y)
            bottom = i;
    }
    // Row y counts when its centre y + 0.5 is inside. A top of 2.5 gives ceil(2.0) = 2, which is
    // in; a bottom of 4.5 gives 4 as the first row left out.
    double fy0 = std::max(Ceil(Bounded(p[top].y) - 0.5), double(m_ClipY0));
    double fy1 = std::min(Ceil(Bounded(p[bottom].y) - 0.5), double(m_ClipY1));
    if (!(fy0 < fy1))
        return;
    // The two chains of edges from the top corner down to the bottom one, each
    // edge taken from its upper end, so two primitives sharing it find the same
    // x on every row.
    struct Edge {
        double y0, y1, x0, slope;
    };
    Edge chains[2][4];
    int count[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        // Adding n - 1 modulo n is one step back: with four corners, 1 leads to (1 + 3) % 4 = 0.
        // So one chain runs forwards and the other backwards.
        int step = side == 0 ? 1 : n - 1;
        for (int i = top; i != bottom; i = (i + step) % n) {
            const Vtx* a = &p[i];
            const Vtx* b = &p[(i + step) % n];
            // A level edge crosses no row, and its slope would divide by zero.
            if (a->y == b->y)
                continue;
            if (a->y > b->y)
                std::swap(a, b);
            chains[side][count[side]++] = {a->y, b->y, a->x, (b->x - a->x) / (b->y - a->y)};
        }
    }
    if (count[0] == 0 || count[1] == 0)
        return;
    int at[2] = {0, 0};
    const double cx0 = m_ClipX0, cx1 = m_ClipX1;
    for (int y = int(fy0), y1 = int(fy1); y < y1; ++y) {
        double yc = y + 0.5, x[2];
        for (int side = 0; side < 2; ++side) {
            // A loop and not a single step, because short edges may lie between two centres and a
            // clipped polygon may start below its first edges. The last edge is kept to the end.
            while (at[side] + 1 < count[side] && yc >= chains[side][at[side]].y1)
                ++at[side];
            const Edge& e = chains[side][at[side]];
            // Worked out from the edge's upper end on every row, so no error builds up on tall
            // shapes.
            x[side] = e.x0 + (yc - e.y0) * e.slope;
        }
        // Which chain is on the left depends on the order of the corners, so mirrored and turned
        // shapes need this sorting.
        double xl = std::min(x[0], x[1]), xr = std::max(x[0], x[1]);
        double xs = std::max(Ceil(Bounded(xl) - 0.5), cx0), xe = std::min(Ceil(Bounded(xr) - 0.5), cx1);
        if (xs < xe)
            Span(y, int(xs), int(xe), job);
    }
}

void CSoftRender::Span(int y, int xs, int xe, const Job& j)
{
    uint32_t* d = Row(y) + xs;
    uint32_t* tmp = m_Tmp.data();
    const int n = xe - xs;
    // The map and the colours are taken at the pixel's centre, the same point that decided whether
    // it is inside.
    const double px = xs + 0.5, py = y + 0.5;
    auto blend = [&j](uint32_t* dst, const uint32_t* s, int k) {
        if (j.add)
            softspan::Add(dst, s, k);
        else
            softspan::Over(dst, s, k);
    };
    int64_t c[4] = {};
    const int64_t* dc = j.dc;
    if (j.walk)
        for (int k = 0; k < 4; ++k)
            c[k] = Fixed(j.ca[k] * px + j.cb[k] * py + j.cc[k]);
    if (!j.textured) {
        if (!j.walk) {
            if (j.add)
                softspan::FillAdd(d, j.fill, n);
            else
                softspan::FillOver(d, j.fill, n);
            return;
        }
        // Longer rows go in pieces: 600 pixels become 256, 256 and 88. After each the colours move
        // on by the k steps just used.
        for (int i = 0; i < n; i += kChunk) {
            int k = std::min(kChunk, n - i);
            softspan::ColourWalk(nullptr, k, c, dc, j.colourAdd, tmp);
            blend(d + i, tmp, k);
            for (int ch = 0; ch < 4; ++ch)
                c[ch] += dc[ch] * k;
        }
        return;
    }
    int64_t u = Fixed(j.ua * px + j.ub * py + j.uc), v = Fixed(j.va * px + j.vb * py + j.vc);
    const int64_t du = j.du, dv = j.dv;
    const softspan::Source& s = j.src;
    // Unchanged texels at one per pixel (65536 is 1.0) are blended straight from the texture,
    // without a pass through m_Tmp.
    if (j.unit && !j.walk && !j.colourAdd && j.mod == 0xFFFFFFFFu && du == 65536 && dv == 0) {
        int64_t ui = u >> 16, vi = v >> 16;
        // The first and last texel must both lie in the region, because this path does not clamp.
        // Otherwise the loop below handles the row.
        if (ui >= s.x0 && ui + n - 1 <= s.x1 && vi >= s.y0 && vi <= s.y1) {
            blend(d, s.px + size_t(vi) * size_t(s.stride) + size_t(ui), n);
            stats.copies++;
            return;
        }
    }
    for (int i = 0; i < n; i += kChunk) {
        int k = std::min(kChunk, n - i);
        if (j.bilinear)
            softspan::FetchBilinear(tmp, k, s, u, v, du, dv);
        else
            softspan::FetchNearest(tmp, k, s, u, v, du, dv);
        // The colours are worked into the texels in m_Tmp first and blended with the screen after.
        if (j.walk) {
            softspan::ColourWalk(tmp, k, c, dc, j.colourAdd, tmp);
            for (int ch = 0; ch < 4; ++ch)
                c[ch] += dc[ch] * k;
        } else if (j.colourAdd) {
            softspan::ColourAdd(tmp, k, j.col);
        } else if (j.mod != 0xFFFFFFFFu) {
            if (j.add)
                softspan::AddTinted(d + i, tmp, k, j.mod);
            else
                softspan::OverTinted(d + i, tmp, k, j.mod);
            // The tinting calls have already written to the screen, so the shared blend below must
            // be skipped; the steps it is followed by are therefore repeated here.
            u += du * k;
            v += dv * k;
            continue;
        }
        blend(d + i, tmp, k);
        u += du * k;
        v += dv * k;
    }
}

// ---------------------------------------------------------------------------
// Primitives

namespace {

// The texel range the vertices' texture coordinates span, inside the texture.
void Region(const CSoftRender::Vtx* p, int n, const HGETexture& t, softspan::Source& s)
{
    // Texels outside this range may belong to a neighbouring picture on the same sheet, so the
    // spans are held inside it.
    double umin = p[0].u, umax = p[0].u, vmin = p[0].v, vmax = p[0].v;
    for (int i = 1; i < n; ++i) {
        umin = std::min(umin, p[i].u);
        umax = std::max(umax, p[i].u);
        vmin = std::min(vmin, p[i].v);
        vmax = std::max(vmax, p[i].v);
    }
    auto range = [](double lo, double hi, int size, int& a, int& b) {
        lo = std::clamp(lo, 0.0, double(size));
        hi = std::clamp(hi, 0.0, double(size));
        // The small allowance absorbs rounding: 16 to 32 gives texels 16 to 31, and an end of
        // 32.0000001 still doesn't take in texel 32. The range has at least one texel, even when
        // both ends are equal or beyond the edge.
        a = std::min(int(Floor(lo + 1e-6)), size - 1);
        b = std::clamp(int(Ceil(hi - 1e-6)) - 1, a, size - 1);
    };
    range(umin, umax, t.w, s.x0, s.x1);
    range(vmin, vmax, t.h, s.y0, s.y1);
    // These point into the copy made by Prepare, so that must have run and must not run anew
    // before the primitive is drawn.
    s.px = t.soft.data();
    s.stride = t.w + 1;
}


// Constant colour set-up shared by quads and triangles.
void SetColour(DWORD col, bool textured, bool colourAdd, uint32_t& mod, uint32_t& fill)
{
    // Only one output is written: fill without a texture, mod with one. The other keeps its
    // default.
    if (!textured) {
        // White plus any colour is white.
        uint32_t a = col >> 24;
        // An alpha of 0x80 gives 0x80808080, which is premultiplied white.
        fill = colourAdd ? a * 0x01010101u : softspan::Premultiply(col);
        return;
    }
    // An added colour is applied through the job's col, so the factor stays neutral and the texel
    // is not tinted as well.
    mod = (col == 0xFFFFFFFFu || colourAdd) ? 0xFFFFFFFFu : softspan::Premultiply(col);
}

}  // namespace

// Tells whether a waiting clear may be dropped in favour of this quad. A no costs only the fill,
// so every doubtful case answers false.
bool CSoftRender::CoversScreenOpaque(const Vtx* p, const HGETexture* t, DWORD col, int blend) const
{
    if (m_ClipX0 != 0 || m_ClipY0 != 0 || m_ClipX1 != m_nW || m_ClipY1 != m_nH)
        return false;
    // A translucent colour, a see-through texel or an additive quad needs what lies beneath, so
    // the clear must be painted.
    if ((col >> 24) != 255 || !(blend & BLEND_ALPHABLEND) || (t && !t->softOpaque))
        return false;
    double xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
    for (int i = 1; i < 4; ++i) {
        xmin = std::min(xmin, p[i].x);
        xmax = std::max(xmax, p[i].x);
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    // Upright (a parallelogram with one horizontal and one vertical edge) and over every pixel centre.
    bool upright = (p[0].y == p[1].y && p[0].x == p[3].x) || (p[0].x == p[1].x && p[0].y == p[3].y);
    return upright && xmin <= 0.5 && ymin <= 0.5 && xmax >= m_nW - 0.5 && ymax >= m_nH - 0.5;
}

void CSoftRender::Quad(const hgeQuad& q, HGETexture* t, bool filter)
{
    if (m_bClipEmpty)
        return;
    for (const hgeVertex& v : q.v)
        if (!Finite(v))
            return;
    // Comes first because both the opaque test and Region use what it makes.
    if (t)
        Prepare(*t);
    // Texture coordinates are fractions of the texture: 0.25 of 256 is texel 64.
    const double tw = t ? t->w : 0, th = t ? t->h : 0;
    Vtx p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = {q.v[i].x, q.v[i].y, q.v[i].tx * tw, q.v[i].ty * th, q.v[i].col};
    const DWORD col = p[0].col;
    bool oneColour = col == p[1].col && col == p[2].col && col == p[3].col;
    double extent = 1;
    for (int i = 1; i < 4; ++i)
        extent = std::max({extent, std::fabs(p[i].x - p[0].x), std::fabs(p[i].y - p[0].y)});
    // The tolerance grows with the quad: one 1000 pixels wide may be off by 0.1 pixel. The least
    // extent of 1 keeps it from shrinking to nothing for tiny quads.
    double tol = 1e-4 * extent, ttol = 1e-4 * std::max(1.0, std::max(tw, th));
    // In a parallelogram the two diagonals share their middle, so the sums of opposite corners
    // agree. The texture corners have to pass too, or one affine map can't fit all four.
    bool parallelogram = Near(p[0].x + p[2].x, p[1].x + p[3].x, tol) && Near(p[0].y + p[2].y, p[1].y + p[3].y, tol) &&
                         Near(p[0].u + p[2].u, p[1].u + p[3].u, ttol) && Near(p[0].v + p[2].v, p[1].v + p[3].v, ttol);
    if (!oneColour || !parallelogram) {
        Triangle(p[0], p[1], p[2], t, q.blend, filter);
        Triangle(p[0], p[2], p[3], t, q.blend, filter);
        return;
    }

    double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    // Twice the signed area of the triangle 0, 1, 3; its sign follows the order of the corners,
    // and the map divides by it.
    double det = e1x * e2y - e2x * e1y;
    if (!(std::fabs(det) > 1e-9))
        return;  // no area

    Job j;
    j.textured = t != nullptr;
    j.add = !(q.blend & BLEND_ALPHABLEND);
    j.colourAdd = (q.blend & BLEND_COLORADD) != 0;
    j.col = col;
    SetColour(col, j.textured, j.colourAdd, j.mod, j.fill);
    if (j.textured) {
        double du1 = p[1].u - p[0].u, du2 = p[3].u - p[0].u, dv1 = p[1].v - p[0].v, dv2 = p[3].v - p[0].v;
        // Solves the map from the two edges. A quad of 64 by 64 pixels showing 32 texels across
        // has du1 = 32, du2 = 0 and det = 4096, so ua = 32 * 64 / 4096 = 0.5 texel per pixel and
        // ub = 0.
        j.ua = (du1 * e2y - du2 * e1y) / det;
        j.ub = (du2 * e1x - du1 * e2x) / det;
        j.va = (dv1 * e2y - dv2 * e1y) / det;
        j.vb = (dv2 * e1x - dv1 * e2x) / det;
        j.unit = UnitMap(j.ua, j.ub, j.va, j.vb);
        if (j.unit) {
            // Onto whole pixels: the left and top edges moved to the grid.
            double xmin = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), ymin = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
            // Towards zero, as SDL's copies land: both put a sprite on the same pixels.
            auto grid = [](double v) { return v >= 0 ? Floor(v + 1e-3) : Ceil(v - 1e-3); };
            xmin = Bounded(xmin);
            ymin = Bounded(ymin);
            // A left edge at 10.7 moves by -0.7 to 10, one at -3.4 moves by 0.4 to -3, and 10.9999
            // counts as 11. All corners get the same shift, so the size stays.
            double dx = grid(xmin) - xmin, dy = grid(ymin) - ymin;
            for (Vtx& v : p) {
                v.x += dx;
                v.y += dy;
            }
            // The factors become exactly -1, 0 or 1, so Fixed gives a clean 65536 and the exact
            // tests in Span and before Blit can succeed.
            auto whole = [](double k) { return k > 0.5 ? 1.0 : (k < -0.5 ? -1.0 : 0.0); };
            j.ua = whole(j.ua);
            j.ub = whole(j.ub);
            j.va = whole(j.va);
            j.vb = whole(j.vb);
        }
        // Taken last, from the moved corner and the rounded factors; made earlier, the picture
        // would be off by the shift.
        j.uc = p[0].u - j.ua * p[0].x - j.ub * p[0].y;
        j.vc = p[0].v - j.va * p[0].x - j.vb * p[0].y;
        double side = std::max(Length(e1x, e1y), Length(e2x, e2y));
        // Filtering is used only when asked for, on quads with a side longer than kFilterSide and
        // not on exact copies, where it would gain nothing.
        j.bilinear = filter && !j.unit && side > kFilterSide;
        Region(p, 4, *t, j.src);
        (j.bilinear ? stats.bilinear : stats.nearest)++;
    } else {
        stats.fills++;
    }

    // Asked before Resolve, which would have painted the clear already, and with the corners where
    // they will be drawn.
    if (m_bClearPending && CoversScreenOpaque(p, t, col, q.blend)) {
        m_bClearPending = false;
        stats.clearsSkipped++;
    }
    Resolve();
    j.Steps();
    // Only copies neither turned nor mirrored can go by whole rows. When Blit refuses it has drawn
    // nothing yet, so Polygon can take over.
    if (j.unit && j.ua == 1 && j.vb == 1 && Blit(p, j))
        return;
    Polygon(p, 4, j);
}

// An upright copy at the texture's own size: whole rows of texels, no walk.
// False when its texels would leave the region (then the spans clamp them).
bool CSoftRender::Blit(const Vtx* p, const Job& j)
{
    // The quad is upright here, so its bounding box is its whole shape.
    double xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
    for (int i = 1; i < 4; ++i) {
        xmin = std::min(xmin, p[i].x);
        xmax = std::max(xmax, p[i].x);
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    // The same centre rule as in Polygon, so it makes no difference to the covered pixels which of
    // the two draws.
    double xs = std::max(Ceil(Bounded(xmin) - 0.5), double(m_ClipX0)), xe = std::min(Ceil(Bounded(xmax) - 0.5), double(m_ClipX1));
    double ys = std::max(Ceil(Bounded(ymin) - 0.5), double(m_ClipY0)), ye = std::min(Ceil(Bounded(ymax) - 0.5), double(m_ClipY1));
    // Nothing visible counts as done; false would send the quad through Polygon for nothing.
    if (!(xs < xe && ys < ye))
        return true;
    const int x0 = int(xs), n = int(xe) - x0, y0 = int(ys), rows = int(ye) - y0;
    // The texel under the first pixel's centre: xs = 10 with uc = 22 gives floor(32.5) = 32. With
    // clipping, xs is already the first visible column, so the hidden texels are skipped.
    const double ui = Floor(Bounded(xs + 0.5 + j.uc)), vi = Floor(Bounded(ys + 0.5 + j.vc));
    const softspan::Source& s = j.src;
    if (ui < s.x0 || ui + n - 1 > s.x1 || vi < s.y0 || vi + rows - 1 > s.y1)
        return false;
    const bool plain = !j.colourAdd && j.mod == 0xFFFFFFFFu;
    uint32_t* tmp = m_Tmp.data();
    for (int r = 0; r < rows; ++r) {
        const uint32_t* src = s.px + size_t(vi + r) * size_t(s.stride) + size_t(ui);
        uint32_t* d = Row(y0 + r) + x0;
        for (int i = 0; i < n; i += kChunk) {
            int k = std::min(kChunk, n - i);
            const uint32_t* from = src + i;
            if (!plain && !j.colourAdd) {
                if (j.add)
                    softspan::AddTinted(d + i, from, k, j.mod);
                else
                    softspan::OverTinted(d + i, from, k, j.mod);
                continue;
            }
            if (!plain) {
                // ColourAdd changes its buffer in place, so it works on a copy and the texture's
                // own texels stay as they are.
                std::memcpy(tmp, from, size_t(k) * 4);
                softspan::ColourAdd(tmp, k, j.col);
                from = tmp;
            }
            if (j.add)
                softspan::Add(d + i, from, k);
            else
                softspan::Over(d + i, from, k);
        }
    }
    // Span counts one copy per row, so the rows are added here to match.
    stats.copies += rows;
    return true;
}

void CSoftRender::Triangle(const Vtx& a, const Vtx& b, const Vtx& c, HGETexture* t, int blend, bool filter)
{
    double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    double det = e1x * e2y - e2x * e1y;
    // A triangle this thin has no area to speak of, and the planes below divide by det.
    if (!(std::fabs(det) > 1e-9))
        return;
    // Finds the plane through the values at the three corners, so that ka x + kb y + kc gives each
    // back at its own corner. It serves the colour channels as well as u and v.
    auto plane = [&](double fa, double fb, double fc, double& ka, double& kb, double& kc) {
        double d1 = fb - fa, d2 = fc - fa;
        ka = (d1 * e2y - d2 * e1y) / det;
        kb = (d2 * e1x - d1 * e2x) / det;
        kc = fa - ka * a.x - kb * a.y;
    };
    Job j;
    j.textured = t != nullptr;
    j.add = !(blend & BLEND_ALPHABLEND);
    j.colourAdd = (blend & BLEND_COLORADD) != 0;
    j.col = a.col;
    j.walk = a.col != b.col || a.col != c.col;
    if (j.walk) {
        for (int k = 0; k < 4; ++k) {
            // Shifts of 24, 16, 8 and 0 take alpha, red, green and blue, the order of the job's
            // arrays. The values are interpolated straight, not premultiplied.
            int sh = 24 - 8 * k;
            plane(double((a.col >> sh) & 0xFF), double((b.col >> sh) & 0xFF), double((c.col >> sh) & 0xFF), j.ca[k],
                  j.cb[k], j.cc[k]);
        }
    } else {
        // A changing colour does without mod and fill, since Span tests walk before it looks at
        // either.
        SetColour(a.col, j.textured, j.colourAdd, j.mod, j.fill);
    }
    if (j.textured) {
        // Needed for triangles that come from Triple; after Quad the copy is already up to date
        // and this returns at once.
        Prepare(*t);
        plane(a.u, b.u, c.u, j.ua, j.ub, j.uc);
        plane(a.v, b.v, c.v, j.va, j.vb, j.vc);
        double side = std::max({Length(e1x, e1y), Length(e2x, e2y), Length(c.x - b.x, c.y - b.y)});
        // A one-to-one map is sampled without filtering, but the corners are not moved to the grid
        // and unit stays false, so a triangle keeps its exact outline.
        j.bilinear = filter && !UnitMap(j.ua, j.ub, j.va, j.vb) && side > kFilterSide;
        const Vtx tri[3] = {a, b, c};
        Region(tri, 3, *t, j.src);
        (j.bilinear ? stats.bilinear : stats.nearest)++;
    } else {
        stats.fills++;
    }
    // No covering test is made for triangles, so a waiting clear is always painted first.
    Resolve();
    j.Steps();
    const Vtx tri[3] = {a, b, c};
    Polygon(tri, 3, j);
}

// Checks the corners and scales the texture coordinates as Quad does, then leaves the rest to
// Triangle.
void CSoftRender::Triple(const hgeVertex* v, HGETexture* t, int blend, bool filter)
{
    if (m_bClipEmpty)
        return;
    for (int i = 0; i < 3; ++i)
        if (!Finite(v[i]))
            return;
    const double tw = t ? t->w : 0, th = t ? t->h : 0;
    Vtx p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {v[i].x, v[i].y, v[i].tx * tw, v[i].ty * th, v[i].col};
    Triangle(p[0], p[1], p[2], t, blend, filter);
}

void CSoftRender::Line(float x1f, float y1f, float x2f, float y2f, DWORD color)
{
    if (m_bClipEmpty || !std::isfinite(x1f) || !std::isfinite(y1f) || !std::isfinite(x2f) || !std::isfinite(y2f))
        return;
    Resolve();
    // Cut to the clip box (one pixel wider, so rounding keeps its edge pixels), then step pixel by pixel.
    double x1 = x1f, y1 = y1f, x2 = x2f, y2 = y2f;
    double bx0 = m_ClipX0 - 1, by0 = m_ClipY0 - 1, bx1 = m_ClipX1 + 1, by1 = m_ClipY1 + 1;
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    // Narrows the part t0 to t1 of the line to one side of the box; a negative p means the line is
    // entering there, a positive one leaving. With x1 = -11, dx = 100 and the box at -1, r = -10 /
    // -100 = 0.1, so the line starts at x = -1. A line parallel to the side is wholly in or out.
    auto cut = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!cut(-dx, x1 - bx0) || !cut(dx, bx1 - x1) || !cut(-dy, y1 - by0) || !cut(dy, by1 - y1))
        return;
    // The end points are now near the clip box, so they fit an int however far away the line
    // began.
    int ax = int(std::floor(x1 + t0 * dx)), ay = int(std::floor(y1 + t0 * dy));
    int bx = int(std::floor(x1 + t1 * dx)), by = int(std::floor(y1 + t1 * dy));
    uint32_t c = softspan::Premultiply(color);
    int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    // One error term serves every direction, with ey kept negative. From (0,0) to (4,2) it starts
    // at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    int ex = std::abs(bx - ax), ey = -std::abs(by - ay), err = ex + ey;
    for (;;) {
        // The line was cut to a box one pixel wider, so points just outside the real one still
        // turn up and must be skipped.
        if (ax >= m_ClipX0 && ax < m_ClipX1 && ay >= m_ClipY0 && ay < m_ClipY1)
            softspan::FillOver(Row(ay) + ax, c, 1);
        // Tested after drawing, so the last pixel is included and a line of no length gives one
        // pixel.
        if (ax == bx && ay == by)
            break;
        // Taken once before both tests, so that the step in x does not influence the choice of the
        // step in y.
        int e2 = 2 * err;
        if (e2 >= ey) {
            err += ey;
            ax += sx;
        }
        if (e2 <= ex) {
            err += ex;
            ay += sy;
        }
    }
}

// ---------------------------------------------------------------------------
// Presenting and reading back

void CSoftRender::Letterbox(int outW, int outH, SDL_Rect& dst) const
{
    // The smaller scale lets the whole picture fit. A frame of 640 by 480 in 1920 by 1080 gets
    // 2.25, so it is 1440 by 1080 with bars 240 wide at the sides.
    double scale = std::min(double(outW) / m_nW, double(outH) / m_nH);
    int w = int(m_nW * scale + 0.5), h = int(m_nH * scale + 0.5);
    dst = {(outW - w) / 2, (outH - h) / 2, w, h};
}

bool CSoftRender::Present()
{
    // A scene that was only cleared must still show its colour.
    Resolve();
    if (m_bViaTexture) {
        if (!m_pTexture)
            return false;
        SDL_UpdateTexture(m_pTexture, nullptr, m_Frame.data(), m_nW * 4);
        int ow = m_nW, oh = m_nH;
        SDL_GetRendererOutputSize(m_pRenderer, &ow, &oh);
        SDL_Rect dst;
        Letterbox(ow, oh, dst);
        // The bars around the picture are cleared to black each time, as the copy does not reach
        // them.
        SDL_SetRenderDrawColor(m_pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(m_pRenderer);
        SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, &dst);
        SDL_RenderPresent(m_pRenderer);
        return true;
    }
    if (m_pSurface) {
        // Drawn in place; a surface SDL replaced meanwhile has lost this frame.
        if (SDL_GetWindowSurface(m_pWindow) != m_pSurface) {
            // Back to m_Frame, so no later drawing goes through pointers into the old surface. The
            // next BeginScene attaches to the new one if it fits.
            m_pSurface = nullptr;
            m_pPixels = m_Frame.data();
            m_nStride = m_nW;
            return false;
        }
        return SDL_UpdateWindowSurface(m_pWindow) == 0;
    }
    SDL_Surface* ws = SDL_GetWindowSurface(m_pWindow);
    if (!ws)
        return false;
    Uint32 fmt = ws->format->format;
    bool same = fmt == SDL_PIXELFORMAT_ARGB8888 || fmt == SDL_PIXELFORMAT_RGB888;
    if (same && ws->w == m_nW && ws->h == m_nH) {
        if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0)
            return false;
        // Row by row, because the surface's pitch may be larger than the width in bytes.
        for (int y = 0; y < m_nH; ++y)
            std::memcpy(static_cast<Uint8*>(ws->pixels) + size_t(y) * size_t(ws->pitch),
                        m_Frame.data() + size_t(y) * size_t(m_nW), size_t(m_nW) * 4);
        if (SDL_MUSTLOCK(ws))
            SDL_UnlockSurface(ws);
    } else {
        // The linear stretch wants one format on both sides, so the wrapper takes the window's
        // where the pixels are laid out alike.
        Uint32 wrapFmt = same ? fmt : Uint32(SDL_PIXELFORMAT_ARGB8888);
        if (m_pWrap && m_pWrap->format->format != wrapFmt) {
            SDL_FreeSurface(m_pWrap);
            m_pWrap = nullptr;
        }
        if (!m_pWrap) {
            // The surface shares the memory of m_Frame and copies nothing, so it always shows the
            // present frame; m_Frame must not be reallocated while it exists.
            m_pWrap = SDL_CreateRGBSurfaceWithFormatFrom(m_Frame.data(), m_nW, m_nH, 32, m_nW * 4, wrapFmt);
            if (!m_pWrap)
                return false;
            // Without this the frame's alpha would be blended with the black behind it.
            SDL_SetSurfaceBlendMode(m_pWrap, SDL_BLENDMODE_NONE);
        }
        SDL_Rect dst;
        Letterbox(ws->w, ws->h, dst);
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        // Other formats, or a failed stretch, go to the scaled blit, which can convert between
        // formats.
        if (!same || SDL_SoftStretchLinear(m_pWrap, nullptr, ws, &dst) != 0)
            SDL_BlitScaled(m_pWrap, nullptr, ws, &dst);
    }
    return SDL_UpdateWindowSurface(m_pWindow) == 0;
}

// Works from the surface as well as from m_Frame, since Row follows the current target. Alpha is
// forced to 255 because the top byte of a window surface may carry nothing of use.
void CSoftRender::Read(std::vector<DWORD>& out)
{
    Resolve();
    out.resize(size_t(m_nW) * size_t(m_nH));
    for (int y = 0; y < m_nH; ++y) {
        const uint32_t* row = Row(y);
        DWORD* to = out.data() + size_t(y) * size_t(m_nW);
        for (int x = 0; x < m_nW; ++x)
            to[x] = row[x] | 0xFF000000u;
    }
}

// Undoes the letterbox. In a 1920 by 1080 window with a frame of 640 by 480, x = 960 gives (960 -
// 240) * 640 / 1440 = 320. Points on the bars come out below 0 or beyond the frame; HandleEvent
// tests and limits them.
void CSoftRender::WindowToLogical(float wx, float wy, float& lx, float& ly) const
{
    int ww = m_nW, wh = m_nH;
    SDL_GetWindowSize(m_pWindow, &ww, &wh);
    SDL_Rect dst;
    // At least 1 each way, so a window of no size can't lead to a division by zero below.
    Letterbox(std::max(ww, 1), std::max(wh, 1), dst);
    lx = float((wx - dst.x) * double(m_nW) / std::max(dst.w, 1));
    ly = float((wy - dst.y) * double(m_nH) / std::max(dst.h, 1));
}

// The reverse of WindowToLogical, rounded to the nearest window pixel: 320 gives 240 + 320 * 1440
// / 640 = 960. Both must use the same Letterbox, or a pointer moved by the program would come back
// at another place.
void CSoftRender::LogicalToWindow(float lx, float ly, int& wx, int& wy) const
{
    int ww = m_nW, wh = m_nH;
    SDL_GetWindowSize(m_pWindow, &ww, &wh);
    SDL_Rect dst;
    Letterbox(std::max(ww, 1), std::max(wh, 1), dst);
    wx = int(std::lround(dst.x + lx * double(dst.w) / m_nW));
    wy = int(std::lround(dst.y + ly * double(dst.h) / m_nH));
}
