// The sea creatures and the pictures around them: nine fish and a jellyfish as
// looping frame strips (frames left to right, wrapping to the next row at the
// picture's right edge), the mermaid with her closed eyes for the blink, and
// the main menu's sea scene. Every fish faces right; the game mirrors it.
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

const Rgba kInk = Hex(0x0B1A2E);

// Fish patterns, drawn inside the body.
enum Pattern { PLAIN, BANDS, EYEBAND, SPOTS, STRIPES, LION, SCALES };

// One row of kFish. Pixel sizes belong to the frame, tail and dorsal are multiples of height, and
// colours are plain numbers that DrawFish turns into Rgba with Hex.
struct FishLook {
    const char* file;
    // The sheet is perRow frames wide and as many rows high as needed: 11 frames at 8 to a row
    // give two rows, with the last five cells left undrawn.
    int frames, fw, fh, perRow;
    double len, height;  // body length and height, in frame pixels
    uint32_t back, belly, fin;
    // Affects more than the fill: SPOTS without a bill also selects the round body, and LION swaps
    // the dorsal and chest fins for spines and feathers.
    Pattern pattern;
    uint32_t mark;       // colour of the pattern
    double tail;         // tail size, relative to the body height
    double dorsal;       // height of the dorsal fin, relative to the body height
    bool bill;           // a long pointed snout
};

// Kinds 0..8 in order.
const FishLook kFish[] = {
    {"fish01", 11, 64, 64, 8, 40, 22, 0xF27A1A, 0xFFB050, 0xE05A0A, BANDS, 0xFFFFFF, 0.75, 0.35, false},
    {"fish02", 8, 64, 64, 8, 40, 26, 0x2E6FD8, 0x6FB0F0, 0xF2D02A, EYEBAND, 0x0E1E4A, 0.8, 0.4, false},
    {"fish03", 8, 256, 128, 4, 190, 48, 0x3A5F88, 0xD8E4EE, 0x2A4A70, SPOTS, 0xEAF2FA, 0.9, 0.9, true},
    {"fish04", 8, 64, 64, 8, 34, 30, 0xF7D63A, 0xFFF0A0, 0xF0B020, EYEBAND, 0x202020, 0.7, 0.55, false},
    {"fish05", 8, 64, 64, 8, 34, 30, 0xC8A860, 0xF4E8C0, 0xB08A40, SPOTS, 0x5A4020, 0.55, 0.2, false},
    {"fish06", 8, 64, 64, 8, 32, 36, 0x9A5AD8, 0xD8B8F8, 0x7A3AB8, STRIPES, 0x3A1A6A, 0.7, 0.9, false},
    {"fish07", 8, 128, 128, 8, 84, 50, 0xD8402A, 0xF8B080, 0xB82818, SCALES, 0xA02010, 0.75, 0.5, false},
    {"fish08", 8, 64, 64, 8, 42, 20, 0x2AA870, 0x9AE8B0, 0x1A8850, STRIPES, 0xF0E040, 0.7, 0.3, false},
    {"fish09", 8, 128, 128, 8, 70, 44, 0xF4D8C0, 0xFFF4E8, 0xC8603A, LION, 0xB8301A, 0.7, 1.2, false},
};

// The body outline, nose at (nx, 0), tail root at (tx, 0).
void BodyPath(cairo_t* cr, double nx, double tx, double h, bool round)
{
    const double L = nx - tx;
    cairo_new_path(cr);
    cairo_move_to(cr, nx, 0);
    // A curve stays well inside its control points: 0.62 h on both of them gives a half height of
    // about 0.48 h, so the body ends up close to h tall. The round shape keeps the control point
    // next to the nose straight above or below it, which makes the front blunt.
    if (round) {
        cairo_curve_to(cr, nx, -h * 0.62, tx + L * 0.2, -h * 0.62, tx, -h * 0.14);
        cairo_line_to(cr, tx, h * 0.14);
        cairo_curve_to(cr, tx + L * 0.2, h * 0.62, nx, h * 0.62, nx, 0);
    } else {
        cairo_curve_to(cr, nx - L * 0.08, -h * 0.6, tx + L * 0.4, -h * 0.62, tx, -h * 0.12);
        cairo_line_to(cr, tx, h * 0.12);
        cairo_curve_to(cr, tx + L * 0.4, h * 0.62, nx - L * 0.08, h * 0.55, nx, 0);
    }
    cairo_close_path(cr);
}

// Strokes and clears the current path. A caller that fills the shape first has to use a fill that
// keeps the path, or build it again.
void Outline(cairo_t* cr, const Rgba& col, double w)
{
    SetColor(cr, col);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// One frame of a fish centred on (cx, cy); phase 0..2 pi around the swim cycle.
void DrawFish(cairo_t* cr, const FishLook& f, double cx, double cy, double phase, uint32_t seed)
{
    // After the translation below, (0, 0) is the middle of the fish, +x points to the nose and +y
    // down; the sizes that follow derive from h, L and line.
    const double h = f.height, L = f.len;
    // Line widths follow the frame height: 1 for 64 pixel frames, 2 for 128.
    const double line = std::max(1.0, f.fh / 64.0);
    const bool round = f.pattern == SPOTS && !f.bill;  // the puffer
    const double bodyL = f.bill ? L * 0.72 : L * 0.8;
    // fish01 has L = 40: bodyL is 32, nx is 16 + 2.4 = 18.4 and tx is -13.6. fish03, with its bill
    // and L = 190, gets bodyL 136.8 and nx 57, which leaves room for the bill up to x = 95.
    const double nx = bodyL * 0.5 + (f.bill ? -L * 0.06 : L * 0.06), tx = nx - bodyL;
    const Rgba back = Hex(f.back), belly = Hex(f.belly), fin = Hex(f.fin);
    const Rgba edge = Darken(back, 0.65);
    // Every movement here is a sine of phase or twice phase, plus a constant, so a full turn ends
    // where it began and the strip loops.
    const double wag = std::sin(phase);

    cairo_save(cr);
    cairo_translate(cr, cx, cy + std::sin(phase + 1.0) * line * 0.6);

    // Tail: a forked fan turning about its root.
    cairo_save(cr);
    // Puts the origin at the tail root, moved forward by one line width so that the body, painted
    // later, covers the joint.
    cairo_translate(cr, tx + line, 0);
    cairo_rotate(cr, wag * 0.32);
    // For fish01 ts is 22 * 0.75 = 16.5, so the tail at rest ends at -13.6 + 1 - 16.5 = -29.1,
    // inside the half frame of 32. A larger tail or len can be cut off by the frame's clip.
    const double ts = h * f.tail;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -h * 0.1);
    cairo_curve_to(cr, -ts * 0.4, -ts * 0.3, -ts * 0.8, -ts * 0.75, -ts * 1.0, -ts * 0.85);
    cairo_curve_to(cr, -ts * 0.75, -ts * 0.3, -ts * 0.75, ts * 0.3, -ts * 1.0, ts * 0.85);
    cairo_curve_to(cr, -ts * 0.8, ts * 0.75, -ts * 0.4, ts * 0.3, 0, h * 0.1);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 0, -ts, 0, {{0, fin}, {1, Lighten(fin, 0.3)}}));
    Outline(cr, Darken(fin, 0.6), line);
    cairo_restore(cr);

    // Dorsal and belly fins, rippling with the stroke.
    const double dh = h * f.dorsal;
    cairo_new_path(cr);
    if (f.pattern == LION) {
        // Fan of long spines with a web between them.
        for (int i = 0; i < 9; ++i) {
            double x = nx - bodyL * (0.2 + i * 0.075);
            // -pi/2 is straight up and smaller angles lean towards the tail: the first spine leans
            // 0.5, the ninth 0.98. The i * 0.5 shift sends the ripple along the row.
            double a = -M_PI / 2 - 0.5 - i * 0.06 + std::sin(phase + i * 0.5) * 0.06;
            double len = dh * (1.0 - i * 0.05);
            cairo_move_to(cr, x, -h * 0.4);
            cairo_line_to(cr, x + std::cos(a) * len, -h * 0.4 + std::sin(a) * len);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Darken(fin, 0.4));
        cairo_set_line_width(cr, line * 2.2);
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(f.mark));
        cairo_set_line_width(cr, line * 1.1);
        cairo_stroke(cr);
        // Feathery chest fins.
        for (int side = 0; side < 2; ++side) {
            cairo_save(cr);
            cairo_translate(cr, nx - bodyL * 0.38, h * 0.15);
            // The second spray is turned 0.45 further than the first, so the two show as separate
            // fins while both sway with the tail.
            cairo_rotate(cr, 0.5 + side * 0.45 + std::sin(phase) * 0.15);
            for (int i = 0; i < 5; ++i) {
                double a = -0.4 + i * 0.2;
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, -std::cos(a) * h * 0.95, std::sin(a) * h * 0.95);
            }
            SetColor(cr, Rgba{fin.r, fin.g, fin.b, 0.85});
            cairo_set_line_width(cr, line * 1.6);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    } else {
        // A positive ripple moves the rear control points of both fins towards the body, so they
        // flatten and spread together, twice per swim cycle.
        double ripple = std::sin(phase * 2) * dh * 0.08;
        cairo_move_to(cr, nx - bodyL * 0.25, -h * 0.42);
        cairo_curve_to(cr, nx - bodyL * 0.35, -h * 0.45 - dh, tx + bodyL * 0.25, -h * 0.4 - dh * 0.9 + ripple,
                       tx + bodyL * 0.12, -h * 0.22);
        cairo_close_path(cr);
        cairo_move_to(cr, nx - bodyL * 0.55, h * 0.4);
        cairo_curve_to(cr, nx - bodyL * 0.6, h * 0.4 + dh * 0.55, tx + bodyL * 0.25, h * 0.35 + dh * 0.5 - ripple,
                       tx + bodyL * 0.12, h * 0.2);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, -h, 0, h, {{0, fin}, {1, Lighten(fin, 0.2)}}));
        Outline(cr, Darken(fin, 0.6), line);
    }

    // The swordfish's bill.
    if (f.bill) {
        cairo_new_path(cr);
        // The base starts two line widths behind the nose, where the body painted next covers it.
        cairo_move_to(cr, nx - line * 2, -h * 0.1);
        cairo_line_to(cr, L * 0.5, -h * 0.02);
        cairo_line_to(cr, nx - line * 2, h * 0.06);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, -h * 0.1, 0, h * 0.1, {{0, Lighten(back, 0.2)}, {1, Darken(back, 0.2)}}));
        Outline(cr, edge, line);
    }

    // Body with its shading and pattern.
    BodyPath(cr, nx, tx, h, round);
    FillWith(cr, Linear(0, -h * 0.5, 0, h * 0.5, {{0, Darken(back, 0.1)}, {0.45, back}, {1, belly}}));
    cairo_save(cr);
    // Confines the pattern to the body, so the marks can run from -h to h without following the
    // outline. The path is then emptied, or the first pattern stroke would include the body.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    const Rgba mark = Hex(f.mark);
    // FishStrip passes the same seed for every frame, so the spots stay put on the skin while the
    // fish swims. SPOTS alone draws from it.
    Rand rnd(seed);
    switch (f.pattern) {
    case BANDS:
        for (int i = 0; i < 3; ++i) {
            double x = nx - bodyL * (0.25 + i * 0.3);
            double w = bodyL * (i == 1 ? 0.13 : 0.1);
            cairo_new_path(cr);
            cairo_move_to(cr, x - w / 2, -h);
            cairo_curve_to(cr, x - w, -h * 0.2, x - w, h * 0.2, x - w / 2, h);
            cairo_line_to(cr, x + w / 2, h);
            cairo_curve_to(cr, x, h * 0.2, x, -h * 0.2, x + w / 2, -h);
            cairo_close_path(cr);
            SetColor(cr, mark);
            cairo_fill_preserve(cr);
            Outline(cr, kInk, line * 1.2);
        }
        break;
    case EYEBAND: {
        // The band spans 0.15 to 0.27 of the body length behind the nose and the eye sits at 0.17,
        // so the band runs through it; the eye is painted later, on top.
        double x = nx - bodyL * 0.2;
        cairo_rectangle(cr, x - bodyL * 0.07, -h, bodyL * 0.12, 2 * h);
        SetColor(cr, Rgba{mark.r, mark.g, mark.b, 0.85});
        cairo_fill(cr);
        break;
    }
    case SPOTS:
        for (int i = 0; i < (f.bill ? 40 : 14); ++i) {
            // Spot centres stop at 0.1 h below the middle, which keeps the lower belly free of
            // them.
            double x = rnd.Uniform(tx, nx), y = rnd.Uniform(-h * 0.5, h * 0.1);
            cairo_arc(cr, x, y, rnd.Uniform(0.8, 1.6) * line * (f.bill ? 1.5 : 1.0), 0, 2 * M_PI);
            SetColor(cr, Rgba{mark.r, mark.g, mark.b, 0.85});
            cairo_fill(cr);
        }
        break;
    case STRIPES:
        for (int i = 0; i < 5; ++i) {
            double x = nx - bodyL * (0.3 + i * 0.15);
            cairo_move_to(cr, x, -h);
            cairo_curve_to(cr, x - bodyL * 0.05, -h * 0.3, x + bodyL * 0.05, h * 0.3, x, h);
        }
        SetColor(cr, Rgba{mark.r, mark.g, mark.b, 0.75});
        cairo_set_line_width(cr, line * 2.2);
        cairo_stroke(cr);
        break;
    case LION:
        for (int i = 0; i < 9; ++i) {
            double x = nx - bodyL * (0.12 + i * 0.1);
            cairo_move_to(cr, x, -h);
            cairo_curve_to(cr, x - bodyL * 0.06, -h * 0.3, x + bodyL * 0.02, h * 0.3, x - bodyL * 0.04, h);
        }
        SetColor(cr, mark);
        cairo_set_line_width(cr, line * 2.6);
        cairo_stroke(cr);
        break;
    case SCALES:
        for (int r = -2; r <= 2; ++r)
            for (int c = 0; c < 9; ++c) {
                // Odd rows shift by half the 0.08 spacing so that the scales interlock. For r = -1
                // the remainder is -1, which still counts as true.
                double x = nx - bodyL * (0.3 + c * 0.08) + (r % 2 ? bodyL * 0.04 : 0);
                double y = r * h * 0.16;
                // Without a new sub-path cairo_arc would draw a line from the end of the previous
                // scale.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, h * 0.09, M_PI * 0.5, M_PI * 1.5);
            }
        SetColor(cr, Rgba{mark.r, mark.g, mark.b, 0.5});
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
        break;
    case PLAIN:
        break;
    }
    // Light from above.
    Ellipse(cr, nx - bodyL * 0.45, -h * 0.25, bodyL * 0.3, h * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // The pattern used up the path, so the outline is built again. Stroked after the clip is
    // dropped, it keeps its full width and covers the cut ends of the marks.
    BodyPath(cr, nx, tx, h, round);
    Outline(cr, edge, line * 1.2);

    // Gill line, chest fin, eye and mouth.
    cairo_new_path(cr);
    cairo_arc(cr, nx - bodyL * 0.1, 0, h * 0.36, M_PI * 0.62, M_PI * 1.38);
    Outline(cr, Rgba{edge.r, edge.g, edge.b, 0.6}, line);
    if (f.pattern != LION) {
        cairo_save(cr);
        cairo_translate(cr, nx - bodyL * 0.36, h * 0.12);
        cairo_rotate(cr, 0.5 + std::sin(phase * 2) * 0.35);
        // The ellipse is set back by nearly its own half length, so it flaps about its front end
        // instead of its middle.
        Ellipse(cr, -h * 0.16, 0, h * 0.18, h * 0.07);
        SetColor(cr, Rgba{fin.r, fin.g, fin.b, 0.9});
        cairo_fill_preserve(cr);
        Outline(cr, Darken(fin, 0.6), line * 0.8);
        cairo_restore(cr);
    }
    // The floor of 2.2 takes effect below a body height of about 18; at 22 the radius is 2.64.
    const double er = std::max(2.2, h * 0.12);
    const double ex = nx - bodyL * (round ? 0.25 : 0.17), ey = -h * 0.12;
    cairo_new_path(cr);
    cairo_arc(cr, ex, ey, er, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    Outline(cr, kInk, line * 0.9);
    cairo_arc(cr, ex + er * 0.25, ey, er * 0.55, 0, 2 * M_PI);
    SetColor(cr, Hex(0x0A0A14));
    cairo_fill(cr);
    cairo_arc(cr, ex + er * 0.05, ey - er * 0.3, er * 0.22, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    if (!f.bill) {
        cairo_new_path(cr);
        cairo_arc(cr, nx - line * 2.5, h * 0.1, h * 0.08, M_PI * 0.1, M_PI * 0.8);
        Outline(cr, kInk, line * 0.9);
    }
    cairo_restore(cr);
}

// Frame i shows phase 2 pi * i / frames; the last stays one step short of a full turn, so playing
// on to frame 0 does not repeat a picture.
bool FishStrip(const GenContext& ctx, const FishLook& f, uint32_t seed)
{
    const int rows = (f.frames + f.perRow - 1) / f.perRow;
    Surface s(f.fw * f.perRow, f.fh * rows);
    cairo_t* cr = s.cr();
    for (int i = 0; i < f.frames; ++i) {
        // Both index operations are whole-number ones: frame 9 at 8 to a row lands in column 1,
        // row 1, at (64, 64) for a 64 pixel frame.
        const double x = (i % f.perRow) * f.fw, y = (i / f.perRow) * f.fh;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, f.fw, f.fh);
        cairo_clip(cr);
        DrawFish(cr, f, x + f.fw / 2.0, y + f.fh / 2.0, 2 * M_PI * i / f.frames, seed);
        cairo_restore(cr);
    }
    return s.Save(ctx.Out(std::string("Art/Creatures/") + f.file + ".png"));
}

// The jellyfish: a bell that pulses and trailing tentacles, seen through.
bool Medusa(const GenContext& ctx)
{
    const int n = 8, fw = 64;
    Surface s(fw * n, fw);
    cairo_t* cr = s.cr();
    const Rgba bell = Hex(0xE88AD8), rim = Hex(0xB04AB0);
    for (int i = 0; i < n; ++i) {
        const double phase = 2 * M_PI * i / n;
        const double pulse = std::sin(phase);
        const double cx = i * fw + 32, top = 10 + pulse * 1.5;
        // Half width and height move against each other: at pulse 1 they are 22.4 and 18, at -1
        // they are 17.6 and 22, so the bell flattens as it spreads.
        const double w = 20 * (1 + 0.12 * pulse), hgt = 20 * (1 - 0.1 * pulse);
        cairo_save(cr);
        cairo_rectangle(cr, i * fw, 0, fw, fw);
        cairo_clip(cr);
        // Tentacles first, waving down from the rim.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 6; ++k) {
            // Roots are spread evenly from -0.75 w to 0.75 w and move with the pulse; the bell is
            // painted later and covers them.
            double x0 = cx - w * 0.75 + k * w * 0.3;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, top + hgt);
            for (int j = 1; j <= 6; ++j) {
                double y = top + hgt + j * 5.0;
                // Sway grows with depth, from nothing at the rim to 5 pixels at j = 6. The j term
                // sends the wave along the tentacle and k keeps neighbours out of step.
                cairo_line_to(cr, x0 + std::sin(phase + j * 0.9 + k) * 2.5 * j / 3.0, y);
            }
            cairo_set_source_rgba(cr, 0.95, 0.6, 0.9, 0.75);
            cairo_set_line_width(cr, k % 2 ? 1.4 : 2.2);
            cairo_stroke(cr);
        }
        // Frilly mouth arms.
        for (int k = 0; k < 2; ++k) {
            double x0 = cx - 4 + k * 8;
            cairo_new_path(cr);
            cairo_move_to(cr, x0, top + hgt - 2);
            cairo_curve_to(cr, x0 + std::sin(phase) * 4, top + hgt + 8, x0 - std::sin(phase) * 4, top + hgt + 16,
                           x0 + std::sin(phase + 1) * 3, top + hgt + 22);
            cairo_set_source_rgba(cr, 0.85, 0.4, 0.85, 0.8);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
        }
        Glow(cr, cx, top + hgt * 0.6, 30, Hex(0xF0A0F0, 0.35));
        // The bell.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - w, top + hgt);
        cairo_curve_to(cr, cx - w, top - hgt * 0.2, cx + w, top - hgt * 0.2, cx + w, top + hgt);
        // Runs back along the rim from right to left in six scallops of w / 3 each, ending at the
        // dome's starting point. Each dips about 2.25 pixels, three quarters of its control
        // offset.
        for (int k = 5; k >= 0; --k) {
            double x = cx - w + k * w / 3.0;
            cairo_curve_to(cr, x + w / 6, top + hgt + 3, x + w / 6, top + hgt + 3, x, top + hgt);
        }
        cairo_close_path(cr);
        FillWith(cr, RadialAt(cx - w * 0.3, top + hgt * 0.2, 1, cx, top + hgt * 0.5, w * 1.2,
                              {{0, Rgba{1, 0.92, 1, 0.95}}, {0.5, Rgba{bell.r, bell.g, bell.b, 0.8}},
                               {1, Rgba{rim.r, rim.g, rim.b, 0.85}}}));
        Outline(cr, Darken(rim, 0.4), 1.3);
        // Inner pattern and a highlight.
        for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, cx - w * 0.45 + k * w * 0.3, top + hgt * 0.65, 3, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.75, 0.3, 0.8, 0.6);
            cairo_fill(cr);
        }
        Ellipse(cr, cx - w * 0.4, top + hgt * 0.25, w * 0.25, hgt * 0.15);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return s.Save(ctx.Out("Art/Creatures/medusa03.png"));
}

// ---------------------------------------------------------------------------
// The mermaid, 390 x 600: face at (136, 190), her raised left hand under the
// pearl at (43, 200), sitting on a rock with her tail curling to the right.

const Rgba kSkin = Hex(0xF6CDB0);
const Rgba kHair = Hex(0xC2412A);
const Rgba kTail = Hex(0x1FA890);
const Rgba kShellTop = Hex(0xB86AD8);

// Draws a limb through any number of points, in order; pts[0] is read at once, so the list must
// not be empty. The dark stroke is 2.5 wider than the coloured one above it, leaving a 1.25 pixel
// edge, and the copied path is needed because stroking clears it.
void Limb(cairo_t* cr, const std::vector<Pt>& pts, double w, const Rgba& col)
{
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_path_t* p = cairo_copy_path(cr);
    SetColor(cr, Darken(col, 0.5));
    cairo_set_line_width(cr, w + 2.5);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    SetColor(cr, col);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    cairo_path_destroy(p);
}

// Eyes sit at (124, 184) and (148, 184). All that differs between the two states has to stay
// within the 54 x 30 piece that Mermaid cuts out, x 109 to 163 and y 168 to 198, or parts of the
// open eyes would show beside the shut ones. The lashes reach 9 from their centre at y = 182, so
// down to 191 at most.
void MermaidEyes(cairo_t* cr, bool closed)
{
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 136 + side * 12, ey = 184;
        if (closed) {
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey - 2, 6.5, M_PI * 0.15, M_PI * 0.85);
            Outline(cr, Hex(0x4A2014), 1.8);
            for (int k = 0; k < 3; ++k) {  // lashes
                double a = M_PI * (0.3 + k * 0.2);
                cairo_move_to(cr, ex + std::cos(a) * 6.5, ey - 2 + std::sin(a) * 6.5);
                cairo_line_to(cr, ex + std::cos(a) * 9, ey - 2 + std::sin(a) * 9);
            }
            Outline(cr, Hex(0x4A2014), 1.2);
            continue;
        }
        Ellipse(cr, ex, ey, 6.5, 4.8);
        SetColor(cr, Hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        Outline(cr, Hex(0x4A2014), 1.2);
        cairo_arc(cr, ex + 0.5, ey + 0.3, 3.6, 0, 2 * M_PI);
        SetColor(cr, Hex(0x2A9A6A));
        cairo_fill(cr);
        cairo_arc(cr, ex + 0.5, ey + 0.3, 1.8, 0, 2 * M_PI);
        SetColor(cr, Hex(0x0A140E));
        cairo_fill(cr);
        cairo_arc(cr, ex - 0.8, ey - 1.2, 1.1, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
        cairo_new_path(cr);  // upper lid with lashes
        cairo_arc(cr, ex, ey + 1.5, 7, M_PI * 1.1, M_PI * 1.9);
        Outline(cr, Hex(0x4A2014), 2.0);
    }
}

// Paints back to front in coordinates of the 390 x 600 picture, so the order of the blocks decides
// what covers what. eyesClosed goes to MermaidEyes and nowhere else, which makes the two pictures
// match around the eyes.
void DrawMermaid(cairo_t* cr, bool eyesClosed)
{
    // The rock she sits on.
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 600);
    cairo_curve_to(cr, 100, 520, 170, 470, 250, 480);
    cairo_curve_to(cr, 330, 470, 390, 520, 390, 600);
    cairo_close_path(cr);
    FillWith(cr, RadialAt(220, 490, 10, 240, 540, 170, {{0, Hex(0x6A7A8A)}, {1, Hex(0x27323E)}}));
    Outline(cr, Hex(0x141C26), 2);
    for (int i = 0; i < 4; ++i) Coral(cr, 300 + i * 22, 600, 40 + i * 9, Hex(i % 2 ? 0xE04A7A : 0xF08B5A), 77 + i);

    // Hair behind, flowing down her back.
    cairo_new_path(cr);
    cairo_move_to(cr, 108, 170);
    cairo_curve_to(cr, 70, 230, 110, 300, 80, 380);
    cairo_curve_to(cr, 120, 360, 150, 330, 175, 390);
    cairo_curve_to(cr, 190, 320, 200, 250, 168, 168);
    cairo_curve_to(cr, 160, 140, 115, 140, 108, 170);
    cairo_close_path(cr);
    FillWith(cr, Linear(100, 150, 160, 380, {{0, Lighten(kHair, 0.15)}, {1, Darken(kHair, 0.35)}}));
    Outline(cr, Darken(kHair, 0.6), 1.8);

    // The tail: from the hips over the rock, ending in a fin to the right.
    cairo_new_path(cr);
    // The top of the tail at y = 330 lies under the torso, which is painted later and reaches down
    // to 336 and below.
    cairo_move_to(cr, 108, 330);
    cairo_curve_to(cr, 100, 400, 120, 470, 190, 500);
    cairo_curve_to(cr, 250, 525, 300, 510, 330, 470);
    cairo_line_to(cr, 338, 480);
    cairo_curve_to(cr, 310, 545, 230, 560, 170, 530);
    cairo_curve_to(cr, 120, 505, 150, 420, 170, 330);
    cairo_close_path(cr);
    FillWith(cr, Linear(100, 330, 330, 520, {{0, Lighten(kTail, 0.2)}, {0.6, kTail}, {1, Darken(kTail, 0.35)}}));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 12; ++c) {
            // Each row moves 6.5 to the right and 9 down to follow the slant of the tail, with odd
            // rows shifted by half the spacing of 10. The grid runs past the tail's edges and
            // relies on the clip.
            double x = 95 + c * 10 + (r % 2) * 5 + r * 6.5, y = 330 + r * 9;
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 5, M_PI * 0.05, M_PI * 0.95);
        }
    cairo_set_source_rgba(cr, 0.02, 0.25, 0.22, 0.45);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_restore(cr);
    Outline(cr, Darken(kTail, 0.6), 2);
    // The fin.
    cairo_new_path(cr);
    cairo_move_to(cr, 330, 472);
    cairo_curve_to(cr, 350, 420, 385, 410, 388, 400);
    cairo_curve_to(cr, 375, 440, 372, 460, 366, 470);
    cairo_curve_to(cr, 380, 490, 388, 520, 386, 545);
    cairo_curve_to(cr, 370, 520, 350, 500, 338, 482);
    cairo_close_path(cr);
    FillWith(cr, Linear(330, 470, 388, 470, {{0, kTail}, {1, Lighten(Hex(0x7AE8D0), 0.2)}}));
    Outline(cr, Darken(kTail, 0.6), 1.8);

    // Torso and waist.
    cairo_new_path(cr);
    cairo_move_to(cr, 106, 246);
    cairo_curve_to(cr, 120, 238, 152, 238, 166, 246);
    cairo_curve_to(cr, 172, 290, 166, 320, 172, 340);
    cairo_curve_to(cr, 140, 348, 120, 348, 104, 336);
    cairo_curve_to(cr, 110, 310, 100, 290, 106, 246);
    cairo_close_path(cr);
    FillWith(cr, Linear(100, 240, 170, 340, {{0, Lighten(kSkin, 0.1)}, {1, Darken(kSkin, 0.12)}}));
    Outline(cr, Darken(kSkin, 0.45), 1.6);
    // Neck.
    cairo_rectangle(cr, 128, 214, 16, 30);
    // Left without an outline and painted after the torso, so it hides the torso's top line and
    // joins the skin; the chin then overlaps it.
    SetColor(cr, Darken(kSkin, 0.05));
    cairo_fill(cr);
    // Shell top.
    for (int side = -1; side <= 1; side += 2) {
        Shell(cr, 136 + side * 14, 272, 24, side * 0.25 + M_PI, kShellTop);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 110, 262);
    cairo_curve_to(cr, 125, 250, 147, 250, 162, 262);
    Outline(cr, Hex(0xF2E6C8), 1.4);
    // A belt of pearls where the tail begins.
    for (int i = 0; i < 8; ++i) Pearl(cr, 108 + i * 9, 335 + std::sin(i * 0.9) * 2, 3.6, Hex(0xF6EEDF));

    // Arms: the left one raised to hold the pearl up, the right one resting.
    Limb(cr, {{110, 250}, {74, 262}, {50, 222}}, 12, kSkin);
    cairo_new_path(cr);
    cairo_arc(cr, 48, 214, 8, 0, 2 * M_PI);
    SetColor(cr, kSkin);
    cairo_fill_preserve(cr);
    Outline(cr, Darken(kSkin, 0.45), 1.4);
    Limb(cr, {{162, 250}, {186, 296}, {170, 334}}, 12, kSkin);

    // Head.
    Ellipse(cr, 136, 190, 26, 31);
    FillWith(cr, RadialAt(128, 180, 4, 136, 190, 34, {{0, Lighten(kSkin, 0.1)}, {0.7, kSkin}, {1, Darken(kSkin, 0.15)}}));
    Ellipse(cr, 136, 190, 26, 31);
    Outline(cr, Darken(kSkin, 0.45), 1.5);
    // Cheeks, nose and a smile.
    Glow(cr, 118, 200, 7, Hex(0xF08080, 0.45));
    Glow(cr, 154, 200, 7, Hex(0xF08080, 0.45));
    cairo_new_path(cr);
    cairo_move_to(cr, 136, 190);
    cairo_curve_to(cr, 134, 196, 134, 199, 138, 200);
    Outline(cr, Darken(kSkin, 0.35), 1.2);
    cairo_new_path(cr);
    cairo_arc(cr, 136, 204, 7, M_PI * 0.2, M_PI * 0.8);
    Outline(cr, Hex(0xB0403A), 2.0);
    // Brows and fringe come after the eyes and reach into the cut-out, so they appear in the
    // closed-eye piece as well, just as in the full picture.
    MermaidEyes(cr, eyesClosed);
    // Brows.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, 136 + side * 12, 182, 9, M_PI * 1.25, M_PI * 1.75);
        Outline(cr, Darken(kHair, 0.4), 1.6);
    }
    // Fringe and a starfish clip.
    cairo_new_path(cr);
    cairo_move_to(cr, 108, 180);
    cairo_curve_to(cr, 106, 150, 130, 148, 150, 154);
    cairo_curve_to(cr, 160, 158, 168, 168, 166, 186);
    cairo_curve_to(cr, 155, 172, 140, 166, 126, 170);
    cairo_curve_to(cr, 118, 172, 112, 176, 108, 180);
    cairo_close_path(cr);
    FillWith(cr, Linear(110, 150, 160, 180, {{0, Lighten(kHair, 0.25)}, {1, kHair}}));
    Outline(cr, Darken(kHair, 0.6), 1.5);
    Starfish(cr, 160, 160, 9, 0.4, Hex(0xF2C14E));
}

bool Mermaid(const GenContext& ctx)
{
    Surface open(390, 600);
    DrawMermaid(open.cr(), false);
    if (!open.Save(ctx.Out("Art/Creatures/mermaid.png")))
        return false;
    // The closed eyes, cut from the same picture drawn with her eyes shut, so
    // that they lie over the open ones exactly at (109, 168) in the picture.
    Surface shut(390, 600);
    DrawMermaid(shut.cr(), true);
    Surface eye(54, 30);
    // The negative offset brings the picture's (109, 168) to the piece's corner. Moving the face
    // means changing these numbers, and the place where the piece is laid.
    eye.Blit(shut, -109, -168);
    return eye.Save(ctx.Out("Art/Creatures/mermaideye.png"));
}

// ---------------------------------------------------------------------------
// The main menu's sea: a sunken palace far off in the middle, a rock on the
// right for the mermaid, and a quiet floor on the left under the buttons.

void Palace(cairo_t* cr, const Rgba& col)
{
    // All four blocks go into one path and one fill. The colour handed in is translucent, so
    // separate fills would show denser patches where the towers overlap the hall.
    cairo_new_path(cr);
    cairo_rectangle(cr, 300, 300, 200, 160);
    cairo_rectangle(cr, 280, 250, 40, 210);
    cairo_rectangle(cr, 480, 250, 40, 210);
    cairo_rectangle(cr, 375, 200, 50, 120);
    SetColor(cr, col);
    cairo_fill(cr);
    for (double x : {300.0, 500.0, 400.0}) {
        // The side towers end at 250 and the middle one at 200, so the roofs peak at 205 and 155.
        // The exact comparison works because x comes from these same literals.
        double top = x == 400.0 ? 200 : 250;
        cairo_move_to(cr, x - 28, top);
        cairo_line_to(cr, x, top - 45);
        cairo_line_to(cr, x + 28, top);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // Windows glowing faintly.
    for (int i = 0; i < 4; ++i) {
        RoundedRect(cr, 325 + i * 42, 340, 14, 26, 7);
        cairo_set_source_rgba(cr, 0.6, 0.85, 0.9, 0.18);
        cairo_fill(cr);
    }
}

bool MenuBackground(const GenContext& ctx)
{
    Surface s(800, 600);
    cairo_t* cr = s.cr();
    // One generator supplies rays, ridges, sand, plants and bubbles in turn, so an added or
    // removed draw changes the placing of everything random after it.
    Rand rnd(4107);
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillWith(cr, Linear(0, 0, 0, 600, {{0, Hex(0x3AA6CF)}, {0.45, Hex(0x13618E)}, {1, Hex(0x082A4C)}}));
    // Light from the surface.
    cairo_save(cr);
    for (int i = 0; i < 6; ++i) {
        double x = 80 + i * 130 + rnd.Uniform(-30, 30);
        cairo_new_path(cr);
        // A ray is 50 wide at the surface and 100 at the bottom, leaning right, and fades from
        // 0.16 to 0 opacity.
        cairo_move_to(cr, x - 20, 0);
        cairo_line_to(cr, x + 30, 0);
        cairo_line_to(cr, x + 140, 600);
        cairo_line_to(cr, x + 40, 600);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, 0, 0, 600, {{0, Rgba{0.8, 0.95, 1, 0.16}}, {1, Rgba{0.8, 0.95, 1, 0}}}));
    }
    cairo_restore(cr);
    // Far ridges with the palace between them.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 600);
        for (int x = 0; x <= 800; x += 40) cairo_line_to(cr, x, 400 + layer * 50 + rnd.Uniform(-35, 35));
        cairo_line_to(cr, 800, 600);
        cairo_close_path(cr);
        SetColor(cr, layer == 0 ? Rgba{0.1, 0.3, 0.42, 0.55} : Hex(0x0F3448));
        cairo_fill(cr);
        // Painted between the two layers, so the near ridge passes in front of the palace.
        if (layer == 0) Palace(cr, Rgba{0.12, 0.33, 0.46, 0.8});
    }
    // The floor.
    const Rgba sand = Hex(0xC2AA7E);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 20) cairo_line_to(cr, x, 525 + 12 * std::sin(x * 0.013) + 5 * std::sin(x * 0.041));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 510, 0, 600, {{0, sand}, {1, Darken(sand, 0.55)}}));
    for (int i = 0; i < 240; ++i) {
        cairo_new_path(cr);
        // Grains start at 540, near the lowest level the sand line can reach (525 + 12 + 5 = 542),
        // so they lie on sand and not in the water above it.
        cairo_arc(cr, rnd.Uniform(0, 800), rnd.Uniform(540, 600), rnd.Uniform(0.6, 1.8), 0, 2 * M_PI);
        SetColor(cr, rnd.Int(0, 1) ? Darken(sand, 0.3) : Lighten(sand, 0.25));
        cairo_fill(cr);
    }
    // Plants at both edges, and the rock the mermaid sits on.
    for (int i = 0; i < 5; ++i)
        Coral(cr, 10 + i * 40, 585, rnd.Uniform(50, 110), Hex(i % 2 ? 0xE04A7A : 0xF2C14E), 300 + i);
    cairo_new_path(cr);
    cairo_move_to(cr, 560, 600);
    cairo_curve_to(cr, 580, 500, 660, 450, 740, 460);
    cairo_curve_to(cr, 800, 465, 800, 520, 800, 600);
    cairo_close_path(cr);
    FillWith(cr, RadialAt(700, 470, 10, 700, 540, 160, {{0, Hex(0x4E5E6E)}, {1, Hex(0x1E2832)}}));
    Starfish(cr, 300, 568, 13, 0.5, Hex(0xF2884A));
    Shell(cr, 470, 575, 22, 0.3, Hex(0xF0C8A8));
    // Last of all, so the bubbles drift in front of everything else.
    for (int i = 0; i < 30; ++i)
        Bubble(cr, rnd.Uniform(0, 800), rnd.Uniform(20, 520), rnd.Uniform(1.5, 5), rnd.Uniform(0.3, 0.7));
    return s.Save(ctx.Out("Art/Background/bgmainmenu.png"));
}

bool GenCreatures(const GenContext& ctx)
{
    // Row order sets the seeds: fish03 gets 9003 and fish05 9005. A row inserted above them would
    // move their spots.
    uint32_t seed = 9001;
    for (const FishLook& f : kFish)
        if (!FishStrip(ctx, f, seed++))
            return false;
    // The first failure ends the run, and files saved before it remain.
    return Medusa(ctx) && Mermaid(ctx) && MenuBackground(ctx);
}

}  // namespace

REGISTER_GEN("creatures", GenCreatures);
