// Reader of a level file's `help` element: the text of each element inside it,
// in file order, becomes one help name of the field.
#pragma once

#include "XMLParser.h"

namespace CORVFramework {

class CFieldScreen;

class CHelpParser : public XMLParser {
public:
    // Made by a level parser's start handler for `help`; receives the
    // element's children and is deleted when `help` ends. Attributes are ignored.
    CHelpParser(CFieldScreen* owner, XMLParser* parent, const char** atts = nullptr);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CFieldScreen* m_pOwner;  // not owned
};

}  // namespace CORVFramework
