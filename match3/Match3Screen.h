// The game screen of both match-3 board variants.
#pragma once

#include "match3/TheGameScreen.h"

namespace CORVFramework {

class CMatch3Screen : public CTheGameScreen {
public:
    explicit CMatch3Screen(CTheGameListener* listener) : CTheGameScreen("Match3Screen", listener) {}

    // The board comes from CreateReplaceField or CreateClickField instead.
    virtual void CreateField() override {}

    // Make the swap board ("ReplaceField") or the click board ("ClickField") the
    // screen's field: a child of the screen at layer 3, handed to the entity
    // manager and kept in m_pField. Defined with the boards.
    void CreateReplaceField();
    void CreateClickField();
};

}  // namespace CORVFramework
