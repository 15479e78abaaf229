// The play screen of a running game: plays the levels of the current map stop
// one after the other, announces each with a title, reacts to the field's
// reports (won, life lost, game over, time bonus done, closed), saves the
// progress after every won level, runs a puzzle mini-level over the paused
// level once enough puzzle pieces are gathered, and returns to the map or the
// main menu. There is at most one; CGameData::m_pPlayScreen points to it for
// its whole life. Made by the map (PLAY) and the main menu (continue) as
// "PlayScreen" at layer 1.0.
#pragma once

#include <string>
#include "framework/ScreenEntity.h"
#include "framework/Timer.h"
#include "game/QuestionScreen.h"
#include "match3/LevelOwner.h"
#include "match3/TheGameScreen.h"

namespace CORVFramework {

class CFieldScreen;
class CPlayBGScreen;

// What to do when the running field reports that it has closed.
enum {
    PENDING_NONE = 0,
    PENDING_EXIT = 1,          // leave for the main menu
    PENDING_TIME_BONUS = 2,    // the time bonus is still being counted
    PENDING_NEXT_LEVEL = 3,    // next level, or the map after the stop's last
    PENDING_PUZZLE_DONE = 4,   // drop the puzzle, bring the main field back
    PENDING_RETRY = 5,         // reload the same level
    PENDING_GAME_OVER = 6,     // drop the saved field, then as PENDING_EXIT
};

// The play screen's timers (each fires event 101, some also 102).
enum {
    PLAY_TIMER_LEVEL_START = 1,  // title "LEVEL" / field starts
    PLAY_TIMER_NEXT_LEVEL = 2,   // next level's title or the map / next level loaded
    PLAY_TIMER_PUZZLE = 3,       // title "MAGICUP" / puzzle loaded
    PLAY_TIMER_TIME_BONUS = 4,   // the time-bonus count starts
    PLAY_TIMER_GAME_OVER = 5,    // high score, new run, field closes
};

class CPlayScreen : public CScreenEntity, public CTheGameListener, public CQuestionListener, public CTimerListener,
                    public CLevelOwner {
public:
    explicit CPlayScreen(const std::string& name);
    ~CPlayScreen() override;

    // Puzzle readiness, the pause keys.
    void Update(float dt) override;
    void Render() override {}
    void OnActivate() override;
    void OnDeactivate() override;

    // Reads a level file; the parser of its root element builds the game screen.
    bool LoadLevel(const std::string& path);
    // The play background's sprite; nothing without a background.
    void SetBackgroundName(const std::string& sprite) override;
    // The running main field into the current player's saved field.
    void StoreField();
    // What leaving now keeps for "continue": the running field, or, while a
    // won level waits for the next one or a lost life for the retry, that
    // start (the level afresh; nothing after a stop's last level, which is
    // then finished). Leaves the pending code at PENDING_EXIT in those cases.
    void StoreForLeaving();
    // Fades the main field out and loads the ready puzzle's mini-level.
    void StartPuzzle();
    // Rebuilds the current player's saved field (kind and record) and drops it.
    void ResumeField();

    // CTheGameListener
    void OnFieldClosed() override;
    void OnMenuButton() override;
    void OnLevelComplete() override;
    void OnLifeLost(const std::string& reasonKey) override;
    void OnGameOver() override;
    void OnTimeBonusDone() override;

    // The in-game menu's EXIT answers ("MENU", yes).
    void OnTextAnswer(const std::string& key, const std::string& text) override { (void)key; (void)text; }
    void OnAnswer(const std::string& key, bool yes) override;

    // CTimerListener
    void OnTimer(int timerId, int eventId) override;

    // CLevelOwner
    CEntity* GetLevelParent() override { return this; }
    CTheGameListener* GetLevelListener() override { return this; }
    void SetGameScreen(CTheGameScreen* screen) override
    {
        m_pGameScreen = screen;
        m_bLevelBuilt = 1;
    }
    void SetPuzzleScreen(CTheGameScreen* screen) override
    {
        m_pPuzzleScreen = screen;
        m_bLevelBuilt = 1;
    }

    // The field of the level's game screen, and that of a running puzzle (null when none).
    CFieldScreen* GetMainField() const;
    CFieldScreen* GetPuzzleField() const;

    int m_nPending;
    CTimer* m_pTimer;                  // the play-screen timer that runs now; child, not owned
    unsigned char m_bCovered;          // another screen is above this one
    unsigned char m_bPuzzleRunning;    // a puzzle mini-level is starting or running
    unsigned char m_bPuzzleHintShown;  // the hint for a ready puzzle has been opened
    CPlayBGScreen* m_pBackground;      // separate screen, killed (and forgotten) when the play screen leaves
    CTheGameScreen* m_pGameScreen;     // child; the level's game screen
    CTheGameScreen* m_pPuzzleScreen;   // child; the running puzzle mini-level
    unsigned char m_bClosing;          // the running field was asked to close and has not reported yet
    unsigned char m_bGameOver;         // game over reported: leaving can only end it sooner
    unsigned char m_bLeaving;          // on the way out to the menu or the map
    unsigned char m_bPuzzleUnavailable;  // the ready puzzle's level built nothing: not offered again here
    unsigned char m_bLevelBuilt;       // the level file being read has built a game screen
    unsigned char m_bResumeFailed;     // the saved field could not be rebuilt: leave at the first frame
    unsigned char m_bLevelAdvanced;    // the won level's stop has moved on to its next level (not yet loaded)

private:
    CTimer* StartTimer(int id, float first, float second);
    void StopTimer();
    void ShowTitle(const std::string& text, int mode);
    std::string TitleText(const char* key) const;
    void PlaySound(const char* name);
    void PlayLevelMusic();  // one of the three level tracks at random
    void CloseField(CFieldScreen* field);
    void DropGameScreen();
    void CancelPuzzleLeadIn();
    void FinishGameOver();
    void Leave();
    void StartCurrentLevel();
    void FinishStop();  // the stop's last level is won: the player moves on, and is saved
};

}  // namespace CORVFramework
