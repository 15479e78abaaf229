// Bitmap fonts: every character of the game's single-byte code page (the
// Windows Western page: Latin-1 plus the typographic marks in 0x80..0x9F) drawn
// from DejaVu Sans into a PNG atlas, with a .fnt text file beside it that names
// each glyph's box and its pen offsets.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Draw.h"
#include "Gen.h"

using namespace draw;

namespace {

// Code points of bytes 0x80..0x9F in the Windows Western code page; 0 = unused.
const int kHighMarks[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

int CodePoint(int byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighMarks[byte - 0x80];
    return byte;
}

struct FontStyle {
    const char* name;       // file stem under data/Font
    const char* ttf;        // DejaVu file
    double em;              // em size in pixels
    double outline;         // dark outline width outside the fill (0 = none)
    int pad;                // empty pixels around each glyph's ink
    int extraAdvance;       // added to each advance so outlines do not collide
    int atlasW;             // atlas width
    Rgba top, bottom;       // fill gradient from the ascender line to the base line
    Rgba line;              // outline colour
};

struct Glyph {
    int byte;
    int x, y, w;
    int pre, post;
};

bool MakeFont(const GenContext& ctx, const FontStyle& st)
{
    Ttf font(FontPath(st.ttf));
    if (!font.Ok())
        return false;
    font.SetEmPixels(st.em);
    const double ascent = font.Ascent();
    const int lineH = (int)std::ceil(st.pad + ascent + font.Descent() + st.pad);
    const double baseY = st.pad + ascent;

    // Boxes, packed left to right in rows of the line height.
    const int atlasW = st.atlasW;
    std::vector<Glyph> glyphs;
    int penX = 1, penY = 1;
    for (int byte = 32; byte < 256; ++byte) {
        int cp = CodePoint(byte);
        if (cp == 0 || byte == 127 || !font.HasGlyph(cp))
            continue;
        int advance = (int)std::lround(font.Advance(cp)) + st.extraAdvance;
        double x0, y0, x1, y1;
        Glyph g;
        g.byte = byte;
        if (font.InkBox(cp, &x0, &y0, &x1, &y1)) {
            int left = (int)std::floor(x0 - st.pad) + st.extraAdvance / 2;
            int right = (int)std::ceil(x1 + st.pad) + st.extraAdvance / 2;
            g.pre = left;
            g.w = right - left;
        } else {
            g.pre = 0;
            g.w = std::max(1, advance);
        }
        g.post = advance - g.pre - g.w;
        if (penX + g.w + 1 > atlasW) {
            penX = 1;
            penY += lineH + 2;
        }
        g.x = penX;
        g.y = penY;
        penX += g.w + 2;
        glyphs.push_back(g);
    }
    int atlasH = 16;
    while (atlasH < penY + lineH + 1)
        atlasH *= 2;

    Surface atlas(atlasW, atlasH);
    cairo_t* cr = atlas.cr();
    for (const Glyph& g : glyphs) {
        int cp = CodePoint(g.byte);
        double ox = g.x - g.pre + st.extraAdvance / 2, oy = g.y + baseY;  // pen on the base line
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.w, lineH);
        cairo_clip(cr);
        cairo_new_path(cr);
        font.GlyphPath(cr, cp, ox, oy);
        if (st.outline > 0) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(cr, st.line);
            cairo_set_line_width(cr, st.outline * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_pattern_t* pat = Linear(0, g.y + st.pad, 0, oy, {{0, st.top}, {1, st.bottom}});
        cairo_set_source(cr, pat);
        cairo_fill(cr);
        cairo_pattern_destroy(pat);
        cairo_restore(cr);
    }
    std::string stem = std::string("Font/") + st.name;
    if (!atlas.Save(ctx.Out(stem + ".png")))
        return false;

    std::string fnt = std::string("[HGEFONT]\nBitmap=") + st.name + ".png\n";
    char line[96];
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line, "Char=%02X,%d,%d,%d,%d,%d,%d\n", g.byte, g.x, g.y, g.w, lineH, g.pre, g.post);
        fnt += line;
    }
    return WriteWholeFile(ctx.Out(stem + ".fnt"), fnt);
}

bool GenFonts(const GenContext& ctx)
{
    // "Main": captions, dialogs, panel counters. Light fill (tinted in code) with
    // a dark outline so it reads over any background.
    FontStyle mainFont{"main", "DejaVuSans-Bold.ttf", 27, 2.4, 4, 1, 512,
                       Hex(0xFFFFFF), Hex(0xDDEFF5), Hex(0x061226, 0.95)};
    // "Small": the frame-rate line.
    FontStyle smallFont{"small", "DejaVuSans.ttf", 12, 1.0, 1, 1, 512,
                        Hex(0xFFFFFF), Hex(0xE8F4F8), Hex(0x000814, 0.85)};
    // "Huge": titles and the pause line; gold letters with a heavy outline.
    FontStyle hugeFont{"huge", "DejaVuSans-Bold.ttf", 46, 3.5, 5, 2, 1024,
                       Hex(0xFFFBE0), Hex(0xF2B838), Hex(0x1A0C02, 0.95)};
    return MakeFont(ctx, mainFont) && MakeFont(ctx, smallFont) && MakeFont(ctx, hugeFont);
}

}  // namespace

REGISTER_GEN("fonts", GenFonts);
