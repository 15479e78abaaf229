// The magic bar: the open and the shut shell under each button, the eight
// magic pictures with their dark charging silhouettes and their armed cursors,
// and what the magics throw about: flame, blast wave, meteorite, ice block,
// shards and embers, with the trail and sparkle presets.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "Draw.h"
#include "Gen.h"
#include "Psi.h"

using namespace draw;

namespace {

const Rgba kGold = Hex(0xE8B64C);
const Rgba kLine = Hex(0x0A0E1C, 0.95);

// Pictures of this generator go through here. The particle presets do not: they call ctx.Out with
// their own folder.
std::string Out(const GenContext& ctx, const std::string& file)
{
    return ctx.Out("Art/Magic/" + file);
}

// Strokes the current path and, as cairo_stroke does, clears it. Callers therefore rely on
// FillWith leaving the path in place, and a shape that is filled but not outlined has to be
// dropped with cairo_new_path. The width is in the current scale: under the 0.62 scale of the
// cursors, 2.2 becomes about 1.4 px. The line cap is not set here, so one chosen earlier stays in
// force.
void Outline(cairo_t* cr, double w = 2.2)
{
    SetColor(cr, kLine);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The eight pictures, each filling y 2..62 of a 64 x 64 square (the bar reveals
// them from y 62 upward as they charge).

void Hammer(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, -M_PI / 4);
    RoundedRect(cr, -4, -6, 8, 40, 3);
    FillWith(cr, Linear(-4, 0, 4, 0, {{0, Hex(0xC88A4A)}, {1, Hex(0x6A3A16)}}));
    Outline(cr);
    // The head ends at y -8 and the handle starts at -6. The 2 px between them are bridged only by
    // the two outlines, 1.1 px from each side, so a thinner outline would open a gap.
    RoundedRect(cr, -20, -28, 40, 20, 5);
    FillWith(cr, Linear(0, -28, 0, -8, {{0, Hex(0xD0D8E0)}, {0.5, Hex(0x8A96A4)}, {1, Hex(0x4A5460)}}));
    Outline(cr);
    for (double x : {-14.0, 10.0}) {
        cairo_rectangle(cr, x, -28, 4, 20);
        FillWith(cr, Linear(x, 0, x + 4, 0, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.3)}}));
        // The bands get no outline, so their path must be dropped by hand or it would become part
        // of the next shape.
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    // Drawn after the restore, so this position is in plain picture coordinates, where the turned
    // head is centred near (19, 19).
    Sparkle(cr, 18, 14, 6, 0.9);
}

void ClockPic(cairo_t* cr)
{
    cairo_arc(cr, 32, 34, 26, 0, 2 * M_PI);
    FillWith(cr, RadialAt(26, 26, 2, 32, 34, 26, {{0, Lighten(kGold, 0.6)}, {0.7, kGold}, {1, Darken(kGold, 0.5)}}));
    Outline(cr);
    cairo_arc(cr, 32, 34, 20, 0, 2 * M_PI);
    FillWith(cr, RadialAt(28, 30, 1, 32, 34, 20, {{0, Hex(0xFFFFFF)}, {1, Hex(0xB8E4F4)}}));
    Outline(cr, 1.5);
    for (int i = 0; i < 12; ++i) {
        // Every third mark starts at radius 13 and the others at 16, and they all end at 18, so
        // the quarter hours are 5 px long and the rest 2 px. The marks gather in one path that is
        // stroked once after the loop.
        double a = i * M_PI / 6, r0 = i % 3 ? 16 : 13;
        cairo_move_to(cr, 32 + r0 * std::cos(a), 34 + r0 * std::sin(a));
        cairo_line_to(cr, 32 + 18 * std::cos(a), 34 + 18 * std::sin(a));
    }
    Outline(cr, 1.5);
    // This cap outlives the function unless the caller saves the state. Pictures does so around
    // the cursor drawing, which keeps the ring's marks there square at the ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 32, 34);
    cairo_line_to(cr, 32, 20);
    cairo_move_to(cr, 32, 34);
    cairo_line_to(cr, 24, 40);
    Outline(cr, 2.6);
    // The arrow of time turning back.
    cairo_new_path(cr);
    // Runs counterclockwise over the top, from about (61, 25) to (22, 6), where the arrow head is
    // placed. Plain cairo_arc with the same angles would add a full turn to the end angle and
    // sweep the long way round below the clock.
    cairo_arc_negative(cr, 32, 34, 30, -0.3, -1.9);
    SetColor(cr, Hex(0x3FD0A0));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    PolyPath(cr, {{16, 2}, {6, 12}, {19, 14}});
    SetColor(cr, Hex(0x3FD0A0));
    // The fill has to preserve the path because Outline strokes it next.
    cairo_fill_preserve(cr);
    Outline(cr, 1.2);
}

// The tail goes first so that the rock covers its root. It fades to nothing toward the top right
// and has no outline, since a dark line would give the transparent end a hard edge.
void MeteorPic(cairo_t* cr)
{
    // Tail of fire toward the top right, the rock at the bottom left.
    cairo_move_to(cr, 14, 40);
    cairo_curve_to(cr, 26, 24, 44, 10, 62, 3);
    cairo_curve_to(cr, 52, 18, 44, 34, 30, 54);
    cairo_close_path(cr);
    FillWith(cr, Linear(60, 4, 20, 46, {{0, Hex(0xFFF0A0, 0.0)}, {0.4, Hex(0xFFC040, 0.9)}, {1, Hex(0xFF5A1E)}}));
    cairo_new_path(cr);
    PolyPath(cr, {{8, 44}, {14, 34}, {26, 32}, {34, 40}, {32, 54}, {20, 60}, {9, 55}});
    FillWith(cr, RadialAt(18, 40, 2, 20, 46, 16, {{0, Hex(0xB08A6A)}, {0.6, Hex(0x6A4A3A)}, {1, Hex(0x2A1A12)}}));
    Outline(cr);
    for (Pt c : {Pt{18, 44}, Pt{26, 50}, Pt{16, 53}}) {
        cairo_arc(cr, c.x, c.y, 2.2, 0, 2 * M_PI);
        SetColor(cr, Hex(0x3A2418));
        cairo_fill(cr);
    }
    // Added last, over both rock and tail, to soften the place where they meet.
    Glow(cr, 30, 38, 10, Hex(0xFFD060, 0.6));
}

void HarpPic(cairo_t* cr)
{
    // A lyre: two curved arms, a cross bar, strings.
    cairo_move_to(cr, 20, 58);
    cairo_curve_to(cr, 4, 40, 10, 14, 18, 6);
    cairo_curve_to(cr, 22, 14, 20, 24, 24, 30);
    cairo_move_to(cr, 44, 58);
    cairo_curve_to(cr, 60, 40, 54, 14, 46, 6);
    cairo_curve_to(cr, 42, 14, 44, 24, 40, 30);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Stroking clears the path, so the arms are copied to be stroked twice: 8 px dark, then 5 px
    // gold, leaving a 1.5 px rim. The copy belongs to this function and must be destroyed after
    // use.
    cairo_path_t* arms = cairo_copy_path(cr);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_append_path(cr, arms);
    SetColor(cr, kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_path_destroy(arms);
    RoundedRect(cr, 12, 10, 40, 6, 3);
    FillWith(cr, Linear(0, 10, 0, 16, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.3)}}));
    Outline(cr, 1.5);
    RoundedRect(cr, 16, 52, 32, 9, 4);
    FillWith(cr, Linear(0, 52, 0, 61, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.3)}}));
    Outline(cr, 1.5);
    // The strings stand at x 24, 28, 32, 36 and 40 and run from the cross bar's lower edge at 16
    // to the top of the base at 52. If either bar moves, these ends must move with it.
    for (int i = 0; i < 5; ++i) {
        double x = 24 + i * 4;
        cairo_move_to(cr, x, 16);
        cairo_line_to(cr, x, 52);
    }
    cairo_set_source_rgba(cr, 0.95, 0.95, 1, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Pearl(cr, 32, 13, 4, Hex(0xF6EEDF));
}

void SnowflakePic(cairo_t* cr)
{
    cairo_save(cr);
    cairo_translate(cr, 32, 32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // All six arms are stroked dark first and then all of them pale. Doing both passes arm by arm
    // would lay the dark edge of a later arm across the pale centre of the earlier ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 6; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * M_PI / 3);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -28);
            for (double d : {-12.0, -20.0}) {
                cairo_move_to(cr, 0, d);
                cairo_line_to(cr, -7, d - 7);
                cairo_move_to(cr, 0, d);
                cairo_line_to(cr, 7, d - 7);
            }
            // Points are transformed as they are added, so this undoes the rotation but keeps the
            // arm in the path. The six arms can then be stroked together after the loop.
            cairo_restore(cr);
        }
        if (pass == 0) {
            SetColor(cr, Hex(0x0A2A4A));
            cairo_set_line_width(cr, 6.5);
        } else {
            SetColor(cr, Hex(0xDDF6FF));
            cairo_set_line_width(cr, 3.5);
        }
        cairo_stroke(cr);
    }
    Polygon(cr, 0, 0, 6, 7, M_PI / 6);
    FillWith(cr, Radial(0, 0, 0, 7, {{0, Hex(0xFFFFFF)}, {1, Hex(0x7FD0F0)}}));
    Outline(cr, 1.5);
    cairo_restore(cr);
}

void FourPic(cairo_t* cr)
{
    // Four flames bursting from the centre, one each way.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, 0, -4);
        cairo_curve_to(cr, 8, -10, 9, -20, 0, -30);
        cairo_curve_to(cr, -9, -20, -8, -10, 0, -4);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, -30, 0, -4, {{0, Hex(0xFFF2A0)}, {0.5, Hex(0xFFA030)}, {1, Hex(0xE8401A)}}));
        Outline(cr, 1.8);
        cairo_restore(cr);
    }
    cairo_arc(cr, 32, 32, 7, 0, 2 * M_PI);
    FillWith(cr, Radial(32, 32, 0, 7, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFC040)}}));
    Outline(cr, 1.5);
}

void StarPic(cairo_t* cr)
{
    Glow(cr, 32, 33, 30, Hex(0xFFE070, 0.5));
    Star(cr, 32, 34, 5, 29, 12, 0);
    FillWith(cr, RadialAt(26, 26, 2, 32, 34, 29, {{0, Hex(0xFFFDE0)}, {0.5, Hex(0xFFD040)}, {1, Hex(0xE08A10)}}));
    Outline(cr);
    // A second, smaller star around the same centre lies over the first as a translucent
    // highlight.
    Star(cr, 32, 34, 5, 13, 6, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

void TridentPic(cairo_t* cr)
{
    cairo_save(cr);
    // Moving the origin to the centre, turning and moving back tilts the trident 22.5 degrees
    // clockwise about (32, 32), while the coordinates below stay those of the upright 64 x 64
    // picture.
    cairo_translate(cr, 32, 32);
    cairo_rotate(cr, M_PI / 8);
    cairo_translate(cr, -32, -32);
    // Shaft, cross piece, three prongs with barbs.
    cairo_rectangle(cr, 29.5, 24, 5, 38);
    FillWith(cr, Linear(29.5, 0, 34.5, 0, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.4)}}));
    Outline(cr, 1.6);
    cairo_move_to(cr, 14, 12);
    cairo_line_to(cr, 14, 24);
    cairo_curve_to(cr, 14, 30, 50, 30, 50, 24);
    cairo_line_to(cr, 50, 12);
    cairo_line_to(cr, 46, 16);
    cairo_line_to(cr, 46, 22);
    cairo_curve_to(cr, 40, 25, 24, 25, 18, 22);
    cairo_line_to(cr, 18, 16);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 12, 0, 30, {{0, Lighten(kGold, 0.5)}, {1, Darken(kGold, 0.35)}}));
    Outline(cr, 1.6);
    PolyPath(cr, {{29.5, 26}, {29.5, 8}, {27, 8}, {32, 1}, {37, 8}, {34.5, 8}, {34.5, 26}});
    FillWith(cr, Linear(0, 1, 0, 26, {{0, Lighten(kGold, 0.6)}, {1, Darken(kGold, 0.3)}}));
    Outline(cr, 1.6);
    // x is the left edge of a 4 px wide prong. For 14 the point spans 11.5 to 20.5 with its tip at
    // 16; for 46 it spans 43.5 to 52.5 with its tip at 48, which mirrors the first about x = 32.
    for (double x : {14.0, 46.0}) {
        PolyPath(cr, {{x, 13}, {x - 2.5, 13}, {x + 2, 4}, {x + 6.5, 13}, {x + 4, 13}});
        FillWith(cr, Linear(0, 4, 0, 13, {{0, Lighten(kGold, 0.6)}, {1, kGold}}));
        Outline(cr, 1.4);
    }
    cairo_restore(cr);
    Pearl(cr, 32, 58, 3.5, Hex(0x7FE0F0));
}

struct Magic {
    const char* name;
    // Called twice for each magic, once at full size and once under the cursor's scale. It must
    // therefore draw relative to the current matrix and never reset it.
    void (*draw)(cairo_t*);
};

const Magic kMagics[8] = {
    {"MagicHammer", Hammer}, {"MagicClock", ClockPic},         {"MagicMeteor", MeteorPic}, {"MagicHarp", HarpPic},
    {"MagicSnowflake", SnowflakePic}, {"MagicFour", FourPic}, {"MagicStar", StarPic},     {"MagicTrident", TridentPic},
};

// Lowercases the name and adds the extension, so "MagicHammerBlack" becomes
// "magichammerblack.png". The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
std::string FileOf(const std::string& name)
{
    std::string f = name;
    for (char& c : f)
        c = (char)std::tolower((unsigned char)c);
    return f + ".png";
}

// Writes three files for each magic: the picture, its silhouette made from the picture's alpha,
// and the cursor, which is drawn afresh and not scaled down from the finished pixels. It stops at
// the first file that cannot be saved, and those already written remain.
bool Pictures(const GenContext& ctx)
{
    for (int i = 0; i < 8; ++i) {
        const Magic& m = kMagics[i];
        Surface pic(64, 64);
        m.draw(pic.cr());
        if (!pic.Save(Out(ctx, FileOf(m.name))))
            return false;
        // The charging look: a dark silhouette of the picture with a faint rim.
        Surface black(64, 64);
        {
            Surface rim(64, 64);
            cairo_set_source_rgba(rim.cr(), 0.45, 0.75, 0.9, 0.9);
            // Only the alpha of the picture counts as a mask, so the result is its shape in one
            // flat colour. The blur then spreads that shape past the edge, and this spill is what
            // remains visible as the rim.
            cairo_mask_surface(rim.cr(), pic.surface(), 0, 0);
            rim.Blur(1);
            black.Blit(rim, 0, 0);
        }
        // The dark shape must come after the rim, since it covers the middle of it.
        cairo_set_source_rgba(black.cr(), 0.02, 0.06, 0.12, 0.92);
        cairo_mask_surface(black.cr(), pic.surface(), 0, 0);
        if (!black.Save(Out(ctx, FileOf(std::string(m.name) + "Black"))))
            return false;
        // The armed cursor: the picture, smaller, in a glowing aiming ring.
        Surface cur(64, 64);
        cairo_t* cr = cur.cr();
        Glow(cr, 32, 32, 32, Hex(0x9FF6FF, 0.45));
        cairo_save(cr);
        // Scales about the centre: the picture's range of y 2 to 62 shrinks to about 13 to 51,
        // which leaves it clear of the ring at radius 28.
        cairo_translate(cr, 32, 32);
        cairo_scale(cr, 0.62, 0.62);
        cairo_translate(cr, -32, -32);
        // The save and restore around this call do not cover the current path. A picture function
        // that left a path behind would have it joined to the ring's arc below.
        m.draw(cr);
        cairo_restore(cr);
        cairo_arc(cr, 32, 32, 28, 0, 2 * M_PI);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 4);
        // The same circle is stroked 4 px dark and then 2 px gold, which leaves a dark edge of 1
        // px on both sides.
        cairo_stroke_preserve(cr);
        SetColor(cr, Hex(0xFFE27A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Four short marks, right, bottom, left and top, cross the ring from radius 24 to 31, just
        // inside the picture's edge.
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2;
            cairo_move_to(cr, 32 + 24 * std::cos(a), 32 + 24 * std::sin(a));
            cairo_line_to(cr, 32 + 31 * std::cos(a), 32 + 31 * std::sin(a));
        }
        SetColor(cr, Hex(0xFFE27A));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        char file[32];
        std::snprintf(file, sizeof file, "magicmouse%d.png", i + 1);
        if (!cur.Save(Out(ctx, file)))
            return false;
    }
    return true;
}

// The shell behind an open magic, and the shut clam of a magic not yet won.
bool Shells(const GenContext& ctx)
{
    // 64 x 80: the buttons stand 65 px apart, so the shells must not be wider.
    const int w = 64, h = 80;
    {
        Surface s(w, h);
        cairo_t* cr = s.cr();
        Shell(cr, 32, 38, 61, 0, Hex(0x7FC8D8));
        // The disc is partly transparent, so the shell's ribs show through it faintly. Its path is
        // still there after the fill, and the gold stroke below uses it for the rim.
        cairo_arc(cr, 32, 40, 25, 0, 2 * M_PI);
        FillWith(cr, Radial(32, 40, 4, 25, {{0, Hex(0x0E3A58, 0.85)}, {1, Hex(0x061A30, 0.9)}}));
        SetColor(cr, kGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (!s.Save(Out(ctx, "magicshell.png")))
            return false;
    }
    Surface s(w, h);
    cairo_t* cr = s.cr();
    // Two halves pressed shut, ribbed, with a pearl of light in the seam.
    Ellipse(cr, 32, 42, 30, 30);
    FillWith(cr, RadialAt(24, 30, 3, 32, 42, 32, {{0, Hex(0xB8C4D0)}, {0.6, Hex(0x6A7A90)}, {1, Hex(0x2A3448)}}));
    Outline(cr, 2.4);
    cairo_save(cr);
    // The ellipse is added again because Outline has cleared it, this time as the clip for the
    // ribs.
    Ellipse(cr, 32, 42, 30, 30);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.2, 0.5);
    for (int i = -4; i <= 4; ++i) {
        // The ribs fan out from a point 4 px below the shell. The outer ones end at x -24 and 88,
        // far outside the picture, and it is the clip that trims them to the shell's edge.
        cairo_move_to(cr, 32, 76);
        cairo_line_to(cr, 32 + i * 14, 10);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The seam sags from y 44 at the ends to 48.5 in the middle, where the glow and the padlock
    // are centred. It is drawn after the restore, so the clip no longer cuts its ends.
    cairo_move_to(cr, 3, 44);
    cairo_curve_to(cr, 16, 50, 48, 50, 61, 44);
    Outline(cr, 2.6);
    Glow(cr, 32, 48, 8, Hex(0xFFF4C0, 0.7));
    // A small padlock on the seam.
    RoundedRect(cr, 26, 48, 12, 10, 2);
    FillWith(cr, Linear(0, 48, 0, 58, {{0, Lighten(kGold, 0.4)}, {1, Darken(kGold, 0.4)}}));
    Outline(cr, 1.3);
    cairo_arc(cr, 32, 48, 4, M_PI, 2 * M_PI);
    Outline(cr, 2.2);
    return s.Save(Out(ctx, "magicshellclose.png"));
}

bool Effects(const GenContext& ctx)
{
    // Flame of the four-way magic: moving right at angle 0, head on the right.
    {
        Surface s(48, 32);
        cairo_t* cr = s.cr();
        Glow(cr, 32, 16, 16, Hex(0xFFB040, 0.7));
        cairo_move_to(cr, 2, 16);
        cairo_curve_to(cr, 18, 8, 26, 3, 38, 5);
        // The control points lie beyond the 48 px width, but the curve itself only reaches x 47,
        // so the head is not cut off.
        cairo_curve_to(cr, 50, 8, 50, 24, 38, 27);
        cairo_curve_to(cr, 26, 29, 18, 24, 2, 16);
        cairo_close_path(cr);
        FillWith(cr, Linear(2, 0, 46, 0, {{0, Hex(0xE8401A, 0.0)}, {0.45, Hex(0xFF7A20)}, {0.8, Hex(0xFFD050)}, {1, Hex(0xFFF8D0)}}));
        // The flame has no outline, so its path is dropped before the bright core is added;
        // otherwise the core's fill would take in the whole flame.
        cairo_new_path(cr);
        Ellipse(cr, 37, 16, 7, 5);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.9);
        cairo_fill(cr);
        if (!s.Save(Out(ctx, "flame.png")))
            return false;
    }
    // Blast wave: a bright ring, added onto what lies below.
    {
        Surface s(128, 128);
        cairo_t* cr = s.cr();
        cairo_arc(cr, 64, 64, 63, 0, 2 * M_PI);
        // The ring is made by the gradient alone: it is brightest at 0.82 of the radius, about 52
        // px out, and back to zero alpha at 63. This keeps the edge of the disc from showing.
        FillWith(cr, Radial(64, 64, 0, 63,
                            {{0, Rgba{0.6, 0.9, 1, 0.0}}, {0.6, Rgba{0.6, 0.9, 1, 0.12}}, {0.82, Rgba{0.85, 1, 1, 0.9}},
                             {0.9, Rgba{0.6, 0.9, 1, 0.5}}, {1, Rgba{0.6, 0.9, 1, 0.0}}}));
        if (!s.Save(Out(ctx, "blastwave.png")))
            return false;
    }
    // Meteorite: a burning rock flying down to the left.
    {
        Surface s(32, 32);
        cairo_t* cr = s.cr();
        Glow(cr, 14, 18, 14, Hex(0xFF8A30, 0.8));
        cairo_move_to(cr, 10, 16);
        cairo_curve_to(cr, 18, 10, 24, 6, 31, 1);
        cairo_curve_to(cr, 28, 10, 24, 18, 18, 24);
        cairo_close_path(cr);
        FillWith(cr, Linear(31, 1, 12, 20, {{0, Hex(0xFFF0A0, 0.0)}, {1, Hex(0xFF6A20)}}));
        cairo_new_path(cr);
        PolyPath(cr, {{5, 18}, {9, 12}, {16, 12}, {20, 17}, {18, 25}, {11, 28}, {5, 25}});
        FillWith(cr, RadialAt(10, 16, 1, 12, 20, 10, {{0, Hex(0xB08A6A)}, {1, Hex(0x3A2418)}}));
        Outline(cr, 1.4);
        if (!s.Save(Out(ctx, "meteorite.png")))
            return false;
    }
    // Ice block over a frozen tile.
    {
        Surface s(50, 50);
        cairo_t* cr = s.cr();
        // The inset of 1.5 px leaves room for the stroke: half of 1.8 px outside the box still
        // ends at 0.6 and 49.4 within the 50 px picture.
        RoundedRect(cr, 1.5, 1.5, 47, 47, 6);
        FillWith(cr, Linear(0, 0, 50, 50, {{0, Hex(0xF4FFFF, 0.95)}, {0.5, Hex(0xA8E4F8, 0.8)}, {1, Hex(0x5AAAD8, 0.9)}}));
        SetColor(cr, Hex(0x2A6A9A));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
        // A diagonal streak between two parallel lines, x + y = 25 and x + y = 37.
        PolyPath(cr, {{5, 20}, {20, 5}, {32, 5}, {5, 32}});
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
        cairo_move_to(cr, 30, 45);
        cairo_line_to(cr, 38, 30);
        cairo_line_to(cr, 45, 33);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        if (!s.Save(Out(ctx, "iceblock.png")))
            return false;
    }
    // Part10: an ice shard; Part11: a glowing ember.
    {
        Surface s(16, 16);
        PolyPath(s.cr(), {{8, 1}, {13, 9}, {9, 15}, {3, 10}});
        FillWith(s.cr(), Linear(3, 1, 13, 15, {{0, Hex(0xFFFFFF)}, {1, Hex(0x7FC8F0)}}));
        SetColor(s.cr(), Hex(0x2A6A9A));
        cairo_set_line_width(s.cr(), 1);
        cairo_stroke(s.cr());
        if (!s.Save(Out(ctx, "part10.png")))
            return false;
    }
    Surface s(16, 16);
    // A wide orange glow with a small pale one on top gives the ember its hot centre.
    Glow(s.cr(), 8, 8, 8, Hex(0xFF9A30, 1.0));
    Glow(s.cr(), 8, 8, 3.5, Hex(0xFFF4C0, 1.0));
    return s.Save(Out(ctx, "part11.png"));
}

bool Presets(const GenContext& ctx)
{
    // Blue trail behind meteors and star projectiles.
    PsiPreset blue;
    blue.emission = 90;
    blue.lifeMin = 0.35f;
    blue.lifeMax = 0.7f;
    blue.spread = 6.28f;
    blue.speedMin = 5;
    blue.speedMax = 25;
    blue.sizeStart = 0.8f;
    blue.sizeEnd = 0.15f;
    blue.sizeVar = 0.25f;
    // Alpha falls from 0.9 to 0, so particles fade out over their life and do not vanish suddenly.
    float bs[4] = {0.55f, 0.8f, 1.0f, 0.9f}, be[4] = {0.3f, 0.45f, 1.0f, 0.0f};
    std::copy(bs, bs + 4, blue.colStart);
    std::copy(be, be + 4, blue.colEnd);
    blue.colorVar = 0.1f;
    // Sea-green swirl behind the trident's sweep.
    PsiPreset sea = blue;
    sea.emission = 110;
    sea.lifeMin = 0.4f;
    sea.lifeMax = 0.8f;
    sea.speedMax = 30;
    sea.tangentialMin = -40;
    sea.tangentialMax = 40;
    float ss[4] = {0.5f, 1.0f, 0.8f, 0.9f}, se[4] = {0.2f, 0.8f, 1.0f, 0.0f};
    std::copy(ss, ss + 4, sea.colStart);
    std::copy(se, se + 4, sea.colEnd);
    // A short burst of golden sparkles thrown up and falling back.
    PsiPreset spark;
    // Built from the defaults, not from the blue preset, so it shares none of the trail's
    // settings.
    spark.emission = 150;
    // The limited lifetime is what makes this a burst. The two trails do not set the field.
    spark.lifetime = 0.4f;
    spark.lifeMin = 0.8f;
    spark.lifeMax = 1.5f;
    spark.spread = 6.28f;
    spark.speedMin = 40;
    spark.speedMax = 140;
    // Positive gravity pulls downward, the opposite of the negative values that make the bubbles
    // of the framework preset rise faster.
    spark.gravityMin = 60;
    spark.gravityMax = 120;
    spark.sizeStart = 1.0f;
    spark.sizeEnd = 0.2f;
    spark.sizeVar = 0.3f;
    spark.spinStart = 1.0f;
    spark.spinEnd = 3.0f;
    float ks[4] = {1.0f, 0.95f, 0.6f, 1.0f}, ke[4] = {1.0f, 0.7f, 0.3f, 0.0f};
    std::copy(ks, ks + 4, spark.colStart);
    std::copy(ke, ke + 4, spark.colEnd);
    spark.colorVar = 0.15f;
    return WritePsi(ctx.Out("Particle/trail01b.psi"), blue) && WritePsi(ctx.Out("Particle/trail03.psi"), sea) &&
           WritePsi(ctx.Out("Particle/mapbonus.psi"), spark);
}

bool GenMagic(const GenContext& ctx)
{
    // The four steps do not use each other's output, so their order is free. The first failure
    // skips the rest and is returned as the result.
    return Pictures(ctx) && Shells(ctx) && Effects(ctx) && Presets(ctx);
}

}  // namespace

REGISTER_GEN("magic", GenMagic);
