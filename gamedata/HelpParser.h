// Reader of a level file's `help` element: the text of each element inside it,
// in file order, becomes one help name of the field.
#pragma once

#include "framework/XMLParser.h"

#include <string>
#include <vector>

namespace CORVFramework {

// What a help list is read into. Every play field is one: the fields live a layer
// up, so the reader knows them only by this part of them.
class CHelpNamesOwner {
public:
    std::vector<std::string> m_HelpNames;  // the level file's help names, in file order
};

class CHelpParser : public XMLParser {
public:
    // Made by a level parser's start handler for `help`; receives the
    // element's children and is deleted when `help` ends. Attributes are ignored.
    CHelpParser(CHelpNamesOwner* owner, XMLParser* parent, const char** atts = nullptr);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CHelpNamesOwner* m_pOwner;  // not owned
};

}  // namespace CORVFramework
