// The artefact art as the game uses it: the part sprites (their rectangles and
// hot spots in the resource script), placed at their offsets from the artefacts
// file, cover the picture exactly once, pixel for pixel.
#include <map>
#include <sstream>

#define STBI_NO_STDIO
#include <stb_image.h>

#include "GameDataTestUtil.h"

using namespace CORVFramework;

namespace {

// One Sprite line of the script: the rectangle x, y, w, h inside the texture and the hot spot hx,
// hy inside that rectangle. Whatever the line doesn't give stays 0.
struct SpriteDef {
    std::string texture;
    int x = 0, y = 0, w = 0, h = 0, hx = 0, hy = 0;
};

// Reads the script line by line and splits at white space, so a sprite must stand on a single line
// with no blanks inside its values. A repeated name keeps the last definition. A file that can't
// be opened gives an empty map, which the caller notices when it looks up names.
std::map<std::string, SpriteDef> ReadSprites(const std::string& path) {
    std::map<std::string, SpriteDef> sprites;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, name, word;
        if (!(words >> kind >> name) || kind != "Sprite") continue;
        SpriteDef d;
        while (words >> word) {
            // rfind with position 0 matches only at the start of the word, so this is a prefix
            // test; 8 is the length of "texture=".
            if (word.rfind("texture=", 0) == 0) d.texture = word.substr(8);
            if (word.rfind("rect=", 0) == 0) std::sscanf(word.c_str() + 5, "%d,%d,%d,%d", &d.x, &d.y, &d.w, &d.h);
            if (word.rfind("hotspot=", 0) == 0) std::sscanf(word.c_str() + 8, "%d,%d", &d.hx, &d.hy);
        }
        sprites[name] = d;
    }
    return sprites;
}

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Pixels outside the image count as transparent, so a rectangle reaching past the texture's
    // edge causes no read out of bounds.
    int Alpha(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : rgba[(y * w + x) * 4 + 3]; }
};

bool LoadPng(const std::string& path, Image& img) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int comp = 0;
    // Asking for 4 channels makes stb_image convert whatever the file holds, so a pixel is 4 bytes
    // with alpha last, as Alpha expects.
    unsigned char* px = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &img.w, &img.h, &comp, 4);
    if (!px) return false;
    img.rgba.assign(px, px + img.w * img.h * 4);
    stbi_image_free(px);
    return true;
}

}  // namespace

// For each artefact, owner holds one entry per picture pixel: the index of the part that covers
// it, or -1. Placing the parts fills it and exposes overlaps; the passes afterwards look for gaps
// and for parts that left no pixel.
TEST(ArtefactArt, PlacedPartsAssembleThePicture) {
    CGameData data;
    ASSERT_TRUE(data.LoadArtefacts("data\\Artefact\\artefact.xml"));
    std::map<std::string, SpriteDef> sprites = ReadSprites(GetGameRoot() + "/data/Resource/artefacts.res");
    ASSERT_EQ(data.m_Artefacts.size(), 25u);
    for (const SArtefactRecord& art : data.m_Artefacts) {
        SCOPED_TRACE(art.name);
        ASSERT_TRUE(sprites.count(art.name));
        // The complete picture is itself a sprite, named after the artefact, and its hot spot is
        // the origin for the part offsets.
        const SpriteDef pic = sprites[art.name];
        Image tex;
        ASSERT_TRUE(LoadPng(GetGameRoot() + "/data/Art/Artefact/" + pic.texture + ".png", tex));
        std::vector<int> owner(pic.w * pic.h, -1);
        for (size_t i = 0; i < art.parts.size(); ++i) {
            const SArtefactPartRecord& part = art.parts[i];
            ASSERT_TRUE(sprites.count(part.texture)) << part.texture;
            const SpriteDef d = sprites[part.texture];
            ASSERT_EQ(d.texture, pic.texture);
            for (int sy = 0; sy < d.h; ++sy) {
                for (int sx = 0; sx < d.w; ++sx) {
                    // Transparent pixels claim nothing, so the rectangles of neighbouring parts
                    // may overlap as long as their visible pixels don't.
                    if (!tex.Alpha(d.x + sx, d.y + sy)) continue;
                    // The part's pixel on the panel, then in the picture's own rectangle.
                    int px = sx - d.hx + (int)part.x + pic.hx, py = sy - d.hy + (int)part.y + pic.hy;
                    // With made-up numbers: column 5 of a part with hot spot 10, placed at 40 in a
                    // picture with hot spot 100, lands in column 5 - 10 + 40 + 100 = 135. The
                    // range must be checked before owner is indexed.
                    ASSERT_TRUE(px >= 0 && py >= 0 && px < pic.w && py < pic.h) << part.texture;
                    int& o = owner[py * pic.w + px];
                    ASSERT_EQ(o, -1) << "two parts cover (" << px << ", " << py << ")";
                    o = (int)i;
                }
            }
        }
        int covered = 0, uncovered = 0;
        for (int y = 0; y < pic.h; ++y) {
            for (int x = 0; x < pic.w; ++x) {
                if (owner[y * pic.w + x] >= 0) ++covered;
                if (tex.Alpha(pic.x + x, pic.y + y) && owner[y * pic.w + x] < 0) ++uncovered;
            }
        }
        EXPECT_EQ(uncovered, 0) << "picture pixels no part covers";
        // Keeps a nearly empty picture from passing just because it has no uncovered pixels: at
        // 100 x 50, more than 4500 pixels must be covered.
        EXPECT_GT(covered, pic.w * pic.h * 9 / 10);
        // Every part shows something.
        for (size_t i = 0; i < art.parts.size(); ++i)
            EXPECT_NE(std::find(owner.begin(), owner.end(), (int)i), owner.end());
    }
}
