// String tables: the KEY="text" format with its escapes, comments and damaged lines.
#include <fstream>
#include "support/EngineTestEnv.h"
#include "platform/hgeStringTable.h"

namespace {

// The fixture keeps at most one table at a time and owns it through m_table, while the inherited
// test folder holds the text file that the table is read from.
class StringTableTest : public EngineTestEnv {
protected:
    // The returned pointer belongs to m_table, so a second Load in the same test deletes the table
    // that the first one returned.
    hgeStringTable* Load(const std::string& text)
    {
        // Binary mode passes the \r\n pairs and the byte order mark through unchanged. The stream
        // is a temporary that closes at the end of this statement, so the text is on disk before
        // the table opens the file.
        std::ofstream(TempFsPath("t.txt"), std::ios::binary) << text;
        m_table.reset(new hgeStringTable(TempFile("t.txt").c_str()));
        return m_table.get();
    }
    std::unique_ptr<hgeStringTable> m_table;
};

TEST_F(StringTableTest, EntriesEscapesAndComments)
{
    // The first line puts a UTF-8 byte order mark right before a comment, so the mark must not
    // hide the semicolon. The two \r\n lines are followed by plain \n ones, which covers both line
    // endings in one file.
    hgeStringTable* t = Load(
        "\xEF\xBB\xBF; a comment line\r\n"
        "ID=\"0\"\r\n"
        "  LANGUAGE = \"English\"   ; comment after the text\n"
        "QUOTE=\"say \\\"hi\\\"\"\n"
        "LINES=\"one\\ntwo\"\n"
        "BACK=\"a\\\\b\"\n"
        "SEMI=\"50%; more\"\n"
        "KEEP=\"tab\\t stays\"\n"
        "MULTI=\"first\n"
        "second\"\n"
        "EMPTY=\"\"\n"
        "BARE= plain words ; comment\n"
        "twice=\"old\"\n"
        "twice=\"new\"\n");
    struct Case {
        const char* key;
        const char* text;  // null = absent
    } cases[] = {
        {"ID", "0"},
        {"LANGUAGE", "English"},
        {"QUOTE", "say \"hi\""},
        {"LINES", "one\ntwo"},
        {"BACK", "a\\b"},
        {"SEMI", "50%; more"},
        {"KEEP", "tab\\t stays"},
        {"MULTI", "first\nsecond"},
        {"EMPTY", ""},
        {"BARE", "plain words"},
        {"twice", "new"},
        {"TWICE", nullptr},  // keys are exact
        {"MISSING", nullptr},
        {"; a comment line", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const char* got = t->GetString(c.key);
        if (c.text) {
            // A key that is wrongly absent ends the test here, so the cases after it are not
            // tried.
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.text);
        } else {
            EXPECT_EQ(got, nullptr);
        }
    }
    EXPECT_EQ(t->GetString(nullptr), nullptr);
    EXPECT_TRUE(t->IsLoaded());
}

TEST_F(StringTableTest, BrokenLinesAreSkippedAndTheRestIsKept)
{
    hgeStringTable* t = Load(
        "GOOD=\"yes\"\n"
        "no equals sign here\n"
        "=\"no key\"\n"
        "AFTER=\"still read\"\n"
        "OPEN=\"never closed, runs to the end of the file\n");
    EXPECT_STREQ(t->GetString("GOOD"), "yes");
    EXPECT_STREQ(t->GetString("AFTER"), "still read");
    EXPECT_EQ(t->GetString("OPEN"), nullptr);
    EXPECT_EQ(t->GetString("no equals sign here"), nullptr);
    // Two of the five entries count, GOOD and AFTER. Text that is still open at the end of the
    // file is dropped as a whole, not stored up to where it stops.
    EXPECT_EQ(t->Count(), 2u);
    EXPECT_TRUE(LogHas("no '='"));
    EXPECT_TRUE(LogHas("no closing quote"));
}

TEST_F(StringTableTest, UnreadableFileGivesAnEmptyTable)
{
    // The cast gives the null the same type as the other elements, without which the loop could
    // not deduce the list's type.
    for (const char* path : {"testtmp\\nowhere\\none.txt", "..\\..\\etc\\passwd", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path ? path : "(null)");
        hgeStringTable t(path);
        EXPECT_FALSE(t.IsLoaded());
        EXPECT_EQ(t.Count(), 0u);
        EXPECT_EQ(t.GetString("ID"), nullptr);
    }
    EXPECT_TRUE(LogHas("String table can't be read"));
}

}  // namespace
