#include "Match3Parser.h"

#include "FieldRecords.h"

namespace CORVFramework {

char GridChar(const std::string&, int, int, int, int) { return '-'; }
void ApplyBoardGrid(CMatch3Field*, const std::string&) {}
void ApplyPathGrid(CMatch3Field*, const std::string&) {}

CMatch3Parser::CMatch3Parser(CLevelOwner* owner, XMLParser* parent, const char**)
    : XMLParser(parent), m_pOwner(owner), m_pScreen(nullptr), m_pField(nullptr) {}
void CMatch3Parser::StartElement(const char* n, const char** a) { XMLParser::StartElement(n, a); }
void CMatch3Parser::EndElement(const char* n) { XMLParser::EndElement(n); }

CFieldParser::CFieldParser(CMatch3Field* f, XMLParser* p, const char**) : XMLParser(p), m_pField(f) {}
void CFieldParser::StartElement(const char* n, const char** a) { XMLParser::StartElement(n, a); }
void CFieldParser::EndElement(const char* n) { XMLParser::EndElement(n); }

CUnitParser::CUnitParser(CMatch3Field* f, XMLParser* p, const char**) : XMLParser(p), m_pField(f), m_pRecord(nullptr) {}
void CUnitParser::StartElement(const char* n, const char** a) { XMLParser::StartElement(n, a); }
void CUnitParser::EndElement(const char* n) { XMLParser::EndElement(n); }

CStoneParser::CStoneParser(CMatch3Field* f, XMLParser* p, const char**) : XMLParser(p), m_pField(f), m_pRecord(nullptr) {}
void CStoneParser::StartElement(const char* n, const char** a) { XMLParser::StartElement(n, a); }
void CStoneParser::EndElement(const char* n) { XMLParser::EndElement(n); }

}  // namespace CORVFramework
