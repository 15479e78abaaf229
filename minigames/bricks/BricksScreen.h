// The game screen of a bricks level: the panel and clock of every level, over
// a bricks field.
#pragma once

#include "match3/TheGameScreen.h"

namespace CORVFramework {

class CBricksField;

class CBricksScreen : public CTheGameScreen {
public:
    explicit CBricksScreen(CTheGameListener* listener) : CTheGameScreen("BricksScreen", listener) {}

    // The field "BricksField": a child of the screen at layer 3, handed to the
    // entity manager and kept in m_pField.
    void CreateField() override;
    // The screen's field as the bricks field it is (null before CreateField or after it closed).
    CBricksField* Field() const;
};

}  // namespace CORVFramework
