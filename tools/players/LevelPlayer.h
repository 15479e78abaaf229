// The greedy players of the level kinds, shared by the level checker and the
// bot. A player looks at a running field and answers with mouse steps, which
// the caller feeds into the engine's event queue; it never touches the field.
//
// Players are pluggable: one source file per field kind registers a factory
// with CPlayerRegistration (SwapPlayer.cpp for the swap board, ClickPlayer.cpp
// for the click board, BricksPlayer.cpp, HiddenPlayer.cpp, PuzzlePlayer.cpp).
// The registrations are static objects: a program links this library whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CORVFramework {
class CFieldScreen;
}

namespace players {

// One step of mouse input, made through the engine's event queue in one frame.
struct SMouseStep {
    float x, y;
    int button;  // -1 only move, 1 button down, 0 button up
    bool right = false;  // the right button instead of the left one
};

// A player looks at the running field and answers with the mouse steps of
// its next move (empty: nothing to do this frame). It is asked only while the
// field plays and no window covers it, and not before its last steps are made.
class CLevelPlayer {
public:
    virtual ~CLevelPlayer() {}
    virtual std::vector<SMouseStep> NextMove(CORVFramework::CFieldScreen* field, float dt) = 0;
    // Moves made so far (as the player counts them).
    virtual int Moves() const = 0;
    // What is left to do on the field, for the report of a level that was not won.
    virtual std::string Describe(CORVFramework::CFieldScreen* field) { (void)field; return std::string(); }
};

typedef std::function<CLevelPlayer*()> PlayerFactory;

// Registers the player of a field kind (FIELD_REPLACE, FIELD_CLICK, ...).
struct CPlayerRegistration {
    CPlayerRegistration(int fieldKind, const char* name, PlayerFactory factory);
};
// A new player for the kind, or null when none is registered.
CLevelPlayer* MakePlayer(int fieldKind);
// The registered name of the kind's player ("swap", "click", ...), "" when none.
std::string PlayerName(int fieldKind);

}  // namespace players
