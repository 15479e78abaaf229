/*
 * Turns the XML of a bricks level into a running screen. The outer parser creates the screen and
 * its field at once, then hands the field to a nested parser for each field, unit or help element.
 * Units are stored in the field as soon as their element opens, while a brick is gathered first
 * and added when its parser is destroyed. Since a brick looks up its picture at that moment, units
 * have to come before the bricks that use them.
 */
#include "minigames/bricks/BricksParser.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/HelpParser.h"
#include "gamedata/TextNumbers.h"
#include "match3/LevelOwner.h"
#include "minigames/bricks/BricksField.h"
#include "minigames/bricks/BricksScreen.h"

namespace CORVFramework {

// ---------------------------------------------------------------------------
// CBricksParser

CBricksParser::CBricksParser(CLevelOwner* owner, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pOwner(owner), m_pScreen(nullptr), m_pField(nullptr) {
    (void)atts;
    m_pScreen = new CBricksScreen(owner ? owner->GetLevelListener() : nullptr);
    static const char* const kTracks[3] = {"Track01", "Track02", "Track03"};
    const int r = std::rand() % 3;
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlayMusic(kTracks[r]);
    if (owner && owner->GetLevelParent()) m_pScreen->SetParent(owner->GetLevelParent());
    m_pScreen->SetLayer(2.0f);
    // The field has to exist before Field is asked for it below, because the nested parsers
    // receive that pointer.
    m_pScreen->CreateField();
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(m_pScreen);
    if (owner) owner->SetGameScreen(m_pScreen);
    m_pField = m_pScreen->Field();
}

void CBricksParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "field") == 0)
        new CBFieldParser(m_pField, this, atts);
    else if (std::strcmp(name, "unit") == 0)
        new CBUnitParser(m_pField, this, atts);
    else if (std::strcmp(name, "help") == 0)
        new CHelpParser(m_pField, this, atts);
}

void CBricksParser::EndElement(const char* name) {
    if (std::strcmp(name, "bg") == 0) {
        // The element's text is used before the base class is told that the element has ended; the
        // other parsers here keep the same order.
        if (m_pOwner) m_pOwner->SetBackgroundName(m_pszText);
    } else if (std::strcmp(name, "time") == 0) {
        if (m_pField) m_pField->SetTimeLimit(ParseFloatText(m_pszText));
    }
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CBFieldParser

CBFieldParser::CBFieldParser(CBricksField* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field) {
    if (!m_pField || !atts) return;
    float x = m_pField->m_fX, y = m_pField->m_fY;
    // Attributes arrive as name and value in turn, ended by a null, and are taken by position: for
    // x="10" y="20" the values sit at 1 and 3. The names are not compared, so x must be written
    // first. With a single attribute y keeps its present value. The nested test avoids reading
    // past the closing null.
    if (atts[0] && atts[1]) {
        x = ParseFloatText(atts[1]);
        if (atts[2] && atts[3]) y = ParseFloatText(atts[3]);
    }
    m_pField->SetPos(x, y);
}

void CBFieldParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "brick") == 0) new CBrickParser(m_pField, this, atts);
}

// ---------------------------------------------------------------------------
// CBUnitParser

CBUnitParser::CBUnitParser(CBricksField* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field), m_pRecord(nullptr) {
    (void)atts;
    if (!m_pField) return;
    m_pRecord = new SBricksUnitRecord;
    // The field owns the record from here on; the parser merely fills it in as the inner elements
    // end.
    m_pField->m_Units.push_back(m_pRecord);
}

void CBUnitParser::EndElement(const char* name) {
    // There is no record when the parser was given no field.
    if (m_pRecord) {
        if (std::strcmp(name, "char") == 0)
            m_pRecord->code = m_pszText[0];
        else if (std::strcmp(name, "texture") == 0)
            CopyToField(m_pRecord->texture, sizeof(m_pRecord->texture), m_pszText);
        else if (std::strcmp(name, "type") == 0)
            CopyToField(m_pRecord->type, sizeof(m_pRecord->type), m_pszText);
    }
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CBrickParser

CBrickParser::CBrickParser(CBricksField* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field), m_nUnit(0), m_fX(0), m_fY(0), m_fDepth(0), m_nContent(0) {
    (void)atts;
}

// Adding the brick here lets its inner elements come in any order. Whatever is missing keeps the 0
// from the constructor, so a brick without posz lies at depth 0 and one without content hides
// nothing.
CBrickParser::~CBrickParser() {
    if (m_pField) m_pField->AddBrick(m_nUnit, m_nContent, m_fX, m_fY, m_fDepth);
}

void CBrickParser::EndElement(const char* name) {
    // Only the first character counts, and FindUnit widens the unit's code to int in the same way
    // before comparing.
    if (std::strcmp(name, "char") == 0)
        m_nUnit = int(m_pszText[0]);  // the letter, sign-extended
    else if (std::strcmp(name, "posx") == 0)
        m_fX = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "posy") == 0)
        m_fY = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "posz") == 0)
        m_fDepth = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "content") == 0)
        m_nContent = CFieldScreen::BonusKindFromName(m_pszText);
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
