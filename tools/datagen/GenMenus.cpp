// Menu art: the options' arrow button, the game's title, the studio and
// publisher logos (full size for the logo screens, small for the credits) and
// the mermaid's pearl.
#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Paints seven menu pictures with cairo and saves them as PNG files under Art/Menus. GenMenus runs
// the painters in a fixed order and stops at the first that reports failure. Each painter creates
// its own Surface, layers shapes from back to front and returns the result of Save. The two emblem
// functions only draw, in 420 x 260 coordinates; Logo supplies their surface and scale, so one
// drawing serves both the large and the small picture. Cairo's current path and source colour
// carry over between calls, so the order of fills, strokes and path resets matters throughout.
const Rgba kGold = Hex(0xE8B64C);
const Rgba kInk = Hex(0x06142A);

// Text centred on cx with its base line at y, filled with a vertical gradient
// and ringed by a dark outline.
void GradientText(cairo_t* cr, const Ttf& font, const std::string& text, double cx, double y, const Rgba& top,
                  const Rgba& bottom, const Rgba& line, double lineWidth)
{
    // TextWidth depends on the font's current size, so callers set the em size before calling.
    const double x = cx - font.TextWidth(text) / 2;
    cairo_new_path(cr);
    font.TextPath(cr, text, x, y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, line);
    // A stroke straddles the path and the fill later hides its inner half, so the width is doubled
    // to leave lineWidth showing outside. A lineWidth of 4 strokes 8 pixels, 4 of them outside the
    // letters.
    cairo_set_line_width(cr, lineWidth * 2);
    cairo_stroke_preserve(cr);
    FillWith(cr, Linear(0, y - font.Ascent(), 0, y, {{0, top}, {1, bottom}}));
    // The path outlives the fill; without this reset the glyphs would join whatever shape the
    // caller draws next.
    cairo_new_path(cr);
}

// ---------------------------------------------------------------- arrow button

// One arrow state centred in a 54 x 48 cell at (0, top), pointing right.
void ArrowState(cairo_t* cr, double top, int state)
{
    // State 1 is the bright one with a glow behind it; state 2 is darker, sits 1.5 pixels lower
    // and has a weaker shadow and no gloss. For state 2 at top 96, cy is 96 + 24 + 1.5 = 121.5, so
    // the outline runs from 103.5 to 139.5, inside its cell of 96 to 144.
    const double cx = 27, cy = top + 24 + (state == 2 ? 1.5 : 0);
    Rgba hi = Hex(0x2C8FA8), lo = Hex(0x0B3B5A);
    if (state == 1) {
        hi = Hex(0x4CC6DA);
        lo = Hex(0x136487);
    } else if (state == 2) {
        hi = Hex(0x145E78);
        lo = Hex(0x072838);
    }
    cairo_save(cr);
    if (state == 1)
        Glow(cr, cx, cy, 26, Hex(0x7FF6FF, 0.35));
    // Builds the outline at an offset, so the shadow and the body share one shape.
    auto arrow = [&](double dx, double dy) {
        PolyPath(cr, {{cx - 15 + dx, cy - 9 + dy}, {cx + 1 + dx, cy - 9 + dy}, {cx + 1 + dx, cy - 18 + dy},
                      {cx + 20 + dx, cy + dy}, {cx + 1 + dx, cy + 18 + dy}, {cx + 1 + dx, cy + 9 + dy},
                      {cx - 15 + dx, cy + 9 + dy}});
    };
    arrow(1, 2.5);
    cairo_set_source_rgba(cr, 0, 0, 0, state == 2 ? 0.2 : 0.4);
    cairo_fill(cr);
    arrow(0, 0);
    FillWith(cr, Linear(0, cy - 18, 0, cy + 18, {{0, hi}, {0.55, Mix(hi, lo, 0.6)}, {1, lo}}));
    if (state != 2) {
        cairo_save(cr);
        // The clip holds the gloss inside the arrow. It is undone by the restore below, since the
        // outline strokes that follow must reach past the arrow's edge.
        cairo_clip_preserve(cr);
        cairo_rectangle(cr, cx - 16, cy - 19, 40, 16);
        FillWith(cr, Linear(0, cy - 19, 0, cy - 3, {{0, Rgba{1, 1, 1, 0.4}}, {1, Rgba{1, 1, 1, 0.04}}}));
        // Cairo's restore does not bring back an earlier path, so the gloss rectangle is dropped
        // here and the arrow is built again for the outline. State 2 skips this block and still
        // has its path from the body fill.
        cairo_new_path(cr);
        cairo_restore(cr);
        arrow(0, 0);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.9);
    cairo_set_line_width(cr, 4.0);
    // The 4 pixel dark stroke goes first and keeps the path; the 2 pixel gold one on top leaves a
    // dark rim of 1 pixel on either side.
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, cy - 18, 0, cy + 18, {{0, Lighten(kGold, 0.5)}, {0.5, kGold}, {1, Darken(kGold, 0.4)}}), 2.0);
    cairo_new_path(cr);
    Pearl(cr, cx - 9, cy, 2.6, Hex(0xF6EEDF));
    cairo_restore(cr);
}

bool ButtonArrow(const GenContext& ctx)
{
    // Three cells of 48 pixels stacked in one column, with state 0 at y 0, state 1 at 48 and state
    // 2 at 96.
    Surface s(54, 144);
    for (int state = 0; state < 3; ++state)
        ArrowState(s.cr(), 48.0 * state, state);
    return s.Save(ctx.Out("Art/Menus/buttonarrow.png"));
}

// ---------------------------------------------------------------- title

bool TitleLogo(const GenContext& ctx)
{
    const int w = 454, h = 300;
    Surface s(w, h);
    cairo_t* cr = s.cr();
    Ttf serif(FontPath("DejaVuSerif-Bold.ttf"));
    Ttf sans(FontPath("DejaVuSans-Bold.ttf"));
    // Both fonts are checked before any drawing, so a failed load returns without writing the
    // picture.
    if (!serif.Ok() || !sans.Ok())
        return false;

    // A shell behind the name, with light falling through the water.
    Glow(s.cr(), w / 2.0, 120, 200, Hex(0x6FD6E8, 0.30));
    Shell(cr, w / 2.0, 86, 120, 0, Hex(0xF2C9A0));
    Coral(cr, 40, 250, 120, Hex(0xE0675A), 7);
    Coral(cr, 414, 250, 110, Hex(0xC85CA8), 11);
    Rand rnd(41);
    for (int i = 0; i < 12; ++i)
        Bubble(cr, rnd.Uniform(20, w - 20), rnd.Uniform(20, 200), rnd.Uniform(3, 8), 0.6);

    // The name, drawn once as a shape so it can glow.
    Surface name(w, h);
    serif.SetEmPixels(80);
    GradientText(name.cr(), serif, "Corvanth", w / 2.0, 200, Hex(0xFFF3B0), Hex(0xD08A1E), kInk, 4);
    ShapeGlow(s, name, 0, 0, 10, Hex(0x7FF6FF), 0.8);
    s.Blit(name, 0, 0);

    // The banner beneath it.
    const double bw = 340, bh = 40, bx = (w - bw) / 2, by = 222;
    RoundedRect(cr, bx, by, bw, bh, bh / 2);
    FillWith(cr, Linear(0, by, 0, by + bh, {{0, Hex(0x2C8FA8)}, {1, Hex(0x0B3B5A)}}));
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, by, 0, by + bh, {{0, Lighten(kGold, 0.5)}, {1, Darken(kGold, 0.4)}}), 2);
    cairo_new_path(cr);
    // The size must be set before TextWidth is used to centre the line.
    sans.SetEmPixels(19);
    TextOutline(cr, sans, "TREASURES OF THE DEEP", w / 2.0 - sans.TextWidth("TREASURES OF THE DEEP") / 2, by + 27,
                Hex(0xFFFFFF), kInk, 2);
    Pearl(cr, bx + 14, by + bh / 2, 5, Hex(0xF6EEDF));
    Pearl(cr, bx + bw - 14, by + bh / 2, 5, Hex(0xF6EEDF));
    return s.Save(ctx.Out("Art/Menus/titlelogo.png"));
}

// ---------------------------------------------------------------- logos

// The studio's emblem: a lantern hanging from a piece of driftwood, its light
// glowing through the water. Drawn for a 420 x 260 picture and scaled down for
// the small one; `badge` puts it on a pale plate that reads on dark panels.
void StudioEmblem(cairo_t* cr, bool badge)
{
    Ttf serif(FontPath("DejaVuSerif-Bold.ttf"));
    Ttf sans(FontPath("DejaVuSans.ttf"));
    const Rgba wood = Hex(0x6B4A2E), ink = Hex(0x10304A);
    if (badge) {
        // The plate's edge is stroked 6 wide, so it reaches 3 units beyond the rectangle, to 3 and
        // 417 across, and still fits the 420 wide drawing. Without the badge no background is
        // painted.
        RoundedRect(cr, 6, 6, 408, 248, 40);
        FillWith(cr, Linear(0, 6, 0, 254, {{0, Hex(0xFFFDF5)}, {1, Hex(0xE6EEF0)}}));
        cairo_set_line_width(cr, 6);
        SetColor(cr, kGold);
        cairo_stroke(cr);
    }
    // Driftwood.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 40, 40);
    cairo_curve_to(cr, 80, 30, 120, 46, 170, 36);
    cairo_set_line_width(cr, 12);
    SetColor(cr, wood);
    cairo_stroke(cr);
    // Chain and lantern.
    cairo_move_to(cr, 105, 42);
    cairo_line_to(cr, 105, 70);
    cairo_set_line_width(cr, 3);
    SetColor(cr, ink);
    cairo_stroke(cr);
    // The halo comes before the lantern's parts so that it shines from behind them.
    Glow(cr, 105, 125, 70, Hex(0xFFC84A, 0.55));
    RoundedRect(cr, 80, 70, 50, 14, 5);
    FillStroke(cr, Hex(0x2A5470), ink, 2.5);
    RoundedRect(cr, 84, 84, 42, 70, 10);
    FillWith(cr, RadialAt(105, 115, 2, 105, 120, 40, {{0, Hex(0xFFF6C8)}, {0.6, Hex(0xFFC84A)}, {1, Hex(0xE08A1E)}}));
    cairo_set_line_width(cr, 3);
    SetColor(cr, ink);
    cairo_stroke(cr);
    cairo_move_to(cr, 105, 84);
    cairo_line_to(cr, 105, 154);
    // Ink is still the source colour from the glass outline; only the width changes for the centre
    // bar.
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 78, 154, 54, 12, 5);
    FillStroke(cr, Hex(0x2A5470), ink, 2.5);
    Bubble(cr, 140, 66, 6, 0.8);
    Bubble(cr, 150, 44, 4, 0.8);

    serif.SetEmPixels(40);
    // The outline colour has zero alpha, so just the fill colour shows.
    TextOutline(cr, serif, "Brinewick", 172, 128, ink, Hex(0xFFFFFF, 0.0), 0.1);
    sans.SetEmPixels(26);
    TextOutline(cr, sans, "G A M E S", 186, 166, Hex(0x2C8FA8), Hex(0xFFFFFF, 0.0), 0.1);
    cairo_move_to(cr, 176, 182);
    cairo_line_to(cr, 390, 182);
    cairo_set_line_width(cr, 2);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    sans.SetEmPixels(16);
    TextOutline(cr, sans, "lantern-lit games since the tide came in", 50, 224, Hex(0x4A6A80), Hex(0xFFFFFF, 0.0), 0.1);
}

// The publisher's emblem: a rolling wave over a compass star, gold on the deep.
void DistrEmblem(cairo_t* cr, bool badge)
{
    Ttf serif(FontPath("DejaVuSerif-Bold.ttf"));
    Ttf sans(FontPath("DejaVuSans-Bold.ttf"));
    if (badge) {
        RoundedRect(cr, 6, 6, 408, 248, 40);
        FillWith(cr, Linear(0, 6, 0, 254, {{0, Hex(0x0C3556)}, {1, Hex(0x061A33)}}));
        cairo_set_line_width(cr, 6);
        SetColor(cr, kGold);
        cairo_stroke(cr);
    }
    Glow(cr, 210, 80, 110, Hex(0x6FD6E8, 0.35));
    // With y growing downwards, an angle of -M_PI / 2 points straight up. The gradient below
    // covers 80 - 58 = 22 to 80 + 58 = 138, the star's full height.
    Star(cr, 210, 80, 8, 58, 16, -M_PI / 2);
    FillWith(cr, Linear(0, 22, 0, 138, {{0, Lighten(kGold, 0.6)}, {0.5, kGold}, {1, Darken(kGold, 0.35)}}));
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    // The wave curling over the star's foot.
    cairo_move_to(cr, 120, 120);
    cairo_curve_to(cr, 150, 90, 190, 92, 210, 110);
    cairo_curve_to(cr, 225, 124, 215, 140, 200, 134);
    cairo_curve_to(cr, 230, 150, 270, 126, 300, 120);
    cairo_line_to(cr, 300, 142);
    cairo_line_to(cr, 120, 142);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 92, 0, 142, {{0, Hex(0x9FF0F0)}, {0.5, Hex(0x2C8FA8)}, {1, Hex(0x0B3B5A)}}));
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    serif.SetEmPixels(46);
    GradientText(cr, serif, "Saltmarrow", 210, 192, Hex(0xFFF3B0), Hex(0xD08A1E), kInk, 2);
    sans.SetEmPixels(20);
    const std::string sub = "P U B L I S H I N G";
    TextOutline(cr, sans, sub, 210 - sans.TextWidth(sub) / 2, 226, Hex(0x9FE8F0), kInk, 1.5);
}

// Renders one emblem at the given scale; a scale of 0.5 gives a 210 x 130 picture.
bool Logo(const GenContext& ctx, const char* file, void (*emblem)(cairo_t*, bool), double scale, bool badge)
{
    Surface s((int)std::lround(420 * scale), (int)std::lround(260 * scale));
    // Scaling has to come before the emblem is drawn, as it shrinks coordinates, line widths and
    // text together.
    cairo_scale(s.cr(), scale, scale);
    emblem(s.cr(), badge);
    return s.Save(ctx.Out(std::string("Art/Menus/") + file));
}

// ---------------------------------------------------------------- mermaid

bool MermaidPearl(const GenContext& ctx)
{
    Surface s(32, 32);
    // The glow's radius of 16 just reaches the edges of the surface, leaving a 6 pixel halo around
    // the pearl.
    Glow(s.cr(), 16, 16, 16, Hex(0xFFFFFF, 0.5));
    Pearl(s.cr(), 16, 16, 10, Hex(0xF8F0FF));
    Sparkle(s.cr(), 20, 11, 6, 0.9);
    return s.Save(ctx.Out("Art/Menus/mermaidpearl.png"));
}

bool GenMenus(const GenContext& ctx)
{
    // Each && skips the remaining work after a failure, but files already saved stay on disk. If
    // TitleLogo fails, the arrow has been written and neither the pearl nor any logo is attempted.
    bool ok = ButtonArrow(ctx) && TitleLogo(ctx) && MermaidPearl(ctx);
    ok = ok && Logo(ctx, "studiologo.png", StudioEmblem, 1.0, false);
    ok = ok && Logo(ctx, "studiologomini.png", StudioEmblem, 0.5, true);
    ok = ok && Logo(ctx, "distrlogo.png", DistrEmblem, 1.0, false);
    ok = ok && Logo(ctx, "distrlogomini.png", DistrEmblem, 0.5, true);
    return ok;
}

}  // namespace

// GenMenus has internal linkage, so it has to be registered from within this file.
REGISTER_GEN("menus", GenMenus);
