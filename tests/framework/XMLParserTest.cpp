// The XML reader base: nesting of sub-parsers, element text rules, the loader's
// block feeding and its three failure lines, and safety on hostile files.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>
#include "support/EngineTestEnv.h"
#include "framework/XMLParser.h"

namespace {

// Records what it sees as "start:name", "end:name=text" lines (shared with its sub-parsers).
struct Trace {
    std::vector<std::string> events;
    // Raised by the RecordingSub constructor and lowered by its destructor, so 0 after a load
    // means that no sub-parser leaked.
    int subParsersAlive = 0;
};

// Reader for the contents of one nested element. It is created with a bare new and no pointer is
// kept, because the nesting base takes it over: it goes when the element it was opened for ends,
// or when the parse is given up. Deleting one by hand would release it twice.
class RecordingSub : public XMLParser {
public:
    RecordingSub(expatppNesting* parent, Trace* t, const std::string& nestOn, const std::string& throwOn)
        : XMLParser(parent), m_pTrace(t), m_sNestOn(nestOn), m_sThrowOn(throwOn)
    {
        m_pTrace->subParsersAlive++;
    }
    ~RecordingSub() override { m_pTrace->subParsersAlive--; }

    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        m_pTrace->events.push_back("sub" + std::to_string(Level()) + " start:" + name);
        // The event is recorded before the throw, so the failing element is the last one in the
        // trace. The throw also comes before the nesting check, so a failing element opens no
        // sub-parser of its own.
        if (m_sThrowOn == name)
            throw std::runtime_error("reader failure");
        // Constructing the sub-parser with this as its parent is what diverts the parse: what
        // follows inside the element goes to the new object, while the element's own end tag is
        // reported to this one.
        if (m_sNestOn == name)
            new RecordingSub(this, m_pTrace, m_sNestOn, m_sThrowOn);
    }
    void EndElement(const char* name) override
    {
        // Recorded before the base handler runs, while m_pszText and m_nDepth still describe the
        // element that is ending. Depth counts from this sub-parser's own start, so an item
        // directly inside it shows depth 1, however deep it lies in the document.
        m_pTrace->events.push_back("sub" + std::to_string(Level()) + " end:" + name + "=" + m_pszText +
                                   " depth " + std::to_string(m_nDepth));
        XMLParser::EndElement(name);
    }

private:
    int Level() const
    {
        int n = 0;
        // Counts the parsers above this one. A sub-parser made by the top-level reader has one
        // parent, whose own m_pParent is null, and gets 1; one made inside that gets 2.
        for (const expatppNesting* p = m_pParent; p; p = p->m_pParent)
            ++n;
        return n;
    }
    Trace* m_pTrace;
    std::string m_sNestOn, m_sThrowOn;
};

// Top-level reader: elements named `nestOn` get a sub-parser for their contents.
class RecordingReader : public XMLParser {
public:
    explicit RecordingReader(Trace& t, const std::string& nestOn = "", const std::string& throwOn = "")
        : trace(t), m_sNestOn(nestOn), m_sThrowOn(throwOn)
    {
    }
    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        std::string line = std::string("top start:") + name;
        // Expat passes attributes as name, value, name, value and a closing null, hence the step
        // of two and the test on the name alone.
        for (int i = 0; atts[i]; i += 2)
            line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        trace.events.push_back(line);
        if (m_sThrowOn == name)
            throw std::runtime_error("reader failure");
        if (m_sNestOn == name)
            new RecordingSub(this, &trace, m_sNestOn, m_sThrowOn);
    }
    void EndElement(const char* name) override
    {
        // The sub-parser count is part of the line to pin down the order: when the parent hears
        // the end of a nested element, the sub-parser that read its contents must already be
        // destroyed.
        trace.events.push_back(std::string("top end:") + name + "=" + m_pszText + " depth " +
                               std::to_string(m_nDepth) + " subs " + std::to_string(trace.subParsersAlive));
        XMLParser::EndElement(name);
    }
    Trace& trace;  // outlives the reader: its sub-parsers report into it as they go

private:
    std::string m_sNestOn, m_sThrowOn;
};

class XMLParserTest : public EngineTestEnv {
protected:
    XMLParserTest() : EngineTestEnv(false) {}

    std::string Write(const std::string& name, const std::string& content)
    {
        // Binary mode keeps the bytes as given, which the CR LF case and the block size cases
        // depend on. The stream is local, so its destructor flushes and closes the file before the
        // caller loads it.
        std::ofstream out(TempFsPath(name), std::ios::binary);
        out << content;
        return TempFile(name);
    }
};

// Turns the literals into the type of Trace::events, so that a whole run is compared at once,
// order included. The call's parentheses also keep the EXPECT_EQ macro from splitting the list at
// its commas.
std::vector<std::string> Events(std::initializer_list<const char*> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

TEST_F(XMLParserTest, SubParsersTakeTheInnerElementsUntilTheirElementEnds)
{
    // The outer group opens a first sub-parser from the top-level reader, and the inner group a
    // second one from the first. Each group's end goes back to the parser that saw its start, with
    // empty text, since the items inside went to the sub-parser.
    std::string file = Write("nest.xml",
                             "<root a=\"1\" b=\"two\">\n"
                             "  <group id=\"g\"><item>one</item>"
                             "<group><item>deep</item></group></group>\n"
                             "  <tail>end</tail>\n"
                             "</root>\n");
    Trace trace;
    RecordingReader reader(trace, "group");
    ASSERT_TRUE(LoadXMLFile(file, &reader));
    EXPECT_EQ(trace.events, Events({
                                       "top start:root a=1 b=two",
                                       "top start:group id=g",
                                       "sub1 start:item",
                                       "sub1 end:item=one depth 1",
                                       "sub1 start:group",
                                       "sub2 start:item",
                                       "sub2 end:item=deep depth 1",
                                       "sub1 end:group= depth 1",
                                       "top end:group= depth 2 subs 0",
                                       "top start:tail",
                                       "top end:tail=end depth 2 subs 0",
                                       "top end:root= depth 1 subs 0",
                                   }));
    EXPECT_EQ(trace.subParsersAlive, 0);
    // Each start was matched by an end, so the depth of the top-level reader is back where it
    // began.
    EXPECT_EQ(reader.m_nDepth, 0);
}

TEST_F(XMLParserTest, ElementTextRules)
{
    // Expat hands text over in pieces, splitting at line breaks and at references. "a &amp; b"
    // comes as three chunks that must be joined, while the indented case comes as a line break and
    // then a chunk led by a TAB, which is dropped whole.
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<r><k>HELP_TIME</k></r>", "HELP_TIME"},
        {"<r><k> spaced</k></r>", " spaced"},           // leading spaces stay
        {"<r><k>\tTABBED</k></r>", ""},                  // a chunk led by a TAB is dropped
        {"<r><k>\n\t\tINDENTED\n\t</k></r>", ""},        // on a line of its own, indented with TABs
        {"<r><k>  \r\n  </k></r>", ""},                  // white space only
        {"<r><k>one<c/>two</k></r>", "two"},             // only the part after the last child
        {"<r><k>a &amp; b</k></r>", "a & b"},
    };
    for (const Case& c : cases) {
        // The text of <k> as its end handler sees it.
        struct KReader : XMLParser {
            // A start value no case expects, so an end handler that was not called can't pass for
            // an element with empty text.
            std::string seen = "<none>";
            void EndElement(const char* name) override
            {
                // The end of r arrives after that of k and would overwrite the result without this
                // test.
                if (std::strcmp(name, "k") == 0)
                    seen = m_pszText;
                XMLParser::EndElement(name);
            }
        } reader;
        ASSERT_TRUE(LoadXMLFile(Write("t.xml", c.xml), &reader)) << c.xml;
        EXPECT_EQ(reader.seen, c.text) << c.xml;
    }
}

TEST_F(XMLParserTest, LongTextIsCutAtTheBuffer)
{
    // The document is longer than two blocks, so the text reaches the reader in several chunks,
    // and the limit has to hold for their sum and not just for each one.
    std::string big(3000, 'x');
    struct KReader : XMLParser {
        std::string seen;
        void EndElement(const char* name) override
        {
            if (std::strcmp(name, "k") == 0)
                seen = m_pszText;
            XMLParser::EndElement(name);
        }
    } reader;
    ASSERT_TRUE(LoadXMLFile(Write("long.xml", "<r><k>" + big + "</k></r>"), &reader));
    // One place of the buffer goes to the terminating zero. Text over the limit is cut and the
    // load still succeeds.
    EXPECT_EQ(reader.seen, std::string(XMLParser::kTextSize - 1, 'x'));
}

TEST_F(XMLParserTest, FilesAreFedInBlocksOfTheBlockSize)
{
    // Text chunks end where a block ends, so their start offsets show the blocks.
    struct ChunkReader : XMLParser {
        std::vector<long> starts;
        // The base handler is left out on purpose of the test: only the byte offset at which each
        // chunk starts matters here, not the text.
        void CharData(const char*, int) override { starts.push_back(long(XML_GetCurrentByteIndex(m_pParser))); }
    };
    struct Case {
        int size;
        bool closed;
        std::vector<long> starts;
    } cases[] = {
        {2 * kXMLBlockSize, true, {3, kXMLBlockSize}},   // 1024 + 1024, then an empty final block
        {kXMLBlockSize + 1, true, {3}},                  // then a final block of one byte
        {kXMLBlockSize, true, {3}},
        {kXMLBlockSize, false, {3}},  // only the empty final block can tell this one is unfinished
        {2 * kXMLBlockSize, false, {3, kXMLBlockSize}},
    };
    for (const Case& c : cases) {
        // Both tails are four bytes long, so an unfinished document has the same size and the same
        // chunks as a finished one. "<r/>" adds an empty child and leaves the root open.
        std::string tail = c.closed ? "</r>" : "<r/>";
        // The 7 is the three bytes of "<r>" plus the four of the tail. With 2048 bytes the text
        // fills offsets 3 to 2043, so its chunks start at 3 and at 1024. With 1025 it ends at
        // 1020, inside the first block, and only the final ">" is left for the second.
        std::string doc = "<r>" + std::string(size_t(c.size) - 7, 'y') + tail;
        ChunkReader reader;
        EXPECT_EQ(LoadXMLFile(Write("b.xml", doc), &reader), c.closed) << c.size;
        EXPECT_EQ(reader.starts, c.starts) << c.size;
    }
}

TEST_F(XMLParserTest, FailuresAreLoggedWithTheirLines)
{
    ASSERT_TRUE(hge->System_Initiate());
    Trace trace;
    {
        RecordingReader reader(trace);
        EXPECT_FALSE(LoadXMLFile(TempFile("missing.xml"), &reader));
        EXPECT_TRUE(LogHas("ERROR: Can't open XML file (" + TempFile("missing.xml") + ")"));
    }
    {
        RecordingReader reader(trace);
        // The a element is still open when the root's end tag comes on the third line, which is
        // the line the message must name.
        std::string file = Write("unclosed.xml", "<root>\n<a>\n</root>\n");
        EXPECT_FALSE(LoadXMLFile(file, &reader));
        EXPECT_TRUE(LogHas("ERROR: XML Error (" + file + "): mismatched tag at line 3"));
    }
    {
        // An exception from a handler must not leave LoadXMLFile: it becomes a false result and a
        // log line without a position.
        RecordingReader reader(trace, "", "boom");
        std::string file = Write("throws.xml", "<root><boom/><after/></root>");
        EXPECT_FALSE(LoadXMLFile(file, &reader));
        EXPECT_TRUE(LogHas("ERROR: Unknown XML error (" + file + ")"));
        // The parse stopped at the failing handler: nothing after it was seen.
        EXPECT_EQ(trace.events.back(), "top start:boom");
    }
}

TEST_F(XMLParserTest, AFailureInsideSubParsersReleasesThemAll)
{
    const char* docs[] = {
        "<g><g><g><boom/></g></g></g>",  // a handler three sub-parsers deep throws
        "<g><g><g><x></g></g></g>",      // malformed three deep
        "<g><g><g><x>",                  // truncated three deep
    };
    for (const char* doc : docs) {
        Trace trace;
        RecordingReader reader(trace, "g", "boom");
        EXPECT_FALSE(LoadXMLFile(Write("sub.xml", doc), &reader)) << doc;
        // Checked while the reader still exists, so the release has to come from the failed load
        // itself and not from the reader's destructor.
        EXPECT_EQ(trace.subParsersAlive, 0) << doc;
    }
    // Fed by hand and dropped half-way: the top-level reader's destructor releases them.
    Trace trace;
    {
        RecordingReader reader(trace, "g");
        const char doc[] = "<g><g><g>";
        // XML_FALSE says that more data will follow, so the three open elements are no error yet.
        // The size leaves out the literal's terminating zero, which is not valid XML.
        ASSERT_EQ(XML_Parse(reader.m_pParser, doc, int(sizeof doc - 1), XML_FALSE), XML_STATUS_OK);
        EXPECT_EQ(trace.subParsersAlive, 3);
    }
    // The trace is declared outside the block because the sub-parsers still lower its counter
    // while the reader is being destroyed.
    EXPECT_EQ(trace.subParsersAlive, 0);
}

TEST_F(XMLParserTest, HostileFilesFailCleanly)
{
    // The tags are balanced, so the document is well-formed and has to be refused for its depth
    // alone; each level would otherwise open one more sub-parser.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<g>";
    for (int i = 0; i < 5000; ++i)
        deep += "</g>";
    // Each entity repeats the one before it ten times, from 10 characters in a to 100,000 in e, so
    // a few references in a tiny file would grow to a huge text if they were expanded.
    std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "]><l>&e;&e;&e;&e;&e;&e;&e;&e;&e;</l>";
    struct Case {
        const char* label;
        // A std::string because the content may hold zero bytes. The PNG case gives its length,
        // 16, since a plain literal would end at the first zero, after eight bytes.
        std::string content;
        bool ok;
    } cases[] = {
        {"empty", "", false},
        {"not xml", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {"truncated", "<root><a x=\"1", false},
        {"deep nesting with sub-parsers", deep, false},
        {"entity expansion", laughs, true},  // declared entities go to the default handler unexpanded
    };
    for (const Case& c : cases) {
        Trace trace;
        RecordingReader reader(trace, "g");
        EXPECT_EQ(LoadXMLFile(Write("bad.xml", c.content), &reader), c.ok) << c.label;
        EXPECT_EQ(trace.subParsersAlive, 0) << c.label;
    }
}

TEST_F(XMLParserTest, AFileOverTheSizeLimitIsRefused)
{
    ASSERT_TRUE(hge->System_Initiate());
    // Valid so far, but longer than any data file may be.
    {
        std::ofstream out(TempFsPath("huge.xml"), std::ios::binary);
        out << "<r>";
        std::string line(1023, ' ');
        line += '\n';
        // With lines of 1024 bytes, the <= writes one line more than fit in the limit, so the file
        // is too long whether or not the limit is a multiple of 1024.
        for (long n = 0; n <= kMaxXMLFileSize / long(line.size()); ++n)
            out << line;
    }
    Trace trace;
    RecordingReader reader(trace);
    EXPECT_FALSE(LoadXMLFile(TempFile("huge.xml"), &reader));
    // The root is left open, so the load would fail in any case; the message is what shows that
    // the size was the reason.
    EXPECT_TRUE(LogHas("ERROR: XML Error (" + TempFile("huge.xml") + "): document too large"));
}

}  // namespace
