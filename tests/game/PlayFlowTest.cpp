// The level cycle of the play screen as a player lives it, over tiny levels:
// the start, a win with its time bonus and saves, the next level and the map,
// a lost life and its retry, game over, leaving through the in-game menu, and
// the cases where those meet.
#include "PlayTestEnv.h"
#include "framework/Timer.h"
#include "game/PauseScreen.h"
#include "game/PlayBGScreen.h"
#include "game/PlayMenuScreen.h"
#include "game/QuestionScreen.h"
#include "gamedata/FieldRecords.h"
#include "match3/HintScreen.h"
#include "match3/Match3Field.h"

using namespace playtest;

namespace {

// Where the in-game menu's buttons are on the screen.
const float kMenuX = 400.0f;
const float kResumeY = 230.0f, kExitY = 370.0f;

// The fixture behind these tests. A test builds its levels, stores the screen it opened in play,
// and the helpers then work through that pointer. PuzzleFlow and CloseTiming extend it.
class PlayFlow : public PlayEnv {
protected:
    // Looks the field up afresh on each call, because the play screen swaps its game screen
    // between levels and retries. It gives null before play is set and also between one level's
    // closing and the next one's start, so test the result before using it there.
    CFieldScreen* Field() const { return play ? play->GetMainField() : nullptr; }
    // Until the level-start wait is over and the field plays.
    void StartPlaying()
    {
        // RunUntil's result is read as the seconds waited, and a value not above zero counts as a
        // failure. A fatal assertion here returns from this helper alone; the calling test carries
        // on. The timer must be gone as well as the pause, or the level-start wait would still be
        // pending.
        ASSERT_GT(RunUntil([&] { return Field() && !Field()->m_bPaused && !play->m_pTimer; }), 0.0f);
    }
    // The in-game menu through Escape, then EXIT clicked.
    void LeaveThroughMenu()
    {
        // Works with or without a field on the screen, so tests can also leave between two levels.
        KeyStroke(HGEK_ESCAPE);
        ASSERT_NE(Find("MENU"), nullptr);
        Run(0.6f);  // faded in
        ClickAt(kMenuX, kExitY);
    }
    // Either flag counts as leaving: the screen may be dead at once or still fading out.
    bool Gone() const { return play->m_bDead || play->m_bDieAfterFade; }
    // The high-score table over the dead field waits for the player; it closes with Escape.
    void CloseScores()
    {
        // Does nothing when the score did not make the table, so callers need not know whether it
        // opened.
        if (Find("ScoresScreen")) {
            Run(0.6f);
            KeyStroke(HGEK_ESCAPE);
        }
    }

    // Tests that call TearDown and SetUp per case leave the previous case's value here until the
    // screen is opened again, so use no helper in between.
    CPlayScreen* play = nullptr;
};

TEST_F(PlayFlow, FreshStartWaitsForTheTitleThenOpensTheField)
{
    // The second argument is the time limit in seconds. With true as the first, the level goes on
    // until it is lost on time; with false it is won on its first playing frame.
    AddLevel("Reef 1", ClickLevel(true, 30));
    UseSounds({"FldOpen"});
    play = Open();
    ASSERT_NE(Field(), nullptr);
    // The field is already visible but stands still while the title is awaited.
    EXPECT_TRUE(Field()->m_bPaused);
    EXPECT_FALSE(Field()->IsHiddenRecursive());
    EXPECT_EQ(data->m_pPlayScreen, play);
    EXPECT_EQ(em->m_Screens.back(), play);
    ASSERT_NE(play->m_pBackground, nullptr);
    EXPECT_EQ(play->m_pBackground->m_sSprite, "BgReef");

    const float title = RunUntil([&] { return !LastTitle(play).empty(); });
    // Times are checked to within two frames, since a wait can end only on a frame boundary.
    EXPECT_NEAR(title, 1.0f, 2 * kStep);
    EXPECT_EQ(LastTitle(play), "Level Reef 1");
    EXPECT_TRUE(Field()->m_bPaused);
    EXPECT_FALSE(Playing("FldOpen"));

    const float open = RunUntil([&] { return !Field()->m_bPaused; });
    // RunUntil counts from its own call, so the two waits are added to get the time since opening:
    // the title at 1.0 s plus 3.0 s more makes 4.0 s.
    EXPECT_NEAR(title + open, 4.0f, 2 * kStep);
    EXPECT_TRUE(Playing("FldOpen"));
    EXPECT_EQ(play->m_pTimer, nullptr);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
}

TEST_F(PlayFlow, WonLevelsCountTheBonusSaveOnceAndEndOnTheMap)
{
    AddLevel("Reef 1", ClickLevel(false, 30));
    AddLevel("Reef 2", ClickLevel(false, 30, "BgKelp"));
    player->selectedStop = player->reachedStop = 1;
    data->m_Locations.push_back(new SLocationRecord);  // a second stop to move on to
    play = Open();
    // Kept now because the play screen clears its own pointer when it leaves, and the test still
    // has to see the background fade out.
    CPlayBGScreen* background = play->m_pBackground;
    StartPlaying();

    // Won on its first playing frame.
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_TIME_BONUS; }), 0.0f);
    EXPECT_EQ(LastTitle(play), "Level complete!");
    EXPECT_EQ(play->m_pTimer->m_nTimerId, PLAY_TIMER_TIME_BONUS);
    ASSERT_EQ(player->fieldKind, FIELD_CLICK);  // stored at the level's end
    // Taken after the win but before the bonus is counted, so a higher score later can come only
    // from the bonus.
    const int scoreBefore = data->m_Progress.score;
    EXPECT_FALSE(FileExists("users.dat"));

    const float bonus = RunUntil([&] { return Field()->m_bTimeBonus; });
    // The title stands for 1.7 s before the remaining time starts turning into score.
    EXPECT_NEAR(bonus, 1.7f, 2 * kStep);
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_NEXT_LEVEL; }), 0.0f);
    EXPECT_GT(data->m_Progress.score, scoreBefore);
    EXPECT_EQ(player->score, data->m_Progress.score);
    EXPECT_TRUE(FileExists("users.dat"));
    EXPECT_TRUE(FileExists("scores.dat"));
    // Both files are removed so that the check during the next level shows whether anything has
    // written them a second time.
    std::remove(eng->TempFsPath("users.dat").c_str());
    std::remove(eng->TempFsPath("scores.dat").c_str());

    // Closed: the next level's title 1.0 s later, the level itself 4.0 s later, playing at once.
    ASSERT_GT(RunUntil([&] { return Field() == nullptr; }), 0.0f);
    // Used for comparison alone, to notice when another game screen has taken this one's place.
    CTheGameScreen* first = play->m_pGameScreen;
    const float title = RunUntil([&] { return LastTitle(play) == "Level Reef 2"; });
    EXPECT_NEAR(title, 1.0f, 2 * kStep);
    const float next = RunUntil([&] { return play->m_pGameScreen != first; });
    // Both waits start from the field's closing: 1.0 s to the title and 3.0 s more to the level.
    EXPECT_NEAR(title + next, 4.0f, 2 * kStep);
    ASSERT_NE(Field(), nullptr);
    // Unlike the first level, this one does not wait paused, as its title was shown before it was
    // created.
    EXPECT_FALSE(Field()->m_bPaused);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
    EXPECT_EQ(play->m_pBackground->m_sSprite, "BgKelp");
    EXPECT_FALSE(FileExists("users.dat")) << "written once per won level";

    // The stop's last level: the next stop is selected and reached, saved, and the map opens.
    ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
    // Both values go from 1 to 2 because the second location exists; with one location the same
    // win ends the game instead.
    EXPECT_EQ(player->selectedStop, 2);
    EXPECT_EQ(player->reachedStop, 2);
    // Kind 0 means there is no stored field to resume.
    EXPECT_EQ(player->fieldKind, 0);
    EXPECT_FALSE(player->gameWon);
    EXPECT_TRUE(FileExists("users.dat"));
    EXPECT_FALSE(OnStack(play));
    // The play screen has left the stack, but its background outlives it for a fade, released from
    // the play screen's pointer.
    EXPECT_TRUE(background->m_bDieAfterFade);
    EXPECT_EQ(play->m_pBackground, nullptr);
    EXPECT_TRUE(Opened("MapScreen"));
    // The shared pointer is cleared once the old screen is really gone, which takes longer than
    // leaving the stack.
    Run(1.0f);
    EXPECT_EQ(data->m_pPlayScreen, nullptr);
}

TEST_F(PlayFlow, LastLevelOfTheLastStopWinsTheGame)
{
    AddLevel("Castle", ClickLevel(false, 30));
    player->selectedStop = 1;  // one location: this is the last stop
    play = Open();
    ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
    EXPECT_TRUE(player->gameWon);
    // With no next stop the selection stays where it was.
    EXPECT_EQ(player->selectedStop, 1);
    EXPECT_TRUE(Opened("MapScreen"));
}

TEST_F(PlayFlow, LostLifeKeepsTheHeartTakesTheScoreBackAndRetries)
{
    AddLevel("Reef 1", ClickLevel(true, 2));
    player->lives = 1;
    player->score = 250;
    play = Open();
    StartPlaying();
    // Changed once the level plays, because opening the screen loads the progress from the player.
    // From here the running game and the stored player differ.
    data->m_Progress.lives = 2;     // a heart found during the attempt
    data->m_Progress.score = 900;   // and points
    CTheGameScreen* first = play->m_pGameScreen;

    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_RETRY; }), 0.0f);
    EXPECT_EQ(LastTitle(play), "Out of time!");
    EXPECT_EQ(player->lives, 1);
    // The lost life comes off the running count, 2 - 1 = 1, so the heart is kept. Taking it off
    // the stored count would give 0. The score goes the other way, from 900 back to the stored
    // 250.
    EXPECT_EQ(data->m_Progress.lives, 1);
    EXPECT_EQ(data->m_Progress.score, 250);

    const float closed = RunUntil([&] { return play->m_pGameScreen != first; });
    ASSERT_GT(closed, 0.0f);
    ASSERT_NE(Field(), nullptr);
    EXPECT_TRUE(Field()->m_bPaused);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
    const float title = RunUntil([&] { return LastTitle(play) == "Level Reef 1"; });
    // A retry has a longer lead than a fresh start: the title comes 4.0 s after the new game
    // screen instead of 1.0 s. The gap from title to play is 3.0 s in both, hence 7.0 s below.
    EXPECT_NEAR(title, 4.0f, 2 * kStep);
    const float open = RunUntil([&] { return !Field()->m_bPaused; });
    EXPECT_NEAR(title + open, 7.0f, 2 * kStep);
    // Neither a lost life nor its retry writes a file.
    EXPECT_FALSE(FileExists("users.dat"));
    EXPECT_FALSE(FileExists("scores.dat"));
}

TEST_F(PlayFlow, GameOverEntersTheScoreOnlyWhenItCountsAndEndsTheRun)
{
    struct Case {
        int score;
        bool enters;
        int place;  // 1-based from the top once entered
    } cases[] = {{50, false, 0}, {450, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The framework has already run SetUp for the test, so each case first takes that state
        // down and builds a clean one. The last case is left for the framework's own TearDown.
        TearDown();
        SetUp();
        AddLevel("Reef 1", ClickLevel(true, 1));
        player->lives = 0;
        player->score = c.score;
        play = Open();
        StartPlaying();
        ASSERT_GT(RunUntil([&] { return play->m_bGameOver; }), 0.0f);
        EXPECT_EQ(LastTitle(play), "Game over");
        // During the wait the game-over flag alone is set; the pending step follows 3.0 s later,
        // when the score is entered and the run reset.
        EXPECT_EQ(play->m_nPending, PENDING_NONE);
        EXPECT_EQ(player->fieldKind, FIELD_CLICK);  // stored at the level's end

        const float end = RunUntil([&] { return play->m_nPending == PENDING_GAME_OVER; });
        EXPECT_NEAR(end, 3.0f, 2 * kStep);
        EXPECT_EQ(player->fieldKind, 0) << "dropped before the field has closed";
        // The field still exists at this moment, so storing must refuse it, or the player could
        // resume a lost game.
        play->StoreField();  // quitting now, as the application does
        EXPECT_EQ(player->fieldKind, 0);
        EXPECT_EQ(Opened("ScoresScreen"), c.enters);
        if (c.enters) {
            // The table is sorted from lowest to highest over seven entries, so place 4 from the
            // top is index 7 - 4 = 3.
            EXPECT_EQ(data->m_Scores[7 - c.place]->score, c.score);
        }
        // The reset to three lives and no score happens whether or not the score entered the
        // table.
        EXPECT_EQ(player->lives, 3);  // a new run
        EXPECT_EQ(player->score, 0);
        CloseScores();
        ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
        EXPECT_EQ(player->fieldKind, 0);
        EXPECT_EQ(player->field, nullptr);
        EXPECT_TRUE(Opened("MenuScreen"));
        EXPECT_FALSE(FileExists("users.dat"));
        EXPECT_FALSE(FileExists("scores.dat"));
    }
}

// Without a current player the score is 0, which the table of empty entries
// would take: nothing enters and nothing is highlighted.
TEST_F(PlayFlow, GameOverWithoutAPlayerStillEnds)
{
    AddLevel("Reef 1", ClickLevel(true, 1));
    for (SScoreRecord* s : data->m_Scores)
        s->score = 0;
    // Cleared before opening, so the screen starts without a player to load from.
    data->m_pCurrentPlayer = nullptr;
    play = Open();
    // With no lives in the running progress, the first timeout is already the end of the run.
    EXPECT_EQ(data->m_Progress.lives, 0);
    StartPlaying();
    ASSERT_GT(RunUntil([&] { return play->m_bGameOver; }), 0.0f);
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_GAME_OVER; }), 0.0f);
    EXPECT_FALSE(Opened("ScoresScreen"));
    ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
    EXPECT_TRUE(Opened("MenuScreen"));
    EXPECT_EQ(player->fieldKind, 0);
}

TEST_F(PlayFlow, LeavingThroughTheMenuStoresTheFieldAndOpensTheMainMenu)
{
    AddLevel("Reef 1", ClickLevel(true, 30));
    play = Open();
    StartPlaying();
    Run(0.5f);
    LeaveThroughMenu();
    EXPECT_EQ(play->m_nPending, PENDING_EXIT);
    // The record exists as soon as EXIT is clicked, while the field is still closing.
    ASSERT_EQ(player->fieldKind, FIELD_CLICK);
    ASSERT_NE(player->field, nullptr);
    // The record's name holds the level's background sprite, not the title "Reef 1".
    EXPECT_EQ(player->field->name, "BgReef");
    EXPECT_FLOAT_EQ(player->field->timeLimit, 30.0f);
    // This is the level's own index, 1 for the first level, whereas the location's currentLevel
    // counts from 0.
    EXPECT_EQ(player->field->levelIndex, 1);
    ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
    EXPECT_FALSE(OnStack(play));
    EXPECT_TRUE(Opened("MenuScreen"));
    EXPECT_EQ(player->fieldKind, FIELD_CLICK);
    EXPECT_FALSE(FileExists("users.dat"));
}

TEST_F(PlayFlow, ResumedFieldPlaysAtOnceAndDropsItsRecord)
{
    struct Case {
        const char* kind;
        std::string xml;
        int fieldKind;
    } cases[] = {
        {"click board", ClickLevel(true, 30), FIELD_CLICK},
        {"bricks",
         "<bricks><bg>BgReef</bg><time>30</time><unit><char>A</char><texture>FacePearls</texture></unit>"
         "<unit><char>B</char><texture>FaceShell</texture></unit><field x=\"435\" y=\"198\">"
         "<brick><char>A</char><posx>0</posx><posy>0</posy><posz>1</posz></brick>"
         "<brick><char>B</char><posx>50</posx><posy>0</posy><posz>1</posz></brick>"
         "<brick><char>A</char><posx>100</posx><posy>0</posy><posz>1</posz></brick>"
         "<brick><char>B</char><posx>150</posx><posy>0</posy><posz>1</posz></brick></field></bricks>",
         FIELD_BRICKS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        AddLevel("Reef 1", c.xml);
        play = Open();
        StartPlaying();
        Run(0.5f);
        LeaveThroughMenu();
        // Waits for the old screen to be fully gone, not just leaving, because another play screen
        // is opened next and registers itself in the same pointer.
        ASSERT_GT(RunUntil([&] { return data->m_pPlayScreen == nullptr; }), 0.0f);
        ASSERT_EQ(player->fieldKind, c.fieldKind);
        // Copied out now, since reopening drops the record and leaves player->field null.
        const float elapsed = player->field->elapsed;

        play = Open();
        EXPECT_EQ(player->fieldKind, 0);
        EXPECT_EQ(player->field, nullptr);
        ASSERT_NE(Field(), nullptr);
        EXPECT_EQ(Field()->GetKind(), c.fieldKind);
        EXPECT_FALSE(Field()->m_bPaused);
        // A resumed field has neither the level-start wait nor a title; its clock goes on from the
        // stored time.
        EXPECT_EQ(play->m_pTimer, nullptr);
        EXPECT_FLOAT_EQ(Field()->m_fElapsed, elapsed);
        EXPECT_EQ(play->m_pBackground->m_sSprite, "BgReef");
        Run(0.5f);
        EXPECT_TRUE(LastTitle(play).empty());
        EXPECT_EQ(play->m_nPending, PENDING_NONE);
    }
}

// A saved field whose stop the world lacks is dropped and play goes back to the
// menu; one whose level the stop lacks plays as the stop's first level.
TEST_F(PlayFlow, ResumeOfAnUnknownStopOrLevel)
{
    struct Case {
        const char* what;
        int stop, level;
        bool plays;
    } cases[] = {
        {"unknown stop", 7, 1, false},
        {"unknown level", 1, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AddLevel("Reef 1", ClickLevel(true, 30));
        AddLevel("Reef 2", ClickLevel(true, 30));
        play = Open();
        StartPlaying();
        LeaveThroughMenu();
        ASSERT_GT(RunUntil([&] { return data->m_pPlayScreen == nullptr; }), 0.0f);
        ASSERT_NE(player->field, nullptr);
        // The stored record is altered in place to point at a stop or level that does not exist.
        player->field->selectedStop = c.stop;
        player->field->levelIndex = c.level;
        // Set to the second level so that finding 0 afterwards proves the resume chose the first
        // level rather than leaving the value alone.
        location->currentLevel = 1;
        data->m_pCurrentLocation = nullptr;  // as after a restart

        play = Open();
        EXPECT_EQ(player->fieldKind, 0);
        EXPECT_EQ(player->field, nullptr);
        if (c.plays) {
            ASSERT_NE(Field(), nullptr);
            EXPECT_FALSE(Field()->m_bPaused);
            EXPECT_EQ(data->m_pCurrentLocation, location);
            EXPECT_EQ(location->currentLevel, 0);
            Run(0.5f);
            EXPECT_FALSE(Gone());
        } else {
            // The screen opens without a field and then leaves by itself, with no input.
            EXPECT_EQ(Field(), nullptr);
            ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
            EXPECT_TRUE(Opened("MenuScreen"));
            EXPECT_FALSE(FileExists("users.dat")) << "the file keeps the record until the player is saved";
        }
    }
}

// A hidden-object record carries no progress: the resumed field plays on what
// the player has stored, not on what the running game happened to hold.
TEST_F(PlayFlow, ResumedHiddenFieldLoadsTheStoredProgress)
{
    AddLevel("Pergola", "<hidden><bg>LSPergola</bg><time>75</time>"
                        "<unit><char>a</char><name>HO_KEY</name><texture>HOKey</texture></unit>"
                        "<field left=\"10\" top=\"20\"><object><char>a</char><posx>100</posx><posy>200</posy>"
                        "<scx>1</scx><scy>1</scy></object></field><target>HO_KEY</target></hidden>");
    player->SetField(FIELD_HIDDEN, new SHiddenRecord);  // left at stop 1, level 1
    player->lives = 2;
    player->score = 777;
    player->fish[3] = 1;
    // Emptied so that the values checked below can have come only from the player.
    data->m_Progress = SProgressRecord();  // as after a restart
    play = new CPlayScreen("PlayScreen");   // as the main menu's continue makes it
    play->SetLayer(1.0f);
    em->Add(play);
    // No frame has run since the screen was added, so the field and the progress must be there
    // already.
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->GetKind(), FIELD_HIDDEN);
    EXPECT_EQ(data->m_Progress.lives, 2);
    EXPECT_EQ(data->m_Progress.score, 777);
    EXPECT_EQ(data->m_Progress.fish[3], 1);
}

// Leaving at the moments where the original flow went wrong.
TEST_F(PlayFlow, ExitAfterTheWonFieldClosedLeavesAtOnce)
{
    AddLevel("Reef 1", ClickLevel(false, 30));
    AddLevel("Reef 2", ClickLevel(false, 30));
    play = Open();
    // Both conditions are needed: the next level is pending while the won field is still closing,
    // and this test wants the gap after it has closed.
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_NEXT_LEVEL && !Field(); }), 0.0f);
    LeaveThroughMenu();
    // With no field left to wait for, the click itself ends the screen.
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(Opened("MenuScreen"));
    EXPECT_FALSE(Opened("MapScreen"));
    // What is kept to continue is the next level, not yet played.
    EXPECT_EQ(location->currentLevel, 1);
    ASSERT_EQ(player->fieldKind, FIELD_CLICK);
    EXPECT_EQ(player->field->levelIndex, location->levels[1]->index);
    EXPECT_EQ(player->field->elapsed, 0.0f);
}

TEST_F(PlayFlow, ExitDuringTheCompleteTitleOrTheBonusStaysExit)
{
    for (bool duringBonus : {false, true}) {
        SCOPED_TRACE(duringBonus ? "during the bonus" : "during the title");
        TearDown();
        SetUp();
        // The level is won on its first frame with nearly 600 s left, which gives the bonus plenty
        // to count when the exit arrives.
        AddLevel("Reef 1", ClickLevel(false, 600));
        AddLevel("Reef 2", ClickLevel(false, 30));
        play = Open();
        ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_TIME_BONUS; }), 0.0f);
        if (duringBonus) {
            ASSERT_GT(RunUntil([&] { return Field()->m_bTimeBonus; }), 0.0f);
        }
        LeaveThroughMenu();
        EXPECT_EQ(play->m_nPending, PENDING_EXIT);
        ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
        EXPECT_TRUE(Opened("MenuScreen"));
        EXPECT_EQ(location->currentLevel, 0);
        // Gives a title or bonus step left over from the win time to fire, were it not cancelled
        // by the exit.
        Run(5.0f);
        EXPECT_FALSE(FileExists("users.dat")) << "no save for a level left before its bonus ended";
        EXPECT_EQ(player->fieldKind, FIELD_CLICK);  // the won field, stored at its end
    }
}

TEST_F(PlayFlow, ExitDuringTheGameOverWaitEndsTheGameOver)
{
    AddLevel("Reef 1", ClickLevel(true, 1));
    player->lives = 0;
    player->score = 450;
    play = Open();
    StartPlaying();
    ASSERT_GT(RunUntil([&] { return play->m_bGameOver; }), 0.0f);
    LeaveThroughMenu();
    // The click brings the game over forward instead of waiting out its 3.0 s, and the exit does
    // not replace it.
    EXPECT_EQ(play->m_nPending, PENDING_GAME_OVER);
    EXPECT_EQ(player->lives, 3);
    CloseScores();
    ASSERT_GT(RunUntil([&] { return Gone(); }), 0.0f);
    EXPECT_EQ(player->fieldKind, 0) << "no dead field to continue";
    EXPECT_EQ(data->m_Scores[3]->score, 450);
    // The entry sits at index 3 with 400 just below. Entering the score twice would push the 400
    // down and put 450 here too.
    EXPECT_EQ(data->m_Scores[2]->score, 400) << "entered once";
    EXPECT_TRUE(Opened("MenuScreen"));
}

// Puzzle: the level's pieces reach the first puzzle's need while it plays.
class PuzzleFlow : public PlayFlow {
protected:
    // Call it once the level plays, since it changes the running progress. Solving the puzzle
    // later turns puzzles[0] from -1 to 0 and the five pieces to 0.
    void ReadyPuzzle()
    {
        data->m_Progress.puzzles[0] = -1;
        data->m_Progress.puzzlePieces = 5;
    }
};

TEST_F(PuzzleFlow, HintFirstThenTheLeadInAndTheMiniLevelOrTheFieldBack)
{
    AddLevel("Reef 1", ClickLevel(true, 30));
    play = Open();
    StartPlaying();
    ReadyPuzzle();
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleHintShown != 0; }, 1.0f), 0.0f);
    CHintScreen* hint = dynamic_cast<CHintScreen*>(Find("HintScreen"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->m_fLayer, 51.0f);
    EXPECT_TRUE(play->m_bCovered);
    EXPECT_FALSE(play->m_bPuzzleRunning);
    // The hint is still open, so the lead-in must not start however long it stays there.
    Run(1.0f);
    EXPECT_FALSE(play->m_bPuzzleRunning) << "waits for the hint";

    KeyStroke(HGEK_ENTER);  // OK
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleRunning != 0; }, 1.0f), 0.0f);
    ASSERT_NE(play->m_pTimer, nullptr);
    EXPECT_EQ(play->m_pTimer->m_nTimerId, PLAY_TIMER_PUZZLE);
    ASSERT_GT(RunUntil([&] { return LastTitle(play) == "Magic puzzle!"; }, 1.0f), 0.0f);
    ASSERT_GT(RunUntil([&] { return play->m_pTimer == nullptr; }, 3.0f), 0.0f);
    // Either outcome is accepted: a mini-level opened over the hidden board, or none could be made
    // and the board came back.
    if (play->m_pPuzzleScreen) {
        EXPECT_TRUE(Field()->m_bHidden);
        EXPECT_TRUE(Field()->m_bPaused);
        EXPECT_FALSE(play->m_pGameScreen->m_bShowLevelInfo);
    } else {
        // No mini-level to play: the level goes on and does not offer it again.
        EXPECT_FALSE(Field()->IsHiddenRecursive());
        EXPECT_FALSE(Field()->m_bPaused);
        EXPECT_FLOAT_EQ(Field()->m_fAlpha, 1.0f);
        EXPECT_TRUE(play->m_pGameScreen->m_bShowLevelInfo);
        EXPECT_FALSE(play->m_bPuzzleRunning);
        // The pieces still meet the need, so this second would bring the hint back if the offer
        // were repeated.
        Run(1.0f);
        EXPECT_EQ(Find("HintScreen"), nullptr);
    }
}

TEST_F(PuzzleFlow, ReportDuringTheLeadInCancelsItFirst)
{
    // Half a second is short enough for the field to run out of time during the lead-in. The time
    // spent on the hint does not count, as a covered level's clock stands still.
    AddLevel("Reef 1", ClickLevel(true, 0.5f));
    play = Open();
    StartPlaying();
    ReadyPuzzle();
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleHintShown != 0; }, 1.0f), 0.0f);
    KeyStroke(HGEK_ENTER);
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleRunning != 0; }, 1.0f), 0.0f);
    // The field times out while it fades.
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_RETRY; }, 2.0f), 0.0f);
    EXPECT_FALSE(play->m_bPuzzleRunning);
    // The lead-in's timer has to go with it, or it would later open a mini-level over a lost
    // field.
    EXPECT_EQ(play->m_pTimer, nullptr);
    ASSERT_NE(Field(), nullptr);
    // The fade had begun to dim the field, so cancelling has to restore its full alpha.
    EXPECT_FLOAT_EQ(Field()->m_fAlpha, 1.0f);
    for (CEntity* child : Field()->m_Children) {
        // A dead fade may still be in the list until it is swept out; a live one would go on
        // dimming the field.
        EXPECT_TRUE(child->m_sName != "PuzzleFade" || child->m_bDead);
    }
    Run(1.0f);
    // Looked at a second later, to catch a fade that went on after the cancel.
    EXPECT_FLOAT_EQ(play->m_pGameScreen->m_fAlpha, 1.0f);
    EXPECT_EQ(play->m_pPuzzleScreen, nullptr);
}

TEST_F(PuzzleFlow, SolvedMiniLevelOpensTheMagicAndGivesTheBoardBack)
{
    AddLevel("Reef 1", ClickLevel(true, 60));
    play = Open();
    StartPlaying();
    ReadyPuzzle();
    ASSERT_GT(RunUntil([&] { return play->m_bPuzzleHintShown != 0; }, 1.0f), 0.0f);
    KeyStroke(HGEK_ENTER);
    // The puzzle screen may exist before the lead-in has finished, so the timer must be gone too.
    ASSERT_GT(RunUntil([&] { return play->m_pPuzzleScreen && !play->m_pTimer; }, 3.0f), 0.0f);
    EXPECT_TRUE(Field()->m_bHidden);
    EXPECT_TRUE(Field()->m_bPaused);
    // The mini-level's own hints first, then the debug key solves it.
    for (int i = 0; i < 4; ++i) {
        // The wait lets one hint fade away before the next is looked for, and the key is sent only
        // if a hint is there.
        Run(0.6f);
        if (Find("HintScreen"))
            KeyStroke(HGEK_ENTER);
    }
    // The debug keys are on for this one frame, so later key strokes keep their normal meaning.
    data->m_bHotKeys = 1;
    hgeTest::PushKey(HGEK_B, true);
    eng->Step(1);
    hgeTest::PushKey(HGEK_B, false);
    data->m_bHotKeys = 0;
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_PUZZLE_DONE; }, 1.0f), 0.0f);
    EXPECT_EQ(LastTitle(play), "Puzzle solved!");
    ASSERT_GT(RunUntil([&] { return play->m_nPending == PENDING_NONE; }, 5.0f), 0.0f);
    EXPECT_EQ(play->m_pPuzzleScreen, nullptr);
    EXPECT_EQ(data->m_Progress.puzzlePieces, 0);
    EXPECT_EQ(data->m_Progress.puzzles[0], 0);
    EXPECT_FALSE(Field()->m_bHidden);
    EXPECT_FALSE(Field()->m_bPaused);
    EXPECT_TRUE(play->m_pGameScreen->m_bShowLevelInfo);
    // The magic opened has the index of the solved puzzle, here 0.
    EXPECT_EQ(dynamic_cast<CMatch3Field*>(Field())->m_nOpenedMagic, 0);
    // The main field is stored when the puzzle is solved, so a resume would not ask for the same
    // puzzle again.
    ASSERT_EQ(player->fieldKind, FIELD_CLICK);
    EXPECT_EQ(player->field->progress.puzzles[0], 0);
    const float back = RunUntil([&] { return Field()->m_fAlpha >= 1.0f; }, 1.0f);
    EXPECT_GT(back, 0.0f);
    EXPECT_FALSE(play->m_bPuzzleRunning);
}

// A stand-in puzzle mini-level over the real board: a field that is won on
// request and closes inside Close.
class StandInField : public CFieldScreen {
public:
    StandInField(CFieldListener* listener, float limit) : CFieldScreen("StandIn", listener) { m_fTimeLimit = limit; }
    SFieldRecord* CreateRecord() override { return nullptr; }
    void RestoreRecord(SFieldRecord*) override {}
    int GetKind() override { return FIELD_PUZZLE; }
    bool IsComplete() override { return complete; }
    void Update(float dt) override
    {
        // The elapsed time is added here before the outcome is tested, so both the win flag and
        // the limit are judged in the same update. A win or loss is therefore reported on the
        // frame it occurs.
        CFieldScreen::Update(dt);
        m_fElapsed += dt;
        TestOutcome(false);
    }
    bool complete = false;
};

class StandInScreen : public CTheGameScreen {
public:
    explicit StandInScreen(CTheGameListener* listener) : CTheGameScreen("PuzzleScreen", listener) {}
    // Left empty so that the test can put its own field into m_pField.
    void CreateField() override {}
};

TEST_F(PuzzleFlow, SolvedPuzzleIsStoredWithTheMainFieldAndGivesItBack)
{
    AddLevel("Reef 1", ClickLevel(true, 30));
    play = Open();
    StartPlaying();
    // The mini-level running over the hidden, paused board.
    ReadyPuzzle();
    // Sets by hand what the lead-in would have left: the running flag on, the board hidden and
    // paused. Giving the board back depends on this state.
    play->m_bPuzzleRunning = 1;
    Field()->Hide();
    Field()->Pause();
    StandInScreen* puzzle = new StandInScreen(play);
    puzzle->SetParent(play);
    // The field reports to the puzzle screen, which in turn reports to the play screen, so both
    // listeners have to be wired before the win.
    StandInField* field = new StandInField(puzzle, 1000.0f);
    field->SetParent(puzzle);
    puzzle->m_pField = field;
    em->Add(field);
    em->Add(puzzle);
    play->m_pPuzzleScreen = puzzle;
    eng->Step(2);

    field->complete = true;
    // One frame covers the win, the close and the return of the board, so the pending step has
    // already come and gone when it is checked.
    eng->Step(1);
    // Closed inside its Close: the main field is back at once, fading in.
    EXPECT_EQ(play->m_pPuzzleScreen, nullptr);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
    EXPECT_EQ(data->m_Progress.puzzlePieces, 0);
    EXPECT_EQ(data->m_Progress.puzzles[0], 0);
    EXPECT_FALSE(Field()->m_bHidden);
    EXPECT_FALSE(Field()->m_bPaused);
    ASSERT_EQ(player->fieldKind, FIELD_CLICK);
    // Refers into the stored record itself, so it is valid only while player->field is kept.
    const SProgressRecord& stored = player->field->progress;
    EXPECT_EQ(stored.puzzlePieces, 0);
    EXPECT_EQ(stored.puzzles[0], 0);
    CMatch3Field* board = dynamic_cast<CMatch3Field*>(Field());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->m_nOpenedMagic, 0);
    const float back = RunUntil([&] { return Field()->m_fAlpha >= 1.0f; }, 1.0f);
    // The board plays again at once but takes half a second to fade back in.
    EXPECT_NEAR(back, 0.5f, 2 * kStep);
    EXPECT_EQ(LastTitle(play), "Puzzle solved!");
}

// A field that reports closed inside Close, as the hidden-object field does,
// against the board's closing animation: no handler reaches the old game
// screen after asking its field to close.
class CloseTiming : public PlayFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseTiming, RetryAndNextLevelFollowEitherKindOfClose)
{
    // True stands for a field that reports closed inside Close, false for the board with its
    // closing animation.
    const bool synchronous = GetParam();
    AddLevel("Reef 1", ClickLevel(true, 1));
    play = Open();
    StartPlaying();
    // The board's game screen gets a field that closes inside Close: with no
    // time at all it is lost at once, with plenty it waits.
    auto standIn = [&](float limit) {
        CTheGameScreen* screen = play->m_pGameScreen;
        // The board is killed and its place in the game screen taken over in the same step, so the
        // screen is not left pointing at a dying field.
        Field()->Kill();
        StandInField* f = new StandInField(screen, limit);
        f->SetParent(screen);
        screen->m_pField = f;
        em->Add(f);
    };
    if (synchronous)
        standIn(0.0f);
    CTheGameScreen* first = play->m_pGameScreen;
    ASSERT_GT(RunUntil([&] { return play->m_pGameScreen != first; }, 5.0f), 0.0f);
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
    ASSERT_NE(play->m_pTimer, nullptr);
    EXPECT_EQ(play->m_pTimer->m_nTimerId, PLAY_TIMER_LEVEL_START);
    ASSERT_NE(Field(), nullptr);
    EXPECT_TRUE(Field()->m_bPaused);

    // Leaving with a field that closes at once leaves at once.
    ASSERT_GT(RunUntil([&] { return play->m_pTimer == nullptr; }, 8.0f), 0.0f);
    if (synchronous) {
        standIn(1000.0f);
        eng->Step(1);
    }
    LeaveThroughMenu();
    if (synchronous) {
        // Checked without running further frames; the animated board gets up to 3 s instead.
        EXPECT_TRUE(Gone());
    }
    ASSERT_GT(RunUntil([&] { return Gone(); }, 3.0f), 0.0f);
    EXPECT_TRUE(Opened("MenuScreen"));
}

INSTANTIATE_TEST_SUITE_P(Close, CloseTiming, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "InsideClose" : "Animated"; });

// Every screen that covers the play screen stops the field's clock, its
// items and the play screen's own timer.
TEST_F(PlayFlow, CoveringScreensFreezeTheLevel)
{
    // Pairs a way to cover the play screen with the key that closes the cover again, so both loops
    // below can run the same list.
    struct Cover {
        const char* name;
        std::function<void(CPlayScreen*)> open;
        int closeKey;
    };
    const std::vector<Cover> covers = {
        {"pause", [&](CPlayScreen*) { KeyStroke(HGEK_SPACE); }, HGEK_A},
        {"menu", [&](CPlayScreen*) { KeyStroke(HGEK_ESCAPE); }, HGEK_ESCAPE},
        {"hint",
         [&](CPlayScreen* p) {
             const float t[2] = {100, 100}, none[2] = {0, 0};
             CHintScreen* h = new CHintScreen("HintScreen", t, none);
             h->SetParent(p);
             h->SetLayer(50.0f);
             em->Add(h);
         },
         HGEK_ENTER},
        {"question",
         [&](CPlayScreen* p) {
             CQuestionScreen* q = new CQuestionScreen("Q_EXIT", p);
             q->SetLayer(1024.0f);
             em->Add(q);
         },
         HGEK_ESCAPE},
    };
    AddLevel("Reef 1", ClickLevel(true, 30));
    play = Open();
    // The loop below lets the timer run about 0.6 s per cover, so the fourth one opens near 0.5 +
    // 3 * 0.6 = 2.3 s, well before the field would open at 4.0 s.
    Run(0.5f);  // the level-start timer runs, the field waits
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(play->m_pTimer, nullptr);
        c.open(play);
        eng->Step(1);
        ASSERT_TRUE(play->m_bCovered);
        // Read after the cover is up; from then on the timer must not move, so the two values are
        // compared exactly.
        const float timer = play->m_pTimer->m_fTime;
        Run(1.0f);
        EXPECT_EQ(play->m_pTimer->m_fTime, timer);
        KeyStroke(c.closeKey);
        // The play screen is free as soon as the cover starts to leave, before its fade has ended.
        EXPECT_FALSE(play->m_bCovered);
        Run(0.6f);
    }
    StartPlaying();
    CMatch3Field* board = dynamic_cast<CMatch3Field*>(Field());
    ASSERT_NE(board, nullptr);
    // The tiles must have landed before one is picked to watch.
    ASSERT_GT(RunUntil([&] { return board->m_bPlaying != 0; }, 2.0f), 0.0f);
    CItemEntity* tile = board->GetItem(0, 0);
    ASSERT_NE(tile, nullptr);
    for (const Cover& c : covers) {
        SCOPED_TRACE(c.name);
        c.open(play);
        eng->Step(1);
        ASSERT_TRUE(play->m_bCovered);
        const float elapsed = Field()->m_fElapsed;
        Run(1.0f);
        EXPECT_EQ(Field()->m_fElapsed, elapsed);
        // Asks through the parents, so a pause set higher up counts for the tile as well.
        EXPECT_TRUE(tile->IsPausedRecursive());
        KeyStroke(c.closeKey);
        Run(0.6f);
        // Shows that the clock really starts again, which the frozen value alone would not prove.
        EXPECT_GT(Field()->m_fElapsed, elapsed);
    }
    EXPECT_EQ(play->m_nPending, PENDING_NONE);
}

}  // namespace
