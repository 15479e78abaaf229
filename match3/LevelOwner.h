// What a level reader needs from the screen that will run the level: the
// entity the game screen hangs under, the listener of the game screen, the
// play background, and the slots that keep the game screen and the puzzle's. The play screen
// implements it; tests implement it with a stand-in.
#pragma once

#include <string>

namespace CORVFramework {

class CEntity;
class CTheGameListener;
class CTheGameScreen;

class CLevelOwner {
public:
    virtual ~CLevelOwner() {}
    // Parent of the game screen the reader builds.
    virtual CEntity* GetLevelParent() = 0;
    // The game screen's listener (level complete, life lost, ...).
    virtual CTheGameListener* GetLevelListener() = 0;
    // The `bg` element: a sprite name for the play background.
    virtual void SetBackgroundName(const std::string& name) = 0;
    // The game screen the reader built; the owner keeps it.
    virtual void SetGameScreen(CTheGameScreen* screen) = 0;
    // The game screen of a puzzle mini-level, kept apart from the level's own
    // game screen, which stays as it is.
    virtual void SetPuzzleScreen(CTheGameScreen* screen) { (void)screen; }
};

}  // namespace CORVFramework
