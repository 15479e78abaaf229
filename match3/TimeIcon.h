// The level clock on the panel: a bar that drains with the play time, turns
// from white to red as it empties, and blinks when little time is left.
#pragma once

#include "framework/Entity.h"

namespace CORVFramework {

class CTheGameScreen;

class CTimeIcon : public CEntity {
public:
    explicit CTimeIcon(CTheGameScreen* owner);

    virtual void Update(float dt) override;
    virtual void Render() override;

    // Width of the bar for a limit, an elapsed time and a clock offset (1..126).
    static float ComputeFill(float limit, float elapsed, float offset);

    CTheGameScreen* m_pOwner;  // the game screen whose field the clock shows
    float m_fFill;             // visible width of the bar in pixels; 0 without a field
    float m_fBlinkTime;
    unsigned char m_bBright;
};

}  // namespace CORVFramework
