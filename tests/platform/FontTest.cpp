// Bitmap fonts from a small .fnt + PNG made in the test's folder: string widths,
// glyph positions for each alignment, line breaks, word wrap in a box, and fonts
// that can't be loaded.
#include <fstream>
#include <stb_image_write.h>
#include "support/EngineTestEnv.h"
#include "platform/hgeFont.h"

namespace {

const DWORD kBack = ARGB(255, 0, 0, 0);
const DWORD kRed = ARGB(255, 255, 0, 0), kGreen = ARGB(255, 0, 255, 0);

// Glyphs: 'A' red 10x16 (pre 1, post 2), 'B' green 6x16, '?' blue 8x12, ' ' an
// empty glyph advancing 4, 'C' (given by hex code) white 5x16 with post 1.
const char* const kFnt =
    "[HGEFONT]\n"
    "Bitmap=glyphs.png\n"
    "Char=\"A\",0,0,10,16,1,2\n"
    "Char=\"B\",12,0,6,16,0,0\n"
    "Char=\"?\",20,0,8,12,0,0\n"
    "Char=\" \",30,0,0,0,0,4\n"
    "Char=43,40,0,5,16,0,1\n"
    "Char=\"D\",1,2\n";  // broken: skipped

struct Span {
    int first, last;
};

class FontTest : public EngineTestEnv {
protected:
    void SetUp() override
    {
        EngineTestEnv::SetUp();
        const int w = 64, h = 16;
        std::vector<unsigned char> rgba(w * h * 4, 0);
        auto fill = [&](int x0, int ww, int hh, unsigned char r, unsigned char g, unsigned char b) {
            for (int y = 0; y < hh; y++)
                for (int x = x0; x < x0 + ww; x++) {
                    unsigned char* p = &rgba[(y * w + x) * 4];
                    p[0] = r; p[1] = g; p[2] = b; p[3] = 255;
                }
        };
        fill(0, 10, 16, 255, 0, 0);
        fill(12, 6, 16, 0, 255, 0);
        fill(20, 8, 12, 0, 0, 255);
        fill(40, 5, 16, 255, 255, 255);
        stbi_write_png(TempFsPath("glyphs.png").c_str(), w, h, 4, rgba.data(), w * 4);
        Write("test.fnt", kFnt);
        hge->System_SetState(HGE_TEXTUREFILTER, false);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(TempFsPath(name), std::ios::binary) << text;
    }
    // Left-most and right-most pixel of the colour on row y ({-1, -1} when none).
    Span Run(int y, DWORD col)
    {
        Span s{-1, -1};
        for (int x = 0; x < 800; x++)
            if (ColorNear(Pixel(x, y), col, 8)) {
                if (s.first < 0)
                    s.first = x;
                s.last = x;
            }
        return s;
    }
    void ExpectRun(int y, DWORD col, int first, int last)
    {
        Span s = Run(y, col);
        EXPECT_EQ(s.first, first) << "row " << y;
        EXPECT_EQ(s.last, last) << "row " << y;
    }
};

TEST_F(FontTest, StringWidthSumsGlyphsWithTheirSpacingPerLine)
{
    hgeFont font(TempFile("test.fnt").c_str());
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.GetHeight(), 16);
    struct Case {
        const char* text;
        bool multiline;
        float width;
    } cases[] = {
        {"AB", true, 19},    {"A\nBB", true, 13}, {"BB\nA", true, 13}, {"BB\nA", false, 12},
        {"", true, 0},       {nullptr, true, 0},  {"Z", true, 8},      // no glyph: drawn as '?'
        {"A C", true, 23},   {"C", true, 6},      {"D", true, 8},      // the broken line gave no 'D'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_FLOAT_EQ(font.GetStringWidth(c.text, c.multiline), c.width);
    }
    font.SetScale(2);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 38);
    EXPECT_EQ(font.GetHeight(), 16);  // unscaled
    font.SetScale(1);
    font.SetTracking(1);
    EXPECT_FLOAT_EQ(font.GetStringWidth("AB"), 21);
    EXPECT_TRUE(LogHas("bad Char line"));
}

TEST_F(FontTest, AlignmentPlacesEachLineOnItsOwn)
{
    hgeFont font(TempFile("test.fnt").c_str());
    ASSERT_TRUE(font.IsLoaded());
    struct Case {
        const char* what;
        float x;
        int align;
        int redFirst, greenFirst;
    } cases[] = {
        {"left", 100, HGETEXT_LEFT, 101, 113},
        {"right", 300, HGETEXT_RIGHT, 282, 294},
        {"centre", 200, HGETEXT_CENTER, 192, 204},
        {"vertical bits do not move Render", 100, HGETEXT_LEFT | HGETEXT_BOTTOM, 101, 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFrame(kBack, [&] { font.Render(c.x, 100, c.align, "AB"); });
        ExpectRun(108, kRed, c.redFirst, c.redFirst + 9);
        ExpectRun(108, kGreen, c.greenFirst, c.greenFirst + 5);
        EXPECT_EQ(Run(99, kRed).first, -1);   // top of the line at y
        EXPECT_NE(Run(100, kRed).first, -1);
    }

    // Two lines, centred: the second, shorter line is centred on its own.
    DrawFrame(kBack, [&] { font.Render(400, 100, HGETEXT_CENTER, "AB\nB"); });
    ExpectRun(108, kRed, 392, 401);
    ExpectRun(124, kGreen, 397, 402);
    ExpectRun(124, kRed, -1, -1);
    // Line spacing scales the line advance; printf formats the same text.
    font.SetSpacing(2);
    DrawFrame(kBack, [&] { font.printf(100, 100, HGETEXT_LEFT, "%c\n%s", 'A', "B"); });
    ExpectRun(108, kRed, 101, 110);
    ExpectRun(124, kGreen, -1, -1);
    ExpectRun(140, kGreen, 100, 105);
}

TEST_F(FontTest, PrintfbWrapsWordsAndAlignsTheBlockInTheBox)
{
    hgeFont font(TempFile("test.fnt").c_str());
    ASSERT_TRUE(font.IsLoaded());
    // "AB AB" is 42 wide, more than the box: each word gets its own line, centred at 115.
    struct Case {
        const char* what;
        int align;
        int top;
    } cases[] = {
        {"top", HGETEXT_CENTER | HGETEXT_TOP, 100},
        {"middle", HGETEXT_CENTER | HGETEXT_MIDDLE, 126},
        {"bottom", HGETEXT_CENTER | HGETEXT_BOTTOM, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFrame(kBack, [&] { font.printfb(100, 100, 30, 100, c.align, "%s", "AB AB AB"); });
        for (int line = 0; line < 3; line++)
            ExpectRun(c.top + 16 * line + 4, kRed, 107, 116);
        EXPECT_EQ(Run(c.top - 1, kRed).first, -1);
        EXPECT_EQ(Run(c.top + 48, kRed).first, -1);
    }
    // Words that fit share a line; a line break in the text is kept.
    DrawFrame(kBack, [&] { font.printfb(100, 100, 200, 100, HGETEXT_LEFT, "AB AB\nB"); });
    ExpectRun(104, kRed, 101, 133);  // "AB" + space + "AB": the second A at 124..133
    ExpectRun(120, kGreen, 100, 105);
}

TEST_F(FontTest, NullTextAndBrokenFontsDrawNothing)
{
    hgeFont font(TempFile("test.fnt").c_str());
    DrawFrame(kBack, [&] {
        font.Render(100, 100, HGETEXT_LEFT, nullptr);
        font.printf(100, 100, HGETEXT_LEFT, nullptr);
        font.printfb(100, 100, 50, 50, HGETEXT_LEFT, nullptr);
    });
    EXPECT_EQ(Run(108, kRed).first, -1);

    Write("noheader.fnt", "Bitmap=glyphs.png\nChar=\"A\",0,0,10,16,1,2\n");
    Write("nobitmap.fnt", "[HGEFONT]\nChar=\"A\",0,0,10,16,1,2\n");
    Write("lostbitmap.fnt", "[HGEFONT]\nBitmap=gone.png\nChar=\"A\",0,0,10,16,1,2\n");
    Write("climbs.fnt", "[HGEFONT]\nBitmap=..\\..\\..\\..\\glyphs.png\nChar=\"A\",0,0,10,16,1,2\n");
    const char* files[] = {"missing.fnt", "noheader.fnt", "nobitmap.fnt", "lostbitmap.fnt", "climbs.fnt"};
    for (const char* f : files) {
        SCOPED_TRACE(f);
        hgeFont broken(TempFile(f).c_str());
        EXPECT_FALSE(broken.IsLoaded());
        EXPECT_EQ(broken.GetStringWidth("AB"), 0);
        DrawFrame(kBack, [&] { broken.Render(100, 100, HGETEXT_LEFT, "AB"); });
        EXPECT_EQ(Run(108, kRed).first, -1);
    }
    EXPECT_TRUE(LogHas("no [HGEFONT] line"));
    EXPECT_TRUE(LogHas("names no Bitmap"));
}

}  // namespace
