// Underwater scenes behind the match-3 boards (the level files' `bg`): water
// lit from above, far rock ridges, a sea floor with its plants, bubbles and
// fish far off. The panel covers the left 232 pixels, so each scene keeps its
// landmark to the right.
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Paints one 800 x 600 picture for each row of a fixed scene table and saves it as a PNG, ending
// the run at the first save that fails. Layers go on back to front: water, blurred rays, ridges
// with fish between them, sand, landmark, bubbles and a darkened edge. The grotto is the exception
// among the landmarks, as it goes in before the sand. One random generator per scene runs through
// these steps, so adding, removing or moving a random call also changes what is painted after it.
struct Scene {
    // Lower-cased to make the file name: "BgReef" is saved as Art/Background/bgreef.png.
    const char* name;   // resource name
    // Gradient stops at 0, 0.45 and 1 of the height, so `mid` is reached at y 270.
    uint32_t top, mid, deep;  // water from the surface down
    uint32_t ridge;     // far rocks
    uint32_t sand;
    // A value outside 0 to 3 paints no landmark at all.
    int landmark;       // 0 reef, 1 kelp forest, 2 wreck, 3 grotto
    // Also shifts the wave of the sand line and seeds the reef's corals, so a new seed changes the
    // floor as well.
    uint32_t seed;
};

const Scene kScenes[] = {
    {"BgReef", 0x3FA7C9, 0x16658F, 0x0A2F52, 0x1B4A66, 0xC9B184, 0, 1001},
    {"BgKelp", 0x4FB8A0, 0x1C6E6A, 0x0A3038, 0x1D4D48, 0xA89A6E, 1, 1002},
    {"BgWreck", 0x2C7FB8, 0x0F4575, 0x051A36, 0x123654, 0x8C8266, 2, 1003},
    {"BgGrotto", 0x5A78C8, 0x2A3A8A, 0x120F40, 0x241C55, 0x7A6A8A, 3, 1004},
};

// A ridge line across the picture at height y with bumps, filled down to the bottom.
void Ridge(cairo_t* cr, Rand& rnd, double y, double amp, const Rgba& col)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    double h = y;
    // Each of the 21 points takes a fresh offset from y instead of adding to the last one, so the
    // line can't drift: y 380 with amp 40 stays between 340 and 420.
    for (int x = 0; x <= 800; x += 40) {
        h = y + rnd.Uniform(-amp, amp);
        cairo_line_to(cr, x, h);
    }
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
}

// The root is at the bottom edge and `height` is measured up from there, so a height of 350 puts
// the tip at y 250.
void Kelp(cairo_t* cr, Rand& rnd, double x, double height, const Rgba& col)
{
    double sway = rnd.Uniform(-40, 40);
    cairo_new_path(cr);
    cairo_move_to(cr, x, 600);
    // The two control points lean opposite ways, which gives an S-bend: x 500 with a sway of 40
    // has them at 540 and 460 and the tip at 520.
    cairo_curve_to(cr, x + sway, 600 - height * 0.4, x - sway, 600 - height * 0.7, x + sway * 0.5, 600 - height);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darken(col, 0.4));
    cairo_set_line_width(cr, 9);
    // The path is kept so that the narrower stroke follows the same curve; 9 under 6 leaves a dark
    // edge of 1.5 px on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, col);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Leaves along the stem.
    for (int i = 1; i < 7; ++i) {
        // Runs from 1/7 to 6/7, so no leaf sits on the root or the tip.
        double t = i / 7.0;
        // A sine approximates the bend of the stem; the curve itself is not evaluated. Changing
        // the control points above means adjusting this too.
        double lx = x + sway * std::sin(t * 3) * 0.6, ly = 600 - height * t;
        double dir = (i % 2) ? 1 : -1;
        Ellipse(cr, lx + dir * 10, ly, 12, 4);
        SetColor(cr, Lighten(col, 0.1));
        cairo_fill(cr);
    }
}

void FishSilhouette(cairo_t* cr, double x, double y, double s, bool left, const Rgba& col)
{
    cairo_save(cr);
    // Moving before mirroring makes the fish flip about its own centre and not about the picture's
    // left edge.
    cairo_translate(cr, x, y);
    if (left)
        cairo_scale(cr, -1, 1);
    // Body and tail form one path with one fill, so a half-clear colour doesn't double up where
    // they overlap. The tail points to +x until the flag mirrors it.
    Ellipse(cr, 0, 0, 10 * s, 4 * s);
    cairo_move_to(cr, 8 * s, 0);
    cairo_line_to(cr, 15 * s, -4.5 * s);
    cairo_line_to(cr, 15 * s, 4.5 * s);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
    cairo_restore(cr);
}

// All coordinates are fixed and no random numbers are used, so reshaping the hull leaves the kelp
// and bubbles painted later where they are.
void Wreck(cairo_t* cr, const Rgba& col)
{
    // A broken hull lying tilted on the floor, a mast leaning out of it.
    cairo_new_path(cr);
    cairo_move_to(cr, 430, 540);
    cairo_curve_to(cr, 460, 470, 560, 440, 700, 450);
    cairo_line_to(cr, 760, 420);
    cairo_line_to(cr, 780, 470);
    cairo_curve_to(cr, 760, 530, 700, 560, 620, 570);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    SetColor(cr, Lighten(col, 0.15));
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, 470 + i * 45, 520 - i * 8);
        cairo_line_to(cr, 480 + i * 45, 470 - i * 5);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 560 + i * 50, 490 - i * 6, 7, 0, 2 * M_PI);
        SetColor(cr, Darken(col, 0.5));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 600, 455);
    cairo_line_to(cr, 520, 250);
    cairo_set_line_width(cr, 8);
    SetColor(cr, col);
    cairo_stroke(cr);
    // At y 315 the mast has reached about x 545, so the spar starts on it. Move the mast and this
    // point has to follow.
    cairo_move_to(cr, 545, 315);
    cairo_line_to(cr, 610, 290);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

void Grotto(cairo_t* cr, const Rgba& rock, Rand& rnd)
{
    // A rock arch over the scene and glowing crystals at its feet.
    cairo_new_path(cr);
    cairo_move_to(cr, 300, 600);
    // The inner edge of the arch comes first, then the outline returns along the top of the
    // picture and down the left side, closing a solid band of rock.
    cairo_curve_to(cr, 300, 300, 360, 90, 560, 80);
    cairo_curve_to(cr, 720, 80, 800, 200, 800, 260);
    cairo_line_to(cr, 800, 0);
    cairo_line_to(cr, 260, 0);
    cairo_curve_to(cr, 250, 200, 240, 400, 240, 600);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 0, 600, 0, {{0, Darken(rock, 0.5)}, {1, rock}}));
    cairo_new_path(cr);
    for (int i = 0; i < 7; ++i) {
        double x = rnd.Uniform(560, 790), y = rnd.Uniform(500, 560), h = rnd.Uniform(20, 55);
        Glow(cr, x, y - h / 2, h, Hex(0x9AF0FF, 0.3));
        // Width follows height: a crystal 50 high is 18 wide at its foot. The sand painted
        // afterwards covers feet that reach below its line.
        cairo_move_to(cr, x - h * 0.18, y);
        cairo_line_to(cr, x, y - h);
        cairo_line_to(cr, x + h * 0.18, y);
        cairo_close_path(cr);
        FillWith(cr, Linear(x, y - h, x, y, {{0, Hex(0xE8FFFF)}, {1, Hex(0x4FA8D8)}}));
        cairo_new_path(cr);
    }
}

bool Background(const GenContext& ctx, const Scene& sc)
{
    Surface s(800, 600);
    cairo_t* cr = s.cr();
    Rand rnd(sc.seed);
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillWith(cr, Linear(0, 0, 0, 600, {{0, Hex(sc.top)}, {0.45, Hex(sc.mid)}, {1, Hex(sc.deep)}}));
    cairo_new_path(cr);

    // Rays from the surface, blurred.
    {
        // The rays get a surface of their own so that the blur softens them without touching the
        // water.
        Surface rays(800, 600);
        cairo_t* r = rays.cr();
        for (int i = 0; i < 7; ++i) {
            double x = rnd.Uniform(150, 800), w = rnd.Uniform(20, 60), lean = rnd.Uniform(-160, -60);
            cairo_move_to(r, x, 0);
            cairo_line_to(r, x + w, 0);
            // A ray widens to 2.5 times its top and leans left: x 400, w 40, lean -100 runs from
            // 400..440 at the top to 300..400 at the bottom.
            cairo_line_to(r, x + w * 2.5 + lean, 600);
            cairo_line_to(r, x + lean, 600);
            cairo_close_path(r);
            FillWith(r, Linear(0, 0, 0, 520, {{0, Rgba{0.85, 1, 1, 0.28}}, {1, Rgba{0.85, 1, 1, 0}}}));
            cairo_new_path(r);
        }
        rays.Blur(6);
        s.Blit(rays, 0, 0);
    }
    // Shimmer at the surface.
    for (int i = 0; i < 60; ++i) {
        Ellipse(cr, rnd.Uniform(0, 800), rnd.Uniform(0, 70), rnd.Uniform(10, 40), rnd.Uniform(1.5, 4));
        cairo_set_source_rgba(cr, 1, 1, 1, rnd.Uniform(0.04, 0.12));
        cairo_fill(cr);
    }

    // Far ridges, fading into the water, then the floor.
    Rgba ridge = Hex(sc.ridge);
    // Half clear, so the water tints the far ridge; the nearer one is opaque and also covers any
    // fish that reach down to it.
    Ridge(cr, rnd, 380, 40, Rgba{ridge.r, ridge.g, ridge.b, 0.5});
    for (int i = 0; i < 5; ++i)
        FishSilhouette(cr, rnd.Uniform(300, 780), rnd.Uniform(120, 330), rnd.Uniform(0.8, 1.5), rnd.Int(0, 1) == 1,
                       Rgba{ridge.r, ridge.g, ridge.b, 0.55});
    Ridge(cr, rnd, 450, 30, Darken(ridge, 0.2));
    if (sc.landmark == 3)
        Grotto(cr, Darken(ridge, 0.35), rnd);

    Rgba sand = Hex(sc.sand);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    // The two waves add up to at most 20, which keeps the line between y 500 and 540; the fill's
    // gradient starts at 500 to match.
    for (int x = 0; x <= 800; x += 20)
        cairo_line_to(cr, x, 520 + 14 * std::sin(x * 0.011 + sc.seed) + 6 * std::sin(x * 0.037));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 500, 0, 600, {{0, sand}, {1, Darken(sand, 0.55)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 260; ++i) {
        cairo_arc(cr, rnd.Uniform(0, 800), rnd.Uniform(530, 600), rnd.Uniform(0.6, 1.8), 0, 2 * M_PI);
        SetColor(cr, rnd.Int(0, 1) ? Darken(sand, 0.3) : Lighten(sand, 0.25));
        cairo_fill(cr);
    }

    switch (sc.landmark) {
    case 0:  // reef: a garden of corals and a big brain coral
        for (int i = 0; i < 9; ++i) {
            // Nine corals share four colours in turn, so the ninth is back to the first. Each has
            // its own seed, `sc.seed + i`.
            static const uint32_t cols[] = {0xF08B5A, 0xE04A7A, 0xF2C14E, 0xB84AD0};
            Coral(cr, rnd.Uniform(260, 790), 560 + rnd.Uniform(0, 25), rnd.Uniform(60, 140), Hex(cols[i % 4]),
                  sc.seed + i);
        }
        Ellipse(cr, 660, 545, 60, 34);
        FillWith(cr, RadialAt(640, 525, 5, 660, 545, 60, {{0, Hex(0xF2B87A)}, {1, Hex(0x9A5A2A)}}));
        cairo_new_path(cr);
        cairo_set_line_width(cr, 2);
        for (int i = 0; i < 6; ++i) {
            // With y growing downwards, 1.1 to 1.9 pi is the upper side of the circle. The largest
            // arc, radius 50, tops out at y 510, level with the coral's top at 511.
            cairo_arc(cr, 660, 560, 10 + i * 8, M_PI * 1.1, M_PI * 1.9);
            cairo_set_source_rgba(cr, 0.4, 0.2, 0.05, 0.5);
            cairo_stroke(cr);
        }
        Starfish(cr, 420, 575, 14, 0.3, Hex(0xF2884A));
        break;
    case 1:  // kelp forest
        for (int i = 0; i < 14; ++i)
            Kelp(cr, rnd, rnd.Uniform(240, 800), rnd.Uniform(250, 520), Mix(Hex(0x3F8A3A), Hex(0x8AA83A), rnd.Uniform(0, 1)));
        Shell(cr, 520, 578, 26, 0.2, Hex(0xF0C8A8));
        break;
    case 2:  // a wreck
        Wreck(cr, Darken(ridge, 0.45));
        for (int i = 0; i < 4; ++i)
            Kelp(cr, rnd, rnd.Uniform(300, 460), rnd.Uniform(120, 220), Hex(0x4A7A44));
        break;
    // The grotto ends up here, being painted already.
    default:
        break;
    }

    for (int i = 0; i < 40; ++i)
        Bubble(cr, rnd.Uniform(240, 800), rnd.Uniform(20, 560), rnd.Uniform(1.5, 6), rnd.Uniform(0.4, 0.8));

    // Darken the edges a little so the board reads over the scene.
    cairo_rectangle(cr, 0, 0, 800, 600);
    // Nothing darkens within 200 px of (520, 300), about the middle of the space beside the panel.
    // The far left corners are 600 px away, past the outer radius of 560, and get the full 0.45.
    FillWith(cr, Radial(520, 300, 200, 560, {{0, Rgba{0, 0, 0, 0}}, {1, Rgba{0, 0.02, 0.06, 0.45}}}));
    cairo_new_path(cr);

    std::string file = sc.name;
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : file)
        c = (char)std::tolower((unsigned char)c);
    return s.Save(ctx.Out("Art/Background/" + file + ".png"));
}

bool GenBackgrounds(const GenContext& ctx)
{
    // Pictures saved before a failure stay on disk.
    for (const Scene& sc : kScenes)
        if (!Background(ctx, sc))
            return false;
    return true;
}

}  // namespace

REGISTER_GEN("backgrounds", GenBackgrounds);
