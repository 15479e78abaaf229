// Resource scripts: blocks of every type, Include (missing, looping), unknown
// blocks, lookups by exact name, loading on demand, groups precached and purged,
// and damaged scripts.
#include <fstream>
#include <stb_image_write.h>
#include "support/EngineTestEnv.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeFont.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "platform/hgeStringTable.h"

namespace {

// Writes a small set of images, data files and scripts to the temporary directory before each
// test, then builds managers over those scripts and asks them for resources by name. SetUp puts
// the paths from T into the script text, so the engine finds the same files that Write and the
// image writer made through TempFsPath. The tests compare handles and pointers from several
// lookups to show what is shared, kept or remade. Pointers from a manager are borrowed: they must
// not be used after their group is purged or the script is changed.
class ResourceManagerTest : public EngineTestEnv {
protected:
    void SetUp() override
    {
        EngineTestEnv::SetUp();
        // Opaque white, 32 by 16 pixels; the 32 is the width that a sprite with an unreadable rect
        // is later expected to have.
        std::vector<unsigned char> rgba(32 * 16 * 4, 255);
        stbi_write_png(TempFsPath("tex.png").c_str(), 32, 16, 4, rgba.data(), 32 * 4);
        stbi_write_png(TempFsPath("glyphs.png").c_str(), 32, 16, 4, rgba.data(), 32 * 4);
        Write("f.fnt", "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,10,16,0,0\n");
        Write("s.txt", "K=\"v\"\n");
        hgeParticleSystemInfo info{};
        info.nEmission = 10;
        info.fLifetime = -1;
        info.fParticleLifeMin = info.fParticleLifeMax = 1;
        info.fSizeStart = info.fSizeEnd = 1;
        info.colColorStart = info.colColorEnd = {1, 1, 1, 1};
        info.nBlend = -1;
        // A failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
        // without its scripts.
        ASSERT_TRUE(hgeParticleSystem::SaveInfo(TempFile("p.psi").c_str(), &info));

        // Groups 1 to 3 load in full, group 4 holds the missing file, and Plain has no group. The
        // second Spr comes last and has another size, so a lookup can tell which of the two was
        // kept.
        Write("main.res",
              "; the test script\n"
              "Include " + T("more.res") + "\n"
              "Include " + T("missing.res") + "\n"
              "Texture Tex { filename=" + T("tex.png") + " resgroup=1 }\n"
              "Sprite Spr\n{\n  texture=Tex rect=8,0,8,16 hotspot=4,8\n"
              "  blendmode=COLORADD,ALPHAADD color=80FF0000 flip=1,0 resgroup=1 ; comment\n}\n"
              "Sprite Plain { rect=0,0,10,5 }\n"
              "Gadget Strange { size=3 { nested=1 } text=\"a } in quotes\" }\n"
              "Animation Anim { texture=Tex rect=0, 0, 8, 8 frames=4 fps=12 mode=REVERSE,PINGPONG resgroup=2 }\n"
              "Font Fnt { filename=" + T("f.fnt") + " tracking=2 scale=1.5 resgroup=2 }\n"
              "Particle Glow { filename=" + T("p.psi") + " sprite=Spr resgroup=3 }\n"
              "StringTable Text { filename=" + T("s.txt") + " resgroup=2 }\n"
              "Texture Broken { filename=" + T("nothing.png") + " resgroup=4 }\n"
              "Sprite BadRect { texture=Tex rect=1,2,three resgroup=6 }\n"
              "Sprite Spr { rect=0,0,1,1 }\n");
        // FromInclude names Tex, whose block stands after the Include in main.res, so a sprite may
        // refer to a texture that is defined later.
        Write("more.res",
              "Include " + T("main.res") + "   ; back to the start\n"
              "Sprite FromInclude { texture=Tex rect=0,0,4,4 resgroup=5 }\n");
    }
    std::string T(const char* name) { return TempFile(name); }
    // Binary mode and the string's own length keep line ends and NUL bytes as given. The temporary
    // stream closes at the end of the statement, so the file is complete before a manager opens
    // it.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(TempFsPath(name), std::ios::binary) << text;
    }
};

TEST_F(ResourceManagerTest, ScriptBlocksBecomeResourcesByExactName)
{
    hgeResourceManager rm(T("main.res").c_str());

    hgeSprite* spr = rm.GetSprite("Spr");
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->GetTexture(), rm.GetTexture("Tex"));
    float x, y, w, h;
    spr->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 16);
    spr->GetHotSpot(&x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(spr->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHAADD);
    EXPECT_EQ(spr->GetColor(3), 0x80FF0000u);
    bool fx, fy;
    spr->GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
    EXPECT_EQ(rm.GetSprite("Spr"), spr);  // loaded once, owned by the manager

    hgeSprite* plain = rm.GetSprite("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTexture(), 0u);
    EXPECT_EQ(plain->GetWidth(), 10);

    // Anim stands right after the Gadget block, so finding it also shows that the nested braces
    // and the quoted brace were skipped as part of that block.
    hgeAnimation* anim = rm.GetAnimation("Anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetFrames(), 4);
    EXPECT_EQ(anim->GetSpeed(), 12);
    // The script names just REVERSE and PINGPONG; looping is expected as well, so naming other
    // modes does not switch it off.
    EXPECT_EQ(anim->GetMode(), HGEANIM_REV | HGEANIM_PINGPONG | HGEANIM_LOOP);
    EXPECT_EQ(anim->GetHeight(), 8);  // "rect=0, 0, 8, 8": blanks after the commas

    hgeFont* font = rm.GetFont("Fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTracking(), 2);
    EXPECT_EQ(font->GetScale(), 1.5f);
    hgeParticleSystem* glow = rm.GetParticleSystem("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->info.sprite, spr);
    hgeStringTable* text = rm.GetStringTable("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetString("K"), "v");
    EXPECT_NE(rm.GetSprite("FromInclude"), nullptr);

    // Unknown names, other cases, other types: nothing.
    EXPECT_EQ(rm.GetSprite("spr"), nullptr);
    EXPECT_EQ(rm.GetSprite("Strange"), nullptr);
    EXPECT_EQ(rm.GetTexture("Nope"), 0u);
    // Spr exists as a sprite, but a name is looked up within the type asked for.
    EXPECT_EQ(rm.GetFont("Spr"), nullptr);
    EXPECT_EQ(rm.GetParticleSystem(nullptr), nullptr);
    EXPECT_EQ(rm.GetTexture("Broken"), 0u);

    // The second "Spr" block was dropped; a bad rect falls back to the whole texture.
    EXPECT_EQ(spr->GetWidth(), 8);
    // The rect has a word as its third number and no fourth one.
    hgeSprite* bad = rm.GetSprite("BadRect");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetWidth(), 32);

    // The log is checked after the lookups, because a message about a block's contents may appear
    // only when that resource is loaded.
    EXPECT_TRUE(LogHas("unknown resource type Gadget"));
    EXPECT_TRUE(LogHas("include loop"));
    EXPECT_TRUE(LogHas("missing.res"));
    EXPECT_TRUE(LogHas("defined twice"));
    EXPECT_TRUE(LogHas("bad rect"));
}

TEST_F(ResourceManagerTest, PrecacheAndPurgeWorkByGroup)
{
    hgeResourceManager rm(T("main.res").c_str());
    EXPECT_TRUE(rm.Precache(1));
    EXPECT_TRUE(rm.Precache(2));
    EXPECT_TRUE(rm.Precache(3));
    EXPECT_FALSE(rm.Precache(4));   // its texture file is missing
    EXPECT_FALSE(rm.Precache(99));  // no such group
    EXPECT_FALSE(rm.Precache(0));   // everything: the broken texture fails

    // Purging the texture's group: users in other groups get the reloaded texture.
    hgeAnimation* anim = rm.GetAnimation("Anim");
    // The animation is in group 2, so its pointer stays valid here, while the texture it draws
    // with is freed.
    rm.Purge(1);
    HTEXTURE tex = rm.GetTexture("Tex");
    ASSERT_NE(tex, 0u);
    // The animation is looked up again before its texture is read, so the new handle is only
    // promised to code that goes back to the manager.
    EXPECT_EQ(rm.GetAnimation("Anim"), anim);
    EXPECT_EQ(anim->GetTexture(), tex);

    // The particle system of group 3 used the purged sprite of group 1: it is
    // remade over the new sprite instead of pointing at a freed one.
    hgeParticleSystem* glow = rm.GetParticleSystem("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->info.sprite, rm.GetSprite("Spr"));
    glow->FireAt(100, 100);
    // Half a second at an emission of 10 gives about five particles, and with a life of 1 second
    // they are still alive when counted.
    glow->Update(0.5f);
    DrawFrame(0xFF000000, [&] { glow->Render(); });
    EXPECT_GT(glow->GetParticlesAlive(), 0);

    // Everything goes and comes back on demand.
    rm.Purge(0);
    EXPECT_NE(rm.GetFont("Fnt"), nullptr);
    EXPECT_TRUE(rm.Precache(2));
}

TEST_F(ResourceManagerTest, DamagedOrMissingScriptsKeepWhatCameBeforeTheFault)
{
    struct Case {
        const char* what;
        // A std::string rather than a char pointer, since the junk case has a NUL as its fourth
        // byte and is built with its length of 10.
        std::string text;
        bool texKept;
    } cases[] = {
        {"unclosed block", "Texture Tex { filename=" + T("tex.png") + " }\nSprite S { rect=0,0,1,1\n", true},
        {"type at the end", "Texture Tex { filename=" + T("tex.png") + " }\nSprite", true},
        {"stray tokens", "= } { = Texture Tex { filename=" + T("tex.png") + " }", true},
        {"include without a file", "Texture Tex { filename=" + T("tex.png") + " }\nInclude", true},
        {"key without a value", "Texture Tex { filename }\n", false},
        {"binary junk", std::string("\x01\xFF{\0}\"=;\n\x7F", 10), false},
        {"block without a name", "Texture { filename=" + T("tex.png") + " }", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.res", c.text);
        hgeResourceManager rm(T("bad.res").c_str());
        EXPECT_EQ(rm.GetTexture("Tex") != 0, c.texKept);
        // Holds for each case: just the first one mentions S, and its block is never closed, so it
        // must be dropped although its rect is complete.
        EXPECT_EQ(rm.GetSprite("S"), nullptr);
    }

    // A manager without a readable script must still answer lookups, with nothing to find, and be
    // able to take a script later.
    hgeResourceManager none(T("nothing.res").c_str());
    EXPECT_FALSE(none.Precache(1));
    EXPECT_EQ(none.GetSprite("Spr"), nullptr);
    EXPECT_TRUE(LogHas("Resource script can't be read"));

    // A new script replaces the old one whole.
    none.ChangeScript(T("main.res").c_str());
    EXPECT_NE(none.GetSprite("Spr"), nullptr);
    Write("other.res", "Sprite Only { rect=0,0,1,1 }\n");
    none.ChangeScript(T("other.res").c_str());
    // Spr was loaded from the previous script a moment ago, so this also shows that resources
    // already loaded go with it.
    EXPECT_EQ(none.GetSprite("Spr"), nullptr);
    EXPECT_NE(none.GetSprite("Only"), nullptr);
}

}  // namespace
