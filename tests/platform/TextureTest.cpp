// Textures from image files and from memory, and the damaged files they may meet.
#include <filesystem>
#include <fstream>
#include <stb_image_write.h>
#include "support/EngineTestEnv.h"

namespace {

class TextureTest : public EngineTestEnv {
protected:
    // A 3x2 RGBA PNG: opaque red, green, blue / half-transparent white, clear, grey.
    std::vector<unsigned char> SmallPNG()
    {
        // Four bytes a pixel in the order red, green, blue, alpha, with three pixels to each of
        // the two rows.
        const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                      255, 255, 255, 128, 0, 0, 0, 0, 90, 90, 90, 255};
        std::vector<unsigned char> out;
        // The encoder hands its output to the callback, which appends, so the result is right
        // however many pieces come. The closing numbers are width 3, height 2, 4 channels and a
        // row stride of 3 * 4 = 12 bytes.
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* v = static_cast<std::vector<unsigned char>*>(ctx);
                v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
            },
            &out, 3, 2, 4, rgba, 12);
        return out;
    }
    void Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // Write returns. An empty vector still creates the file, with no bytes in it.
        std::ofstream(TempFsPath(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  std::streamsize(bytes.size()));
    }
};

// The pixels of SmallPNG row by row, with alpha moved to the top byte: 255, 255, 255, 128 becomes
// 0x80FFFFFF, and grey 90 is 0x5A.
const DWORD kExpected[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0x00000000, 0xFF5A5A5A};

TEST_F(TextureTest, PngFileLoadsAsArgbPixels)
{
    Write("Small.png", SmallPNG());
    // The name is matched without case when the exact one is missing.
    HTEXTURE tex = hge->Texture_Load(TempFile("SMALL.PNG").c_str());
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(hge->Texture_GetWidth(tex), 3);
    EXPECT_EQ(hge->Texture_GetHeight(tex, true), 2);
    DWORD* p = hge->Texture_Lock(tex);
    ASSERT_NE(p, nullptr);
    // One index runs over both rows, so this also expects the rows to lie side by side without
    // padding: p[3] is the first pixel of the second row.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[i], kExpected[i]) << i;
    hge->Texture_Unlock(tex);
    hge->Texture_Free(tex);
}

TEST_F(TextureTest, ImageInMemoryLoadsWhenItsSizeIsGiven)
{
    std::vector<unsigned char> png = SmallPNG();
    // Here the pointer is the image itself and not a name, so the byte count has to go with it.
    HTEXTURE tex = hge->Texture_Load(reinterpret_cast<const char*>(png.data()), DWORD(png.size()));
    ASSERT_NE(tex, 0u);
    // Index 3 is the half-transparent white pixel. It must come back as 0x80FFFFFF, with its
    // colour not multiplied by its alpha.
    EXPECT_EQ(hge->Texture_Lock(tex)[3], kExpected[3]);
    hge->Texture_Unlock(tex);
    hge->Texture_Free(tex);
}

TEST_F(TextureTest, MissingDamagedAndOversizedImagesGiveNoTexture)
{
    std::vector<unsigned char> png = SmallPNG();
    // The first half of a good file: it begins like a PNG but its data stops early.
    Write("cut.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2));
    Write("noise.png", std::vector<unsigned char>(300, 0x5A));
    Write("empty.png", {});
    // A valid header that claims 100000 x 100000 pixels.
    std::vector<unsigned char> huge = png;
    // PNG stores numbers with the high byte first: 0x000186A0 = 65536 + 34304 + 160 = 100000.
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    // Width starts at byte 16, after the 8-byte signature and the 4-byte length and 4-byte type of
    // the first chunk. Height follows at byte 20.
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);
    Write("huge.png", huge);

    for (const char* name : {"missing.png", "cut.png", "noise.png", "empty.png", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hge->Texture_Load(TempFile(name).c_str()), 0u);
    }
    EXPECT_EQ(hge->Texture_Load("..\\..\\..\\etc\\passwd"), 0u);
    EXPECT_TRUE(LogHas("Can't load texture: " + TempFile("huge.png")));
    EXPECT_TRUE(LogHas("Can't load texture: " + TempFile("missing.png")));

    // A zero side, a negative side and one that is too long. 100000 x 4 is 400000 pixels, fewer
    // than an 800x600 screen has, so it is the length of the side that must be refused and not the
    // area.
    for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {100000, 4}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        EXPECT_EQ(hge->Texture_Create(w, h), 0u);
    }
    EXPECT_EQ(hge->Texture_GetWidth(12345), 0);
}

TEST_F(TextureTest, SeveralFilesLoadAtOnceInTheirOrderAndTheBadOnesGiveNoTexture)
{
    std::vector<unsigned char> png = SmallPNG();
    Write("a.png", png);
    Write("cut.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2));
    std::vector<std::string> files;
    // Entry 4 is the cut file, entry 9 does not exist, and the other ten name the same good file.
    for (int i = 0; i < 12; ++i)  // more files than workers, the bad ones among them
        files.push_back(TempFile(i == 4 ? "cut.png" : i == 9 ? "missing.png" : "a.png"));
    std::vector<HTEXTURE> texs;
    hge->Texture_LoadMany(files, texs);
    ASSERT_EQ(texs.size(), files.size());
    for (size_t i = 0; i < texs.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 4 || i == 9) {
            EXPECT_EQ(texs[i], 0u);
            continue;
        }
        ASSERT_NE(texs[i], 0u);
        // The good entries share one file but must not share a handle, because each is freed by
        // itself below. The handles were all made before the first Texture_Free, so a reused
        // number can't upset the comparison.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(texs[i], texs[j]);
        DWORD* p = hge->Texture_Lock(texs[i]);
        ASSERT_NE(p, nullptr);
        // The last pixel of the image, which is right only if the decoding got to the end.
        EXPECT_EQ(p[5], kExpected[5]);
        hge->Texture_Unlock(texs[i]);
        hge->Texture_Free(texs[i]);
    }
    EXPECT_TRUE(LogHas("Can't load texture: " + TempFile("cut.png")));
    EXPECT_TRUE(LogHas("Can't load texture: " + TempFile("missing.png")));
    // texs still holds the twelve old handles, so this shows that an empty list clears the output.
    hge->Texture_LoadMany({}, texs);
    EXPECT_TRUE(texs.empty());
}

}  // namespace
