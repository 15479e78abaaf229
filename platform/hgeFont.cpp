/*
 * Loads a bitmap font from a text file of glyph rectangles and draws strings with one sprite per
 * byte, all cut from one texture. The constructor parses the whole file, then loads the bitmap,
 * then builds the sprites; if a step fails, the object stays usable but has no letters, so text
 * measures 0 and draws nothing. printf and printfb format their text and hand it to Render, which
 * aligns each line by GetStringWidth, so both must advance the pen by the same amounts. Colour,
 * depth and blend mode live in the sprites, and the setters pass them on to each one.
 */
#include "platform/hgeFont.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

namespace {

// Also strips the '\r' that Windows line ends leave behind. The casts matter because isspace is
// undefined for negative char values; text of nothing but white space comes back empty.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a]))
        a++;
    while (b > a && std::isspace((unsigned char)s[b - 1]))
        b--;
    return s.substr(a, b - a);
}

// One integer of a comma list; advances past it and the comma after it.
bool NextInt(const char*& p, long& out)
{
    while (*p == ' ' || *p == '\t')
        p++;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(p, &end, 10);
    // Refuses a missing number, one that overflows long and one out of range; out is then left
    // alone. Values within the limit convert to float exactly.
    if (end == p || errno != 0 || v < -100000 || v > 100000)
        return false;
    p = end;
    while (*p == ' ' || *p == '\t')
        p++;
    // The comma is optional, so the last number of a list needs none.
    if (*p == ',')
        p++;
    out = v;
    return true;
}

std::string Format(const char* format, va_list ap)
{
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try works on a copy and ap is still
    // fresh for the second.
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // n leaves out the terminating zero: 511 characters still fit the small buffer, 512 take the
    // second pass.
    if (size_t(n) < sizeof small)
        return std::string(small, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    std::vsnprintf(&big[0], big.size(), format, ap);
    big.resize(size_t(n));
    return big;
}

}  // namespace

hgeFont::hgeFont(const char* filename, bool bMipmap)
    : m_pHGE(hgeCreate(HGE_VERSION)),
      m_hTexture(0),
      m_fHeight(0.0f),
      m_fScale(1.0f),
      m_fProportion(1.0f),
      m_fRot(0.0f),
      m_fTracking(0.0f),
      m_fSpacing(1.0f),
      m_dwCol(0xFFFFFFFF),
      m_fZ(0.5f),
      m_nBlend(BLEND_DEFAULT)
{
    // Cleared before anything can fail, because the early returns below leave an object whose
    // destructor and drawing loops still walk this array.
    for (int i = 0; i < 256; i++) {
        m_pLetters[i] = nullptr;
        m_fPre[i] = m_fPost[i] = 0.0f;
    }
    const char* name = filename ? filename : "(null)";
    DWORD size = 0;
    char* data = filename ? static_cast<char*>(m_pHGE->Resource_Load(filename, &size)) : nullptr;
    if (!data) {
        m_pHGE->System_Log("Font can't be read: %s", name);
        return;
    }

    // Glyphs are collected first, since sprites need the texture and the Bitmap line may come
    // after the Char lines.
    struct Glyph { int code; long x, y, w, h, pre, post; };
    std::vector<Glyph> glyphs;
    std::string bitmap;
    bool header = false;
    int lineNo = 0;
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
        // The search is bounded by the loaded size, so the data needs no terminating zero; the
        // last line may lack its line break.
        const char* e = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!e)
            e = end;
        std::string line = Trim(std::string(p, e));
        p = e + 1;
        lineNo++;
        // A UTF-8 byte order mark would otherwise hide the [HGEFONT] header.
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line = Trim(line.substr(3));
        if (line.empty() || line[0] == ';')
            continue;
        if (!header) {
            // The first line that is neither blank nor a comment must be the header. Leaving the
            // loop with header still false frees the data and returns below.
            if (strcasecmp(line.c_str(), "[HGEFONT]") != 0) {
                m_pHGE->System_Log("Font %s is not a font file (no [HGEFONT] line)", name);
                break;
            }
            header = true;
            continue;
        }
        // Splits at the first '=', so a quoted equals sign in Char="=",... stays in the value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            m_pHGE->System_Log("Font %s, line %d: no '=', skipped", name, lineNo);
            continue;
        }
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        if (strcasecmp(key.c_str(), "Bitmap") == 0) {
            bitmap = value;
        } else if (strcasecmp(key.c_str(), "Char") == 0) {
            const char* v = value.c_str();
            int code = -1;
            // The character is given in quotes or as a hexadecimal code: "A" and 41 both mean 65.
            // If neither form fits, code stays -1 and the line is refused below.
            if (v[0] == '"') {
                if (v[1] && v[2] == '"') {
                    code = (unsigned char)v[1];
                    v += 3;
                }
            } else {
                char* stop = nullptr;
                long c = std::strtol(v, &stop, 16);
                if (stop != v && c > 0 && c < 256) {
                    code = int(c);
                    v = stop;
                }
            }
            while (*v == ' ' || *v == '\t')
                v++;
            Glyph g{};
            g.code = code;
            bool ok = code > 0 && *v == ',';
            if (ok) {
                v++;
                // Reads in file order and stops at the first bad number. Char=41,10,20,8,16,0,1
                // gives x 10, y 20, w 8, h 16, pre 0, post 1. Pre and post may be negative, which
                // pulls letters together; sizes may not.
                ok = NextInt(v, g.x) && NextInt(v, g.y) && NextInt(v, g.w) && NextInt(v, g.h) &&
                     NextInt(v, g.pre) && NextInt(v, g.post) && g.w >= 0 && g.h >= 0;
            }
            if (!ok) {
                m_pHGE->System_Log("Font %s, line %d: bad Char line, skipped", name, lineNo);
                continue;
            }
            glyphs.push_back(g);
        }
        // Other keys are left to other tools.
    }
    // Names and glyphs were copied out, so nothing points into the data any more.
    m_pHGE->Resource_Free(data);
    if (!header)
        return;
    if (bitmap.empty()) {
        m_pHGE->System_Log("Font %s names no Bitmap", name);
        return;
    }

    // The image sits beside the .fnt file.
    std::string path(filename);
    // Accepts either separator and keeps it: fonts\menu.fnt with the bitmap menu.png gives
    // fonts\menu.png, and a bare file name gives just the bitmap's.
    size_t slash = path.find_last_of("\\/");
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + bitmap;
    m_hTexture = m_pHGE->Texture_Load(path.c_str(), 0, bMipmap);
    if (!m_hTexture) {
        m_pHGE->System_Log("Font %s: its bitmap %s can't be loaded", name, path.c_str());
        return;
    }
    for (const Glyph& g : glyphs) {
        // A repeated Char line replaces the earlier one, whose sprite is freed here; deleting null
        // does nothing. The font height still counts the replaced glyph.
        delete m_pLetters[g.code];
        m_pLetters[g.code] = new hgeSprite(m_hTexture, float(g.x), float(g.y), float(g.w), float(g.h));
        m_fPre[g.code] = float(g.pre);
        m_fPost[g.code] = float(g.post);
        if (float(g.h) > m_fHeight)
            m_fHeight = float(g.h);
    }
}

hgeFont::~hgeFont()
{
    // Sprites go before the texture they draw from, and the engine reference goes last because
    // Texture_Free still needs it.
    for (hgeSprite*& s : m_pLetters) {
        delete s;
        s = nullptr;
    }
    if (m_hTexture)
        m_pHGE->Texture_Free(m_hTexture);
    m_pHGE->Release();
}

// The letter drawn for a byte: its own, else '?', else none.
static inline int LetterIndex(hgeSprite* const* letters, unsigned char c)
{
    if (letters[c])
        return c;
    return letters['?'] ? '?' : -1;
}

float hgeFont::GetStringWidth(const char* string, bool bMultiline) const
{
    if (!string)
        return 0.0f;
    float widest = 0.0f;
    const char* s = string;
    for (;;) {
        float w = 0.0f;
        for (; *s && *s != '\n'; s++) {
            int i = LetterIndex(m_pLetters, (unsigned char)*s);
            if (*s == '\r' || i < 0)
                continue;
            // Tracking is added after each letter, the last one included, just as Render moves its
            // pen.
            w += m_pLetters[i]->GetWidth() + m_fPre[i] + m_fPost[i] + m_fTracking;
        }
        // Measuring stops at the first line break, which lets Render pass a pointer into the
        // middle of a longer text and get that one line's width.
        if (!bMultiline)
            return w * m_fScale * m_fProportion;
        if (w > widest)
            widest = w;
        if (!*s)
            break;
        s++;
    }
    return widest * m_fScale * m_fProportion;
}

void hgeFont::Render(float x, float y, int align, const char* string)
{
    // Only the horizontal alignment bits are used from here on; printfb turns the vertical ones
    // into a y before it calls.
    if (!string)
        return;
    const float sx = m_fScale * m_fProportion;
    const float c = std::cos(m_fRot), s = std::sin(m_fRot);
    const float advance = m_fHeight * m_fScale * m_fSpacing;
    float lineY = 0.0f;  // pen offsets from (x, y) before the rotation
    const char* line = string;
    for (;;) {
        float fx = 0.0f;
        int h = align & HGETEXT_HORZMASK;
        // Aligned lines start left of x by their width or half of it. The half is rounded down to
        // keep whole-pixel positions: width 15 gives -7.
        if (h == HGETEXT_RIGHT)
            fx = -GetStringWidth(line, false);
        else if (h == HGETEXT_CENTER)
            fx = -std::floor(GetStringWidth(line, false) / 2.0f);
        const char* p = line;
        for (; *p && *p != '\n'; p++) {
            int i = LetterIndex(m_pLetters, (unsigned char)*p);
            if (*p == '\r' || i < 0)
                continue;
            hgeSprite* letter = m_pLetters[i];
            fx += m_fPre[i] * sx;
            // Letters without an area draw nothing but still move the pen.
            if (letter->GetWidth() > 0.0f && letter->GetHeight() > 0.0f) {
                // Turned text rotates the pen offset (fx, lineY) about (x, y) and each letter by
                // the same angle: at a quarter turn, c = 0 and s = 1, the offset (10, 0) becomes
                // (0, 10).
                if (m_fRot == 0.0f)
                    letter->RenderEx(x + fx, y + lineY, 0.0f, sx, m_fScale);
                else
                    letter->RenderEx(x + fx * c - lineY * s, y + fx * s + lineY * c, m_fRot, sx, m_fScale);
            }
            fx += (letter->GetWidth() + m_fPost[i] + m_fTracking) * sx;
        }
        if (!*p)
            break;
        line = p + 1;
        lineY += advance;
    }
}

void hgeFont::printf(float x, float y, int align, const char* format, ...)
{
    if (!format)
        return;
    va_list ap;
    va_start(ap, format);
    std::string text = Format(format, ap);
    va_end(ap);
    Render(x, y, align, text.c_str());
}

void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...)
{
    if (!format)
        return;
    va_list ap;
    va_start(ap, format);
    std::string text = Format(format, ap);
    va_end(ap);

    // Greedy word wrap: words go on a line while it fits the box; a word wider
    // than the box gets a line of its own. Line breaks in the text are kept.
    std::string wrapped;
    int lines = 0;
    size_t pos = 0;
    for (;;) {
        size_t nl = text.find('\n', pos);
        std::string para = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        std::string cur;
        bool started = false;
        size_t wpos = 0;
        for (;;) {
            // Two spaces in a row yield an empty word, so the extra space is kept when the line is
            // put together again.
            size_t sp = para.find(' ', wpos);
            std::string word = para.substr(wpos, sp == std::string::npos ? std::string::npos : sp - wpos);
            std::string candidate = started ? cur + " " + word : word;
            // With w = 100, words 40 wide and a space of 8, two words take 88 and stay; a third
            // would make 136, so it starts a new line and the space before it is dropped. started,
            // not an empty cur, marks the first word, since that word can itself be empty.
            if (started && GetStringWidth(candidate.c_str(), false) > w) {
                wrapped += cur;
                wrapped += '\n';
                lines++;
                cur = word;
            } else {
                cur = candidate;
            }
            started = true;
            if (sp == std::string::npos)
                break;
            wpos = sp + 1;
        }
        wrapped += cur;
        lines++;
        if (nl == std::string::npos)
            break;
        wrapped += '\n';
        pos = nl + 1;
    }

    // Render aligns around a point, so x moves to the box's right edge or middle to match.
    float tx = x, ty = y;
    switch (align & HGETEXT_HORZMASK) {
    case HGETEXT_RIGHT: tx += w; break;
    case HGETEXT_CENTER: tx += std::floor(w / 2.0f); break;
    default: break;
    }
    // The first line takes the full height and each further one a line advance: height 16, scale
    // 1, spacing 1.5 and 3 lines give 64. lines is at least 1, even for empty text. Text taller
    // than the box makes the offsets below negative and starts above it.
    float textH = m_fHeight * m_fScale * (1.0f + m_fSpacing * float(lines - 1));
    switch (align & HGETEXT_VERTMASK) {
    case HGETEXT_BOTTOM: ty += h - textH; break;
    case HGETEXT_MIDDLE: ty += std::floor((h - textH) / 2.0f); break;
    default: break;
    }
    Render(tx, ty, align, wrapped.c_str());
}

// The constructor makes all the letters, so updating the existing ones is enough; empty slots are
// passed over.
void hgeFont::SetColor(DWORD col)
{
    m_dwCol = col;
    for (hgeSprite* s : m_pLetters)
        if (s)
            s->SetColor(col);
}

void hgeFont::SetZ(float z)
{
    m_fZ = z;
    for (hgeSprite* s : m_pLetters)
        if (s)
            s->SetZ(z);
}

void hgeFont::SetBlendMode(int blend)
{
    m_nBlend = blend;
    for (hgeSprite* s : m_pLetters)
        if (s)
            s->SetBlendMode(blend);
}
