// The ini file: defaults for whatever is missing, round trips, names without case,
// numbers the same in every locale, damaged files.
#include <climits>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "support/EngineTestEnv.h"

namespace {

// Drives the engine's Ini_ calls against app.ini in the test's temporary folder, from both sides:
// setters write and FileText checks the raw bytes, or WriteFile plants text and the getters parse
// it. There is no flush or reload call in between, so the tests rely on a setter reaching the disk
// at once and on a getter noticing a file that was rewritten behind the engine's back.
class IniTest : public EngineTestEnv {
protected:
    // Binary mode keeps line endings as they are on disk. A missing file gives an empty string, so
    // a search for expected text fails instead of crashing.
    std::string FileText()
    {
        std::ifstream in(TempFsPath("app.ini"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces the whole file. The stream closes on return, so the next getter finds the complete
    // text on disk.
    void WriteFile(const std::string& text)
    {
        std::ofstream out(TempFsPath("app.ini"), std::ios::binary);
        out << text;
    }
};

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault)
{
    // A file left by the fixture would make the defaults below prove nothing, so stop here if
    // there is one.
    ASSERT_FALSE(std::filesystem::exists(TempFsPath("app.ini")));
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Windowed", 7), 7);
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f), 0.8f);
    EXPECT_STREQ(hge->Ini_GetString("LANGUAGES", "0", "data\\Text\\English.txt"), "data\\Text\\English.txt");
    EXPECT_FALSE(std::filesystem::exists(TempFsPath("app.ini")));  // reading creates nothing

    hge->Ini_SetInt("SYSTEM", "Windowed", 1);
    // The file now holds one section with one key. This lookup misses by key alone, the next by
    // section alone; either would return 1 if half a match were enough.
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "SysCursor", -1), -1);
    EXPECT_EQ(hge->Ini_GetInt("OTHER", "Windowed", -1), -1);
}

TEST_F(IniTest, ValuesRoundTripThroughTheFileWithNamesInAnyCase)
{
    hge->Ini_SetInt("SYSTEM", "Windowed", 1);
    hge->Ini_SetInt("SYSTEM", "Language", -2);
    hge->Ini_SetFloat("SYSTEM", "MusicVolume", 0.8f);
    hge->Ini_SetString("LANGUAGES", "1", "data\\Text\\German.txt");
    hge->Ini_SetInt("system", "WINDOWED", 0);  // the same key

    std::string text = FileText();
    EXPECT_NE(text.find("[SYSTEM]"), std::string::npos);
    EXPECT_NE(text.find("Windowed=0"), std::string::npos);
    EXPECT_NE(text.find("MusicVolume=0.8"), std::string::npos);
    EXPECT_EQ(text.find("WINDOWED"), std::string::npos);

    // A second engine run reads the same file.
    hge->System_Shutdown();
    // Drops the object, so values held in memory cannot answer the reads below. The name of the
    // ini file has to be set again on the new one.
    hge->Release();
    hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_INIFILE, "app.ini");
    // The default 5 differs from the stored 0, so a lookup that failed on case would show.
    EXPECT_EQ(hge->Ini_GetInt("System", "windowed", 5), 0);
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Language", 5), -2);
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("SYSTEM", "musicvolume", 0), 0.8f);
    EXPECT_STREQ(hge->Ini_GetString("languages", "1", ""), "data\\Text\\German.txt");
    // No temporary file is left beside it.
    int files = 0;
    // rfind with position 0 is a "starts with" test: it would count app.ini.tmp as well as
    // app.ini, but not app.log.
    for (auto& e : std::filesystem::directory_iterator(TempFsPath("")))
        files += e.path().filename().string().rfind("app.ini", 0) == 0;
    EXPECT_EQ(files, 1);
}

TEST_F(IniTest, StringResultStaysValidWhenPassedBackAsDefault)
{
    // The returned pointer goes straight back in as the default. A getter that cleared a shared
    // result buffer before copying the default would lose the text.
    const char* first = hge->Ini_GetString("A", "missing", "fallback");
    EXPECT_STREQ(hge->Ini_GetString("A", "missing too", first), "fallback");
}

TEST_F(IniTest, NumbersDoNotDependOnTheLocale)
{
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* set = nullptr;
    // Locale names differ between systems, so the first one that setlocale accepts stays in force;
    // a refused name changes nothing.
    for (const char* l : locales)
        if ((set = std::setlocale(LC_NUMERIC, l)))
            break;
    hge->Ini_SetFloat("SYSTEM", "SoundVolume", 0.25f);
    EXPECT_NE(FileText().find("SoundVolume=0.25"), std::string::npos);
    WriteFile("[SYSTEM]\nMusicVolume=0.5\n");
    // With a decimal comma in force, a locale-bound parser would stop at the point and return 0
    // instead of 0.5.
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("SYSTEM", "MusicVolume", 0), 0.5f);
    // The locale belongs to the whole process and GTEST_SKIP leaves the function, so it is put
    // back before the skip.
    std::setlocale(LC_NUMERIC, "C");
    if (!set)
        GTEST_SKIP() << "no comma-decimal locale installed; checked in the C locale only";
}

TEST_F(IniTest, DamagedValuesAndFilesGiveDefaults)
{
    WriteFile("garbage without a section\n[SYSTEM]\nWindowed=yes\nSysCursor=  1\nBig=99999999999\n"
              "Volume=loud\nQuoted=\"data\\Text\\English.txt\"\n\x01\x02\xff\xfe\n");
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Windowed", 3), 3);
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "SysCursor", 3), 1);
    // 99999999999 is above INT_MAX (2147483647): it is clamped, neither wrapped nor replaced by
    // the default 3.
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Big", 3), INT_MAX);
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("SYSTEM", "Volume", 0.5f), 0.5f);
    EXPECT_STREQ(hge->Ini_GetString("SYSTEM", "Quoted", ""), "data\\Text\\English.txt");

    // A file far too big for settings is not read at all.
    WriteFile("[SYSTEM]\nWindowed=1\n; " + std::string(2 << 20, 'x') + "\n");
    // The valid Windowed=1 stands before the 2097152 filler bytes, so getting 4 shows that the
    // file is refused whole, not cut off at a limit.
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Windowed", 4), 4);
    EXPECT_TRUE(LogHas("Ini file is too big"));
}

TEST_F(IniTest, IniNameThatLeavesTheGameFolderIsRefused)
{
    hge->System_SetState(HGE_INIFILE, "..\\..\\..\\outside.ini");
    hge->Ini_SetInt("SYSTEM", "Windowed", 1);
    // Getting 9 rather than the 1 just set shows that the write was not kept under the refused
    // name.
    EXPECT_EQ(hge->Ini_GetInt("SYSTEM", "Windowed", 9), 9);
    EXPECT_TRUE(LogHas("Path refused"));
}

}  // namespace
