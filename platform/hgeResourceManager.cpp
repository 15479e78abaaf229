/*
 * Reads resource scripts into a list of named blocks and builds the objects they describe when
 * first asked for. Parse keeps the keys as text; Load turns them into objects, following a sprite
 * to its texture and a particle system to its sprite. The Get methods find a block, load it if
 * needed and hand out pointers the manager still owns, which end when that resource is purged.
 * Precache does the same work ahead of use for a group, and Purge undoes it, users before what
 * they use. A failed load is remembered until a purge clears it.
 */
#include "platform/hgeResourceManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>
#include "platform/GamePath.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeFont.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeSprite.h"
#include "platform/hgeStringTable.h"

namespace {

// The values index kTypeNames, so both must keep the same order. Zero is left free to mean an
// unknown type.
enum ResType { RES_TEXTURE = 1, RES_SPRITE, RES_ANIMATION, RES_FONT, RES_PARTICLE, RES_STRINGTABLE };

const char* const kTypeNames[] = {"", "Texture", "Sprite", "Animation", "Font", "Particle", "StringTable"};

// The script given to the manager has depth 0, so depths 0 to 16 are read and 17 is refused.
const int kMaxIncludeDepth = 16;

int TypeOf(const std::string& word)
{
    for (int t = RES_TEXTURE; t <= RES_STRINGTABLE; t++)
        if (strcasecmp(word.c_str(), kTypeNames[t]) == 0)
            return t;
    return 0;
}

// Changes ASCII letters only, whatever the locale. Keys are stored in this form, so later
// comparisons can be exact.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// Keys each block type understands.
bool KnownKey(int type, const std::string& key)
{
    // A key missing from these lists is logged and dropped by Parse, so a new key read in Load
    // must be added here as well.
    static const char* const common[] = {"resgroup"};
    static const char* const texture[] = {"filename", "mipmap"};
    static const char* const sprite[] = {"texture", "rect", "hotspot", "blendmode", "color", "flip", "z"};
    static const char* const anim[] = {"texture", "rect", "hotspot", "blendmode", "color", "flip", "z",
                                       "frames", "fps", "mode"};
    static const char* const font[] = {"filename", "mipmap", "color", "tracking", "spacing", "scale",
                                       "proportion", "rotation", "blendmode", "z"};
    static const char* const particle[] = {"filename", "sprite", "fps"};
    static const char* const table[] = {"filename"};
    auto in = [&](const char* const* list, size_t n) {
        for (size_t i = 0; i < n; i++)
            if (key == list[i])
                return true;
        return false;
    };
// Takes the element count from the array type, so it works on the arrays above but not on
// pointers.
#define IN(list) in(list, sizeof(list) / sizeof(list[0]))
    if (IN(common))
        return true;
    switch (type) {
    case RES_TEXTURE: return IN(texture);
    case RES_SPRITE: return IN(sprite);
    case RES_ANIMATION: return IN(anim);
    case RES_FONT: return IN(font);
    case RES_PARTICLE: return IN(particle);
    case RES_STRINGTABLE: return IN(table);
    }
#undef IN
    return false;
}

// Locale-independent numbers.
bool ParseFloat(const std::string& s, float& out)
{
    const char* b = s.c_str();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        b++;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    if (b < e && *b == '+')
        b++;
    float v = 0.0f;
    auto r = std::from_chars(b, e, v);
    // from_chars also reads words such as "inf" and "nan"; the finite test turns them away.
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    // Only blanks may follow the number: "1.5 " passes, "1.5px" fails. out is written only on
    // success.
    for (const char* p = r.ptr; p < e; p++)
        if (*p != ' ' && *p != '\t')
            return false;
    out = v;
    return true;
}

bool ParseInt(const std::string& s, int& out)
{
    float f;
    // The bounds lie inside the range of int, so the conversion below is defined. It cuts off
    // fractions: 2.7 gives 2.
    if (!ParseFloat(s, f) || f < -2.0e9f || f > 2.0e9f)
        return false;
    out = int(f);
    return true;
}

bool ParseFloats(const std::string& s, float* out, int n)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t c = s.find(',', start);
        parts.push_back(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
        if (c == std::string::npos)
            break;
        start = c + 1;
    }
    // Empty parts count: "1,2," has three parts, so it fails here for n = 2 and on its empty last
    // part for n = 3.
    if (int(parts.size()) != n)
        return false;
    for (int i = 0; i < n; i++)
        if (!ParseFloat(parts[i], out[i]))
            return false;
    return true;
}

bool ParseBool(const std::string& s, bool& out)
{
    std::string l = Lower(s);
    if (l == "1" || l == "true" || l == "yes") { out = true; return true; }
    if (l == "0" || l == "false" || l == "no") { out = false; return true; }
    return false;
}

bool ParseColor(const std::string& s, DWORD& out)
{
    std::string v = s;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v = v.substr(2);
    // Eight hex digits are the most that fit in 32 bits. Fewer fill from the low end: FF8000 gives
    // 0x00FF8000, with a zero top byte.
    if (v.empty() || v.size() > 8)
        return false;
    DWORD c = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), c, 16);
    // The end test refuses text with anything after the digits, such as "FFg".
    if (r.ec != std::errc() || r.ptr != v.data() + v.size())
        return false;
    out = c;
    return true;
}

// Words joined by ',' applied in order to a start value; a plain number is taken as it is.
bool ParseFlags(const std::string& s, int start, const char* const* words, const int* set, const int* clear,
                int nwords, int& out)
{
    int num;
    if (ParseInt(s, num)) {
        out = num;
        return true;
    }
    int v = start;
    size_t pos = 0;
    for (;;) {
        size_t c = s.find(',', pos);
        std::string w = s.substr(pos, c == std::string::npos ? std::string::npos : c - pos);
        while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.erase(0, 1);
        while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.pop_back();
        int i = 0;
        for (; i < nwords; i++)
            if (strcasecmp(w.c_str(), words[i]) == 0)
                break;
        // One unknown word rejects the whole list and leaves out as it was.
        if (i == nwords)
            return false;
        // words, set and clear are parallel tables. Clearing comes before setting, and of two
        // opposing words the later one wins.
        v = (v & ~clear[i]) | set[i];
        if (c == std::string::npos)
            break;
        pos = c + 1;
    }
    out = v;
    return true;
}

bool ParseBlend(const std::string& s, int& out)
{
    // COLORMUL, ALPHAADD and NOZWRITE set no bit; each clears the bit of its opposite. A choice
    // the list doesn't name keeps its state from BLEND_DEFAULT.
    static const char* const words[] = {"COLORMUL", "COLORADD", "ALPHABLEND", "ALPHAADD", "ZWRITE", "NOZWRITE"};
    static const int set[] = {0, BLEND_COLORADD, BLEND_ALPHABLEND, 0, BLEND_ZWRITE, 0};
    static const int clear[] = {BLEND_COLORADD, 0, 0, BLEND_ALPHABLEND, 0, BLEND_ZWRITE};
    return ParseFlags(s, BLEND_DEFAULT, words, set, clear, 6, out);
}

bool ParseAnimMode(const std::string& s, int& out)
{
    static const char* const words[] = {"FORWARD", "REVERSE", "PINGPONG", "NOPINGPONG", "LOOP", "NOLOOP"};
    static const int set[] = {0, HGEANIM_REV, HGEANIM_PINGPONG, 0, HGEANIM_LOOP, 0};
    static const int clear[] = {HGEANIM_REV, 0, 0, HGEANIM_PINGPONG, 0, HGEANIM_LOOP};
    // Starts as forward and looping, so "REVERSE,NOLOOP" sets HGEANIM_REV and clears HGEANIM_LOOP,
    // while "PINGPONG" alone still loops.
    return ParseFlags(s, HGEANIM_FWD | HGEANIM_LOOP, words, set, clear, 6, out);
}

// Tokens of a resource script: words (or "quoted text"), '{', '}' and '='; ';' starts a comment.
struct Lexer {
    // The text runs from p up to end and need not be zero-terminated, so each read is preceded by
    // a test against end.
    const char* p;
    const char* end;
    int line = 1;

    Lexer(const char* b, const char* e) : p(b), end(e) {}

    void SkipBlank()
    {
        while (p < end) {
            char c = *p;
            if (c == '\n') { line++; p++; }
            else if (c == ' ' || c == '\t' || c == '\r') p++;
            else if (c == ';') { while (p < end && *p != '\n') p++; }
            else break;
        }
    }

    // False at the end of the script. `quoted` tells a "..." value from a bare word.
    bool Next(std::string& tok, bool* quoted = nullptr)
    {
        SkipBlank();
        if (quoted)
            *quoted = false;
        if (p >= end)
            return false;
        char c = *p;
        if (c == '{' || c == '}' || c == '=') {
            tok.assign(1, c);
            p++;
            return true;
        }
        if (c == '"') {
            const char* s = ++p;
            // A newline ends the text too, so a missing quote costs one line and not the rest of
            // the script. The newline is left for SkipBlank to count.
            while (p < end && *p != '"' && *p != '\n')
                p++;
            tok.assign(s, p);
            if (p < end && *p == '"')
                p++;
            if (quoted)
                *quoted = true;
            return true;
        }
        // A comma doesn't end a word, so "0,0,32,32" is a single token.
        const char* s = p;
        while (p < end && *p != '\0' && !strchr(" \t\r\n{}=;\"", *p))
            p++;
        if (p == s)
            p++;  // a byte that fits nowhere (a zero byte) is a token of its own
        tok.assign(s, p);
        return true;
    }

    // The next character after blanks on the same line, or 0.
    char PeekSameLine() const
    {
        // Works on a copy of p, so nothing is consumed. A newline is returned as it is, which
        // tells the caller that the line has ended.
        const char* q = p;
        while (q < end && (*q == ' ' || *q == '\t' || *q == '\r'))
            q++;
        return q < end ? *q : 0;
    }
};

}  // namespace

// One block of a script together with what Load builds from it. The keys outlive an unload, so the
// resource can be built again without reading the script.
struct hgeResourceManager::Resource {
    int type = 0;
    std::string name;
    int group = 0;
    std::map<std::string, std::string> keys;  // lower-case key -> value
    std::string where;                       // "script:line" for log lines

    bool loaded = false;
    bool failed = false;  // a load failed; not tried again until purged
    HTEXTURE tex = 0;
    std::unique_ptr<hgeSprite> sprite;  // sprite or animation
    std::unique_ptr<hgeFont> font;
    std::unique_ptr<hgeParticleSystem> particles;
    std::unique_ptr<hgeStringTable> table;

    // Null means the key was not given, which Load treats differently from a value it can't parse:
    // the first takes the default silently, the second with a log line.
    const std::string* Key(const char* k) const
    {
        auto it = keys.find(k);
        return it == keys.end() ? nullptr : &it->second;
    }
};

hgeResourceManager::hgeResourceManager(const char* scriptname) : m_pHGE(hgeCreate(HGE_VERSION))
{
    if (scriptname)
        Parse(scriptname, 0);
}

hgeResourceManager::~hgeResourceManager()
{
    // Purge must run while the list is whole: it frees the textures, which are plain handles
    // without an owner object, and takes users down before what they use.
    Purge(0);
    m_ByName.clear();
    m_Resources.clear();
    m_pHGE->Release();
}

void hgeResourceManager::ChangeScript(const char* scriptname)
{
    Purge(0);
    // m_ByName holds plain pointers into the resources, so it is emptied before they are
    // destroyed.
    m_ByName.clear();
    m_Resources.clear();
    // Names missing from the old script may exist in the new one, and those still missing are
    // logged afresh.
    m_Reported.clear();
    if (scriptname)
        Parse(scriptname, 0);
}

void hgeResourceManager::Parse(const char* scriptname, int depth)
{
    if (depth > kMaxIncludeDepth) {
        m_pHGE->System_Log("Resource script %s: includes nest deeper than %d, skipped", scriptname, kMaxIncludeDepth);
        return;
    }
    std::string mapped;
    if (!MapGamePath(scriptname, mapped)) {
        m_pHGE->System_Log("Resource script %s: path refused", scriptname);
        return;
    }
    // The stack holds only the scripts now being read. Including a file a second time after it has
    // finished is therefore no loop; its blocks are then refused one by one as duplicates.
    if (std::find(m_IncludeStack.begin(), m_IncludeStack.end(), mapped) != m_IncludeStack.end()) {
        m_pHGE->System_Log("Resource script %s is already being read: include loop, skipped", scriptname);
        return;
    }
    DWORD size = 0;
    char* data = static_cast<char*>(m_pHGE->Resource_Load(scriptname, &size));
    if (!data) {
        m_pHGE->System_Log("Resource script can't be read: %s", scriptname);
        return;
    }
    // From here on the function must not return early: the exits of the loop lead to the matching
    // pop and the freeing of data at the end.
    m_IncludeStack.push_back(mapped);

    Lexer lx(data, data + size);
    std::string tok;
    while (lx.Next(tok)) {
        // Kept for messages about the whole block, since lx.line has moved on by the time the
        // block is read.
        int line = lx.line;
        if (tok == "{" || tok == "}" || tok == "=") {
            m_pHGE->System_Log("Resource script %s, line %d: unexpected '%s'", scriptname, line, tok.c_str());
            continue;
        }
        if (strcasecmp(tok.c_str(), "Include") == 0) {
            std::string path;
            if (!lx.Next(path) || path == "{" || path == "}" || path == "=") {
                m_pHGE->System_Log("Resource script %s, line %d: Include names no file", scriptname, line);
                continue;
            }
            // The included script is read in full at this point. As the first definition of a name
            // wins, an Include above a block takes precedence over it.
            Parse(path.c_str(), depth + 1);
            continue;
        }

        // Type name { key=value ... }
        std::string typeWord = tok, name, brace;
        if (!lx.Next(name) || name == "{" || name == "}" || name == "=" || !lx.Next(brace) || brace != "{") {
            m_pHGE->System_Log("Resource script %s, line %d: '%s' is not followed by a name and '{'", scriptname,
                               line, typeWord.c_str());
            // Skip the block that presumably follows.
            if (name != "}" && brace != "}")
                while (lx.Next(tok) && tok != "}") {}
            continue;
        }
        // A block of unknown type is still read to its closing brace, so that parsing resumes at
        // the right place.
        int type = TypeOf(typeWord);
        auto res = std::make_unique<Resource>();
        res->type = type;
        res->name = name;
        res->where = std::string(scriptname) + ":" + std::to_string(line);
        bool closed = false;
        // Counts braces nested inside the block, so an inner '}' doesn't end it. Whatever stands
        // between them is skipped.
        int depthBraces = 0;
        while (lx.Next(tok)) {
            if (tok == "}") {
                if (depthBraces == 0) { closed = true; break; }
                depthBraces--;
                continue;
            }
            if (tok == "{") { depthBraces++; continue; }
            if (type == 0 || depthBraces > 0)
                continue;  // contents of an unknown block
            if (tok == "=") {
                m_pHGE->System_Log("Resource script %s, line %d: '=' without a key", scriptname, lx.line);
                continue;
            }
            std::string key = Lower(tok), eq, value;
            bool quoted = false;
            // The '=' must be on the key's own line, so a key without a value doesn't swallow the
            // line below. A brace or '=' is accepted as a value only in quotes.
            if (lx.PeekSameLine() != '=' || !lx.Next(eq) || !lx.Next(value, &quoted) ||
                (!quoted && (value == "{" || value == "}" || value == "="))) {
                m_pHGE->System_Log("Resource script %s, line %d: %s %s: key %s has no value", scriptname, lx.line,
                                   typeWord.c_str(), name.c_str(), key.c_str());
                // The block's closing brace was just consumed as the value, so the block ends
                // here; otherwise the blocks after it would be read as its contents.
                if (value == "}") { closed = true; break; }
                continue;
            }
            // A comma list may go on after blanks: "rect=0, 0, 32, 32".
            while (!quoted && (value.back() == ',' || lx.PeekSameLine() == ',')) {
                std::string more;
                const char* save = lx.p;
                int saveLine = lx.line;
                if (!lx.Next(more) || more == "{" || more == "}" || more == "=") {
                    // Puts the token back: it belongs to the outer loop, which must see the
                    // closing brace.
                    lx.p = save;
                    lx.line = saveLine;
                    break;
                }
                // Pieces are joined without the blanks between them: "0, 0, 32, 32" arrives as
                // four tokens and is stored as "0,0,32,32".
                value += more;
            }
            if (!KnownKey(type, key))
                m_pHGE->System_Log("Resource script %s, line %d: %s %s: unknown key %s ignored", scriptname, lx.line,
                                   typeWord.c_str(), name.c_str(), key.c_str());
            else
                res->keys[key] = value;
        }
        if (!closed) {
            m_pHGE->System_Log("Resource script %s: %s %s has no closing '}', dropped", scriptname,
                               typeWord.c_str(), name.c_str());
            // The inner loop has run to the end of the script, so nothing is left to parse.
            break;
        }
        if (type == 0) {
            m_pHGE->System_Log("Resource script %s, line %d: unknown resource type %s (%s) skipped", scriptname,
                               line, typeWord.c_str(), name.c_str());
            continue;
        }
        // Read now and not in Load, because Precache and Purge choose by group before anything is
        // loaded. Without the key, or with a bad one, the group is 0, which only a group id of 0
        // selects directly.
        if (const std::string* g = res->Key("resgroup")) {
            if (!ParseInt(*g, res->group)) {
                m_pHGE->System_Log("Resource script %s, line %d: %s %s: bad resgroup %s", scriptname, line,
                                   typeWord.c_str(), name.c_str(), g->c_str());
                res->group = 0;
            }
        }
        // The type is part of the key, so a texture and a sprite may share a name. Names, unlike
        // keys and type words, are matched with their case.
        auto k = std::make_pair(type, name);
        if (m_ByName.count(k)) {
            m_pHGE->System_Log("Resource script %s, line %d: %s %s is defined twice, the second is skipped",
                               scriptname, line, kTypeNames[type], name.c_str());
            continue;
        }
        // The pointer must be taken before the move empties res. It stays good as the list grows,
        // because the resource itself doesn't move.
        m_ByName[k] = res.get();
        m_Resources.push_back(std::move(res));
    }

    m_IncludeStack.pop_back();
    m_pHGE->Resource_Free(data);
}

hgeResourceManager::Resource* hgeResourceManager::Find(int type, const char* name)
{
    // Finds silently, for callers to whom a missing name is no error; Lookup adds the log line.
    if (!name)
        return nullptr;
    auto it = m_ByName.find(std::make_pair(type, std::string(name)));
    return it == m_ByName.end() ? nullptr : it->second;
}

hgeResourceManager::Resource* hgeResourceManager::Lookup(int type, const char* name)
{
    Resource* r = Find(type, name);
    if (!r && name) {
        auto k = std::make_pair(type, std::string(name));
        // Each missing name is logged once per script, so a request repeated every frame doesn't
        // flood the log.
        if (!m_Reported.count(k)) {
            m_Reported[k] = true;
            m_pHGE->System_Log("Resource manager: no %s named %s", kTypeNames[type], name);
        }
    }
    return r;
}

// Logs, marks the resource so that Load won't try it again, and returns false so that a caller can
// return the result directly.
bool hgeResourceManager::Fail(Resource* r, const char* why)
{
    m_pHGE->System_Log("Resource %s %s (%s) can't be loaded: %s", kTypeNames[r->type], r->name.c_str(),
                       r->where.c_str(), why);
    r->failed = true;
    return false;
}

// Builds the object from the stored keys, once. A missing file or dependency fails the load, while
// a bad setting is logged and replaced by its default. Objects that can fail are held locally
// until checked, so a failed resource keeps nothing half built.
bool hgeResourceManager::Load(Resource* r)
{
    if (r->loaded)
        return true;
    if (r->failed)
        return false;
    auto fail = [&](const char* why) { return Fail(r, why); };
    // val returns a reference, so an absent key needs an empty string that outlives the call.
    static const std::string none;
    auto val = [&](const char* k) -> const std::string& {
        const std::string* v = r->Key(k);
        return v ? *v : none;
    };
    auto warn = [&](const char* k) {
        m_pHGE->System_Log("Resource %s %s (%s): bad %s=%s, default used", kTypeNames[r->type], r->name.c_str(),
                           r->where.c_str(), k, val(k).c_str());
    };
    auto getFloat = [&](const char* k, float def) {
        float v = def;
        if (r->Key(k) && !ParseFloat(val(k), v)) { warn(k); v = def; }
        return v;
    };

    switch (r->type) {
    case RES_TEXTURE: {
        if (val("filename").empty())
            return fail("no filename");
        r->tex = m_pHGE->Texture_Load(val("filename").c_str());
        if (!r->tex)
            return fail("the image can't be read");
        break;
    }
    case RES_SPRITE:
    case RES_ANIMATION: {
        HTEXTURE tex = 0;
        const std::string& texName = val("texture");
        if (!texName.empty()) {
            // Loads the texture on demand, whatever group it is in. A texture that fails makes
            // this resource fail too, whereas leaving the key out gives a sprite without a
            // texture.
            Resource* t = Lookup(RES_TEXTURE, texName.c_str());
            if (!t || !Load(t))
                return fail("its texture is missing");
            tex = t->tex;
        }
        float rect[4] = {0, 0, 0, 0};
        // Without a rect key the whole picture is used: a 256 by 128 texture gives 0, 0, 256, 128.
        if (tex) {
            rect[2] = float(m_pHGE->Texture_GetWidth(tex));
            rect[3] = float(m_pHGE->Texture_GetHeight(tex));
        }
        if (r->Key("rect") && !ParseFloats(val("rect"), rect, 4)) {
            warn("rect");
            if (!tex) rect[2] = rect[3] = 0;
        }
        if (r->type == RES_SPRITE) {
            r->sprite.reset(new hgeSprite(tex, rect[0], rect[1], rect[2], rect[3]));
        } else {
            int frames = 1, mode = HGEANIM_FWD | HGEANIM_LOOP;
            if (r->Key("frames") && (!ParseInt(val("frames"), frames) || frames < 1)) { warn("frames"); frames = 1; }
            float fps = getFloat("fps", 0.0f);
            if (r->Key("mode") && !ParseAnimMode(val("mode"), mode)) { warn("mode"); mode = HGEANIM_FWD | HGEANIM_LOOP; }
            auto* anim = new hgeAnimation(tex, frames, fps, rect[0], rect[1], rect[2], rect[3]);
            anim->SetMode(mode);
            // Animations share the sprite pointer, so the settings below serve both types.
            r->sprite.reset(anim);
        }
        hgeSprite* s = r->sprite.get();
        float hot[2] = {0, 0};
        // Both values are reset because ParseFloats may have stored the first before failing on
        // the second.
        if (r->Key("hotspot") && !ParseFloats(val("hotspot"), hot, 2)) { warn("hotspot"); hot[0] = hot[1] = 0; }
        s->SetHotSpot(hot[0], hot[1]);
        int blend = BLEND_DEFAULT;
        if (r->Key("blendmode") && !ParseBlend(val("blendmode"), blend)) { warn("blendmode"); blend = BLEND_DEFAULT; }
        s->SetBlendMode(blend);
        DWORD col = 0xFFFFFFFF;
        if (r->Key("color") && !ParseColor(val("color"), col)) { warn("color"); col = 0xFFFFFFFF; }
        s->SetColor(col);
        s->SetZ(getFloat("z", 0.5f));
        if (r->Key("flip")) {
            // flip=x,y or flip=x,y,hotspot with 0/1 words.
            const std::string& f = val("flip");
            bool b[3] = {false, false, false};
            int n = 0;
            bool ok = true;
            size_t pos = 0;
            for (;;) {
                size_t c = f.find(',', pos);
                std::string part = f.substr(pos, c == std::string::npos ? std::string::npos : c - pos);
                // The count is tested first, so a fourth part can't write past b. Two parts are
                // enough: "1,0" gives x only, with the hotspot flag left false.
                if (n >= 3 || !ParseBool(part, b[n])) { ok = false; break; }
                n++;
                if (c == std::string::npos) break;
                pos = c + 1;
            }
            if (!ok || n < 2)
                warn("flip");
            else
                s->SetFlip(b[0], b[1], b[2]);
        }
        break;
    }
    case RES_FONT: {
        if (val("filename").empty())
            return fail("no filename");
        // Held locally so that a font that failed to load is deleted on return and never reaches
        // r->font.
        std::unique_ptr<hgeFont> font(new hgeFont(val("filename").c_str()));
        if (!font->IsLoaded())
            return fail("the font can't be read");
        DWORD col = 0xFFFFFFFF;
        if (r->Key("color") && !ParseColor(val("color"), col)) { warn("color"); col = 0xFFFFFFFF; }
        font->SetColor(col);
        font->SetTracking(getFloat("tracking", 0.0f));
        font->SetSpacing(getFloat("spacing", 1.0f));
        font->SetScale(getFloat("scale", 1.0f));
        font->SetProportion(getFloat("proportion", 1.0f));
        font->SetRotation(getFloat("rotation", 0.0f));
        font->SetZ(getFloat("z", 0.5f));
        int blend = BLEND_DEFAULT;
        if (r->Key("blendmode") && !ParseBlend(val("blendmode"), blend)) { warn("blendmode"); blend = BLEND_DEFAULT; }
        font->SetBlendMode(blend);
        r->font = std::move(font);
        break;
    }
    case RES_PARTICLE: {
        if (val("filename").empty())
            return fail("no filename");
        const std::string& sprName = val("sprite");
        hgeSprite* spr = nullptr;
        // Uses Find because the name may belong to an animation instead, which is no error. A
        // sprite of that name comes first; if it exists but fails to load, the animation isn't
        // tried.
        if (Resource* s = Find(RES_SPRITE, sprName.c_str()))
            spr = Load(s) ? s->sprite.get() : nullptr;
        else if (Resource* a = Find(RES_ANIMATION, sprName.c_str()))
            spr = Load(a) ? a->sprite.get() : nullptr;
        if (!spr)
            return fail("its sprite is missing");
        std::unique_ptr<hgeParticleSystem> ps(new hgeParticleSystem(val("filename").c_str(), spr));
        // spr isn't null here, so an inert system can only mean that the preset was refused.
        if (ps->IsInert())
            return fail("the preset can't be read");
        r->particles = std::move(ps);
        break;
    }
    case RES_STRINGTABLE: {
        if (val("filename").empty())
            return fail("no filename");
        std::unique_ptr<hgeStringTable> t(new hgeStringTable(val("filename").c_str()));
        if (!t->IsLoaded())
            return fail("the file can't be read");
        r->table = std::move(t);
        break;
    }
    default:
        return fail("unknown type");
    }
    r->loaded = true;
    return true;
}

// Returns the resource to its state after parsing, so the next request loads it again, even after
// a failure. Pointers handed out earlier are no longer valid.
void hgeResourceManager::Unload(Resource* r)
{
    r->particles.reset();
    r->font.reset();
    r->table.reset();
    r->sprite.reset();
    if (r->tex) {
        m_pHGE->Texture_Free(r->tex);
        r->tex = 0;
    }
    r->loaded = false;
    r->failed = false;
}

// A texture can be purged with its own group while a sprite of another group stays loaded. This
// loads the texture again if needed and gives the sprite the new handle.
void hgeResourceManager::RefreshTexture(Resource* r)
{
    if (!r->loaded || !r->sprite)
        return;
    const std::string* texName = r->Key("texture");
    if (!texName || texName->empty())
        return;
    Resource* t = Find(RES_TEXTURE, texName->c_str());
    if (!t)
        return;
    if (t->loaded && t->tex == r->sprite->GetTexture())
        return;
    if (Load(t))
        r->sprite->SetTexture(t->tex);
}

bool hgeResourceManager::Precache(int groupid)
{
    // The group's pictures first, all at once: decoding them is most of a group's cost,
    // and it spreads over the processor's cores.
    std::vector<Resource*> pictures;
    std::vector<std::string> files;
    for (auto& r : m_Resources) {
        // Those already failed are left out as well; the second pass meets them again and counts
        // them as failures.
        if ((groupid != 0 && r->group != groupid) || r->type != RES_TEXTURE || r->loaded || r->failed)
            continue;
        const std::string* file = r->Key("filename");
        if (!file || file->empty())
            continue;  // Load reports it
        pictures.push_back(r.get());
        files.push_back(*file);
    }
    // A single picture gains nothing from the batch and is left to Load below.
    if (pictures.size() > 1) {
        std::vector<HTEXTURE> texs;
        m_pHGE->Texture_LoadMany(files, texs);
        // Results are matched to pictures by index, so files and pictures must be filled in step.
        for (size_t i = 0; i < pictures.size(); ++i) {
            Resource* r = pictures[i];
            if (texs[i]) {
                r->tex = texs[i];
                r->loaded = true;
            } else {
                Fail(r, "the image can't be read");
            }
        }
    }
    // The second pass covers the whole group. Pictures from the batch return at once from Load,
    // and those that failed there make the result false without a second log line. A group without
    // resources also gives false.
    bool any = false, ok = true;
    for (auto& r : m_Resources) {
        if (groupid != 0 && r->group != groupid)
            continue;
        any = true;
        if (!Load(r.get()))
            ok = false;
        else
            RefreshTexture(r.get());
    }
    return any && ok;
}

void hgeResourceManager::Purge(int groupid)
{
    // Collected first and unloaded afterwards, since the search for dependent particle systems
    // needs to know which sprites are still loaded.
    std::vector<Resource*> gone;
    for (auto& r : m_Resources)
        if (groupid == 0 || r->group == groupid)
            gone.push_back(r.get());
    // A particle system points at its sprite: it goes when the sprite goes.
    for (auto& r : m_Resources) {
        // Looks at loaded particle systems outside the purged group that would be left with a
        // dangling sprite pointer.
        if (r->type != RES_PARTICLE || !r->loaded || std::find(gone.begin(), gone.end(), r.get()) != gone.end())
            continue;
        const std::string* spr = r->Key("sprite");
        if (!spr)
            continue;
        for (Resource* g : gone)
            if ((g->type == RES_SPRITE || g->type == RES_ANIMATION) && g->name == *spr && g->loaded) {
                gone.push_back(r.get());
                // The loop must end here: push_back may have moved the elements of gone, which
                // invalidates its iterator.
                break;
            }
    }
    // Users before what they use: particle systems, then sprites, then textures.
    static const int order[] = {RES_PARTICLE, RES_FONT, RES_STRINGTABLE, RES_ANIMATION, RES_SPRITE, RES_TEXTURE};
    // One pass per type gives the order regardless of where the blocks stood in the script.
    for (int type : order)
        for (Resource* r : gone)
            if (r->type == type)
                Unload(r);
}

HTEXTURE hgeResourceManager::GetTexture(const char* name, int /*resgroup*/)
{
    Resource* r = Lookup(RES_TEXTURE, name);
    // Loads on first use and returns 0 for an unknown name or a failed load. The group argument
    // has no effect.
    return r && Load(r) ? r->tex : 0;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name)
{
    Resource* r = Lookup(RES_SPRITE, name);
    if (!r || !Load(r))
        return nullptr;
    // Done on each request, as the texture may have been purged since the sprite was built.
    RefreshTexture(r);
    return r->sprite.get();
}

hgeAnimation* hgeResourceManager::GetAnimation(const char* name)
{
    Resource* r = Lookup(RES_ANIMATION, name);
    if (!r || !Load(r))
        return nullptr;
    RefreshTexture(r);
    // The cast holds because Load stores an hgeAnimation for each resource of this type.
    return static_cast<hgeAnimation*>(r->sprite.get());
}

hgeFont* hgeResourceManager::GetFont(const char* name)
{
    Resource* r = Lookup(RES_FONT, name);
    // No texture refresh is needed: a font loads its bitmap itself and doesn't refer to a texture
    // resource.
    return r && Load(r) ? r->font.get() : nullptr;
}

// Each request returns the same object, so callers using one name share its position, age and live
// particles.
hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name)
{
    Resource* r = Lookup(RES_PARTICLE, name);
    return r && Load(r) ? r->particles.get() : nullptr;
}

hgeStringTable* hgeResourceManager::GetStringTable(const char* name, int /*resgroup*/)
{
    Resource* r = Lookup(RES_STRINGTABLE, name);
    // Null for an unknown name or an unreadable file; as with textures, the group argument is
    // ignored.
    return r && Load(r) ? r->table.get() : nullptr;
}
