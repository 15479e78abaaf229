// The game screen of a hidden-object level: no panel, the clock and the MENU
// button at the top, the site's landscape under everything, and the field
// whose objects lie on that landscape.
#pragma once

#include "match3/TheGameScreen.h"

namespace CORVFramework {

class CHiddenField;

class CHiddenScreen : public CTheGameScreen {
public:
    explicit CHiddenScreen(CTheGameListener* listener);

    void Render() override {}
    // The field "HiddenField": a child of the screen at layer 3, handed to the
    // entity manager and kept in m_pField.
    void CreateField() override;
    // The screen's field as the hidden-object field it is (null before
    // CreateField or after it closed).
    CHiddenField* GetField() const;

    // Makes the landscape of a site (1..5; any other kind is site 1) once: a
    // child of the screen at depth -1, alpha 1, handed to the entity manager.
    // False when there already is one or nothing can make it.
    bool MakeLandscape(int kind);
    // The site of a landscape sprite name ("LSNeptune" 1 .. "LSCastle" 5); 0 for others.
    static int LandscapeKind(const char* sprite);

    CEntity* m_pLandscape;   // child; null until made
    int m_nLandscapeKind;    // 1..5; 0 while there is none
};

}  // namespace CORVFramework
