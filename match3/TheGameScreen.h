// The game screen of a level: the panel on the left (level line, artefact,
// lives, puzzle pieces, score), the MENU button and the level clock. It holds
// the level's field and relays the field's reports to the play screen.
#pragma once

#include <string>
#include "framework/ButtonEntity.h"
#include "framework/Entity.h"
#include "match3/FieldScreen.h"

namespace CORVFramework {

class CGameData;
class CTimeIcon;

// Game screen to play screen.
class CTheGameListener {
public:
    virtual ~CTheGameListener() {}
    virtual void OnFieldClosed() {}
    virtual void OnMenuButton() {}
    virtual void OnLevelComplete() {}
    virtual void OnLifeLost(const std::string& reasonKey) { (void)reasonKey; }
    virtual void OnGameOver() {}
    virtual void OnTimeBonusDone() {}
};

class CTheGameScreen : public CEntity, public CButtonListener, public CFieldListener {
public:
    CTheGameScreen(const std::string& name, CTheGameListener* listener);
    virtual ~CTheGameScreen();

    virtual void Update(float dt) override { (void)dt; }
    virtual void Render() override;  // the panel
    // Also releases a MENU button left pressed by its hot key.
    virtual void Resume() override;
    // Creates the screen's field and holds it.
    virtual void CreateField() = 0;

    // CButtonListener
    virtual void OnButtonPressed(const std::string& name) override;
    virtual void OnButtonReleased(const std::string& name) override { (void)name; }
    virtual void OnButtonEnter(const std::string& name) override;
    virtual void OnButtonLeave(const std::string& name) override { (void)name; }

    // CFieldListener: relayed to the play screen.
    virtual void OnFieldClosed() override;
    virtual void OnFieldWon() override;
    virtual void OnFieldLost(const std::string& reasonKey) override;
    virtual void OnFieldGameOver() override;
    virtual void OnTimeBonusDone() override;

    CGameData* m_pGameData;
    CFieldScreen* m_pField;           // child; set by whoever creates the field
    CTimeIcon* m_pTimeIcon;           // child
    CButtonEntity* m_pMenuButton;     // child "MN"
    CTheGameListener* m_pListener;    // the play screen; not owned
    unsigned char m_bShowLevelInfo;   // level line and artefact on the panel
};

}  // namespace CORVFramework
