// Framework art: the mouse pointer, the three-state button, the dialog panels,
// the glow, the rising-bubble preset, and the first-run settings file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "Draw.h"
#include "Gen.h"
#include "Psi.h"

using namespace draw;

namespace {

const Rgba kGold = Hex(0xE8B64C);
const Rgba kInk = Hex(0x06142A);

bool Cursor(const GenContext& ctx)
{
    // A pointer with its tip at (2, 2): the hot spot in framework.res.
    Surface s(32, 32);
    cairo_t* cr = s.cr();
    auto arrow = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, 2 + dx, 2 + dy);
        cairo_line_to(cr, 2 + dx, 24 + dy);
        cairo_line_to(cr, 8 + dx, 19 + dy);
        cairo_line_to(cr, 12 + dx, 28 + dy);
        cairo_line_to(cr, 16.5 + dx, 26 + dy);
        cairo_line_to(cr, 12.5 + dx, 17.5 + dy);
        cairo_line_to(cr, 20 + dx, 17.5 + dy);
        cairo_close_path(cr);
    };
    // Shadow.
    arrow(1.5, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    arrow(0, 0);
    FillWith(cr, Linear(2, 2, 14, 26, {{0, Hex(0xFFFFFF)}, {0.45, Hex(0x9FF0F0)}, {1, Hex(0x1E9DB3)}}));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, kInk);
    cairo_stroke(cr);
    // A small pearl at the heel.
    Pearl(cr, 15.5, 25.5, 2.6, Hex(0xF3E6D0));
    return s.Save(ctx.Out("Art/Framework/cursor.png"));
}

// One button state centred in a 144 x 57 cell at (0, top).
void ButtonState(cairo_t* cr, double top, int state)
{
    const double w = 130, h = 44;
    const double x = (144 - w) / 2, y = top + (57 - h) / 2 + (state == 2 ? 1.5 : 0);
    Rgba hi, lo;
    switch (state) {
    case 0:
        hi = Hex(0x2C8FA8);
        lo = Hex(0x0B3B5A);
        break;
    case 1:
        hi = Hex(0x4CC6DA);
        lo = Hex(0x136487);
        break;
    default:
        hi = Hex(0x145E78);
        lo = Hex(0x072838);
        break;
    }
    cairo_save(cr);
    if (state == 1)
        Glow(cr, 72, top + 28.5, 70, Hex(0x7FF6FF, 0.35));
    // Drop shadow.
    RoundedRect(cr, x + 1, y + 2.5, w, h, h / 2);
    cairo_set_source_rgba(cr, 0, 0, 0, state == 2 ? 0.2 : 0.4);
    cairo_fill(cr);
    // Body.
    RoundedRect(cr, x, y, w, h, h / 2);
    FillWith(cr, Linear(0, y, 0, y + h, {{0, hi}, {0.55, Mix(hi, lo, 0.6)}, {1, lo}}));
    // Shell ribs fanning out from below the centre.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    for (int i = -9; i <= 9; ++i) {
        double a = -M_PI / 2 + i * 0.16;
        cairo_move_to(cr, 72, y + h + 30);
        cairo_line_to(cr, 72 + 200 * std::cos(a), y + h + 30 + 200 * std::sin(a));
    }
    cairo_stroke(cr);
    // Nacre sheen.
    cairo_rectangle(cr, x, y, w, h);
    FillWith(cr, Linear(x, y, x + w, y + h,
                        {{0, Rgba{1, 0.85, 0.95, 0.0}}, {0.35, Rgba{0.85, 0.75, 1, 0.10}},
                         {0.6, Rgba{0.7, 1, 0.9, 0.10}}, {1, Rgba{1, 1, 1, 0.0}}}));
    cairo_new_path(cr);
    // Gloss on the upper half.
    if (state != 2) {
        RoundedRect(cr, x + 8, y + 3, w - 16, h * 0.42, h * 0.21);
        FillWith(cr, Linear(0, y + 3, 0, y + 3 + h * 0.42, {{0, Rgba{1, 1, 1, 0.45}}, {1, Rgba{1, 1, 1, 0.05}}}));
        cairo_new_path(cr);
    }
    cairo_restore(cr);
    // Golden rim and a dark edge outside it.
    RoundedRect(cr, x, y, w, h, h / 2);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.9);
    cairo_set_line_width(cr, 4.5);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, y, 0, y + h, {{0, Lighten(kGold, 0.5)}, {0.5, kGold}, {1, Darken(kGold, 0.4)}}), 2.2);
    cairo_new_path(cr);
    // Little pearls at the ends.
    Pearl(cr, x + 9, y + h / 2, 3.2, Hex(0xF6EEDF));
    Pearl(cr, x + w - 9, y + h / 2, 3.2, Hex(0xF6EEDF));
    cairo_restore(cr);
}

bool Button(const GenContext& ctx)
{
    Surface s(144, 171);
    for (int state = 0; state < 3; ++state)
        ButtonState(s.cr(), 57.0 * state, state);
    return s.Save(ctx.Out("Art/Framework/button.png"));
}

// A dialog panel filling a w x h picture (its hot spot is the centre).
bool Window(const GenContext& ctx, const char* file, int w, int h, uint32_t seed)
{
    Surface s(w, h);
    cairo_t* cr = s.cr();
    const double m = 10;  // room for the shadow
    const double bx = m, by = m, bw = w - 2 * m, bh = h - 2 * m, r = 30;

    // Shadow: a blurred dark copy of the body.
    {
        Surface sh(w, h);
        RoundedRect(sh.cr(), bx + 2, by + 4, bw - 4, bh - 4, r);
        cairo_set_source_rgba(sh.cr(), 0, 0, 0, 0.6);
        cairo_fill(sh.cr());
        sh.Blur(5);
        s.Blit(sh, 0, 0);
    }
    // Body: deep water, lighter toward the top.
    RoundedRect(cr, bx, by, bw, bh, r);
    FillWith(cr, Linear(0, by, 0, by + bh, {{0, Hex(0x185A7E, 0.94)}, {0.45, Hex(0x0C3556, 0.94)}, {1, Hex(0x061A33, 0.95)}}));
    cairo_save(cr);
    cairo_clip(cr);
    // Light from above and faint caustic ripples.
    Glow(cr, w * 0.5, by - bh * 0.15, bw * 0.6, Hex(0x6FD6E8, 0.22));
    Rand rnd(seed);
    cairo_set_line_width(cr, 1.3);
    for (int i = 0; i < 26; ++i) {
        double cx = rnd.Uniform(bx, bx + bw), cy = rnd.Uniform(by, by + bh * 0.6);
        double rx = rnd.Uniform(12, 40), ry = rx * rnd.Uniform(0.3, 0.5);
        Ellipse(cr, cx, cy, rx, ry);
        cairo_set_source_rgba(cr, 0.6, 0.95, 1, rnd.Uniform(0.03, 0.07) * (1.0 - (cy - by) / bh));
        cairo_stroke(cr);
    }
    // Bubbles drifting up the sides.
    for (int i = 0; i < 14; ++i) {
        bool left = i % 2 == 0;
        double cx = left ? rnd.Uniform(bx + 14, bx + 46) : rnd.Uniform(bx + bw - 46, bx + bw - 14);
        double cy = rnd.Uniform(by + 40, by + bh - 40);
        Bubble(cr, cx, cy, rnd.Uniform(2.5, 6.5), 0.45);
    }
    // Sea floor glow at the bottom.
    cairo_rectangle(cr, bx, by + bh - 60, bw, 60);
    FillWith(cr, Linear(0, by + bh - 60, 0, by + bh, {{0, Hex(0x0F6E7A, 0.0)}, {1, Hex(0x0F6E7A, 0.25)}}));
    cairo_new_path(cr);
    cairo_restore(cr);

    // Frame: dark edge, a gold band, a thin light line inside.
    RoundedRect(cr, bx, by, bw, bh, r);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 8);
    cairo_stroke_preserve(cr);
    StrokeWith(cr, Linear(0, by, 0, by + bh,
                          {{0, Lighten(kGold, 0.45)}, {0.3, kGold}, {0.7, Darken(kGold, 0.25)}, {1, Lighten(kGold, 0.1)}}),
               4.5);
    cairo_new_path(cr);
    RoundedRect(cr, bx + 6, by + 6, bw - 12, bh - 12, r - 6);
    cairo_set_source_rgba(cr, 0.6, 0.95, 1, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    // Corner ornaments: a shell on each corner, pearls strung along the top.
    const double inset = 14;
    Shell(cr, bx + inset, by + inset, 34, M_PI * 0.75, Hex(0xF2A07B));
    Shell(cr, bx + bw - inset, by + inset, 34, -M_PI * 0.75, Hex(0xF2A07B));
    Shell(cr, bx + inset, by + bh - inset, 30, M_PI * 0.25, Hex(0xE9C6A0));
    Shell(cr, bx + bw - inset, by + bh - inset, 30, -M_PI * 0.25, Hex(0xE9C6A0));
    for (int i = -2; i <= 2; ++i)
        Pearl(cr, w / 2.0 + i * 15, by + 1, i == 0 ? 6 : 4, Hex(0xF6EEDF));
    Starfish(cr, w / 2.0, by + bh - 1, 9, 0.1, Hex(0xF08A4B));
    return s.Save(ctx.Out(std::string("Art/Framework/") + file));
}

bool Shock(const GenContext& ctx)
{
    // Additive glow: soft core, a wide halo and faint rays so a turning glow shows.
    Surface s(128, 128);
    cairo_t* cr = s.cr();
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    Glow(cr, 64, 64, 64, Hex(0x8FE6FF, 0.55));
    Glow(cr, 64, 64, 30, Hex(0xF2FFFF, 0.9));
    cairo_save(cr);
    cairo_translate(cr, 64, 64);
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 6 + (i % 2) * 0.12);
        double len = i % 2 ? 46 : 60;
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -3.5);
        cairo_line_to(cr, len, 0);
        cairo_line_to(cr, 0, 3.5);
        cairo_close_path(cr);
        FillWith(cr, Linear(0, 0, len, 0, {{0, Rgba{0.9, 1, 1, 0.5}}, {1, Rgba{0.6, 0.9, 1, 0}}}));
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    return s.Save(ctx.Out("Art/Framework/shock.png"));
}

bool BubbleArt(const GenContext& ctx)
{
    Surface s(16, 16);
    Bubble(s.cr(), 8, 8, 6.8, 1.0);
    return s.Save(ctx.Out("Art/Framework/bubble.png"));
}

bool BubblePreset(const GenContext& ctx)
{
    PsiPreset p;
    p.emission = 6;
    p.lifetime = -1;
    p.lifeMin = 2.5f;
    p.lifeMax = 4.0f;
    p.direction = 0.0f;  // up
    p.spread = 0.5f;
    p.speedMin = 25;
    p.speedMax = 55;
    p.gravityMin = -20;  // bubbles speed up as they rise
    p.gravityMax = -8;
    p.tangentialMin = -6;
    p.tangentialMax = 6;
    p.sizeStart = 0.45f;
    p.sizeEnd = 1.0f;
    p.sizeVar = 0.4f;
    float start[4] = {1, 1, 1, 0.9f}, end[4] = {0.8f, 1, 1, 0.0f};
    std::copy(start, start + 4, p.colStart);
    std::copy(end, end + 4, p.colEnd);
    p.alphaVar = 0.2f;
    return WritePsi(ctx.Out("Particle/bubbles.psi"), p);
}

bool Settings(const GenContext& ctx)
{
    // The ini holds the player's own settings: only a first build writes it.
    std::string path = ctx.buildDir + "/app.ini";
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return true;
    // The languages offered: LID is the highest number, each number names its table.
    return WriteWholeFile(path, "[SYSTEM]\nWindowed=1\nSysCursor=1\n"
                                "[LANGUAGES]\nLID=1\n0=data\\Text\\English.txt\n1=data\\Text\\German.txt\n");
}

bool GenFramework(const GenContext& ctx)
{
    bool ok = Cursor(ctx) && Button(ctx) && Shock(ctx) && BubbleArt(ctx) && BubblePreset(ctx);
    // Panels sized to the dialogs that use them: high scores and credits,
    // options, the mermaid's messages, questions / name entry / in-game menu /
    // new creature, and the player list.
    ok = ok && Window(ctx, "window01.png", 620, 560, 101);
    ok = ok && Window(ctx, "window02.png", 700, 520, 102);
    ok = ok && Window(ctx, "window03.png", 640, 390, 103);
    ok = ok && Window(ctx, "window04.png", 440, 320, 104);
    ok = ok && Window(ctx, "window05.png", 500, 500, 105);
    return ok && Settings(ctx);
}

}  // namespace

REGISTER_GEN("framework", GenFramework);
