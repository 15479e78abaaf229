// The level checker's lint: what it finds in a broken level file, and where.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "../../tools/levelcheck/LevelLint.cpp"

namespace {

using levelcheck::LintLevelText;
using levelcheck::SLevelInfo;
using levelcheck::SProblem;

// A sound swap level, one part of which each case replaces.
struct SParts {
    std::string head = "<match3 type=\"replace\">\n<time>120</time>\n";
    std::string units =
        "<unit><char>a</char><texture>UnitPearl</texture></unit>\n"
        "<unit><char>b</char><texture>UnitShell</texture></unit>\n"
        "<unit><char>c</char><texture>UnitStar</texture></unit>\n";
    std::string stones = "<stone><char>S</char><texture>StoneSand</texture><content>puzzle</content></stone>\n";
    std::string field = "<field x=\"400\" y=\"200\" cols=\"5\" rows=\"4\">\n";
    // K is the crab, T the chest, S the stone declared above, and a '-' in these rows is a hole.
    // Each row has to be as long as cols and start at the line's first character.
    std::string active = "<active>\n0K000\n00S00\n00000\n00T00\n</active>\n";  // lines 9..12
    // Laid over the active rows, the letters lead from the crab to the chest: from K in the second
    // column down, down, right and down, which ends on T in the third column of the last row.
    std::string path = "<path>\n-D---\n-D---\n-RD--\n-----\n</path>\n";      // lines 15..18
    std::string tail = "</field>\n</match3>\n";
    // The order is part of the fixture: it puts the units and stones before the field, and the
    // active rows before the path. Swapping two parts would shift the expected lines.
    std::string Text() const { return head + units + stones + field + active + path + tail; }
};

// Runs the lint on text held in memory. The file name is just the label that the problems are
// expected to carry. The level's info is handed out only to callers that pass a pointer.
std::vector<SProblem> Lint(const std::string& text, SLevelInfo* info = nullptr) {
    std::vector<SProblem> problems;
    SLevelInfo i = LintLevelText("level.xml", text, problems);
    if (info) *info = i;
    return problems;
}

TEST(LevelLintTest, SoundLevelHasNoProblem) {
    SLevelInfo info;
    std::vector<SProblem> problems = Lint(SParts().Text(), &info);
    // Each problem becomes its own non-fatal failure, so one run shows all of them with line and
    // text, not just a count.
    for (const SProblem& p : problems) ADD_FAILURE() << p.line << ": " << p.text;
    // The kind is the lint's own word: a match3 root with type "replace" comes out as "swap".
    EXPECT_EQ(info.kind, "swap");
    EXPECT_EQ(info.timeLimit, 120.0f);
    EXPECT_EQ(info.cols, 5);
}

TEST(LevelLintTest, BrokenLevelsAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        // Gets a fresh copy of the sound parts and changes it in place; what it leaves alone stays
        // sound.
        std::function<void(SParts&)> breakIt;
        int line;          // of the first problem
        const char* text;  // part of its text
    } cases[] = {
        {"not XML", [](SParts& p) { p.tail = "</field>\n"; }, 21, "not well-formed"},
        {"short row", [](SParts& p) { p.active = "<active>\n0K000\n00S0\n00000\n00T00\n</active>\n"; }, 10,
         "has 4 characters"},
        {"indented row", [](SParts& p) { p.active = "<active>\n0K000\n 00S0\n00000\n00T00\n</active>\n"; }, 10,
         "flush left"},
        {"unknown letter", [](SParts& p) { p.active = "<active>\n0K000\n00X00\n00000\n00T00\n</active>\n"; }, 10,
         "'X' is no declared stone"},
        {"path into a hole",
         [](SParts& p) {
             // The hole is the first cell of the second row. The path below turns left from the
             // second column of that row, straight into it.
             p.active = "<active>\n0K000\n-0S00\n00000\n00T00\n</active>\n";
             p.path = "<path>\n-D---\n-L---\n-RD--\n-----\n</path>\n";
         },
         16, "leads off the board"},
        {"path in a circle", [](SParts& p) { p.path = "<path>\n-D---\n-U---\n-----\n-----\n</path>\n"; }, 15,
         "circle"},
        {"path ends early", [](SParts& p) { p.path = "<path>\n-D---\n-----\n-----\n-----\n</path>\n"; }, 16,
         "ends before the chest"},
        {"no way past a cell", [](SParts& p) { p.active = "<active>\n-K---\n-0S--\n-00--\n--T--\n</active>\n"; }, 16,
         "no line can ever clear"},
        {"bonus name", [](SParts& p) { p.stones = "<stone><char>S</char><texture>StoneSand</texture><content>Life</content></stone>\n"; },
         6, "\"Life\" is not a bonus name"},
        {"stone after field",
         [](SParts& p) {
             p.tail = "</field>\n<stone><char>R</char><texture>StoneRock</texture></stone>\n</match3>\n";
         },
         21, "after <field>"},
        {"lock of a later unit",
         [](SParts& p) {
             p.stones += "<stone><char>L</char><texture>StoneRock</texture><key>d</key></stone>\n";
             p.tail = "</field>\n<unit><char>d</char><texture>UnitFish</texture></unit>\n</match3>\n";
         },
         7, "declared after <field>"},
        {"no time", [](SParts& p) { p.head = "<match3 type=\"replace\">\n\n"; }, 1, "no <time>"},
        {"two units", [](SParts& p) { p.units = "<unit><char>a</char><texture>UnitPearl</texture></unit>\n\n\n"; }, 1,
         "fewer than three unit kinds"},
        {"no crab", [](SParts& p) { p.active = "<active>\n00000\n00S00\n00000\n00T00\n</active>\n"; }, 8,
         "exactly one crab"},
    };
    for (const Case& k : cases) {
        // Adds the case's name to every failure below, since the assertions themselves don't
        // mention it.
        SCOPED_TRACE(k.name);
        SParts parts;
        k.breakIt(parts);
        std::vector<SProblem> problems = Lint(parts.Text());
        // Guards the problems[0] accesses below. A fatal assertion leaves the whole test, so the
        // remaining cases don't run after it.
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].file, "level.xml");
        EXPECT_EQ(problems[0].line, k.line) << problems[0].text;
        EXPECT_NE(problems[0].text.find(k.text), std::string::npos) << problems[0].text;
    }
}

TEST(LevelLintTest, AnUnknownRootIsNoLevelKind) {
    SLevelInfo info;
    std::vector<SProblem> problems = Lint("<level/>", &info);
    // Exactly one problem: an unknown root must not bring further complaints about parts that are
    // absent, such as the time.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].text.find("no level kind"), std::string::npos);
}

TEST(LevelLintTest, BricksLevelsNeedPairableBricksInTheOpenArea) {
    // Line 1 <bricks>, 2 time, 3 and 4 units, 5 <field>, 6.. the bricks.
    const std::string head =
        "<bricks>\n<time>60</time>\n<unit><char>A</char><texture>FaceAnchor</texture></unit>\n"
        "<unit><char>B</char><texture>FaceCoin</texture></unit>\n<field x=\"400\" y=\"200\">\n";
    const std::string pairs =
        "<brick><char>A</char><posx>0</posx><posy>0</posy><posz>1</posz></brick>\n"
        "<brick><char>A</char><posx>60</posx><posy>0</posy><posz>1</posz></brick>\n";
    const std::string tail = "</field>\n</bricks>\n";
    SLevelInfo info;
    // The single B brick passes because it holds a bonus; the same brick without content is the
    // "odd number" case below. Lint is called once, before the first pass of the loop, so info is
    // filled even when there is no problem to loop over.
    for (const SProblem& p : Lint(head + pairs + "<brick><char>B</char><posx>0</posx><posy>70</posy><content>life</content></brick>\n" + tail, &info))
        ADD_FAILURE() << p.line << ": " << p.text;
    EXPECT_EQ(info.kind, "bricks");
    EXPECT_EQ(info.timeLimit, 60.0f);

    struct Case {
        const char* name;
        std::string extra;  // one more brick after the sound pair
        // An odd count belongs to no single brick and is expected at the field's line, 5. The
        // other cases give their brick some content, which keeps them clear of the odd count, and
        // expect its own line, 8.
        int line;
        const char* text;
    } cases[] = {
        {"a lone brick", "<brick><char>B</char><posx>0</posx><posy>70</posy></brick>\n", 5, "odd number"},
        {"no unit", "<brick><char>Z</char><posx>0</posx><posy>70</posy><content>life</content></brick>\n", 8,
         "untextured face"},
        {"off the open area", "<brick><char>B</char><posx>-200</posx><posy>0</posy><content>life</content></brick>\n", 8,
         "open area"},
        {"unknown content", "<brick><char>B</char><posx>0</posx><posy>70</posy><content>pearl</content></brick>\n", 8,
         "not a bonus name"},
    };
    for (const Case& c : cases) {
        std::vector<SProblem> problems = Lint(head + pairs + c.extra + tail);
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_EQ(problems[0].line, c.line) << c.name;
        EXPECT_NE(problems[0].text.find(c.text), std::string::npos) << c.name << ": " << problems[0].text;
    }
    std::vector<SProblem> late = Lint("<bricks>\n<time>60</time>\n<field x=\"400\" y=\"200\">\n</field>\n"
                                      "<unit><char>A</char><texture>FaceAnchor</texture></unit>\n</bricks>\n");
    // The count is fatal because both entries are read by index. Their order matters too: the late
    // unit comes first, the empty field second.
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].line, 5);
    EXPECT_NE(late[0].text.find("after <field>"), std::string::npos);
    EXPECT_NE(late[1].text.find("no bricks"), std::string::npos);
}

TEST(LevelLintTest, HiddenLevelsNeedALandscapeSizedObjectsAndLinesThatCountThem) {
    // Line 1 <hidden>, 2 bg, 3 time, 4 and 5 units, 6 <field>, 7.. the objects.
    auto level = [](const std::string& bg, const std::string& objects, const std::string& after) {
        return "<hidden>\n<bg>" + bg + "</bg>\n<time>90</time>\n"
               "<unit><char>a</char><name>HO_KEY</name><texture>HOKey</texture></unit>\n"
               "<unit><char>b</char><name>HO_COIN</name><texture>HOCoin</texture></unit>\n<field x=\"0\" y=\"0\">\n"
               "<object><char>a</char><posx>300</posx><posy>400</posy><posz>3</posz><scx>-1</scx><scy>1</scy></object>\n" +
               objects + "</field>\n<target>HO_KEY</target>\n" + after + "</hidden>\n";
    };
    SLevelInfo info;
    for (const SProblem& p : Lint(level("LSShip", "", "<help><h>start_hidden</h></help>\n"), &info))
        ADD_FAILURE() << p.line << ": " << p.text;
    EXPECT_EQ(info.kind, "hidden");
    EXPECT_EQ(info.timeLimit, 90.0f);

    struct Case {
        const char* name;
        // Inserted as they are, so each non-empty objects or after string has to end its own line.
        // The HO_COIN target is a declared unit, yet no object in the field uses it, and that is
        // why its line is expected to be dropped.
        std::string bg, objects, after;
        int line;
        const char* text;
    } cases[] = {
        {"an unknown landscape", "LSAtlantis", "", "", 2, "first site is shown"},
        {"no size", "LSShip", "<object><char>b</char><posx>300</posx><posy>300</posy></object>\n", "", 8, "invisible"},
        {"no unit", "LSShip", "<object><char>z</char><posx>300</posx><posy>300</posy><scx>1</scx><scy>1</scy></object>\n", "",
         8, "left out"},
        {"under the list", "LSShip", "<object><char>b</char><posx>700</posx><posy>40</posy><scx>1</scx><scy>1</scy></object>\n",
         "", 8, "under the list"},
        {"a line of nothing", "LSShip", "", "<target>HO_COIN</target>\n", 10, "dropped"},
        {"a second landscape", "LSShip", "", "<bg>LSPergola</bg>\n", 10, "second <bg>"},
    };
    for (const Case& c : cases) {
        std::vector<SProblem> problems = Lint(level(c.bg, c.objects, c.after));
        ASSERT_FALSE(problems.empty()) << c.name;
        EXPECT_EQ(problems[0].line, c.line) << c.name;
        EXPECT_NE(problems[0].text.find(c.text), std::string::npos) << c.name << ": " << problems[0].text;
    }
}

}  // namespace

namespace {

TEST(LevelLintTest, PuzzleLevelsNeedOneCardWithAPictureOnTheScreen) {
    const std::string help = "<help><name>start_puzzle</name><name>rotate_puzzle</name></help>\n";
    auto level = [&](const std::string& card, const std::string& more = "") {
        return "<puzzle>\n" + card + "\n" + help + more + "</puzzle>\n";  // the card on line 2
    };
    // The x of 400 lies between the two that must fail, 250 and 600, so the cases check the limit
    // on both sides.
    const std::string sound = "<card><posx>400</posx><posy>44</posy><texture>PuzzleCard3</texture></card>";
    SLevelInfo info;
    for (const SProblem& p : Lint(level(sound), &info)) ADD_FAILURE() << p.line << ": " << p.text;
    EXPECT_EQ(info.kind, "puzzle");
    struct Case {
        // Owns its text, because level returns a temporary string that would be gone before the
        // loop reads it.
        std::string text;
        int line;
        const char* problem;
    } cases[] = {
        {"<puzzle>\n" + help + "</puzzle>\n", 1, "no <card>"},
        {level("<card><posx>400</posx><posy>44</posy></card>"), 2, "without <texture>"},
        {level("<card><posy>44</posy><texture>PuzzleCard1</texture></card>"), 2, "without <posx>"},
        {level("<card><posx>4o0</posx><posy>44</posy><texture>PuzzleCard1</texture></card>"), 2, "not a number"},
        {level("<card><posx>400</posx><posy>44</posy><texture>PuzzleCard9</texture></card>"), 2, "none of the puzzle pictures"},
        {level("<card><posx>600</posx><posy>44</posy><texture>PuzzleCard1</texture></card>"), 2, "leave the screen"},
        {level("<card><posx>250</posx><posy>44</posy><texture>PuzzleCard1</texture></card>"), 2, "leave the screen"},
        {level(sound, "<card><texture>PuzzleCard2</texture></card>\n"), 4, "a second <card>"},
        {level(sound, "<help><name>start_replace</name></help>\n"), 4, "not one the puzzle shows"},
    };
    for (const Case& c : cases) {
        std::vector<SProblem> problems = Lint(c.text);
        // The cases have no names here, so the level's text itself identifies the one that failed.
        ASSERT_FALSE(problems.empty()) << c.text;
        EXPECT_EQ(problems[0].line, c.line) << c.text;
        EXPECT_NE(problems[0].text.find(c.problem), std::string::npos) << problems[0].text;
    }
}

}  // namespace
