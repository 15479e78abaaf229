// Reader of a bricks level file (root element `bricks`). The level reader that
// dispatches on the root element makes a CBricksParser for it, which builds
// the game screen and its field and reads the elements inside:
//   bg, time                  background sprite, time limit in seconds
//   unit: char texture type   a unit kind (every unit comes before `field`)
//   field (x, y)              the field's position; inside it the bricks:
//     brick: char posx posy posz content
//   help                      the level's help names
// A brick takes its picture from the first unit with its letter; its depth
// (posz) is its layer in the stack, higher on top.
#pragma once

#include "framework/XMLParser.h"

namespace CORVFramework {

class CBricksField;
class CBricksScreen;
class CLevelOwner;
struct SBricksUnitRecord;

class CBricksParser : public XMLParser {
public:
    // Builds the game screen (child of the owner's level parent, layer 2.0),
    // picks the music and makes the field; the owner keeps the screen.
    CBricksParser(CLevelOwner* owner, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CLevelOwner* m_pOwner;      // not owned
    CBricksScreen* m_pScreen;   // owned by the entity manager
    CBricksField* m_pField;     // the screen's field
};

class CBFieldParser : public XMLParser {
public:
    // The first attribute value is the field's x, the second its y.
    CBFieldParser(CBricksField* field, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;

    CBricksField* m_pField;
};

class CBUnitParser : public XMLParser {
public:
    // Appends a new unit kind to the field at once.
    CBUnitParser(CBricksField* field, XMLParser* parent, const char** atts);
    void EndElement(const char* name) override;

    CBricksField* m_pField;
    SBricksUnitRecord* m_pRecord;  // owned by the field
};

class CBrickParser : public XMLParser {
public:
    CBrickParser(CBricksField* field, XMLParser* parent, const char** atts);
    // The brick is made when its element ends and this reader is released.
    ~CBrickParser() override;
    void EndElement(const char* name) override;

    CBricksField* m_pField;
    int m_nUnit;
    float m_fX, m_fY, m_fDepth;
    int m_nContent;
};

}  // namespace CORVFramework
