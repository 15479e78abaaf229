/*
 * Builds a hidden-object level through nested readers. CHiddenParser makes the screen and its
 * field; the readers for field, unit and object then reach the field through that screen. Simple
 * values are taken when their element ends, from the text gathered by then. Order in the level
 * matters: bg before the objects that are hung on its landscape, units before the objects that
 * name them by letter, and objects before the targets that count them.
 */
#include "minigames/hidden/HiddenParser.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/HelpParser.h"
#include "gamedata/TextNumbers.h"
#include "match3/LevelOwner.h"
#include "minigames/hidden/HiddenField.h"
#include "minigames/hidden/HiddenScreen.h"

namespace CORVFramework {

namespace {

// Gives null when there is no screen, so callers need only one test.
CHiddenField* FieldOf(CHiddenScreen* screen) { return screen ? screen->GetField() : nullptr; }
}  // namespace

// ---------------------------------------------------------------------------
// CHiddenParser

CHiddenParser::CHiddenParser(CLevelOwner* owner, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pOwner(owner), m_pScreen(nullptr), m_pField(nullptr) {
    (void)atts;
    // A null owner is allowed: the screen then has no listener and no parent, but is still given a
    // field.
    m_pScreen = new CHiddenScreen(owner ? owner->GetLevelListener() : nullptr);
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlayMusic("Relax");
    if (owner && owner->GetLevelParent()) m_pScreen->SetParent(owner->GetLevelParent());
    m_pScreen->SetLayer(2.0f);
    m_pScreen->CreateField();
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(m_pScreen);
    if (owner) owner->SetGameScreen(m_pScreen);
    // Valid only after CreateField above; time, target and help all go through this pointer.
    m_pField = m_pScreen->GetField();
}

void CHiddenParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    // No pointer to the new reader is kept here; it is tied to this one through the parent it
    // passes to XMLParser.
    if (std::strcmp(name, "field") == 0)
        new CHFieldParser(m_pScreen, this, atts);
    else if (std::strcmp(name, "unit") == 0)
        new CHUnitParser(m_pScreen, this, atts);
    else if (std::strcmp(name, "help") == 0)
        new CHelpParser(m_pField, this, atts);
}

void CHiddenParser::EndElement(const char* name) {
    if (std::strcmp(name, "bg") == 0) {
        // Only the first bg counts, as a landscape once made is not replaced. A name that
        // LandscapeKind does not know gives 0 and ends as site 1.
        if (m_pScreen && !m_pScreen->m_pLandscape) {
            const int kind = CHiddenScreen::LandscapeKind(m_pszText);
            if (!kind && g_Engine && g_Engine->m_pHGE)
                g_Engine->m_pHGE->System_Log("-WARNING: Hidden-object level names the landscape \"%s\"; site 1 is shown",
                                             m_pszText);
            m_pScreen->MakeLandscape(kind ? kind : 1);
        }
    } else if (std::strcmp(name, "time") == 0) {
        if (m_pField) m_pField->SetTimeLimit(ParseFloatText(m_pszText));
    } else if (std::strcmp(name, "target") == 0) {
        // A target that names no object placed so far gets null back and adds no line.
        if (m_pField) m_pField->AddTarget(m_pszText);
    }
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CHFieldParser

CHFieldParser::CHFieldParser(CHiddenScreen* screen, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pScreen(screen) {
    CHiddenField* field = FieldOf(m_pScreen);
    // Attributes arrive as name, value, name, value, null, so the values sit at 1 and 3. They are
    // taken by position, whatever their names: values 10 and 20 put the field at (10, 20), and a
    // single 10 changes x and keeps the old y. Each name is tested before its value, so nothing
    // past the closing null is read.
    if (!field || !atts || !atts[0] || !atts[1]) return;
    float x = ParseFloatText(atts[1]), y = field->m_fY;
    if (atts[2] && atts[3]) y = ParseFloatText(atts[3]);
    field->SetPos(x, y);
    field->OnMoved();
}

void CHFieldParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "object") == 0) new CHObjectParser(m_pScreen, this, atts);
}

// ---------------------------------------------------------------------------
// CHUnitParser

CHUnitParser::CHUnitParser(CHiddenScreen* screen, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pScreen(screen), m_pRecord(nullptr) {
    (void)atts;
    CHiddenField* field = FieldOf(m_pScreen);
    if (!field) return;
    m_pRecord = new SHiddenUnitRecord;
    // The field owns the record from here on and deletes it. It is listed while still being
    // filled, so an object can find it only after its char has been read.
    field->m_Units.push_back(m_pRecord);
}

void CHUnitParser::EndElement(const char* name) {
    if (m_pRecord) {
        // Only the first character is used: "Ab" gives 'A', and empty text gives code 0.
        if (std::strcmp(name, "char") == 0)
            m_pRecord->code = m_pszText[0];
        else if (std::strcmp(name, "name") == 0)
            CopyToField(m_pRecord->name, sizeof(m_pRecord->name), m_pszText);
        else if (std::strcmp(name, "texture") == 0)
            CopyToField(m_pRecord->texture, sizeof(m_pRecord->texture), m_pszText);
        else if (std::strcmp(name, "type") == 0)
            CopyToField(m_pRecord->type, sizeof(m_pRecord->type), m_pszText);
    }
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CHObjectParser

CHObjectParser::CHObjectParser(CHiddenScreen* screen, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pScreen(screen), m_cUnit(0), m_fX(0), m_fY(0), m_fDepth(0), m_fScaleX(0), m_fScaleY(0) {
    (void)atts;
}

// The object is made here because its child elements may come in any order and only now are all of
// them read. The screen must still be alive at this point. Values left out stay 0, so an object
// without scx gets a hit box of width 0.
CHObjectParser::~CHObjectParser() {
    if (CHiddenField* field = FieldOf(m_pScreen)) field->AddObject(m_fX, m_fY, m_fDepth, m_fScaleX, m_fScaleY, m_cUnit);
}

void CHObjectParser::EndElement(const char* name) {
    if (std::strcmp(name, "char") == 0)
        m_cUnit = m_pszText[0];
    else if (std::strcmp(name, "posx") == 0)
        m_fX = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "posy") == 0)
        m_fY = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "posz") == 0)
        m_fDepth = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "scx") == 0)
        m_fScaleX = ParseFloatText(m_pszText);
    else if (std::strcmp(name, "scy") == 0)
        m_fScaleY = ParseFloatText(m_pszText);
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
