/*
 * Draws pictures in memory with Cairo and writes them out as PNG files. Path helpers append
 * outlines to the context's current path, and paint helpers then fill or stroke it; some keep the
 * path so that a second layer can follow, others clear it. That path is the main shared state:
 * cairo_save and cairo_restore do not cover it, so the larger motifs start with cairo_new_path and
 * drop whatever the caller had pending. Surface owns the pixels and supplies the blur behind
 * ShapeGlow, Ttf turns font outlines into the same kind of path, and Rand makes seeded shapes
 * repeatable.
 */
#include "Draw.h"

#include "Gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

// Private copy of the TrueType reader: static, so other modules may use their own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_truetype.h"
#pragma GCC diagnostic pop

namespace draw {

// Each byte is divided by 255, so 0xFF maps to exactly 1.0. 0xFF8000 gives r = 1, g = 128/255
// (about 0.502) and b = 0; bits above the low 24 are ignored.
Rgba Hex(uint32_t rgb, double a)
{
    return Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

// Blends all four components linearly, alpha included. t is not clamped: 0 gives x, 1 gives y, and
// values outside that range extrapolate.
Rgba Mix(const Rgba& x, const Rgba& y, double t)
{
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The white target takes c's own alpha, so the blend changes the colour and leaves the opacity
// alone. Darken does the same with black.
Rgba Lighten(const Rgba& c, double t)
{
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}

Rgba Darken(const Rgba& c, double t)
{
    return Mix(c, Rgba{0, 0, 0, c.a}, t);
}

void SetColor(cairo_t* cr, const Rgba& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

namespace {
void AddStops(cairo_pattern_t* pat, std::initializer_list<Stop> stops)
{
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(pat, s.pos, s.col.r, s.col.g, s.col.b, s.col.a);
}
}  // namespace

cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops)
{
    cairo_pattern_t* pat = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStops(pat, stops);
    return pat;
}

cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops)
{
    return RadialAt(cx, cy, r0, cx, cy, r1, stops);
}

cairo_pattern_t* RadialAt(double fx, double fy, double r0, double cx, double cy, double r1,
                          std::initializer_list<Stop> stops)
{
    cairo_pattern_t* pat = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    AddStops(pat, stops);
    return pat;
}

// The context holds its own reference to the pattern once it is set as source, so dropping the
// caller's reference here is enough. The pattern must not be used by the caller afterwards. The
// path survives, which lets Pearl, Bubble and Shell stroke or clip the outline they have just
// filled.
void FillWith(cairo_t* cr, cairo_pattern_t* pat)
{
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
}

void StrokeWith(cairo_t* cr, cairo_pattern_t* pat, double width)
{
    cairo_set_source(cr, pat);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(pat);
}

// ---------------------------------------------------------------- Surface

Surface::Surface(int w, int h) : m_w(w), m_h(h)
{
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GOOD);
    Clear();
}

Surface::~Surface()
{
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// The CLEAR operator erases to transparent. The save and restore around it matter: without them
// later drawing would go on erasing. A clip set on the context limits what is cleared.
void Surface::Clear()
{
    cairo_save(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

bool Surface::Save(const std::string& path)
{
    cairo_surface_flush(m_surface);
    cairo_status_t st = cairo_surface_write_to_png(m_surface, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "datagen: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

// The position is in this context's current user space, so a transform set on cr() applies here
// too. The restore puts the caller's source back.
void Surface::Blit(const Surface& src, double x, double y, double alpha)
{
    cairo_surface_flush(src.m_surface);
    cairo_save(m_cr);
    cairo_set_source_surface(m_cr, src.m_surface, x, y);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
}

// Each line is blurred through running sums: acc entry i holds the total of the first i pixels, so
// the sum over a window is one subtraction whatever the radius. The same code handles rows and
// columns by changing the byte step, 4 across or stride down. A radius of 0 or less leaves the
// image as it is.
void Surface::Blur(int radius)
{
    if (radius <= 0)
        return;
    // Cairo must finish pending drawing before the bytes are touched directly, and must be told
    // afterwards, through cairo_surface_mark_dirty, that they changed.
    cairo_surface_flush(m_surface);
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const int maxLen = std::max(m_w, m_h);
    // One entry more than the longest line, because the sums run from "no pixels" up to "all
    // pixels".
    std::vector<uint32_t> acc((maxLen + 1) * 4);
    std::vector<unsigned char> line(maxLen * 4);
    const uint32_t div = 2 * radius + 1;
    // Three box passes per direction over the four premultiplied channels;
    // outside the image counts as transparent.
    for (int pass = 0; pass < 3; ++pass) {
        for (int dir = 0; dir < 2; ++dir) {
            const int n = dir == 0 ? m_w : m_h;
            const int lines = dir == 0 ? m_h : m_w;
            const int step = dir == 0 ? 4 : stride;
            for (int l = 0; l < lines; ++l) {
                unsigned char* base = dir == 0 ? data + l * stride : data + l * 4;
                unsigned char* p = base;
                for (int c = 0; c < 4; ++c)
                    acc[c] = 0;
                for (int i = 0; i < n; ++i, p += step)
                    for (int c = 0; c < 4; ++c)
                        acc[(i + 1) * 4 + c] = acc[i * 4 + c] + p[c];
                for (int i = 0; i < n; ++i) {
                    // The window is cut at the image edges but still divided by the full width,
                    // which is what makes the outside count as transparent. With radius 3 the
                    // divisor is 7: a lone value of 255 becomes (255 + 3) / 7 = 36 on seven
                    // pixels. All channels are rounded alike, so a premultiplied colour never ends
                    // up above its alpha.
                    const int a = std::max(0, i - radius), b = std::min(n, i + radius + 1);
                    for (int c = 0; c < 4; ++c)
                        line[i * 4 + c] = (unsigned char)((acc[b * 4 + c] - acc[a * 4 + c] + div / 2) / div);
                }
                p = base;
                for (int i = 0; i < n; ++i, p += step)
                    for (int c = 0; c < 4; ++c)
                        p[c] = line[i * 4 + c];
            }
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

// ---------------------------------------------------------------- shapes

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corner arcs overlap: for a 40 x 20 box,
    // 15 is cut to 10. The arcs run clockwise from the top right, and cairo_arc adds the straight
    // edges between them.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix. Points are transformed as they are added, so after the
// restore the outline stays elliptical while a later stroke has an even width. Neither radius may
// be 0, because that scale cannot be inverted and puts the context into an error state.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A closed outline through `corners` points, corner i at `step` * i half turns
// over n from the top (turned by rot), at radius r0 (even i) or r1 (odd i).
static void CornerPath(cairo_t* cr, double cx, double cy, int corners, int step, int n, double r0, double r1,
                       double rot)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < corners; ++i) {
        double a = rot - M_PI / 2 + (i * step) * M_PI / n;
        double r = (i % 2) ? r1 : r0;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, int n, double rOuter, double rInner, double rot)
{
    // Two corners per point, one half turn over n apart: n = 5 gives 10 corners at 36 degree
    // steps, with the outer radius on the even ones.
    CornerPath(cr, cx, cy, 2 * n, 1, n, rOuter, rInner, rot);
}

void Polygon(cairo_t* cr, double cx, double cy, int n, double r, double rot)
{
    // Step 2 makes the spacing a full turn over n, so n = 6 gives corners 60 degrees apart. Both
    // radii are equal, so the odd and even corners do not differ.
    CornerPath(cr, cx, cy, n, 2, n, r, r, rot);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& col)
{
    Rgba mid = col;
    mid.a *= 0.35;
    // The outer stop keeps the colour and drops only the alpha, so the glow fades without shifting
    // toward black.
    Rgba none = col;
    none.a = 0;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_pattern_t* pat = Radial(cx, cy, 0, radius, {{0, col}, {0.45, mid}, {1, none}});
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
}

// The gradient's small inner circle sits up and left of the centre while the outer one matches the
// rim, which puts the light spot off centre. Every layer scales with base.a, so a translucent base
// gives a translucent pearl. The rim is 8% of the radius but at least 0.8, a floor that applies
// below r = 10.
void Pearl(cairo_t* cr, double cx, double cy, double r, const Rgba& base)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillWith(cr, RadialAt(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r,
                          {{0, Lighten(base, 0.85)}, {0.45, base}, {0.85, Darken(base, 0.35)}, {1, Darken(base, 0.55)}}));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45 * base.a);
    cairo_set_line_width(cr, std::max(0.8, r * 0.08));
    cairo_stroke(cr);
    // Highlight.
    Ellipse(cr, cx - r * 0.32, cy - r * 0.4, r * 0.32, r * 0.2);
    FillWith(cr, Radial(cx - r * 0.32, cy - r * 0.4, 0, r * 0.32, {{0, Rgba{1, 1, 1, 0.9 * base.a}}, {1, Rgba{1, 1, 1, 0}}}));
    // FillWith kept the highlight's ellipse, and cairo_restore would not remove it, so it is
    // dropped here before the caller adds its own path.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The stroke goes on second and is centred on the edge, so its inner half covers the fill. Colour,
// line width and join stay set on the context afterwards.
void FillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width)
{
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void ShapeGlow(Surface& dst, const Surface& shape, double x, double y, int radius, const Rgba& col, double strength)
{
    // The margin is 2 * radius on every side, giving the blur room to spread past the shape. A 64
    // pixel shape with radius 3 gets a 76 pixel surface, drawn 6 pixels up and left so that the
    // two line up.
    Surface glow(shape.width() + 4 * radius, shape.height() + 4 * radius);
    cairo_t* g = glow.cr();
    // The shape's alpha, tinted.
    SetColor(g, col);
    cairo_surface_flush(shape.surface());
    cairo_mask_surface(g, shape.surface(), 2 * radius, 2 * radius);
    glow.Blur(radius);
    dst.Blit(glow, x - 2 * radius, y - 2 * radius, std::min(1.0, strength));
    // One blit cannot exceed full alpha, so the rest of the strength goes into a second one: 1.5
    // is drawn once at 1.0 and again at 0.5.
    if (strength > 1.0)
        dst.Blit(glow, x - 2 * radius, y - 2 * radius, strength - 1.0);
}

void InkOutline(cairo_t* cr, double w)
{
    SetColor(cr, Hex(0x0A0E1C, 0.95));
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

bool SaveObjectArt(const GenContext& ctx, const std::string& folder, const std::vector<ObjectArt>& arts,
                   const Rgba& glow, double strength)
{
    for (const ObjectArt& art : arts) {
        // The picture gets a surface of its own because ShapeGlow needs its alpha alone. The
        // result is then built from the back: glow first, picture on top. The first failed save
        // ends the run, and files already written stay.
        Surface shape(64, 64);
        art.draw(shape.cr());
        Surface s(64, 64);
        ShapeGlow(s, shape, 0, 0, 3, glow, strength);
        s.Blit(shape, 0, 0);
        if (!s.Save(ctx.Out(folder + "/" + art.file + ".png"))) return false;
    }
    return true;
}

// ---------------------------------------------------------------- fonts

Ttf::Ttf(const std::string& path) : m_ok(false), m_info(new stbtt_fontinfo), m_scale(1.0)
{
    // Either failure below returns with m_ok still false, which callers can test through Ok(). The
    // metric and outline methods other than HasGlyph do not test it themselves, so they need a
    // font that loaded.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "datagen: cannot read font %s\n", path.c_str());
        return;
    }
    // stb_truetype keeps pointers into this buffer instead of copying it, so m_data must stay
    // unchanged for as long as m_info is used.
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo* info = static_cast<stbtt_fontinfo*>(m_info);
    if (m_data.empty() || !stbtt_InitFont(info, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0))) {
        std::fprintf(stderr, "datagen: not a TrueType font: %s\n", path.c_str());
        return;
    }
    m_ok = true;
    // Has to follow m_ok = true, because SetEmPixels does nothing on a font that is not loaded.
    SetEmPixels(20);
}

Ttf::~Ttf()
{
    delete static_cast<stbtt_fontinfo*>(m_info);
}

// Only the scale is stored, and every metric and outline is multiplied by it when asked for, so a
// new size takes effect from the next call. With 2048 units per em, 20 pixels make an advance of
// 1024 units 10 pixels wide.
void Ttf::SetEmPixels(double px)
{
    if (m_ok)
        m_scale = stbtt_ScaleForMappingEmToPixels(static_cast<stbtt_fontinfo*>(m_info), (float)px);
}

double Ttf::Ascent() const
{
    int a, d, g;
    stbtt_GetFontVMetrics(static_cast<stbtt_fontinfo*>(m_info), &a, &d, &g);
    return a * m_scale;
}

double Ttf::Descent() const
{
    int a, d, g;
    stbtt_GetFontVMetrics(static_cast<stbtt_fontinfo*>(m_info), &a, &d, &g);
    // The font stores the descent as a negative height below the base line, hence the sign change.
    return -d * m_scale;
}

double Ttf::LineGap() const
{
    int a, d, g;
    stbtt_GetFontVMetrics(static_cast<stbtt_fontinfo*>(m_info), &a, &d, &g);
    return g * m_scale;
}

// Index 0 is the font's "missing glyph", so it counts as absent.
bool Ttf::HasGlyph(int codepoint) const
{
    return m_ok && stbtt_FindGlyphIndex(static_cast<stbtt_fontinfo*>(m_info), codepoint) != 0;
}

double Ttf::Advance(int codepoint) const
{
    int adv, lsb;
    stbtt_GetCodepointHMetrics(static_cast<stbtt_fontinfo*>(m_info), codepoint, &adv, &lsb);
    return adv * m_scale;
}

double Ttf::Kern(int a, int b) const
{
    return stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(m_info), a, b) * m_scale;
}

// The outputs are written only when the result is true. Flipping y also swaps the edges: at scale
// 0.01, a glyph from -200 to 1500 units gives y0 = -15 and y1 = 2.
bool Ttf::InkBox(int codepoint, double* x0, double* y0, double* x1, double* y1) const
{
    int ix0, iy0, ix1, iy1;
    stbtt_fontinfo* info = static_cast<stbtt_fontinfo*>(m_info);
    int glyph = stbtt_FindGlyphIndex(info, codepoint);
    if (glyph == 0 || stbtt_IsGlyphEmpty(info, glyph))
        return false;
    if (!stbtt_GetGlyphBox(info, glyph, &ix0, &iy0, &ix1, &iy1))
        return false;
    *x0 = ix0 * m_scale;
    *x1 = ix1 * m_scale;
    *y0 = -iy1 * m_scale;  // y grows downward on screen
    *y1 = -iy0 * m_scale;
    return true;
}

void Ttf::GlyphPath(cairo_t* cr, int codepoint, double x, double y) const
{
    stbtt_fontinfo* info = static_cast<stbtt_fontinfo*>(m_info);
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(info, codepoint, &v);
    double cx = 0, cy = 0;  // current point in font units
    auto px = [&](double fx) { return x + fx * m_scale; };
    auto py = [&](double fy) { return y - fy * m_scale; };
    for (int i = 0; i < n; ++i) {
        switch (v[i].type) {
        case STBTT_vmove:
            // A move begins a new contour, so the previous one is closed first. On the first move
            // this also closes any subpath the caller left open.
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, px(v[i].x), py(v[i].y));
            break;
        case STBTT_vline:
            cairo_line_to(cr, px(v[i].x), py(v[i].y));
            break;
        case STBTT_vcurve: {
            // Quadratic to cubic.
            double qx = v[i].cx, qy = v[i].cy, ex = v[i].x, ey = v[i].y;
            // Each cubic control point lies two thirds of the way from its end point to the
            // quadratic one, which reproduces the same curve. In one dimension, 0 to 60 with
            // control 30 gives controls 20 and 40.
            double c1x = cx + 2.0 / 3.0 * (qx - cx), c1y = cy + 2.0 / 3.0 * (qy - cy);
            double c2x = ex + 2.0 / 3.0 * (qx - ex), c2y = ey + 2.0 / 3.0 * (qy - ey);
            cairo_curve_to(cr, px(c1x), py(c1y), px(c2x), py(c2y), px(ex), py(ey));
            break;
        }
        case STBTT_vcubic:
            cairo_curve_to(cr, px(v[i].cx), py(v[i].cy), px(v[i].cx1), py(v[i].cy1), px(v[i].x), py(v[i].y));
            break;
        }
        // Kept in font units and updated after every vertex type, since a curve vertex does not
        // carry its own start point.
        cx = v[i].x;
        cy = v[i].y;
    }
    if (n > 0)
        cairo_close_path(cr);
    stbtt_FreeShape(info, v);
}

double Ttf::TextPath(cairo_t* cr, const std::string& text, double x, double y) const
{
    double pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps bytes from 0x80 up positive; as plain char they could
        // become negative codepoints.
        int c = (unsigned char)text[i];
        GlyphPath(cr, c, pen, y);
        pen += Advance(c);
        if (i + 1 < text.size())
            pen += Kern(c, (unsigned char)text[i + 1]);
    }
    return pen - x;
}

// Steps the pen exactly as TextPath does, kerning between neighbours and none after the last
// character. The two must change together, or text placed by its measured width will be off.
double Ttf::TextWidth(const std::string& text) const
{
    double w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int c = (unsigned char)text[i];
        w += Advance(c);
        if (i + 1 < text.size())
            w += Kern(c, (unsigned char)text[i + 1]);
    }
    return w;
}

void TextOutline(cairo_t* cr, const Ttf& font, const std::string& text, double x, double y,
                 const Rgba& fill, const Rgba& outline, double outlineWidth)
{
    cairo_save(cr);
    cairo_new_path(cr);
    font.TextPath(cr, text, x, y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, outline);
    // The stroke is centred on the glyph edge and the fill then covers its inner half, so the
    // width is doubled: an outlineWidth of 2 strokes 4 pixels and shows 2 outside an opaque fill.
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_stroke_preserve(cr);
    SetColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- misc

uint32_t Rand::Next()
{
    uint32_t x = m_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_state = x;
    return x;
}

double Rand::Uniform(double lo, double hi)
{
    // Dividing by 2 to the 32nd keeps the factor below 1.
    return lo + (hi - lo) * (Next() / 4294967296.0);
}

// Needs hi >= lo; with hi = lo - 1 the modulus would be 0. For Int(2, 3) an even number gives 2
// and an odd one 3.
int Rand::Int(int lo, int hi)
{
    return lo + (int)(Next() % (uint32_t)(hi - lo + 1));
}

// Only joins the strings; a file that is not there shows up when Ttf tries to open it.
std::string FontPath(const char* file)
{
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

}  // namespace draw

// ---------------------------------------------------------------- motifs

namespace draw {

void Shell(cairo_t* cr, double cx, double cy, double size, double rot, const Rgba& base)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    double r = size * 0.5;
    // The fan: hinge at (0, r*0.75), rim an arc of lobes above.
    const int lobes = 9;
    double hy = r * 0.72;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, hy);
    for (int i = 0; i <= lobes; ++i) {
        // The rim runs from 1.05 to 1.95 half turns, over the top, in nine lobes of 18 degrees.
        // The joints lie at 0.95 r, and each lobe bulges because both of its control points sit at
        // 1.07 r halfway between joints.
        double a0 = M_PI * (1.05 + 0.9 * i / lobes);
        double px = r * 0.95 * std::cos(a0), py = r * 0.15 + r * 0.95 * std::sin(a0);
        if (i == 0) {
            cairo_line_to(cr, px, py);
            continue;
        }
        double am = M_PI * (1.05 + 0.9 * (i - 0.5) / lobes);
        double mx = r * 1.07 * std::cos(am), my = r * 0.15 + r * 1.07 * std::sin(am);
        cairo_curve_to(cr, mx, my, mx, my, px, py);
    }
    cairo_close_path(cr);
    // cairo_clip below consumes the path, so a copy is kept for the outline stroked after the
    // ribs. The copy has to be freed with cairo_path_destroy.
    cairo_path_t* fan = cairo_copy_path(cr);
    FillWith(cr, RadialAt(0, hy, 0, 0, hy, r * 1.2,
                          {{0, Darken(base, 0.25)}, {0.5, base}, {0.9, Lighten(base, 0.45)}, {1, Lighten(base, 0.6)}}));
    // Ribs.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, std::max(0.6, size * 0.025));
    SetColor(cr, Rgba{Darken(base, 0.45).r, Darken(base, 0.45).g, Darken(base, 0.45).b, 0.55 * base.a});
    for (int i = 0; i < lobes; ++i) {
        // Adding one lobe's width puts each rib at the angle of a lobe's far joint. The lines run
        // out to 1.2 r, past the rim, and the clip trims them to the fan.
        double a = M_PI * (1.05 + 0.9 * (i + 0.0) / lobes) + M_PI * 0.9 / lobes;
        cairo_move_to(cr, 0, hy);
        cairo_line_to(cr, r * 1.2 * std::cos(a), r * 0.15 + r * 1.2 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, fan);
    cairo_path_destroy(fan);
    SetColor(cr, Rgba{Darken(base, 0.6).r, Darken(base, 0.6).g, Darken(base, 0.6).b, 0.9 * base.a});
    cairo_set_line_width(cr, std::max(0.8, size * 0.035));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Ears.
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.34, hy - r * 0.12);
    cairo_line_to(cr, r * 0.34, hy - r * 0.12);
    cairo_line_to(cr, r * 0.22, hy + r * 0.18);
    cairo_line_to(cr, -r * 0.22, hy + r * 0.18);
    cairo_close_path(cr);
    FillStroke(cr, Darken(base, 0.1), Darken(base, 0.6), std::max(0.8, size * 0.03));
    cairo_restore(cr);
}

void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // Opacity climbs from 0.08 in the middle to 0.7 at the edge, which makes the bubble look
    // hollow. The kept circle is then stroked as the rim, and alpha scales all the layers.
    FillWith(cr, Radial(cx, cy, 0, r,
                        {{0, Rgba{0.7, 0.95, 1, 0.08 * alpha}}, {0.75, Rgba{0.7, 0.95, 1, 0.25 * alpha}},
                         {1, Rgba{0.85, 1, 1, 0.7 * alpha}}}));
    cairo_set_line_width(cr, std::max(0.7, r * 0.12));
    cairo_set_source_rgba(cr, 0.9, 1, 1, 0.8 * alpha);
    cairo_stroke(cr);
    Ellipse(cr, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95 * alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {
// One branch and its sub-branches; `extra` widens every stroke (for the rim).
void CoralBranch(cairo_t* cr, double x, double y, double ang, double len, double width, double extra, int depth,
                 Rand& rnd)
{
    double ex = x + len * std::cos(ang), ey = y + len * std::sin(ang);
    // The bend pushes the curve's control point sideways from the middle, by at most 0.25 * 0.35 =
    // 0.0875 of the length.
    double bend = rnd.Uniform(-0.35, 0.35);
    double mx = (x + ex) / 2 + len * 0.25 * std::cos(ang + M_PI / 2) * bend;
    double my = (y + ey) / 2 + len * 0.25 * std::sin(ang + M_PI / 2) * bend;
    cairo_set_line_width(cr, width + extra);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    cairo_stroke(cr);
    if (depth <= 0)
        return;
    int n = rnd.Int(2, 3);
    for (int i = 0; i < n; ++i) {
        // The angle is drawn in its own statement, before the length, so the order of the random
        // numbers is fixed and does not hang on argument evaluation. No draw depends on `extra`,
        // which is what lets two passes with equal seeds trace the same tree.
        double a = ang + rnd.Uniform(-0.75, 0.75);
        CoralBranch(cr, ex, ey, a, len * rnd.Uniform(0.55, 0.8), width * 0.72, extra, depth - 1, rnd);
    }
}
}  // namespace

void Coral(cairo_t* cr, double x, double y, double height, const Rgba& col, uint32_t seed)
{
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same tree twice from the same seed: a dark rim, then the colour.
    Rand rim(seed), body(seed);
    // The whole rim tree is finished before the colour goes on, so no dark edge cuts across a
    // coloured branch. For height 100 the trunk is 38 long and 9 wide over a rim of 11.5, leaving
    // 1.25 pixels on each side; `extra` does not shrink with depth, so twigs keep the same rim.
    SetColor(cr, Darken(col, 0.5));
    CoralBranch(cr, x, y, -M_PI / 2, height * 0.38, height * 0.09, 2.5, 3, rim);
    SetColor(cr, col);
    CoralBranch(cr, x, y, -M_PI / 2, height * 0.38, height * 0.09, 0.0, 3, body);
    cairo_restore(cr);
}

void Starfish(cairo_t* cr, double cx, double cy, double r, double rot, const Rgba& base)
{
    cairo_save(cr);
    cairo_new_path(cr);
    // Soft arms: a star whose points are joined by curves.
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // Tips are 72 degrees apart, with a valley at 0.38 r halfway between. Each turn draws tip
        // to valley to next tip, so the fifth ends where the first began.
        double a = rot - M_PI / 2 + i * 2 * M_PI / n;
        double an = a + M_PI / n;
        double ox = cx + r * std::cos(a), oy = cy + r * std::sin(a);
        double ix = cx + r * 0.38 * std::cos(an), iy = cy + r * 0.38 * std::sin(an);
        if (i == 0)
            cairo_move_to(cr, ox, oy);
        double nx = cx + r * std::cos(a + 2 * M_PI / n), ny = cy + r * std::sin(a + 2 * M_PI / n);
        cairo_curve_to(cr, (ox + ix) / 2 + (ix - cx) * 0.1, (oy + iy) / 2 + (iy - cy) * 0.1, ix, iy, ix, iy);
        cairo_curve_to(cr, ix, iy, (nx + ix) / 2 + (ix - cx) * 0.1, (ny + iy) / 2 + (iy - cy) * 0.1, nx, ny);
    }
    cairo_close_path(cr);
    FillWith(cr, Radial(cx, cy, 0, r, {{0, Lighten(base, 0.35)}, {0.6, base}, {1, Darken(base, 0.2)}}));
    SetColor(cr, Darken(base, 0.55));
    cairo_set_line_width(cr, std::max(0.8, r * 0.07));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Dots along the arms.
    for (int i = 0; i < n; ++i) {
        double a = rot - M_PI / 2 + i * 2 * M_PI / n;
        for (int k = 1; k <= 3; ++k) {
            // Puts the dots at 0.4, 0.6 and 0.8 of the radius. Each is filled at once, as arcs
            // left in one path would be joined by lines.
            double d = r * (0.2 + 0.2 * k);
            cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), std::max(0.6, r * 0.05), 0, 2 * M_PI);
            SetColor(cr, Lighten(base, 0.6));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace draw

namespace draw {

// An empty list adds nothing, since closing a path without a current point has no effect.
void PolyPath(cairo_t* cr, const std::vector<Pt>& pts)
{
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, pts[i].x, pts[i].y);
        else
            cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double size)
{
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    // Goes from the bottom tip up the left side to the notch, then back down the right. The right
    // half mirrors the left in reverse order, so a change to one curve needs its counterpart
    // changed too.
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.6, cx - s * 1.0, cy + s * 0.2, cx - s * 1.0, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 1.0, cy - s * 0.8, cx - s * 0.45, cy - s * 1.0, cx, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 1.0, cx + s * 1.0, cy - s * 0.8, cx + s * 1.0, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.0, cy + s * 0.2, cx + s * 0.35, cy + s * 0.6, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void PuzzlePath(cairo_t* cr, double cx, double cy, double size)
{
    // A square body of side b with a knob on two sides and a socket on the others.
    double b = size * 0.68, h = b / 2, k = b * 0.17;
    // The body is moved left and down to make room for the knobs. With size 100 it is 68 wide and
    // starts 44.5 left of cx, while the right knob ends about 44.9 right of it, so the whole piece
    // is centred.
    double x0 = cx - h - size * 0.105, y0 = cy - h + size * 0.105;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x0, y0);
    // Top edge with a knob.
    cairo_line_to(cr, x0 + b * 0.36, y0);
    // The arc sweeps 1.56 half turns over the top, more than a semicircle, which gives the knob
    // its narrow neck.
    cairo_arc(cr, x0 + b * 0.5, y0 - k * 0.85, k, M_PI * 0.72, M_PI * 2.28);
    cairo_line_to(cr, x0 + b, y0);
    // Right edge with a knob.
    cairo_line_to(cr, x0 + b, y0 + b * 0.36);
    cairo_arc(cr, x0 + b + k * 0.85, y0 + b * 0.5, k, M_PI * 1.22, M_PI * 2.78);
    cairo_line_to(cr, x0 + b, y0 + b);
    // Bottom edge with a socket.
    cairo_line_to(cr, x0 + b * 0.64, y0 + b);
    // Running the arc backwards sends it up through the body instead of below the edge, cutting
    // the socket. Cairo lowers the end angle by full turns until it is under the start.
    cairo_arc_negative(cr, x0 + b * 0.5, y0 + b - k * 0.85, k, M_PI * 0.28, M_PI * -1.28 + 2 * M_PI);
    cairo_line_to(cr, x0, y0 + b);
    // Left edge with a socket.
    cairo_line_to(cr, x0, y0 + b * 0.64);
    cairo_arc_negative(cr, x0 + k * 0.85, y0 + b * 0.5, k, M_PI * 0.78, M_PI * -0.78 + 2 * M_PI);
    cairo_close_path(cr);
}

void Gem(cairo_t* cr, const std::vector<Pt>& outline, double cx, double cy, double tableScale, const Rgba& base)
{
    const size_t n = outline.size();
    std::vector<Pt> table(n);
    // The table is the outline shrunk toward the centre and raised one pixel, which makes the
    // lower facets a little taller than the upper ones.
    for (size_t i = 0; i < n; ++i)
        table[i] = Pt{cx + (outline[i].x - cx) * tableScale, cy + (outline[i].y - cy) * tableScale - 1.0};
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double light = std::atan2(-0.8, -0.6);
    for (size_t i = 0; i < n; ++i) {
        const Pt& a = outline[i];
        const Pt& b = outline[(i + 1) % n];
        double ang = std::atan2((a.y + b.y) / 2 - cy, (a.x + b.x) / 2 - cx);
        // Brightness follows the angle between the facet's direction from the centre and the
        // light, up and to the left: 1 facing it, 0.5 at a right angle, 0 opposite.
        double lit = (std::cos(ang - light) + 1) / 2;
        cairo_new_path(cr);
        PolyPath(cr, {a, b, table[(i + 1) % n], table[i]});
        SetColor(cr, Mix(Darken(base, 0.5), Lighten(base, 0.5), lit));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.8);
        SetColor(cr, Rgba{1, 1, 1, 0.3 * base.a});
        cairo_stroke(cr);
    }
    double minX = cx, minY = cy, maxX = cx, maxY = cy;
    for (const Pt& p : table) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    cairo_new_path(cr);
    PolyPath(cr, table);
    FillWith(cr, Linear(minX, minY, maxX, maxY, {{0, Lighten(base, 0.6)}, {0.5, Lighten(base, 0.15)}, {1, base}}));
    // FillWith kept the table's path; without this reset the dark outline would be stroked around
    // the table as well.
    cairo_new_path(cr);
    PolyPath(cr, outline);
    SetColor(cr, Darken(base, 0.65));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    Sparkle(cr, minX + (maxX - minX) * 0.3, minY + (maxY - minY) * 0.3, std::max(2.0, (maxX - minX) * 0.22), 0.9);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    cairo_save(cr);
    Glow(cr, cx, cy, r * 0.6, Rgba{1, 1, 1, 0.8 * alpha});
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit close to the centre, a tenth of r out on each axis, so the sides
    // curve inward and leave four thin points.
    cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.1, cx + r * 0.1, cy - r * 0.1, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.1, cx + r * 0.1, cy + r * 0.1, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.1, cx - r * 0.1, cy + r * 0.1, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.1, cx - r * 0.1, cy - r * 0.1, cx, cy - r);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace draw
