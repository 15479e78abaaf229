// The engine object: start-up and shutdown logs, ini defaults, language
// choice, quit paths, the software cursor and the rectangle outline.
#include <gtest/gtest.h>
#include <fstream>
#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/Entity.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "platform/TestControl.h"
#include "support/TestEngine.h"

using namespace CORVFramework;
using corvtest::TestEngine;

namespace {

// The framework's own log lines (the engine layer writes lines of its own).
std::vector<std::string> OwnLines(const std::string& log)
{
    // Searching backwards from position 0 can only match at the start of a line, so a prefix
    // further in does not count. The prefixes must be spelled exactly as they appear in the log.
    std::vector<std::string> out;
    for (const std::string& line : corvtest::SplitLines(log))
        if (line.rfind("----HINT: ", 0) == 0 || line.rfind("-WARNING: ", 0) == 0 || line.rfind("ERORR: ", 0) == 0)
            out.push_back(line);
    return out;
}

// Lit pixels (anything but black) in a box.
int LitPixels(TestEngine& eng, int x0, int y0, int x1, int y1)
{
    // The mask drops the alpha byte, so opaque black counts as unlit. Both corners belong to the
    // box.
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if ((eng.Pixel(x, y) & 0x00FFFFFF) != 0)
                ++n;
    return n;
}

}  // namespace

TEST(Engine, StartAndShutdownLogLineForLineWithoutIniOrScript)
{
    // Taken before the engine exists, so the comparison after the block covers everything the
    // engine and the test create.
    const int liveBefore = g_LiveObjectCount;
    {
        // The block ends the engine's life before the log is read: the shutdown lines are written
        // while it is being destroyed.
        TestEngine eng;
        ASSERT_TRUE(eng.Init());
        // Defaults with no ini file: full screen, our own cursor, full volumes, English.
        EXPECT_FALSE(eng.m_pHGE->System_GetState(HGE_WINDOWED));
        EXPECT_TRUE(eng.m_pHGE->System_GetState(HGE_HIDEMOUSE));
        EXPECT_EQ(eng.m_pHGE->System_GetState(HGE_FPS), 300);
        EXPECT_STREQ(eng.m_pHGE->System_GetState(HGE_TITLE), "Corvanth test 1.0");
        EXPECT_FLOAT_EQ(eng.m_pAudioManager->m_fSoundVolume, 1.0f);
        EXPECT_FLOAT_EQ(eng.m_pAudioManager->m_fMusicVolume, 0.8f);
        ASSERT_NE(eng.m_pStringManager->GetString("LANGUAGE"), nullptr);
        EXPECT_STREQ(eng.m_pStringManager->GetString("LANGUAGE"), "English");
        EXPECT_EQ(eng.m_pResourceManager, nullptr);
        EXPECT_NE(eng.m_pEntityManager, nullptr);
        // Never killed here, so it is left to the engine's shutdown to delete it; the object count
        // below would show a leak.
        eng.Add(new CEntity);
        eng.Step(2);
    }
    EXPECT_EQ(g_LiveObjectCount, liveBefore);
    // Order matters, as the whole list is compared. The managers go down in the reverse order of
    // their creation, with HGE first up and last down.
    std::vector<std::string> expected = {
        "----HINT: HGE is created.",
        "-WARNING: Resource file is not used.",
        "----HINT: AudioManager is created.",
        "----HINT: Audio device is created.",
        "----HINT: EntityManager is created.",
        "----HINT: StringManager is created.",
        "----HINT: StringManager is destroyed.",
        "----HINT: EntityManager is destroyed (0).",
        "----HINT: AudioManager is destroyed (0).",
        "----HINT: HGE is destroyed.",
    };
    EXPECT_EQ(OwnLines(TestEngine::LastLog()), expected);
}

TEST(Engine, ResourceScriptLinesAndIniSettings)
{
    {
        TestEngine eng;
        // Both the resource script and the ini must be in place before Init, which reads them.
        eng.UseResources();
        eng.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\nSoundVolume=0.25\nMusicVolume=0.5\n");
        ASSERT_TRUE(eng.Init());
        EXPECT_TRUE(eng.m_pHGE->System_GetState(HGE_WINDOWED));
        EXPECT_FALSE(eng.m_pHGE->System_GetState(HGE_HIDEMOUSE));
        EXPECT_FLOAT_EQ(eng.m_pAudioManager->m_fSoundVolume, 0.25f);
        EXPECT_FLOAT_EQ(eng.m_pAudioManager->m_fMusicVolume, 0.5f);
        ASSERT_NE(eng.m_pResourceManager, nullptr);
    }
    // With a script the resource manager comes up right after HGE, ahead of audio, entities and
    // strings, and goes down after all three.
    std::vector<std::string> expected = {
        "----HINT: HGE is created.",
        "----HINT: ResourceManager is created. Resource file: data\\Resource\\main.res",
        "----HINT: Init resource group is loaded.",
        "----HINT: AudioManager is created.",
        "----HINT: Audio device is created.",
        "----HINT: EntityManager is created.",
        "----HINT: StringManager is created.",
        "----HINT: StringManager is destroyed.",
        "----HINT: EntityManager is destroyed (0).",
        "----HINT: AudioManager is destroyed (0).",
        "----HINT: ResourceManager is destroyed.",
        "----HINT: HGE is destroyed.",
    };
    EXPECT_EQ(OwnLines(TestEngine::LastLog()), expected);
}

TEST(Engine, FailuresAreLoggedWithTheirOwnPrefix)
{
    {
        TestEngine eng;
        eng.m_fScreenWidth = 0;  // the engine refuses to start
        EXPECT_FALSE(eng.Init());
        EXPECT_TRUE(eng.LogHas("ERORR: Error HGE creating."));
    }
    // A failed start must still release HGE when the engine object is destroyed.
    EXPECT_TRUE(TestEngine::LastLog().find("----HINT: HGE is destroyed.") != std::string::npos);
    {
        TestEngine eng;
        // A pack file that is named but cannot be attached stops the start, so Init returns false.
        eng.m_sPackFile = "data\\missing.pak";
        EXPECT_FALSE(eng.Init());
        EXPECT_TRUE(eng.LogHas("ERORR: Error ResPack attaching."));
    }
    {
        TestEngine eng;
        // Unlike the pack, a missing resource script is only worth a warning: Init succeeds and
        // the later managers are still created.
        eng.m_sResourceFile = "data\\Resource\\no-such-script.res";
        ASSERT_TRUE(eng.Init());
        EXPECT_TRUE(eng.LogHas("-WARNING: Init resource group is NOT loaded."));
        EXPECT_TRUE(eng.LogHas("----HINT: EntityManager is created."));
    }
}

TEST(Engine, LanguageChoice)
{
    // The @ in an entry stands for the temporary directory, known only once the engine object
    // exists. A language number without an entry falls back to English, but an entry whose file is
    // missing does not: the table stays empty and lookups return null.
    struct Case {
        const char* ini;
        const char* language;  // expected LANGUAGE text, null = no table text
    } cases[] = {
        {"[SYSTEM]\nLanguage=2\n", "English"},  // no key 2: the English table
        {"[SYSTEM]\nLanguage=1\n[LANGUAGES]\n1=@other.txt\n", "Other"},
        {"[SYSTEM]\nLanguage=1\n[LANGUAGES]\n1=@missing.txt\n", nullptr},
    };
    for (const Case& c : cases) {
        TestEngine eng;
        std::string ini = c.ini;
        size_t at = ini.find('@');
        if (at != std::string::npos)
            ini.replace(at, 1, eng.TempDir() + "\\");
        // Written for each case, though only the second one names it. It has to exist before Init
        // loads the table.
        std::ofstream(eng.TempFsPath("other.txt")) << "LANGUAGE=\"Other\"\n";
        eng.WriteIni(ini);
        ASSERT_TRUE(eng.Init());
        const char* text = eng.m_pStringManager->GetString("LANGUAGE");
        if (c.language) {
            ASSERT_NE(text, nullptr) << c.ini;
            EXPECT_STREQ(text, c.language) << c.ini;
        } else {
            EXPECT_EQ(text, nullptr) << c.ini;
        }
    }
}

TEST(Engine, StringManagerSwitchesTables)
{
    CStringManager sm;
    EXPECT_EQ(sm.GetString("LANGUAGE"), nullptr);  // no table yet
    TestEngine eng;  // for the game root
    sm.Load("data\\Text\\English.txt");
    EXPECT_STREQ(sm.GetString("LANGUAGE"), "English");
    EXPECT_EQ(sm.GetString("NO_SUCH_KEY"), nullptr);
    // Loading a file that does not exist still drops the old table, so no English text is left
    // behind.
    sm.Load("data\\Text\\none.txt");
    EXPECT_EQ(sm.GetString("LANGUAGE"), nullptr);
}

TEST(Engine, QuitFlagEndsTheLoopInThatFrame)
{
    TestEngine eng;
    ASSERT_TRUE(eng.Init());
    // The callback returns false on every frame, including those after which the loop goes on, so
    // it is the flag alone that ends it.
    eng.onFrame = [&](float) {
        if (eng.frameCalls == 3)
            eng.m_bQuit = 1;
        return false;
    };
    // Step reports false once the loop has ended, here on the third of the ten frames asked for.
    EXPECT_FALSE(eng.Step(10));
    EXPECT_EQ(eng.frameCalls, 3);
    EXPECT_EQ(eng.renderCalls, 2);  // the quitting frame is not drawn
}

TEST(Engine, RunEndsWithTheQuitFlag)
{
    TestEngine eng;
    ASSERT_TRUE(eng.Init());
    eng.onFrame = [&](float) {
        if (eng.frameCalls == 4)
            eng.m_bQuit = 1;
        return false;
    };
    // The limit lies far above 4, so a count of exactly 4 shows that the flag ended the run and
    // not the limit.
    hgeTest::SetFrameLimit(100);
    eng.Run();
    EXPECT_EQ(eng.frameCalls, 4);
}

TEST(Engine, WindowCloseAndTheExitConfirmation)
{
    struct Case {
        BYTE confirm;
        bool answer;       // what OnExit returns
        bool keepsRunning;
        int exitCalls;
    } cases[] = {
        {0, false, false, 0},  // closes at once, OnExit never asked
        {1, false, true, 1},   // asked, says no
        {1, true, false, 1},   // asked, says yes
    };
    for (const Case& c : cases) {
        TestEngine eng;
        ASSERT_TRUE(eng.Init());
        // This is a global and not part of the engine object, so each case sets it for itself.
        g_ConfirmExit = c.confirm;
        eng.onExit = [&] { return c.answer; };
        eng.Step(1);
        hgeTest::PushQuit();
        // Step returns true while the engine is still running. Three frames follow a single close
        // request, so the count of 1 also shows that a refused request is not asked again on the
        // next frame.
        EXPECT_EQ(eng.Step(3), c.keepsRunning) << int(c.confirm) << c.answer;
        EXPECT_EQ(eng.exitCalls, c.exitCalls) << int(c.confirm) << c.answer;
    }
}

TEST(Engine, FrameStoresTheMousePosition)
{
    TestEngine eng;
    eng.WriteIni("[SYSTEM]\nWindowed=1\n");
    ASSERT_TRUE(eng.Init());
    // The move is only queued here; the next frame picks it up and stores it in the engine.
    hgeTest::PushMouseMove(123, 45);
    eng.Step(1);
    EXPECT_FLOAT_EQ(eng.m_fMouseX, 123);
    EXPECT_FLOAT_EQ(eng.m_fMouseY, 45);
}

TEST(Engine, SoftwareCursorOnlyWhenTheSystemCursorIsHidden)
{
    struct Case {
        const char* ini;
        bool resources;
        bool drawn;
    } cases[] = {
        {"[SYSTEM]\nWindowed=1\nSysCursor=0\n", true, true},
        {"[SYSTEM]\nWindowed=1\nSysCursor=1\n", true, false},
        {"[SYSTEM]\nWindowed=1\nSysCursor=0\n", false, false},  // no script, no cursor sprite
    };
    for (const Case& c : cases) {
        TestEngine eng;
        // SysCursor decides whether the software cursor is wanted, and the resource script
        // supplies its sprite. The third case takes only the script away, so both are needed.
        eng.WriteIni(c.ini);
        if (c.resources)
            eng.UseResources();
        ASSERT_TRUE(eng.Init());
        hgeTest::PushMouseMove(400, 300);
        eng.Step(2);
        // Makes sure the pointer counts as inside the window, so a dark box cannot be put down to
        // its being elsewhere.
        ASSERT_TRUE(eng.m_pHGE->Input_IsMouseOver());
        // The box starts 2 px above and to the left of the pointer and reaches 30 px down and to
        // the right, where the cursor image is expected.
        int lit = LitPixels(eng, 398, 298, 430, 330);
        EXPECT_EQ(lit > 20, c.drawn) << c.ini << c.resources << " lit " << lit;
        // A far corner must stay dark, so the lit pixels belong to the cursor and not to something
        // filling the screen.
        EXPECT_EQ(LitPixels(eng, 0, 0, 100, 100), 0);
    }
}

TEST(Engine, RectOutlineGrowsOutwardPerThickness)
{
    TestEngine eng;
    eng.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
    ASSERT_TRUE(eng.Init());
    // Captured by reference, so changing it later alters what the next frame draws.
    int thickness = 2;
    eng.onRender = [&] {
        eng.DrawRectOutline(100, 100, 20, 10, thickness, 0xFFFFFFFF);
        return false;
    };
    eng.Step(1);
    // The rectangle is given by its centre: (100, 100) with 20 by 10 spans x 90 to 110 and y 95 to
    // 105. A thickness of 2 adds a second outline one pixel further out, 89 to 111 and 94 to 106,
    // and leaves the inside untouched.
    struct Px {
        int x, y;
        bool lit;
    } pixels[] = {
        {90, 95, true},   {110, 95, true},  {90, 105, true}, {110, 105, true},  // inner corners
        {89, 94, true},   {111, 94, true},  {89, 106, true}, {111, 106, true},  // outer corners
        {88, 94, true},                                                          // outer top starts at 88
        {88, 95, false},  {87, 94, false},  {112, 100, false}, {100, 93, false}, {100, 107, false},
        {100, 100, false}, {91, 96, false},                                      // inside stays clear
        {100, 95, true},  {100, 106, true}, {90, 100, true},  {111, 100, true},
    };
    for (const Px& p : pixels)
        EXPECT_EQ((eng.Pixel(p.x, p.y) & 0xFFFFFF) != 0, p.lit) << p.x << "," << p.y;

    // Thickness 0 means no outline at all, not a thinnest one; the box checked is larger than both
    // outlines drawn before.
    thickness = 0;
    eng.Step(1);
    EXPECT_EQ(LitPixels(eng, 80, 85, 120, 115), 0);
}
