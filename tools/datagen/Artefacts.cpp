// Artefact art: the 25 sunken treasures shown on the play panel. Each treasure
// is drawn once as a 180 x 180 picture on a small sea-blue plaque, then cut
// into parts along wavy lines (two rows of two to four parts). Every pixel of
// the picture belongs to exactly one part, so the parts placed at their
// offsets assemble the picture. One texture per treasure holds the dim
// "ghost" picture that the panel shows under the placed parts (at 0, 0) and
// the parts, each in a slot of its cell plus a margin for the wavy edges.
//
// This module also writes the resource script block and the artefacts file
// from the same table, so the sprites, rectangles and offsets always agree;
// copies of both are kept in the source tree (data/Resource/artefacts.res,
// data/Artefact/artefact.xml) and a test checks that they match.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ArtefactArt.h"
#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// The painters use this size as fixed coordinates (centre near 90, 90), so changing it alone would
// move the plaque and the cuts but not the drawings on it.
const int kPic = 180;        // picture size
// Must stay larger than kWave, because a part may reach that far over its straight cell border on
// each side; DrawTreasure fails if a pixel falls outside its slot.
const int kMargin = 12;      // slot margin around a part's cell (room for the wavy cuts)
// The ghost fills columns 0 to 179, so the slots start 12 pixels to the right of it.
const int kSlotsX = 192;     // where the part slots begin in the texture
// Eight parts need the most width: four slots of 45 + 24 = 69 pixels, stepped by 70, end at 192 +
// 3 * 70 + 69 = 471. Two rows of 114 pixels, stepped by 116, end at 230. A larger margin or more
// parts per row must still fit in here.
const int kTexW = 512, kTexH = 256;
const double kWave = 6.0;    // amplitude of the cuts (below the margin)
// Written to the artefacts file as the x and y of each treasure; the part offsets there count from
// this point.
const int kPanelX = 115, kPanelY = 205;  // the picture's place on the panel (its centre)
const int kResGroup = 103;

// Draws one treasure in picture coordinates, 0 to 180 with y downwards, over a plaque that is
// already painted. Callers wrap it in cairo_save and cairo_restore, so a painter may change line
// caps, transforms or clips.
typedef std::function<void(cairo_t*)> Painter;

// One row of the table that drives everything: the drawing, the cuts, the resource lines and the
// artefacts file.
struct Treasure {
    // Also the texture name and the PNG file name, so it has to be unique and valid in all three
    // places.
    const char* sprite;  // picture sprite; the parts are sprite + 1..n
    // Goes unescaped into an XML comment, so it must not contain a double hyphen.
    const char* what;    // a line for the artefacts file
    // Cells gives half of them to the top row and the rest to the bottom row.
    int parts;           // 4, 6 or 8: two rows
    uint32_t plaque;     // plaque colour
    Painter paint;
};

// ---- painting helpers -------------------------------------------------------

const double kPi = 3.14159265358979323846;

Rgba Gold() { return Hex(0xE8B64C); }
Rgba Silver() { return Hex(0xC9D3DC); }
Rgba Bronze() { return Hex(0xB87333); }

// Strokes the current path and clears it.
void Stroke(cairo_t* cr, const Rgba& colour, double width) {
    // cairo_stroke consumes the path, so a shape that needs two strokes has to use
    // cairo_stroke_preserve for the first one, as the anchor and the lyre do.
    cairo_set_line_width(cr, width);
    SetColor(cr, colour);
    cairo_stroke(cr);
}

// A metal fill: light from the top left, dark outline.
void Metal(cairo_t* cr, const Rgba& base, double x0 = 30, double y0 = 30, double x1 = 150, double y1 = 150) {
    // The two points set the gradient's axis, not the shape. Small shapes pass their own bounds,
    // since with the defaults they would show only a slice of the light-to-dark range.
    FillWith(cr, Linear(x0, y0, x1, y1, {{0, Lighten(base, 0.55)}, {0.45, base}, {1, Darken(base, 0.45)}}));
    // The outline goes over the same path as the fill, so the path must still be there after
    // FillWith; Stroke then clears it.
    Stroke(cr, Darken(base, 0.7), 2.0);
}

// Fills whatever path is current; cx, cy and r only place the light. That lets the spyglass use it
// for a narrow ellipse with a radius of 20. The highlight sits 0.35 r up and left of the centre,
// and the gradient runs out to 1.2 r, beyond a round rim.
void Glass(cairo_t* cr, const Rgba& base, double cx, double cy, double r) {
    FillWith(cr, RadialAt(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r * 1.2,
                          {{0, Lighten(base, 0.7)}, {0.5, base}, {1, Darken(base, 0.5)}}));
    Stroke(cr, Darken(base, 0.6), 1.5);
}

// A hexagon filled by Glass, with a translucent white spot on its upper left. It starts its own
// path, so an unfinished path of the caller is lost.
void Gem(cairo_t* cr, double cx, double cy, double r, const Rgba& base) {
    cairo_new_path(cr);
    Polygon(cr, cx, cy, 6, r, kPi / 6);
    Glass(cr, base, cx, cy, r);
    cairo_new_path(cr);
    Ellipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.15);
    SetColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// Leaves the circle as the current path for the caller to fill or stroke. The new path matters:
// cairo_arc would otherwise draw a line from the previous current point to the start of the arc.
void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

// Paints the background that both the generated sprites and PaintArtefact put under a treasure.
// The corners outside the rounded rectangle are not touched, so they keep whatever the surface
// held before.
void Plaque(cairo_t* cr, uint32_t colour, uint32_t seed) {
    Rgba c = Hex(colour);
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, kPic - 6, kPic - 6, 22);
    FillWith(cr, RadialAt(70, 55, 5, 90, 90, 130, {{0, Lighten(c, 0.35)}, {0.6, c}, {1, Darken(c, 0.55)}}));
    // Sand at the bottom and a few bubbles.
    cairo_save(cr);
    // The same outline again, now as a clip, so that sand and bubbles stop at the rounded corners.
    // The sand polygon itself runs to the square corners of the picture.
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, kPic - 6, kPic - 6, 22);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 150);
    cairo_curve_to(cr, 50, 138, 120, 160, 180, 142);
    cairo_line_to(cr, 180, 180);
    cairo_line_to(cr, 0, 180);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 140, 0, 180, {{0, Hex(0xD9C08A, 0.9)}, {1, Hex(0x9C7E4A, 0.9)}}));
    // The seed is the one that also shifts the cuts, so each treasure has a bubble pattern of its
    // own.
    Rand rnd(seed);
    for (int i = 0; i < 5; ++i) Bubble(cr, rnd.Uniform(15, 165), rnd.Uniform(15, 120), rnd.Uniform(2.5, 5.5), 0.6);
    // Lifts the clip before the rim is stroked. With the clip still set, the outer half of the 3
    // pixel line would be cut away.
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, kPic - 6, kPic - 6, 22);
    Stroke(cr, Hex(0x0B2A44, 0.9), 3);
}

// ---- the treasures ------------------------------------------------------------

void Compass(cairo_t* cr) {
    // The hanging ring comes first so that the case, whose top edge is at y = 30, covers the
    // ring's lower end.
    Circle(cr, 90, 22, 9);
    Stroke(cr, Darken(Gold(), 0.2), 5);
    Circle(cr, 90, 92, 62);
    Metal(cr, Gold());
    Circle(cr, 90, 92, 50);
    FillWith(cr, Radial(90, 92, 5, 50, {{0, Hex(0xFFF8E6)}, {1, Hex(0xE0D2B0)}}));
    cairo_new_path(cr);
    Star(cr, 90, 92, 8, 44, 12, -kPi / 2);
    FillStroke(cr, Hex(0xC9A25A), Hex(0x5A4020), 1.2);
    // Two triangles share the base from 83 to 97 at y = 92: red points up to y = 50 and blue down
    // to y = 134. The gold pearl drawn last hides the seam between them.
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 50);
    cairo_line_to(cr, 97, 92);
    cairo_line_to(cr, 83, 92);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xC8283A), Hex(0x500010), 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 134);
    cairo_line_to(cr, 97, 92);
    cairo_line_to(cr, 83, 92);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0x2A4C8A), Hex(0x0A1A30), 1);
    Pearl(cr, 90, 92, 5, Gold());
}

void PearlNecklace(cairo_t* cr) {
    for (int i = 0; i <= 16; ++i) {
        // Runs from 0.08 to 0.92 of a half turn, so the string stops short of closing at the top.
        // The first pearl lands near (30, 57) and the middle one, i = 8, at (90, 110), just above
        // the pendant's tip at y = 112.
        double t = kPi * (0.08 + 0.84 * i / 16.0);
        double x = 90 - 62 * std::cos(t), y = 40 + 70 * std::sin(t);
        Pearl(cr, x, y, 8, Hex(0xF3E6D0));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 112);
    cairo_line_to(cr, 108, 134);
    cairo_line_to(cr, 90, 164);
    cairo_line_to(cr, 72, 134);
    cairo_close_path(cr);
    Metal(cr, Gold(), 70, 112, 110, 164);
    Gem(cr, 90, 136, 11, Hex(0x3E7BD6));
}

void Spyglass(cairo_t* cr) {
    cairo_save(cr);
    // Everything below is drawn along a level axis through the origin and then turned 36 degrees
    // anticlockwise, which puts the wide end at the upper right. The gradients turn with it.
    cairo_translate(cr, 90, 92);
    cairo_rotate(cr, -kPi / 5);
    // Start, end and half height of each tube, narrow to wide. Each start equals the previous end,
    // so the tubes join without a gap.
    const double seg[][3] = {{-75, -35, 13}, {-35, 10, 17}, {10, 62, 22}};
    for (const auto& s : seg) {
        cairo_new_path(cr);
        cairo_rectangle(cr, s[0], -s[2], s[1] - s[0], 2 * s[2]);
        FillWith(cr, Linear(0, -s[2], 0, s[2], {{0, Hex(0x6B3B1E)}, {0.35, Hex(0xA86A3C)}, {1, Hex(0x3A1E0C)}}));
        cairo_new_path(cr);
        // The ring reaches 2 pixels past the end of its tube. The next, wider tube is painted over
        // that strip, which makes the narrow one appear to slide into it.
        cairo_rectangle(cr, s[1] - 6, -s[2] - 2, 8, 2 * s[2] + 4);
        Metal(cr, Gold(), 0, -s[2], 0, s[2]);
    }
    cairo_new_path(cr);
    Ellipse(cr, 64, 0, 6, 21);
    Glass(cr, Hex(0x8FD8F0), 64, 0, 20);
    cairo_restore(cr);
}

void Goblet(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 42, 30);
    cairo_curve_to(cr, 42, 90, 70, 104, 84, 106);
    cairo_line_to(cr, 84, 138);
    cairo_curve_to(cr, 70, 142, 54, 148, 52, 156);
    cairo_line_to(cr, 128, 156);
    cairo_curve_to(cr, 126, 148, 110, 142, 96, 138);
    cairo_line_to(cr, 96, 106);
    cairo_curve_to(cr, 110, 104, 138, 90, 138, 30);
    cairo_close_path(cr);
    Metal(cr, Silver(), 40, 30, 140, 150);
    // The wine surface is laid over the open top of the bowl; its half width of 48 matches the
    // rim, which runs from x = 42 to 138.
    cairo_new_path(cr);
    Ellipse(cr, 90, 30, 48, 7);
    FillStroke(cr, Hex(0x6A2030), Darken(Silver(), 0.6), 1.5);
    Gem(cr, 90, 66, 10, Hex(0xD0204A));
    Gem(cr, 64, 60, 6, Hex(0x2A9D5F));
    Gem(cr, 116, 60, 6, Hex(0x2A9D5F));
}

void JadeTurtle(cairo_t* cr) {
    Rgba jade = Hex(0x3FAF7F);
    // Centre and turn angle of each flipper. They and the head are painted before the shell, so
    // the shell hides where they join it.
    const double fl[][3] = {{48, 62, -0.6}, {132, 62, 0.6}, {52, 128, 0.7}, {128, 128, -0.7}};
    for (const auto& f : fl) {
        cairo_save(cr);
        cairo_translate(cr, f[0], f[1]);
        cairo_rotate(cr, f[2]);
        cairo_new_path(cr);
        Ellipse(cr, 0, 0, 24, 10);
        Metal(cr, Darken(jade, 0.15), -20, -10, 20, 10);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    Ellipse(cr, 90, 30, 15, 17);
    Metal(cr, Darken(jade, 0.1), 75, 15, 105, 45);
    cairo_new_path(cr);
    Ellipse(cr, 90, 95, 48, 56);
    Metal(cr, jade, 42, 40, 138, 150);
    for (int i = 0; i < 7; ++i) {
        // Tile 0 sits in the middle and the other six surround it in 60 degree steps at radius 26.
        // The factor 1.15 stretches the ring downwards because the shell is taller (56) than it is
        // wide (48).
        double a = i * kPi / 3, r = i ? 26 : 0;
        cairo_new_path(cr);
        Polygon(cr, 90 + r * std::cos(a), 95 + r * 1.15 * std::sin(a), 6, 13);
        Stroke(cr, Darken(jade, 0.5), 2);
    }
    Pearl(cr, 84, 26, 2.5, Hex(0x202020));
    Pearl(cr, 96, 26, 2.5, Hex(0x202020));
}

void ShipBell(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 60, 18, 60, 12);
    Metal(cr, Hex(0x6B4A2A), 60, 18, 120, 30);
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 30);
    cairo_curve_to(cr, 58, 40, 62, 100, 38, 138);
    cairo_line_to(cr, 142, 138);
    cairo_curve_to(cr, 118, 100, 122, 40, 108, 30);
    cairo_close_path(cr);
    Metal(cr, Bronze(), 38, 30, 142, 138);
    // The mouth is an ellipse over the flat bottom edge of the bell, and the clapper follows it so
    // that it hangs in front of the rim.
    cairo_new_path(cr);
    Ellipse(cr, 90, 138, 52, 8);
    Metal(cr, Darken(Bronze(), 0.2), 38, 130, 142, 146);
    Pearl(cr, 90, 152, 9, Darken(Bronze(), 0.1));
    cairo_new_path(cr);
    cairo_rectangle(cr, 56, 92, 68, 6);
    SetColor(cr, Lighten(Bronze(), 0.4));
    cairo_fill(cr);
}

void CoralCrown(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 130);
    for (int i = 0; i < 5; ++i) {
        double x = 34 + i * 28;
        cairo_line_to(cr, x + 14, 58 + (i % 2) * 12);
        cairo_line_to(cr, x + 28, 104);
    }
    cairo_line_to(cr, 146, 130);
    cairo_close_path(cr);
    Metal(cr, Gold(), 34, 58, 146, 130);
    cairo_new_path(cr);
    cairo_rectangle(cr, 30, 122, 120, 22);
    Metal(cr, Darken(Gold(), 0.1), 30, 122, 150, 144);
    // The x positions and the alternating 12 pixel drop repeat those of the points above, so each
    // pearl sits 2 pixels below a tip and each coral starts 6 below it. Change both loops
    // together.
    for (int i = 0; i < 5; ++i) {
        Coral(cr, 48 + i * 28, 64 + (i % 2) * 12, 26, Hex(0xF06A5A), 11 + i);
        Pearl(cr, 48 + i * 28, 60 + (i % 2) * 12, 5, Hex(0xF8E0E8));
    }
    Gem(cr, 90, 133, 8, Hex(0xD0204A));
    Gem(cr, 58, 133, 6, Hex(0x2A5BD7));
    Gem(cr, 122, 133, 6, Hex(0x2A5BD7));
}

void AmberLantern(cairo_t* cr) {
    // Painted first, so the light lies behind the lantern and shows around its frame.
    Glow(cr, 90, 100, 70, Hex(0xFFB030, 0.6));
    cairo_new_path(cr);
    cairo_arc(cr, 90, 34, 16, kPi, 2 * kPi);
    Stroke(cr, Hex(0x3A2A1A), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 36);
    cairo_line_to(cr, 114, 36);
    cairo_line_to(cr, 124, 52);
    cairo_line_to(cr, 56, 52);
    cairo_close_path(cr);
    Metal(cr, Bronze(), 56, 36, 124, 52);
    cairo_new_path(cr);
    cairo_rectangle(cr, 60, 52, 60, 86);
    FillWith(cr, Radial(90, 95, 5, 50, {{0, Hex(0xFFF0B0)}, {0.5, Hex(0xF0A030)}, {1, Hex(0x9A4A10)}}));
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 58 + i * 29, 52, 6, 86);
        // All three bars use the first bar's gradient points. The axis is nearly vertical, so the
        // last bar, 58 pixels to the right, is shifted by only about 0.05 of the range.
        Metal(cr, Bronze(), 58, 52, 64, 138);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 52, 138);
    cairo_line_to(cr, 128, 138);
    cairo_line_to(cr, 120, 154);
    cairo_line_to(cr, 60, 154);
    cairo_close_path(cr);
    Metal(cr, Bronze(), 52, 138, 128, 154);
}

void GildedAnchor(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Strokes the current path twice, dark and 4 pixels wider, then gold, which leaves a 2 pixel
    // outline on both sides. The first stroke has to preserve the path for the second. As each
    // piece is finished before the next begins, later pieces lie over the outlines of earlier
    // ones.
    auto thick = [&](double w) {
        cairo_set_line_width(cr, w + 4);
        SetColor(cr, Darken(Gold(), 0.7));
        cairo_stroke_preserve(cr);
        Stroke(cr, Gold(), w);
    };
    Circle(cr, 90, 30, 12);
    thick(7);
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 42);
    cairo_line_to(cr, 90, 150);
    thick(12);
    cairo_new_path(cr);
    cairo_move_to(cr, 56, 60);
    cairo_line_to(cr, 124, 60);
    thick(9);
    cairo_new_path(cr);
    // Cairo angles grow from the x axis towards positive y, which is down here, so this range
    // passes through the bottom of the circle.
    cairo_arc(cr, 90, 96, 54, kPi * 0.15, kPi * 0.85);
    thick(9);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        // The end of the arc above, mirrored by s: about 48 pixels to either side of the middle at
        // y = 120.5. The constants 54, 96 and 0.15 must match the arc or the flukes come loose
        // from it.
        double x = 90 + s * 54 * std::cos(kPi * 0.15), y = 96 + 54 * std::sin(kPi * 0.15);
        cairo_move_to(cr, x, y - 18);
        cairo_line_to(cr, x + s * 10, y + 6);
        cairo_line_to(cr, x - s * 12, y + 2);
        cairo_close_path(cr);
        Metal(cr, Gold(), x - 12, y - 18, x + 12, y + 6);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void SeaGlassVase(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 24);
    cairo_line_to(cr, 108, 24);
    cairo_curve_to(cr, 100, 40, 100, 50, 104, 60);
    cairo_curve_to(cr, 150, 80, 148, 140, 116, 158);
    cairo_line_to(cr, 64, 158);
    cairo_curve_to(cr, 32, 140, 30, 80, 76, 60);
    cairo_curve_to(cr, 80, 50, 80, 40, 72, 24);
    // Left open: the outline's ends meet at the rim without a join.
    FillWith(cr, Linear(40, 30, 140, 160, {{0, Hex(0xB8F0D8, 0.95)}, {0.5, Hex(0x4FBF9F, 0.9)}, {1, Hex(0x1F6F5F, 0.95)}}));
    Stroke(cr, Hex(0x0F3F35), 2);
    cairo_new_path(cr);
    Ellipse(cr, 66, 100, 6, 26);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_fill(cr);
    Starfish(cr, 104, 118, 16, 0.3, Hex(0xF08A4A));
}

void ConchHorn(cairo_t* cr) {
    Rgba shell = Hex(0xF2C9A8);
    for (int i = 0; i < 6; ++i) {
        double t = i / 5.0;
        // Six circles go from the wide end to the tip and shrink on the way: (52, 120) with radius
        // 40 at i = 0, (122, 60) with radius 10 at i = 5. Going from large to small keeps each
        // smaller whorl on top of the one before.
        double cx = 52 + 70 * t, cy = 120 - 60 * t, r = 40 - 30 * t;
        Circle(cr, cx, cy, r);
        FillWith(cr, RadialAt(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r,
                              {{0, Lighten(shell, 0.5)}, {0.7, shell}, {1, Darken(shell, 0.35)}}));
        Circle(cr, cx, cy, r);
        Stroke(cr, Darken(shell, 0.6), 1.5);
    }
    cairo_new_path(cr);
    Ellipse(cr, 48, 126, 20, 26);
    FillWith(cr, Radial(48, 126, 2, 26, {{0, Hex(0xF8A0A8)}, {1, Hex(0xB04050)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 126, 42, 26, 10);
    Metal(cr, Gold(), 126, 42, 152, 52);
}

void Astrolabe(cairo_t* cr) {
    Circle(cr, 90, 20, 8);
    Stroke(cr, Darken(Bronze(), 0.3), 4);
    Circle(cr, 90, 94, 64);
    Metal(cr, Bronze());
    Circle(cr, 90, 94, 52);
    FillWith(cr, Radial(90, 94, 4, 52, {{0, Hex(0x28406A)}, {1, Hex(0x0E1A30)}}));
    for (int i = 0; i < 24; ++i) {
        // One tick every 15 degrees, from the edge of the dark plate at radius 52 outwards onto
        // the bronze rim.
        double a = i * kPi / 12;
        cairo_new_path(cr);
        cairo_move_to(cr, 90 + 52 * std::cos(a), 94 + 52 * std::sin(a));
        cairo_line_to(cr, 90 + 60 * std::cos(a), 94 + 60 * std::sin(a));
        Stroke(cr, Darken(Bronze(), 0.6), 1.5);
    }
    Circle(cr, 90, 94, 34);
    Stroke(cr, Gold(), 3);
    for (int i = 0; i < 5; ++i) {
        // The stars stand 72 degrees apart; the 0.4 only turns the whole set so that it is not
        // lined up with the x axis.
        double a = i * 2 * kPi / 5 - 0.4;
        cairo_new_path(cr);
        Star(cr, 90 + 40 * std::cos(a), 94 + 40 * std::sin(a), 4, 7, 2.5);
        SetColor(cr, Hex(0xFFF4C0));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 120);
    cairo_line_to(cr, 140, 68);
    Stroke(cr, Gold(), 5);
    Pearl(cr, 90, 94, 6, Gold());
}

void StarAmulet(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 14);
    cairo_curve_to(cr, 50, 40, 70, 40, 90, 42);
    cairo_curve_to(cr, 110, 40, 130, 40, 150, 14);
    Stroke(cr, Darken(Gold(), 0.3), 3);
    Circle(cr, 90, 100, 56);
    Metal(cr, Gold());
    Circle(cr, 90, 100, 44);
    FillWith(cr, Radial(90, 100, 4, 44, {{0, Hex(0x5A2A8A)}, {1, Hex(0x1A0A30)}}));
    cairo_new_path(cr);
    // A start angle of minus a quarter turn puts a point of the star at the top.
    Star(cr, 90, 100, 5, 38, 16, -kPi / 2);
    Metal(cr, Hex(0xF8E080), 60, 70, 120, 130);
    Gem(cr, 90, 100, 8, Hex(0xD0204A));
}

void IvoryComb(cairo_t* cr) {
    Rgba ivory = Hex(0xF2EBD9);
    cairo_new_path(cr);
    cairo_move_to(cr, 26, 80);
    cairo_curve_to(cr, 40, 30, 140, 30, 154, 80);
    cairo_line_to(cr, 154, 96);
    cairo_line_to(cr, 26, 96);
    cairo_close_path(cr);
    Metal(cr, ivory, 26, 30, 154, 96);
    for (int i = 0; i < 16; ++i) {
        cairo_new_path(cr);
        // Sixteen teeth at a pitch of 7.8 reach from x = 30 to 152, inside the comb's back, which
        // spans 26 to 154.
        RoundedRect(cr, 30 + i * 7.8, 96, 5, 58, 2.5);
        Metal(cr, ivory, 30, 96, 36, 154);
    }
    // Follows the curve of the back: the y values for i = 0 to 4 are 62, 58, 54, 58, 62.
    for (int i = 0; i < 5; ++i) Pearl(cr, 50 + i * 20, 62 - (i == 2 ? 8 : (i % 4 ? 4 : 0)), 6, Hex(0xFFF4F8));
    Shell(cr, 90, 80, 22, kPi, Hex(0xF0A8A0));
}

void JewelledDagger(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 90, 92);
    // The dagger is modelled upright, blade towards negative y, and turned 45 degrees clockwise.
    // Its tip at (0, -84) ends up near (149, 33) in the picture, at the upper right.
    cairo_rotate(cr, kPi / 4);
    cairo_new_path(cr);
    cairo_move_to(cr, -12, -20);
    cairo_line_to(cr, 0, -84);
    cairo_line_to(cr, 12, -20);
    cairo_close_path(cr);
    Metal(cr, Silver(), -12, -84, 12, -20);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -80);
    cairo_line_to(cr, 0, -22);
    Stroke(cr, Rgba{1, 1, 1, 0.8}, 1.5);
    cairo_new_path(cr);
    RoundedRect(cr, -34, -22, 68, 12, 5);
    Metal(cr, Gold(), -34, -22, 34, -10);
    cairo_new_path(cr);
    RoundedRect(cr, -8, -10, 16, 58, 5);
    FillWith(cr, Linear(-8, 0, 8, 0, {{0, Hex(0x3A1A3A)}, {0.4, Hex(0x8A3A6A)}, {1, Hex(0x2A0A2A)}}));
    Pearl(cr, 0, 56, 10, Gold());
    Gem(cr, 0, -16, 6, Hex(0xD0204A));
    Gem(cr, -28, -16, 4, Hex(0x2A9D5F));
    Gem(cr, 28, -16, 4, Hex(0x2A9D5F));
    cairo_restore(cr);
}

void Hourglass(cairo_t* cr) {
    for (int y : {20, 146}) {
        cairo_new_path(cr);
        RoundedRect(cr, 40, y, 100, 14, 5);
        Metal(cr, Hex(0x7A4A26), 40, y, 140, y + 14);
    }
    for (int x : {46, 126}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 34, 8, 112);
        Metal(cr, Hex(0x7A4A26), x, 34, x + 8, 146);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 60, 34);
    // The two sides close in to x = 88 and 92 at y = 90, a neck 4 pixels wide. The glass colours
    // are translucent, so the plaque shows through; the sand is painted on top.
    cairo_curve_to(cr, 60, 70, 86, 82, 88, 90);
    cairo_curve_to(cr, 86, 98, 60, 110, 60, 146);
    cairo_line_to(cr, 120, 146);
    cairo_curve_to(cr, 120, 110, 94, 98, 92, 90);
    cairo_curve_to(cr, 94, 82, 120, 70, 120, 34);
    cairo_close_path(cr);
    FillWith(cr, Linear(60, 0, 120, 0, {{0, Hex(0xC8ECF8, 0.55)}, {0.5, Hex(0xFFFFFF, 0.35)}, {1, Hex(0x9CC8E0, 0.55)}}));
    cairo_new_path(cr);
    cairo_move_to(cr, 72, 60);
    cairo_curve_to(cr, 80, 76, 88, 82, 90, 88);
    cairo_curve_to(cr, 92, 82, 100, 76, 108, 60);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xE8C070));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 62, 146);
    cairo_curve_to(cr, 70, 120, 110, 120, 118, 146);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xE8C070));
    cairo_fill(cr);
}

void TideMask(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 90, 20);
    cairo_curve_to(cr, 150, 20, 156, 80, 144, 110);
    cairo_curve_to(cr, 130, 150, 106, 162, 90, 162);
    cairo_curve_to(cr, 74, 162, 50, 150, 36, 110);
    cairo_curve_to(cr, 24, 80, 30, 20, 90, 20);
    cairo_close_path(cr);
    Metal(cr, Hex(0x2A9D8F), 30, 20, 150, 162);
    // Paints eye, brow and cheek gem for both sides; s mirrors every x about the middle line at
    // 90.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        Ellipse(cr, 90 + s * 28, 78, 17, 10);
        SetColor(cr, Hex(0x08141E));
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 90 + s * 8, 58);
        cairo_curve_to(cr, 90 + s * 24, 50, 90 + s * 40, 52, 90 + s * 50, 62);
        Stroke(cr, Gold(), 4);
        Gem(cr, 90 + s * 44, 112, 6, Hex(0xF06A5A));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 128);
    cairo_curve_to(cr, 80, 140, 100, 140, 114, 128);
    Stroke(cr, Hex(0x08141E), 4);
    Gem(cr, 90, 40, 9, Hex(0xF8D040));
}

void OctopusIdol(cairo_t* cr) {
    Rgba stone = Hex(0x8A6AAE);
    for (int i = 0; i < 6; ++i) {
        double x = 44 + i * 18.4;
        // The three left arms curl to the left and the three right ones to the right. They come
        // before the head, which then covers the tops of the inner arms.
        double s = (i < 3) ? -1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 6, 96);
        cairo_curve_to(cr, x - 10, 130, x + s * 20, 140, x + s * 8, 160);
        cairo_curve_to(cr, x + s * 2, 150, x + 8, 130, x + 8, 96);
        cairo_close_path(cr);
        Metal(cr, Darken(stone, 0.1), x - 10, 96, x + 10, 160);
    }
    cairo_new_path(cr);
    Ellipse(cr, 90, 70, 46, 50);
    Metal(cr, stone, 44, 20, 136, 120);
    for (int s = -1; s <= 1; s += 2) {
        Circle(cr, 90 + s * 18, 78, 10);
        FillStroke(cr, Hex(0xF8E8A0), Hex(0x3A2A10), 1.5);
        Circle(cr, 90 + s * 18, 80, 4);
        SetColor(cr, Hex(0x101010));
        cairo_fill(cr);
    }
    Gem(cr, 90, 44, 9, Hex(0x40C0E0));
}

void Lyre(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 90 + s * 18, 150);
        cairo_curve_to(cr, 90 + s * 70, 140, 90 + s * 60, 60, 90 + s * 44, 28);
        // The wider dark stroke is the outline and keeps the path; the gold one over it leaves 2
        // pixels of dark on each side.
        cairo_set_line_width(cr, 14);
        SetColor(cr, Darken(Gold(), 0.6));
        cairo_stroke_preserve(cr);
        Stroke(cr, Gold(), 10);
        Pearl(cr, 90 + s * 44, 26, 7, Hex(0xF3E6D0));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 46);
    cairo_line_to(cr, 130, 46);
    Stroke(cr, Darken(Gold(), 0.2), 8);
    cairo_new_path(cr);
    RoundedRect(cr, 66, 142, 48, 16, 6);
    Metal(cr, Gold(), 66, 142, 114, 158);
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 74 + i * 8, 50);
        // Strings run from the lower edge of the crossbar (46 plus half its width of 8) to the top
        // of the base at 142.
        cairo_line_to(cr, 74 + i * 8, 142);
        Stroke(cr, Hex(0xF8F4E8), 1.5);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void RubyRing(cairo_t* cr) {
    cairo_new_path(cr);
    Ellipse(cr, 90, 112, 56, 44);
    // Starts a separate contour, so that no line is drawn from the outer ellipse to the inner one.
    cairo_new_sub_path(cr);
    Ellipse(cr, 90, 114, 42, 32);
    // With the even-odd rule the inner ellipse becomes a hole whatever direction the two contours
    // run in. Its centre is 2 pixels lower, so the band is 14 thick at the top and 10 at the
    // bottom. The default rule is put back for the shapes that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Metal(cr, Gold(), 34, 68, 146, 156);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 76);
    cairo_line_to(cr, 116, 76);
    cairo_line_to(cr, 106, 56);
    cairo_line_to(cr, 74, 56);
    cairo_close_path(cr);
    Metal(cr, Gold(), 64, 56, 116, 76);
    Glow(cr, 90, 44, 40, Hex(0xFF3050, 0.5));
    Gem(cr, 90, 42, 24, Hex(0xD0204A));
}

void Teapot(cairo_t* cr) {
    Rgba por = Hex(0xEEF4FA);
    Rgba blue = Hex(0x2A5BD7);
    cairo_new_path(cr);
    // The spout's root at x = 130 lies inside the body, which is painted later and hides it.
    cairo_move_to(cr, 130, 96);
    cairo_curve_to(cr, 160, 90, 160, 60, 164, 48);
    cairo_line_to(cr, 170, 52);
    cairo_curve_to(cr, 166, 74, 160, 110, 130, 120);
    cairo_close_path(cr);
    Metal(cr, por, 130, 48, 170, 120);
    cairo_new_path(cr);
    cairo_arc(cr, 38, 100, 22, kPi * 0.5, kPi * 1.5);
    cairo_set_line_width(cr, 9);
    SetColor(cr, Darken(por, 0.6));
    cairo_stroke_preserve(cr);
    Stroke(cr, por, 6);
    cairo_new_path(cr);
    Ellipse(cr, 90, 104, 52, 44);
    Metal(cr, por, 38, 60, 142, 148);
    cairo_new_path(cr);
    Ellipse(cr, 90, 62, 30, 9);
    Metal(cr, por, 60, 53, 120, 71);
    Pearl(cr, 90, 50, 7, blue);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 48, 96 + i * 14);
        // Each step adds one wave 14 pixels wide, up and then down, so six of them carry the line
        // from x = 48 to about 132.
        for (int k = 0; k < 6; ++k) cairo_curve_to(cr, 55 + k * 14, 88 + i * 14, 62 + k * 14, 104 + i * 14, 62 + k * 14 + 0.1, 96 + i * 14);
        Stroke(cr, blue, 2.5);
    }
}

void TideShield(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 26);
    cairo_line_to(cr, 144, 26);
    cairo_curve_to(cr, 146, 100, 120, 140, 90, 162);
    cairo_curve_to(cr, 60, 140, 34, 100, 36, 26);
    cairo_close_path(cr);
    Metal(cr, Silver(), 36, 26, 144, 162);
    cairo_new_path(cr);
    cairo_move_to(cr, 48, 38);
    cairo_line_to(cr, 132, 38);
    cairo_curve_to(cr, 132, 100, 112, 130, 90, 148);
    cairo_curve_to(cr, 68, 130, 48, 100, 48, 38);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 38, 0, 148, {{0, Hex(0x2A6AB0)}, {1, Hex(0x0E2A50)}}));
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        double y = 70 + i * 22;
        cairo_move_to(cr, 54, y);
        for (int k = 0; k < 3; ++k) cairo_curve_to(cr, 60 + k * 24, y - 14, 72 + k * 24, y - 14, 78 + k * 24, y);
        Stroke(cr, Hex(0xE8F4FF), 4);
    }
    Gem(cr, 90, 44, 7, Gold());
}

void MusicBox(cairo_t* cr) {
    Rgba wood = Hex(0x8A4A2A);
    // Back to front: the open lid, its lining, then the box, whose top edge meets the lid's lower
    // edge at y = 96.
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 96);
    cairo_line_to(cr, 56, 36);
    cairo_line_to(cr, 160, 36);
    cairo_line_to(cr, 144, 96);
    cairo_close_path(cr);
    Metal(cr, wood, 36, 36, 160, 96);
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 90);
    cairo_line_to(cr, 62, 44);
    cairo_line_to(cr, 150, 44);
    cairo_line_to(cr, 136, 90);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 44, 0, 90, {{0, Hex(0xB02040)}, {1, Hex(0x501020)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 30, 96, 120, 58);
    Metal(cr, wood, 30, 96, 150, 154);
    cairo_new_path(cr);
    cairo_rectangle(cr, 30, 96, 120, 8);
    Metal(cr, Gold(), 30, 96, 150, 104);
    Pearl(cr, 90, 128, 8, Gold());
    Shell(cr, 98, 76, 26, 0.0, Hex(0xF3E6D0));
    cairo_new_path(cr);
    cairo_move_to(cr, 152, 124);
    cairo_line_to(cr, 166, 124);
    cairo_line_to(cr, 166, 114);
    Stroke(cr, Gold(), 4);
}

void RoyalSceptre(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 90, 92);
    // Modelled upright and turned 45 degrees anticlockwise, so the head at (0, -56) lands near
    // (50, 52), at the upper left.
    cairo_rotate(cr, -kPi / 4);
    cairo_new_path(cr);
    RoundedRect(cr, -6, -40, 12, 120, 5);
    Metal(cr, Gold(), -6, -40, 6, 80);
    for (int y : {-20, 20, 60}) {
        cairo_new_path(cr);
        RoundedRect(cr, -10, y, 20, 8, 3);
        Metal(cr, Darken(Gold(), 0.1), -10, y, 10, y + 8);
    }
    cairo_new_path(cr);
    Star(cr, 0, -56, 6, 24, 12);
    Metal(cr, Gold(), -24, -80, 24, -32);
    cairo_restore(cr);
    cairo_save(cr);
    // The restore above dropped the turn, so it is set up again, with the same values, for the
    // stone to land in the centre of the star.
    cairo_translate(cr, 90, 92);
    cairo_rotate(cr, -kPi / 4);
    Glow(cr, 0, -56, 30, Hex(0x60A0FF, 0.5));
    Gem(cr, 0, -56, 12, Hex(0x2A5BD7));
    cairo_restore(cr);
}

void SunMedallion(cairo_t* cr) {
    cairo_new_path(cr);
    // The valleys between the rays go in to radius 56, so the face disc of radius 50 leaves a
    // narrow ring of the darker gold around it.
    Star(cr, 90, 90, 16, 78, 56);
    Metal(cr, Gold(), 12, 12, 168, 168);
    Circle(cr, 90, 90, 50);
    Metal(cr, Hex(0xF0C860), 40, 40, 140, 140);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        Ellipse(cr, 90 + s * 16, 80, 7, 4);
        SetColor(cr, Hex(0x5A3A10));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 90, 96, 20, kPi * 0.15, kPi * 0.85);
    Stroke(cr, Hex(0x5A3A10), 4);
    Gem(cr, 90, 62, 6, Hex(0xD0204A));
}

// The treasures in level order; parts: two per level of the treasure's stop.
const Treasure kTreasures[] = {
    {"ArtCompass", "brass compass of a lost navigator", 4, 0x1E6F8C, Compass},
    {"ArtNecklace", "necklace of moon pearls", 4, 0x2A5F8A, PearlNecklace},
    {"ArtSpyglass", "captain's spyglass", 6, 0x22708A, Spyglass},
    {"ArtGoblet", "silver goblet of the sea king", 4, 0x245E86, Goblet},
    {"ArtTurtle", "jade turtle", 4, 0x1A6A7A, JadeTurtle},
    {"ArtBell", "bronze ship's bell", 6, 0x1E5C84, ShipBell},
    {"ArtCrown", "coral crown", 4, 0x2A6A90, CoralCrown},
    {"ArtLantern", "amber lantern", 4, 0x143C5C, AmberLantern},
    {"ArtAnchor", "gilded anchor", 4, 0x1E6F8C, GildedAnchor},
    {"ArtVase", "sea-glass vase", 6, 0x2A5F8A, SeaGlassVase},
    {"ArtConch", "conch horn of the tides", 4, 0x22708A, ConchHorn},
    {"ArtAstrolabe", "star-reading astrolabe", 4, 0x143C5C, Astrolabe},
    {"ArtAmulet", "star amulet", 6, 0x1A6A7A, StarAmulet},
    {"ArtComb", "ivory comb of the mermaid queen", 4, 0x2A6A90, IvoryComb},
    {"ArtDagger", "jewelled dagger", 6, 0x1E5C84, JewelledDagger},
    {"ArtHourglass", "hourglass of slow currents", 4, 0x245E86, Hourglass},
    {"ArtMask", "tide mask", 6, 0x1A6A7A, TideMask},
    {"ArtIdol", "octopus idol", 4, 0x2A5F8A, OctopusIdol},
    {"ArtLyre", "golden lyre", 6, 0x22708A, Lyre},
    {"ArtRing", "ruby ring", 4, 0x1E6F8C, RubyRing},
    {"ArtTeapot", "porcelain teapot", 6, 0x2A6A90, Teapot},
    {"ArtShield", "shield of tides", 4, 0x1E5C84, TideShield},
    {"ArtMusicBox", "shell music box", 6, 0x245E86, MusicBox},
    {"ArtSceptre", "sapphire sceptre", 8, 0x143C5C, RoyalSceptre},
    {"ArtMedallion", "sun medallion", 8, 0x1A6A7A, SunMedallion},
};

// ---- cutting ------------------------------------------------------------------

struct Cell {
    int row, col, perRow;
    int x0, y0, w, h;  // the cell in the picture
};

// Lists the cells row by row, left to right. PartOf numbers its parts in the same order, and
// DrawTreasure uses that number as an index here, so the two must agree. With an odd count the
// bottom row would get the extra part.
std::vector<Cell> Cells(int parts) {
    int top = parts / 2, bottom = parts - top;
    std::vector<Cell> cells;
    for (int r = 0; r < 2; ++r) {
        int n = r ? bottom : top;
        for (int i = 0; i < n; ++i) {
            Cell c;
            c.row = r;
            c.col = i;
            c.perRow = n;
            c.x0 = i * kPic / n;
            // Taken as the difference between two rounded borders, so the cells always fill the
            // row without gaps or overlaps. For 4, 6 or 8 parts the widths come out even: 90, 60
            // or 45.
            c.w = (i + 1) * kPic / n - c.x0;
            c.y0 = r * kPic / 2;
            c.h = kPic / 2;
            cells.push_back(c);
        }
    }
    return cells;
}

// Which part a picture pixel belongs to: the rows meet along a wave, the parts of
// a row along waves of their own.
int PartOf(int parts, int x, int y, uint32_t seed) {
    // Tests the pixel's centre, so a cut that falls on a pixel border is decided the same way on
    // both sides.
    double px = x + 0.5, py = y + 0.5;
    // One of seven phases picked by the seed, which gives the treasures different cut lines.
    double ph = (seed % 7) * 0.9;
    // Stays between 84 and 96 and makes three full waves across the picture.
    double rowCut = kPic / 2 + kWave * std::sin(px * 2 * kPi / 60.0 + ph);
    int row = py < rowCut ? 0 : 1;
    int top = parts / 2;
    int n = row ? parts - top : top;
    int col = 0;
    // The last cut passed wins. That works because the cuts are at least 45 apart and move by 6 at
    // most, so they cannot cross. Example with 4 parts and phase 0: at pixel (89, 20) the cut lies
    // at about 84.1, so the pixel goes to column 1 although it is left of the straight border at
    // 90.
    for (int k = 1; k < n; ++k) {
        double cut = k * kPic / (double)n + kWave * std::sin(py * 2 * kPi / 45.0 + ph + k * 1.7);
        if (px >= cut) col = k;
    }
    // Bottom parts are numbered after the top ones: with 8 parts, row 1 and column 2 give 4 + 2 =
    // 6.
    return (row ? top : 0) + col;
}

struct Slot {
    int x, y, w, h;    // in the texture
    int hx, hy;        // hot spot inside the slot
    int offX, offY;    // offset of the hot spot from the picture's centre
};

// Lays out the slots in the order of Cells. Both the pixel copy and the written rectangles come
// from this function, which is what keeps them in step.
std::vector<Slot> Slots(int parts) {
    std::vector<Slot> slots;
    for (const Cell& c : Cells(parts)) {
        Slot s;
        s.w = c.w + 2 * kMargin;
        s.h = c.h + 2 * kMargin;
        // One free column after each slot, and two free rows between the slot rows, keep
        // neighbouring parts from touching in the texture.
        s.x = kSlotsX + c.col * (kPic / c.perRow + 2 * kMargin + 1);
        s.y = c.row * (kPic / 2 + 2 * kMargin + 2);
        // The hot spot is the centre of the cell, not of the wavy shape. The same halved width
        // appears in offX, so its rounding cancels out: a 45 wide cell at x0 = 0 gets hx = 12 + 22
        // = 34 and offX = 22 - 90 = -68, which puts the slot's left edge 102 left of the picture's
        // centre, exactly margin plus half the picture.
        s.hx = kMargin + c.w / 2;
        s.hy = kMargin + c.h / 2;
        s.offX = c.x0 + c.w / 2 - kPic / 2;
        s.offY = c.y0 + c.h / 2 - kPic / 2;
        slots.push_back(s);
    }
    return slots;
}

// Gives direct access to the pixels, with the stride in pixels instead of bytes; this assumes 4
// bytes per pixel. The flush makes cairo finish pending drawing first. Whoever writes through the
// pointer must call cairo_surface_mark_dirty before cairo uses the surface again.
uint32_t* Pixels(cairo_surface_t* s, int& stride) {
    cairo_surface_flush(s);
    stride = cairo_image_surface_get_stride(s) / 4;
    return (uint32_t*)cairo_image_surface_get_data(s);
}

// Depends only on the level number, so the generator and PaintArtefact paint the same treasure
// with the same seed. Since 7919 leaves 2 when divided by 7, neighbouring levels get different cut
// phases and the phases repeat after seven levels.
uint32_t TreasureSeed(int n) { return 0xA57E0000u + (uint32_t)n * 7919u; }

// Paints the picture once, then derives both the ghost and the parts from its pixels, so they line
// up exactly. Returns false if a part does not fit its slot or the file cannot be saved.
bool DrawTreasure(const GenContext& ctx, const Treasure& t, uint32_t seed) {
    Surface pic(kPic, kPic);
    Plaque(pic.cr(), t.plaque, seed);
    // Keeps a painter's state changes, such as a line cap or a turn, from outliving the call.
    cairo_save(pic.cr());
    t.paint(pic.cr());
    cairo_restore(pic.cr());

    Surface tex(kTexW, kTexH);
    int ps, ts;
    uint32_t* src = Pixels(pic.surface(), ps);
    uint32_t* dst = Pixels(tex.surface(), ts);

    // The ghost: the picture dimmed to a blue-grey silhouette with the cut lines drawn in.
    for (int y = 0; y < kPic; ++y) {
        for (int x = 0; x < kPic; ++x) {
            uint32_t p = src[y * ps + x];
            uint32_t a = p >> 24;
            // Transparent pixels, such as the plaque's corners, get no ghost and no cut line.
            if (!a) continue;
            // Premultiplied components stay premultiplied when scaled together.
            double r = ((p >> 16) & 255), g = ((p >> 8) & 255), b = (p & 255);
            double grey = 0.3 * r + 0.59 * g + 0.11 * b;
            double k = 0.55;
            int part = PartOf(t.parts, x, y, seed);
            // Compares only with the right and lower neighbours, so a border is marked on one of
            // its sides and the line stays thin. The bounds tests keep the picture's outer edge
            // from counting as a cut.
            bool edge = (x + 1 < kPic && PartOf(t.parts, x + 1, y, seed) != part) ||
                        (y + 1 < kPic && PartOf(t.parts, x, y + 1, seed) != part);
            uint32_t na = (uint32_t)(a * k);
            // Blue keeps the most and red the least, which gives the cold tint. An opaque grey of
            // 200 becomes alpha 140 with roughly 60, 71 and 88; on a cut line an opaque pixel
            // becomes alpha 216 with 183 in all three channels.
            uint32_t nr = (uint32_t)(grey * 0.55 * k), ng = (uint32_t)(grey * 0.65 * k), nb = (uint32_t)(grey * 0.8 * k);
            if (edge) {
                na = (uint32_t)(a * 0.85);
                nr = ng = nb = (uint32_t)(na * 0.85);
            }
            // Cairo's premultiplied format demands that no colour component exceeds alpha; this
            // holds the rule if the factors above are changed.
            if (nr > na) nr = na;
            if (ng > na) ng = na;
            if (nb > na) nb = na;
            dst[y * ts + x] = (na << 24) | (nr << 16) | (ng << 8) | nb;
        }
    }
    // The parts, each pixel of the picture in exactly one slot.
    std::vector<Cell> cells = Cells(t.parts);
    std::vector<Slot> slots = Slots(t.parts);
    for (int y = 0; y < kPic; ++y) {
        for (int x = 0; x < kPic; ++x) {
            int part = PartOf(t.parts, x, y, seed);
            const Cell& c = cells[part];
            const Slot& s = slots[part];
            // Position within the slot. A pixel that the wave pushed left of its cell uses the
            // margin: x = 89 in a cell starting at 90 gives 89 - 90 + 12 = 11.
            int sx = x - c.x0 + kMargin, sy = y - c.y0 + kMargin;
            // Catches a wave that is too tall for the margin, or cells and part numbers that
            // disagree. Without it the copy would run into a neighbouring slot or out of the
            // texture.
            if (sx < 0 || sy < 0 || sx >= s.w || sy >= s.h) {
                std::fprintf(stderr, "datagen: %s part %d leaves its slot\n", t.sprite, part + 1);
                return false;
            }
            dst[(s.y + sy) * ts + s.x + sx] = src[y * ps + x];
        }
    }
    // Tells cairo that the pixels were changed behind its back; needed before the surface is
    // saved.
    cairo_surface_mark_dirty(tex.surface());
    // The same path, with backslashes, is written to the resource script in Artefacts, so a change
    // of folder has to be made in both.
    return tex.Save(ctx.Out(std::string("Art/Artefact/") + t.sprite + ".png"));
}

// Draws all the treasures and collects the text of both files in memory, writing them only at the
// end. If a treasure fails, neither text file is written, though textures saved before it stay on
// disk.
bool Artefacts(const GenContext& ctx) {
    std::string res =
        "; The artefacts shown on the play panel: per treasure one texture with the dim picture\n"
        "; (drawn under the placed parts) and its parts. Written by the data generator\n"
        "; (tools/datagen/Artefacts.cpp) together with data\\Artefact\\artefact.xml.\n";
    // The number 25 is plain text here and does not follow the length of kTreasures.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- The artefacts of the 25 level stops, in stop order: the picture sprite and its panel\n"
        "     position, then the parts with their offsets from that position. Written by the data\n"
        "     generator (tools/datagen/Artefacts.cpp) together with the sprites. -->\n"
        "<world>\n<artefacts>\n";
    char line[512];
    int n = 0;
    for (const Treasure& t : kTreasures) {
        // Level numbers start at 1, as in PaintArtefact, so both get the same seed for a treasure.
        ++n;
        uint32_t seed = TreasureSeed(n);
        if (!DrawTreasure(ctx, t, seed)) return false;
        // The first sprite is the ghost at the texture's origin, with its hot spot at the centre
        // (90, 90), so that the part offsets can count from there. The buffer holds 512 characters
        // and snprintf cuts off longer text, so names and descriptions have to stay short.
        std::snprintf(line, sizeof line,
                      "\nTexture %s { filename=data\\Art\\Artefact\\%s.png resgroup=%d }\n"
                      "Sprite %s { texture=%s rect=0,0,%d,%d hotspot=%d,%d resgroup=%d }\n",
                      t.sprite, t.sprite, kResGroup, t.sprite, t.sprite, kPic, kPic, kPic / 2, kPic / 2, kResGroup);
        res += line;
        std::snprintf(line, sizeof line, "  <!-- %d: %s -->\n  <artefact sprite=\"%s\" x=\"%d\" y=\"%d\">\n", n, t.what,
                      t.sprite, kPanelX, kPanelY);
        xml += line;
        std::vector<Slot> slots = Slots(t.parts);
        // For ArtSceptre with 8 parts, i = 5 is the second part of the bottom row: sprite
        // ArtSceptre6 with rect 262,116,69,114 and hot spot 34,57, placed at offset -23, 45.
        for (size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            std::snprintf(line, sizeof line, "Sprite %s%d { texture=%s rect=%d,%d,%d,%d hotspot=%d,%d resgroup=%d }\n",
                          t.sprite, (int)i + 1, t.sprite, s.x, s.y, s.w, s.h, s.hx, s.hy, kResGroup);
            res += line;
            std::snprintf(line, sizeof line, "    <part><texture>%s%d</texture><x>%d</x><y>%d</y></part>\n", t.sprite,
                          (int)i + 1, s.offX, s.offY);
            xml += line;
        }
        xml += "  </artefact>\n";
    }
    xml += "</artefacts>\n</world>\n";
    // The artefacts file is written only if the resource script was, and the result is true only
    // when both succeed.
    return WriteWholeFile(ctx.Out("Resource/artefacts.res"), res) && WriteWholeFile(ctx.Out("Artefact/artefact.xml"), xml);
}

REGISTER_GEN("artefacts", Artefacts);

}  // namespace

int ArtefactCount()
{
    // Taken from the table, so a new row there raises the valid range of PaintArtefact as well.
    return (int)(sizeof kTreasures / sizeof kTreasures[0]);
}

bool PaintArtefact(int n, Surface& pic)
{
    // A surface that is too small is refused as well, before anything is drawn. A larger one is
    // accepted and painted in its top left 180 x 180 corner.
    if (n < 1 || n > ArtefactCount() || pic.width() < kPic || pic.height() < kPic) return false;
    const Treasure& t = kTreasures[n - 1];
    // Draws the whole picture without cuts or ghost. The surface is not cleared first, so old
    // content stays visible at the rounded corners.
    Plaque(pic.cr(), t.plaque, TreasureSeed(n));
    cairo_save(pic.cr());
    t.paint(pic.cr());
    cairo_restore(pic.cr());
    return true;
}
