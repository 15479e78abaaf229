// Art shared by every play field: the panel overlay with its sunken columns,
// the panel symbols (heart, puzzle piece, coins), the level clock, the seven
// jewels, the hint arrow, and the collectibles' trail sparks and presets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "Gen.h"
#include "Psi.h"

using namespace draw;

namespace {

const Rgba kGold = Hex(0xE8B64C);
const Rgba kInk = Hex(0x06142A);
const Rgba kStone = Hex(0xB9B7A2);

std::string Out(const GenContext& ctx, const char* file)
{
    return ctx.Out(std::string("Art/Field/") + file);
}

// A fluted column from y0 to y1, `w` wide at x.
void Column(cairo_t* cr, double x, double y0, double y1, double w, uint32_t seed)
{
    const double capH = 26, baseH = 22;
    const double sx = x + w * 0.12, sw = w * 0.76;
    // Shaft, lit from the left.
    cairo_rectangle(cr, sx, y0 + capH, sw, y1 - y0 - capH - baseH);
    FillWith(cr, Linear(sx, 0, sx + sw, 0,
                        {{0, Darken(kStone, 0.25)}, {0.3, Lighten(kStone, 0.2)}, {0.7, kStone}, {1, Darken(kStone, 0.55)}}));
    cairo_new_path(cr);
    // Flutes.
    cairo_set_line_width(cr, 1.4);
    for (int i = 1; i < 5; ++i) {
        double fx = sx + sw * i / 5.0;
        cairo_move_to(cr, fx, y0 + capH + 3);
        cairo_line_to(cr, fx, y1 - baseH - 3);
    }
    cairo_set_source_rgba(cr, 0.15, 0.2, 0.22, 0.35);
    cairo_stroke(cr);
    // Cracks and moss patches.
    Rand rnd(seed);
    for (int i = 0; i < 7; ++i) {
        double cy = rnd.Uniform(y0 + capH + 10, y1 - baseH - 10);
        Ellipse(cr, rnd.Uniform(sx, sx + sw), cy, rnd.Uniform(3, 8), rnd.Uniform(4, 14));
        cairo_set_source_rgba(cr, 0.12, 0.45, 0.35, rnd.Uniform(0.15, 0.35));
        cairo_fill(cr);
    }
    // Capital with two scrolls, and the base.
    auto block = [&](double by, double bh, double inset) {
        RoundedRect(cr, x + inset, by, w - 2 * inset, bh, 3);
        FillWith(cr, Linear(0, by, 0, by + bh, {{0, Lighten(kStone, 0.3)}, {1, Darken(kStone, 0.35)}}));
        SetColor(cr, Darken(kStone, 0.7));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    };
    block(y0, 9, 0);
    block(y0 + 9, capH - 9, w * 0.06);
    for (int side = 0; side < 2; ++side) {
        double vx = side ? x + w * 0.8 : x + w * 0.2;
        cairo_arc(cr, vx, y0 + 17, w * 0.13, 0, 2 * M_PI);
        SetColor(cr, Darken(kStone, 0.2));
        cairo_fill_preserve(cr);
        SetColor(cr, Darken(kStone, 0.7));
        cairo_stroke(cr);
        cairo_arc(cr, vx, y0 + 17, w * 0.05, 0, 2 * M_PI);
        SetColor(cr, Darken(kStone, 0.6));
        cairo_fill(cr);
    }
    block(y1 - baseH, 8, w * 0.06);
    block(y1 - baseH + 8, baseH - 8, 0);
}

// A dark recessed plate with a thin gold rim.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r)
{
    RoundedRect(cr, x, y, w, h, r);
    FillWith(cr, Linear(0, y, 0, y + h, {{0, Hex(0x03101F, 0.85)}, {1, Hex(0x0A2A40, 0.8)}}));
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, y, 0, y + h, {{0, Darken(kGold, 0.3)}, {0.5, Lighten(kGold, 0.3)}, {1, Darken(kGold, 0.3)}}), 1.6);
    cairo_new_path(cr);
}

bool Columns(const GenContext& ctx)
{
    Surface s(800, 600);
    cairo_t* cr = s.cr();
    const double pw = 232;  // panel width; the board area lies to its right

    // Shadow the panel throws onto the board area.
    cairo_rectangle(cr, pw, 0, 22, 600);
    FillWith(cr, Linear(pw, 0, pw + 22, 0, {{0, Rgba{0, 0, 0, 0.45}}, {1, Rgba{0, 0, 0, 0}}}));
    cairo_new_path(cr);

    // Panel wall: masonry in deep sea stone.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, pw, 600);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, pw, 600);
    FillWith(cr, Linear(0, 0, 0, 600, {{0, Hex(0x1D5570)}, {0.5, Hex(0x123C57)}, {1, Hex(0x0A2740)}}));
    cairo_new_path(cr);
    Rand rnd(7);
    for (int row = 0; row < 20; ++row) {
        double y = row * 30;
        double off = (row % 2) ? 0 : 30;
        for (double x = -off; x < pw; x += 60) {
            RoundedRect(cr, x + 1.5, y + 1.5, 57, 27, 4);
            double t = rnd.Uniform(-0.06, 0.06);
            cairo_set_source_rgba(cr, 0.5 + t, 0.8 + t, 0.9 + t, 0.05 + rnd.Uniform(0, 0.05));
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0.05, 0.1, 0.35);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // Light rays from the surface.
    for (int i = 0; i < 4; ++i) {
        double x = 30 + i * 55;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 26, 0);
        cairo_line_to(cr, x + 80, 600);
        cairo_line_to(cr, x + 40, 600);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, 0, 0, 600, {{0, Rgba{0.7, 1, 1, 0.1}}, {1, Rgba{0.7, 1, 1, 0}}}));
        cairo_new_path(cr);
    }
    cairo_restore(cr);

    // The panel's places: level line, artefact niche, symbol rows.
    Recess(cr, 30, 14, pw - 60, 50, 14);
    // The artefact picture (180 x 180 around 115,205) sits in this niche.
    Recess(cr, 28, 110, pw - 56, 192, 16);
    Glow(cr, 115, 206, 90, Hex(0x5FD0E0, 0.18));
    Shell(cr, 115, 86, 34, M_PI, Hex(0xE9C6A0));
    for (int side = -1; side <= 1; side += 2)
        for (int k = 1; k <= 3; ++k)
            Pearl(cr, 115 + side * (16 + k * 11), 84 + k * 2, 4 - k * 0.5, Hex(0xF6EEDF));
    for (double cy : {395.0, 450.0, 505.0}) {
        Recess(cr, 28, cy - 24, pw - 56, 48, 22);
        cairo_arc(cr, 55, cy, 22, 0, 2 * M_PI);
        FillWith(cr, Radial(55, cy, 0, 22, {{0, Hex(0x2E7FA0, 0.7)}, {1, Hex(0x0B2B44, 0.0)}}));
        cairo_new_path(cr);
    }
    // Coral and shells at the foot of the panel.
    Coral(cr, 22, 600, 70, Hex(0xE8704A), 11);
    Coral(cr, 205, 600, 58, Hex(0xD9587A), 12);
    Shell(cr, 196, 590, 22, 0.3, Hex(0xF0C8A8));

    // Columns framing the panel.
    Column(cr, 0, 0, 600, 26, 21);
    Column(cr, pw - 26, 0, 600, 26, 22);

    // A ledge of sand and rock under the magic bar, and a slim column at the right edge.
    const double ly = 530;
    cairo_move_to(cr, pw, ly + 8);
    for (int i = 0; i <= 16; ++i) {
        double x = pw + (800 - pw) * i / 16.0;
        cairo_line_to(cr, x, ly + 6 * std::sin(i * 1.7) + 4 * std::cos(i * 0.9));
    }
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, pw, 600);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, ly - 6, 0, 600, {{0, Hex(0x8E8666)}, {0.15, Hex(0x5E5A48)}, {1, Hex(0x2B2B26)}}));
    SetColor(cr, Hex(0x1A1A14, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Rand pebbles(31);
    for (int i = 0; i < 40; ++i) {
        double px = pebbles.Uniform(pw + 5, 795), py = pebbles.Uniform(ly + 14, 596);
        Ellipse(cr, px, py, pebbles.Uniform(2, 6), pebbles.Uniform(1.5, 3.5));
        double t = pebbles.Uniform(0.2, 0.5);
        cairo_set_source_rgba(cr, t, t * 0.95, t * 0.8, 0.7);
        cairo_fill(cr);
    }
    Coral(cr, 262, 600, 44, Hex(0xF08B5A), 41);
    Coral(cr, 770, 600, 50, Hex(0xC9508F), 42);
    Starfish(cr, 520, 590, 9, 0.4, Hex(0xF2884A));
    Shell(cr, 640, 592, 16, -0.4, Hex(0xEBD2B8));
    Column(cr, 786, 0, 600, 14, 23);
    return s.Save(Out(ctx, "columns.png"));
}

bool Heart(const GenContext& ctx, const char* file, int size)
{
    Surface s(size, size);
    cairo_t* cr = s.cr();
    double c = size / 2.0, w = size * 0.86;
    HeartPath(cr, c, c + size * 0.02, w);
    FillWith(cr, RadialAt(c - w * 0.2, c - w * 0.25, w * 0.05, c, c, w * 0.7,
                          {{0, Hex(0xFF9AA8)}, {0.4, Hex(0xE8324A)}, {1, Hex(0x8A0F24)}}));
    SetColor(cr, Hex(0x3A0510));
    cairo_set_line_width(cr, std::max(1.5, size * 0.045));
    cairo_stroke(cr);
    Ellipse(cr, c - w * 0.22, c - w * 0.2, w * 0.13, w * 0.08);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    return s.Save(Out(ctx, file));
}

bool Puzzle(const GenContext& ctx, const char* file, int size)
{
    Surface s(size, size);
    cairo_t* cr = s.cr();
    double c = size / 2.0;
    PuzzlePath(cr, c, c, size * 0.95);
    FillWith(cr, Linear(0, 0, size, size, {{0, Hex(0x9CF0C8)}, {0.5, Hex(0x2FB58A)}, {1, Hex(0x0F5E4A)}}));
    SetColor(cr, Hex(0x052A20));
    cairo_set_line_width(cr, std::max(1.5, size * 0.045));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A little picture on the piece: a wave.
    cairo_move_to(cr, c - size * 0.28, c + size * 0.05);
    cairo_curve_to(cr, c - size * 0.15, c - size * 0.08, c - size * 0.05, c + size * 0.16, c + size * 0.1, c + size * 0.02);
    cairo_curve_to(cr, c + size * 0.16, c - size * 0.03, c + size * 0.2, c, c + size * 0.22, c + size * 0.02);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, std::max(1.2, size * 0.04));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Sparkle(cr, c - size * 0.18, c - size * 0.18, size * 0.1, 0.8);
    return s.Save(Out(ctx, file));
}

void Coin(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillWith(cr, RadialAt(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r,
                          {{0, Hex(0xFFF3B0)}, {0.5, Hex(0xF2C14E)}, {1, Hex(0xA86F12)}}));
    SetColor(cr, Hex(0x4A2E05));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.55, 0.35, 0.05, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Shell(cr, cx, cy + r * 0.05, r * 1.0, M_PI, Hex(0xE9B440));
}

bool Money(const GenContext& ctx)
{
    Surface s(44, 44);
    cairo_t* cr = s.cr();
    Coin(cr, 28, 27, 13);
    Coin(cr, 17, 18, 14);
    Sparkle(cr, 10, 10, 5, 0.9);
    return s.Save(Out(ctx, "money.png"));
}

// The clock: a dial on the left and the slot of the time bar. The bar slot
// spans x 61..187, y 12..44 of the picture; with the hot spot at (100, 27) it
// lies where the game clips the bar (39 px left and 15 px up of the hot spot).
bool Clock(const GenContext& ctx)
{
    Surface s(200, 56);
    cairo_t* cr = s.cr();
    // Slot.
    RoundedRect(cr, 56, 7, 137, 42, 12);
    FillWith(cr, Linear(0, 7, 0, 49, {{0, Lighten(kGold, 0.4)}, {0.5, kGold}, {1, Darken(kGold, 0.45)}}));
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 60, 11, 128, 34, 8);
    FillWith(cr, Linear(0, 11, 0, 45, {{0, Hex(0x020A14)}, {1, Hex(0x0E3350)}}));
    SetColor(cr, Darken(kGold, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Dial.
    cairo_arc(cr, 28, 28, 26, 0, 2 * M_PI);
    FillWith(cr, RadialAt(22, 20, 2, 28, 28, 26, {{0, Lighten(kGold, 0.6)}, {0.6, kGold}, {1, Darken(kGold, 0.5)}}));
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 28, 28, 20, 0, 2 * M_PI);
    FillWith(cr, RadialAt(24, 22, 1, 28, 28, 20, {{0, Hex(0xF4FBFF)}, {1, Hex(0xA8D8E8)}}));
    SetColor(cr, Darken(kGold, 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        double r0 = i % 3 == 0 ? 14 : 16.5;
        cairo_move_to(cr, 28 + r0 * std::cos(a), 28 + r0 * std::sin(a));
        cairo_line_to(cr, 28 + 18.5 * std::cos(a), 28 + 18.5 * std::sin(a));
    }
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 28, 28);
    cairo_line_to(cr, 28, 15);
    cairo_move_to(cr, 28, 28);
    cairo_line_to(cr, 37, 32);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Pearl(cr, 28, 28, 2.6, Hex(0xE8B64C));
    Pearl(cr, 28, 2.5, 2.4, Hex(0xF6EEDF));
    return s.Save(Out(ctx, "clock.png"));
}

// The time bar: white (the clock tints it), shaded so the tint keeps depth.
bool ClockScale(const GenContext& ctx)
{
    Surface s(126, 32);
    cairo_t* cr = s.cr();
    RoundedRect(cr, 0.5, 1.5, 125, 29, 8);
    FillWith(cr, Linear(0, 1, 0, 31, {{0, Hex(0xFFFFFF)}, {0.45, Hex(0xF0F0F0)}, {0.55, Hex(0xD0D0D0)}, {1, Hex(0xA8A8A8)}}));
    cairo_new_path(cr);
    RoundedRect(cr, 4, 4, 118, 9, 4.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    // Rising bubbles inside the bar.
    Rand rnd(5);
    for (int i = 0; i < 9; ++i) {
        double x = 8 + i * 13.5 + rnd.Uniform(-3, 3), y = rnd.Uniform(12, 24);
        cairo_arc(cr, x, y, rnd.Uniform(1.5, 3.2), 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    return s.Save(Out(ctx, "clockscale.png"));
}

// Jewel outlines: each of the seven differs in cut as well as colour.
std::vector<Pt> JewelOutline(int index, double c, double r)
{
    std::vector<Pt> pts;
    auto ring = [&](int n, double rx, double ry, double rot) {
        for (int i = 0; i < n; ++i) {
            double a = rot - M_PI / 2 + i * 2 * M_PI / n;
            pts.push_back(Pt{c + rx * std::cos(a), c + ry * std::sin(a)});
        }
    };
    switch (index) {
    case 0:  // emerald: an octagonal step cut, taller than wide
        pts = {{c - r * 0.45, c - r * 0.95}, {c + r * 0.45, c - r * 0.95}, {c + r * 0.75, c - r * 0.65},
               {c + r * 0.75, c + r * 0.65}, {c + r * 0.45, c + r * 0.95}, {c - r * 0.45, c + r * 0.95},
               {c - r * 0.75, c + r * 0.65}, {c - r * 0.75, c - r * 0.65}};
        break;
    case 1:  // sapphire: a round brilliant
        ring(16, r * 0.92, r * 0.92, 0);
        break;
    case 2:  // ruby: a pear drop
        for (int i = 0; i < 14; ++i) {
            double t = i * 2 * M_PI / 14;
            double x = std::sin(t) * (1 - std::cos(t)) * 0.55;
            double y = -std::cos(t);
            pts.push_back(Pt{c + r * x * 1.05, c + r * (y * 0.92 + 0.02)});
        }
        break;
    case 3:  // amethyst: a marquise, pointed at both ends
        for (int k = 0; k <= 6; ++k) {
            double y = -1 + k / 3.0;
            pts.push_back(Pt{c + r * 0.62 * (1 - y * y), c + r * 0.95 * y});
        }
        for (int k = 5; k >= 1; --k) {
            double y = -1 + k / 3.0;
            pts.push_back(Pt{c - r * 0.62 * (1 - y * y), c + r * 0.95 * y});
        }
        break;
    case 4:  // topaz: a square with cut corners, turned like a diamond
        ring(4, r * 0.95, r * 0.95, 0);
        break;
    case 5:  // tourmaline: a trillion
        ring(3, r * 0.98, r * 0.98, M_PI);
        break;
    default:  // opal: a six-pointed star cut
        for (int i = 0; i < 12; ++i) {
            double a = -M_PI / 2 + i * M_PI / 6;
            double rr = (i % 2) ? r * 0.62 : r * 0.98;
            pts.push_back(Pt{c + rr * std::cos(a), c + rr * std::sin(a)});
        }
        break;
    }
    return pts;
}

const uint32_t kJewelColors[7] = {0x22C46A, 0x2F6BEA, 0xE0243C, 0x9A4BE0, 0xF5B92A, 0xF25DA8, 0x9FEFF2};

bool Jewels(const GenContext& ctx)
{
    for (int i = 0; i < 7; ++i) {
        Surface s(40, 40);
        cairo_t* cr = s.cr();
        Glow(cr, 20, 20, 20, Hex(kJewelColors[i], 0.35));
        std::vector<Pt> outline = JewelOutline(i, 20, 17);
        Gem(cr, outline, 20, 20, i == 5 ? 0.45 : 0.55, Hex(kJewelColors[i]));
        char file[32];
        std::snprintf(file, sizeof file, "jewel%02d.png", i + 1);
        if (!s.Save(Out(ctx, file)))
            return false;
    }
    return true;
}

// The hint arrow: a shaft of even profile (stretched in length) at x 0..35 and
// the head at x 36..63 with its tip on the right edge.
bool Arrow(const GenContext& ctx)
{
    Surface s(64, 32);
    cairo_t* cr = s.cr();
    cairo_rectangle(cr, 0, 10, 36, 12);
    FillWith(cr, Linear(0, 10, 0, 22, {{0, Lighten(kGold, 0.5)}, {0.5, kGold}, {1, Darken(kGold, 0.45)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 9, 36, 1.5);
    cairo_rectangle(cr, 0, 21.5, 36, 1.5);
    SetColor(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, 37, 2);
    cairo_line_to(cr, 63, 16);
    cairo_line_to(cr, 37, 30);
    cairo_line_to(cr, 42, 16);
    cairo_close_path(cr);
    FillWith(cr, Linear(37, 2, 37, 30, {{0, Lighten(kGold, 0.5)}, {0.5, kGold}, {1, Darken(kGold, 0.45)}}));
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    return s.Save(Out(ctx, "arrow.png"));
}

// Particle sparks, white so the presets colour them.
bool Sparks(const GenContext& ctx)
{
    {
        Surface s(32, 32);
        Glow(s.cr(), 16, 16, 15, Rgba{1, 1, 1, 0.6});
        Sparkle(s.cr(), 16, 16, 14, 1.0);
        if (!s.Save(Out(ctx, "part01.png")))
            return false;
    }
    Surface s(32, 32);
    Glow(s.cr(), 16, 16, 16, Rgba{1, 1, 1, 1.0});
    Glow(s.cr(), 16, 16, 7, Rgba{1, 1, 1, 0.9});
    return s.Save(Out(ctx, "part02.png"));
}

bool Presets(const GenContext& ctx)
{
    // Golden sparkles behind jewels and puzzle pieces.
    PsiPreset gold;
    gold.emission = 70;
    gold.lifeMin = 0.4f;
    gold.lifeMax = 0.8f;
    gold.spread = 6.28f;
    gold.speedMin = 5;
    gold.speedMax = 30;
    gold.sizeStart = 0.7f;
    gold.sizeEnd = 0.1f;
    gold.sizeVar = 0.3f;
    gold.spinStart = 1.5f;
    gold.spinEnd = 4.0f;
    gold.spinVar = 0.5f;
    float gs[4] = {1.0f, 0.92f, 0.55f, 1.0f}, ge[4] = {1.0f, 0.65f, 0.2f, 0.0f};
    std::copy(gs, gs + 4, gold.colStart);
    std::copy(ge, ge + 4, gold.colEnd);
    gold.colorVar = 0.1f;
    gold.alphaVar = 0.2f;
    // Rose glow behind hearts and artefact parts.
    PsiPreset rose;
    rose.emission = 80;
    rose.lifeMin = 0.35f;
    rose.lifeMax = 0.7f;
    rose.spread = 6.28f;
    rose.speedMin = 4;
    rose.speedMax = 18;
    rose.gravityMin = -20;
    rose.gravityMax = -5;
    rose.sizeStart = 0.75f;
    rose.sizeEnd = 0.15f;
    rose.sizeVar = 0.25f;
    float rs[4] = {1.0f, 0.5f, 0.55f, 0.9f}, re[4] = {1.0f, 0.25f, 0.45f, 0.0f};
    std::copy(rs, rs + 4, rose.colStart);
    std::copy(re, re + 4, rose.colEnd);
    rose.colorVar = 0.1f;
    rose.alphaVar = 0.1f;
    return WritePsi(ctx.Out("Particle/trail02.psi"), gold) && WritePsi(ctx.Out("Particle/trail01r.psi"), rose);
}

bool GenField(const GenContext& ctx)
{
    return Columns(ctx) && Heart(ctx, "heart.png", 40) && Heart(ctx, "heartbig.png", 56) &&
           Puzzle(ctx, "puzzle.png", 40) && Puzzle(ctx, "puzzlebig.png", 56) && Money(ctx) && Clock(ctx) &&
           ClockScale(ctx) && Jewels(ctx) && Arrow(ctx) && Sparks(ctx) && Presets(ctx);
}

}  // namespace

REGISTER_GEN("field", GenField);
