// The crab's frame strips: 74 x 74 frames, eight to a row, wrapping to the next
// row. One posable crab is drawn in every frame; each strip moves it its way.
#include <algorithm>
#include <cmath>
#include <string>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Strip sizes its sheet from these two: 16 frames give 592 x 148 pixels. DrawCrab's own
// coordinates assume a 74 pixel frame centred on x = 37, so a new frame size needs them changed as
// well.
const int kFrame = 74;
const int kPerRow = 8;
const Rgba kShellRed = Hex(0xE8602C);
const Rgba kLine = Hex(0x3A0E04);

// The defaults give a crab at rest, so a pose function sets just the fields it moves. symbols and
// bubble use -1 for none because 0 is a real value in both: the first scribble and a bubble at its
// start.
struct Pose {
    double legPhase = 0;  // radians; legs swing with it
    double legSwing = 0;  // how far they swing
    double bob = 0;       // body offset down, pixels
    double clawL = 0;     // raise of the left claw, radians
    double clawR = 0;
    double clawOpen = 0.4;  // pincer opening, radians
    // Above 0 this takes over the right arm: elbow, hand and pincer direction are replaced, so
    // clawR no longer has an effect.
    double scratch = 0;     // 0..1: right claw pulled to the head
    double eyeClose = 0;    // 0 open .. 1 shut
    double pupil = 0;       // -1 left .. 1 right
    double stalk = 0;       // stalk lean, pixels
    double flush = 0;       // 0..1 reddens the shell
    int mouth = 0;          // 0 smile, 1 frown, 2 round
    int symbols = -1;       // curse scribbles frame, -1 none
    double bubble = -1;     // 0..1 rise of a sigh bubble, -1 none
};

// Strokes the same two segments twice, dark and then 2.2 narrower in red, which leaves a 1.1 pixel
// outline on both sides. Stroking clears the path, so a copy is kept for the second pass.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double w)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_path_t* p = cairo_copy_path(cr);
    SetColor(cr, kLine);
    cairo_set_line_width(cr, w + 2.2);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    SetColor(cr, Darken(kShellRed, 0.1));
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
    cairo_path_destroy(p);
}

// A pincer: a round claw with a wedge cut out, its mouth pointing along `dir`.
void Claw(cairo_t* cr, double cx, double cy, double r, double dir, double open, const Rgba& col)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    // With open = 0.4 the arc starts 0.2 past dir and stops 0.2 short of it after going round, so
    // the missing wedge is centred on dir. Starting from the centre point gives the wedge its
    // straight sides.
    cairo_arc(cr, cx, cy, r, dir + open / 2, dir + 2 * M_PI - open / 2);
    cairo_close_path(cr);
    FillWith(cr, RadialAt(cx - r * 0.3, cy - r * 0.4, 1, cx, cy, r, {{0, Lighten(col, 0.5)}, {0.6, col}, {1, Darken(col, 0.3)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Eye(cairo_t* cr, double x, double y, const Pose& p, const Rgba& lid)
{
    const double r = 5.5;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    FillStroke(cr, Hex(0xFFFFFF), kLine, 1.4);
    cairo_arc(cr, x + p.pupil * 2.2, y + 0.5, 2.5, 0, 2 * M_PI);
    SetColor(cr, Hex(0x101018));
    cairo_fill(cr);
    cairo_arc(cr, x + p.pupil * 2.2 - 0.8, y - 0.5, 0.8, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    if (p.eyeClose > 0.01) {
        cairo_save(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_clip(cr);
        // The lid comes down from the top of the eyeball: 0 puts its edge at y - 5.5, 1 at y +
        // 5.5, and 0.35 at y - 1.65.
        double edge = y - r + 2 * r * p.eyeClose;
        cairo_rectangle(cr, x - r - 1, y - r - 1, 2 * r + 2, edge - (y - r - 1));
        SetColor(cr, lid);
        cairo_fill(cr);
        cairo_move_to(cr, x - r, edge);
        cairo_line_to(cr, x + r, edge);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        cairo_restore(cr);
        // The lid covered the inner half of the rim, so the rim is stroked again once the clip is
        // gone.
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColor(cr, kLine);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

void DrawCrab(cairo_t* cr, double ox, double oy, const Pose& p)
{
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rectangle(cr, 0, 0, kFrame, kFrame);
    cairo_clip(cr);
    // Body, arms, eyes and the hips of the legs hang from cy, while the feet and the shadow have
    // fixed heights, so bob moves the crab over planted feet.
    const double cx = 37, cy = 46 + p.bob;
    const Rgba shell = Mix(kShellRed, Hex(0xC8141E), p.flush);

    // Shadow on the ground.
    Ellipse(cr, 37, 66, 24, 4.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);

    // Legs, three a side, swinging in opposite phase.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 3; ++k) {
            // Legs on one side are 2.1 radians apart, about a third of a turn, and the other side
            // runs half a turn behind.
            double swing = p.legSwing * std::sin(p.legPhase + k * 2.1 + (side > 0 ? M_PI : 0));
            double bx = cx + side * (12 + k * 2.5), by = cy + 1 + k * 3;
            // The knee follows half of the swing and lifts with its size: a swing of 5 moves the
            // foot 5 pixels and the knee 2.5 across and 3 up.
            double kx = cx + side * (22 + k * 2) + swing * 0.5, ky = cy - 4 + k * 3 - std::fabs(swing) * 0.6;
            double fx = cx + side * (27 + k * 1.5) + swing, fy = 64 - k * 0.5;
            Limb(cr, bx, by, kx, ky, fx, fy, 2.6);
        }
    }

    // Arms and claws; a claw scratching the head is drawn over the eyes.
    auto arm = [&](int side) {
        double raise = side < 0 ? p.clawL : p.clawR;
        double ax = cx + side * 14, ay = cy - 5;
        double ex = cx + side * 22, ey = cy - 12 - raise * 6;
        double hx = cx + side * (24 - raise * 2), hy = cy - 22 - raise * 10;
        double dir = side < 0 ? -M_PI / 2 - 0.5 - raise * 0.3 : -M_PI / 2 + 0.5 + raise * 0.3;
        if (side > 0 && p.scratch > 0) {
            ex = cx + 22;
            ey = cy - 20;
            hx = cx + 12 - p.scratch * 5;
            hy = cy - 33 - p.scratch * 2;
            dir = M_PI + 0.6;
        }
        Limb(cr, ax, ay, ex, ey, hx, hy, 3.2);
        Claw(cr, hx, hy, 7.5, dir, p.clawOpen, shell);
    };
    arm(-1);
    // Exactly the opposite test of the one after the eyes, so the right arm is drawn once in every
    // pose.
    if (p.scratch <= 0)
        arm(1);

    // Eye stalks and eyes, behind the front of the shell.
    for (int side = -1; side <= 1; side += 2) {
        double bx = cx + side * 6, by = cy - 8;
        // The eyes are placed later at this same x and 2 pixels higher; a change to the tip has to
        // be made there too.
        double tx = cx + side * 8 + p.stalk, ty = cy - 22;
        Limb(cr, bx, by, (bx + tx) / 2, (by + ty) / 2, tx, ty, 2.4);
    }

    // Shell.
    Ellipse(cr, cx, cy, 19, 12.5);
    FillWith(cr, RadialAt(cx - 6, cy - 6, 2, cx, cy, 20, {{0, Lighten(shell, 0.45)}, {0.6, shell}, {1, Darken(shell, 0.35)}}));
    SetColor(cr, kLine);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double sx = cx - 10 + i * 5, sy = cy - 5 + (i % 2) * 2;
        Ellipse(cr, sx, sy, 1.6, 1.1);
        SetColor(cr, Lighten(shell, 0.55));
        cairo_fill(cr);
    }

    // Mouth.
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, kLine);
    if (p.mouth == 0) {
        cairo_arc(cr, cx, cy + 1, 4, 0.2 * M_PI, 0.8 * M_PI);
        cairo_stroke(cr);
    } else if (p.mouth == 1) {
        cairo_arc(cr, cx, cy + 7, 4, 1.2 * M_PI, 1.8 * M_PI);
        cairo_stroke(cr);
    } else {
        Ellipse(cr, cx, cy + 4, 2.2, 2.6);
        cairo_fill(cr);
    }

    for (int side = -1; side <= 1; side += 2)
        Eye(cr, cx + side * 8 + p.stalk, cy - 24, p, shell);

    if (p.scratch > 0)
        arm(1);
    if (p.symbols >= 0) {
        // Little curses over its head.
        double sx = cx + ((p.symbols % 2) ? 9 : -9), sy = 8 + (p.symbols % 3);
        cairo_new_path(cr);
        cairo_move_to(cr, sx - 5, sy);
        cairo_line_to(cr, sx - 2, sy - 4);
        cairo_line_to(cr, sx, sy);
        cairo_line_to(cr, sx + 3, sy - 4);
        cairo_line_to(cr, sx + 5, sy);
        SetColor(cr, Hex(0x101018));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        Star(cr, cx - (sx - cx) * 0.6, 6, 5, 3.5, 1.5, p.symbols * 0.5);
        SetColor(cr, Hex(0xFFE040));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x101018));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    if (p.bubble >= 0)
        Bubble(cr, cx + 3 + 3 * std::sin(p.bubble * 6), cy - 2 - p.bubble * 40, 2.5 + p.bubble * 2.5, 1.0);
    cairo_restore(cr);
}

bool Strip(const GenContext& ctx, const char* file, int frames, Pose (*pose)(int frame, int frames))
{
    const int rows = (frames + kPerRow - 1) / kPerRow;
    Surface s(kFrame * kPerRow, kFrame * rows);
    for (int f = 0; f < frames; ++f)
        DrawCrab(s.cr(), (f % kPerRow) * kFrame, (f / kPerRow) * kFrame, pose(f, frames));
    return s.Save(ctx.Out(std::string("Art/Crab/") + file));
}

Pose Walk(int f, int n)
{
    Pose p;
    // Frame n would equal frame 0, so the last frame leads into the first without a repeated
    // picture.
    p.legPhase = 2 * M_PI * f / n;
    p.legSwing = 5;
    p.bob = std::fabs(std::sin(p.legPhase)) * 1.5;
    p.clawL = 0.1 * std::sin(p.legPhase);
    p.clawR = -0.1 * std::sin(p.legPhase);
    return p;
}

Pose Scratch(int f, int)
{
    Pose p;
    // The sine repeats every four frames, so 16 frames hold four whole scratches and the strip can
    // loop.
    p.scratch = 0.5 + 0.5 * std::sin(f * M_PI / 2);
    p.eyeClose = 0.35;
    p.stalk = -1;
    p.mouth = 2;
    return p;
}

Pose Blink(int f, int)
{
    static const double lid[8] = {0, 0.35, 0.75, 1, 1, 0.6, 0.25, 0};
    Pose p;
    p.eyeClose = lid[f % 8];
    return p;
}

Pose Look(int f, int n)
{
    Pose p;
    // Left, hold, right, hold, back.
    double t = (double)f / n;
    // Pieces of t: out to -1 by 0.25, held to 0.4, across to 1 by 0.65, held to 0.85, then back
    // towards 0. Frame 2 of 16 has t = 0.125 and gives -0.5.
    double pos = t < 0.25 ? -t / 0.25 : t < 0.4 ? -1 : t < 0.65 ? -1 + (t - 0.4) / 0.125 : t < 0.85 ? 1 : 1 - (t - 0.85) / 0.15;
    p.pupil = std::max(-1.0, std::min(1.0, pos));
    p.stalk = p.pupil * 2.5;
    return p;
}

Pose Swear(int f, int)
{
    Pose p;
    p.clawL = 1.0 + 0.35 * ((f % 2) ? 1 : -1);
    p.clawR = 1.0 + 0.35 * ((f % 2) ? -1 : 1);
    p.clawOpen = (f % 2) ? 0.9 : 0.2;
    p.flush = 0.7;
    p.mouth = 1;
    p.eyeClose = 0.3;
    p.symbols = f;
    p.bob = (f % 2) ? -1 : 0;
    return p;
}

Pose Sigh(int f, int n)
{
    Pose p;
    double t = (double)f / n;
    p.bob = 2.5 * std::sin(t * M_PI);
    p.eyeClose = 0.55;
    p.mouth = 2;
    p.clawL = p.clawR = -0.3 * std::sin(t * M_PI);
    // Frame 4 of 16 has t = 0.25 and still no bubble; frame 5 starts it at about 0.08.
    p.bubble = t > 0.25 ? (t - 0.25) / 0.75 : -1;
    return p;
}

bool GenCrab(const GenContext& ctx)
{
    // Stops at the first strip that fails, leaving earlier files written. Scratch needs a multiple
    // of 4 frames and Blink a multiple of 8 to loop.
    return Strip(ctx, "crabwalk.png", 8, Walk) && Strip(ctx, "crabscratch.png", 16, Scratch) &&
           Strip(ctx, "crabblink.png", 8, Blink) && Strip(ctx, "crablook.png", 16, Look) &&
           Strip(ctx, "crabswear.png", 8, Swear) && Strip(ctx, "crabsigh.png", 16, Sigh);
}

}  // namespace

REGISTER_GEN("crab", GenCrab);
