/*
 * Builds a match-3 screen and its board from a level's XML while the elements arrive. The root
 * parser creates the screen and field in its constructor and hands the same field pointer to a
 * child parser for each nested element. Attributes are read when an element opens, its text when
 * it closes. Unit and stone records join the board's lists at once and are filled in afterwards,
 * while the two grid texts go through GridChar to become cells, stones and path letters. Order
 * matters: the board size must be set before a grid is read, and cells must exist before the path.
 */
#include "match3/Match3Parser.h"

#include <cstdlib>
#include <cstring>
#include "framework/AudioManager.h"
#include "match3/BoardAnim.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/HelpParser.h"
#include "match3/LevelOwner.h"
#include "match3/Match3Field.h"
#include "match3/Match3Screen.h"
#include "gamedata/TextNumbers.h"

namespace CORVFramework {

char GridChar(const std::string& text, int cols, int rows, int col, int row)
{
    // The column has to be checked on its own: on a board 8 wide, (8, 0) would otherwise give
    // index 8, which is the first character of the next row.
    if (col < 0 || row < 0 || col >= cols || row >= rows)
        return '-';
    // The index leaves no room for line ends, so the text must come without them. With 8 columns,
    // (3, 2) is character 19.
    size_t index = size_t(row) * size_t(cols) + size_t(col);
    return index < text.size() ? text[index] : '-';
}

// Reads '-' as no cell, '0' as a bare cell, 'K' as the crab, 'T' as the chest, and anything else
// as the code of a stone. On a 3 x 2 board "-0AK0T" gives a gap, a bare cell and stone A, then the
// crab, a bare cell and the chest.
void ApplyBoardGrid(CMatch3Field* field, const std::string& text)
{
    if (!field)
        return;
    const int cols = field->Cols(), rows = field->Rows();
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            char ch = GridChar(text, cols, rows, col, row);
            if (ch == '-')
                continue;
            // The cell comes first for each of these characters, so stones, chest and crab are
            // placed on a cell that has already been added.
            field->AddCell(col, row);
            if (ch != '0' && ch != 'K' && ch != 'T')
                field->AddStone(col, row, ch);
            if (ch == 'T')
                field->AddChest(col, row);
            if (ch == 'K')
                field->AddCrab(col, row);
        }
    }
    // Runs after both loops, when the shape of the board is complete; the intro then starts on the
    // full set of cells.
    field->AddCellBorders();
    field->StartCellIntro();
}

void ApplyPathGrid(CMatch3Field* field, const std::string& text)
{
    if (!field)
        return;
    const int cols = field->Cols(), rows = field->Rows();
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            char ch = GridChar(text, cols, rows, col, row);
            if (ch == '-')
                continue;
            // A letter over a gap is dropped. If this ran before the board grid, no cell would be
            // found and the whole path would be lost.
            if (CCellEntity* cell = field->GetCell(col, row))
                cell->m_cPath = ch;
        }
}

// ---------------------------------------------------------------------------
// CMatch3Parser

CMatch3Parser::CMatch3Parser(CLevelOwner* owner, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pOwner(owner), m_pScreen(nullptr), m_pField(nullptr)
{
    // The owner may be null: the screen then has no listener and no parent, and is not handed to
    // anyone.
    m_pScreen = new CMatch3Screen(owner ? owner->GetLevelListener() : nullptr);
    static const char* const kTracks[3] = {"Track01", "Track02", "Track03"};
    int r = std::rand() % 3;
    if (g_Engine && g_Engine->m_pAudioManager)
        g_Engine->m_pAudioManager->PlayMusic(kTracks[r]);
    if (owner && owner->GetLevelParent())
        m_pScreen->SetParent(owner->GetLevelParent());
    m_pScreen->SetLayer(2.0f);
    m_pScreen->CreateField();
    // Attributes come as name and value pairs ending in null, so atts[1] is the first value. The
    // attribute's name is not looked at, and a missing one leads to the click board.
    bool replace = atts && atts[0] && atts[1] && std::strcmp(atts[1], "replace") == 0;
    if (replace)
        m_pScreen->CreateReplaceField();
    else
        m_pScreen->CreateClickField();
    board::AddToManager(m_pScreen);
    if (owner)
        owner->SetGameScreen(m_pScreen);
    // The cast gives null when the screen has no field of this type. The field, unit and stone
    // parsers accept that and read their elements without effect.
    m_pField = dynamic_cast<CMatch3Field*>(m_pScreen->m_pField);
}

void CMatch3Parser::StartElement(const char* name, const char** atts)
{
    // The children are not stored here; each is tied to this parser by the parent pointer it
    // receives. Names without a branch, such as bg and time, are dealt with in EndElement, when
    // their text is complete.
    XMLParser::StartElement(name, atts);
    if (std::strcmp(name, "field") == 0)
        new CFieldParser(m_pField, this, atts);
    else if (std::strcmp(name, "unit") == 0)
        new CUnitParser(m_pField, this, atts);
    else if (std::strcmp(name, "stone") == 0)
        new CStoneParser(m_pField, this, atts);
    else if (std::strcmp(name, "help") == 0)
        new CHelpParser(m_pField, this, atts);
}

void CMatch3Parser::EndElement(const char* name)
{
    if (std::strcmp(name, "bg") == 0) {
        if (m_pOwner)
            m_pOwner->SetBackgroundName(m_pszText);
    } else if (std::strcmp(name, "time") == 0) {
        if (m_pField)
            m_pField->SetTimeLimit(ParseFloatText(m_pszText));
    } else if (std::strcmp(name, "aimcont") == 0) {
        if (m_pField)
            m_pField->m_nChestBonus = CFieldScreen::BonusKindFromName(m_pszText);
    }
    // The base call comes last because the branches above still need m_pszText.
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CFieldParser

CFieldParser::CFieldParser(CMatch3Field* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field)
{
    // Values are taken by position, not by name, and missing ones stay 0. For x="40" y="60"
    // cols="8" rows="9" the values sit at atts[1], [3], [5] and [7], giving position (40, 60) and
    // an 8 by 9 board.
    float v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && atts && atts[2 * i] && atts[2 * i + 1]; ++i)
        v[i] = ParseFloatText(atts[2 * i + 1]);
    if (!m_pField)
        return;
    m_pField->SetPos(v[0], v[1]);
    // The size must be known before the nested grids close, since both loop over Cols() and
    // Rows().
    m_pField->SetBoardSize(v[2], v[3]);
}

void CFieldParser::StartElement(const char* name, const char** atts)
{
    XMLParser::StartElement(name, atts);
}

void CFieldParser::EndElement(const char* name)
{
    if (std::strcmp(name, "active") == 0)
        ApplyBoardGrid(m_pField, m_pszText);
    else if (std::strcmp(name, "path") == 0)
        ApplyPathGrid(m_pField, m_pszText);
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CUnitParser

CUnitParser::CUnitParser(CMatch3Field* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field), m_pRecord(nullptr)
{
    (void)atts;
    // The record is in the board's list before its contents are read, so its fields are complete
    // only once the element has ended. Without a board there is no record, and EndElement skips
    // the values.
    if (m_pField) {
        m_pRecord = new SUnitRecord;
        m_pField->m_Units.push_back(m_pRecord);
    }
}

void CUnitParser::StartElement(const char* name, const char** atts)
{
    XMLParser::StartElement(name, atts);
}

void CUnitParser::EndElement(const char* name)
{
    if (m_pRecord) {
        // Only the first character counts; it is the letter by which the grid or a tile names this
        // kind.
        if (std::strcmp(name, "char") == 0)
            m_pRecord->code = m_pszText[0];
        else if (std::strcmp(name, "texture") == 0)
            CopyToField(m_pRecord->texture, sizeof(m_pRecord->texture), m_pszText);
        else if (std::strcmp(name, "type") == 0)
            CopyToField(m_pRecord->type, sizeof(m_pRecord->type), m_pszText);
        else if (std::strcmp(name, "rate") == 0)
            m_pRecord->rate = ParseFloatText(m_pszText);
        else if (std::strcmp(name, "magic") == 0)
            m_pRecord->magic = ParseIntText(m_pszText);
    }
    XMLParser::EndElement(name);
}

// ---------------------------------------------------------------------------
// CStoneParser

CStoneParser::CStoneParser(CMatch3Field* field, XMLParser* parent, const char** atts)
    : XMLParser(parent), m_pField(field), m_pRecord(nullptr)
{
    (void)atts;
    if (m_pField) {
        m_pRecord = new SStoneRecord;
        // The board keeps the record after this parser is done; m_pRecord is just a way to fill it
        // in.
        m_pField->m_StoneKinds.push_back(m_pRecord);
    }
}

void CStoneParser::StartElement(const char* name, const char** atts)
{
    XMLParser::StartElement(name, atts);
}

void CStoneParser::EndElement(const char* name)
{
    if (m_pRecord) {
        if (std::strcmp(name, "char") == 0) {
            m_pRecord->code = m_pszText[0];
        } else if (std::strcmp(name, "texture") == 0) {
            CopyToField(m_pRecord->texture, sizeof(m_pRecord->texture), m_pszText);
        } else if (std::strcmp(name, "key") == 0) {
            m_pRecord->lockKey = m_pszText[0];
        } else if (std::strcmp(name, "dkey") == 0) {
            // Both key and dkey store the locked tile's letter in the same field; dkey also asks
            // for the second chain. With "A" the result is lockKey 'A' and doubleLock 1.
            m_pRecord->lockKey = m_pszText[0];
            m_pRecord->doubleLock = 1;
        } else if (std::strcmp(name, "content") == 0) {
            m_pRecord->bonus = CFieldScreen::BonusKindFromName(m_pszText);
        }
    }
    XMLParser::EndElement(name);
}

}  // namespace CORVFramework
