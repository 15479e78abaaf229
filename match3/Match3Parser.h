// Reader of a match-3 level file (root element `match3`). The level reader
// that dispatches on the root element makes a CMatch3Parser for it, which
// builds the game screen and its board and reads the elements inside:
//   bg, time, aimcont               background, time limit, chest bonus
//   field (x, y, cols, rows)        position and size; inside: active, path
//   unit: char texture type rate magic
//   stone: char texture key dkey content
//   help                            the level's help names
// Every stone comes before `field`; `active` before `path`. Grid rows are
// written flush left, one row per line.
//
// The board comes from CMatch3Screen::CreateReplaceField (first attribute
// exactly "replace") or CMatch3Screen::CreateClickField (anything else),
// which the two variants define beside their boards (ReplaceField.cpp,
// ClickField.cpp).
#pragma once

#include <string>
#include "framework/XMLParser.h"

namespace CORVFramework {

class CLevelOwner;
class CMatch3Field;
class CMatch3Screen;
struct SStoneRecord;
struct SUnitRecord;

// Reads the text of a grid element (`active`, `path`) for a cols x rows
// board: the character of (col, row) is number row * cols + col; '-' (no
// cell) past the end of the text.
char GridChar(const std::string& text, int cols, int rows, int col, int row);

// The `active` grid: cells, stones, crab and chest, then the borders and the fly-in.
void ApplyBoardGrid(CMatch3Field* field, const std::string& text);
// The `path` grid: the crab's letters on existing cells.
void ApplyPathGrid(CMatch3Field* field, const std::string& text);

class CMatch3Parser : public XMLParser {
public:
    // Builds the game screen (child of the owner's level parent, layer 2.0),
    // picks the music and makes the board; the owner keeps the screen.
    CMatch3Parser(CLevelOwner* owner, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CLevelOwner* m_pOwner;     // not owned
    CMatch3Screen* m_pScreen;  // owned by the entity manager
    CMatch3Field* m_pField;    // the screen's field; null when none was made
};

class CFieldParser : public XMLParser {
public:
    // x, y, columns, rows from the first four attribute values.
    CFieldParser(CMatch3Field* field, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CMatch3Field* m_pField;
};

class CUnitParser : public XMLParser {
public:
    // Appends a new unit kind to the board at once.
    CUnitParser(CMatch3Field* field, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CMatch3Field* m_pField;
    SUnitRecord* m_pRecord;  // owned by the board
};

class CStoneParser : public XMLParser {
public:
    // Appends a new stone kind to the board at once.
    CStoneParser(CMatch3Field* field, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CMatch3Field* m_pField;
    SStoneRecord* m_pRecord;  // owned by the board
};

}  // namespace CORVFramework
