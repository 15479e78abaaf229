// Base of every XML file reader of the game, and the loader that feeds a file to
// a reader. A reader overrides StartElement/EndElement, reads attributes in its
// start handler and the element's text (m_pszText) in its end handler; it may
// hand the elements inside one element to a sub-parser built with itself as
// parent, which is deleted when that element ends.
#pragma once

#include <string>
#include "framework/ExpatWrapper.h"

class XMLParser : public expatppNesting {
public:
    // Top-level reader: owns the expat parser.
    XMLParser();
    // Sub-parser of `parent`.
    explicit XMLParser(expatppNesting* parent);
    ~XMLParser() override;

    // Both empty the text buffer; subclasses call them from their own handlers.
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;
    // Collects the text of the current element (chunks that are empty, only
    // white space, or start with a TAB are dropped); cut at kTextSize - 1 characters.
    void CharData(const char* s, int len) override;

    static const int kTextSize = 512;
    char* m_pszText;
};

// Parses the file (a game path) with the top-level reader; true when the whole
// file was parsed. Failures are logged with the prefix "ERROR: ".
bool LoadXMLFile(const std::string& fileName, XMLParser* parser);

// Bytes read per XML_Parse call, and the largest file the loader accepts
// (the game's data files are a few kilobytes).
const int kXMLBlockSize = 1024;
const long kMaxXMLFileSize = 16L * 1024 * 1024;
