/*
 * Turns a puzzle level file into a running screen while the file is being read. The root reader
 * makes the screen and its field in its constructor, because the readers of the inner elements
 * work on them. The card reader then positions the field and builds the puzzle as each text
 * element ends, and the help reader is handed the field directly.
 */
#include "minigames/puzzle/PuzzleParser.h"

#include <cstring>
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/HelpParser.h"
#include "gamedata/TextNumbers.h"
#include "match3/LevelOwner.h"
#include "match3/TimeIcon.h"
#include "minigames/puzzle/PuzzleField.h"
#include "minigames/puzzle/PuzzleScreen.h"

namespace CORVFramework {

CPuzzleParser::CPuzzleParser(CLevelOwner* owner, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pOwner(owner), m_pScreen(nullptr), m_bCardSeen(false) {
    (void)atts;
    m_pScreen = new CPuzzleScreen(owner ? owner->GetLevelListener() : nullptr);
    // A puzzle has no clock and cannot be left through its own button.
    if (m_pScreen->m_pTimeIcon) {
        m_pScreen->m_pTimeIcon->Pause();
        m_pScreen->m_pTimeIcon->Hide();
    }
    if (m_pScreen->m_pMenuButton) {
        m_pScreen->m_pMenuButton->Pause();
        m_pScreen->m_pMenuButton->Hide();
    }
    if (owner && owner->GetLevelParent()) m_pScreen->SetParent(owner->GetLevelParent());
    m_pScreen->SetLayer(2.0f);
    m_pScreen->CreateField();
    if (g_Engine && g_Engine->m_pEntityManager) g_Engine->m_pEntityManager->Add(m_pScreen);
    if (owner) owner->SetPuzzleScreen(m_pScreen);
}

void CPuzzleParser::StartElement(const char* name, const char** atts) {
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "card") == 0) {
        // BuildPuzzle refuses a second picture by itself, but a second position would still move
        // the field, so a later card gets no reader at all.
        if (!m_bCardSeen) new CCardParser(m_pScreen, this);
        m_bCardSeen = true;
    } else if (std::strcmp(name, "help") == 0) {
        new CHelpParser(m_pScreen->m_pField, this, atts);
    }
}

void CPuzzleParser::EndElement(const char* name) { XMLParser::EndElement(name); }

CCardParser::CCardParser(CPuzzleScreen* screen, XMLParser* parent) : XMLParser(parent), m_pScreen(screen) {}

void CCardParser::StartElement(const char* name, const char** atts) { XMLParser::StartElement(name, atts); }

void CCardParser::EndElement(const char* name) {
    CPuzzleField* field = m_pScreen ? m_pScreen->PuzzleField() : nullptr;
    if (field) {
        if (std::strcmp(name, "posx") == 0) {
            // The two coordinates arrive in separate elements, so each one keeps the value the
            // other may have set.
            field->SetPos(ParseFloatText(m_pszText), field->m_fY);
        } else if (std::strcmp(name, "posy") == 0) {
            field->SetPos(field->m_fX, ParseFloatText(m_pszText));
        } else if (std::strcmp(name, "texture") == 0) {
            field->BuildPuzzle(m_pszText);
        }
    }
    // The base handler comes last, after the element's text has been used.
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
