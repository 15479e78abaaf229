// Hidden-object art: the things lost on the sunken sites, one 64 x 64 picture
// per kind, each drawn within about 50 px with its own outline and colour and
// a faint dark glow so it holds against the landscapes (the game shows them
// at 0.8 times the object's own scale).
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Passed as the stroke colour for most of the small details below, such as jewels, corks and
// needles. The large silhouettes go through InkOutline instead and do not use this constant.
const Rgba kLine = Hex(0x0A0E1C, 0.95);
const Rgba kGold = Hex(0xE8B64C);

// A thick coloured stroke over a dark outline, along whatever `path` adds.
template <class Path>
void Rod(cairo_t* cr, Path path, const Rgba& col, double w)
{
    // The path is added once for the dark pass and again for the coloured one, so `path` runs
    // twice and must add the same lines each time. The callers begin theirs with cairo_new_path,
    // which keeps the second run from piling onto leftovers of the first. The dark pass is 3.5 px
    // wider, so with w = 5 it is 8.5 px wide and 1.75 px of it shows on either side.
    path();
    InkOutline(cr, w + 3.5);
    path();
    SetColor(cr, col);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Painted back to front: the filled body, the whorl lines over it, then the opening, which covers
// the lower left ends of the whorls. A different order would draw lines across the lip.
void Conch(cairo_t* cr)
{
    const Rgba pink = Hex(0xF4A6A0);
    // The body: a cone winding to a point at the lower right, the lip opening left.
    cairo_new_path(cr);
    cairo_move_to(cr, 12, 24);
    cairo_curve_to(cr, 18, 10, 40, 8, 48, 20);
    cairo_line_to(cr, 56, 52);
    cairo_curve_to(cr, 44, 50, 24, 48, 14, 40);
    cairo_close_path(cr);
    FillWith(cr, Linear(12, 10, 56, 52, {{0, Hex(0xFFE3D0)}, {0.6, pink}, {1, Hex(0xC46A64)}}));
    InkOutline(cr, 2.4);
    // The whorls.
    for (int i = 0; i < 3; ++i) {
        // Each whorl is the one before it shifted right and slightly down. The first runs from
        // (26, 12) to (20, 44), the third from (42, 18) to (40, 48), so they stay on the body as
        // it narrows toward the point.
        cairo_move_to(cr, 26 + 8 * i, 12 + 3 * i);
        cairo_curve_to(cr, 30 + 8 * i, 24 + 6 * i, 26 + 8 * i, 36 + 4 * i, 20 + 10 * i, 44 + 2 * i);
        cairo_set_source_rgba(cr, 0.55, 0.25, 0.25, 0.8);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // The opening.
    Ellipse(cr, 20, 30, 7, 10);
    FillStroke(cr, Hex(0xFFD4E0), kLine, 1.6);
    Ellipse(cr, 21, 31, 3.5, 6);
    SetColor(cr, Hex(0xE48AA4));
    cairo_fill(cr);
}

void Coin(cairo_t* cr)
{
    cairo_arc(cr, 32, 32, 22, 0, 2 * M_PI);
    FillWith(cr, RadialAt(25, 24, 2, 32, 32, 22, {{0, Hex(0xFFF3B8)}, {0.55, Hex(0xF0C040)}, {1, Hex(0xA6741C)}}));
    cairo_arc(cr, 32, 32, 22, 0, 2 * M_PI);
    InkOutline(cr, 2.4);
    cairo_arc(cr, 32, 32, 16, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.05, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // A crowned head in profile, stamped.
    Ellipse(cr, 33, 34, 7, 8);
    FillStroke(cr, Hex(0xD9A232), Hex(0x7A5210), 1.3);
    // The crown's lower edge at y 26 to 27 meets the top of the head, which is at 34 - 8 = 26, so
    // moving one means moving the other.
    PolyPath(cr, {{26, 26}, {28, 20}, {31, 24}, {34, 19}, {37, 24}, {40, 20}, {40, 27}});
    FillStroke(cr, Hex(0xFFE27A), Hex(0x7A5210), 1.2);
}

// The shaft goes first because the bow must hide its upper end. It starts at (24, 24), about 7 px
// from the bow's centre at (19, 19), well inside the radius of 11.
void Key(cairo_t* cr)
{
    const Rgba brass = Hex(0xD8A43A);
    Rod(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 52, 52);
        // Both teeth start on the shaft, which runs along x = y, and go down to the left. They are
        // separate subpaths of one stroke, so no outline shows where they join it.
        cairo_move_to(cr, 45, 45);
        cairo_line_to(cr, 38, 52);
        cairo_move_to(cr, 50, 50);
        cairo_line_to(cr, 44, 56);
    }, brass, 5);
    // The bow: a ring with a clover hole.
    cairo_arc(cr, 19, 19, 11, 0, 2 * M_PI);
    FillWith(cr, RadialAt(15, 14, 1, 19, 19, 11, {{0, Hex(0xFFF0B0)}, {0.6, brass}, {1, Hex(0x8A5E14)}}));
    cairo_arc(cr, 19, 19, 11, 0, 2 * M_PI);
    InkOutline(cr, 2.4);
    // The hole is painted dark blue and not cut through the metal, so the landscape does not show
    // in it.
    cairo_arc(cr, 19, 19, 4.5, 0, 2 * M_PI);
    FillStroke(cr, Hex(0x123A5A), kLine, 1.6);
}

// Shaft, cross bar and arms are subpaths of a single Rod call, which merges them under one
// outline. The ring and the flukes come later and cover the bare ends of the strokes.
void Anchor(cairo_t* cr)
{
    const Rgba iron = Hex(0x5E6B78);
    Rod(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 16);
        cairo_line_to(cr, 32, 54);
        cairo_move_to(cr, 20, 23);
        cairo_line_to(cr, 44, 23);
        cairo_move_to(cr, 12, 38);
        cairo_curve_to(cr, 13, 52, 26, 56, 32, 56);
        cairo_curve_to(cr, 38, 56, 51, 52, 52, 38);
    }, iron, 5.5);
    // The ring's lowest point is at 11 + 5.5 = 16.5, just below the shaft's top at 16, so the two
    // touch. Widths of 7.5 and 4 leave the same 1.75 px rim that Rod gives.
    cairo_arc(cr, 32, 11, 5.5, 0, 2 * M_PI);
    InkOutline(cr, 7.5);
    cairo_arc(cr, 32, 11, 5.5, 0, 2 * M_PI);
    SetColor(cr, iron);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The arms end at (12, 38) and (52, 38), inside these triangles, which span y 31 to 41. An arm
    // that is moved needs its x here changed too.
    for (double x : {12.0, 52.0}) {
        PolyPath(cr, {{x - 4.5, 41}, {x, 31}, {x + 4.5, 41}});
        FillStroke(cr, Lighten(iron, 0.25), kLine, 1.6);
    }
    // Rust spots.
    for (const Pt& p : std::vector<Pt>{{32, 34}, {26, 52}, {40, 51}}) {
        Ellipse(cr, p.x, p.y, 2, 1.5);
        cairo_set_source_rgba(cr, 0.62, 0.32, 0.12, 0.8);
        cairo_fill(cr);
    }
}

// Coordinates are local to the picture's centre, with the bottle lying along the x axis and its
// neck at negative x. The turn of -0.6 radians is counterclockwise on screen, which puts the cork
// at the lower left.
void Bottle(cairo_t* cr)
{
    // A green glass bottle lying aslant with a rolled message inside.
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, -0.6);
    RoundedRect(cr, -11, -6, 30, 22, 9);
    FillWith(cr, Linear(0, -6, 0, 16, {{0, Hex(0x9FE0B0, 0.9)}, {0.5, Hex(0x3FA66A, 0.85)}, {1, Hex(0x1E6040, 0.9)}}));
    RoundedRect(cr, -11, -6, 30, 22, 9);
    InkOutline(cr, 2.2);
    // The neck spans x -24 to -9 and the body starts at -11, so they overlap by 2 px; the cork
    // overlaps the neck by 1 px. These overlaps keep gaps from opening at the joints.
    RoundedRect(cr, -24, -1, 15, 12, 3);
    FillStroke(cr, Hex(0x4FB87A, 0.9), kLine, 2.0);
    RoundedRect(cr, -29, 0, 6, 10, 2);
    FillStroke(cr, Hex(0xB07A44), kLine, 1.6);  // cork
    // The letter is painted on top of the glass and seems to be inside only because it stays
    // within the body's box and the white highlight is drawn after it.
    RoundedRect(cr, -4, -1, 17, 12, 3);
    FillStroke(cr, Hex(0xF4E6C0), Hex(0x6A5030), 1.2);  // the letter
    cairo_move_to(cr, -6, -3);
    cairo_line_to(cr, 14, -3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Fixes the place, size and colour of the shared Starfish helper, so that it fits the table, whose
// functions take only the context.
void Seastar(cairo_t* cr)
{
    Starfish(cr, 32, 33, 24, -M_PI / 2, Hex(0xF0703A));
}

// The outline is mirrored about x = 32: 14 pairs with 50, 18 with 46 and 29 with 35. Change both
// sides together to keep it upright.
void Goblet(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 10);
    cairo_line_to(cr, 50, 10);
    cairo_curve_to(cr, 50, 26, 44, 34, 35, 36);
    cairo_line_to(cr, 35, 48);
    cairo_line_to(cr, 46, 54);
    cairo_line_to(cr, 18, 54);
    cairo_line_to(cr, 29, 48);
    cairo_line_to(cr, 29, 36);
    cairo_curve_to(cr, 20, 34, 14, 26, 14, 10);
    cairo_close_path(cr);
    FillWith(cr, Linear(14, 0, 50, 0, {{0, Hex(0x9C6C1C)}, {0.35, Hex(0xFFE890)}, {0.7, kGold}, {1, Hex(0x8A5E14)}}));
    InkOutline(cr, 2.4);
    for (const Pt& p : std::vector<Pt>{{24, 20}, {32, 22}, {40, 20}}) {
        cairo_arc(cr, p.x, p.y, 3, 0, 2 * M_PI);
        // Only the middle stone is blue. The exact comparison works because 32 is held in a double
        // without rounding.
        FillStroke(cr, p.x == 32 ? Hex(0x3A7AE0) : Hex(0xD8304A), kLine, 1.2);
    }
}

// The band is drawn first, then the stone over its top. The dark pass is 9.5 px wide and the gold
// one 5.5, which leaves a 2 px rim inside and outside.
void Ring(cairo_t* cr)
{
    Ellipse(cr, 32, 40, 17, 12);
    InkOutline(cr, 9.5);
    Ellipse(cr, 32, 40, 17, 12);
    cairo_set_source_rgba(cr, 0.95, 0.75, 0.3, 1);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    Ellipse(cr, 32, 38, 15, 10);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The stone in its claws.
    Gem(cr, {{32, 10}, {42, 19}, {32, 30}, {22, 19}}, 32, 19, 0.45, Hex(0x30C8E0));
    PolyPath(cr, {{32, 10}, {42, 19}, {32, 30}, {22, 19}});
    InkOutline(cr, 1.8);
}

void Compass(cairo_t* cr)
{
    cairo_arc(cr, 32, 33, 23, 0, 2 * M_PI);
    FillWith(cr, RadialAt(26, 26, 2, 32, 33, 23, {{0, Hex(0xF2D080)}, {0.7, Hex(0xB8862C)}, {1, Hex(0x6A4A14)}}));
    cairo_arc(cr, 32, 33, 23, 0, 2 * M_PI);
    InkOutline(cr, 2.4);
    cairo_arc(cr, 32, 33, 17, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xF6EED8), Hex(0x6A4A14), 1.6);
    // The ring's bottom at y 11 overlaps the case, whose top is at 33 - 23 = 10. With half of a
    // 4.5 px outline above it, the ring reaches up to y 0.75, so there is no room to raise it.
    cairo_arc(cr, 32, 7, 4, 0, 2 * M_PI);  // the hanging ring
    InkOutline(cr, 4.5);
    cairo_arc(cr, 32, 7, 4, 0, 2 * M_PI);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The two needle halves share the base from (28, 33) to (36, 33) and are each 15 px long,
    // which stops them 2 px short of the dial's edge at radius 17. The gold pivot is drawn last to
    // cover the seam.
    PolyPath(cr, {{32, 18}, {36, 33}, {28, 33}});
    FillStroke(cr, Hex(0xD8303A), kLine, 1.2);
    PolyPath(cr, {{32, 48}, {36, 33}, {28, 33}});
    FillStroke(cr, Hex(0x2A3A5A), kLine, 1.2);
    cairo_arc(cr, 32, 33, 2, 0, 2 * M_PI);
    SetColor(cr, kGold);
    cairo_fill(cr);
}

void Crown(cairo_t* cr)
{
    PolyPath(cr, {{10, 48}, {8, 20}, {20, 32}, {32, 14}, {44, 32}, {56, 20}, {54, 48}});
    FillWith(cr, Linear(0, 14, 0, 48, {{0, Hex(0xFFF0A0)}, {0.5, kGold}, {1, Hex(0x9A6A18)}}));
    PolyPath(cr, {{10, 48}, {8, 20}, {20, 32}, {32, 14}, {44, 32}, {56, 20}, {54, 48}});
    InkOutline(cr, 2.4);
    // The band spans y 44 to 53 and hides the crown's lower edge at 48. The jewels sit at 48.5,
    // the middle of the band.
    RoundedRect(cr, 9, 44, 46, 9, 3);
    FillStroke(cr, Hex(0xC8922C), kLine, 2.0);
    for (double x : {20.0, 32.0, 44.0}) {
        cairo_arc(cr, x, 48.5, 2.8, 0, 2 * M_PI);
        FillStroke(cr, x == 32 ? Hex(0x30B060) : Hex(0xD8304A), kLine, 1.0);
    }
    for (const Pt& p : std::vector<Pt>{{8, 20}, {32, 14}, {56, 20}}) Pearl(cr, p.x, p.y, 3.2, Hex(0xF4F0E8));
}

void Amphora(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 8);
    cairo_line_to(cr, 38, 8);
    cairo_line_to(cr, 37, 16);
    cairo_curve_to(cr, 52, 22, 50, 42, 32, 58);
    cairo_curve_to(cr, 14, 42, 12, 22, 27, 16);
    cairo_close_path(cr);
    FillWith(cr, Linear(14, 0, 50, 0, {{0, Hex(0x8A3A1C)}, {0.4, Hex(0xE08A50)}, {1, Hex(0x7A3216)}}));
    InkOutline(cr, 2.4);
    // One set of numbers gives both handles: s = -1 runs from x 26 to 20 and s = 1 from 38 to 44,
    // mirrored about x = 32.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 32 + s * 6, 12);
        cairo_curve_to(cr, 32 + s * 18, 10, 32 + s * 18, 22, 32 + s * 12, 24);
        InkOutline(cr, 5.5);
        cairo_move_to(cr, 32 + s * 6, 12);
        cairo_curve_to(cr, 32 + s * 18, 10, 32 + s * 18, 22, 32 + s * 12, 24);
        SetColor(cr, Hex(0xC06A38));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 20, 32);
    cairo_line_to(cr, 44, 32);
    cairo_move_to(cr, 22, 38);
    cairo_line_to(cr, 42, 38);
    cairo_set_source_rgba(cr, 0.15, 0.06, 0.02, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void Bell(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 32, 10);
    cairo_curve_to(cr, 44, 10, 44, 24, 46, 38);
    cairo_curve_to(cr, 47, 44, 54, 46, 54, 50);
    cairo_line_to(cr, 10, 50);
    cairo_curve_to(cr, 10, 46, 17, 44, 18, 38);
    cairo_curve_to(cr, 20, 24, 20, 10, 32, 10);
    cairo_close_path(cr);
    FillWith(cr, Linear(10, 0, 54, 0, {{0, Hex(0x7A5A1C)}, {0.35, Hex(0xF0D070)}, {1, Hex(0x6A4A10)}}));
    InkOutline(cr, 2.4);
    cairo_arc(cr, 32, 54, 5, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xB8862C), kLine, 1.8);
    // With y growing downward, the arc from pi to 2 pi passes over the top, which makes the
    // hanging loop and not a bowl.
    cairo_arc(cr, 32, 7, 4, M_PI, 2 * M_PI);
    InkOutline(cr, 4);
    cairo_move_to(cr, 18, 40);
    cairo_line_to(cr, 46, 40);
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.05, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void Spyglass(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, -0.7);
    // Each tube starts where the last one ends, at x -10 and 6, and is thicker than it. After the
    // turn of -0.7 radians the wide end points to the upper right.
    const double segs[3][3] = {{-26, -10, 6}, {-10, 6, 7.5}, {6, 24, 9}};  // from, to, half height
    for (const auto& s : segs) {
        cairo_rectangle(cr, s[0], -s[2], s[1] - s[0], 2 * s[2]);
        FillWith(cr, Linear(0, -s[2], 0, s[2], {{0, Hex(0x8A5A2A)}, {0.4, Hex(0xD09A58)}, {1, Hex(0x5A3414)}}));
        cairo_rectangle(cr, s[0], -s[2], s[1] - s[0], 2 * s[2]);
        InkOutline(cr, 2.0);
        cairo_rectangle(cr, s[1] - 3, -s[2], 3, 2 * s[2]);
        FillStroke(cr, kGold, kLine, 1.2);
    }
    Ellipse(cr, 25, 0, 2.5, 8);
    FillStroke(cr, Hex(0x9AD8F0), kLine, 1.4);
    cairo_restore(cr);
}

// The lower shell is drawn over the upper one, which it overlaps from y 30 to 39. The pearl comes
// last and lies across that edge. Each gradient runs from the top to the bottom of its own
// ellipse, so its y values must follow the ellipse when it moves.
void Oyster(cairo_t* cr)
{
    // An open oyster holding its pearl.
    Ellipse(cr, 32, 26, 22, 13);
    FillWith(cr, Linear(0, 13, 0, 39, {{0, Hex(0x8A7A8A)}, {1, Hex(0x4A3A4A)}}));
    Ellipse(cr, 32, 26, 22, 13);
    InkOutline(cr, 2.2);
    Ellipse(cr, 32, 42, 24, 12);
    FillWith(cr, Linear(0, 30, 0, 54, {{0, Hex(0xF0E0F0)}, {1, Hex(0xA890B0)}}));
    Ellipse(cr, 32, 42, 24, 12);
    InkOutline(cr, 2.2);
    Ellipse(cr, 32, 40, 16, 7);
    SetColor(cr, Hex(0xE8B8D0));
    cairo_fill(cr);
    Pearl(cr, 32, 37, 7, Hex(0xF8F4EC));
}

// The name in an entry need not match its function: "hostarfish" is drawn by Seastar. A new object
// needs a function that takes only a cairo_t* and an entry here.
const std::vector<ObjectArt> kThings = {
    {"hoconch", Conch},   {"hocoin", Coin},       {"hokey", Key},       {"hoanchor", Anchor},
    {"hobottle", Bottle}, {"hostarfish", Seastar},   {"hogoblet", Goblet}, {"horing", Ring},
    {"hocompass", Compass}, {"hocrown", Crown},   {"hoamphora", Amphora}, {"hobell", Bell},
    {"hospyglass", Spyglass}, {"hooyster", Oyster},
};

bool GenHidden(const GenContext& ctx)
{
    return SaveObjectArt(ctx, "Art/Hidden", kThings, Hex(0x000814, 0.55), 0.9);
}

}  // namespace

REGISTER_GEN("hidden", GenHidden);
