// Small drawing kit shared by the generator modules: Cairo surfaces saved as
// PNG, rounded shapes, gradients, soft glows, a blur, TrueType glyph outlines
// (read with stb_truetype, drawn as Cairo paths) and a seeded random source.
// Everything here is deterministic: the same build always draws the same bytes.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct GenContext;

namespace draw {

// A colour with components 0..1.
struct Rgba {
    double r, g, b, a;
};
// From 0xRRGGBB and an alpha 0..1.
Rgba Hex(uint32_t rgb, double a = 1.0);
Rgba Mix(const Rgba& x, const Rgba& y, double t);
Rgba Lighten(const Rgba& c, double t);  // toward white
Rgba Darken(const Rgba& c, double t);   // toward black

void SetColor(cairo_t* cr, const Rgba& c);

// One colour stop of a gradient.
struct Stop {
    double pos;
    Rgba col;
};

// Gradients; the caller owns the pattern (cairo_pattern_destroy), or passes it
// straight to FillWith/StrokeWith, which take it over.
cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
cairo_pattern_t* RadialAt(double fx, double fy, double r0, double cx, double cy, double r1,
                          std::initializer_list<Stop> stops);
// Fill or stroke the current path with the pattern (keeps the path), then free it.
void FillWith(cairo_t* cr, cairo_pattern_t* pat);
void StrokeWith(cairo_t* cr, cairo_pattern_t* pat, double width);

// An ARGB32 image with its drawing context.
class Surface {
public:
    Surface(int w, int h);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_w; }
    int height() const { return m_h; }

    // Writes the image as a PNG; false (with a line on stderr) when it fails.
    bool Save(const std::string& path);
    // Draws another surface with its top-left corner at (x, y).
    void Blit(const Surface& src, double x, double y, double alpha = 1.0);
    // Box-blurs the whole image (three passes, close to a gaussian of that radius).
    void Blur(int radius);
    void Clear();

private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

// Paths (added to the current path; nothing is drawn).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star or flower outline: n points alternating between the outer and inner radius.
void Star(cairo_t* cr, double cx, double cy, int n, double rOuter, double rInner, double rot = 0.0);
// A regular polygon with n corners.
void Polygon(cairo_t* cr, double cx, double cy, int n, double r, double rot = 0.0);

// A soft round glow: the colour at the centre fading to nothing at `radius`.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgba& col);
// A glossy pearl (sphere shading with a highlight) of the given base colour.
void Pearl(cairo_t* cr, double cx, double cy, double r, const Rgba& base);
// Fills the current path and strokes an outline around it, clearing the path.
void FillStroke(cairo_t* cr, const Rgba& fill, const Rgba& line, double width);
// A soft glow that follows the shape of `shape` (blurred copy tinted `col`),
// drawn under it onto `dst` at (x, y).
void ShapeGlow(Surface& dst, const Surface& shape, double x, double y, int radius, const Rgba& col,
               double strength = 1.0);

// Strokes the current path with the dark ink line of the object pictures (brick
// faces, hidden objects), `w` wide with round joins and caps, clearing the path.
void InkOutline(cairo_t* cr, double w);
// A 64 x 64 object picture: its file name and what draws it.
struct ObjectArt {
    const char* file;
    void (*draw)(cairo_t*);
};
// Every picture drawn over a dark glow that follows its shape (radius 3, colour
// `glow`, `strength`) and saved as <folder>/<file>.png in the data folder; false
// when one cannot be saved.
bool SaveObjectArt(const GenContext& ctx, const std::string& folder, const std::vector<ObjectArt>& arts,
                   const Rgba& glow, double strength);

// Underwater motifs, drawn centred on (cx, cy) and `size` pixels tall.
// A scallop shell: a ribbed fan with a wavy rim and two ears at the hinge,
// which points down at rot 0.
void Shell(cairo_t* cr, double cx, double cy, double size, double rot, const Rgba& base);
// A see-through bubble with a rim and a highlight.
void Bubble(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);
// A branching coral twig rising from (x, y), seeded so each twig differs.
void Coral(cairo_t* cr, double x, double y, double height, const Rgba& col, uint32_t seed);
// A five-armed starfish.
void Starfish(cairo_t* cr, double cx, double cy, double r, double rot, const Rgba& base);

// A point, for outlines given as lists.
struct Pt {
    double x, y;
};
// Adds a closed polygon through the points.
void PolyPath(cairo_t* cr, const std::vector<Pt>& pts);
// Adds a heart outline `size` pixels wide centred on (cx, cy).
void HeartPath(cairo_t* cr, double cx, double cy, double size);
// Adds a jigsaw-piece outline (knobs right and top, sockets left and bottom).
void PuzzlePath(cairo_t* cr, double cx, double cy, double size);
// A cut gem: facets between the outline and a smaller table, lit from the top left.
void Gem(cairo_t* cr, const std::vector<Pt>& outline, double cx, double cy, double tableScale, const Rgba& base);
// A four-pointed glint.
void Sparkle(cairo_t* cr, double cx, double cy, double r, double alpha = 1.0);

// A TrueType font read with stb_truetype, sized by its em in pixels.
class Ttf {
public:
    explicit Ttf(const std::string& path);
    ~Ttf();
    Ttf(const Ttf&) = delete;
    Ttf& operator=(const Ttf&) = delete;

    bool Ok() const { return m_ok; }
    void SetEmPixels(double px);
    double Scale() const { return m_scale; }
    double Ascent() const;   // pixels above the base line
    double Descent() const;  // pixels below it (positive)
    double LineGap() const;
    bool HasGlyph(int codepoint) const;
    double Advance(int codepoint) const;
    double Kern(int a, int b) const;
    // Ink box of the glyph relative to the pen on the base line (y down); false for no ink.
    bool InkBox(int codepoint, double* x0, double* y0, double* x1, double* y1) const;
    // Adds the glyph's outline with the pen on the base line at (x, y).
    void GlyphPath(cairo_t* cr, int codepoint, double x, double y) const;
    // Adds a line of text (UTF-8 not needed: one byte per character, Latin-1).
    double TextPath(cairo_t* cr, const std::string& text, double x, double y) const;
    double TextWidth(const std::string& text) const;

private:
    bool m_ok;
    std::vector<unsigned char> m_data;
    void* m_info;  // stbtt_fontinfo
    double m_scale;
};

// Text with a dark outline: the outline is stroked first, the fill on top.
void TextOutline(cairo_t* cr, const Ttf& font, const std::string& text, double x, double y,
                 const Rgba& fill, const Rgba& outline, double outlineWidth);

// Seeded random numbers (xorshift), so every run draws the same.
class Rand {
public:
    explicit Rand(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    double Uniform(double lo, double hi);
    int Int(int lo, int hi);  // lo..hi inclusive

private:
    uint32_t m_state;
};

// The fonts the art is lettered with.
std::string FontPath(const char* file);  // file in the DejaVu folder

}  // namespace draw
