// The eight puzzle pictures (320x576, one underwater scene each, every one in
// its own colours and with its own landmark, busy enough that a player can
// tell where a tile belongs) and the sparkle of a tile locking in place.
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Paints eight portrait scenes with cairo and saves each as a PNG, then saves a small sparkle
// image. GenPuzzle drives it: for each picture it makes a fresh surface and a random generator
// with a fixed seed, and hands both to one painter function. Painters work from back to front,
// since whatever is drawn later covers what is already there. The shared helpers draw straight
// onto the painter's cairo context, so settings such as the current path, line width and line cap
// carry over from one shape to the next unless saved and restored. Painters place things in
// literal pixels on this W by H canvas, with y growing downwards, so changing the size means
// placing everything again.
const int W = 320, H = 576;

// ---- shared pieces ---------------------------------------------------------

void Water(cairo_t* cr, uint32_t top, uint32_t mid, uint32_t deep)
{
    // Covers the whole canvas, so a painter has to call this before it draws anything else.
    // FillWith leaves the path in place, as Turtle shows by stroking its shell right after the
    // fill, so the path is cleared here or the rectangle would join the next shape.
    cairo_rectangle(cr, 0, 0, W, H);
    FillWith(cr, Linear(0, 0, 0, H, {{0, Hex(top)}, {0.5, Hex(mid)}, {1, Hex(deep)}}));
    cairo_new_path(cr);
}

// Light shafts from the surface, leaning, blurred.
void Rays(Surface& s, Rand& rnd, int n, double alpha)
{
    // The shafts get a surface of their own so that the blur softens only them, and not the water
    // already on s. The finished layer is then laid over the picture.
    Surface rays(W, H);
    cairo_t* r = rays.cr();
    for (int i = 0; i < n; ++i) {
        // Each shaft widens to 2.2 times its top width and its left edge leans left on the way
        // down. With x = 100, w = 20 and lean = -50 it spans 100 to 120 at the surface and 50 to
        // 94 at the bottom.
        double x = rnd.Uniform(-40, W), w = rnd.Uniform(12, 34), lean = rnd.Uniform(-110, -30);
        cairo_move_to(r, x, 0);
        cairo_line_to(r, x + w, 0);
        cairo_line_to(r, x + w * 2.2 + lean, H * 0.85);
        cairo_line_to(r, x + lean, H * 0.85);
        cairo_close_path(r);
        // The light fades to nothing exactly where the shaft ends, at 85% of the height, so no
        // hard lower edge shows.
        FillWith(r, Linear(0, 0, 0, H * 0.85, {{0, Rgba{0.9, 1, 1, alpha}}, {1, Rgba{0.9, 1, 1, 0}}}));
        cairo_new_path(r);
    }
    rays.Blur(5);
    s.Blit(rays, 0, 0);
}

// Specks floating in the water, so that even open water differs from tile to tile.
void Specks(cairo_t* cr, Rand& rnd, int n, double y0, double y1, const Rgba& col)
{
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, rnd.Uniform(0, W), rnd.Uniform(y0, y1), rnd.Uniform(0.5, 1.6), 0, 2 * M_PI);
        // The given opacity is an upper limit: with col.a at 0.5 a speck comes out between 0.15
        // and 0.5, which makes some look nearer than others.
        SetColor(cr, Rgba{col.r, col.g, col.b, col.a * rnd.Uniform(0.3, 1.0)});
        cairo_fill(cr);
    }
}

// A wavy sea floor from y down, with grains and pebbles.
void Floor(cairo_t* cr, Rand& rnd, double y, uint32_t sandHex, double phase)
{
    Rgba sand = Hex(sandHex);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    // Two sine waves make the edge, a long one moved by phase and a short one that stays put, so
    // it keeps within 14 pixels of y. The step of 8 divides W evenly, so the last point lands on
    // the right border. Painters rely on the 14 pixels when they root things in the sand: with y =
    // 500, anything based at 520 has its foot below the edge.
    for (int x = 0; x <= W; x += 8) cairo_line_to(cr, x, y + 10 * std::sin(x * 0.021 + phase) + 4 * std::sin(x * 0.07));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, y - 10, 0, H, {{0, Lighten(sand, 0.1)}, {1, Darken(sand, 0.5)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 220; ++i) {
        cairo_arc(cr, rnd.Uniform(0, W), rnd.Uniform(y + 8, H), rnd.Uniform(0.5, 1.6), 0, 2 * M_PI);
        SetColor(cr, rnd.Int(0, 1) ? Darken(sand, 0.3) : Lighten(sand, 0.3));
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
        // The range starts at y + 14, the lowest the wavy edge can dip, so a pebble's centre can't
        // end up in open water. y must stay well above H - 18 or this range turns empty.
        double px = rnd.Uniform(0, W), py = rnd.Uniform(y + 14, H - 4), r = rnd.Uniform(2.5, 6);
        Ellipse(cr, px, py, r * 1.3, r * 0.8);
        FillWith(cr, RadialAt(px - r * 0.4, py - r * 0.4, 0.5, px, py, r * 1.3,
                              {{0, Lighten(sand, 0.2)}, {1, Darken(sand, 0.45)}}));
        cairo_new_path(cr);
    }
}

void Bubbles(cairo_t* cr, Rand& rnd, int n, double x0, double x1, double y0, double y1)
{
    for (int i = 0; i < n; ++i) Bubble(cr, rnd.Uniform(x0, x1), rnd.Uniform(y0, y1), rnd.Uniform(1.5, 6), rnd.Uniform(0.5, 0.9));
}

// A fish facing right at (x, y), `len` pixels long: body, tail, fin, eye and stripes.
void Fish(cairo_t* cr, double x, double y, double len, bool left, const Rgba& body, const Rgba& stripe, int stripes)
{
    // Needs an empty path on entry, because cairo_move_to only starts a new subpath and would
    // leave older pieces to be filled with the tail.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The shape is drawn 40 units long, from the tail tips at -24 to the nose at 16, so this scale
    // makes it len pixels; a negative x scale mirrors it. The origin is therefore not the middle:
    // a left-facing fish of 80 at x = 220 has its nose at 188 and its tail at 268. Line widths
    // scale as well, so small fish get thin outlines.
    cairo_scale(cr, left ? -len / 40.0 : len / 40.0, len / 40.0);
    // tail
    cairo_move_to(cr, -14, 0);
    cairo_line_to(cr, -24, -9);
    cairo_curve_to(cr, -21, -3, -21, 3, -24, 9);
    cairo_close_path(cr);
    FillStroke(cr, Darken(body, 0.15), Darken(body, 0.55), 1.2);
    // dorsal fin
    cairo_move_to(cr, -6, -7);
    cairo_curve_to(cr, -2, -15, 6, -14, 8, -8);
    cairo_close_path(cr);
    FillStroke(cr, Darken(body, 0.1), Darken(body, 0.55), 1.0);
    // body
    cairo_move_to(cr, 16, 0);
    cairo_curve_to(cr, 12, -10, -8, -11, -16, 0);
    cairo_curve_to(cr, -8, 11, 12, 10, 16, 0);
    cairo_close_path(cr);
    cairo_save(cr);
    // The clip keeps the stripes inside the body, and the preserving form leaves the path there
    // for the gradient fill that follows.
    cairo_clip_preserve(cr);
    FillWith(cr, Linear(0, -10, 0, 10, {{0, Lighten(body, 0.25)}, {1, Darken(body, 0.25)}}));
    for (int i = 0; i < stripes; ++i) {
        // Stripes start near the head and step 8 units towards the tail: three of them sit at 8, 0
        // and -8. They run from -12 to 12, taller than the body, and the clip trims them to its
        // curve. With a count of 0 the stripe colour goes unused.
        double sx = 8 - i * 8.0;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, -12);
        cairo_curve_to(cr, sx - 3, -4, sx - 3, 4, sx, 12);
        cairo_line_to(cr, sx - 3.5, 12);
        cairo_curve_to(cr, sx - 6.5, 4, sx - 6.5, -4, sx - 3.5, -12);
        cairo_close_path(cr);
        SetColor(cr, stripe);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The outline waits until the clip is gone, because the clip would cut away the outer half of
    // the stroke. The path has to be built again, since filling a stripe uses it up and
    // cairo_restore doesn't bring paths back. These curves must stay the same as the ones filled
    // above, or the outline will no longer match the body.
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 0);
    cairo_curve_to(cr, 12, -10, -8, -11, -16, 0);
    cairo_curve_to(cr, -8, 11, 12, 10, 16, 0);
    cairo_close_path(cr);
    SetColor(cr, Darken(body, 0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // eye
    cairo_arc(cr, 9, -2, 2.6, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    // The pupil sits 0.6 units ahead of the white, so the fish looks where it swims; the mirroring
    // keeps that true for fish facing left.
    cairo_arc(cr, 9.6, -2, 1.4, 0, 2 * M_PI);
    SetColor(cr, Hex(0x101018));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A kelp strand rising from (x, baseY), swaying, with leaves.
void Kelp(cairo_t* cr, Rand& rnd, double x, double baseY, double height, const Rgba& col, double width)
{
    // One random value shapes the whole strand: the control points pull to opposite sides, which
    // gives an S, and the tip ends half the sway away from the root.
    double sway = rnd.Uniform(-30, 30);
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseY);
    cairo_curve_to(cr, x + sway, baseY - height * 0.4, x - sway, baseY - height * 0.7, x + sway * 0.5, baseY - height);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darken(col, 0.45));
    // The same curve is stroked twice, first dark and 3 pixels wider, then in the strand's colour,
    // which leaves a dark rim of 1.5 pixels on each side. The round cap set above isn't undone, so
    // it stays on the context for later strokes.
    cairo_set_line_width(cr, width + 3);
    cairo_stroke_preserve(cr);
    SetColor(cr, col);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // About one leaf for every 26 pixels: a height of 100 gives 3, and anything under 26 gives
    // none.
    int leaves = int(height / 26);
    for (int i = 1; i <= leaves; ++i) {
        // Dividing by leaves + 1 keeps leaves off both the root and the tip; three leaves sit at t
        // = 0.25, 0.5 and 0.75.
        double t = double(i) / (leaves + 1);
        double u = 1 - t;
        // On the curve (a cubic Bezier through the same points).
        double bx = u * u * u * x + 3 * u * u * t * (x + sway) + 3 * u * t * t * (x - sway) + t * t * t * (x + sway * 0.5);
        // The root's term is zero here because heights are measured from baseY. At t = 0.5 the sum
        // is 0.15 + 0.2625 + 0.125, so the leaf sits 0.5375 of the way up, and bx is x plus a
        // sixteenth of the sway. Both formulas repeat the control points of the stroked curve, so
        // change them together or the leaves will float off the strand.
        double by = baseY - height * (3 * u * u * t * 0.4 + 3 * u * t * t * 0.7 + t * t * t);
        double dir = (i % 2) ? 1 : -1;
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        // The rotation changes sign with the side, so leaves on both sides droop alike: the centre
        // 11 units out ends up about 9.7 to the side and 5.3 down.
        cairo_rotate(cr, dir * 0.5);
        Ellipse(cr, dir * 11, 0, 12, 4.5);
        FillStroke(cr, Lighten(col, 0.12), Darken(col, 0.4), 1);
        cairo_restore(cr);
    }
}

// A lumpy rock.
void Rock(cairo_t* cr, Rand& rnd, double cx, double cy, double rx, double ry, const Rgba& col)
{
    cairo_new_path(cr);
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        // The angle runs from pi to 2 pi, which is the upper half because y grows downwards. So cy
        // is the height of the flat base and not the centre: a rock at cy = 470 with ry = 50
        // reaches up to 55 pixels above 470.
        double a = M_PI + M_PI * i / n;
        // Each of the 13 points is pushed in or out on its own, which makes the outline lumpy. The
        // two end points have a sine of zero, so the base stays level whatever k is.
        double k = rnd.Uniform(0.85, 1.1);
        double px = cx + std::cos(a) * rx * k, py = cy + std::sin(a) * ry * k;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    FillWith(cr, RadialAt(cx - rx * 0.3, cy - ry * 0.6, 2, cx, cy, rx * 1.2, {{0, Lighten(col, 0.3)}, {1, Darken(col, 0.45)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, cx + rnd.Uniform(-rx * 0.7, rx * 0.7), cy - rnd.Uniform(0, ry * 0.8), rnd.Uniform(1, 3), 0, 2 * M_PI);
        SetColor(cr, Darken(col, 0.5));
        cairo_fill(cr);
    }
}

// Sea-anemone tentacles waving up from (x, y).
void Anemone(cairo_t* cr, double x, double y, double size, const Rgba& col)
{
    for (int i = 0; i < 11; ++i) {
        // Eleven tentacles fan out evenly around straight up, 0.22 radians apart, so the outermost
        // lean 1.1 radians (about 63 degrees) to each side. All tips lie on a circle of radius
        // size around (x, y). No random numbers are used, so the shape depends on the arguments
        // alone.
        double a = -M_PI / 2 + (i - 5) * 0.22;
        double ex = x + std::cos(a) * size, ey = y + std::sin(a) * size;
        cairo_move_to(cr, x + (i - 5) * size * 0.06, y);
        cairo_curve_to(cr, x + (i - 5) * size * 0.12, y - size * 0.5, ex - 6, ey + 8, ex, ey);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Darken(col, 0.3));
        cairo_set_line_width(cr, size * 0.13);
        cairo_stroke_preserve(cr);
        SetColor(cr, col);
        cairo_set_line_width(cr, size * 0.08);
        cairo_stroke(cr);
        cairo_arc(cr, ex, ey, size * 0.06, 0, 2 * M_PI);
        SetColor(cr, Lighten(col, 0.5));
        cairo_fill(cr);
    }
    // The foot is drawn last to cover the roots, which start up to 0.3 of the size on either side
    // of x.
    Ellipse(cr, x, y + 3, size * 0.45, size * 0.18);
    FillWith(cr, Linear(0, y - 3, 0, y + 8, {{0, Darken(col, 0.2)}, {1, Darken(col, 0.6)}}));
    cairo_new_path(cr);
}

// Darker corners so the picture sits in its frame.
void Vignette(cairo_t* cr, double strength)
{
    cairo_rectangle(cr, 0, 0, W, H);
    // Darkening starts 160 pixels from the centre, which is half the width, so the middles of the
    // left and right sides stay clear. A corner is about 329 pixels away and gets roughly 85% of
    // the strength. This has to come last in a painter, so that it shades everything; Deep does
    // without it.
    FillWith(cr, Radial(W / 2.0, H / 2.0, 160, 360, {{0, Rgba{0, 0, 0, 0}}, {1, Rgba{0, 0.02, 0.05, strength}}}));
    cairo_new_path(cr);
}

// ---- 1: the coral reef -----------------------------------------------------

void Reef(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0x6FD6E8, 0x1E8FB8, 0x0E4C7A);
    Rays(s, rnd, 7, 0.3);
    Specks(cr, rnd, 120, 0, 430, Rgba{1, 1, 1, 0.5});
    // a school of small blue fish near the top
    for (int i = 0; i < 16; ++i)
        Fish(cr, 40 + (i % 6) * 42 + rnd.Uniform(-8, 8), 60 + (i / 6) * 34 + rnd.Uniform(-6, 6), 22, true, Hex(0x3A6FE0),
             Hex(0x1A2F80), 1);
    Floor(cr, rnd, 470, 0xE8CF98, 0.5);
    static const uint32_t cols[] = {0xF06A8A, 0xF2A04E, 0xF5D54E, 0xB05AE0, 0xFF7A5A};
    // Eight corals share five colours, so the first three colours come up twice. The spacing of 42
    // with a jitter of 10 either way keeps their order from left to right.
    for (int i = 0; i < 8; ++i) Coral(cr, 10 + i * 42 + rnd.Uniform(-10, 10), 500 + rnd.Uniform(0, 40), rnd.Uniform(90, 170), Hex(cols[i % 5]), 11 + i);
    // the brain coral
    Ellipse(cr, 230, 520, 62, 36);
    FillWith(cr, RadialAt(215, 500, 5, 230, 520, 62, {{0, Hex(0xF7C98A)}, {1, Hex(0x9A5A2A)}}));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    // The grooves are arcs around a point 20 pixels below the coral's centre. The largest has
    // radius 56 and peaks at 540 - 56 = 484, level with the top of the coral (520 - 36), so moving
    // or resizing one means adjusting the other.
    for (int i = 0; i < 7; ++i) {
        cairo_arc(cr, 230, 540, 8 + i * 8, M_PI * 1.08, M_PI * 1.92);
        cairo_set_source_rgba(cr, 0.45, 0.22, 0.05, 0.55);
        cairo_stroke(cr);
    }
    Anemone(cr, 90, 470, 60, Hex(0xFF8FB0));
    // a pair of clownfish over the anemone
    Fish(cr, 70, 380, 58, false, Hex(0xFF7A1A), Hex(0xFFFFFF), 3);
    Fish(cr, 180, 330, 50, true, Hex(0xFF8A2A), Hex(0xFFFFFF), 3);
    // a big yellow tang in the middle
    Fish(cr, 220, 210, 80, true, Hex(0xFFE03A), Hex(0xE0A010), 0);
    Starfish(cr, 150, 556, 16, 0.4, Hex(0xF25A3A));
    Starfish(cr, 290, 560, 11, 1.2, Hex(0x8A5AF0));
    Shell(cr, 40, 560, 22, 0.3, Hex(0xF8D8C0));
    Bubbles(cr, rnd, 22, 0, W, 100, 460);
    Vignette(cr, 0.35);
}

// ---- 2: the sunken ship ------------------------------------------------------

void Wreck(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0x3A8FA0, 0x15505E, 0x06202A);
    Rays(s, rnd, 5, 0.22);
    Specks(cr, rnd, 140, 0, 576, Rgba{0.8, 1, 0.9, 0.45});
    Floor(cr, rnd, 480, 0x9A8A60, 1.7);
    // the mast and a torn sail
    cairo_move_to(cr, 175, 420);
    cairo_line_to(cr, 120, 40);
    cairo_set_line_width(cr, 9);
    SetColor(cr, Hex(0x3A2614));
    cairo_stroke(cr);
    cairo_move_to(cr, 80, 110);
    cairo_line_to(cr, 200, 92);
    // Only the width changes for the yard; its colour is still the one set for the mast. The
    // mast's foot at y = 420 is hidden later, when the hull is painted over it.
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 132, 102);
    cairo_line_to(cr, 196, 96);
    cairo_line_to(cr, 212, 210);
    cairo_line_to(cr, 186, 190);
    cairo_line_to(cr, 175, 240);
    cairo_line_to(cr, 150, 200);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xC8B890, 0.8), Hex(0x5A4A30), 1.5);
    // the hull, tilted, with planks and portholes
    cairo_new_path(cr);
    cairo_move_to(cr, -10, 470);
    cairo_curve_to(cr, 30, 390, 160, 350, 300, 330);
    cairo_line_to(cr, 335, 300);
    cairo_line_to(cr, 335, 420);
    cairo_curve_to(cr, 260, 500, 120, 530, -10, 540);
    cairo_close_path(cr);
    cairo_save(cr);
    // The outline runs past both sides of the canvas, so the ship looks cut off by the picture's
    // edge. While the clip is on, the plank lines can overshoot the hull and still end at its
    // border.
    cairo_clip_preserve(cr);
    FillWith(cr, Linear(0, 330, 0, 540, {{0, Hex(0x7A5030)}, {1, Hex(0x2A1608)}}));
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < 9; ++i) {
        cairo_move_to(cr, -10, 400 + i * 16);
        cairo_curve_to(cr, 100, 370 + i * 16, 220, 330 + i * 15, 340, 300 + i * 15);
        cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.6);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 4; ++i) {
        // The portholes climb 22 pixels for every 65 to follow the tilt of the hull. The third
        // lands at (190, 396), the very point where the moray's curve begins, so changing these
        // steps means moving the moray as well.
        double px = 60 + i * 65, py = 440 - i * 22;
        cairo_arc(cr, px, py, 11, 0, 2 * M_PI);
        SetColor(cr, Hex(0xC09040));
        cairo_fill(cr);
        cairo_arc(cr, px, py, 8, 0, 2 * M_PI);
        SetColor(cr, Hex(0x0A1A20));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    // a moray peeking out of the third porthole
    cairo_move_to(cr, 190, 396);
    cairo_curve_to(cr, 205, 380, 222, 384, 230, 372);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 9);
    SetColor(cr, Hex(0x6A8A2A));
    cairo_stroke(cr);
    cairo_arc(cr, 226, 373, 1.8, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFF80));
    cairo_fill(cr);
    // the anchor on the sand
    cairo_save(cr);
    cairo_translate(cr, 255, 520);
    cairo_rotate(cr, 0.5);
    // The parts of the anchor are stroked one at a time, because cairo_arc joins itself to an
    // existing current point with a straight line. The ring, centred at -46 with radius 6, just
    // touches the shank's top at -40, and the arc from 0.3 to pi - 0.3 is the lower half, since y
    // grows downwards.
    cairo_set_line_width(cr, 5);
    SetColor(cr, Hex(0x4A5058));
    cairo_move_to(cr, 0, -40);
    cairo_line_to(cr, 0, 20);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, 22, 0.3, M_PI - 0.3);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -46, 6, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, -12, -28);
    cairo_line_to(cr, 12, -28);
    cairo_stroke(cr);
    cairo_restore(cr);
    // the treasure chest with gold
    RoundedRect(cr, 40, 500, 70, 44, 4);
    FillStroke(cr, Hex(0x8A4A1A), Hex(0x3A1A08), 2);
    // The lid goes on after the box: it overhangs 4 pixels on each side and covers the top 6
    // pixels of the box, hiding the seam.
    RoundedRect(cr, 36, 488, 78, 18, 6);
    FillStroke(cr, Hex(0xA05A22), Hex(0x3A1A08), 2);
    cairo_rectangle(cr, 70, 500, 10, 14);
    FillStroke(cr, Hex(0xF0C040), Hex(0x6A4A08), 1);
    Glow(cr, 75, 492, 40, Hex(0xFFE080, 0.5));
    for (int i = 0; i < 18; ++i) {
        Ellipse(cr, rnd.Uniform(20, 140), rnd.Uniform(540, 566), 4, 2.2);
        FillStroke(cr, Hex(0xF8D040), Hex(0x8A6A10), 0.8);
    }
    Fish(cr, 250, 160, 46, true, Hex(0x9AB8C0), Hex(0x506870), 2);
    Fish(cr, 60, 250, 36, false, Hex(0xC0A0D0), Hex(0x705080), 1);
    for (int i = 0; i < 5; ++i) Kelp(cr, rnd, 190 + i * 28, 500, rnd.Uniform(60, 110), Hex(0x5A8A3A), 4);
    Bubbles(cr, rnd, 18, 150, 300, 60, 400);
    Vignette(cr, 0.5);
}

// ---- 3: the kelp forest and the turtle ----------------------------------------

void Turtle(cairo_t* cr, double x, double y, double size)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.25);
    // Everything below is laid out for a shell 100 units long, so size is the length of the shell
    // and not of the whole animal; the head and flippers reach beyond it.
    cairo_scale(cr, size / 100.0, size / 100.0);
    const Rgba skin = Hex(0x8AA860), shell = Hex(0x6A4A20);
    // flippers
    for (int i = 0; i < 4; ++i) {
        // The first two flippers are the front pair, and odd ones lie on the lower side. The front
        // pair is turned by 0.7 radians, leaning forwards, and the hind pair by 2.4, pointing
        // back. They are drawn before the shell so that it covers where they join.
        double fx = (i < 2) ? 28 : -30, fy = (i % 2) ? 30 : -30;
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_rotate(cr, (i % 2 ? 1 : -1) * (i < 2 ? 0.7 : 2.4));
        Ellipse(cr, 18, 0, i < 2 ? 30 : 18, i < 2 ? 9 : 7);
        FillStroke(cr, skin, Darken(skin, 0.5), 2);
        cairo_restore(cr);
    }
    // head
    Ellipse(cr, 62, 0, 18, 13);
    FillStroke(cr, skin, Darken(skin, 0.5), 2);
    cairo_arc(cr, 68, -5, 3, 0, 2 * M_PI);
    SetColor(cr, Hex(0x101010));
    cairo_fill(cr);
    // shell with plates
    Ellipse(cr, 0, 0, 50, 38);
    // The path survives this fill, and the stroke after it uses the same ellipse for the outline.
    FillWith(cr, RadialAt(-10, -12, 4, 0, 0, 52, {{0, Lighten(shell, 0.35)}, {1, Darken(shell, 0.3)}}));
    SetColor(cr, Darken(shell, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        // Plate 0 sits in the middle and the other six go round it every 60 degrees on a flattened
        // ring; plate 1 is at (13, 17.3).
        double px = i == 0 ? 0 : 26 * std::cos(i * M_PI / 3), py = i == 0 ? 0 : 20 * std::sin(i * M_PI / 3);
        Polygon(cr, px, py, 6, i == 0 ? 13 : 11, 0);
        FillStroke(cr, Mix(shell, Hex(0xC8A050), 0.4), Darken(shell, 0.6), 1.5);
    }
    cairo_restore(cr);
}

// Depth comes from the drawing order: the pale far kelp goes in before the floor, then the rocks
// and the turtle, then the dark near kelp over them at both sides. The far strands are rooted at
// 520 and the sand's edge dips to 514 at most, so their feet are always buried.
void Kelpwood(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0xC8E890, 0x4A9A6A, 0x123A2A);
    // the sun through the surface
    Glow(cr, 230, 20, 120, Hex(0xFFFFD0, 0.8));
    Rays(s, rnd, 8, 0.3);
    Specks(cr, rnd, 110, 0, 576, Rgba{1, 1, 0.8, 0.5});
    // far kelp, pale
    for (int i = 0; i < 8; ++i) Kelp(cr, rnd, rnd.Uniform(0, W), 520, rnd.Uniform(250, 420), Hex(0x6AA070, 0.55), 4);
    Floor(cr, rnd, 500, 0xB8A870, 3.1);
    Rock(cr, rnd, 60, 540, 70, 50, Hex(0x5A6060));
    // The crab further down is placed to fit this rock. Depending on the jitter, the top point
    // comes out between about 503 and 513, and the crab's body spans 495 to 515, so it touches the
    // rock either way.
    Rock(cr, rnd, 260, 545, 60, 38, Hex(0x6A6050));
    Turtle(cr, 160, 270, 150);
    // near kelp, dark and thick, at both sides
    for (int i = 0; i < 5; ++i) Kelp(cr, rnd, 10 + i * 18, 560, rnd.Uniform(380, 540), Mix(Hex(0x3A7A2A), Hex(0x8AA02A), i / 5.0), 6);
    for (int i = 0; i < 3; ++i) Kelp(cr, rnd, 270 + i * 20, 560, rnd.Uniform(300, 500), Mix(Hex(0x4A8A2A), Hex(0xA0A830), i / 3.0), 6);
    // a red crab on the rock
    Ellipse(cr, 260, 505, 16, 10);
    FillStroke(cr, Hex(0xE04A2A), Hex(0x701A08), 1.5);
    for (int k = -1; k <= 1; k += 2) {
        cairo_arc(cr, 260 + k * 20, 496, 6, 0, 2 * M_PI);
        FillStroke(cr, Hex(0xE85A3A), Hex(0x701A08), 1.5);
    }
    Fish(cr, 90, 120, 40, false, Hex(0xD0D8E0), Hex(0x7A8A98), 0);
    Fish(cr, 250, 420, 34, true, Hex(0xF0A060), Hex(0xA05020), 2);
    Bubbles(cr, rnd, 16, 100, 300, 120, 480);
    Vignette(cr, 0.4);
}

// ---- 4: the jellyfish night ------------------------------------------------------

void Jelly(Surface& s, Rand& rnd, double x, double y, double r, const Rgba& col)
{
    cairo_t* cr = s.cr();
    // The glow comes first so that the tentacles and the bell are drawn over it.
    Glow(cr, x, y, r * 2.6, Rgba{col.r, col.g, col.b, 0.35});
    // tentacles
    for (int i = 0; i < 7; ++i) {
        // Seven roots spread from 0.8 r left of the centre to 0.82 r right of it, level with the
        // ends of the bell's rim. The bell is painted afterwards and covers where they start.
        double tx = x - r * 0.8 + i * r * 0.27;
        double len = r * rnd.Uniform(2.2, 3.6);
        cairo_move_to(cr, tx, y + r * 0.3);
        cairo_curve_to(cr, tx + r * 0.5, y + len * 0.35, tx - r * 0.5, y + len * 0.7, tx + rnd.Uniform(-r, r) * 0.4, y + len);
        SetColor(cr, Rgba{col.r, col.g, col.b, 0.7});
        cairo_set_line_width(cr, i % 2 ? 1.5 : 3);
        cairo_stroke(cr);
    }
    // bell
    cairo_move_to(cr, x - r, y + r * 0.3);
    cairo_curve_to(cr, x - r, y - r * 1.1, x + r, y - r * 1.1, x + r, y + r * 0.3);
    for (int i = 0; i < 6; ++i) {
        // Despite its name, a is an x position: the middle of one scallop on the rim. The curve
        // runs from right to left in six pieces of r / 3, the first from x + r to x + 0.667 r, and
        // the last ends at x - r, where the outline began.
        double a = x + r - (i + 0.5) * r / 3.0;
        cairo_curve_to(cr, a + r / 6, y + r * 0.5, a, y + r * 0.5, a - r / 6, y + r * 0.3);
    }
    cairo_close_path(cr);
    FillWith(cr, RadialAt(x - r * 0.3, y - r * 0.5, 1, x, y, r * 1.2,
                          {{0, Lighten(col, 0.7)}, {0.6, Rgba{col.r, col.g, col.b, 0.85}}, {1, Rgba{col.r, col.g, col.b, 0.6}}}));
    SetColor(cr, Lighten(col, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // inner pattern
    for (int i = 0; i < 4; ++i) {
        Ellipse(cr, x - r * 0.45 + i * r * 0.3, y - r * 0.05, r * 0.1, r * 0.22);
        SetColor(cr, Rgba{1, 1, 1, 0.45});
        cairo_fill(cr);
    }
}

// A night scene, so it has no light shafts; the light comes from glows on a dark background. The
// moon's glow is centred on the top edge, so just its lower half shows.
void Jellies(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0x4A3A9A, 0x22165A, 0x08041E);
    // the moon's light from above
    Glow(cr, 80, 0, 140, Hex(0xD0D8FF, 0.45));
    Specks(cr, rnd, 260, 0, 576, Rgba{0.7, 0.9, 1, 0.8});
    for (int i = 0; i < 30; ++i) Sparkle(cr, rnd.Uniform(0, W), rnd.Uniform(0, H), rnd.Uniform(2, 5), rnd.Uniform(0.3, 0.8));
    Floor(cr, rnd, 530, 0x4A4070, 4.4);
    Jelly(s, rnd, 90, 90, 34, Hex(0xFF7AD0));
    Jelly(s, rnd, 240, 180, 44, Hex(0x7AE0FF));
    Jelly(s, rnd, 70, 300, 26, Hex(0xB0FF8A));
    Jelly(s, rnd, 210, 370, 30, Hex(0xFFC06A));
    Jelly(s, rnd, 120, 470, 20, Hex(0xC08AFF));
    Jelly(s, rnd, 285, 480, 16, Hex(0xFF8A8A));
    // glowing tube worms on the floor
    for (int i = 0; i < 9; ++i) {
        double x = 20 + i * 35 + rnd.Uniform(-6, 6), h = rnd.Uniform(18, 40);
        cairo_move_to(cr, x, 560);
        cairo_line_to(cr, x + rnd.Uniform(-4, 4), 560 - h);
        cairo_set_line_width(cr, 4);
        SetColor(cr, Hex(0x6A5A9A));
        cairo_stroke(cr);
        Glow(cr, x, 560 - h, 9, Hex(0x8AFFE0, 0.8));
    }
    Vignette(cr, 0.5);
}

// ---- 5: the octopus grotto -------------------------------------------------------

void Octopus(cairo_t* cr, double x, double y, double size)
{
    const Rgba skin = Hex(0xD8503A);
    // arms spreading over the rock, each curling at its tip
    for (int i = 0; i < 8; ++i) {
        // k runs from -3.5 to 3.5 in whole steps and is never 0, so each arm clearly belongs to
        // the left or the right. Roots are 0.1 of the size apart and tips 0.4, which makes the
        // arms spread.
        const double k = i - 3.5, dir = k < 0 ? -1 : 1;
        const double bx = x + k * size * 0.1, by = y + size * 0.35;
        // Outer arms end higher than inner ones: the tip lies 1.3 sizes below y for the two middle
        // arms and 1.0 for the outermost, which follows the rounded rock beneath.
        const double ex = x + k * size * 0.4, ey = y + size * (1.35 - 0.1 * std::fabs(k));
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx, by + size * 0.4, ex - dir * size * 0.3, ey + size * 0.2, ex, ey);
        cairo_arc_negative(cr, ex + dir * size * 0.02, ey - size * 0.1, size * 0.1, dir > 0 ? M_PI / 2 : M_PI / 2,
                           dir > 0 ? -M_PI / 2 : M_PI * 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Darken(skin, 0.45));
        cairo_set_line_width(cr, size * (0.2 - 0.01 * std::fabs(k)));
        cairo_stroke_preserve(cr);
        SetColor(cr, skin);
        cairo_set_line_width(cr, size * (0.14 - 0.01 * std::fabs(k)));
        cairo_stroke(cr);
        // suckers along the arm
        for (int j = 1; j < 4; ++j) {
            const double t = j / 4.0, u = 1 - t;
            // The same cubic as the arm's stroke, worked out at t = 0.25, 0.5 and 0.75, so the
            // suckers sit on its centre line. If the control points of the arm change, both
            // formulas must change with them.
            const double sx = u * u * u * bx + 3 * u * u * t * bx + 3 * u * t * t * (ex - dir * size * 0.3) + t * t * t * ex;
            const double sy = u * u * u * by + 3 * u * u * t * (by + size * 0.4) + 3 * u * t * t * (ey + size * 0.2) + t * t * t * ey;
            cairo_arc(cr, sx, sy, size * 0.025, 0, 2 * M_PI);
            SetColor(cr, Lighten(skin, 0.45));
            cairo_fill(cr);
        }
    }
    // head
    Ellipse(cr, x, y - size * 0.1, size * 0.6, size * 0.7);
    FillWith(cr, RadialAt(x - size * 0.2, y - size * 0.4, 2, x, y, size * 0.8, {{0, Lighten(skin, 0.35)}, {1, Darken(skin, 0.3)}}));
    SetColor(cr, Darken(skin, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = -1; k <= 1; k += 2) {
        Ellipse(cr, x + k * size * 0.22, y + size * 0.05, size * 0.13, size * 0.16);
        SetColor(cr, Hex(0xFFF8E0));
        cairo_fill(cr);
        cairo_arc(cr, x + k * size * 0.2, y + size * 0.08, size * 0.06, 0, 2 * M_PI);
        SetColor(cr, Hex(0x101010));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, x - size * 0.3 + i * size * 0.12, y - size * 0.45 + (i % 2) * size * 0.1, size * 0.04, 0, 2 * M_PI);
        SetColor(cr, Darken(skin, 0.3));
        cairo_fill(cr);
    }
}

void Grotto(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0x3AC0D0, 0x1A6A8A, 0x0A2A3A);
    Rays(s, rnd, 4, 0.25);
    Specks(cr, rnd, 100, 80, 500, Rgba{1, 1, 1, 0.4});
    Floor(cr, rnd, 470, 0xC8A078, 2.2);
    // the cave walls and roof
    const Rgba rock = Hex(0x6A4A3A);
    // A single outline goes round the picture's edge and back along the cave opening, so only the
    // ring of rock between them is filled. The scene inside stays visible, and the walls cover the
    // ends of the sand because the floor is already drawn.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, W, 0);
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 300, H);
    cairo_curve_to(cr, 330, 420, 280, 330, 300, 230);
    cairo_curve_to(cr, 320, 110, 230, 60, 160, 70);
    cairo_curve_to(cr, 80, 72, 20, 130, 30, 240);
    cairo_curve_to(cr, 40, 340, -10, 430, 20, H);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillWith(cr, Linear(0, 0, W, 0, {{0, Darken(rock, 0.5)}, {0.5, rock}, {1, Darken(rock, 0.55)}}));
    // The fill rule stays set on the context, so it goes back to cairo's default before the shapes
    // that follow are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    // stalactites and crystals in the roof
    for (int i = 0; i < 6; ++i) {
        double x = 70 + i * 36 + rnd.Uniform(-6, 6), y = 66 + rnd.Uniform(-4, 10), h = rnd.Uniform(18, 40);
        cairo_move_to(cr, x - 7, y - 4);
        cairo_line_to(cr, x, y + h);
        cairo_line_to(cr, x + 7, y - 4);
        cairo_close_path(cr);
        SetColor(cr, Darken(rock, 0.2));
        cairo_fill(cr);
    }
    for (int i = 0; i < 5; ++i) {
        double x = rnd.Uniform(250, 310), y = rnd.Uniform(280, 440), h = rnd.Uniform(14, 30);
        // The glow is centred halfway up the crystal and drawn first, so the crystal stays crisp
        // on top of it.
        Glow(cr, x, y - h / 2, h, Hex(0x9AF0FF, 0.35));
        cairo_move_to(cr, x - h * 0.2, y);
        cairo_line_to(cr, x, y - h);
        cairo_line_to(cr, x + h * 0.2, y);
        cairo_close_path(cr);
        FillWith(cr, Linear(x, y - h, x, y, {{0, Hex(0xE8FFFF)}, {1, Hex(0x4FA8D8)}}));
        cairo_new_path(cr);
    }
    // The base at 470 and the octopus at 370 go together: with a size of 70 its arm tips end
    // between about 440 and 461, over the rock. Move both if you move one.
    Rock(cr, rnd, 160, 470, 90, 50, Hex(0x7A6A5A));
    Octopus(cr, 160, 370, 70);
    // the open clam with its pearl
    Ellipse(cr, 80, 530, 34, 12);
    FillStroke(cr, Hex(0xD8C0E0), Hex(0x6A5070), 1.5);
    // The clam is built from back to front: lower half, raised lid, pearl. The lid spans 46 to
    // 114, the same as the lower ellipse (80 plus or minus 34), so the halves meet at the hinge
    // ends.
    cairo_move_to(cr, 46, 528);
    cairo_curve_to(cr, 50, 490, 110, 490, 114, 528);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xE8D0F0), Hex(0x6A5070), 1.5);
    Pearl(cr, 80, 524, 9, Hex(0xF8F0FF));
    Shell(cr, 240, 550, 26, -0.4, Hex(0xF0B090));
    Starfish(cr, 40, 250, 13, 0.8, Hex(0xF2D04A));
    Fish(cr, 120, 170, 38, false, Hex(0x5AD0A0), Hex(0x1A7050), 2);
    Fish(cr, 210, 230, 30, true, Hex(0xF07AB0), Hex(0x902050), 1);
    Bubbles(cr, rnd, 14, 60, 260, 100, 300);
    Vignette(cr, 0.4);
}

// ---- 6: the sunken temple ----------------------------------------------------------

void Column(cairo_t* cr, double x, double bottom, double height, double width, const Rgba& stone, bool broken)
{
    // top is where a whole shaft ends; the capital adds 12 pixels above it. A broken column has no
    // capital, and its edge zigzags between 6 pixels above top and 16 below.
    double top = bottom - height;
    // base and capital
    cairo_rectangle(cr, x - width * 0.7, bottom - 14, width * 1.4, 14);
    FillStroke(cr, stone, Darken(stone, 0.5), 1.5);
    if (!broken) {
        cairo_rectangle(cr, x - width * 0.75, top - 12, width * 1.5, 12);
        FillStroke(cr, stone, Darken(stone, 0.5), 1.5);
        for (int k = -1; k <= 1; k += 2) {
            cairo_arc(cr, x + k * width * 0.6, top - 2, 7, 0, 2 * M_PI);
            FillStroke(cr, Lighten(stone, 0.1), Darken(stone, 0.5), 1.5);
        }
    }
    // shaft with flutes; a broken one ends jagged
    cairo_new_path(cr);
    cairo_move_to(cr, x - width / 2, bottom - 14);
    if (broken) {
        cairo_line_to(cr, x - width / 2, top + 10);
        cairo_line_to(cr, x - width * 0.2, top - 6);
        cairo_line_to(cr, x, top + 8);
        cairo_line_to(cr, x + width * 0.25, top - 2);
        cairo_line_to(cr, x + width / 2, top + 16);
    } else {
        cairo_line_to(cr, x - width / 2, top);
        cairo_line_to(cr, x + width / 2, top);
    }
    cairo_line_to(cr, x + width / 2, bottom - 14);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    FillWith(cr, Linear(x - width / 2, 0, x + width / 2, 0, {{0, Darken(stone, 0.3)}, {0.4, Lighten(stone, 0.2)}, {1, Darken(stone, 0.4)}}));
    // Four flutes split the shaft into five equal strips, 7.2 pixels each for a width of 36. They
    // start above the highest jag and run down past the base, and the clip cuts them to the shaft,
    // so whole and broken columns can share this loop.
    for (int i = 1; i < 5; ++i) {
        cairo_move_to(cr, x - width / 2 + i * width / 5, top - 20);
        cairo_line_to(cr, x - width / 2 + i * width / 5, bottom);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
}

// The floor's edge stays above 514 and the columns stand at 520, so their feet are always in the
// sand. The columns come before the gable and the beam, which rest on them and are drawn over
// their capitals.
void Temple(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0x7AB8F0, 0x2A5AB0, 0x0A1A50);
    Rays(s, rnd, 6, 0.28);
    Specks(cr, rnd, 120, 0, 576, Rgba{1, 1, 1, 0.4});
    const Rgba stone = Hex(0xD8D0B8);
    Floor(cr, rnd, 500, 0xC8C0A8, 0.9);
    // the pediment still standing on two columns, a third one broken
    Column(cr, 60, 520, 300, 36, stone, false);
    Column(cr, 180, 520, 300, 36, stone, false);
    Column(cr, 275, 520, 150, 34, Darken(stone, 0.1), true);
    cairo_move_to(cr, 20, 208);
    cairo_line_to(cr, 120, 140);
    cairo_line_to(cr, 220, 208);
    cairo_close_path(cr);
    FillStroke(cr, stone, Darken(stone, 0.5), 2);
    cairo_move_to(cr, 50, 200);
    cairo_line_to(cr, 120, 155);
    cairo_line_to(cr, 190, 200);
    cairo_close_path(cr);
    FillStroke(cr, Darken(stone, 0.15), Darken(stone, 0.5), 1.5);
    // The beam fits the whole columns exactly: 520 - 300 - 12 puts the top of the capitals at 208,
    // which is also the gable's base. Changing the height or foot of those columns means moving
    // the beam, the gable and the trident too.
    cairo_rectangle(cr, 14, 208, 212, 14);
    FillStroke(cr, Lighten(stone, 0.05), Darken(stone, 0.5), 1.5);
    // a trident carved in the pediment
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, Hex(0xB89A40));
    cairo_move_to(cr, 120, 200);
    cairo_line_to(cr, 120, 166);
    // A second move_to lifts the pen, so one stroke call paints the shaft and the fork without a
    // line between them.
    cairo_move_to(cr, 108, 176);
    cairo_line_to(cr, 108, 168);
    cairo_line_to(cr, 132, 168);
    cairo_line_to(cr, 132, 176);
    cairo_stroke(cr);
    // a fallen drum of the broken column and an amphora
    Ellipse(cr, 250, 540, 30, 14);
    FillStroke(cr, Darken(stone, 0.15), Darken(stone, 0.5), 1.5);
    cairo_save(cr);
    cairo_translate(cr, 120, 505);
    cairo_rotate(cr, -0.3);
    cairo_move_to(cr, -8, -40);
    cairo_curve_to(cr, -30, -20, -26, 20, -6, 34);
    cairo_line_to(cr, 6, 34);
    cairo_curve_to(cr, 26, 20, 30, -20, 8, -40);
    cairo_close_path(cr);
    FillWith(cr, Linear(-26, 0, 26, 0, {{0, Hex(0x8A3A18)}, {0.4, Hex(0xD8803A)}, {1, Hex(0x6A2A10)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, -26, -6, 52, 6);
    SetColor(cr, Hex(0x201008));
    cairo_fill(cr);
    cairo_restore(cr);
    // weed climbing the columns
    for (int i = 0; i < 4; ++i) Kelp(cr, rnd, 40 + i * 70 + rnd.Uniform(-8, 8), 530, rnd.Uniform(70, 160), Hex(0x3A8A5A), 3.5);
    Fish(cr, 250, 90, 44, true, Hex(0xE0F060), Hex(0x708020), 2);
    Fish(cr, 120, 290, 36, false, Hex(0x60C0F0), Hex(0x205080), 1);
    Fish(cr, 240, 330, 30, true, Hex(0xF0F0F0), Hex(0x303030), 3);
    Starfish(cr, 190, 560, 13, 0.2, Hex(0xE8603A));
    Bubbles(cr, rnd, 16, 0, W, 60, 480);
    Vignette(cr, 0.45);
}

// ---- 7: the seahorse meadow ---------------------------------------------------------

void Seahorse(cairo_t* cr, double x, double y, double size, bool left, const Rgba& col)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Drawn in units of a hundredth of size, facing right; the negative x scale turns it to the
    // left around its own x.
    cairo_scale(cr, (left ? -1 : 1) * size / 100.0, size / 100.0);
    // body: snout at the top right, tail curling down
    cairo_move_to(cr, 10, -40);
    cairo_curve_to(cr, 30, -55, 38, -40, 30, -22);
    cairo_curve_to(cr, 22, 0, 30, 20, 20, 38);
    cairo_curve_to(cr, 10, 58, -20, 60, -18, 40);
    cairo_curve_to(cr, -16, 28, 0, 30, -2, 40);
    cairo_curve_to(cr, 4, 44, 8, 30, 2, 18);
    cairo_curve_to(cr, -8, 0, -12, -20, 0, -36);
    cairo_close_path(cr);
    FillWith(cr, Linear(-10, -50, 30, 50, {{0, Lighten(col, 0.3)}, {1, Darken(col, 0.3)}}));
    SetColor(cr, Darken(col, 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // head and snout
    Ellipse(cr, 18, -46, 14, 10);
    FillStroke(cr, col, Darken(col, 0.55), 2);
    cairo_move_to(cr, 28, -50);
    cairo_line_to(cr, 48, -42);
    cairo_line_to(cr, 46, -36);
    cairo_line_to(cr, 28, -40);
    cairo_close_path(cr);
    FillStroke(cr, col, Darken(col, 0.55), 1.5);
    cairo_arc(cr, 20, -48, 3, 0, 2 * M_PI);
    SetColor(cr, Hex(0x101010));
    cairo_fill(cr);
    // crest and back fin
    for (int i = 0; i < 3; ++i) {
        // The three sides needn't be closed by hand, because cairo_fill closes open subpaths
        // itself.
        cairo_move_to(cr, 6 + i * 6, -54);
        cairo_line_to(cr, 8 + i * 6, -64);
        cairo_line_to(cr, 12 + i * 6, -54);
        SetColor(cr, Darken(col, 0.2));
        cairo_fill(cr);
    }
    Ellipse(cr, -8, -6, 10, 16);
    SetColor(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
    // rings along the belly
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i < 6; ++i) {
        double ty = -24 + i * 10;
        cairo_move_to(cr, 8, ty);
        cairo_line_to(cr, 26 - i * 1.5, ty + 2);
        SetColor(cr, Darken(col, 0.4));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Meadow(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    Water(cr, 0xF8C8B0, 0xC07A9A, 0x4A2A5A);
    Rays(s, rnd, 6, 0.3);
    Specks(cr, rnd, 120, 0, 576, Rgba{1, 1, 1, 0.5});
    // the sun low over the surface
    Glow(cr, 260, 40, 90, Hex(0xFFF0C0, 0.8));
    Floor(cr, rnd, 490, 0xF0D0A8, 5.3);
    // sea grass, many thin blades
    for (int i = 0; i < 46; ++i) {
        // The bend grows towards the tip: with lean = 30 and h = 100 the control points move 6 and
        // 30 pixels sideways and the tip 36, at y = 460. The roots at 560 are well below the
        // sand's edge, which dips to 504 at most.
        double x = rnd.Uniform(0, W), h = rnd.Uniform(40, 150), lean = rnd.Uniform(-30, 30);
        cairo_move_to(cr, x, 560);
        cairo_curve_to(cr, x + lean * 0.2, 560 - h * 0.5, x + lean, 560 - h * 0.8, x + lean * 1.2, 560 - h);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColor(cr, Mix(Hex(0x4A9A4A), Hex(0xA8C84A), rnd.Uniform(0, 1)));
        cairo_set_line_width(cr, rnd.Uniform(2, 4));
        cairo_stroke(cr);
    }
    // two seahorses facing each other; their tails make a heart
    Seahorse(cr, 105, 270, 150, false, Hex(0xF0A030));
    // The two mirror each other around the middle of the canvas: x = 105 and x = 215 are both 55
    // pixels from 160. Keep that, and the equal sizes, if you move them.
    Seahorse(cr, 215, 270, 150, true, Hex(0x40B0C0));
    // anemones and shells
    Anemone(cr, 60, 520, 44, Hex(0xB070F0));
    Anemone(cr, 260, 530, 38, Hex(0xF0E060));
    Shell(cr, 160, 556, 24, 0.0, Hex(0xFFE0E8));
    Shell(cr, 30, 566, 16, 0.8, Hex(0xF8C090));
    Starfish(cr, 300, 565, 10, 0.3, Hex(0xE84A6A));
    // small fish far off
    for (int i = 0; i < 6; ++i)
        Fish(cr, rnd.Uniform(20, 300), rnd.Uniform(60, 140), 18, i % 2 == 0, Hex(0x8A5A9A, 0.8), Hex(0x4A2A5A, 0.8), 0);
    Bubbles(cr, rnd, 18, 0, W, 140, 460);
    Vignette(cr, 0.35);
}

// ---- 8: the whale and the deep ------------------------------------------------------

void Whale(cairo_t* cr, double x, double y, double len)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Drawn in a frame of 300 units, but the flukes reach back to -200 and the head forward to
    // 150, so the whole whale is longer than len. With the call in Deep (x = 170, len = 290) the
    // tail tips run a little off the left edge. There is no mirrored form, so it faces right.
    cairo_scale(cr, len / 300.0, len / 300.0);
    const Rgba back = Hex(0x2A4A78), belly = Hex(0xC8D8E8);
    // tail flukes
    cairo_move_to(cr, -120, -10);
    cairo_curve_to(cr, -150, -20, -170, -60, -190, -70);
    cairo_curve_to(cr, -180, -40, -175, -20, -165, -5);
    cairo_curve_to(cr, -180, 10, -195, 30, -200, 45);
    cairo_curve_to(cr, -170, 35, -150, 15, -120, 10);
    cairo_close_path(cr);
    FillStroke(cr, back, Darken(back, 0.5), 2);
    // body
    cairo_move_to(cr, 150, 0);
    cairo_curve_to(cr, 140, -50, 40, -60, -40, -40);
    cairo_curve_to(cr, -90, -28, -110, -10, -125, 0);
    cairo_curve_to(cr, -100, 20, -40, 45, 40, 45);
    cairo_curve_to(cr, 110, 45, 150, 30, 150, 0);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    FillWith(cr, Linear(0, -55, 0, 45, {{0, Lighten(back, 0.15)}, {0.6, back}, {1, Darken(back, 0.3)}}));
    // belly grooves
    cairo_new_path(cr);
    // The belly patch is deliberately loose, reaching down to 60 where the body ends at 45 or
    // above; the clip still in force gives it the body's edge.
    cairo_move_to(cr, 150, 10);
    cairo_curve_to(cr, 100, 60, -20, 50, -60, 20);
    cairo_line_to(cr, -60, 60);
    cairo_line_to(cr, 150, 60);
    cairo_close_path(cr);
    SetColor(cr, belly);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 140 - i * 3, 18 + i * 4);
        cairo_curve_to(cr, 100, 40 + i * 3, 20, 40 + i * 2, -40, 28 + i * 2);
        SetColor(cr, Darken(belly, 0.3));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 0);
    // The body's outline is built a second time, after the clip is gone, so that the stroke keeps
    // its full width and runs over the belly's edge. It must match the curves filled above.
    cairo_curve_to(cr, 140, -50, 40, -60, -40, -40);
    cairo_curve_to(cr, -90, -28, -110, -10, -125, 0);
    cairo_curve_to(cr, -100, 20, -40, 45, 40, 45);
    cairo_curve_to(cr, 110, 45, 150, 30, 150, 0);
    SetColor(cr, Darken(back, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // flipper and eye
    cairo_move_to(cr, 60, 30);
    cairo_curve_to(cr, 50, 70, 20, 90, 0, 95);
    cairo_curve_to(cr, 20, 70, 30, 45, 40, 32);
    cairo_close_path(cr);
    FillStroke(cr, back, Darken(back, 0.5), 2);
    cairo_arc(cr, 110, 8, 5, 0, 2 * M_PI);
    SetColor(cr, Hex(0x0A0A14));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The stalk and its light come first, so that the body covers the stalk's root, which lies just
// inside the ellipse. All measures are multiples of size from the body's centre, and the fish
// faces right: at (210, 510) with size 60 the light hangs at (264, 477).
void Angler(cairo_t* cr, double x, double y, double size)
{
    const Rgba skin = Hex(0x3A2A3A);
    cairo_move_to(cr, x + size * 0.1, y - size * 0.4);
    cairo_curve_to(cr, x + size * 0.2, y - size * 1.1, x + size * 0.9, y - size * 1.0, x + size * 0.9, y - size * 0.55);
    SetColor(cr, Lighten(skin, 0.2));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Glow(cr, x + size * 0.9, y - size * 0.55, size * 0.6, Hex(0xFFF8A0, 0.9));
    cairo_arc(cr, x + size * 0.9, y - size * 0.55, size * 0.07, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFFE0));
    cairo_fill(cr);
    // body and tail
    cairo_move_to(cr, x - size * 0.5, y);
    cairo_line_to(cr, x - size * 0.9, y - size * 0.3);
    cairo_line_to(cr, x - size * 0.9, y + size * 0.3);
    cairo_close_path(cr);
    FillStroke(cr, skin, Darken(skin, 0.5), 1.5);
    Ellipse(cr, x, y, size * 0.6, size * 0.45);
    FillWith(cr, RadialAt(x + size * 0.2, y - size * 0.2, 1, x, y, size * 0.6, {{0, Lighten(skin, 0.3)}, {1, Darken(skin, 0.3)}}));
    cairo_new_path(cr);
    // jaw with teeth
    cairo_move_to(cr, x + size * 0.1, y + size * 0.1);
    cairo_line_to(cr, x + size * 0.62, y + size * 0.02);
    cairo_line_to(cr, x + size * 0.5, y + size * 0.32);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x100810));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        double tx = x + size * (0.18 + i * 0.09);
        // The upper edge of the mouth rises to the right, so each tooth starts 0.015 of the size
        // higher than the one before, while the points all end at the same level.
        cairo_move_to(cr, tx, y + size * 0.09 - i * size * 0.015);
        cairo_line_to(cr, tx + size * 0.03, y + size * 0.18);
        cairo_line_to(cr, tx + size * 0.06, y + size * 0.08 - i * size * 0.015);
        SetColor(cr, Hex(0xF0F0E0));
        cairo_fill(cr);
    }
    cairo_arc(cr, x + size * 0.25, y - size * 0.15, size * 0.09, 0, 2 * M_PI);
    SetColor(cr, Hex(0xE0F0A0));
    cairo_fill(cr);
}

// Uses its own gradient of five colours instead of Water, to fit bright surface and black abyss
// into one picture. The ripples of the surface stay between 14 and 30 pixels from the top, and the
// sun's glow goes in beneath them.
void Deep(Surface& s, Rand& rnd)
{
    cairo_t* cr = s.cr();
    // bright surface, then darker and darker down to the abyss
    cairo_rectangle(cr, 0, 0, W, H);
    FillWith(cr, Linear(0, 0, 0, H, {{0, Hex(0xB8F0FF)}, {0.12, Hex(0x4AB0E0)}, {0.45, Hex(0x1A4A8A)}, {0.8, Hex(0x081838)}, {1, Hex(0x02050E)}}));
    cairo_new_path(cr);
    // the surface seen from below, with the sun
    Glow(cr, 90, 0, 80, Hex(0xFFFFFF, 0.9));
    cairo_move_to(cr, 0, 0);
    for (int x = 0; x <= W; x += 6) cairo_line_to(cr, x, 22 + 5 * std::sin(x * 0.09) + 3 * std::sin(x * 0.23));
    cairo_line_to(cr, W, 0);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xE8FAFF, 0.8));
    cairo_fill(cr);
    Rays(s, rnd, 7, 0.32);
    Specks(cr, rnd, 200, 60, 576, Rgba{0.8, 0.9, 1, 0.5});
    Whale(cr, 170, 170, 290);
    // a school of silver fish turning below it
    for (int i = 0; i < 26; ++i) {
        // The school follows a widening spiral squashed to half its height: the radius grows from
        // 30 to 85 over a little more than two turns. Fish 3 has a = 1.65 and r = 36.6, which puts
        // it at about (157, 348). Where the sine is positive the fish is in the lower half and
        // faces left, and otherwise right, so they all swim the same way round.
        double a = i * 0.55, r = 30 + i * 2.2;
        Fish(cr, 160 + std::cos(a) * r, 330 + std::sin(a) * r * 0.5, 16, std::sin(a) > 0, Hex(0xD8E8F0), Hex(0x7890A0), 0);
    }
    // the abyss: a lantern fish and glowing dots
    for (int i = 0; i < 40; ++i) Glow(cr, rnd.Uniform(0, W), rnd.Uniform(440, 576), rnd.Uniform(2, 5), Hex(0x6AE0FF, 0.7));
    Angler(cr, 210, 510, 60);
    // Based on or just below the bottom edge of the canvas, so the two rocks show as low humps in
    // the corners.
    Rock(cr, rnd, 50, 576, 80, 30, Hex(0x1A2030));
    Rock(cr, rnd, 300, 580, 60, 26, Hex(0x1A2030));
    Bubbles(cr, rnd, 12, 200, 320, 100, 240);
}

// ---- the lock-in sparkle ---------------------------------------------------------------

bool SparkleArt(const GenContext& ctx)
{
    // Nothing is painted behind the star, so it can be laid over a tile. The glow, star and core
    // share the centre (16, 16), and their radii of 15, 14 and 2.5 keep them within the 32 pixels.
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    Glow(cr, 16, 16, 15, Hex(0xFFF0A0, 0.7));
    Sparkle(cr, 16, 16, 14, 1.0);
    cairo_arc(cr, 16, 16, 2.5, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    return s.Save(ctx.Out("Art/Puzzle/sparkle.png"));
}

// The common signature that lets GenPuzzle keep the painters in a table. They return nothing, so
// only saving can report a failure.
typedef void (*Painter)(Surface&, Rand&);

// The position in the table sets the file name: Reef becomes card1.png and Deep card8.png, so
// reordering the table renames the pictures. The first save that fails ends the run with false;
// files already written stay, and the remaining cards and the sparkle aren't made.
bool GenPuzzle(const GenContext& ctx)
{
    static const Painter painters[8] = {Reef, Wreck, Kelpwood, Jellies, Grotto, Temple, Meadow, Deep};
    for (int i = 0; i < 8; ++i) {
        Surface s(W, H);
        // Each picture has its own seed, 7001 to 7008, so changing how many random numbers one
        // painter draws leaves the other seven alone. Within a painter, an added or removed draw
        // shifts everything random that comes after it.
        Rand rnd(7001 + i);
        painters[i](s, rnd);
        if (!s.Save(ctx.Out("Art/Puzzle/card" + std::to_string(i + 1) + ".png"))) return false;
    }
    return SparkleArt(ctx);
}

}  // namespace

// GenPuzzle has internal linkage, so other sources can't call it by name; it is made available
// here under the name "puzzle".
REGISTER_GEN("puzzle", GenPuzzle);
