// The game's application object: the one engine object of the program, set up
// with the game's title, version, window, icon and resource script. Its start-up
// loads the game data files, registers every sound and music track by name and
// opens the load screen; it draws the frame-rate line and guards the closing of
// the window with a question.
#pragma once

#include "framework/Engine.h"
#include "game/QuestionScreen.h"

namespace CORVFramework {

class CGameData;

// Final: the engine part's destructor is not virtual, so the application object
// is always deleted through its own type.
class CGameApp final : public CEngine, public CQuestionListener {
public:
    CGameApp();
    ~CGameApp();

    bool Init();
    void Shutdown();

    bool OnFrame(float dt) override;
    bool OnRender() override;
    bool OnExit() override;
    void OnAnswer(const std::string& key, bool yes) override;

    CGameData* m_pGameData;
};

// Registers the 4 music tracks and 33 sounds of the game, in table order.
void RegisterGameAudio(CAudioManager* audio);

}  // namespace CORVFramework
