// Map art: the sea floor with the path through the 29 stops, the stop icons
// (artefact lock, the finished stops' small artefact pictures, the spinning
// question mark), the landscape buttons with their lock, the pictures of the
// four sunken sites that the bonus stops reveal, the 21 parts of the castle that
// grows in the middle of the map, and the five sites' full-screen landscapes
// with the foregrounds that stand in front of their swimming creatures.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ArtefactArt.h"
#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

const double kPi = 3.14159265358979323846;

// Icon centres of the stops in stop order; bonus stops flagged.
struct Stop {
    // Centre in pixels of the 800 x 600 map. MapBackground uses it for the trail, the pads and the
    // clearance around them, so moving a stop here moves all three together.
    double x, y;
    // A bonus stop gets a dark hollow instead of a stone pad and keeps decorations 60 pixels away
    // instead of 34.
    bool bonus;
};
// The order matters: PathThroughStops joins each entry to the next. Entries 3, 9, 17 and 22
// (counted from 0) are the bonus stops, as many as there are sites with a map picture. The count
// of 29 is repeated in the path loop.
const Stop kStops[29] = {
    {350, 550, false}, {240, 540, false}, {260, 460, false}, {80, 480, true},   {210, 390, false},
    {100, 350, false}, {140, 290, false}, {40, 260, false},  {160, 220, false}, {80, 130, true},
    {210, 170, false}, {160, 90, false},  {260, 100, false}, {350, 90, false},  {530, 100, false},
    {610, 160, false}, {690, 220, false}, {700, 120, true},  {760, 260, false}, {650, 290, false},
    {750, 355, false}, {717, 460, false}, {700, 450, true},  {550, 550, false}, {450, 510, false},
    {530, 460, false}, {580, 385, false}, {470, 390, false}, {360, 390, false},
};

// The castle itself is not painted into the map background. This point only places its rock
// plateau and the free disc around it; the parts are saved as separate pictures.
const double kCastleX = 420, kCastleY = 260;

// The castle parts in build order: texture region origin, size and offset of the
// part's centre from the castle's position.
struct Part {
    // rx and ry are spare pixels left of and above the part in its saved texture; PaintCastle
    // ignores them. ox and oy locate the centre, so the left top corner is (ox - w/2, oy - h/2):
    // the first part, 177 x 88 at 0, 0, starts at (-88.5, -44).
    int rx, ry, w, h, ox, oy;
    // Selects the branch in PaintPart. A letter without a branch there would paint nothing and
    // report no error.
    char kind;  // 'w' wall, 'r' rampart, 'h' hall, 't' cone tower, 'c' crenellated tower,
                // 'd' domed tower, 's' spire, 'k' keep, 'f' flag spire
};
// Later parts are painted over earlier ones, so the order decides what hides what. The index also
// sets a part's random seed and the number in its file name, so inserting or swapping entries
// changes both.
const Part kParts[21] = {
    {0, 0, 177, 88, 0, 0, 'w'},      {0, 0, 325, 130, -21, 8, 'r'},   {0, 0, 152, 90, -14, -17, 'h'},
    {0, 0, 56, 82, 99, -4, 't'},     {0, 0, 150, 78, -169, 40, 'w'},  {0, 1, 56, 62, -120, -6, 'c'},
    {0, 0, 46, 87, -183, 23, 't'},   {0, 1, 34, 82, 85, -73, 's'},    {1, 0, 40, 143, 135, -10, 's'},
    {0, 0, 58, 154, 144, -40, 't'},  {0, 1, 92, 120, -142, -39, 'd'}, {0, 1, 74, 90, -62, -45, 'h'},
    {0, 0, 60, 96, -101, -52, 't'},  {1, 1, 76, 142, -86, -117, 's'}, {0, 0, 94, 102, -81, -50, 'h'},
    {1, 1, 92, 76, 40, -61, 'h'},    {1, 1, 58, 69, 67, -56, 'd'},    {1, 1, 78, 172, 69, -125, 's'},
    {1, 1, 126, 97, 2, -63, 'h'},    {1, 1, 129, 156, 15, -91, 'k'},  {1, 1, 44, 84, -16, -187, 'f'},
};

// ---- small helpers ------------------------------------------------------------

void Stroke(cairo_t* cr, const Rgba& c, double w)
{
    // cairo_stroke uses up the current path, so a shape that is needed again after Stroke must be
    // built again. Width and colour stay set in the context afterwards.
    cairo_set_line_width(cr, w);
    SetColor(cr, c);
    cairo_stroke(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r)
{
    // Dropping the old path first keeps cairo_arc from drawing a line from the last point to the
    // start of the circle. It also means a path still waiting to be painted is lost here.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

std::string Lower(std::string s)
{
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char. The string came in by value, so the caller's copy keeps its capitals.
    for (char& c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

// Water lit from above with rays and surface shimmer (as behind the boards).
void Water(cairo_t* cr, Surface& s, Rand& rnd, uint32_t top, uint32_t mid, uint32_t deep)
{
    // cr must be the context of s: the gradient and the shimmer are drawn through cr, while the
    // blurred rays are laid on through s.
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillWith(cr, Linear(0, 0, 0, 600, {{0, Hex(top)}, {0.45, Hex(mid)}, {1, Hex(deep)}}));
    cairo_new_path(cr);
    // The rays get a layer of their own so that the blur softens only them and not the water
    // already painted.
    Surface rays(800, 600);
    cairo_t* r = rays.cr();
    for (int i = 0; i < 8; ++i) {
        double x = rnd.Uniform(0, 800), w = rnd.Uniform(20, 60), lean = rnd.Uniform(-160, -60);
        cairo_move_to(r, x, 0);
        cairo_line_to(r, x + w, 0);
        // The foot of a ray is 2.5 times as wide as its top and shifted left by the lean. With x =
        // 400, w = 40 and lean = -100 the ray runs from 400..440 at the surface to 300..400 at the
        // bottom.
        cairo_line_to(r, x + w * 2.5 + lean, 600);
        cairo_line_to(r, x + lean, 600);
        cairo_close_path(r);
        // The light has faded to nothing at y = 520, so no ray shows a hard end at the lower edge
        // of the picture.
        FillWith(r, Linear(0, 0, 0, 520, {{0, Rgba{0.85, 1, 1, 0.26}}, {1, Rgba{0.85, 1, 1, 0}}}));
        cairo_new_path(r);
    }
    rays.Blur(6);
    s.Blit(rays, 0, 0);
    // Flat, faint white ellipses in the top 70 pixels make the shimmer. They come after the rays
    // and stay unblurred.
    for (int i = 0; i < 60; ++i) {
        Ellipse(cr, rnd.Uniform(0, 800), rnd.Uniform(0, 70), rnd.Uniform(10, 40), rnd.Uniform(1.5, 4));
        cairo_set_source_rgba(cr, 1, 1, 1, rnd.Uniform(0.04, 0.12));
        cairo_fill(cr);
    }
}

// Fills a jagged silhouette from its crest down to the bottom edge, so a nearer ridge or the sand
// can simply be painted over it. The crest takes 21 random draws, one for each 40 pixels, and
// stays within amp of y.
void Ridge(cairo_t* cr, Rand& rnd, double y, double amp, const Rgba& col)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 40)
        cairo_line_to(cr, x, y + rnd.Uniform(-amp, amp));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    SetColor(cr, col);
    cairo_fill(cr);
}

// The surface is the sum of a long wave of 14 pixels and a short one of 6, so it stays within 20
// pixels of y. The phase shifts only the long wave, which gives each caller different dunes from
// the same formula.
void SandFloor(cairo_t* cr, Rand& rnd, double y, uint32_t sandRgb, double phase)
{
    Rgba sand = Hex(sandRgb);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 600);
    for (int x = 0; x <= 800; x += 20)
        cairo_line_to(cr, x, y + 14 * std::sin(x * 0.011 + phase) + 6 * std::sin(x * 0.037));
    cairo_line_to(cr, 800, 600);
    cairo_close_path(cr);
    // The gradient starts at y - 20, the highest point a crest can reach, so the lightest sand
    // lies on the crests.
    FillWith(cr, Linear(0, y - 20, 0, 600, {{0, sand}, {1, Darken(sand, 0.55)}}));
    cairo_new_path(cr);
    // Grains of sand: 260 dots, each lighter or darker than the sand by chance. Every dot is
    // filled at once, because cairo_fill clears the path and the colour changes from dot to dot.
    for (int i = 0; i < 260; ++i) {
        cairo_arc(cr, rnd.Uniform(0, 800), rnd.Uniform(y + 12, 600), rnd.Uniform(0.6, 1.8), 0, 2 * kPi);
        SetColor(cr, rnd.Int(0, 1) ? Darken(sand, 0.3) : Lighten(sand, 0.25));
        cairo_fill(cr);
    }
}

// Paints one strand rooted at (x, yBase) that rises by height. The colour passed in is the stem's;
// its outline and leaves are derived from it, and the leaves grow with width. The round line cap
// stays set in cr for later strokes.
void Weed(cairo_t* cr, Rand& rnd, double x, double yBase, double height, const Rgba& col, double width = 6)
{
    double sway = rnd.Uniform(-40, 40);
    cairo_new_path(cr);
    cairo_move_to(cr, x, yBase);
    // The two control points lie on opposite sides of the root, which bends the stem into an S.
    // The tip ends half the sway to one side.
    cairo_curve_to(cr, x + sway, yBase - height * 0.4, x - sway, yBase - height * 0.7, x + sway * 0.5,
                   yBase - height);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Darken(col, 0.4));
    cairo_set_line_width(cr, width + 3);
    // The path is kept so that the same stem can be stroked twice: first dark and 3 pixels wider,
    // then in its own colour, which leaves a dark edge of 1.5 pixels on both sides.
    cairo_stroke_preserve(cr);
    SetColor(cr, col);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    // Six leaves at sevenths of the height, so none sits on the root or the tip. With a height of
    // 70 they lie 10, 20 and so on up to 60 above the base, odd ones on the right and even ones on
    // the left.
    for (int i = 1; i < 7; ++i) {
        double t = i / 7.0;
        double lx = x + sway * std::sin(t * 3) * 0.6, ly = yBase - height * t;
        double dir = (i % 2) ? 1 : -1;
        Ellipse(cr, lx + dir * width * 1.6, ly, width * 2, width * 0.7);
        SetColor(cr, Lighten(col, 0.1));
        cairo_fill(cr);
    }
}

// A rounded boulder with light from the top left.
void Boulder(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& col)
{
    cairo_new_path(cr);
    Ellipse(cr, cx, cy, rx, ry);
    // The outer circle is 1.2 times the larger radius, so the darkest colour lies just outside the
    // rim and the boulder's shadow side does not turn flat. For rx = 20 and ry = 15 it has a
    // radius of 24.
    FillWith(cr, RadialAt(cx - rx * 0.4, cy - ry * 0.5, rx * 0.1, cx, cy, std::max(rx, ry) * 1.2,
                          {{0, Lighten(col, 0.35)}, {0.6, col}, {1, Darken(col, 0.55)}}));
    cairo_new_path(cr);
}

// ---- stone work shared by the sites and the castle ------------------------------

const Rgba kStone = Hex(0xD9C8A6);
const Rgba kMarble = Hex(0xC8D6D2);
const Rgba kRoof = Hex(0x2F8F9A);
const Rgba kWindow = Hex(0x14243A);

// A stone body from (x0, y0) to (x1, y1): lit from the left, block joints, outline.
void StoneBody(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& stone, uint32_t seed)
{
    // y0 is the top and y1 the foot, since y grows downwards. The seed affects only the algae; the
    // block pattern depends on the size alone.
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    FillWith(cr, Linear(x0, 0, x1, 0, {{0, Lighten(stone, 0.2)}, {0.5, stone}, {1, Darken(stone, 0.35)}}));
    cairo_save(cr);
    // The clip holds joints and algae inside the body. It also uses up the rectangle, which is why
    // the rectangle is built again for the outline.
    cairo_clip(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.25, 0.18, 0.1, 0.35);
    int row = 0;
    // Courses 9 pixels high are counted from the foot, so a height that is not a multiple of 9
    // leaves the cut course at the top, under the roof or the crenels.
    for (double y = y1 - 9; y > y0; y -= 9, ++row) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        // Every second course is shifted by 8, half of the 16 pixel block length, so that the
        // upright joints of neighbouring courses do not line up.
        double off = (row % 2) ? 0 : 8;
        for (double x = x0 + off; x < x1; x += 16) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 9);
        }
    }
    cairo_stroke(cr);
    // Algae patches at the foot.
    Rand rnd(seed);
    // The patches come from a generator of their own, so they do not depend on what was painted
    // before: the same body with the same seed gets the same algae.
    for (int i = 0; i < 4; ++i) {
        Ellipse(cr, rnd.Uniform(x0, x1), y1 - rnd.Uniform(0, 10), rnd.Uniform(4, 10), rnd.Uniform(2, 5));
        cairo_set_source_rgba(cr, 0.25, 0.55, 0.35, 0.45);
        cairo_fill(cr);
    }
    // The clip has to go before the outline is stroked, or the outer half of the 1.5 pixel line
    // would be cut away.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    Stroke(cr, Darken(stone, 0.65), 1.5);
}

// Merlons along the top of a body.
void Crenels(cairo_t* cr, double x0, double x1, double y, double h, const Rgba& stone)
{
    double w = x1 - x0;
    // At least two merlons, so one stands on each end of the wall and the divisor below is 3 or
    // more even for a very narrow body.
    int n = std::max(2, (int)(w / 12));
    // n merlons and the n - 1 gaps between them share one width. A wall 173 wide gets 14 merlons,
    // and 173 / 27 makes each merlon and gap about 6.4 wide.
    double step = w / (2 * n - 1);
    for (int i = 0; i < n; ++i) {
        double x = x0 + i * 2 * step;
        cairo_new_path(cr);
        // The extra pixel of height reaches into the body and closes the seam between merlon and
        // wall.
        cairo_rectangle(cr, x, y - h, step, h + 1);
        FillWith(cr, Linear(x, 0, x + step, 0, {{0, Lighten(stone, 0.2)}, {1, Darken(stone, 0.3)}}));
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y - h, step, h + 1);
        Stroke(cr, Darken(stone, 0.65), 1.2);
    }
}

// An arched window, lit from inside.
void Window(cairo_t* cr, double cx, double top, double w, double h)
{
    cairo_new_path(cr);
    // h includes the arch, whose radius is half the width, so h must be at least w / 2. A window
    // of 22 x 36 has an arch 11 high on straight sides of 25.
    cairo_move_to(cr, cx - w / 2, top + h);
    cairo_line_to(cr, cx - w / 2, top + w / 2);
    // With y pointing down, going from pi to 2 * pi leads from the left over the top to the right,
    // so the arc joins both sides without crossing the window.
    cairo_arc(cr, cx, top + w / 2, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + w / 2, top + h);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, top, 0, top + h, {{0, Hex(0xFFD98A)}, {0.5, Hex(0xC8782E)}, {1, kWindow}}));
    cairo_new_path(cr);
}

// A cone roof over (x0..x1) standing on y, its tip at top.
void ConeRoof(cairo_t* cr, double x0, double x1, double y, double top, const Rgba& col)
{
    double cx = (x0 + x1) / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    // Two mirrored curves meet at the tip. Their control points lie 2 pixels from the axis near
    // the tip and halfway out near the eaves, which makes the roof slender above and flared below.
    cairo_curve_to(cr, x0 + (cx - x0) * 0.5, y - (y - top) * 0.3, cx - 2, top + (y - top) * 0.2, cx, top);
    cairo_curve_to(cr, cx + 2, top + (y - top) * 0.2, x1 - (x1 - cx) * 0.5, y - (y - top) * 0.3, x1, y);
    cairo_close_path(cr);
    FillWith(cr, Linear(x0, 0, x1, 0, {{0, Lighten(col, 0.35)}, {0.45, col}, {1, Darken(col, 0.5)}}));
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y);
    cairo_curve_to(cr, x0 + (cx - x0) * 0.5, y - (y - top) * 0.3, cx - 2, top + (y - top) * 0.2, cx, top);
    cairo_curve_to(cr, cx + 2, top + (y - top) * 0.2, x1 - (x1 - cx) * 0.5, y - (y - top) * 0.3, x1, y);
    cairo_close_path(cr);
    Stroke(cr, Darken(col, 0.7), 1.5);
    // Scales on the roof.
    cairo_set_source_rgba(cr, 0, 0.1, 0.15, 0.25);
    cairo_set_line_width(cr, 1);
    // t runs from the tip (0) to the eaves (1), and the rows widen with it. The loop makes four
    // rows: for a tip at 10 and eaves at 60 they lie at 25, 33.5, 42 and 50.5.
    for (double t = 0.3; t < 0.95; t += 0.17) {
        double yy = top + (y - top) * t;
        double half = (x1 - x0) / 2 * t;
        cairo_move_to(cr, cx - half, yy);
        cairo_curve_to(cr, cx - half * 0.5, yy + 3, cx + half * 0.5, yy + 3, cx + half, yy);
    }
    cairo_stroke(cr);
}

// x0 and x1 are the dome's edges, y its base line and h its height. The gold ball on top needs
// another 6 pixels above y - h, which callers must leave free in their box.
void DomeRoof(cairo_t* cr, double x0, double x1, double y, double h, const Rgba& col)
{
    double cx = (x0 + x1) / 2, rx = (x1 - x0) / 2;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    // Scaling turns the upper half of a unit circle into half an ellipse, rx wide on each side and
    // h high. Neither may be zero, because cairo cannot work with a matrix that has no inverse.
    cairo_scale(cr, rx, h);
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    // cairo_restore brings back the scale but keeps the path. Stroking only after it gives an
    // outline of even width; under the scale the pen would be stretched too.
    cairo_restore(cr);
    cairo_close_path(cr);
    FillWith(cr, RadialAt(cx - rx * 0.4, y - h * 0.6, 2, cx, y, std::max(rx, h) * 1.1,
                          {{0, Lighten(col, 0.5)}, {0.6, col}, {1, Darken(col, 0.45)}}));
    Stroke(cr, Darken(col, 0.7), 1.5);
    Circle(cr, cx, y - h - 3, 3);
    FillWith(cr, Radial(cx - 1, y - h - 4, 0, 3, {{0, Hex(0xFFF2B0)}, {1, Hex(0xC8902A)}}));
    cairo_new_path(cr);
}

void GableRoof(cairo_t* cr, double x0, double x1, double y, double top, const Rgba& col)
{
    double cx = (x0 + x1) / 2;
    cairo_new_path(cr);
    // The eaves stand out 3 pixels beyond x0 and x1, so a caller has to keep that much room at the
    // sides of its box.
    cairo_move_to(cr, x0 - 3, y);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, x1 + 3, y);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, top, 0, y, {{0, Lighten(col, 0.3)}, {1, Darken(col, 0.35)}}));
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - 3, y);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, x1 + 3, y);
    cairo_close_path(cr);
    Stroke(cr, Darken(col, 0.7), 1.5);
}

// The pole goes up by len from its foot at (x, y), and the cloth flies to the right by 0.9 of len
// from the pole's top. The whole flag therefore scales with len, apart from line width and cloth
// height.
void Pennant(cairo_t* cr, double x, double y, double len)
{
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - len);
    Stroke(cr, Hex(0x5A4A3A), 1.5);
    cairo_move_to(cr, x, y - len);
    cairo_curve_to(cr, x + len * 0.4, y - len - 2, x + len * 0.6, y - len + 6, x + len * 0.9, y - len + 4);
    cairo_line_to(cr, x, y - len + 9);
    cairo_close_path(cr);
    FillWith(cr, Linear(x, 0, x + len, 0, {{0, Hex(0xF05A5A)}, {1, Hex(0xB02A4A)}}));
    cairo_new_path(cr);
}

// One castle part drawn into its own box (w x h, origin at the top left).
void PaintPart(cairo_t* cr, const Part& p, int index)
{
    // m is the margin that keeps outlines within the box. CastleParts clips to the box, so
    // anything drawn closer to the edge could lose part of its line.
    const double w = p.w, h = p.h, m = 2;
    // Each part has its own seed, taken from its index alone. A part therefore has the same algae
    // and rocks in its map texture and in the castle's landscape.
    const uint32_t seed = 7100 + index * 31;
    switch (p.kind) {
    case 'w': {  // a wall block with crenels, a door and windows
        // The body starts at 12 because the merlons rise 9 pixels above it and still need 3 pixels
        // of room.
        double top = 12;
        StoneBody(cr, m, top, w - m, h - m, kStone, seed);
        Crenels(cr, m, w - m, top, 9, kStone);
        double cx = w / 2;
        // The door is a large window that ends at h - 2, exactly on the foot of the wall.
        Window(cr, cx, h - 38, 22, 36);
        // Small windows every 34 pixels, except where they would come within 24 pixels of the
        // door's middle. At a width of 177 the positions are 18, 52, 86, 120 and 154, and 86 is
        // dropped because the door is centred on 88.5.
        for (double x = 18; x < w - 14; x += 34)
            if (std::fabs(x - cx) > 24)
                Window(cr, x, top + 14, 8, 14);
        break;
    }
    case 'r': {  // the rampart: rocks below, a crenellated curtain wall with a gate
        // The wall stops 26 pixels above the lower edge, which leaves a band for the rocks painted
        // over its foot afterwards.
        double wallTop = h * 0.42, wallBottom = h - 26;
        StoneBody(cr, 14, wallTop, w - 14, wallBottom, Darken(kStone, 0.06), seed);
        Crenels(cr, 14, w - 14, wallTop, 10, Darken(kStone, 0.06));
        Window(cr, w * 0.56, wallBottom - 44, 30, 44);
        // The same spacing idea as for the plain wall, with a step of 46 and 30 pixels kept free
        // around the gate. At a width of 325 the gate is at 182, so 178 is dropped and five
        // windows remain.
        for (double x = 40; x < w - 30; x += 46)
            if (std::fabs(x - w * 0.56) > 30)
                Window(cr, x, wallTop + 14, 8, 13);
        Rand rnd(seed);
        for (int i = 0; i < 14; ++i) {
            // Dividing by 13 spreads the 14 boulders from 10 to w - 10, before each is nudged by
            // up to 6 pixels.
            double x = 10 + i * (w - 20) / 13.0 + rnd.Uniform(-6, 6);
            double ry = rnd.Uniform(10, 16);
            // The centre is derived from the boulder's own height, so large and small ones alike
            // rest 1 pixel above the lower edge of the box.
            Boulder(cr, x, h - ry - 1, rnd.Uniform(16, 26), ry, Hex(0x6A6A5A));
        }
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            Ellipse(cr, rnd.Uniform(20, w - 20), h - rnd.Uniform(6, 22), rnd.Uniform(5, 10), rnd.Uniform(2, 4));
            cairo_set_source_rgba(cr, 0.3, 0.6, 0.35, 0.7);
            cairo_fill(cr);
        }
        break;
    }
    case 'h': {  // a hall with a gable roof
        double roofBase = h * 0.42;
        StoneBody(cr, m + 4, roofBase, w - m - 4, h - m, kStone, seed);
        GableRoof(cr, m + 4, w - m - 4, roofBase, m, Hex(0xC8604A));
        // One window for every full 22 pixels of usable width, but at least one, which also avoids
        // a division by zero below. At a width of 152 that gives 136 / 22, so six windows, the
        // first centred at about 19.3.
        double n = std::max(1.0, std::floor((w - 16) / 22));
        for (int i = 0; i < (int)n; ++i)
            Window(cr, 8 + (w - 16) * (i + 0.5) / n, roofBase + 10, 9, std::min(18.0, (h - roofBase) * 0.45));
        break;
    }
    case 't':  // a round tower with a cone roof
    case 's': {  // a slim spire
        // Both kinds share all the code below; they differ only in where the roof begins, at 36 or
        // 40 percent of the height.
        double roofBase = p.kind == 's' ? h * 0.36 : h * 0.4;
        double inset = w * 0.14;
        StoneBody(cr, inset, roofBase, w - inset, h - m, kStone, seed);
        // The roof reaches from margin to margin while the body is set in by 14 percent of the
        // width, which makes the overhang. It is painted after the body and ends 2 pixels lower,
        // covering the body's upper outline.
        ConeRoof(cr, m, w - m, roofBase + 2, m, kRoof);
        // Windows go down every 30 pixels and stop 20 above the foot. A tower 58 x 154 gets three,
        // starting at 71.6, 101.6 and 131.6.
        for (double y = roofBase + 10; y < h - 20; y += 30)
            Window(cr, w / 2, y, std::max(5.0, w * 0.16), std::min(16.0, w * 0.3));
        break;
    }
    case 'c': {  // a short tower with crenels
        double top = 12;
        StoneBody(cr, m + 3, top, w - m - 3, h - m, kStone, seed);
        Crenels(cr, m + 1, w - m - 1, top, 9, kStone);
        Window(cr, w / 2, top + 12, 10, 18);
        break;
    }
    case 'd': {  // a tower under a dome
        double domeH = std::min(w * 0.4, h * 0.35);
        // With the dome standing on base + 1, its crown lies at y = 9 and the ball on top takes 3
        // to 9, so both fit into the box whatever the dome's height.
        double base = domeH + 8;
        StoneBody(cr, w * 0.1, base, w * 0.9, h - m, kStone, seed);
        DomeRoof(cr, m, w - m, base + 1, domeH, kRoof);
        Window(cr, w / 2, base + 12, std::max(7.0, w * 0.16), std::min(26.0, h * 0.25));
        break;
    }
    case 'k': {  // the keep: the tallest body, crenellated, a clock of a rose window
        double top = 14;
        StoneBody(cr, m + 6, top, w - m - 6, h - m, Lighten(kStone, 0.05), seed);
        Crenels(cr, m + 3, w - m - 3, top, 10, Lighten(kStone, 0.05));
        // The rose window covers y from 30 to 58, and the rows of plain windows start at 72, so
        // they cannot run into it.
        Circle(cr, w / 2, top + 30, 14);
        FillWith(cr, Radial(w / 2, top + 30, 2, 14, {{0, Hex(0xFFE9A8)}, {0.7, Hex(0xD88A3A)}, {1, kWindow}}));
        cairo_new_path(cr);
        // Eight spokes, 45 degrees apart, are gathered into one path and stroked together, so they
        // do not darken where their see-through lines meet in the centre.
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            cairo_move_to(cr, w / 2, top + 30);
            cairo_line_to(cr, w / 2 + 14 * std::cos(a), top + 30 + 14 * std::sin(a));
        }
        Stroke(cr, Hex(0x4A3A2A, 0.8), 1.2);
        for (double y = top + 58; y < h - 24; y += 34) {
            Window(cr, w * 0.3, y, 10, 20);
            Window(cr, w * 0.7, y, 10, 20);
        }
        break;
    }
    case 'f': {  // the top spire with its pennant
        ConeRoof(cr, m + 4, w - m - 4, h - m, 20, Hex(0xE8B64C));
        // The pole's foot is at 22, 2 pixels below the roof's tip at 20, so the flag is rooted in
        // the roof. Its top is at 4, still inside the box.
        Pennant(cr, w / 2, 22, 18);
        break;
    }
    }
}

// (x, y) is the castle's position, not a corner. parts takes that many entries from the start of
// the build order, so a smaller number gives an unfinished castle; it must not exceed 21, as the
// loop does not check it.
void PaintCastle(cairo_t* cr, double x, double y, double scale, int parts)
{
    for (int i = 0; i < parts; ++i) {
        const Part& p = kParts[i];
        cairo_save(cr);
        // Offsets are scaled but the position is not, so the castle grows around (x, y). At 430,
        // 420 and scale 1.15 the rampart's corner comes to about (219, 354).
        cairo_translate(cr, x + (p.ox - p.w / 2.0) * scale, y + (p.oy - p.h / 2.0) * scale);
        cairo_scale(cr, scale, scale);
        PaintPart(cr, p, i);
        cairo_restore(cr);
    }
}

// ---- the sunken sites, each in a box of its map picture's size ---------------------

// Neptune: a bearded sea god's head on a pedestal, his trident beside. 238 x 240.
void PaintNeptune(cairo_t* cr)
{
    const Rgba stone = Hex(0x9FB3A8);
    // Pedestal.
    cairo_new_path(cr);
    cairo_rectangle(cr, 44, 196, 150, 40);
    FillWith(cr, Linear(44, 0, 194, 0, {{0, Lighten(stone, 0.25)}, {1, Darken(stone, 0.4)}}));
    cairo_rectangle(cr, 44, 196, 150, 40);
    Stroke(cr, Darken(stone, 0.6), 2);
    cairo_rectangle(cr, 34, 188, 170, 12);
    FillWith(cr, Linear(34, 0, 204, 0, {{0, Lighten(stone, 0.3)}, {1, Darken(stone, 0.35)}}));
    cairo_rectangle(cr, 34, 188, 170, 12);
    Stroke(cr, Darken(stone, 0.6), 1.5);
    // Trident.
    cairo_new_path(cr);
    cairo_move_to(cr, 200, 190);
    cairo_line_to(cr, 214, 24);
    Stroke(cr, Hex(0xC89A3A), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 196, 48);
    cairo_curve_to(cr, 196, 64, 230, 66, 232, 46);
    Stroke(cr, Hex(0xC89A3A), 4);
    // The middle prong is longer at both ends, from y = 52 up to 8, while the outer two go from 56
    // to 20. All three are collected in one path and stroked once after the loop.
    for (double dx : {-17.0, 0.0, 17.0}) {
        cairo_move_to(cr, 214 + dx * 0.95, 56 - (dx == 0 ? 4 : 0));
        cairo_line_to(cr, 214 + dx, 14 + (dx == 0 ? -6 : 6));
    }
    Stroke(cr, Hex(0xC89A3A), 4);
    // Beard: waves down to the pedestal.
    cairo_new_path(cr);
    // The beard comes before the face so that the face ellipse covers its straight upper edge.
    cairo_move_to(cr, 58, 104);
    cairo_curve_to(cr, 50, 150, 70, 186, 118, 192);
    cairo_curve_to(cr, 166, 186, 186, 150, 178, 104);
    cairo_close_path(cr);
    FillWith(cr, Linear(50, 0, 186, 0, {{0, Lighten(stone, 0.2)}, {0.5, stone}, {1, Darken(stone, 0.45)}}));
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 6; ++i) {
        double x = 72 + i * 19;
        cairo_move_to(cr, x, 122);
        cairo_curve_to(cr, x - 8, 146, x + 8, 162, x, 184);
    }
    SetColor(cr, Darken(stone, 0.45));
    cairo_stroke(cr);
    // Face.
    cairo_new_path(cr);
    Ellipse(cr, 118, 92, 52, 58);
    FillWith(cr, RadialAt(100, 70, 5, 118, 92, 70, {{0, Lighten(stone, 0.35)}, {0.7, stone}, {1, Darken(stone, 0.4)}}));
    cairo_new_path(cr);
    // Moustache, eyes, nose.
    cairo_move_to(cr, 84, 118);
    cairo_curve_to(cr, 100, 104, 112, 108, 118, 114);
    cairo_curve_to(cr, 124, 108, 136, 104, 152, 118);
    Stroke(cr, Darken(stone, 0.5), 5);
    for (double ex : {96.0, 140.0}) {
        Ellipse(cr, ex, 84, 9, 5);
        SetColor(cr, Darken(stone, 0.55));
        cairo_fill(cr);
    }
    cairo_move_to(cr, 118, 86);
    cairo_line_to(cr, 112, 106);
    cairo_line_to(cr, 122, 106);
    Stroke(cr, Darken(stone, 0.5), 2);
    // Crown.
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 54);
    for (int i = 0; i < 5; ++i) {
        double x = 66 + i * 26;
        // The points alternate in height: even ones reach y = 12 and odd ones stop at 22.
        cairo_line_to(cr, x + 13, 12 + (i % 2) * 10);
        cairo_line_to(cr, x + 26, 50);
    }
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 12, 0, 56, {{0, Hex(0xFFE38A)}, {1, Hex(0xB8862E)}}));
    Stroke(cr, Hex(0x6A4A1A), 2);
    // Weed and shells on the pedestal.
    Rand rnd(4401);
    // The generator has a fixed seed, so the weed looks the same on the small map picture and on
    // the large landmark in the landscape, which both call this function.
    for (int i = 0; i < 3; ++i)
        Weed(cr, rnd, 40 + i * 8, 236, rnd.Uniform(30, 60), Hex(0x4A8A44), 3);
    Shell(cr, 160, 222, 20, 0.3, Hex(0xF0C8A8));
}

// The ship: a galleon lying on its side in the sand, its mast broken. 202 x 206.
void PaintShip(cairo_t* cr)
{
    const Rgba wood = Hex(0x7A5232);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, 140);
    cairo_curve_to(cr, 20, 120, 60, 112, 100, 112);
    cairo_line_to(cr, 170, 104);
    cairo_line_to(cr, 196, 80);
    cairo_line_to(cr, 198, 130);
    cairo_curve_to(cr, 180, 180, 120, 200, 50, 196);
    cairo_curve_to(cr, 26, 190, 10, 170, 6, 140);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 100, 0, 200, {{0, Lighten(wood, 0.25)}, {0.5, wood}, {1, Darken(wood, 0.55)}}));
    Stroke(cr, Darken(wood, 0.7), 2);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.05, 0.6);
    // The plank lines spread towards the right: their left ends are 16 pixels apart, their right
    // ends 24 (100, 124, 148 and 172).
    for (int i = 0; i < 4; ++i) {
        double y = 130 + i * 16;
        cairo_move_to(cr, 14 + i * 6, y);
        cairo_curve_to(cr, 70, y - 6, 140, y - 12, 194, y - 30 + i * 8);
    }
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        // The portholes rise by 3 pixels from one to the next, following the tilt of the hull.
        Circle(cr, 60 + i * 32, 150 - i * 3, 6);
        SetColor(cr, Hex(0x20140A));
        cairo_fill(cr);
    }
    // A hole in the hull.
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 168);
    cairo_line_to(cr, 104, 156);
    cairo_line_to(cr, 120, 164);
    cairo_line_to(cr, 116, 182);
    cairo_line_to(cr, 98, 184);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x140C06));
    cairo_fill(cr);
    // Mast and torn sail.
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 114);
    cairo_line_to(cr, 62, 10);
    Stroke(cr, Darken(wood, 0.2), 6);
    cairo_move_to(cr, 78, 58);
    cairo_line_to(cr, 128, 40);
    Stroke(cr, Darken(wood, 0.2), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 80, 62);
    cairo_line_to(cr, 126, 46);
    cairo_line_to(cr, 138, 86);
    cairo_line_to(cr, 118, 78);
    cairo_line_to(cr, 112, 96);
    cairo_line_to(cr, 98, 84);
    cairo_close_path(cr);
    FillWith(cr, Linear(80, 46, 138, 96, {{0, Hex(0xEDE3C8, 0.9)}, {1, Hex(0xA89A78, 0.9)}}));
    // Sand heaped against the hull, weed.
    cairo_new_path(cr);
    // Painted after the hull so that the sand hides its lower edge and the ship looks sunk in. The
    // heap fills the box down to its last row at 206.
    cairo_move_to(cr, 0, 206);
    cairo_curve_to(cr, 40, 178, 150, 184, 202, 200);
    cairo_line_to(cr, 202, 206);
    cairo_close_path(cr);
    FillWith(cr, Linear(0, 180, 0, 206, {{0, Hex(0xD9C08A)}, {1, Hex(0x9C7E4A)}}));
    Rand rnd(4402);
    for (int i = 0; i < 3; ++i)
        Weed(cr, rnd, 150 + i * 12, 200, rnd.Uniform(30, 60), Hex(0x4A8A44), 3);
}

// A pergola: two columns under a round roof, a vine over it. 132 x 160.
void PaintPergola(cairo_t* cr)
{
    const Rgba m = kMarble;
    cairo_new_path(cr);
    cairo_rectangle(cr, 4, 146, 124, 12);
    FillWith(cr, Linear(4, 0, 128, 0, {{0, Lighten(m, 0.2)}, {1, Darken(m, 0.4)}}));
    for (double x : {22.0, 96.0}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 54, 16, 92);
        FillWith(cr, Linear(x, 0, x + 16, 0, {{0, Lighten(m, 0.3)}, {0.5, m}, {1, Darken(m, 0.45)}}));
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0.2, 0.25, 0.25, 0.4);
        // Three grooves at 4, 8 and 12 pixels from the column's left edge; the test leaves out the
        // one that would fall on the right edge.
        for (double fx = x + 4; fx < x + 16; fx += 4) {
            cairo_move_to(cr, fx, 56);
            cairo_line_to(cr, fx, 144);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, x - 4, 48, 24, 8);
        FillWith(cr, Linear(x, 0, x + 24, 0, {{0, Lighten(m, 0.3)}, {1, Darken(m, 0.35)}}));
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 8, 40, 116, 10);
    FillWith(cr, Linear(8, 0, 124, 0, {{0, Lighten(m, 0.3)}, {1, Darken(m, 0.35)}}));
    // The dome's crown is at y = 6 and its ball fills the 6 pixels above, exactly up to the top of
    // the box, so there is no room to raise the roof.
    DomeRoof(cr, 10, 122, 40, 34, Hex(0x5AA8A0));
    // Vine.
    Rand rnd(4403);
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 146);
    cairo_curve_to(cr, 10, 110, 44, 90, 26, 60);
    cairo_curve_to(cr, 40, 44, 80, 52, 104, 46);
    Stroke(cr, Hex(0x3F7A3A), 2.5);
    for (int i = 0; i < 16; ++i) {
        // The leaves follow the vine roughly by formula. Those with t below 0.55, the first nine,
        // climb the left column from y = 146 to 61; the other seven run along the beam from about
        // x = 32 to 96.
        double t = i / 16.0;
        double x = t < 0.55 ? 30 - 8 * std::sin(t * 9) : 30 + (t - 0.55) * 170;
        double y = t < 0.55 ? 146 - t * 170 : 52 - std::sin(t * 12) * 4;
        Ellipse(cr, x + rnd.Uniform(-4, 4), y, 5, 3);
        SetColor(cr, Mix(Hex(0x4A9A44), Hex(0x8AC04A), rnd.Uniform(0, 1)));
        cairo_fill(cr);
    }
}

// Columns: a stepped floor with five columns, some broken off. 262 x 234.
void PaintColumns(cairo_t* cr)
{
    const Rgba m = Hex(0xD6D0BE);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 6 + i * 8, 206 + i * 9, 250 - i * 16, 10);
        FillWith(cr, Linear(0, 0, 262, 0, {{0, Lighten(m, 0.2)}, {1, Darken(m, 0.4)}}));
    }
    // Entries 1 and 3 belong to the broken columns, because the loop below decides by the index
    // and not by the height. Changing which columns are broken means changing that test too.
    const double tops[5] = {30, 92, 20, 140, 56};
    for (int i = 0; i < 5; ++i) {
        double x = 18 + i * 48, top = tops[i];
        cairo_new_path(cr);
        // Starting at top + 10 with a height of 196 - top puts every foot at y = 206, the top of
        // the floor, however tall the column is.
        cairo_rectangle(cr, x, top + 10, 26, 196 - top);
        FillWith(cr, Linear(x, 0, x + 26, 0, {{0, Lighten(m, 0.3)}, {0.5, m}, {1, Darken(m, 0.45)}}));
        cairo_set_line_width(cr, 1);
        cairo_set_source_rgba(cr, 0.25, 0.22, 0.15, 0.35);
        for (double fx = x + 5; fx < x + 26; fx += 5) {
            cairo_move_to(cr, fx, top + 12);
            cairo_line_to(cr, fx, 204);
        }
        cairo_stroke(cr);
        if (i % 2 == 0) {  // whole: a capital
            cairo_rectangle(cr, x - 6, top, 38, 12);
            FillWith(cr, Linear(x, 0, x + 38, 0, {{0, Lighten(m, 0.3)}, {1, Darken(m, 0.35)}}));
        } else {  // broken: a jagged top
            cairo_new_path(cr);
            cairo_move_to(cr, x, top + 10);
            cairo_line_to(cr, x + 7, top + 2);
            cairo_line_to(cr, x + 12, top + 12);
            cairo_line_to(cr, x + 19, top);
            cairo_line_to(cr, x + 26, top + 10);
            cairo_close_path(cr);
            SetColor(cr, Lighten(m, 0.15));
            cairo_fill(cr);
        }
    }
    // A fallen drum and an architrave piece across two columns.
    cairo_new_path(cr);
    // The beam reaches from x = 8 to 140, over the first and the third column. The broken second
    // one between them is far too short to touch it.
    cairo_rectangle(cr, 8, 14, 132, 14);
    FillWith(cr, Linear(0, 14, 0, 28, {{0, Lighten(m, 0.3)}, {1, Darken(m, 0.35)}}));
    cairo_new_path(cr);
    Ellipse(cr, 206, 196, 28, 12);
    FillWith(cr, Linear(178, 0, 234, 0, {{0, Lighten(m, 0.2)}, {1, Darken(m, 0.4)}}));
    Rand rnd(4404);
    for (int i = 0; i < 4; ++i)
        Weed(cr, rnd, 10 + i * 70 + rnd.Uniform(0, 20), 214, rnd.Uniform(30, 70), Hex(0x4A8A44), 3);
}

struct Site {
    const char* name;  // "Neptune" ...
    // A width of 0 makes SiteIcons skip the entry. The sizes must match the box the paint function
    // draws in, as Landscape also scales by them.
    int w, h;          // the map picture's size; 0 = none (the castle)
    // Draws into the box from (0, 0) to (w, h) and relies on the caller's matrix for place and
    // size. It is empty for the castle, which Landscape then paints part by part.
    std::function<void(cairo_t*)> paint;
    // The seed drives the whole landscape: its random generator, the phase of the dunes, the
    // corals and, with 77 added, the foreground.
    uint32_t top, mid, deep, ridge, sand, seed;
};

// The names become file names in small letters. The position in the list also matters: Landscape
// uses it to shift the landmark, the ground wave and the starfish.
const Site kSites[5] = {
    {"Neptune", 238, 240, PaintNeptune, 0x3FA7C9, 0x16658F, 0x0A2F52, 0x1B4A66, 0xC9B184, 5101},
    {"Ship", 202, 206, PaintShip, 0x2C7FB8, 0x0F4575, 0x051A36, 0x123654, 0x8C8266, 5102},
    {"Pergola", 132, 160, PaintPergola, 0x4FB8A0, 0x1C6E6A, 0x0A3038, 0x1D4D48, 0xA89A6E, 5103},
    {"Columns", 262, 234, PaintColumns, 0x5A9AD8, 0x22508A, 0x0C1E48, 0x24386A, 0xBBA886, 5104},
    {"Castle", 0, 0, nullptr, 0x48B0D0, 0x1A6A98, 0x082848, 0x1C4A70, 0xD0BC8C, 5105},
};

// ---- the pictures -------------------------------------------------------------

bool SiteIcons(const GenContext& ctx)
{
    for (const Site& s : kSites) {
        if (!s.w)
            continue;
        Surface pic(s.w, s.h);
        s.paint(pic.cr());
        if (!pic.Save(ctx.Out(std::string("Art/Map/") + Lower(s.name) + "icon.png")))
            return false;
    }
    return true;
}

bool CastleParts(const GenContext& ctx)
{
    char file[64];
    // Both orders meet here: i = 0, the wall built first, is saved as castlepart21.png, and i =
    // 20, the flag spire, as castlepart01.png.
    for (int i = 0; i < 21; ++i) {
        const Part& p = kParts[i];
        // The picture is larger than the part by rx and ry, so that the part begins at its region
        // origin. The slim spire of 34 x 82 with ry = 1 is saved as 34 x 83.
        Surface s(p.rx + p.w, p.ry + p.h);
        cairo_t* cr = s.cr();
        cairo_translate(cr, p.rx, p.ry);
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        // The clip is set after the move, so it is in the part's own coordinates and keeps stray
        // paint out of the spare row and column.
        cairo_clip(cr);
        PaintPart(cr, p, i);
        // Texture names count down: the first part built is "CastlePart21".
        std::snprintf(file, sizeof file, "Art/Map/castlepart%02d.png", 21 - i);
        if (!s.Save(ctx.Out(file)))
            return false;
    }
    return true;
}

// Catmull-Rom through the stops as Bezier segments.
void PathThroughStops(cairo_t* cr)
{
    // Only builds the path and leaves it current in cr. The caller strokes it, several times in
    // our case.
    cairo_new_path(cr);
    cairo_move_to(cr, kStops[0].x, kStops[0].y);
    for (int i = 0; i + 1 < 29; ++i) {
        // The first stop has none before it and the last none after it, so the end point itself
        // stands in for its missing neighbour.
        const Stop& p0 = kStops[i > 0 ? i - 1 : i];
        const Stop& p1 = kStops[i];
        const Stop& p2 = kStops[i + 1];
        const Stop& p3 = kStops[i + 2 < 29 ? i + 2 : i + 1];
        // A sixth of the distance between a stop's two neighbours turns the spline's slope into a
        // Bezier handle, so the trail passes through each stop without a kink. From (350, 550) to
        // (240, 540) the handles are about (331.7, 548.3) and (255, 555).
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

bool MapBackground(const GenContext& ctx)
{
    Surface s(800, 600);
    cairo_t* cr = s.cr();
    // One fixed seed serves the whole picture. Adding or removing a draw shifts all random values
    // after it, down to the bubbles.
    Rand rnd(6001);
    // The sea floor from above: sand with darker hollows and lighter banks.
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillWith(cr, Radial(420, 300, 50, 560, {{0, Hex(0x3E8FA0)}, {0.6, Hex(0x24687E)}, {1, Hex(0x0F3A52)}}));
    cairo_new_path(cr);
    for (int i = 0; i < 40; ++i) {
        Ellipse(cr, rnd.Uniform(0, 800), rnd.Uniform(0, 600), rnd.Uniform(30, 90), rnd.Uniform(15, 45));
        cairo_set_source_rgba(cr, rnd.Int(0, 1) ? 0.85 : 0.05, rnd.Int(0, 1) ? 0.85 : 0.2, 0.7,
                              rnd.Uniform(0.03, 0.07));
        cairo_fill(cr);
    }
    // Caustics: a net of faint light lines, blurred.
    {
        // The net has its own layer, so the blur softens the lines and leaves the sea floor as it
        // is.
        Surface net(800, 600);
        cairo_t* n = net.cr();
        cairo_set_source_rgba(n, 0.8, 1, 1, 0.16);
        cairo_set_line_width(n, 2);
        for (int i = 0; i < 140; ++i) {
            double x = rnd.Uniform(0, 800), y = rnd.Uniform(0, 600);
            cairo_move_to(n, x, y);
            cairo_curve_to(n, x + rnd.Uniform(-30, 30), y + rnd.Uniform(-30, 30), x + rnd.Uniform(-30, 30),
                           y + rnd.Uniform(-30, 30), x + rnd.Uniform(-50, 50), y + rnd.Uniform(-50, 50));
            cairo_stroke(n);
        }
        net.Blur(2);
        s.Blit(net, 0, 0);
    }
    // Rocks, corals and weed around the edges, away from the stops.
    auto nearStop = [&](double x, double y, double r) {
        // r is the size of the decoration, so the distance is kept from its edge. With r = 20 it
        // must be at least 54 from a level's centre and 80 from a bonus stop's.
        for (const Stop& st : kStops)
            if (std::hypot(st.x - x, st.y - y) < r + (st.bonus ? 60 : 34))
                return true;
        // Beyond the stops this also rules out the castle's surroundings, the button ledge at the
        // top right and both bottom corners.
        return std::hypot(x - kCastleX, y - kCastleY) < r + 170 || (y < 64 && x > 460) || (y > 510 && x < 170) ||
               (y > 515 && x > 630);
    };
    for (int i = 0; i < 120; ++i) {
        double x = rnd.Uniform(0, 800), y = rnd.Uniform(0, 600), r = rnd.Uniform(8, 22);
        // A rejected place is not tried again, so 120 is the upper limit. It also skips the draws
        // below, which means that moving a stop rearranges the decorations that follow.
        if (nearStop(x, y, r))
            continue;
        int kind = rnd.Int(0, 3);
        if (kind == 0)
            Boulder(cr, x, y, r, r * 0.75, Hex(0x4E6A6A));
        else if (kind == 1)
            Coral(cr, x, y + r, r * 2.4, Hex(rnd.Int(0, 1) ? 0xF08B5A : 0xE04A7A), 6100 + i);
        else if (kind == 2)
            Starfish(cr, x, y, r * 0.6, rnd.Uniform(0, 6), Hex(0xF2884A));
        else
            Shell(cr, x, y, r * 1.2, rnd.Uniform(-1, 1), Hex(0xF0C8A8));
    }
    // The castle's rock plateau.
    {
        Surface rock(800, 600);
        cairo_t* r = rock.cr();
        cairo_new_path(r);
        Ellipse(r, kCastleX, kCastleY + 70, 230, 110);
        // The outermost colour is fully transparent, so the plateau melts into the sea floor
        // instead of ending in a rim. The blur below softens what is left of the edge.
        FillWith(r, RadialAt(kCastleX - 60, kCastleY + 20, 20, kCastleX, kCastleY + 70, 240,
                             {{0, Hex(0x8A9A8A)}, {0.7, Hex(0x5A6E6A)}, {1, Hex(0x2E4A50, 0)}}));
        rock.Blur(4);
        s.Blit(rock, 0, 0);
    }
    // The path: a sandy trail with a dotted line of pebbles.
    PathThroughStops(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Three strokes of the same path, widest first: a dark border of 20, the sand of 13 and the
    // pebbles of 5. The first two preserve the path, and the last one uses it up.
    SetColor(cr, Hex(0x0A2A3A, 0.35));
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    SetColor(cr, Hex(0xD9C08A));
    cairo_set_line_width(cr, 13);
    cairo_stroke_preserve(cr);
    // With round caps on a 5 pixel line, a dash of 1 becomes an almost round dot, repeated every
    // 15 pixels along the trail.
    const double dash[2] = {1, 14};
    cairo_set_dash(cr, dash, 2, 0);
    SetColor(cr, Hex(0xFFF6DA));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Without this reset the rims of the pads and the frame of the ledge would be dotted as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    // A pad under every stop: round stones for the levels, a dark hollow for the sites.
    for (const Stop& st : kStops) {
        // The pads come after the trail and cover it, so the trail seems to run from stone to
        // stone.
        if (st.bonus) {
            Circle(cr, st.x, st.y, 46);
            FillWith(cr, Radial(st.x, st.y, 10, 46, {{0, Hex(0x06202E, 0.7)}, {1, Hex(0x06202E, 0)}}));
        } else {
            Circle(cr, st.x + 2, st.y + 3, 29);
            SetColor(cr, Hex(0x000000, 0.3));
            cairo_fill(cr);
            Circle(cr, st.x, st.y, 28);
            FillWith(cr, RadialAt(st.x - 9, st.y - 10, 3, st.x, st.y, 32,
                                  {{0, Hex(0xE8DCC0)}, {0.6, Hex(0xB8A27A)}, {1, Hex(0x6A5638)}}));
            Circle(cr, st.x, st.y, 28);
            Stroke(cr, Hex(0x3A2A16), 2);
        }
    }
    // The ledge of the landscape buttons, top right.
    cairo_new_path(cr);
    // The box starts above the picture and ends 22 pixels beyond its right side, so of the four
    // rounded corners only the lower left one is seen. Its lower edge at 58 fits the free strip
    // that nearStop keeps above 64.
    RoundedRect(cr, 462, -20, 360, 78, 18);
    FillWith(cr, Linear(0, 0, 0, 58, {{0, Hex(0x0B3B5A, 0.85)}, {1, Hex(0x145E78, 0.85)}}));
    RoundedRect(cr, 462, -20, 360, 78, 18);
    Stroke(cr, Hex(0xE8B64C), 2.5);
    for (int i = 0; i < 30; ++i)
        Bubble(cr, rnd.Uniform(0, 800), rnd.Uniform(60, 590), rnd.Uniform(1.5, 5), rnd.Uniform(0.4, 0.8));
    // Darker edges.
    cairo_rectangle(cr, 0, 0, 800, 600);
    // Clear within 260 pixels of the centre and darker outwards. It is painted last so that it
    // dims everything, ledge and bubbles included.
    FillWith(cr, Radial(420, 300, 260, 560, {{0, Rgba{0, 0, 0, 0}}, {1, Rgba{0, 0.02, 0.06, 0.45}}}));
    cairo_new_path(cr);
    return s.Save(ctx.Out("Art/Map/bgmap.png"));
}

// A round medallion with a padlock: a stop whose artefact is not yet won. 64 x 64.
bool ArtefactLock(const GenContext& ctx)
{
    Surface s(64, 64);
    cairo_t* cr = s.cr();
    Circle(cr, 32, 33, 29);
    SetColor(cr, Hex(0x000000, 0.35));
    cairo_fill(cr);
    Circle(cr, 32, 32, 28);
    FillWith(cr, RadialAt(24, 22, 3, 32, 32, 34, {{0, Hex(0x4CC6DA)}, {0.6, Hex(0x136487)}, {1, Hex(0x072838)}}));
    Circle(cr, 32, 32, 28);
    FillWith(cr, Linear(0, 4, 0, 60, {{0, Rgba{1, 1, 1, 0.15}}, {1, Rgba{1, 1, 1, 0}}}));
    Circle(cr, 32, 32, 28);
    // The ring is 4 wide on a radius of 28, so it reaches 30 and stays 2 pixels inside the
    // picture.
    StrokeWith(cr, Linear(0, 4, 0, 60, {{0, Hex(0xFFE38A)}, {1, Hex(0x9A6A1E)}}), 4);
    // Padlock.
    cairo_new_path(cr);
    // The shackle goes first, because the lock's body then covers its two open ends at y = 27.
    cairo_arc(cr, 32, 27, 8, kPi, 2 * kPi);
    Stroke(cr, Hex(0xC9D3DC), 4);
    cairo_new_path(cr);
    RoundedRect(cr, 20, 27, 24, 18, 4);
    FillWith(cr, Linear(0, 27, 0, 45, {{0, Hex(0xFFE38A)}, {1, Hex(0xB8862E)}}));
    RoundedRect(cr, 20, 27, 24, 18, 4);
    Stroke(cr, Hex(0x5A3A0E), 1.5);
    Circle(cr, 32, 34, 3);
    SetColor(cr, Hex(0x3A2406));
    cairo_fill(cr);
    cairo_move_to(cr, 32, 35);
    cairo_line_to(cr, 32, 41);
    Stroke(cr, Hex(0x3A2406), 2.5);
    return s.Save(ctx.Out("Art/Map/artefactlock.png"));
}

// The finished stops' small pictures: each artefact in a gold ring, 56 x 56, eight
// to a row.
bool ArtefactsLittle(const GenContext& ctx)
{
    const int cell = 56, perRow = 8;
    int n = ArtefactCount();
    // Rounds the number of rows up, so a partly filled last row still gets its space. Twenty
    // artefacts would need 3 rows and a picture of 448 x 168.
    Surface atlas(cell * perRow, cell * ((n + perRow - 1) / perRow));
    // Artefacts are numbered from 1, while the cells are counted from 0, hence the i - 1 below.
    // Artefact 10 lands in the second column of the second row, at (56, 56).
    for (int i = 1; i <= n; ++i) {
        Surface pic(180, 180);
        if (!PaintArtefact(i, pic))
            return false;
        double x = ((i - 1) % perRow) * cell, y = ((i - 1) / perRow) * cell;
        cairo_t* cr = atlas.cr();
        double cx = x + cell / 2.0, cy = y + cell / 2.0;
        Circle(cr, cx, cy + 1, 26);
        SetColor(cr, Hex(0x000000, 0.35));
        cairo_fill(cr);
        cairo_save(cr);
        Circle(cr, cx, cy, 24);
        cairo_clip(cr);
        // The 180 pixel picture is reduced to 54 and centred. That is wider than the clip circle
        // of 48, so the circle is filled and the picture's corners are cut off.
        cairo_translate(cr, cx - 27, cy - 27);
        cairo_scale(cr, 54.0 / 180, 54.0 / 180);
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        // The filter belongs to the source pattern, so it has to be set after the source. The
        // picture shrinks to 0.3 of its size, where a simple filter would lose fine lines.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        // Ends both the clip and the scale. The ring then covers radii from 22.75 to 26.25 and
        // hides the cut edge of the picture at 24.
        cairo_restore(cr);
        Circle(cr, cx, cy, 24.5);
        StrokeWith(cr, Linear(0, y + 4, 0, y + 52, {{0, Hex(0xFFE38A)}, {0.5, Hex(0xE8B64C)}, {1, Hex(0x8A5A16)}}), 3.5);
        cairo_new_path(cr);
        Sparkle(cr, cx + 14, cy - 15, 5, 0.9);
    }
    return atlas.Save(ctx.Out("Art/Map/artefactslittle.png"));
}

// The frame of a landscape button (the 40 x 40 thumbnail lies on its centre). 56 x 56.
bool LandscapeButton(const GenContext& ctx)
{
    Surface s(56, 56);
    cairo_t* cr = s.cr();
    RoundedRect(cr, 2, 3, 52, 52, 9);
    SetColor(cr, Hex(0x000000, 0.4));
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, 52, 52, 9);
    FillWith(cr, Linear(0, 2, 0, 54, {{0, Hex(0xFFE38A)}, {0.5, Hex(0xE8B64C)}, {1, Hex(0x8A5A16)}}));
    RoundedRect(cr, 2, 2, 52, 52, 9);
    Stroke(cr, Hex(0x3A2406), 1.5);
    // The dark field is 42 x 42, which leaves a line of 1 pixel visible around the 40 x 40
    // thumbnail.
    cairo_rectangle(cr, 7, 7, 42, 42);
    SetColor(cr, Hex(0x072838));
    cairo_fill(cr);
    for (double x : {6.0, 50.0})
        for (double y : {6.0, 50.0})
            Pearl(cr, x, y, 2.6, Hex(0xF3E6D0));
    return s.Save(ctx.Out("Art/Map/lsbutton.png"));
}

// A padlock over a locked landscape button. 40 x 48.
bool LockIcon(const GenContext& ctx)
{
    Surface s(40, 48);
    cairo_t* cr = s.cr();
    cairo_new_path(cr);
    // The shackle is drawn twice, dark at 7 pixels and silver at 4, for an outline of 1.5 on each
    // side. Stroking clears the path, so it is built again for the second pass.
    cairo_arc(cr, 20, 20, 11, kPi, 2 * kPi);
    cairo_line_to(cr, 31, 26);
    cairo_move_to(cr, 9, 26);
    cairo_line_to(cr, 9, 20);
    Stroke(cr, Hex(0x1A1A22), 7);
    cairo_new_path(cr);
    cairo_arc(cr, 20, 20, 11, kPi, 2 * kPi);
    cairo_line_to(cr, 31, 26);
    cairo_move_to(cr, 9, 26);
    cairo_line_to(cr, 9, 20);
    Stroke(cr, Hex(0xC9D3DC), 4);
    cairo_new_path(cr);
    // The body begins at 24 and covers the ends of the shackle's legs at 26.
    RoundedRect(cr, 4, 24, 32, 22, 5);
    FillWith(cr, Linear(0, 24, 0, 46, {{0, Hex(0xFFE38A)}, {1, Hex(0xB8862E)}}));
    RoundedRect(cr, 4, 24, 32, 22, 5);
    Stroke(cr, Hex(0x3A2406), 2);
    Circle(cr, 20, 33, 3.5);
    SetColor(cr, Hex(0x3A2406));
    cairo_fill(cr);
    cairo_move_to(cr, 20, 34);
    cairo_line_to(cr, 20, 41);
    Stroke(cr, Hex(0x3A2406), 3);
    return s.Save(ctx.Out("Art/Map/lockicon.png"));
}

// The spinning question mark: 25 frames of 64 x 64, five to a row; the mark turns
// once around its upright axis inside a glowing bubble.
bool QuestionSymbol(const GenContext& ctx)
{
    // The mark is drawn from a font file; if that cannot be loaded, the function fails before it
    // writes a picture.
    Ttf font(FontPath("DejaVuSans-Bold.ttf"));
    if (!font.Ok())
        return false;
    font.SetEmPixels(46);
    Surface s(320, 320);
    cairo_t* cr = s.cr();
    double tw = font.TextWidth("?");
    for (int k = 0; k < 25; ++k) {
        double cx = (k % 5) * 64 + 32, cy = (k / 5) * 64 + 32;
        // Dividing by 25 rather than 24 makes frame 25 equal to frame 0, so the animation repeats
        // without a doubled frame. Each step turns the mark by 14.4 degrees.
        double a = k * 2 * kPi / 25;
        Glow(cr, cx, cy, 30, Hex(0x7FF6FF, 0.45));
        Bubble(cr, cx, cy, 26, 0.7);
        // The turn is shown by squeezing the width with the cosine. A negative value mirrors the
        // mark, which then counts as its back and gets a darker colour below.
        double sx = std::cos(a);
        // Seen edge on, the mark would vanish, and a scale of zero would put the cairo context
        // into an error state. The limit applies to frames 6 and 19, whose cosine is about 0.063.
        if (std::fabs(sx) < 0.08)
            sx = sx < 0 ? -0.08 : 0.08;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, sx, 1);
        Rgba fill = sx > 0 ? Hex(0xFFD84A) : Hex(0xD89A2A);
        // Starting half the text width to the left puts the mark on the turning axis, so it spins
        // in place instead of swinging round.
        TextOutline(cr, font, "?", -tw / 2, 16, fill, Hex(0x3A2406), 2.2);
        cairo_restore(cr);
    }
    return s.Save(ctx.Out("Art/Map/qsymbol.png"));
}

// ---- the landscapes ---------------------------------------------------------------

bool Landscape(const GenContext& ctx, const Site& site, int index)
{
    Surface s(800, 600);
    cairo_t* cr = s.cr();
    Rand rnd(site.seed);
    Water(cr, s, rnd, site.top, site.mid, site.deep);
    Rgba ridge = Hex(site.ridge);
    // Everything is painted from back to front. The far ridge is half transparent so that the
    // water shows through it; the nearer one is solid and darker.
    Ridge(cr, rnd, 360, 40, Rgba{ridge.r, ridge.g, ridge.b, 0.5});
    Ridge(cr, rnd, 440, 30, Darken(ridge, 0.2));
    SandFloor(cr, rnd, 500, site.sand, site.seed);
    // Plants behind the landmark.
    for (int i = 0; i < 8; ++i)
        Weed(cr, rnd, rnd.Uniform(0, 800), 520 + rnd.Uniform(0, 30), rnd.Uniform(90, 220),
             Mix(Hex(0x3F8A3A), Hex(0x8AA83A), rnd.Uniform(0, 1)));
    // The landmark in the middle, far larger than on the map.
    cairo_save(cr);
    if (site.paint) {
        // The smaller ratio wins, so the landmark fits into 420 x 380 without distortion. Neptune
        // at 238 x 240 is limited by its height and grows by about 1.58.
        double scale = std::min(420.0 / site.w, 380.0 / site.h);
        // The foot stands at y = 548 whatever the scale. Odd sites are moved 60 to the right of
        // the middle and even ones 40 to the left, which puts Neptune's left edge at about 172.
        cairo_translate(cr, 400 - site.w * scale / 2 + (index % 2 ? 60 : -40), 548 - site.h * scale);
        cairo_scale(cr, scale, scale);
        site.paint(cr);
    } else {
        // The finished castle.
        PaintCastle(cr, 430, 420, 1.15, 21);
    }
    // Ends the landmark's scale, so the corals and bubbles in front are again placed in plain
    // picture coordinates.
    cairo_restore(cr);
    for (int i = 0; i < 6; ++i) {
        static const uint32_t cols[] = {0xF08B5A, 0xE04A7A, 0xF2C14E, 0xB84AD0};
        // Six corals share four colours, so the first two colours appear twice. Each gets its own
        // seed so that their shapes differ.
        Coral(cr, rnd.Uniform(20, 780), 560 + rnd.Uniform(0, 30), rnd.Uniform(40, 90), Hex(cols[i % 4]),
              site.seed + i);
    }
    for (int i = 0; i < 30; ++i)
        Bubble(cr, rnd.Uniform(0, 800), rnd.Uniform(20, 520), rnd.Uniform(1.5, 5), rnd.Uniform(0.4, 0.8));
    cairo_rectangle(cr, 0, 0, 800, 600);
    FillWith(cr, Radial(400, 300, 260, 560, {{0, Rgba{0, 0, 0, 0}}, {1, Rgba{0, 0.02, 0.06, 0.4}}}));
    cairo_new_path(cr);
    if (!s.Save(ctx.Out(std::string("Art/Landscape/ls") + Lower(site.name) + ".png")))
        return false;

    // The foreground: rocks and weed at the bottom corners and sides, clear in the middle.
    Surface fg(800, 600);
    cairo_t* f = fg.cr();
    // A separate generator keeps the two layers independent: changing the number of draws in the
    // background leaves the foreground as it is.
    Rand frnd(site.seed + 77);
    for (int side = 0; side < 2; ++side) {
        // Side 0 starts at the left edge and works to the right, side 1 starts at 800 and works to
        // the left. The same offsets inwards thus serve both corners.
        double x0 = side ? 800 : 0, dir = side ? -1 : 1;
        for (int i = 0; i < 5; ++i)
            Weed(f, frnd, x0 + dir * frnd.Uniform(0, 140), 610, frnd.Uniform(120, 300),
                 Mix(Hex(0x2F6A2A), Hex(0x5A8A2A), frnd.Uniform(0, 1)), 8);
        for (int i = 0; i < 4; ++i)
            Boulder(f, x0 + dir * (30 + i * 45 + frnd.Uniform(-10, 10)), 590 - frnd.Uniform(0, 25),
                    frnd.Uniform(34, 60), frnd.Uniform(24, 40), Hex(0x3E4E4A));
    }
    cairo_new_path(f);
    cairo_move_to(f, 0, 600);
    // The strip of sand moves between y = 578 and 590, low enough to leave the creatures' space
    // open. The index shifts the wave so that the sites differ.
    for (int x = 0; x <= 800; x += 20)
        cairo_line_to(f, x, 584 + 6 * std::sin(x * 0.02 + index));
    cairo_line_to(f, 800, 600);
    cairo_close_path(f);
    FillWith(f, Linear(0, 578, 0, 600, {{0, Darken(Hex(site.sand), 0.2)}, {1, Darken(Hex(site.sand), 0.6)}}));
    // The starfish lies 90 pixels further right for each site, from 150 for the first to 510 for
    // the last, and is turned a little more each time.
    Starfish(f, 150 + index * 90, 590, 12, index * 0.7, Hex(0xF2884A));
    return fg.Save(ctx.Out(std::string("Art/Landscape/fg") + Lower(site.name) + ".png"));
}

bool GenMap(const GenContext& ctx)
{
    // The chain stops at the first picture that fails, so the later ones are not written; those
    // saved before it stay on disk.
    if (!(MapBackground(ctx) && ArtefactLock(ctx) && ArtefactsLittle(ctx) && LandscapeButton(ctx) && LockIcon(ctx) &&
          QuestionSymbol(ctx) && SiteIcons(ctx) && CastleParts(ctx)))
        return false;
    for (int i = 0; i < 5; ++i)
        if (!Landscape(ctx, kSites[i], i))
            return false;
    return true;
}

}  // namespace

// GenMap is in the unnamed namespace and cannot be called by name from other sources, so this
// registration is what makes it reachable.
REGISTER_GEN("map", GenMap);
