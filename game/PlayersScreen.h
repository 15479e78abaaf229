// The player list: the profiles in a list box, with OK to make the selected one
// current, CANCEL, RENAME, DELETE (asked first) and a link that creates a new
// one while there are fewer than four. Only the game data in memory changes;
// the player file is written with the progress and at shutdown.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/ListboxEntity.h"
#include "framework/ScreenEntity.h"
#include "game/QuestionScreen.h"

namespace CORVFramework {

class CButtonEntity;
class CRefTextEntity;
class CWindowEntity;

class CPlayersScreen : public CScreenEntity, public CButtonListener, public CQuestionListener, public CListboxListener {
public:
    static constexpr int kMaxPlayers = 4;
    static constexpr DWORD kSelectionColor = 0x96823C14;

    explicit CPlayersScreen(const std::string& name);
    ~CPlayersScreen() override;

    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    void OnButtonPressed(const std::string& name) override;
    void OnButtonReleased(const std::string& name) override { (void)name; }
    void OnButtonEnter(const std::string& name) override;
    void OnButtonLeave(const std::string& name) override { (void)name; }

    void OnTextAnswer(const std::string& key, const std::string& text) override;
    void OnAnswer(const std::string& key, bool yes) override;

    // The list box has moved the selection already.
    void OnListboxClick(const std::string& listboxName, const std::string& value) override;

    // The text of the selected row; "" without a selection.
    std::string SelectedName() const;

    CWindowEntity* m_pWindow;
    CRefTextEntity* m_pCreateLink;  // "NP"
    CButtonEntity* m_pOkButton;     // "OK"
    CButtonEntity* m_pCancelButton; // "CL"
    CButtonEntity* m_pRenameButton; // "RN"
    CButtonEntity* m_pDeleteButton; // "DL"
    CListboxEntity* m_pList;        // "PL": one row per player, text = name

private:
    void Close();
};

}  // namespace CORVFramework
