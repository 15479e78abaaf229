// Reader of a picture-puzzle level file (root element `puzzle`):
//   card: posx, posy, texture     where the top-left tile's centre lies, and the picture
//   help                          the level's help names
// The picture is 320 by 576 pixels; its tiles cover (posx - 32, posy - 32) to
// (posx + 288, posy + 544) and its preview is centred at (posx - 285, posy + 110).
// A file holds one card; a second one is passed over.
#pragma once

#include "framework/XMLParser.h"

namespace CORVFramework {

class CLevelOwner;
class CPuzzleScreen;

class CPuzzleParser : public XMLParser {
public:
    // Builds the puzzle screen (child of the owner's level parent, layer 2.0,
    // its clock and MENU button paused and hidden) with its field, and hands it
    // to the owner as the puzzle screen; the level's own game screen stays.
    CPuzzleParser(CLevelOwner* owner, XMLParser* parent, const char** atts);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CLevelOwner* m_pOwner;     // not owned
    CPuzzleScreen* m_pScreen;  // owned by the entity manager
    bool m_bCardSeen;
};

class CCardParser : public XMLParser {
public:
    CCardParser(CPuzzleScreen* screen, XMLParser* parent);
    void StartElement(const char* name, const char** atts) override;
    void EndElement(const char* name) override;

    CPuzzleScreen* m_pScreen;  // not owned
};

}  // namespace CORVFramework
