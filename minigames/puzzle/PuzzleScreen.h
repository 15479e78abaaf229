// The game screen of a picture puzzle: no panel of its own (the level's game
// screen underneath keeps showing its panel), and a puzzle field.
#pragma once

#include "match3/TheGameScreen.h"

namespace CORVFramework {

class CPuzzleField;

class CPuzzleScreen : public CTheGameScreen {
public:
    explicit CPuzzleScreen(CTheGameListener* listener) : CTheGameScreen("PuzzleScreen", listener) {}

    void Render() override {}
    // Only the screen runs on: its MENU button stays paused, as the level reader
    // left it (a hidden button would still answer its hot key).
    void Resume() override { m_bPaused = 0; }
    // Makes the "PuzzleField", a child at layer 3, kept as the screen's field.
    void CreateField() override;

    CPuzzleField* PuzzleField();
};

}  // namespace CORVFramework
