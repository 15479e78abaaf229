// The generated data folder is complete and well-formed: everything the resource
// scripts name exists, pictures are as big as the regions cut from them, fonts
// cover the code page, particle presets are whole records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string kBuild = CORV_BUILD_DIR;

// A missing file and an empty one both give "", so callers that care about the difference need
// Exists.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// "data\Art\x.png" -> <build>/data/Art/x.png
std::string OnDisk(std::string gamePath)
{
    for (char& c : gamePath)
        if (c == '\\')
            c = '/';
    return kBuild + "/" + gamePath;
}

// One "type name { key=value ... }" entry. The values stay as raw text until a test converts them,
// and script is the file the entry was read from.
struct Block {
    std::string type, name, script;
    std::map<std::string, std::string> keys;
};

// Reads a resource script and the scripts it includes.
void ParseScript(const std::string& gamePath, std::vector<Block>& out, int depth = 0)
{
    // The main script has depth 0, so includes may nest down to depth 7. A failed ASSERT leaves
    // just this call: the including script goes on with its next token, and the blocks collected
    // so far stay in out.
    ASSERT_LT(depth, 8) << "include loop at " << gamePath;
    std::string text = ReadFile(OnDisk(gamePath));
    ASSERT_FALSE(text.empty()) << gamePath << " is missing or empty";
    std::string clean;
    bool comment = false;
    // Drops everything from a ';' up to the line end. The newline itself is kept, so the words on
    // both sides of a comment don't run together.
    for (char c : text) {
        if (c == '\n')
            comment = false;
        else if (c == ';')
            comment = true;
        if (comment)
            continue;
        // Spaces around braces make them tokens of their own, so that "Heart{" reads as "Heart"
        // and "{".
        if (c == '{' || c == '}') {
            clean += ' ';
            clean += c;
            clean += ' ';
        } else {
            clean += c;
        }
    }
    std::istringstream in(clean);
    std::string tok;
    while (in >> tok) {
        // The included blocks are added at the point of the Include, before those that follow it.
        // The path is read as one token and so can't contain spaces.
        if (tok == "Include") {
            std::string inc;
            ASSERT_TRUE(bool(in >> inc)) << gamePath;
            ParseScript(inc, out, depth + 1);
            continue;
        }
        Block b;
        b.type = tok;
        b.script = gamePath;
        std::string brace;
        ASSERT_TRUE(bool(in >> b.name >> brace)) << gamePath << ": block " << tok;
        ASSERT_EQ(brace, "{") << gamePath << ": " << tok << " " << b.name;
        // Stops at the closing brace or at the end of the text. In the second case tok still holds
        // the token before, which isn't "}", and the check after the loop reports the block as
        // unclosed.
        while (in >> tok && tok != "}") {
            size_t eq = tok.find('=');
            ASSERT_NE(eq, std::string::npos) << gamePath << ": " << b.name << ": " << tok;
            // Splits at the first '=', so "rect=0,0,64,64" is stored as "rect" with "0,0,64,64". A
            // key given twice keeps its last value.
            b.keys[tok.substr(0, eq)] = tok.substr(eq + 1);
        }
        ASSERT_EQ(tok, "}") << gamePath << ": unclosed block " << b.name;
        out.push_back(b);
    }
}

// "63,16" gives {63, 16}. An empty or non-numeric part makes stoi throw, which GoogleTest reports
// as a failure of the running test.
std::vector<int> Numbers(const std::string& s)
{
    std::vector<int> v;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ','))
        v.push_back(std::stoi(part));
    return v;
}

// Width and height from a PNG header; false when the file is not a PNG.
bool PngSize(const std::string& path, int* w, int* h)
{
    std::string d = ReadFile(path);
    // The 8-byte signature is followed by the length and the type of the first chunk, which has to
    // be IHDR. Width and height then take bytes 16 to 23, hence the minimum of 24. On failure w
    // and h are left as they were.
    if (d.size() < 24 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores numbers with the high byte first: 00 00 03 20 is 3 * 256 + 32 = 800. The unsigned
    // casts keep bytes above 7F from spreading their sign over the higher bits.
    auto be = [&](size_t o) {
        return (uint32_t((unsigned char)d[o]) << 24) | (uint32_t((unsigned char)d[o + 1]) << 16) |
               (uint32_t((unsigned char)d[o + 2]) << 8) | uint32_t((unsigned char)d[o + 3]);
    };
    *w = (int)be(16);
    *h = (int)be(20);
    return true;
}

class GeneratedData : public ::testing::Test {
protected:
    // The scripts are parsed once for the whole suite. The tests share the result and must not
    // change it, because Find hands out pointers into this vector.
    static void SetUpTestSuite()
    {
        s_blocks = new std::vector<Block>;
        ParseScript("data\\Resource\\main.res", *s_blocks);
    }
    static void TearDownTestSuite()
    {
        delete s_blocks;
        s_blocks = nullptr;
    }
    // The type is part of the key, since a texture and a sprite may share a name, as "Button"
    // does. Gives the first match in script order, or null.
    static const Block* Find(const std::string& type, const std::string& name)
    {
        for (const Block& b : *s_blocks)
            if (b.type == type && b.name == name)
                return &b;
        return nullptr;
    }
    static std::vector<Block>* s_blocks;
};
std::vector<Block>* GeneratedData::s_blocks = nullptr;

TEST_F(GeneratedData, EveryNamedFileExistsAndEveryRegionFitsItsPicture)
{
    // Without this, an empty list would let the loops below pass with nothing checked.
    ASSERT_FALSE(s_blocks->empty());
    std::map<std::string, std::pair<int, int>> texSize;
    std::set<std::pair<std::string, std::string>> seen;
    // A first pass over all blocks collects the texture sizes, so the second can check a sprite
    // that is scripted ahead of its texture.
    for (const Block& b : *s_blocks) {
        EXPECT_TRUE(seen.insert({b.type, b.name}).second) << b.type << " " << b.name << " named twice";
        if (b.keys.count("resgroup")) {
            int g = std::stoi(b.keys.at("resgroup"));
            EXPECT_TRUE(g == 1 || (g >= 101 && g <= 110)) << b.name << " in group " << g;
        }
        if (b.type == "Texture") {
            ASSERT_TRUE(b.keys.count("filename")) << b.name;
            int w = 0, h = 0;
            EXPECT_TRUE(PngSize(OnDisk(b.keys.at("filename")), &w, &h)) << b.name << ": " << b.keys.at("filename");
            // A picture that can't be read is entered as 0 x 0, so the regions cut from it are
            // reported as well instead of as an unknown texture.
            texSize[b.name] = {w, h};
        }
    }
    for (const Block& b : *s_blocks) {
        if (b.type == "Sprite" || b.type == "Animation") {
            ASSERT_TRUE(b.keys.count("texture") && b.keys.count("rect")) << b.name;
            auto t = texSize.find(b.keys.at("texture"));
            ASSERT_NE(t, texSize.end()) << b.name << " cut from unknown texture " << b.keys.at("texture");
            // A rect is x, y, width, height: "64,0,32,32" needs a texture at least 96 wide and 32
            // high.
            std::vector<int> r = Numbers(b.keys.at("rect"));
            ASSERT_EQ(r.size(), 4u) << b.name;
            int tw = t->second.first, th = t->second.second;
            EXPECT_GE(r[0], 0) << b.name;
            EXPECT_GE(r[1], 0) << b.name;
            EXPECT_LE(r[0] + r[2], tw) << b.name;
            EXPECT_LE(r[1] + r[3], th) << b.name;
            if (b.type == "Animation") {
                // Frames run left to right and wrap to the next row at the right edge.
                int frames = std::stoi(b.keys.at("frames"));
                // The first row starts at the rect's own x and may hold fewer frames than the rows
                // after it.
                int perRow = (tw - r[0]) / r[2];
                int firstRow = perRow;
                // The frames left after the first row are divided by a full row, rounded up. With
                // a texture 256 wide, x = 64, frames 64 wide and 9 of them, the first row holds 3
                // and a full row 4, so rows = 1 + (6 + 3) / 4 = 3.
                int rows = frames <= firstRow ? 1 : 1 + (frames - firstRow + tw / r[2] - 1) / (tw / r[2]);
                EXPECT_LE(r[1] + rows * r[3], th) << b.name << ": " << frames << " frames do not fit";
            }
        } else if (b.type == "Font") {
            EXPECT_TRUE(Exists(OnDisk(b.keys.at("filename")))) << b.name;
        } else if (b.type == "Particle") {
            EXPECT_TRUE(Exists(OnDisk(b.keys.at("filename")))) << b.name;
            // A preset is drawn with a sprite named in its block, so that sprite has to be
            // scripted too.
            EXPECT_NE(Find("Sprite", b.keys.at("sprite")), nullptr) << b.name << " uses a missing sprite";
        } else if (b.type == "StringTable") {
            EXPECT_TRUE(Exists(OnDisk(b.keys.at("filename")))) << b.name;
        }
    }
}

// The names the framework looks up by itself, with what it relies on.
TEST_F(GeneratedData, FrameworkResourcesAreThereWithTheirLayout)
{
    // Here and below, keys.at throws when a key is absent, which fails the test just as a wrong
    // value does.
    const Block* cursor = Find("Sprite", "Cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->keys.at("resgroup"), "1");
    EXPECT_TRUE(cursor->keys.count("hotspot"));

    const Block* button = Find("Texture", "Button");
    ASSERT_NE(button, nullptr);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(OnDisk(button->keys.at("filename")), &w, &h));
    EXPECT_GE(w, 144);
    // Three button pictures of 57 pixels each need a height of 171.
    EXPECT_GE(h, 3 * 57) << "normal, hover and pressed one under the other";
    EXPECT_NE(Find("Sprite", "Button"), nullptr);

    for (const char* name : {"Window01", "Window02", "Window03", "Window04", "Window05"}) {
        const Block* win = Find("Sprite", name);
        ASSERT_NE(win, nullptr) << name;
        EXPECT_EQ(win->keys.at("resgroup"), "1") << name;
        std::vector<int> r = Numbers(win->keys.at("rect"));
        std::vector<int> hot = Numbers(win->keys.at("hotspot"));
        ASSERT_EQ(hot.size(), 2u);
        // Integer halves: a window 301 wide needs its hotspot at 150.
        EXPECT_EQ(hot[0], r[2] / 2) << name << " is drawn around its centre";
        EXPECT_EQ(hot[1], r[3] / 2) << name;
    }

    const Block* shock = Find("Sprite", "Shock");
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(shock->keys.at("rect"), "0,0,128,128");
    EXPECT_EQ(shock->keys.at("blendmode"), "COLORMUL,ALPHAADD");
    EXPECT_NE(Find("Texture", "Shock"), nullptr);
    EXPECT_NE(Find("Texture", "Bubble"), nullptr);

    for (const char* name : {"Main", "Small"}) {
        const Block* font = Find("Font", name);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->keys.at("resgroup"), "1") << name;
    }
}

// Names the game code looks up, by the kind of lookup it makes.
TEST_F(GeneratedData, EveryNameTheGameLooksUpIsScripted)
{
    // Pairs of block type and name. The type matters: "Arrow" scripted just as a sprite would not
    // satisfy a texture lookup.
    std::vector<std::pair<std::string, std::string>> wanted = {
        {"Texture", "Arrow"},      {"Sprite", "Columns"},   {"Sprite", "Heart"},  {"Sprite", "HeartBig"},
        {"Sprite", "Puzzle"},      {"Sprite", "PuzzleBig"}, {"Sprite", "Money"},  {"Sprite", "Clock"},
        {"Sprite", "ClockScale"},  {"Sprite", "Part01"},    {"Sprite", "Part02"},
        {"Sprite", "Cell"},        {"Texture", "CellBorder"}, {"Texture", "CellCorner"}, {"Texture", "CellSelect"},
        {"Texture", "Chain"},      {"Texture", "Chest"},   {"Texture", "ChestOpen"}, {"Sprite", "PathTurn"},
        {"Sprite", "PathDirect"},  {"Sprite", "PathPoint"}, {"Sprite", "Part03"}, {"Sprite", "Part08"},
        {"Sprite", "Part09"},
    };
    for (int i = 1; i <= 7; ++i) {
        char name[16];
        // Two digits with a leading zero, from Jewel01 to Jewel07, unlike the MagicMouse names
        // below, which have none.
        std::snprintf(name, sizeof name, "Jewel%02d", i);
        wanted.push_back({"Sprite", name});
    }
    for (const char* magic : {"MagicHammer", "MagicClock", "MagicMeteor", "MagicHarp", "MagicSnowflake", "MagicFour",
                              "MagicStar", "MagicTrident"}) {
        wanted.push_back({"Sprite", magic});
        // Each of these needs a second sprite with "Black" added to its name.
        wanted.push_back({"Sprite", std::string(magic) + "Black"});
    }
    for (int i = 1; i <= 8; ++i)
        wanted.push_back({"Texture", "MagicMouse" + std::to_string(i)});
    for (const char* name : {"MagicShell", "MagicShellClose", "Flame"})
        wanted.push_back({"Sprite", name});
    for (const char* name : {"Blastwave", "Meteorite", "IceBlock"})
        wanted.push_back({"Texture", name});
    for (const char* name : {"Part10", "Part11"})
        wanted.push_back({"Sprite", name});
    // EXPECT instead of ASSERT, so that one run lists every missing name.
    for (const auto& [type, name] : wanted)
        EXPECT_NE(Find(type, name), nullptr) << type << " " << name;

    // These presets are looked for as files on disk, whether or not a script block names them.
    for (const char* psi : {"trail02.psi", "trail01r.psi", "piece_expl.psi", "trail01b.psi", "trail03.psi",
                            "mapbonus.psi"})
        EXPECT_TRUE(Exists(kBuild + "/data/Particle/" + psi)) << psi;
}

// The clock clips its bar to 126 x 32 pixels from 63 left and 16 up of where
// it draws "ClockScale"; the hint arrow cuts its shaft and head from "Arrow".
TEST_F(GeneratedData, ClockBarAndArrowMatchTheRegionsCutInCode)
{
    const Block* bar = Find("Sprite", "ClockScale");
    ASSERT_NE(bar, nullptr);
    // Compared as text, so even a different spelling of the same numbers fails. The hotspot is the
    // middle of the bar: 126 / 2 = 63 and 32 / 2 = 16.
    EXPECT_EQ(bar->keys.at("rect"), "0,0,126,32");
    EXPECT_EQ(bar->keys.at("hotspot"), "63,16");
    const Block* arrow = Find("Texture", "Arrow");
    ASSERT_NE(arrow, nullptr);
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(OnDisk(arrow->keys.at("filename")), &w, &h));
    EXPECT_GE(w, 64);
    EXPECT_GE(h, 32);
}

// Board pieces the game cuts itself: sizes and frame strips it relies on.
TEST_F(GeneratedData, BoardPiecesHoldTheRegionsTheBoardCuts)
{
    // The smallest texture that still contains the region; larger ones pass.
    struct Cut {
        const char* texture;
        int w, h;
    };
    for (const Cut& c : {Cut{"CellBorder", 11, 50}, Cut{"CellCorner", 11, 11}, Cut{"CellSelect", 50, 50},
                         Cut{"Chain", 50, 50}, Cut{"Chest", 64, 64}, Cut{"ChestOpen", 64, 64}}) {
        const Block* t = Find("Texture", c.texture);
        ASSERT_NE(t, nullptr) << c.texture;
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(OnDisk(t->keys.at("filename")), &w, &h)) << c.texture;
        EXPECT_GE(w, c.w) << c.texture;
        EXPECT_GE(h, c.h) << c.texture;
    }
    struct Strip {
        const char* name;
        int frames;
    };
    for (const Strip& s : {Strip{"CrabWalk", 8}, Strip{"CrabScratch", 16}, Strip{"CrabBlink", 8},
                           Strip{"CrabLook", 16}, Strip{"CrabSwear", 8}, Strip{"CrabSigh", 16}}) {
        const Block* t = Find("Texture", s.name);
        ASSERT_NE(t, nullptr) << s.name;
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(OnDisk(t->keys.at("filename")), &w, &h)) << s.name;
        // Fatal, because a narrower picture would make perRow zero and the division below would
        // fail.
        ASSERT_GE(w, 74) << s.name;
        int perRow = w / 74;
        // Rows are rounded up. In a picture 592 wide, 8 frames fit side by side, so 16 frames need
        // (16 + 7) / 8 = 2 rows, a height of 148.
        EXPECT_GE(h, 74 * ((s.frames + perRow - 1) / perRow)) << s.name << ": " << s.frames << " frames of 74 x 74";
    }
    // Tiles and stones that levels may name: tiles are cut 64 x 64 from their texture
    // and also drawn as sprites; stones are whole sprites.
    int units = 0, stones = 0, scenes = 0;
    for (const Block& b : *s_blocks) {
        if (b.type != "Sprite")
            continue;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test,
        // and it is case-sensitive.
        if (b.name.rfind("Unit", 0) == 0) {
            ++units;
            EXPECT_NE(Find("Texture", b.name), nullptr) << b.name;
            EXPECT_EQ(b.keys.at("rect"), "0,0,64,64") << b.name;
        } else if (b.name.rfind("Stone", 0) == 0) {
            ++stones;
        } else if (b.name.rfind("Bg", 0) == 0) {
            ++scenes;
            EXPECT_EQ(b.keys.at("rect"), "0,0,800,600") << b.name;
            EXPECT_EQ(b.keys.at("hotspot"), "400,300") << b.name << " is drawn at the screen's centre";
        }
    }
    // Minimum counts, so that the loop above can't pass merely because no name carries the prefix.
    EXPECT_GE(units, 8);
    EXPECT_GE(stones, 6);
    EXPECT_GE(scenes, 3);
}

TEST_F(GeneratedData, FontsCoverThePrintableCodePageInsideTheirAtlas)
{
    struct Expect {
        const char* name;
        int minHeight, maxHeight;
    };
    for (const Expect& e : {Expect{"Main", 36, 44}, Expect{"Small", 14, 18}, Expect{"Huge", 56, 72}}) {
        const Block* font = Find("Font", e.name);
        ASSERT_NE(font, nullptr) << e.name;
        std::string fntPath = OnDisk(font->keys.at("filename"));
        std::istringstream in(ReadFile(fntPath));
        std::string line, bitmap;
        std::getline(in, line);
        // getline keeps a '\r', so a font file with Windows line ends fails here.
        EXPECT_EQ(line, "[HGEFONT]") << e.name;
        std::map<int, std::vector<int>> chars;
        while (std::getline(in, line)) {
            if (line.rfind("Bitmap=", 0) == 0) {
                bitmap = line.substr(7);
            } else if (line.rfind("Char=", 0) == 0) {
                std::string rest = line.substr(5);
                size_t comma = rest.find(',');
                ASSERT_NE(comma, std::string::npos) << line;
                // The character code is hexadecimal and the six numbers after it are decimal:
                // "Char=41,10,20,18,40,1,2" is code 65 with {10, 20, 18, 40, 1, 2}.
                int code = std::stoi(rest.substr(0, comma), nullptr, 16);
                EXPECT_FALSE(chars.count(code)) << e.name << ": " << line << " repeats a character";
                chars[code] = Numbers(rest.substr(comma + 1));
                ASSERT_EQ(chars[code].size(), 6u) << line;
            }
        }
        ASSERT_FALSE(bitmap.empty()) << e.name;
        int aw = 0, ah = 0;
        // The bitmap name is relative to the font file's own folder. The + 1 keeps the slash.
        std::string dir = fntPath.substr(0, fntPath.rfind('/') + 1);
        ASSERT_TRUE(PngSize(dir + bitmap, &aw, &ah)) << e.name << ": " << bitmap;
        int height = -1;
        for (int c = 32; c < 256; ++c) {
            // Codes 127 to 159 may be absent, which leaves 95 + 96 = 191 required ones. Any glyph
            // present in that gap still goes through the box checks below.
            if (c >= 127 && c < 160)
                continue;
            EXPECT_TRUE(chars.count(c)) << e.name << " has no glyph for 0x" << std::hex << c;
        }
        // The numbers are x, y, width and height in the atlas, then the space before and after the
        // glyph.
        for (auto& [code, v] : chars) {
            EXPECT_GE(v[0], 0);
            EXPECT_GE(v[1], 0);
            EXPECT_GT(v[2], 0) << e.name << " glyph 0x" << std::hex << code;
            EXPECT_LE(v[0] + v[2], aw) << e.name << " glyph 0x" << std::hex << code;
            EXPECT_LE(v[1] + v[3], ah) << e.name << " glyph 0x" << std::hex << code;
            // The side spaces may be negative as long as the sum moves the pen forward: -1 + 18 -
            // 2 = 15 passes, -2 + 1 + 0 = -1 does not.
            EXPECT_GT(v[4] + v[2] + v[5], 0) << e.name << " glyph 0x" << std::hex << code << " does not advance";
            // The first glyph, the one with the lowest code, sets the height for the others. A
            // font without glyphs keeps -1 and fails the minimum below.
            if (height < 0)
                height = v[3];
            EXPECT_EQ(v[3], height) << e.name << ": every box is one line high";
        }
        EXPECT_GE(height, e.minHeight) << e.name;
        EXPECT_LE(height, e.maxHeight) << e.name;
    }
}

TEST_F(GeneratedData, ParticlePresetsAreWholeRecords)
{
    // A set, because several Particle blocks may share one preset file, which then needs checking
    // just once.
    std::set<std::string> files;
    for (const Block& b : *s_blocks)
        if (b.type == "Particle")
            files.insert(b.keys.at("filename"));
    // Checked even when no Particle block names it.
    for (const char* named : {"data\\Particle\\bubbles.psi"})
        files.insert(named);
    for (const std::string& f : files) {
        std::string d = ReadFile(OnDisk(f));
        EXPECT_EQ(d.size(), 128u) << f;
        // The last field read below occupies bytes 124 to 127, so a shorter file must be skipped
        // before its bytes are indexed.
        if (d.size() != 128u)
            continue;
        // Low byte first, the reverse of the PNG header: 01 02 00 00 is 1 + 2 * 256 = 513, and
        // four FF bytes are -1, which the blend check accepts.
        auto i32 = [&](size_t o) {
            return int32_t(uint32_t((unsigned char)d[o]) | (uint32_t((unsigned char)d[o + 1]) << 8) |
                           (uint32_t((unsigned char)d[o + 2]) << 16) | (uint32_t((unsigned char)d[o + 3]) << 24));
        };
        EXPECT_GT(i32(0), 0) << f << " emits nothing";
        int32_t rel = i32(24);
        EXPECT_TRUE(rel == 0 || rel == 1) << f << " relative flag " << rel;
        int32_t blend = i32(124);
        EXPECT_TRUE(blend >= -1 && blend <= 7) << f << " blend " << blend;
    }
}

}  // namespace

namespace {

// Runs the generator into a fresh folder that already holds the player's
// settings: the settings stay as they were, and every picture, font and preset
// comes out byte for byte as in the build's own data folder.
TEST(Generator, RerunKeepsThePlayersSettingsAndDrawsTheSameBytes)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "corv_datagen_XXXXXX").string();
    // mkdtemp creates the folder and replaces the X letters inside tmpl itself, which is why it is
    // given the string's own buffer and dir is built afterwards.
    ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
    const fs::path dir = tmpl;
    // The generator works on a copy, so the source tree is not written to.
    fs::copy(fs::path(CORV_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
    const std::string settings = "[SYSTEM]\nWindowed=0\nSysCursor=0\nLanguage=1\n";
    {
        // The inner block closes the stream, so the settings are fully on disk before the
        // generator starts.
        std::ofstream ini(dir / "app.ini", std::ios::binary);
        ini << settings;
    }
    // The quotes keep paths with spaces in one piece. Both output streams go to log.txt, whose
    // text is shown if the run fails.
    std::string cmd = "'" + kBuild + "/tools/corv_datagen' '" + dir.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile((dir / "log.txt").string());

    EXPECT_EQ(ReadFile((dir / "app.ini").string()), settings);
    int compared = 0;
    for (const char* sub : {"Art", "Font", "Particle"}) {
        for (const auto& entry : fs::recursive_directory_iterator(dir / "data" / sub)) {
            if (!entry.is_regular_file())
                continue;
            fs::path rel = fs::relative(entry.path(), dir);
            // The same relative path in the build's folder. A file missing there reads as empty
            // and so shows up as a difference from any picture, font or preset with content.
            std::string ours = ReadFile((fs::path(kBuild) / rel).string());
            EXPECT_EQ(ReadFile(entry.path().string()), ours) << rel << " differs between two runs";
            ++compared;
        }
    }
    // Guards against a run that wrote next to nothing and so had nothing to differ.
    EXPECT_GT(compared, 100);
    fs::remove_all(dir);
}

}  // namespace
