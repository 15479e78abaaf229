#include "HelpParser.h"

#if __has_include("Entity.h") && __has_include("FieldScreen.h")
#include "FieldScreen.h"
#define CORV_HAVE_FIELDSCREEN 1
#endif

namespace CORVFramework {

CHelpParser::CHelpParser(CFieldScreen* owner, XMLParser* parent, const char**) : XMLParser(parent), m_pOwner(owner) {}

void CHelpParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
}

void CHelpParser::EndElement(const char* name) {
#ifdef CORV_HAVE_FIELDSCREEN
    if (m_pOwner) m_pOwner->m_HelpNames.push_back(m_pszText);
#endif
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
