// The match-3 tiles: eight sea things, each with its own outline as well as
// its own colour, drawn in a 64 x 64 square with a soft shadow.
#include <cctype>
#include <cmath>
#include <string>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

const Rgba kLine = Hex(0x0A0E1C, 0.95);

void Pearl64(cairo_t* cr)
{
    // A pink pearl resting in a little open clam.
    cairo_move_to(cr, 8, 40);
    cairo_curve_to(cr, 12, 60, 52, 60, 56, 40);
    cairo_curve_to(cr, 44, 46, 20, 46, 8, 40);
    cairo_close_path(cr);
    // The stroke below traces the same path, so FillWith has to leave it in place; only then does
    // the fill get its outline.
    FillWith(cr, Linear(0, 40, 0, 58, {{0, Hex(0xC9A6E8)}, {1, Hex(0x6A3F9A)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // cairo_arc first draws a line from the current point if there is one; the stroke above
    // emptied the path, so the circle stands alone.
    cairo_arc(cr, 32, 29, 18, 0, 2 * M_PI);
    // The light spot sits up and to the left of the centre, while the outer circle matches the
    // arc, so the darkest stop falls on the rim.
    FillWith(cr, RadialAt(25, 21, 2, 32, 29, 18,
                          {{0, Hex(0xFFFFFF)}, {0.35, Hex(0xFFE4F0)}, {0.8, Hex(0xE9A8C8)}, {1, Hex(0xB06A90)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Ellipse(cr, 25, 21, 6, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
}

void Shell64(cairo_t* cr)
{
    Shell(cr, 32, 31, 54, 0, Hex(0xF39A3C));
}

void Star64(cairo_t* cr)
{
    Starfish(cr, 32, 33, 27, 0.0, Hex(0xF7C531));
}

void Fish64(cairo_t* cr)
{
    const Rgba blue = Hex(0x3C8DEB);
    // Tail.
    cairo_move_to(cr, 44, 32);
    cairo_line_to(cr, 60, 18);
    cairo_curve_to(cr, 56, 28, 56, 36, 60, 46);
    cairo_close_path(cr);
    FillWith(cr, Linear(44, 0, 60, 0, {{0, blue}, {1, Darken(blue, 0.4)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Body.
    Ellipse(cr, 28, 32, 22, 15);
    FillWith(cr, Linear(0, 17, 0, 47, {{0, Lighten(blue, 0.45)}, {0.55, blue}, {1, Darken(blue, 0.35)}}));
    SetColor(cr, kLine);
    cairo_stroke(cr);
    // Stripes and fin.
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.85);
    // Both stripes go into one path and are stroked together. They run from y 19 to 45, inside the
    // body, which spans about 17.6 to 46.4 at x 34.
    for (double x : {26.0, 34.0}) {
        cairo_move_to(cr, x, 19);
        cairo_curve_to(cr, x + 3, 28, x + 3, 36, x, 45);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 24, 18);
    cairo_curve_to(cr, 28, 8, 36, 8, 40, 20);
    cairo_close_path(cr);
    FillStroke(cr, Darken(blue, 0.2), kLine, 2);
    // Eye.
    cairo_arc(cr, 15, 29, 4.2, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xFFFFFF), kLine, 1.5);
    cairo_arc(cr, 14.2, 29, 2, 0, 2 * M_PI);
    SetColor(cr, kLine);
    cairo_fill(cr);
}

void Urchin64(cairo_t* cr)
{
    const Rgba purple = Hex(0x8E4BD6);
    Star(cr, 32, 32, 18, 29, 16, 0.08);
    FillWith(cr, Radial(32, 32, 10, 29, {{0, purple}, {1, Darken(purple, 0.45)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.8);
    // Mitred corners keep the spikes sharp; round joins would blunt them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    cairo_arc(cr, 32, 32, 17, 0, 2 * M_PI);
    FillWith(cr, RadialAt(26, 26, 2, 32, 32, 17, {{0, Lighten(purple, 0.6)}, {0.6, purple}, {1, Darken(purple, 0.3)}}));
    SetColor(cr, kLine);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        cairo_arc(cr, 32 + 9 * std::cos(a), 32 + 9 * std::sin(a), 1.6, 0, 2 * M_PI);
        SetColor(cr, Lighten(purple, 0.7));
        cairo_fill(cr);
    }
}

void Crystal64(cairo_t* cr)
{
    std::vector<Pt> hex;
    for (int i = 0; i < 6; ++i) {
        // Corners come every 60 degrees: i = 0 gives (58, 32) and i = 3 gives (6, 32), so the gem
        // has points at left and right and flat edges at top and bottom.
        double a = i * M_PI / 3;
        hex.push_back(Pt{32 + 26 * std::cos(a), 32 + 24 * std::sin(a)});
    }
    Gem(cr, hex, 32, 32, 0.5, Hex(0x2FCB6A));
}

void Jelly64(cairo_t* cr)
{
    const Rgba pink = Hex(0xF06BB5);
    // Tentacles.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        double x = 18 + i * 7;
        cairo_move_to(cr, x, 34);
        cairo_curve_to(cr, x - 5, 42, x + 5, 50, x - 2, 60);
    }
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 4.4);
    // Keeping the path lets the narrower pink stroke run over the dark one: 4.4 less 2.2 leaves a
    // dark edge of 1.1 on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, Lighten(pink, 0.35));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Bell.
    cairo_move_to(cr, 8, 36);
    cairo_curve_to(cr, 6, 6, 58, 6, 56, 36);
    for (int i = 0; i < 6; ++i) {
        // Six scallops go right to left, from 56 to 48 first and 16 to 8 last, which ends at the
        // bell's starting point (8, 36).
        double x0 = 56 - i * 8;
        cairo_curve_to(cr, x0 - 2, 41, x0 - 6, 41, x0 - 8, 36);
    }
    cairo_close_path(cr);
    FillWith(cr, RadialAt(24, 16, 2, 32, 26, 28, {{0, Hex(0xFFE0F2)}, {0.5, pink}, {1, Darken(pink, 0.35)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Ellipse(cr, 23, 18, 6, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

void Conch64(cairo_t* cr)
{
    const Rgba red = Hex(0xE2473A);
    // A snail shell: a round whorl with its spiral, and a pointed lip.
    cairo_move_to(cr, 12, 52);
    cairo_curve_to(cr, 20, 54, 40, 58, 58, 50);
    cairo_curve_to(cr, 52, 46, 48, 44, 46, 40);
    cairo_close_path(cr);
    FillStroke(cr, Hex(0xF2C6A0), kLine, 2.2);
    cairo_arc(cr, 30, 32, 21, 0, 2 * M_PI);
    FillWith(cr, RadialAt(22, 22, 2, 30, 32, 21, {{0, Lighten(red, 0.55)}, {0.6, red}, {1, Darken(red, 0.45)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Spiral.
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
        // The angle runs through 1.3 turns while the radius shrinks from 17 to about 1.8, so the
        // line starts at (13, 32) and winds inwards without reaching the centre.
        double t = i / 60.0 * 2.6 * M_PI;
        double r = 17 * (1 - t / (2.9 * M_PI));
        double x = 30 + r * std::cos(t + M_PI), y = 32 + r * std::sin(t + M_PI);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    SetColor(cr, Darken(red, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 22, 22, 5, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

struct Unit {
    const char* name;
    void (*draw)(cairo_t*);
};

// The names are the level files' `texture` values and the resource names.
const Unit kUnits[] = {
    {"UnitPearl", Pearl64}, {"UnitShell", Shell64},     {"UnitStar", Star64},   {"UnitFish", Fish64},
    {"UnitUrchin", Urchin64}, {"UnitCrystal", Crystal64}, {"UnitJelly", Jelly64}, {"UnitConch", Conch64},
};

// Draws each tile on its own surface, lays it over a blurred shadow and saves it; the first failed
// save stops the run, leaving earlier files in place.
bool GenUnits(const GenContext& ctx)
{
    for (const Unit& u : kUnits) {
        // Drawn a little smaller than the square: tiles sit 50 px apart and
        // must not reach into their neighbours.
        Surface shape(64, 64);
        cairo_translate(shape.cr(), 32, 32);
        // Scaling between the two shifts keeps (32, 32) fixed: x = 8 lands on 12.8 and 56 on 51.2.
        // Line widths shrink as well, 2.2 to 1.76.
        cairo_scale(shape.cr(), 0.8, 0.8);
        cairo_translate(shape.cr(), -32, -32);
        u.draw(shape.cr());
        Surface s(64, 64);
        // Soft shadow below and to the right, then the tile itself.
        Surface shadow(64, 64);
        cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.55);
        // The mask takes only the tile's alpha, so the shadow is black whatever the tile's
        // colours, and faint where the tile is faint.
        cairo_mask_surface(shadow.cr(), shape.surface(), 1.5, 2.5);
        shadow.Blur(2);
        s.Blit(shadow, 0, 0);
        s.Blit(shape, 0, 0);
        std::string file = u.name;
        // UnitPearl becomes unitpearl.png. The cast matters because tolower is undefined for
        // negative char values.
        for (char& c : file)
            c = (char)std::tolower((unsigned char)c);
        if (!s.Save(ctx.Out("Art/Units/" + file + ".png")))
            return false;
    }
    return true;
}

}  // namespace

REGISTER_GEN("units", GenUnits);
