// Hidden-object level files read through the game's level dispatch: what each
// element builds, what is passed over, and a picture of a bonus stop's level.
#include <cstdlib>
#include <fstream>
#include "HiddenTestEnv.h"
#include "game/LevelParser.h"
#include "match3/LevelOwnerStub.h"
#include "match3/TimeIcon.h"
#include "platform/hgeResourceManager.h"

using namespace CORVFramework;
using namespace hiddentest;

namespace {

// Feeds level files to the game's parser with a test owner in place of the play screen. The screen
// a level builds ends up in owner.screen, and what it reports goes into the same recorder that the
// other hidden-object tests use.
class HiddenLevelEnv : public HiddenEnv {
protected:
    // Reads a level text as the play screen reads a level file.
    CHiddenScreen* Read(const std::string& text) {
        return ReadFile(WriteTempFile("level.xml", text));
    }
    // The cast gives null when the level built no screen or one of another kind, so callers check
    // the result before using it. The log text is added to a failed load.
    CHiddenScreen* ReadFile(const std::string& gamePath) {
        if (!playScreen) playScreen = Add(new CEntity);
        owner.m_pParent = playScreen;
        CLevelParser parser(&owner);
        EXPECT_TRUE(LoadXMLFile(gamePath, &parser)) << eng->LogText();
        return dynamic_cast<CHiddenScreen*>(owner.screen);
    }
    // The parent starts as null because the play screen is made only by the first ReadFile, which
    // then fills it in.
    boardtest::TestOwner owner{nullptr, &rec};
};

// The level mixes valid elements with ones that must have no effect: a second background, a target
// ahead of the field, an object with an unknown letter, an unknown child element and a target that
// matches nothing.
TEST_F(HiddenLevelEnv, ElementsBuildTheScreenTheFieldAndTheList) {
    CHiddenScreen* s = Read(
        "<hidden>\n"
        "<bg>LSPergola</bg><bg>LSShip</bg>\n"
        "<time value=\"5\">75</time>\n"
        "<target>HO_KEY</target>\n"  // before the field: nothing to count
        "<unit kind=\"x\"><char>a</char><name>HO_KEY</name><texture>HOKey</texture><type>tool</type></unit>\n"
        "<unit><char>b</char><name>HO_COIN</name><texture>HOCoin</texture></unit>\n"
        "<field left=\"10\" top=\"20\">\n"
        "<object><char>a</char><posx>100</posx><posy>200</posy><posz>3</posz><scx>-1.5</scx><scy>1.5</scy></object>\n"
        "<object><char>b</char><posx>300</posx><posy>400</posy><posz>1</posz><scx>1</scx><scy>1</scy></object>\n"
        "<object><char>z</char><posx>350</posx><posy>400</posy><scx>1</scx><scy>1</scy></object>\n"
        "<object><char>a</char><posx>500</posx><posy>300</posy><posz>3</posz><scx>1</scx><scy>1</scy><unknown>7</unknown></object>\n"
        "</field>\n"
        "<target>HO_KEY</target><target>HO_COIN</target><target>HO_KEY</target><target>HO_NONE</target>\n"
        "<help><h>start_hidden</h></help>\n"
        "</hidden>\n");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_sName, "HiddenScreen");
    EXPECT_EQ(s->m_pParent, playScreen);
    EXPECT_FLOAT_EQ(s->m_fLayer, 2.0f);
    EXPECT_TRUE(owner.background.empty()) << "the play background is left alone";
    EXPECT_EQ(s->m_nLandscapeKind, 3) << "only the first bg counts";
    ASSERT_NE(s->m_pLandscape, nullptr);
    EXPECT_EQ(s->m_pLandscape->m_pParent, s);
    EXPECT_FLOAT_EQ(s->m_pLandscape->m_fDepth, -1.0f);
    EXPECT_FLOAT_EQ(s->m_pTimeIcon->m_fX, 500.0f);
    EXPECT_FLOAT_EQ(s->m_pTimeIcon->m_fLayer, 25.0f);
    EXPECT_FLOAT_EQ(s->m_pMenuButton->m_fX, 80.0f);
    EXPECT_FLOAT_EQ(s->m_pMenuButton->m_fY, 35.0f);

    CHiddenField* f = s->GetField();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_sName, "HiddenField");
    // The limit is the element's text, 75, and not its value attribute, 5.
    EXPECT_FLOAT_EQ(f->m_fTimeLimit, 75.0f);
    EXPECT_FLOAT_EQ(f->m_fX, 10.0f);
    EXPECT_FLOAT_EQ(f->m_fY, 20.0f);
    ASSERT_EQ(f->m_Units.size(), 2u);
    EXPECT_STREQ(f->m_Units[0]->name, "HO_KEY");
    EXPECT_STREQ(f->m_Units[0]->type, "tool");
    ASSERT_EQ(f->m_Objects.size(), 3u) << "an object of no unit is left out";
    const CHObjectEntity* first = f->m_Objects.front();
    EXPECT_EQ(first->m_sName, "HO_KEY");
    EXPECT_EQ(first->m_pParent, s->m_pLandscape);
    EXPECT_FLOAT_EQ(first->m_fX, 100.0f) << "the field's place does not move the objects";
    EXPECT_FLOAT_EQ(first->m_fScaleX, -1.5f);
    EXPECT_FLOAT_EQ(first->m_fDepth, 3.0f);
    // Five targets are listed and three become lines. The first comes before there are objects to
    // count, and HO_NONE matches none. HO_KEY appears twice and each line counts both keys, which
    // gives 2, 1, 2 at y 20, 50 and 80.
    ASSERT_EQ(f->m_Targets.size(), 3u);
    const int counts[3] = {2, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->m_Targets[size_t(i)]->count, counts[i]) << i;
        EXPECT_FLOAT_EQ(f->m_Targets[size_t(i)]->x, 700.0f);
        EXPECT_FLOAT_EQ(f->m_Targets[size_t(i)]->y, 20.0f + 30.0f * float(i));
        EXPECT_STREQ(f->m_Targets[size_t(i)]->font, "Main");
    }
    EXPECT_EQ(f->m_HelpNames, std::vector<std::string>{"start_hidden"});
}

// With no time element the clock has run out from the start. The environment gives three lives, so
// this costs a life and does not end the game.
TEST_F(HiddenLevelEnv, UnknownLandscapeShowsTheFirstSiteAndNoTimeLosesAtOnce) {
    CHiddenScreen* s = Read(
        "<hidden><bg>LSAtlantis</bg>"
        "<unit><char>a</char><name>HO_KEY</name><texture>HOKey</texture></unit>"
        "<field><object><char>a</char><posx>100</posx><posy>200</posy><scx>1</scx><scy>1</scy></object></field>"
        "<target>HO_KEY</target></hidden>");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nLandscapeKind, 1);
    EXPECT_TRUE(eng->LogHas("LSAtlantis"));
    EXPECT_FLOAT_EQ(s->GetField()->m_fX, 0.0f);
    Tick(3, kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"life-lost:TIME_OUT"});
}

TEST_F(HiddenLevelEnv, PictureOfTheNeptuneLevel) {
    // A fixed seed makes the random parts of the scene repeat from run to run.
    hgeTest::SeedAll(3);
    CHiddenScreen* s = ReadFile("data\\Level\\hidden\\hidden_04_1.xml");
    ASSERT_NE(s, nullptr);
    CHiddenField* f = s->GetField();
    f->m_HelpNames.clear();  // the picture of the level itself, without its start help
    f->MarkHelpShown(HIDDEN_HELP_START);
    eng->Step(30);
    ASSERT_GE(f->m_Objects.size(), 8u);
    ASSERT_FALSE(f->m_Targets.empty());
    ASSERT_TRUE(hgeTest::SavePNG(eng->TempFsPath("hidden.png")));
    // An extra copy for looking at by eye, written only when the variable is set. Its result is
    // not checked.
    if (const char* dir = std::getenv("CORV_SHOT_DIR")) hgeTest::SavePNG(std::string(dir) + "/hidden_level.png");
    EXPECT_TRUE(NoMissingResource());

    // The list's first line is drawn in light letters at the top right, an
    // object over the landscape, and the landscape under all of it.
    std::vector<DWORD> px;
    int w = 0, h = 0;
    ASSERT_TRUE(hgeTest::ReadPixels(px, w, h));
    // The pixels form one array, row after row, and the code below uses 800 as the row length.
    // Another width would make every index wrong, so the test stops here.
    ASSERT_EQ(w, 800);
    // Counts the pixels of a rectangle whose three low bytes are all above 200, ignoring the top
    // byte. The right and bottom edges are excluded, so the first call looks at 160 by 40 pixels.
    auto bright = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                DWORD p = px[size_t(y) * 800 + size_t(x)];
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            }
        return n;
    };
    EXPECT_GT(bright(600, 20, 760, 60), 100) << "the first line of the list";
    // A rectangle of the same size, 240 pixels further down, so that the two counts can be
    // compared directly.
    EXPECT_LT(bright(600, 260, 760, 300), bright(600, 20, 760, 60)) << "no list below its lines";
    const CHObjectEntity* o = f->m_Objects.front();
    // Positions are cut to whole pixels. The second sample is on the same row, 60 pixels to the
    // right.
    const DWORD centre = px[size_t(o->GetAbsY()) * 800 + size_t(o->GetAbsX())];
    const DWORD sea = px[size_t(o->GetAbsY()) * 800 + size_t(o->GetAbsX()) + 60];
    EXPECT_NE(centre, sea) << "the object shows on the landscape";
    EXPECT_NE(px[300 * 800 + 400], 0xFF000000u) << "the landscape is drawn";
}

}  // namespace
