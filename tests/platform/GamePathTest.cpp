// Mapping of the game's Windows-style paths onto the game folder.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "support/EngineTestEnv.h"
#include "platform/GamePath.h"

namespace {

// Checks how a path written in the game's style becomes a real file below a root folder, and which
// paths are turned away. SetUp builds a small tree in the test's folder and makes it the game
// root, a setting that lives outside the fixture and that the mapping reads. The tests call the
// mapping directly and through the engine's Resource calls, and compare the results with m_sRoot.
class GamePathTest : public EngineTestEnv {
protected:
    void SetUp() override
    {
        EngineTestEnv::SetUp();
        m_sRoot = TempFsPath("root");
        std::filesystem::create_directories(m_sRoot + "/data/Resource");
        std::ofstream(m_sRoot + "/data/Resource/main.res") << "; script\n";
        SetGameRoot(m_sRoot);
    }
    std::string m_sRoot;
};

TEST_F(GamePathTest, MapsBackslashesCaseAndDotsInsideTheRoot)
{
    // Names found on disk take the case they have there, while Deeper and X.txt, which do not
    // exist, keep the caller's spelling. An empty path succeeds and gives the root without a
    // slash.
    struct Case {
        const char* path;
        const char* expected;  // relative to the root
    } cases[] = {
        {"data\\Resource\\main.res", "/data/Resource/main.res"},
        {"DATA\\resource\\MAIN.RES", "/data/Resource/main.res"},
        {"data/Resource/main.res", "/data/Resource/main.res"},
        {"data\\.\\Resource\\..\\Resource\\\\main.res", "/data/Resource/main.res"},
        {"Data\\Resource\\new.txt", "/data/Resource/new.txt"},  // a file still to be made keeps its name
        {"data\\NoSuch\\Deeper\\X.txt", "/data/NoSuch/Deeper/X.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        EXPECT_TRUE(MapGamePath(c.path, out));
        EXPECT_EQ(out, m_sRoot + c.expected);
    }
}

TEST_F(GamePathTest, RefusesAbsolutePathsAndPathsThatClimbOut)
{
    const char* refused[] = {"\\etc\\passwd", "/etc/passwd", "C:\\Windows\\win.ini", "c:boot.ini",
                             "..\\outside.txt", "data\\..\\..\\outside.txt", "data/Resource/../../../x"};
    for (const char* p : refused) {
        SCOPED_TRACE(p);
        // Filled beforehand to show that a refusal empties the output instead of leaving it alone.
        std::string out = "unchanged";
        EXPECT_FALSE(MapGamePath(p, out));
        EXPECT_EQ(out, "");
        EXPECT_EQ(GamePath(p), "");
    }
    std::string none;
    EXPECT_FALSE(MapGamePath(nullptr, none));
    EXPECT_TRUE(LogHas("Path refused (absolute): C:\\Windows\\win.ini"));
    EXPECT_TRUE(LogHas("Path refused (leaves the game folder): ..\\outside.txt"));
    // The file calls go through the same mapping.
    EXPECT_EQ(hge->Resource_Load("..\\..\\..\\..\\etc\\passwd"), nullptr);
    EXPECT_STREQ(hge->Resource_MakePath("/etc/passwd"), "");
    EXPECT_EQ(std::string(hge->Resource_MakePath("DATA\\RESOURCE\\MAIN.RES")), m_sRoot + "/data/Resource/main.res");
}

TEST_F(GamePathTest, RootIsCorvHomeOrElseTheProgramsFolder)
{
    std::string saved = std::getenv("CORV_HOME") ? std::getenv("CORV_HOME") : "";
    // The added slash must be dropped again, as the result is compared with the bare m_sRoot.
    setenv("CORV_HOME", (m_sRoot + "/").c_str(), 1);
    SetGameRoot("");
    EXPECT_EQ(GetGameRoot(), m_sRoot);

    unsetenv("CORV_HOME");
    SetGameRoot("");
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(GetGameRoot(), exe.substr(0, exe.rfind('/')));

    // An unset variable was saved as an empty string, so in that case it stays unset.
    if (!saved.empty())
        setenv("CORV_HOME", saved.c_str(), 1);
    // Works the root out again from the restored environment.
    SetGameRoot("");
}

TEST_F(GamePathTest, ResourceLoadReadsWholeFilesWithATrailingZero)
{
    DWORD size = 0;
    char* data = static_cast<char*>(hge->Resource_Load("data\\resource\\Main.res", &size));
    ASSERT_NE(data, nullptr);
    // Eight characters and the newline; the closing zero is not counted, though the string compare
    // below needs it.
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(data, "; script\n");
    hge->Resource_Free(data);
    EXPECT_EQ(hge->Resource_Load("data\\missing.bin", &size), nullptr);
    // The failed load overwrites the 9 left by the first one.
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(hge->Resource_AttachPack("data\\pack.zip"));
}

}  // namespace
