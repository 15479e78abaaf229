// The bot's screenshot check: it must catch a blank picture and every kind of
// missing-resource line the engine logs, and pass a sound folder.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "../../tools/bot/ShotCheck.cpp"
#include "support/TestFolder.h"

namespace {

// A 4x4 picture: one colour, or a second colour in one corner.
void WritePicture(const std::string& path, bool blank) {
    std::vector<unsigned char> rgba(4 * 4 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 2] = 200, rgba[i + 3] = 255;
    if (!blank) rgba[0] = 255;
    ASSERT_NE(stbi_write_png(path.c_str(), 4, 4, 4, rgba.data(), 16), 0);
}

struct SShotCase {
    const char* what;
    bool blank;
    const char* log;  // null: no log file beside the picture
    const char* found;  // "" = the folder passes; else a part of the one problem
};

TEST(BotShotCheck, FindsBlankPicturesAndMissingResources) {
    const SShotCase cases[] = {
        {"a drawn screen with a clean log", false, "----HINT: HGE is created.\n", ""},
        {"a blank picture", true, "", "single colour"},
        {"a sprite the script does not name", false, "Resource manager: no sprite named BGMissing\n", "no sprite named"},
        {"a texture file that is not there", false, "Resource texture TexGone (data\\x.png) can't be loaded: no file\n",
         "can't be loaded"},
        {"a font without its bitmap", false, "Font Main: its bitmap data\\Font\\main.png can't be loaded\n",
         "its bitmap"},
        {"a picture without its log lines", false, nullptr, "no log lines"},
    };
    corvtest::TestFolder folder("BotShotCheck");
    for (const SShotCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = folder.FsPath("shots");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        WritePicture(dir + "/01-MapScreen.png", false);
        std::ofstream(dir + "/01-MapScreen.log") << "";
        WritePicture(dir + "/02-Screen.png", c.blank);
        if (c.log) std::ofstream(dir + "/02-Screen.log") << c.log;

        std::vector<std::string> problems;
        const bool ok = bot::CheckShots(dir, problems);
        if (!*c.found) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            EXPECT_FALSE(ok);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find("02-Screen.png"), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find(c.found), std::string::npos) << problems[0];
        }
    }
    std::vector<std::string> problems;
    EXPECT_FALSE(bot::CheckShots(folder.FsPath("none"), problems)) << "a folder without pictures proves nothing";
    folder.Finish(::testing::Test::HasFailure());
}

}  // namespace
