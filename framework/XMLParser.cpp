/*
 * Feeds a file to expat in blocks and gathers element text for the readers built on XMLParser.
 * LoadXMLFile maps the game path, calls XML_Parse until a short read marks the end, and logs the
 * reason when it stops early. The handlers run inside those calls: StartElement and EndElement
 * empty the buffer, CharData appends to it.
 */
#include "framework/XMLParser.h"

#include <cstdio>
#include <cstring>
#include "platform/GamePath.h"
#include "platform/HGE.h"

namespace {

// One line through the engine's log (the same interface object the engine holds).
template <class... Args>
void XMLLog(const char* format, Args... args)
{
    // hgeCreate takes a reference on the shared interface, which the Release below gives back.
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_Log(format, args...);
    hge->Release();
}

}  // namespace

XMLParser::XMLParser() : expatppNesting(), m_pszText(new char[kTextSize])
{
    m_pszText[0] = 0;
}

XMLParser::XMLParser(expatppNesting* parent) : expatppNesting(parent), m_pszText(new char[kTextSize])
{
    m_pszText[0] = 0;
}

XMLParser::~XMLParser()
{
    delete[] m_pszText;
}

void XMLParser::StartElement(const char*, const char**)
{
    // Text gathered before a child element is therefore gone when the outer element ends.
    m_pszText[0] = 0;
}

void XMLParser::EndElement(const char*)
{
    m_pszText[0] = 0;
}

void XMLParser::CharData(const char* s, int len)
{
    // Expat may split one text over several calls, so chunks are appended; a later chunk that
    // starts with a tab is dropped too.
    if (!s || len <= 0 || s[0] == '\t')
        return;
    bool blank = true;
    for (int i = 0; i < len && blank; ++i)
        blank = s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == ' ';
    if (blank)
        return;
    size_t have = std::strlen(m_pszText);
    // With 500 characters held, 11 of the 511 usable remain, so a chunk of 20 is cut to 11.
    size_t room = size_t(kTextSize - 1) - have;
    size_t take = size_t(len) < room ? size_t(len) : room;
    std::memcpy(m_pszText + have, s, take);
    m_pszText[have + take] = 0;
}

bool LoadXMLFile(const std::string& fileName, XMLParser* parser)
{
    const char* name = fileName.c_str();
    std::string path;
    FILE* f = nullptr;
    if (MapGamePath(name, path))
        f = std::fopen(path.c_str(), "r");
    if (!f) {
        XMLLog("ERROR: Can't open XML file (%s)", name);
        return false;
    }
    // Only a top-level reader with its own expat parser can be fed; a sub-parser has a parent and
    // is refused.
    if (!parser || !parser->m_pParser || parser->m_pParent) {
        std::fclose(f);
        XMLLog("ERROR: Unknown XML error (%s)", name);
        return false;
    }
    XML_Parser xml = parser->m_pParser;
    char block[kXMLBlockSize];
    long total = 0;
    bool ok = false;
    try {
        for (;;) {
            size_t got = std::fread(block, 1, sizeof block, f);
            // Tested before the length of the read, since a failed read is also short and would
            // pass for the end.
            if (std::ferror(f)) {
                XMLLog("ERROR: Can't open XML file (%s)", name);
                break;
            }
            total += long(got);
            if (total > kMaxXMLFileSize) {
                XMLLog("ERROR: XML Error (%s): %s at line %d\n", name, "document too large",
                       int(XML_GetCurrentLineNumber(xml)));
                break;
            }
            // A 2048-byte file fills two blocks exactly and ends on a third, empty read with final
            // set.
            bool final = got < sizeof block;
            if (XML_Parse(xml, block, int(got), final) != XML_STATUS_OK) {
                int reason = parser->GetStopReason();
                if (reason == expatpp::STOP_HANDLER_FAILED)
                    XMLLog("ERROR: Unknown XML error (%s)", name);
                else
                    XMLLog("ERROR: XML Error (%s): %s at line %d\n", name,
                           reason == expatpp::STOP_TOO_DEEP ? "elements nested too deeply"
                                                            : XML_ErrorString(XML_GetErrorCode(xml)),
                           int(XML_GetCurrentLineNumber(xml)));
                break;
            }
            if (final) {
                ok = true;
                break;
            }
        }
    } catch (...) {
        // Handlers are guarded; this only catches what the loader itself throws.
        XMLLog("ERROR: Unknown XML error (%s)", name);
        ok = false;
    }
    std::fclose(f);
    // A parse that stopped half-way may leave sub-parsers installed.
    parser->ReleaseSubParsers();
    return ok;
}
