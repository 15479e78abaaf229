// Titles: where the letters stand and how each mode animates them, over a
// font of known widths.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include "framework/AnimationEffector.h"
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "game/TitleEntity.h"
#include "support/TestEngine.h"

using namespace CORVFramework;

namespace {

// The fixture writes its own font and resource script to the engine's temporary folder, so
// expected letter positions can be worked out by hand from known widths. Tests build titles with
// Make, reach a letter's effector with Anim and read its key list with Keys.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the engine exists, so the count in TearDown covers the engine and all it
        // holds.
        m_nLiveBefore = g_LiveObjectCount;
        m_Engine.emplace();
        eng = &*m_Engine;
        // 'A' 10 + 1 + 1, 'B' 20, ' ' 6 pixels wide.
        std::filesystem::copy_file(std::string(CORV_BUILD_DIR) + "/data/Art/Framework/cursor.png",
                                   eng->TempFsPath("title.png"));
        std::ofstream(eng->TempFsPath("title.fnt"), std::ios::binary)
            << "[HGEFONT]\nBitmap=title.png\nChar=\"A\",0,0,10,20,1,1\nChar=\"B\",0,0,20,20,0,0\n"
               "Char=\" \",0,0,6,20,0,0\n";
        std::ofstream(eng->TempFsPath("title.res"), std::ios::binary)
            << "Font Title { filename=" << (eng->TempDir() + "\\title.fnt") << " }\n";
        // The script is written and named before Init, because the tests look up the font "Title"
        // that it declares.
        eng->m_sResourceFile = (eng->TempDir() + "\\title.res");
        ASSERT_TRUE(eng->Init());
        em = eng->m_pEntityManager;
    }
    void TearDown() override
    {
        // The engine has to be destroyed before the count is compared. No test deletes its titles,
        // so they must go away together with the engine.
        m_Engine.reset();
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
    }
    // The title is placed and added to the manager before SetText builds the letters. The returned
    // pointer is only for looking at and must not be deleted by the test.
    CTitleEntity* Make(const std::string& text, const char* font, int mode)
    {
        CTitleEntity* title = new CTitleEntity;
        title->SetPos(400, 300);
        em->Add(title);
        title->SetText(text, font, mode);
        return title;
    }
    // Returns the first child that is an effector, or null if the letter has none, so callers
    // assert on the result before reading its keys.
    static CAnimationEffector* Anim(CLetterEntity* letter)
    {
        for (CEntity* child : letter->m_Children)
            if (CAnimationEffector* a = dynamic_cast<CAnimationEffector*>(child))
                return a;
        return nullptr;
    }
    // A track's keys as (time, value) pairs.
    static std::vector<std::pair<float, float>> Keys(CAnimationEffector* a, int track)
    {
        std::vector<std::pair<float, float>> out;
        // Track constants count from 1 while m_Tracks counts from 0, hence the subtraction.
        for (SAnimKey* k : a->m_Tracks[track - 1])
            out.push_back({k->time, k->value});
        return out;
    }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

TEST_F(TitleTest, LettersStartRightOfHalfTheWidthAndFollowTheirWidths)
{
    CTitleEntity* title = Make("AB A", "Title", TITLE_POP);
    ASSERT_EQ(title->m_Letters.size(), 4u);
    // Width 12 + 20 + 6 + 12 = 50: the line starts at 20 - 25.
    const float xs[] = {-5, 7, 27, 33};
    const char letters[] = "AB A";
    for (int i = 0; i < 4; ++i) {
        CLetterEntity* l = title->m_Letters[i];
        EXPECT_EQ(l->m_cLetter, letters[i]);
        EXPECT_EQ(l->m_sFont, "Title");
        EXPECT_EQ(l->m_pParent, title);
        EXPECT_FLOAT_EQ(l->m_fX, xs[i]) << i;
        EXPECT_EQ(l->m_fY, 0.0f);
        // The letter's own x is relative to its parent: the second letter at 7 under a title at
        // 400 stands at 407.
        EXPECT_FLOAT_EQ(l->GetAbsX(), 400 + xs[i]);
    }
    // Nothing to build without text or without the font; another mode moves nothing.
    EXPECT_TRUE(Make("", "Title", TITLE_POP)->m_Letters.empty());
    EXPECT_TRUE(Make("AB", "NoFont", TITLE_DROP)->m_Letters.empty());
    // Mode 7 still builds the letters and gives them an effector; only the keys are absent.
    CTitleEntity* still = Make("AB", "Title", 7);
    ASSERT_EQ(still->m_Letters.size(), 2u);
    ASSERT_NE(Anim(still->m_Letters[1]), nullptr);
    for (int track = TRACK_X; track <= TRACK_SCALEY; ++track)
        EXPECT_TRUE(Keys(Anim(still->m_Letters[1]), track).empty());
}

TEST_F(TitleTest, DropAndPopKeysStartLaterForEveryLetter)
{
    typedef std::vector<std::pair<float, float>> K;
    CTitleEntity* drop = Make("AB", "Title", TITLE_DROP);
    CAnimationEffector* second = Anim(drop->m_Letters[1]);
    ASSERT_NE(second, nullptr);
    // The delay of the letter at index 1. The letter at index 0 has none, which is why its two
    // alpha keys fall on the same time.
    const float d = 0.05f;
    EXPECT_EQ(Keys(second, TRACK_ALPHA), (K{{0, 0}, {d, 1}}));
    EXPECT_EQ(Keys(second, TRACK_X), (K{{0, 16}}));  // "AB" is 32 wide: 4, then 4 + 12
    // The letter falls from -180 to its line at 0.45 s, bounces to -15 and then to -8, and rests
    // from 2.05 s. Pairs are compared exactly, without a tolerance.
    EXPECT_EQ(Keys(second, TRACK_Y),
              (K{{0, -180}, {d + 0.4f, 0}, {d + 0.8f, -15}, {d + 1.2f, 0}, {d + 1.6f, -8}, {d + 2.0f, 0}}));
    EXPECT_EQ(Keys(second, TRACK_SCALE), (K{{d + 4.0f, 1}, {d + 4.3f, 0}}));
    // The first letter's two alpha keys at 0: the later one stays, it shows at once.
    EXPECT_EQ(Keys(Anim(drop->m_Letters[0]), TRACK_ALPHA), (K{{0, 1}}));

    CTitleEntity* pop = Make("AB", "Title", TITLE_POP);
    second = Anim(pop->m_Letters[1]);
    EXPECT_EQ(Keys(second, TRACK_ALPHA), (K{{0, 0}, {d, 1}, {d + 2.5f, 1}, {d + 2.8f, 0}}));
    // The scale overshoots to 1.3 at 0.15 s and settles at 1 at 0.35 s.
    EXPECT_EQ(Keys(second, TRACK_SCALE), (K{{0, 0}, {d + 0.1f, 1.3f}, {d + 0.3f, 1}}));
    EXPECT_TRUE(Keys(second, TRACK_X).empty());

    // Played to the end: dropped letters shrink away, popped ones fade out.
    for (int i = 0; i < 400; ++i)
        em->Update(1.0f / 64);
    // 400 steps of 1/64 s make 6.25 s, well past the last drop key at 4.35 s and the last pop key
    // at 2.85 s. As 1/64 is exact in binary, the step itself brings no rounding.
    for (CLetterEntity* l : drop->m_Letters) {
        EXPECT_EQ(l->m_fScaleX, 0.0f);
        EXPECT_EQ(l->m_fY, 0.0f);
    }
    for (CLetterEntity* l : pop->m_Letters) {
        EXPECT_EQ(l->m_fAlpha, 0.0f);
        EXPECT_EQ(l->m_fScaleX, 1.0f);
    }
}

}  // namespace
