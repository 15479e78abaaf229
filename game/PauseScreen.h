// Stops play until a key or mouse button is pressed: "PAUSE" over the level.
// Pushed on the screen stack, so the play screen below freezes.
#pragma once

#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CPauseScreen : public CScreenEntity {
public:
    CPauseScreen();
    // Any key or button pressed while this is the top screen closes it.
    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;  // also when it leaves the stack: it acts once

    unsigned char m_bCovered;
};

}  // namespace CORVFramework
