// Match-3 board art: the cell, its border band and corner pearl, the selection
// marker, the chain, the chest shut and open, the crab's path pieces, the
// stones, and the burst sparks with their one-shot preset.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Draw.h"
#include "Gen.h"
#include "Psi.h"

using namespace draw;

namespace {

// Draws the small pictures of the match-3 board one after another, then writes a single particle
// preset. The steps are chained with &&, so the first failed save skips the rest and fails the
// module. Each picture has its own Surface, and the steps share only two colours and the path
// helpers, so one can be changed without disturbing another. Within a picture order counts: later
// paint covers earlier paint, and the current path, colour, line width and dash stay set on the
// context until something replaces them.
const Rgba kGold = Hex(0xE8B64C);
const Rgba kInk = Hex(0x06142A);

// Keeps the folder in one place for all the pictures here; ctx.Out makes it if needed.
std::string Out(const GenContext& ctx, const std::string& file)
{
    return ctx.Out("Art/Board/" + file);
}

// The square under every tile: dark glass that lets the background through.
bool Cell(const GenContext& ctx)
{
    Surface s(50, 50);
    cairo_t* cr = s.cr();
    // Leaves a clear margin of 1 px, so two neighbouring cells show a 2 px gap between their
    // glass.
    RoundedRect(cr, 1, 1, 48, 48, 7);
    FillWith(cr, Linear(0, 1, 0, 49, {{0, Hex(0x1C5A78, 0.55)}, {1, Hex(0x071E33, 0.65)}}));
    // FillWith leaves the path in place, as the strokes after it elsewhere rely on; without this
    // the whole square would be stroked along with the bevel.
    cairo_new_path(cr);
    Glow(cr, 25, 25, 26, Hex(0x4FB8D0, 0.12));
    // Bevel: light on the top and left, dark on the bottom and right.
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 2.5, 44);
    cairo_line_to(cr, 2.5, 9);
    // Runs from (2.5, 9) to (9, 2.5), exactly where the two straight lines end, so the bevel bends
    // round the corner without a kink.
    cairo_arc(cr, 9, 9, 6.5, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, 44, 2.5);
    cairo_set_source_rgba(cr, 0.7, 0.95, 1, 0.28);
    cairo_stroke(cr);
    cairo_move_to(cr, 47.5, 6);
    cairo_line_to(cr, 47.5, 41);
    // The same for the opposite corner, from (47.5, 41) to (41, 47.5).
    cairo_arc(cr, 41, 41, 6.5, 0, 0.5 * M_PI);
    cairo_line_to(cr, 6, 47.5);
    cairo_set_source_rgba(cr, 0, 0, 0.05, 0.45);
    cairo_stroke(cr);
    return s.Save(Out(ctx, "cell.png"));
}

// One side of the board's frame: an 11 x 50 band, its outer edge at x 0 and the
// cell at x 11. The game turns it for the other sides, so it is even along its length.
bool CellBorder(const GenContext& ctx)
{
    Surface s(11, 50);
    cairo_t* cr = s.cr();
    cairo_rectangle(cr, 0, 0, 11, 50);
    // The colour changes only across the width, so bands laid end to end show no seam. The dark
    // outer line is about 1.5 px, the brightest gold lies near x 5, and the last 1.1 px fade out
    // towards the cell.
    FillWith(cr, Linear(0, 0, 11, 0,
                        {{0, kInk}, {0.14, kInk}, {0.2, Darken(kGold, 0.3)}, {0.45, Lighten(kGold, 0.45)},
                         {0.75, kGold}, {0.85, Darken(kGold, 0.35)}, {0.9, Hex(0x7FE0F0, 0.8)}, {1, Hex(0x7FE0F0, 0.0)}}));
    cairo_new_path(cr);
    return s.Save(Out(ctx, "cellborder.png"));
}

// Where bands meet, round or in a concave bend, an 11 x 11 pearl covers the join.
bool CellCorner(const GenContext& ctx)
{
    Surface s(11, 11);
    Pearl(s.cr(), 5.5, 5.5, 5.2, Hex(0xF6EEDF));
    return s.Save(Out(ctx, "cellcorner.png"));
}

bool CellSelect(const GenContext& ctx)
{
    Surface s(50, 50);
    cairo_t* cr = s.cr();
    RoundedRect(cr, 2, 2, 46, 46, 8);
    // The tint gathers in the corners and leaves the tile clear: the middle of a side is 23 px
    // out, or 0.58 of the way from radius 8 to 34, where alpha is only about 0.1.
    FillWith(cr, Radial(25, 25, 8, 34, {{0, Hex(0xFFFFFF, 0.0)}, {0.7, Hex(0xFFF3B0, 0.12)}, {1, Hex(0xFFE070, 0.35)}}));
    cairo_set_source_rgba(cr, 0.1, 0.05, 0, 0.7);
    cairo_set_line_width(cr, 4.5);
    // Keeps the path for the gold stroke; 4.5 under 2.5 leaves 1 px of dark on both sides of it.
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, 2, 0, 48, {{0, Hex(0xFFF6C8)}, {0.5, Hex(0xFFD54A)}, {1, Hex(0xE89A20)}}), 2.5);
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the high bit the row: 0 is (6, 6), 1 is (44, 6), 2
        // is (6, 44) and 3 is (44, 44).
        double x = (i % 2) ? 44 : 6, y = (i / 2) ? 44 : 6;
        Sparkle(cr, x, y, 5, 0.9);
    }
    return s.Save(Out(ctx, "cellselect.png"));
}

// Chain links across the cell's diagonal; the second chain is the same turned a quarter.
bool Chain(const GenContext& ctx)
{
    Surface s(50, 50);
    cairo_t* cr = s.cr();
    cairo_save(cr);
    cairo_translate(cr, 25, 25);
    // Turns the x axis to run from bottom left to top right, so the links can be laid out along a
    // plain horizontal line.
    cairo_rotate(cr, -M_PI / 4);
    const Rgba steel = Hex(0xB8C4CC);
    // Links are centred from -33 to 33, while half the diagonal is about 35. The end links
    // therefore run past the corners and are cut off by the edge of the picture.
    for (int i = -3; i <= 3; ++i) {
        double x = i * 11.0;
        // Compared with 0 because -3 % 2 is -1 in C++; a test for 1 would miss the odd links on
        // the negative side.
        bool flat = (i % 2) != 0;
        cairo_new_path(cr);
        if (flat) {
            RoundedRect(cr, x - 8, -2.8, 16, 5.6, 2.8);
            FillStroke(cr, Darken(steel, 0.25), Hex(0x1A2026), 1.5);
        } else {
            Ellipse(cr, x, 0, 8.5, 6.5);
            Ellipse(cr, x, 0, 4.5, 2.4);
            // With both ellipses in one path this rule makes the inner one a hole. The stroke
            // below then inks the outer rim and the hole together.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            FillWith(cr, Linear(x, -5, x, 5, {{0, Lighten(steel, 0.6)}, {0.5, steel}, {1, Darken(steel, 0.5)}}));
            SetColor(cr, Hex(0x1A2026));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            // Put back so that the next link is filled by the normal rule.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }
    cairo_restore(cr);
    return s.Save(Out(ctx, "chain.png"));
}

// The box is the same in both pictures; only the lid and what lies above the rim differ.
void ChestBody(cairo_t* cr, bool open)
{
    const Rgba wood = Hex(0x8A4B1E);
    // Box.
    RoundedRect(cr, 9, 30, 46, 26, 3);
    FillWith(cr, Linear(0, 30, 0, 56, {{0, Lighten(wood, 0.15)}, {1, Darken(wood, 0.45)}}));
    SetColor(cr, Hex(0x2A1205));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Planks.
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.15, 0.06, 0.02, 0.5);
    for (double y : {38.5, 46.5}) {
        cairo_move_to(cr, 10, y);
        cairo_line_to(cr, 54, y);
    }
    cairo_stroke(cr);
    // Gold bands.
    for (double x : {14.0, 46.0}) {
        // The lid's bands use the same two x values, so the straps run on from box to lid. Change
        // them together.
        cairo_rectangle(cr, x, 30, 4.5, 26);
        FillWith(cr, Linear(x, 0, x + 4.5, 0, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.3)}}));
        SetColor(cr, Hex(0x3A2405));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    if (!open) {
        // Lid, rounded on top.
        cairo_move_to(cr, 8, 31);
        // The lid reaches from 8 to 56 and so overhangs the box by 1 px on each side.
        cairo_line_to(cr, 8, 22);
        // A curve with ends at y 22 and controls at y 9 peaks at 0.25 * 22 + 0.75 * 9 = 12.25,
        // which is why the gradient starts at 12.
        cairo_curve_to(cr, 8, 9, 56, 9, 56, 22);
        cairo_line_to(cr, 56, 31);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, 12, 0, 31, {{0, Lighten(wood, 0.3)}, {1, Darken(wood, 0.2)}}));
        SetColor(cr, Hex(0x2A1205));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        for (double x : {14.0, 46.0}) {
            cairo_rectangle(cr, x, 13.5, 4.5, 17.5);
            FillWith(cr, Linear(x, 0, x + 4.5, 0, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.3)}}));
            cairo_new_path(cr);
        }
        // Lock plate.
        RoundedRect(cr, 27, 26, 10, 12, 2);
        FillStroke(cr, kGold, Hex(0x3A2405), 1.2);
        // Round hole and slot share one path and one fill, giving a single keyhole shape.
        cairo_arc(cr, 32, 31, 1.6, 0, 2 * M_PI);
        cairo_rectangle(cr, 31.3, 31, 1.4, 4);
        SetColor(cr, Hex(0x1A0E02));
        cairo_fill(cr);
    } else {
        // Lid thrown back, and the hoard inside.
        cairo_move_to(cr, 10, 30);
        // The lid is wider at the top, 6 to 58, than at the hinge, 10 to 54, which makes it look
        // tipped back.
        cairo_line_to(cr, 6, 12);
        cairo_curve_to(cr, 12, 2, 52, 2, 58, 12);
        cairo_line_to(cr, 54, 30);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, 4, 0, 30, {{0, Darken(wood, 0.55)}, {1, Darken(wood, 0.2)}}));
        SetColor(cr, Hex(0x2A1205));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        Glow(cr, 32, 28, 26, Hex(0xFFE27A, 0.75));
        // A fixed seed gives the same heap on each run. Coins take a third number for their shade
        // and pearls don't, so changing the pearl test also moves the pieces after it.
        Rand rnd(77);
        for (int i = 0; i < 14; ++i) {
            double x = rnd.Uniform(14, 50), y = rnd.Uniform(22, 31);
            // Pieces 3, 7 and 11 become pearls and the other eleven are coins.
            if (i % 4 == 3) {
                Pearl(cr, x, y, 3.2, Hex(0xF6EEDF));
            } else {
                Ellipse(cr, x, y, 4, 2.6);
                FillStroke(cr, Lighten(kGold, rnd.Uniform(0, 0.4)), Hex(0x5A3A05), 0.9);
            }
        }
        Sparkle(cr, 24, 20, 6, 1.0);
        Sparkle(cr, 42, 24, 4.5, 0.9);
    }
}

bool Chests(const GenContext& ctx)
{
    // 0 is the shut chest and 1 the open one; a failed first save leaves the second undrawn.
    for (int open = 0; open < 2; ++open) {
        Surface s(64, 64);
        ChestBody(s.cr(), open != 0);
        if (!s.Save(Out(ctx, open ? "chestopen.png" : "chest.png")))
            return false;
    }
    return true;
}

// The crab's path: a band of pale sand with a dotted trail of footprints.
// At angle 0 "PathDirect" runs top to bottom, "PathTurn" joins the bottom and
// the left side, and "PathPoint" is the start, leaving to the left.
void PathStroke(cairo_t* cr)
{
    // Butt ends stop exactly where the path stops, without adding half the line width beyond it.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Each cairo_stroke uses up the path, so a copy is put back for the second and third stroke.
    // The copy belongs to this function and is destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    SetColor(cr, Hex(0x5A4A22, 0.9));
    // 16 under 12 leaves an edge of 2 px along both sides of the sand.
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    SetColor(cr, Hex(0xF2DEA0));
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    // Round caps add 1.25 px to each end of a dash, so 2.5 on and 5 off shows as 5 px marks with
    // 2.5 px gaps.
    const double dash[] = {2.5, 5.0};
    cairo_set_dash(cr, dash, 2, 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Hex(0x9A7A38, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The dash belongs to the context, so without this the ring round the path's start would come
    // out dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_path_destroy(path);
}

bool PathPieces(const GenContext& ctx)
{
    {
        Surface s(50, 50);
        cairo_move_to(s.cr(), 25, 0);
        cairo_line_to(s.cr(), 25, 50);
        PathStroke(s.cr());
        if (!s.Save(Out(ctx, "pathdirect.png")))
            return false;
    }
    {
        Surface s(50, 50);
        // A quarter circle about the bottom left corner, from (25, 50) to (0, 25), so it meets the
        // straight piece at the middle of an edge. cairo_arc with the same angles would go the
        // long way round.
        cairo_arc_negative(s.cr(), 0, 50, 25, 0, -M_PI / 2);
        PathStroke(s.cr());
        if (!s.Save(Out(ctx, "pathturn.png")))
            return false;
    }
    Surface s(50, 50);
    cairo_t* cr = s.cr();
    cairo_move_to(cr, 25, 25);
    cairo_line_to(cr, 0, 25);
    PathStroke(cr);
    // Painted after the band, so the circle hides its blunt end at the centre.
    cairo_arc(cr, 25, 25, 11, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xF2DEA0), Hex(0x5A4A22, 0.9), 2);
    // A small claw print in the start circle.
    cairo_arc(cr, 25, 25, 5, 0, 2 * M_PI);
    SetColor(cr, Hex(0xD9583A));
    cairo_fill(cr);
    return s.Save(Out(ctx, "pathpoint.png"));
}

// Stones lie under the tiles; what shows is mostly their rim, so each kind has
// its own rim colour and surface.
struct StoneKind {
    const char* name;
    uint32_t color;
    int pattern;  // 0 sand grains, 1 cracks, 2 pores, 3 facets, 4 moss, 5 engraved shell
};

const StoneKind kStones[] = {
    {"StoneSand", 0xD8C08A, 0}, {"StoneRock", 0x8C9096, 1}, {"StoneCoral", 0xE58A8A, 2},
    {"StoneIce", 0xA8E4F4, 3},  {"StoneMoss", 0x6FA860, 4}, {"StoneGold", 0xE8B64C, 5},
};

std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

bool Stones(const GenContext& ctx)
{
    // Raised before each use, so the stones get 501 to 506 in table order. Putting a new kind in
    // the middle changes the texture of those behind it.
    uint32_t seed = 500;
    for (const StoneKind& k : kStones) {
        Surface s(50, 50);
        cairo_t* cr = s.cr();
        Rgba base = Hex(k.color);
        RoundedRect(cr, 1.5, 1.5, 47, 47, 9);
        FillWith(cr, RadialAt(16, 14, 2, 25, 25, 36, {{0, Lighten(base, 0.35)}, {0.6, base}, {1, Darken(base, 0.45)}}));
        cairo_save(cr);
        cairo_clip_preserve(cr);
        Rand rnd(++seed);
        switch (k.pattern) {
        case 0:
            for (int i = 0; i < 70; ++i) {
                cairo_arc(cr, rnd.Uniform(2, 48), rnd.Uniform(2, 48), rnd.Uniform(0.5, 1.3), 0, 2 * M_PI);
                SetColor(cr, rnd.Int(0, 1) ? Darken(base, 0.35) : Lighten(base, 0.4));
                cairo_fill(cr);
            }
            break;
        case 1: {
            cairo_set_line_width(cr, 1.3);
            SetColor(cr, Darken(base, 0.6));
            for (int i = 0; i < 4; ++i) {
                double x = rnd.Uniform(5, 45), y = rnd.Uniform(5, 45);
                cairo_move_to(cr, x, y);
                for (int j = 0; j < 4; ++j) {
                    // Each step starts from the last point and moves up to 9 px either way, so a
                    // crack wanders as one line.
                    x += rnd.Uniform(-9, 9);
                    y += rnd.Uniform(-9, 9);
                    cairo_line_to(cr, x, y);
                }
                cairo_stroke(cr);
            }
            break;
        }
        case 2:
            for (int i = 0; i < 16; ++i) {
                double x = rnd.Uniform(4, 46), y = rnd.Uniform(4, 46), r = rnd.Uniform(1.2, 3.0);
                cairo_arc(cr, x, y, r, 0, 2 * M_PI);
                SetColor(cr, Darken(base, 0.5));
                cairo_fill(cr);
                // The lighter spot sits down and to the right at 0.6 of the size: a pore of radius
                // 3 gets one of 1.8, leaving its dark side at the upper left.
                cairo_arc(cr, x + 0.6, y + 0.6, r * 0.6, 0, 2 * M_PI);
                SetColor(cr, Lighten(base, 0.3));
                cairo_fill(cr);
            }
            break;
        case 3:
            cairo_set_line_width(cr, 1.1);
            for (int i = 0; i < 6; ++i) {
                cairo_move_to(cr, rnd.Uniform(0, 50), 0);
                cairo_line_to(cr, rnd.Uniform(0, 50), 50);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
                cairo_stroke(cr);
            }
            // The corners lie on the lines x + y = 24 and x + y = 34, which makes an even slanting
            // gleam.
            cairo_move_to(cr, 4, 20);
            cairo_line_to(cr, 20, 4);
            cairo_line_to(cr, 30, 4);
            cairo_line_to(cr, 4, 30);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_fill(cr);
            break;
        case 4:
            for (int i = 0; i < 9; ++i) {
                Ellipse(cr, rnd.Uniform(0, 50), rnd.Uniform(0, 50), rnd.Uniform(4, 10), rnd.Uniform(3, 7));
                // Only the green varies, and alpha 0.7 lets overlapping patches deepen.
                SetColor(cr, Rgba{0.2, rnd.Uniform(0.45, 0.65), 0.2, 0.7});
                cairo_fill(cr);
            }
            break;
        // Takes pattern 5 and any number without a case of its own.
        default:
            Shell(cr, 25, 25, 30, M_PI, Darken(base, 0.1));
            cairo_arc(cr, 25, 25, 20, 0, 2 * M_PI);
            cairo_set_line_width(cr, 1.2);
            SetColor(cr, Darken(base, 0.5));
            cairo_stroke(cr);
            break;
        }
        cairo_restore(cr);
        SetColor(cr, Darken(base, 0.75));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        RoundedRect(cr, 4, 4, 42, 42, 7);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        if (!s.Save(Out(ctx, Lower(k.name) + ".png")))
            return false;
    }
    return true;
}

bool Sparks(const GenContext& ctx)
{
    // Part03: a soft five-pointed star for the crab's path trail.
    {
        Surface s(24, 24);
        Glow(s.cr(), 12, 12, 12, Rgba{1, 1, 1, 0.7});
        // Only lays the outline; the fill below paints it over the glow.
        Star(s.cr(), 12, 12, 5, 8, 3.5);
        cairo_set_source_rgba(s.cr(), 1, 1, 1, 0.95);
        cairo_fill(s.cr());
        if (!s.Save(Out(ctx, "part03.png")))
            return false;
    }
    // Part08: a chip of stone.
    {
        Surface s(16, 16);
        cairo_t* cr = s.cr();
        PolyPath(cr, {{3, 5}, {8, 1.5}, {14, 4}, {13.5, 11}, {8, 14.5}, {2, 11.5}});
        FillWith(cr, Linear(2, 2, 14, 14, {{0, Hex(0xE6DCC0)}, {0.5, Hex(0xA89C80)}, {1, Hex(0x5E5646)}}));
        SetColor(cr, Hex(0x2A261E));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        if (!s.Save(Out(ctx, "part08.png")))
            return false;
    }
    // Part09: a bright spark of broken chain.
    Surface s(16, 16);
    Glow(s.cr(), 8, 8, 8, Rgba{1, 1, 0.9, 0.8});
    Sparkle(s.cr(), 8, 8, 7.5, 1.0);
    return s.Save(Out(ctx, "part09.png"));
}

bool Presets(const GenContext& ctx)
{
    // A one-shot burst: about fifty pieces thrown out and falling.
    PsiPreset p;
    // 600 a second over 0.08 seconds comes to 48 pieces. Change either value and the size of the
    // burst changes with it.
    p.emission = 600;
    p.lifetime = 0.08f;
    p.lifeMin = 0.5f;
    p.lifeMax = 0.9f;
    // About 2 pi, a full circle, so pieces fly out in every direction.
    p.spread = 6.28f;
    p.speedMin = 60;
    p.speedMax = 190;
    p.gravityMin = 250;
    p.gravityMax = 420;
    p.sizeStart = 1.0f;
    p.sizeEnd = 0.4f;
    p.sizeVar = 0.3f;
    p.spinStart = 2.0f;
    p.spinEnd = 6.0f;
    p.spinVar = 0.5f;
    // Only the last of the four values differs, falling from 1 to 0, so pieces fade out while
    // their colour stays.
    float cs[4] = {1, 1, 1, 1}, ce[4] = {1, 1, 1, 0};
    std::copy(cs, cs + 4, p.colStart);
    std::copy(ce, ce + 4, p.colEnd);
    return WritePsi(ctx.Out("Particle/piece_expl.psi"), p);
}

bool GenBoard(const GenContext& ctx)
{
    // Runs from left to right and stops at the first false; pictures written before that stay on
    // disk.
    return Cell(ctx) && CellBorder(ctx) && CellCorner(ctx) && CellSelect(ctx) && Chain(ctx) && Chests(ctx) &&
           PathPieces(ctx) && Stones(ctx) && Sparks(ctx) && Presets(ctx);
}

}  // namespace

REGISTER_GEN("board", GenBoard);
