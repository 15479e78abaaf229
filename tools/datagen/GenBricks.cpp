// Bricks art: the closed brick (an enamel tile with an engraved shell, the same
// for every brick), the open brick (the pearl slot frame a face sits in), and
// ten faces, one per unit kind, each with its own outline and colour, drawn
// within about 50 px of a 64 x 64 square (the game shows them at 0.8).
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Paints two 50 x 64 bricks and ten faces into Art/Bricks. Both bricks start with the same gold
// plate and lay their own surface over it, so they keep one outline. Each face is a function that
// paints in 64 x 64 coordinates, and a table pairs it with its file name for SaveObjectArt. Shapes
// are often laid out twice, once for the colour and once for the ink line, and the two copies have
// to agree.
const Rgba kLine = Hex(0x0A0E1C, 0.95);
// The board art has its own constant with the same value; change both to keep the golds alike.
const Rgba kGold = Hex(0xE8B64C);
const double kW = 50, kH = 64;

// The brick's outline inset by `in` pixels.
void BrickPath(cairo_t* cr, double in, double r)
{
    // Only lays the path; the caller fills, strokes or clips it. An inset of 0 spans x 1 to 49,
    // and 3.5 spans 4.5 to 45.5.
    RoundedRect(cr, 1 + in, 1 + in, kW - 2 - 2 * in, kH - 2 - 2 * in, r);
}

// Gold rim with a bevel: light on the top and left, dark on the bottom and right.
void Rim(cairo_t* cr)
{
    // Fills the whole brick and not just a ring. The surface painted next at an inset of 3.5
    // leaves the visible rim, so Rim has to come first.
    BrickPath(cr, 0, 8);
    FillWith(cr, Linear(0, 0, kW, kH, {{0, Lighten(kGold, 0.5)}, {0.5, kGold}, {1, Darken(kGold, 0.5)}}));
    cairo_new_path(cr);
    BrickPath(cr, 0, 8);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

bool Closed(const GenContext& ctx)
{
    Surface s{int(kW), int(kH)};
    cairo_t* cr = s.cr();
    Rim(cr);
    BrickPath(cr, 3.5, 6);
    FillWith(cr, RadialAt(16, 16, 2, 25, 32, 42,
                          {{0, Hex(0x6FE0D8)}, {0.45, Hex(0x1F9AA6)}, {1, Hex(0x0B4A63)}}));
    cairo_new_path(cr);
    // An engraved shell: a darker cut under a paler face.
    Shell(cr, 25.5, 33.5, 30, 0, Hex(0x0D5868, 0.55));
    Shell(cr, 25, 32.5, 30, 0, Hex(0x8FE8E0, 0.55));
    // Gloss across the top.
    BrickPath(cr, 5, 5);
    // The gloss ellipse spans x -4 to 40 and y -1 to 17, so without the clip it would spill over
    // the rim. cairo_clip also uses up the path, which leaves the ellipse to be filled alone.
    cairo_clip(cr);
    Ellipse(cr, 18, 8, 22, 9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    // The bevel lines run at x 5 and 45, outside the clip's 6 to 44, and would vanish if it stayed
    // on.
    cairo_reset_clip(cr);
    // Inner bevel.
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 5, kH - 10);
    cairo_line_to(cr, 5, 10);
    cairo_line_to(cr, kW - 10, 5);
    cairo_set_source_rgba(cr, 0.85, 1, 1, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, kW - 5, 10);
    cairo_line_to(cr, kW - 5, kH - 5);
    cairo_line_to(cr, 10, kH - 5);
    cairo_set_source_rgba(cr, 0, 0.05, 0.1, 0.45);
    cairo_stroke(cr);
    return s.Save(ctx.Out("Art/Bricks/brick.png"));
}

bool Open(const GenContext& ctx)
{
    Surface s{int(kW), int(kH)};
    cairo_t* cr = s.cr();
    Rim(cr);
    // Mother-of-pearl slot: pale with a faint rainbow sheen, sunk in the rim.
    BrickPath(cr, 3.5, 6);
    FillWith(cr, Linear(0, 4, kW, kH - 4,
                        {{0, Hex(0xFDF6EC)}, {0.35, Hex(0xE8F2F8)}, {0.65, Hex(0xF6E6F2)}, {1, Hex(0xC9D6E6)}}));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.5);
    // Dark here and light at the bottom right, the reverse of the closed brick's inner bevel; that
    // is what makes the slot look sunk and the other raised.
    cairo_move_to(cr, 5, kH - 10);
    cairo_line_to(cr, 5, 5);
    cairo_line_to(cr, kW - 10, 5);
    cairo_set_source_rgba(cr, 0.25, 0.2, 0.1, 0.55);
    cairo_stroke(cr);
    cairo_move_to(cr, kW - 5, 10);
    cairo_line_to(cr, kW - 5, kH - 5);
    cairo_line_to(cr, 10, kH - 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
    return s.Save(ctx.Out("Art/Bricks/brickback.png"));
}

// ---- faces -------------------------------------------------------------------

void Anchor(cairo_t* cr)
{
    const Rgba steel = Hex(0x3E6FB8);
    // Shank, stock, ring and the two flukes, drawn as one thick stroke over an outline.
    auto path = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 16);
        cairo_line_to(cr, 32, 54);
        cairo_move_to(cr, 21, 22);
        cairo_line_to(cr, 43, 22);
        cairo_move_to(cr, 13, 38);
        cairo_curve_to(cr, 14, 52, 26, 55, 32, 55);
        cairo_curve_to(cr, 38, 55, 50, 52, 51, 38);
    };
    path();
    InkOutline(cr, 9);
    path();
    SetColor(cr, steel);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    // The ring reaches down to y 17.5 and the shank starts at 16, so the two overlap and leave no
    // gap.
    cairo_arc(cr, 32, 12, 5.5, 0, 2 * M_PI);
    InkOutline(cr, 7.5);
    cairo_arc(cr, 32, 12, 5.5, 0, 2 * M_PI);
    SetColor(cr, steel);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double x : {13.0, 51.0}) {
        // The arms end at y 38 and the triangles cover 31 to 40, hiding the cut ends.
        PolyPath(cr, {{x - 4, 40}, {x, 31}, {x + 4, 40}});
        FillStroke(cr, Lighten(steel, 0.2), kLine, 1.6);
    }
}

void Coin(cairo_t* cr)
{
    cairo_arc(cr, 32, 32, 23, 0, 2 * M_PI);
    FillWith(cr, RadialAt(25, 24, 2, 32, 32, 23, {{0, Hex(0xFFF3B8)}, {0.55, Hex(0xF0C040)}, {1, Hex(0xA6741C)}}));
    cairo_arc(cr, 32, 32, 23, 0, 2 * M_PI);
    InkOutline(cr, 2.2);
    cairo_arc(cr, 32, 32, 17, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.45, 0.28, 0.05, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Star(cr, 32, 32, 5, 11, 4.5, -M_PI / 2);
    FillStroke(cr, Hex(0xFFE27A), Hex(0x7A5210), 1.4);
}

void Seahorse(cairo_t* cr)
{
    const Rgba orange = Hex(0xF2832E);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 8);                        // crown
    cairo_curve_to(cr, 42, 6, 46, 16, 42, 22);       // back of the head
    cairo_curve_to(cr, 48, 30, 46, 42, 36, 46);      // belly
    cairo_curve_to(cr, 30, 50, 30, 58, 38, 57);      // tail curl
    cairo_curve_to(cr, 42, 56, 40, 51, 37, 52);
    cairo_curve_to(cr, 26, 56, 22, 44, 30, 38);      // the tail's inside
    cairo_curve_to(cr, 36, 32, 32, 26, 28, 24);      // chest
    cairo_line_to(cr, 15, 26);                       // snout
    cairo_line_to(cr, 15, 20);
    cairo_line_to(cr, 26, 17);
    cairo_close_path(cr);
    FillWith(cr, Linear(15, 0, 48, 0, {{0, Lighten(orange, 0.35)}, {1, Darken(orange, 0.35)}}));
    cairo_new_path(cr);
    // The same outline again for the ink line. A point moved in the first copy has to move here
    // too, or the line leaves the fill.
    cairo_move_to(cr, 30, 8);
    cairo_curve_to(cr, 42, 6, 46, 16, 42, 22);
    cairo_curve_to(cr, 48, 30, 46, 42, 36, 46);
    cairo_curve_to(cr, 30, 50, 30, 58, 38, 57);
    cairo_curve_to(cr, 42, 56, 40, 51, 37, 52);
    cairo_curve_to(cr, 26, 56, 22, 44, 30, 38);
    cairo_curve_to(cr, 36, 32, 32, 26, 28, 24);
    cairo_line_to(cr, 15, 26);
    cairo_line_to(cr, 15, 20);
    cairo_line_to(cr, 26, 17);
    cairo_close_path(cr);
    InkOutline(cr, 2.2);
    // Fin and belly rings.
    PolyPath(cr, {{44, 28}, {52, 31}, {45, 37}});
    FillStroke(cr, Hex(0xFFD27A), kLine, 1.6);
    cairo_set_source_rgba(cr, 0.45, 0.15, 0, 0.6);
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < 3; ++i) {
        // Each ring is 5 px lower and 1 px further right than the last, following the belly: the
        // first starts at (33, 30) and the third at (35, 40).
        cairo_move_to(cr, 33 + i, 30 + 5 * i);
        cairo_line_to(cr, 41 + i, 29 + 5 * i);
    }
    cairo_stroke(cr);
    cairo_arc(cr, 33, 15, 2.6, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xFFFFFF), kLine, 1.2);
}

void Turtle(cairo_t* cr)
{
    const Rgba green = Hex(0x3FAE4A);
    for (int i = 0; i < 4; ++i) {  // flippers
        // i % 2 picks the side and i < 2 the front pair. Flippers and head are painted first so
        // that the shell covers their inner ends.
        double ax = i % 2 ? 48 : 16, ay = i < 2 ? 20 : 46;
        Ellipse(cr, ax, ay, 8, 5);
        FillStroke(cr, Lighten(green, 0.3), kLine, 1.6);
    }
    Ellipse(cr, 32, 10, 6, 6);  // head
    FillStroke(cr, Lighten(green, 0.3), kLine, 1.6);
    Ellipse(cr, 32, 33, 17, 20);
    FillWith(cr, RadialAt(27, 26, 2, 32, 33, 21, {{0, Lighten(green, 0.45)}, {0.6, green}, {1, Darken(green, 0.45)}}));
    Ellipse(cr, 32, 33, 17, 20);
    InkOutline(cr, 2.2);
    Polygon(cr, 32, 33, 6, 8, M_PI / 6);
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.1, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The spokes continue the plate's six corners, so they start at its radius of 8. They end
        // at 16 and 18.5, just inside the shell's 17 by 20: the first runs from about (38.9, 37)
        // to (45.9, 42.3).
        double a = M_PI / 6 + i * M_PI / 3;
        cairo_move_to(cr, 32 + 8 * std::cos(a), 33 + 8 * std::sin(a));
        cairo_line_to(cr, 32 + 16 * std::cos(a), 33 + 18.5 * std::sin(a));
    }
    cairo_stroke(cr);
}

void Octopus(cairo_t* cr)
{
    const Rgba red = Hex(0xD8413F);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double x = 14 + i * 7.2;
        // Roots sit half as far from the centre as the arms: the first arm, x 14, starts at 23 and
        // ends at 11. The first three curl left and the others right.
        cairo_move_to(cr, 32 + (x - 32) * 0.5, 34);
        cairo_curve_to(cr, x, 44, x + (i < 3 ? -8 : 8), 50, x + (i < 3 ? -3 : 3), 56);
    }
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 6.5);
    // All six arms are inked before the red goes on, so no arm's outline cuts across another. The
    // head follows and covers the roots at y 34.
    cairo_stroke_preserve(cr);
    SetColor(cr, red);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Ellipse(cr, 32, 24, 16, 16);
    FillWith(cr, RadialAt(26, 17, 2, 32, 24, 17, {{0, Lighten(red, 0.5)}, {0.6, red}, {1, Darken(red, 0.4)}}));
    Ellipse(cr, 32, 24, 16, 16);
    InkOutline(cr, 2.2);
    for (double x : {26.0, 38.0}) {
        cairo_arc(cr, x, 27, 3.4, 0, 2 * M_PI);
        FillStroke(cr, Hex(0xFFFFFF), kLine, 1.2);
        cairo_arc(cr, x, 27.5, 1.5, 0, 2 * M_PI);
        SetColor(cr, kLine);
        cairo_fill(cr);
    }
}

void Trident(cairo_t* cr)
{
    const Rgba gold = Hex(0xF4C542);
    auto path = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 10);
        cairo_line_to(cr, 32, 58);
        cairo_move_to(cr, 18, 12);
        cairo_line_to(cr, 18, 24);
        cairo_curve_to(cr, 18, 30, 46, 30, 46, 24);
        cairo_line_to(cr, 46, 12);
    };
    path();
    InkOutline(cr, 7.5);
    path();
    SetColor(cr, gold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (double x : {18.0, 32.0, 46.0}) {
        // Each tip spans y 5 to 14 and so covers the blunt top of its prong, at 10 in the middle
        // and 12 at the sides.
        PolyPath(cr, {{x - 5, 14}, {x, 5}, {x + 5, 14}});
        FillStroke(cr, Lighten(gold, 0.3), kLine, 1.5);
    }
}

void Crab(cairo_t* cr)
{
    const Rgba coral = Hex(0xF0643C);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Side is -1, then 1, and multiplies the distance from x 32, which mirrors the legs: the top
    // one runs from 44 to 56 on the right and from 20 to 8 on the left.
    for (int side = -1; side <= 1; side += 2) {  // legs
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 32 + side * 12, 38 + i * 4);
            cairo_line_to(cr, 32 + side * 24, 44 + i * 5);
        }
    }
    InkOutline(cr, 3);
    for (int side = -1; side <= 1; side += 2) {  // claws
        Ellipse(cr, 32 + side * 19, 16, 7, 7);
        FillStroke(cr, Lighten(coral, 0.2), kLine, 1.8);
        PolyPath(cr, {{32 + side * 19.0, 16}, {32 + side * 15.0, 8}, {32 + side * 23.0, 9}});
        SetColor(cr, Hex(0xFFFFFF, 0.0));
        // CLEAR wipes the wedge to full transparency whatever the source colour is, cutting the
        // open pincer out of the round claw.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        // Without this the next claw, the body and the eyes would erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    Ellipse(cr, 32, 36, 17, 11);
    FillWith(cr, Linear(0, 25, 0, 47, {{0, Lighten(coral, 0.4)}, {1, Darken(coral, 0.35)}}));
    Ellipse(cr, 32, 36, 17, 11);
    InkOutline(cr, 2.2);
    for (double x : {27.0, 37.0}) {
        cairo_move_to(cr, x, 27);
        // Stalks start at y 27, inside the body, whose edge is near 25.5 at that x. The eyes are
        // painted over their upper ends.
        cairo_line_to(cr, x, 22);
        InkOutline(cr, 1.6);
        cairo_arc(cr, x, 21, 2.6, 0, 2 * M_PI);
        FillStroke(cr, Hex(0xFFFFFF), kLine, 1.2);
    }
}

void Lantern(cairo_t* cr)
{
    // A lantern-fish's lure: a glowing bulb on a stalk over a wavy deep-blue drop.
    Glow(cr, 32, 16, 16, Hex(0xFFF39A, 0.9));
    cairo_move_to(cr, 32, 20);
    // Painted before the bulb and the drop, which cover its top and its foot.
    cairo_curve_to(cr, 38, 26, 24, 28, 30, 34);
    InkOutline(cr, 2);
    cairo_arc(cr, 32, 15, 6, 0, 2 * M_PI);
    FillWith(cr, RadialAt(30, 13, 1, 32, 15, 6, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFD23C)}}));
    cairo_arc(cr, 32, 15, 6, 0, 2 * M_PI);
    InkOutline(cr, 1.6);
    cairo_move_to(cr, 32, 32);
    // Level controls at y 58 round off the bottom while the top stays a point. The drop is widest
    // at 18.5 to 45.5, as a curve reaches three quarters of the way to its controls.
    cairo_curve_to(cr, 50, 40, 50, 58, 32, 58);
    cairo_curve_to(cr, 14, 58, 14, 40, 32, 32);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 32, 0, 58, {{0, Hex(0x6A7CF0)}, {1, Hex(0x22286E)}}));
    // Repeats the drop for its ink line, so both copies must change together.
    cairo_move_to(cr, 32, 32);
    cairo_curve_to(cr, 50, 40, 50, 58, 32, 58);
    cairo_curve_to(cr, 14, 58, 14, 40, 32, 32);
    cairo_close_path(cr);
    InkOutline(cr, 2.2);
    Sparkle(cr, 38, 46, 5, 0.9);
}

void Pearls(cairo_t* cr)
{
    // Three pearls on a string.
    cairo_move_to(cr, 10, 20);
    // The string sags to y 42.5 in the middle, close behind the centre pearl at 41, and is painted
    // first so that the pearls hide it.
    cairo_curve_to(cr, 20, 50, 44, 50, 54, 20);
    cairo_set_source_rgba(cr, 0.35, 0.25, 0.15, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double xs[3] = {18, 32, 46}, ys[3] = {34, 41, 34};
    for (int i = 0; i < 3; ++i) {
        // The middle pearl is tinted pink to set it apart from its neighbours.
        Pearl(cr, xs[i], ys[i], 9, Hex(i == 1 ? 0xF4D0E8 : 0xEDEFF7));
        cairo_arc(cr, xs[i], ys[i], 9, 0, 2 * M_PI);
        InkOutline(cr, 1.6);
    }
}

void Shellfan(cairo_t* cr)
{
    Shell(cr, 32, 32, 50, M_PI, Hex(0xB879E8));
}

// A new face needs its function and a row here; nothing else in the module names the faces one by
// one.
const std::vector<ObjectArt> kFaces = {
    {"faceanchor", Anchor}, {"facecoin", Coin},       {"faceseahorse", Seahorse}, {"faceturtle", Turtle},
    {"faceoctopus", Octopus}, {"facetrident", Trident}, {"facecrab", Crab},       {"facelantern", Lantern},
    {"facepearls", Pearls},  {"faceshell", Shellfan},
};

bool Faces(const GenContext& ctx)
{
    // One call covers the whole table, so its single result stands for all ten faces.
    return SaveObjectArt(ctx, "Art/Bricks", kFaces, Hex(0x000814, 0.5), 0.8);
}

bool GenBricks(const GenContext& ctx)
{
    // If a brick fails to save, the faces are not attempted.
    return Closed(ctx) && Open(ctx) && Faces(ctx);
}

}  // namespace

REGISTER_GEN("bricks", GenBricks);
