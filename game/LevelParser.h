// Reader of a level file: the root element names the level's kind, and the
// reader of that kind builds the game screen and its field for the play
// screen. Names are compared exactly ("Match3" is no level). An element that
// lies outside a known one is looked at too, so a file whose root is unknown
// but holds a known element builds that element's level.
#pragma once

#include "framework/XMLParser.h"

namespace CORVFramework {

class CLevelOwner;

// Makes the reader of one level kind; it installs itself as the sub-parser of
// `parent` for the element's contents and builds the game screen for `owner`.
typedef void (*LevelReaderMaker)(CLevelOwner* owner, XMLParser* parent, const char** atts);

struct SLevelKind {
    const char* root;  // root element name
    LevelReaderMaker make;
};

// The known level kinds, in the order their names are tested; ends with a null root.
extern const SLevelKind g_LevelKinds[];

class CLevelParser : public XMLParser {
public:
    explicit CLevelParser(CLevelOwner* owner);
    void StartElement(const char* name, const char** atts) override;

    CLevelOwner* m_pOwner;  // the play screen; not owned
};

}  // namespace CORVFramework
