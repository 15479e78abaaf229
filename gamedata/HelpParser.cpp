/*
 * Collects the texts of ended elements: EndElement appends m_pszText to the owner's list, if there
 * is an owner, before the base handles the end.
 */
#include "gamedata/HelpParser.h"

namespace CORVFramework {

CHelpParser::CHelpParser(CHelpNamesOwner* owner, XMLParser* parent, const char**) : XMLParser(parent), m_pOwner(owner) {}

void CHelpParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
}

void CHelpParser::EndElement(const char* name) {
    if (m_pOwner) m_pOwner->m_HelpNames.push_back(m_pszText);
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
