// Reader of a hidden-object level file (root element `hidden`). The level
// reader that dispatches on the root element makes a CHiddenParser for it,
// which builds the game screen and its field and reads the elements inside:
//   bg                               the site's landscape sprite (the first counts)
//   time                             time limit in seconds
//   unit: char name texture type     an object kind (every unit comes before `field`)
//   field (x, y)                     the field's position; inside it the objects:
//     object: char posx posy posz scx scy
//   target                           a line of the list: an object name (after `field`)
//   help                             the level's help names
#pragma once

#include "framework/XMLParser.h"

namespace CORVFramework {

class CHiddenField;
class CHiddenScreen;
class CLevelOwner;
struct SHiddenUnitRecord;

class CHiddenParser : public XMLParser {
public:
    // Builds the game screen (child of the owner's level parent, layer 2.0),
    // starts the music and makes the field; the owner keeps the screen.
    CHiddenParser(CLevelOwner* owner, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CLevelOwner* m_pOwner;      // not owned
    CHiddenScreen* m_pScreen;   // owned by the entity manager
    CHiddenField* m_pField;     // the screen's field
};

class CHFieldParser : public XMLParser {
public:
    // The first attribute value is the field's x, the second its y.
    CHFieldParser(CHiddenScreen* screen, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;

    CHiddenScreen* m_pScreen;
};

class CHUnitParser : public XMLParser {
public:
    // Appends a new object kind to the field at once.
    CHUnitParser(CHiddenScreen* screen, XMLParser* parent, const char** atts);
    void EndElement(const char* name) override;

    CHiddenScreen* m_pScreen;
    SHiddenUnitRecord* m_pRecord;  // owned by the field
};

class CHObjectParser : public XMLParser {
public:
    CHObjectParser(CHiddenScreen* screen, XMLParser* parent, const char** atts);
    // The object is made when its element ends and this reader is released.
    ~CHObjectParser() override;
    void EndElement(const char* name) override;

    CHiddenScreen* m_pScreen;
    char m_cUnit;
    float m_fX, m_fY, m_fDepth;
    float m_fScaleX, m_fScaleY;
};

}  // namespace CORVFramework
