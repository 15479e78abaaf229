// The options dialog against a real settings file: what it reads and applies on
// opening, what the arrows change, what OK writes and what CANCEL puts back.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "MenuTestEnv.h"
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/StringManager.h"
#include "game/OptionsScreen.h"
#include "platform/hgeResourceManager.h"

using namespace menutest;

namespace {

// Screen positions of the arrows (window at 400, 280) and the two buttons.
const float LEFT_X = 380, RIGHT_X = 660;
const float ROW_Y[5] = {140, 200, 260, 320, 380};
const float OK_X = 230, CANCEL_X = 570, BUTTONS_Y = 450;

class OptionsTest : public MenuEnv {
protected:
    std::string IniText() const override { return ini; }
    COptionsScreen* Open()
    {
        COptionsScreen* s = Add(new COptionsScreen("OptionsScreen"), 10.0f);
        Frames(30);  // faded in
        return s;
    }
    void Arrow(bool right, int row) { QuickClick(right ? RIGHT_X : LEFT_X, ROW_Y[row - 1]); }
    const char* Text(const char* key) const { return eng->m_pStringManager->GetString(key); }
    HGE* Hge() const { return eng->m_pHGE; }

    std::string ini = std::string("[SYSTEM]\nWindowed=1\nSysCursor=1\n") + kLanguages;
};

TEST(OptionsVolumeBar, LitSegmentsStayWithinTheBar)
{
    struct Case {
        float volume;
        int lit;
    } cases[] = {{1.0f, 20}, {0.8f, 16}, {0.05f, 1}, {0.049f, 1}, {0.0f, 0}, {1e30f, 20}, {-4.0f, 0}, {2.0f, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(COptionsScreen::LitSegments(c.volume), c.lit) << c.volume;
}

TEST_F(OptionsTest, VolumeArrowsWalkTheTwentyOneStepsAndStopAtTheEnds)
{
    COptionsScreen* s = Open();
    EXPECT_FLOAT_EQ(s->m_Settings.soundVolume, 1.0f);
    EXPECT_FLOAT_EQ(s->m_Settings.musicVolume, 0.8f);  // no key: the default
    EXPECT_EQ(COptionsScreen::LitSegments(s->m_Settings.musicVolume), 16);
    Arrow(true, 1);
    EXPECT_FLOAT_EQ(s->m_Settings.soundVolume, 1.0f);
    for (int i = 1; i <= 20; ++i) {
        Arrow(false, 1);
        ASSERT_EQ(COptionsScreen::LitSegments(s->m_Settings.soundVolume), 20 - i) << "press " << i;
    }
    EXPECT_EQ(s->m_Settings.soundVolume, 0.0f);
    Arrow(false, 1);
    EXPECT_EQ(s->m_Settings.soundVolume, 0.0f);
    EXPECT_EQ(eng->m_pAudioManager->m_fSoundVolume, 0.0f);
    Arrow(true, 2);
    Arrow(true, 2);
    EXPECT_NEAR(s->m_Settings.musicVolume, 0.9f, 1e-5f);
    EXPECT_NEAR(eng->m_pAudioManager->m_fMusicVolume, 0.9f, 1e-5f);
}

// Settings a hand-edited file may hold: volumes out of range or not numbers,
// switches other than 0 and 1.
TEST_F(OptionsTest, OddValuesInTheFileAreHeldToTheirRange)
{
    struct Case {
        const char* lines;
        float sound, music;
        int windowed, cursor;
    } cases[] = {
        {"SoundVolume=7\nMusicVolume=-2\nWindowed=1\nSysCursor=1\n", 1.0f, 0.0f, 1, 1},
        {"SoundVolume=loud\nMusicVolume=nan\nWindowed=1\nSysCursor=5\n", 1.0f, 0.8f, 1, 1},
        {"SoundVolume=0.25\nMusicVolume=1e30\nWindowed=-3\nSysCursor=0\n", 0.25f, 1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        TearDown();
        ini = std::string("[SYSTEM]\n") + c.lines + kLanguages;
        SetUp();
        COptionsScreen* s = Open();
        EXPECT_FLOAT_EQ(s->m_Settings.soundVolume, c.sound);
        EXPECT_FLOAT_EQ(s->m_Settings.musicVolume, c.music);
        EXPECT_EQ(s->m_Settings.windowed, c.windowed);
        EXPECT_EQ(s->m_Settings.sysCursor, c.cursor);
        EXPECT_EQ(Hge()->System_GetState(HGE_HIDEMOUSE), c.cursor == 0);
        Arrow(true, 5);  // a toggle from an odd value lands on the other setting
        EXPECT_EQ(s->m_Settings.sysCursor, 1 - c.cursor);
    }
}

TEST_F(OptionsTest, OkWritesEverySettingAndTheTablesOwnNumber)
{
    COptionsScreen* s = Open();
    Arrow(false, 1);  // sound 0.95
    Arrow(false, 2);  // music 0.75
    Arrow(true, 3);   // full screen at once
    EXPECT_FALSE(Hge()->System_GetState(HGE_WINDOWED));
    Arrow(true, 4);   // German
    EXPECT_STREQ(Text("LANGUAGE"), "Deutsch");
    Arrow(true, 4);   // there is no third language
    EXPECT_EQ(s->m_Settings.language, 1);
    Arrow(false, 5);  // software cursor
    EXPECT_TRUE(Hge()->System_GetState(HGE_HIDEMOUSE));
    QuickClick(OK_X, BUTTONS_Y);
    EXPECT_NE(Top(), s);
    EXPECT_NEAR(Hge()->Ini_GetFloat("SYSTEM", "SoundVolume", -1), 0.95f, 1e-5f);
    EXPECT_NEAR(Hge()->Ini_GetFloat("SYSTEM", "MusicVolume", -1), 0.75f, 1e-5f);
    EXPECT_EQ(Hge()->Ini_GetInt("SYSTEM", "Windowed", -1), 0);
    EXPECT_EQ(Hge()->Ini_GetInt("SYSTEM", "SysCursor", -1), 0);
    EXPECT_EQ(Hge()->Ini_GetInt("SYSTEM", "Language", -1), 1);
    EXPECT_NE(IniOnDisk().find("Language=1"), std::string::npos) << IniOnDisk();
    Frames(40);
    EXPECT_EQ(Find("OptionsScreen"), nullptr);  // faded out and gone
}

// CANCEL puts back what the file holds, and the video mode the screen opened
// with; the mode changed meanwhile is not written.
TEST_F(OptionsTest, CancelRestoresEverythingAndWritesNothing)
{
    ini = std::string("[SYSTEM]\nWindowed=1\nSysCursor=1\nSoundVolume=0.5\nMusicVolume=0.3\n") + kLanguages;
    TearDown();
    SetUp();
    COptionsScreen* s = Open();
    const std::string before = IniOnDisk();
    Arrow(true, 1);
    Arrow(true, 2);
    Arrow(false, 3);
    Arrow(true, 4);
    Arrow(true, 5);
    EXPECT_FALSE(Hge()->System_GetState(HGE_WINDOWED));
    EXPECT_STREQ(Text("LANGUAGE"), "Deutsch");
    EXPECT_TRUE(Hge()->System_GetState(HGE_HIDEMOUSE));
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_NE(Top(), s);
    EXPECT_TRUE(Hge()->System_GetState(HGE_WINDOWED));
    EXPECT_FALSE(Hge()->System_GetState(HGE_HIDEMOUSE));
    EXPECT_STREQ(Text("LANGUAGE"), "English");
    EXPECT_FLOAT_EQ(eng->m_pAudioManager->m_fSoundVolume, 0.5f);
    EXPECT_FLOAT_EQ(eng->m_pAudioManager->m_fMusicVolume, 0.3f);
    EXPECT_EQ(IniOnDisk(), before);
}

// The engine started full screen (no key: the start-up default); the dialog
// follows the mode in use and tells the file, and CANCEL keeps that mode.
TEST_F(OptionsTest, WithoutAWindowedKeyTheModeInUseIsWritten)
{
    ini = std::string("[SYSTEM]\nSoundVolume=1\n") + kLanguages;
    TearDown();
    SetUp();
    ASSERT_FALSE(Hge()->System_GetState(HGE_WINDOWED));
    ASSERT_TRUE(Hge()->System_GetState(HGE_HIDEMOUSE));  // start-up: software cursor
    COptionsScreen* s = Open();
    EXPECT_EQ(s->m_Settings.windowed, 0);
    EXPECT_EQ(Hge()->Ini_GetInt("SYSTEM", "Windowed", -1), 0);
    EXPECT_FALSE(Hge()->System_GetState(HGE_HIDEMOUSE));  // here the default is the system cursor
    Arrow(true, 3);
    EXPECT_TRUE(Hge()->System_GetState(HGE_WINDOWED));
    QuickClick(CANCEL_X, BUTTONS_Y);
    EXPECT_FALSE(Hge()->System_GetState(HGE_WINDOWED));
    EXPECT_EQ(Hge()->Ini_GetInt("SYSTEM", "Windowed", -1), 0);
}

TEST_F(OptionsTest, LanguageArrowsStayWithinTheListAndKeepTheTableWhenAFileIsMissing)
{
    ini = "[SYSTEM]\nWindowed=1\nSysCursor=1\n[LANGUAGES]\nLID=2\n0=data\\Text\\English.txt\n"
          "1=data\\Text\\German.txt\n2=data\\Text\\Nowhere.txt\n";
    TearDown();
    SetUp();
    COptionsScreen* s = Open();
    Arrow(false, 4);  // nothing below language 0
    EXPECT_EQ(s->m_Settings.language, 0);
    Arrow(true, 4);
    EXPECT_EQ(s->m_Settings.language, 1);
    EXPECT_STREQ(Text("ID"), "1");
    EXPECT_STREQ(Text("OPTIONS"), "Optionen");
    Arrow(true, 4);  // listed, but its file is missing: the German texts stay
    EXPECT_EQ(s->m_Settings.language, 1);
    EXPECT_STREQ(Text("LANGUAGE"), "Deutsch");
    EXPECT_TRUE(eng->LogHas("can't be read"));
    Arrow(false, 4);
    EXPECT_EQ(s->m_Settings.language, 0);
    EXPECT_STREQ(Text("LANGUAGE"), "English");
}

TEST_F(OptionsTest, Screenshot)
{
    COptionsScreen* s = Open();
    Arrow(false, 2);
    Frames(20);
    SaveShot("shot_options");
    EXPECT_TRUE(NoMissingResource());
    for (const char* texture : {"Window02", "Button", "ButtonArrow"})
        EXPECT_NE(eng->m_pResourceManager->GetTexture(texture), 0u) << texture;
    // The music bar: 15 lit (deeper) segments, then pale ones (x 420 + 10 i, y 190..210).
    auto brightness = [&](int i) {
        const DWORD c = eng->Pixel(424 + 10 * i, 200);
        return (int)((c >> 16) & 0xFF) + (int)((c >> 8) & 0xFF) + (int)(c & 0xFF);
    };
    EXPECT_EQ(COptionsScreen::LitSegments(s->m_Settings.musicVolume), 15);
    EXPECT_LT(brightness(14) + 40, brightness(15));
    EXPECT_NEAR(brightness(0), brightness(14), 12);
    EXPECT_NEAR(brightness(15), brightness(19), 12);
    Arrow(true, 4);  // the same screen in German
    Frames(2);
    SaveShot("shot_options_de");
    EXPECT_TRUE(NoMissingResource());
}

// Every text the English table has, the German one has too.
TEST(StringTables, TheSecondLanguageHasEveryKey)
{
    auto keys = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (line.empty() || line[0] == ';' || eq == std::string::npos)
                continue;
            out.push_back(line.substr(0, eq));
        }
        return out;
    };
    const std::string dir = std::string(CORV_SOURCE_DIR) + "/data/Text/";
    const std::vector<std::string> english = keys(dir + "English.txt"), german = keys(dir + "German.txt");
    ASSERT_FALSE(english.empty());
    // The fonts hold the Windows Western code page: a table saved as UTF-8 shows two odd letters for one.
    std::ifstream in(dir + "German.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        ASSERT_FALSE((unsigned char)bytes[i] == 0xC3 && ((unsigned char)bytes[i + 1] & 0xC0) == 0x80)
            << "UTF-8 at byte " << i << " of German.txt";
    for (const std::string& k : english)
        EXPECT_NE(std::find(german.begin(), german.end(), k), german.end())
            << "data/Text/German.txt has no text for " << k << ": every key of English.txt needs one there too";
}

}  // namespace
