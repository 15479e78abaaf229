// Readers of the locations file and the artefacts file. Element names are
// compared exactly; attribute names are never looked at, values are taken by
// position.
#pragma once

#include <memory>
#include "gamedata/GameRecords.h"
#include "framework/XMLParser.h"

namespace CORVFramework {

class CGameData;

// The locations file: hands every `location` element to a CLocationParser.
class CLocParser : public XMLParser {
public:
    explicit CLocParser(CGameData* owner);
    void StartElement(const char* name, const char** atts) override;

    CGameData* m_pOwner;
};

// One `location`: its `level` children. The location joins the owner's list
// when its element ends (this parser is then deleted).
class CLocationParser : public XMLParser {
public:
    CLocationParser(CGameData* owner, XMLParser* parent);
    ~CLocationParser() override;
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CGameData* m_pOwner;
    SLocationRecord* m_pLocation;  // owned until it is handed over
};

// The artefacts file: hands the `artefacts` element to a CArtefactParser.
class CGlobalArtefactParser : public XMLParser {
public:
    explicit CGlobalArtefactParser(CGameData* owner);
    void StartElement(const char* name, const char** atts) override;

    CGameData* m_pOwner;
};

// Inside `artefacts`: each `artefact` starts a record, each `part` a pending
// part that joins the last artefact when the next part or artefact begins or
// the `artefacts` element ends.
class CArtefactParser : public XMLParser {
public:
    CArtefactParser(CGameData* owner, XMLParser* parent);
    ~CArtefactParser() override;
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CGameData* m_pOwner;
    std::unique_ptr<SArtefactPartRecord> m_pPending;
    bool m_bInPart = false;  // inside a `part` element: its texture, x and y belong to the pending part

private:
    void CommitPart();
};

}  // namespace CORVFramework
