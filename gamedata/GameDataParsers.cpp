/*
 * Builds the location and artefact lists from XML with nested parsers: a root parser waits for one
 * element name and creates a child parser that collects what lies inside it. Records reach the
 * game data at different moments. A location is handed over when its parser is destroyed, an
 * artefact is added as soon as its element starts, and a part is held back until something after
 * it begins or the parser ends.
 */
#include "gamedata/GameDataParsers.h"

#include <cstring>
#include "gamedata/GameData.h"
#include "gamedata/TextNumbers.h"

namespace CORVFramework {

namespace {
// The value of the attribute at `position` (0-based), or null.
const char* AttributeValue(const char** atts, int position) {
    if (!atts) return nullptr;
    // The array holds name and value pairs closed by a null, so each pair up to the wanted one is
    // checked before its value is read. Position 1 returns atts[3], and only after atts[0] to
    // atts[3] proved non-null.
    for (int i = 0; i <= position; ++i) {
        if (!atts[2 * i] || !atts[2 * i + 1]) return nullptr;
    }
    return atts[2 * position + 1];
}
}  // namespace

// ---- locations ------------------------------------------------------------

CLocParser::CLocParser(CGameData* owner) : XMLParser(), m_pOwner(owner) {}

void CLocParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    // The new parser is not kept here; it attaches itself through the parent pointer and is
    // deleted when its element ends.
    if (std::strcmp(name, "location") == 0) new CLocationParser(m_pOwner, this);
}

CLocationParser::CLocationParser(CGameData* owner, XMLParser* parent)
    : XMLParser(parent), m_pOwner(owner), m_pLocation(new SLocationRecord()) {
    // Numbers follow the order in the file: with two locations already listed, this one becomes 3.
    // The location itself is not in the list yet.
    m_pLocation->number = (int)m_pOwner->m_Locations.size() + 1;
}

CLocationParser::~CLocationParser() {
    // Ownership passes to the game data here, and ClearLocations frees the record later.
    m_pOwner->m_Locations.push_back(m_pLocation);
}

void CLocationParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "level") == 0) {
        SLevelRecord* level = new SLevelRecord();
        m_pLocation->levels.push_back(level);
        // Taken after the push, so the first level has index 1.
        level->index = (int)m_pLocation->levels.size();
        if (const char* value = AttributeValue(atts, 0)) level->name = value;
    }
}

void CLocationParser::EndElement(const char* name) {
    // The element's text becomes the file of the level added last, which is the one now ending.
    if (std::strcmp(name, "level") == 0 && !m_pLocation->levels.empty())
        m_pLocation->levels.back()->file = m_pszText;
    XMLParser::EndElement(name);
}

// ---- artefacts --------------------------------------------------------------

CGlobalArtefactParser::CGlobalArtefactParser(CGameData* owner) : XMLParser(), m_pOwner(owner) {}

void CGlobalArtefactParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "artefacts") == 0) new CArtefactParser(m_pOwner, this);
}

CArtefactParser::CArtefactParser(CGameData* owner, XMLParser* parent) : XMLParser(parent), m_pOwner(owner) {}

CArtefactParser::~CArtefactParser() {
    // The last part has no later part or artefact to commit it.
    CommitPart();
}

void CArtefactParser::CommitPart() {
    if (!m_pPending) return;
    // A part before the first artefact belongs to none and is dropped.
    if (!m_pOwner->m_Artefacts.empty()) m_pOwner->m_Artefacts.back().parts.push_back(*m_pPending);
    m_pPending.reset();
}

void CArtefactParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "artefact") == 0) {
        // Must come before the new artefact is added, because CommitPart appends to the last one
        // in the list. With artefact A, parts p and q, then artefact B, p joins A when q starts
        // and q joins A when B starts.
        CommitPart();
        m_bInPart = false;
        SArtefactRecord art;
        const char* sprite = AttributeValue(atts, 0);
        art.name = sprite ? sprite : "";
        art.x = ParseFloatText(AttributeValue(atts, 1));
        art.y = ParseFloatText(AttributeValue(atts, 2));
        m_pOwner->m_Artefacts.push_back(art);
    } else if (std::strcmp(name, "part") == 0) {
        CommitPart();
        m_pPending.reset(new SArtefactPartRecord());
        m_bInPart = true;
    }
}

void CArtefactParser::EndElement(const char* name) {
    // Texts outside a part have nothing to go to.
    if (std::strcmp(name, "part") == 0) {
        // The part stays pending after its element ends; clearing the flag keeps later texture, x
        // or y elements from overwriting it.
        m_bInPart = false;
    } else if (m_pPending && m_bInPart) {
        if (std::strcmp(name, "texture") == 0)
            m_pPending->texture = m_pszText;
        else if (std::strcmp(name, "x") == 0)
            m_pPending->x = ParseFloatText(m_pszText);
        else if (std::strcmp(name, "y") == 0)
            m_pPending->y = ParseFloatText(m_pszText);
    }
    XMLParser::EndElement(name);
}

// ---- the game data's loaders -------------------------------------------------

bool CGameData::LoadLocations(const std::string& path) {
    // The list is not emptied first: records are appended, and those read before a failure stay.
    // Deleting the root parser is left to this method.
    CLocParser* parser = new CLocParser(this);
    bool ok = LoadXMLFile(path, parser);
    delete parser;
    return ok;
}

bool CGameData::LoadArtefacts(const std::string& path) {
    CGlobalArtefactParser* parser = new CGlobalArtefactParser(this);
    bool ok = LoadXMLFile(path, parser);
    delete parser;
    return ok;
}

}  // namespace CORVFramework
