// The end of the run: the castle's landscape under scrolling credit lines. Once
// it has faded in, a score that reaches the high-score table is entered and the
// table shown; a key then leads back to a new map.
#pragma once

#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CVictoryScreen : public CScreenEntity {
public:
    static constexpr float kScrollStart = 370.0f;
    static constexpr float kScrollEnd = -1200.0f;
    static constexpr float kScrollSpeed = 30.0f;  // pixels per second

    // The map creates it with layer 2.0 after the victory message and adds it.
    CVictoryScreen();
    ~CVictoryScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    BYTE m_bCovered;       // another screen lies above, or this one has left the stack
    BYTE m_bScoreEntered;  // the run's score went into the table
    BYTE m_bScoreChecked;  // the entry has been tested once (the screen had faded in)
    float m_fScroll;       // vertical position of the credits
};

}  // namespace CORVFramework
