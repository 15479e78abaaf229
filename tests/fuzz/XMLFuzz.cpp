// Fuzz target over the XML file loader: any bytes as a data file, read by a
// small reader that hands nested elements to sub-parsers and sometimes throws.
// It must come back with true or false: no crash, no leak, no sub-parser left
// behind, no element text past its buffer.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include "platform/GamePath.h"
#include "platform/HGE.h"
#include "framework/XMLParser.h"
#include "FuzzFolder.h"

namespace {

int g_SubParsers = 0;

void CheckText(const XMLParser* p)
{
    if (std::strlen(p->m_pszText) >= size_t(XMLParser::kTextSize))
        std::abort();
}

void Visit(XMLParser* self, const char* name, const char** atts, int level)
{
    for (int i = 0; atts[i]; i += 2)
        if (!atts[i + 1])
            std::abort();
    if (std::strcmp(name, "boom") == 0)
        throw std::runtime_error("reader failure");
    CheckText(self);
    (void)level;
}

class FuzzSub : public XMLParser {
public:
    FuzzSub(expatppNesting* parent, int level) : XMLParser(parent), m_nLevel(level) { ++g_SubParsers; }
    ~FuzzSub() override { --g_SubParsers; }
    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        Visit(this, name, atts, m_nLevel);
        if (name[0] == 'g' || std::strcmp(name, "level") == 0)
            new FuzzSub(this, m_nLevel + 1);
    }
    void EndElement(const char* name) override
    {
        CheckText(this);
        XMLParser::EndElement(name);
    }
    void CharData(const char* s, int len) override
    {
        XMLParser::CharData(s, len);
        CheckText(this);
    }

private:
    int m_nLevel;
};

class FuzzReader : public XMLParser {
public:
    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        Visit(this, name, atts, 0);
        if (name[0] == 'g' || std::strcmp(name, "location") == 0)
            new FuzzSub(this, 1);
    }
    void EndElement(const char* name) override
    {
        CheckText(this);
        XMLParser::EndElement(name);
    }
    void CharData(const char* s, int len) override
    {
        XMLParser::CharData(s, len);
        CheckText(this);
    }
};

std::string g_File;

void SetUpOnce()
{
    const std::string dir = fuzzfolder::Make("xml");
    SetGameRoot(dir);
    g_File = dir + "/input.xml";
    // One engine interface for the whole run (the loader logs through it; no log file is set).
    hgeCreate(HGE_VERSION);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (SetUpOnce(), true);
    (void)once;
    FILE* f = std::fopen(g_File.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    {
        FuzzReader reader;
        LoadXMLFile("input.xml", &reader);
        if (g_SubParsers != 0)
            std::abort();
        if (reader.m_pParent || XML_GetUserData(reader.m_pParser) != static_cast<expatpp*>(&reader))
            std::abort();
    }
    return 0;
}
