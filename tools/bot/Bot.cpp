#include "tools/bot/Bot.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/Castle.h"
#include "game/LandscapeScreen.h"
#include "game/MapIcons.h"
#include "game/MapScreen.h"
#include "game/MenuScreen.h"
#include "game/MermaidScreen.h"
#include "game/NewFishScreen.h"
#include "game/PlayScreen.h"
#include "game/QuestionScreen.h"
#include "game/ScoresScreen.h"
#include "game/VictoryScreen.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveFile.h"
#include "match3/FieldScreen.h"
#include "match3/HintScreen.h"
#include "match3/MagicEntity.h"
#include "match3/Match3Field.h"
#include "minigames/puzzle/PuzzleField.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"
#include "tools/players/LevelPlayer.h"

namespace fs = std::filesystem;
using namespace CORVFramework;

namespace bot {

namespace {

const char* const kPlayerName = "Bot";
// Seconds a screen stands on top before the bot acts on it (it has faded in),
// and before it acts again when nothing came of the last act.
const float kSettle = 0.8f;
const float kRetry = 3.0f;
// Frames the hand rests over a target before it presses.
const int kHover = 3;
// A screen that stays on top this long, or a level attempt running this far
// past its limit, is stuck.
const float kStuckScreen = 600.0f;
const float kStuckLevel = 600.0f;
const float kStuckIdlePlay = 120.0f;

// What one frame pushes into the event queue.
struct SPush {
    enum Kind { MOVE, BUTTON, KEY, TEXT } kind;
    float x, y;
    int code;
    bool down;
    std::string text;
    static SPush Move(float x, float y) { return SPush{MOVE, x, y, 0, false, std::string()}; }
    static SPush Button(int button, bool down) { return SPush{BUTTON, 0.0f, 0.0f, button, down, std::string()}; }
    static SPush Key(int key, bool down) { return SPush{KEY, 0.0f, 0.0f, key, down, std::string()}; }
    static SPush Text(const std::string& text) { return SPush{TEXT, 0.0f, 0.0f, 0, false, text}; }
};
typedef std::vector<SPush> SFrameInput;

// The field has told its outcome (the puzzle knows only its win).
bool Reported(CFieldScreen* field) {
    if (CPuzzleField* puzzle = dynamic_cast<CPuzzleField*>(field)) return puzzle->m_bSolved != 0;
    return field->IsOutcomeReported();
}

std::string KindName(int fieldKind) {
    std::string name = players::PlayerName(fieldKind);
    return name.empty() ? "kind " + std::to_string(fieldKind) : name;
}

// A level attempt or a puzzle in progress, with the player that plays it.
struct SAttempt {
    players::CLevelPlayer* player = nullptr;
    SReportRow row;
    float started = 0.0f;
    float limit = 0.0f;
    float playing = 0.0f;  // seconds the field has been open to the player
    bool idle = false;     // left to the clock
    int lives = 0;         // the lives while it played: with none left a time-out is game over
};

class CBot {
public:
    explicit CBot(const SBotOptions& options)
        : m_Options(options), m_Harness(options.folder), m_nGiveUpsLeft(options.giveUps) {}
    ~CBot() {
        delete m_Main.player;
        delete m_Puzzle.player;
    }
    int Run();

private:
    // ---- input ----
    void Queue(const SFrameInput& frame) { m_Input.push_back(frame); }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) Queue({});
    }
    void MoveTo(float x, float y) { Queue({SPush::Move(x, y)}); }
    void Press(float x, float y, bool right, bool down) {
        Queue({SPush::Move(x, y), SPush::Button(right ? HGEK_RBUTTON : HGEK_LBUTTON, down)});
    }
    // The hand comes over the target, rests a moment, presses and lets go.
    void ClickAt(float x, float y, bool right = false) {
        MoveTo(x, y);
        Wait(kHover);
        Press(x, y, right, true);
        Press(x, y, right, false);
    }
    void ClickOn(CEntity* e) { ClickAt(e->GetAbsX(), e->GetAbsY()); }
    // A window's OK, once it shows.
    void PressOk(CEntity* button) {
        if (!Shown(button)) return;
        ClickOn(button);
        Acted();
    }
    void KeyPress(int key) {
        Queue({SPush::Key(key, true)});
        Queue({SPush::Key(key, false)});
    }
    void TypeText(const std::string& text) {
        for (char c : text) Queue({SPush::Text(std::string(1, c))});
    }
    void Feed(const std::vector<players::SMouseStep>& steps);
    bool Frame();

    // ---- looking ----
    CEntityManager* Manager() { return m_Harness.App()->m_pEntityManager; }
    CScreenEntity* Top() { return m_Harness.TopScreen(); }
    static CEntity* FindUnder(CEntity* root, const std::string& name);
    static bool Shown(CEntity* e) { return e && !e->m_bDead && !e->m_bHidden && e->GetAbsAlpha() > 0.95f; }
    // The top screen has settled and the last act is long enough ago.
    bool ReadyToAct() const { return m_fOnTop >= kSettle && m_fSinceAct >= kRetry; }
    void Acted() { m_fSinceAct = 0.0f; }
    int Stop() const;
    // The top screen's name; the start-up screens stand beside the stack.
    std::string ScreenName();

    // ---- deciding ----
    void Observe();
    void Decide();
    void OnMap(CMapScreen* map);
    void OnPlay(CPlayScreen* play);
    void Watch(SAttempt& a, CFieldScreen* field, bool puzzle);
    void Finish(SAttempt& a, const std::string& outcome);
    void Note(const std::string& text);
    void Fail(const std::string& text);
    void AddRow(const SReportRow& row);

    // ---- screenshots ----
    void Shot(const std::string& key);
    void TakeNewLogLines(std::vector<std::string>& out);

    bool WriteProfileAt(int stop);

    // ---- the end ----
    void CheckSavedGame();
    void PrintReport();

    SBotOptions m_Options;
    corvtest::AppHarness m_Harness;
    std::deque<SFrameInput> m_Input;
    long m_nFrames = 0;
    float m_fTime = 0.0f;

    std::string m_sTopKey;  // the top screen's name and the stack's depth
    float m_fOnTop = 0.0f;
    float m_fSinceAct = 1e9f;
    float m_fIdlePlay = 0.0f;  // the play screen has stood this long without a level in play

    SAttempt m_Main, m_Puzzle;
    std::vector<SReportRow> m_Rows;
    std::vector<std::string> m_Problems, m_Notes;
    std::set<int> m_LandscapesSeen;
    int m_nLandscapeAsked = 0;  // the site whose landscape button was pressed last
    bool m_bNameTyped = false;
    bool m_bDone = false;        // the stops are played: out through the menu
    bool m_bQuitAsked = false;   // EXIT was pressed
    bool m_bAbort = false;       // a fault: the run stops here
    bool m_bVictorySeen = false, m_bScoreEntered = false, m_bVictoryLeft = false;
    int m_nCastleParts = -1;     // parts of the castle on the last map
    int m_nVictoryScore = -1;    // the run's score when the victory came
    int m_nGameOvers = 0, m_nLivesLost = 0;
    int m_nGiveUpsLeft = 0;

    std::set<std::string> m_Shots;
    size_t m_nLogRead = 0;
    std::string m_sLogRest;
};

// ---------------------------------------------------------------------------
// Input

void CBot::Feed(const std::vector<players::SMouseStep>& steps) {
    for (const players::SMouseStep& s : steps) {
        if (s.button == 1) {
            MoveTo(s.x, s.y);
            Wait(kHover);
            Press(s.x, s.y, s.right, true);
        } else if (s.button == 0) {
            Press(s.x, s.y, s.right, false);
        } else {
            MoveTo(s.x, s.y);
        }
    }
}

bool CBot::Frame() {
    if (!m_Input.empty()) {
        for (const SPush& p : m_Input.front()) {
            switch (p.kind) {
            case SPush::MOVE: hgeTest::PushMouseMove(p.x, p.y); break;
            case SPush::BUTTON: hgeTest::PushMouseButton(p.code, p.down); break;
            case SPush::KEY: hgeTest::PushKey(p.code, p.down); break;
            case SPush::TEXT: hgeTest::PushText(p.text.c_str()); break;
            }
        }
        m_Input.pop_front();
    }
    ++m_nFrames;
    m_fTime += m_Options.dt;
    m_fOnTop += m_Options.dt;
    m_fSinceAct += m_Options.dt;
    return m_Harness.Frames(1);
}

// ---------------------------------------------------------------------------
// Looking

CEntity* CBot::FindUnder(CEntity* root, const std::string& name) {
    if (!root || root->m_bDead) return nullptr;
    for (CEntity* child : root->m_Children) {
        if (!child || child->m_bDead) continue;
        if (child->m_sName == name) return child;
        if (CEntity* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

std::string CBot::ScreenName() {
    if (CScreenEntity* top = Top()) return top->m_sName;
    for (const char* name : {"LoadScreen", "DistrLogoScreen", "StudioLogoScreen"})
        if (m_Harness.Find(name)) return name;
    return std::string();
}

int CBot::Stop() const {
    SPlayerRecord* player = GetGameData()->m_pCurrentPlayer;
    return player ? player->selectedStop : 0;
}

void CBot::Note(const std::string& text) {
    m_Notes.push_back(text);
}

void CBot::Fail(const std::string& text) {
    m_Problems.push_back(text);
}

void CBot::AddRow(const SReportRow& row) {
    m_Rows.push_back(row);
    const SReportRow& r = m_Rows.back();
    std::printf("%4d  %-36s %-9s %-10s %6d %8.1f %9.1f  %s\n", r.stop, r.what.c_str(), r.kind.c_str(),
                r.outcome.c_str(), r.moves, double(r.seconds), double(r.at), r.magics.empty() ? "-" : r.magics.c_str());
    std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Deciding

// Every frame, whatever the bot is doing: which screen is on top since when,
// the attempts that start and end, the castle.
void CBot::Observe() {
    const std::string name = ScreenName();
    const std::string key = name + "/" + std::to_string(Manager()->m_Screens.size());
    if (key != m_sTopKey) {
        m_sTopKey = key;
        m_fOnTop = 0.0f;
        m_fSinceAct = 1e9f;
    }
    CPlayScreen* play = GetGameData()->m_pPlayScreen;
    Watch(m_Main, play ? play->GetMainField() : nullptr, false);
    Watch(m_Puzzle, play ? play->GetPuzzleField() : nullptr, true);
    if (CMapScreen* map = dynamic_cast<CMapScreen*>(Top()))
        if (map->m_pCastle) m_nCastleParts = map->m_pCastle->m_nParts;
    // Between two levels the play screen stands a few seconds with nothing to play.
    m_fIdlePlay = play && !m_Main.player && !m_Puzzle.player ? m_fIdlePlay + m_Options.dt : 0.0f;
    if (m_fIdlePlay > kStuckIdlePlay && !m_bAbort) {
        Fail("the play screen stands with no level to play");
        m_bAbort = true;
    }
}

void CBot::Decide() {
    CScreenEntity* top = Top();
    const std::string name = ScreenName();
    if (name.empty()) return;
    if (name != "PlayScreen" && m_fOnTop > kStuckScreen) {
        Fail("stuck on the screen " + name);
        m_bAbort = true;
        return;
    }

    // A picture of every new screen and dialog once it has faded in (the
    // levels' pictures are taken when their field first plays).
    std::string shot = name;
    if (dynamic_cast<CVictoryScreen*>(top)) shot = "VictoryScreen";  // it shares its name with the landscapes'
    if (dynamic_cast<CLandscapeScreen*>(top)) shot = "LandscapeScreen";
    const float shotAfter = name == "LoadScreen" ? 0.0f : kSettle;  // the load screen is gone in a moment
    if (!m_Options.shotDir.empty() && name != "PlayScreen" && m_fOnTop >= shotAfter && !m_Shots.count(shot)) Shot(shot);

    if (name == "PlayScreen") {
        OnPlay(static_cast<CPlayScreen*>(top));
        return;
    }
    if (!ReadyToAct()) return;

    if (name == "LoadScreen") return;  // it goes by itself
    if (name == "DistrLogoScreen" || name == "StudioLogoScreen") {
        KeyPress(HGEK_SPACE);  // a key skips a logo
        Acted();
        return;
    }
    if (CPNameScreen* prompt = dynamic_cast<CPNameScreen*>(top)) {
        if (!Shown(prompt->m_pOkButton)) return;
        if (!m_bNameTyped) {
            TypeText(kPlayerName);
            m_bNameTyped = true;
        }
        ClickOn(prompt->m_pOkButton);
        Acted();
        return;
    }
    if (CQuestionScreen* question = dynamic_cast<CQuestionScreen*>(top)) {
        // Continue a saved field, and quit at the end; never leave a started stop.
        const bool yes = name == "CONT" || (name == "Q_EXIT" && m_bQuitAsked);
        CEntity* button = yes ? static_cast<CEntity*>(question->m_pYesButton) : question->m_pNoButton;
        if (!Shown(button)) return;
        if (name != "CONT" && name != "Q_EXIT") Note("question " + name + " answered NO");
        ClickOn(button);
        Acted();
        return;
    }
    if (name == "MenuScreen") {
        CEntity* button = FindUnder(top, m_bDone ? "5" : "1");  // EXIT or PLAY
        if (!Shown(button)) return;
        if (m_bDone) m_bQuitAsked = true;
        ClickOn(button);
        Acted();
        return;
    }
    if (CMapScreen* map = dynamic_cast<CMapScreen*>(top)) {
        OnMap(map);
        return;
    }
    if (CMermaidScreen* msg = dynamic_cast<CMermaidScreen*>(top)) {
        PressOk(msg->m_pOkButton);
        return;
    }
    if (CNewFishScreen* fish = dynamic_cast<CNewFishScreen*>(top)) {
        PressOk(fish->m_pOkButton);
        return;
    }
    if (CScoresScreen* scores = dynamic_cast<CScoresScreen*>(top)) {
        PressOk(scores->m_pOkButton);
        return;
    }
    if (CHintScreen* hint = dynamic_cast<CHintScreen*>(top)) {
        PressOk(hint->m_pOkButton);
        return;
    }
    if (dynamic_cast<CLandscapeScreen*>(top)) {
        if (m_nLandscapeAsked) {
            m_LandscapesSeen.insert(m_nLandscapeAsked);
            SReportRow row;
            row.stop = Stop();
            row.what = "landscape " + std::to_string(m_nLandscapeAsked);
            row.kind = "landscape";
            row.outcome = "shown";
            row.at = m_fTime;
            AddRow(row);
            m_nLandscapeAsked = 0;
        }
        if (m_fOnTop < 2.0f) return;  // a look at it first
        ClickAt(400.0f, 300.0f);      // a mouse button takes the player back
        Acted();
        return;
    }
    if (CVictoryScreen* victory = dynamic_cast<CVictoryScreen*>(top)) {
        if (!m_bVictorySeen) {
            m_bVictorySeen = true;
            if (SPlayerRecord* player = GetGameData()->m_pCurrentPlayer) m_nVictoryScore = player->score;
            SReportRow row;
            row.stop = Stop();
            row.what = "victory";
            row.kind = "victory";
            row.outcome = "shown";
            row.at = m_fTime;
            AddRow(row);
        }
        if (victory->m_bScoreEntered) m_bScoreEntered = true;
        if (!victory->m_bScoreChecked || m_fOnTop < 3.0f) return;
        KeyPress(HGEK_SPACE);  // a key leads back to the map
        m_bVictoryLeft = true;
        Acted();
        return;
    }
    // Nothing the bot means to open: out of it with Escape.
    Note("unexpected screen " + name + ", left with Escape");
    KeyPress(HGEK_ESCAPE);
    Acted();
}

void CBot::OnMap(CMapScreen* map) {
    SPlayerRecord* player = GetGameData()->m_pCurrentPlayer;
    if (player && (player->gameWon ? m_bVictoryLeft : player->selectedStop > m_Options.lastStop)) m_bDone = true;
    if (!ReadyToAct() || map->m_bVictoryPending) return;
    // Every landscape is looked at once it has opened.
    for (int site = 1; site <= CMapScreen::kSites; ++site) {
        CLandscapeIcon* icon = map->m_pLandscapeIcons[site - 1];
        if (!icon || !icon->m_bOpen || m_LandscapesSeen.count(site) || !Shown(icon)) continue;
        m_nLandscapeAsked = site;  // seen once its screen is up
        ClickOn(icon);
        Acted();
        return;
    }
    CEntity* button = m_bDone ? static_cast<CEntity*>(map->m_pMenuButton) : map->m_pPlayButton;
    if (!Shown(button)) return;
    ClickOn(button);
    Acted();
}

void CBot::Finish(SAttempt& a, const std::string& outcome) {
    a.row.outcome = outcome;
    a.row.moves = a.player ? a.player->Moves() : 0;
    a.row.seconds = m_fTime - a.started;
    a.row.at = m_fTime;
    AddRow(a.row);
    delete a.player;
    a.player = nullptr;
}

// Starts, ends and reports the attempt on `field` (null: no field now).
void CBot::Watch(SAttempt& a, CFieldScreen* field, bool puzzle) {
    if (!field) {
        if (a.player) Finish(a, "left");
        return;
    }
    if (!a.player) {
        if (Reported(field)) return;  // the attempt that was reported, closing
        a.player = players::MakePlayer(field->GetKind());
        if (!a.player) {
            Fail("no player for the level kind " + KindName(field->GetKind()));
            m_bAbort = true;
            return;
        }
        CGameData* data = GetGameData();
        a.row = SReportRow();
        a.row.stop = Stop();
        a.row.kind = KindName(field->GetKind());
        if (puzzle) {
            int next = 0;
            for (int i = 0; i < PUZZLE_SLOTS; ++i)
                if (data->m_Progress.puzzles[i] < 0) {
                    next = i + 1;
                    break;
                }
            a.row.what = "puzzle " + std::to_string(next);
        } else {
            a.row.what = data->GetCurrentLevelName();
            if (CMapScreen::SiteOfStop(a.row.stop)) a.row.what += " (bonus stop)";
        }
        a.started = m_fTime;
        a.playing = 0.0f;
        a.lives = data->m_Progress.lives;
        a.idle = !puzzle && m_nGiveUpsLeft > 0;
        if (a.idle) {
            --m_nGiveUpsLeft;
            a.row.what += " [idle]";
        }
        a.limit = field->m_fTimeLimit > 0.0f ? field->m_fTimeLimit : 600.0f;
        return;
    }
    if (Reported(field)) {
        std::string outcome;
        // A time-out leaves the clock empty; the board may be closing already,
        // so what is left on it tells nothing.
        const bool timedOut = !puzzle && field->m_fTimeLimit > 0.0f && field->m_fElapsed >= field->m_fTimeLimit;
        if (!timedOut) {
            outcome = "won";
        } else if (a.lives == 0) {
            outcome = "game over";
            ++m_nGameOvers;
        } else {
            outcome = "life lost";
            ++m_nLivesLost;
        }
        Finish(a, outcome);
        return;
    }
    a.lives = GetGameData()->m_Progress.lives;
    if (m_fTime - a.started > a.limit + kStuckLevel) {
        Fail("the level " + a.row.what + " at stop " + std::to_string(a.row.stop) + " never ended: " +
             a.player->Describe(field));
        Finish(a, "stuck");
        m_bAbort = true;
    }
}

void CBot::OnPlay(CPlayScreen* play) {
    CFieldScreen* main = play->GetMainField();
    CFieldScreen* puzzle = play->GetPuzzleField();
    CFieldScreen* field = puzzle ? puzzle : main;
    SAttempt& a = puzzle ? m_Puzzle : m_Main;
    if (!field || !a.player || play->m_bCovered || play->m_pTimer || play->m_nPending != PENDING_NONE ||
        field->m_bPaused || Reported(field))
        return;
    // The level's picture once its board has flown in.
    a.playing += m_Options.dt;
    const std::string shot = "PlayScreen-" + a.row.kind;
    if (!m_Options.shotDir.empty() && a.playing >= 2.0f && !m_Shots.count(shot)) Shot(shot);

    if (a.idle) return;  // the hand rests: the clock runs out
    std::vector<players::SMouseStep> steps = a.player->NextMove(field, m_Options.dt);
    if (steps.empty()) return;
    // A magic is pressed where its button stands.
    if (CMatch3Field* board = dynamic_cast<CMatch3Field*>(field)) {
        for (CMagicEntity* magic : board->m_MagicButtons)
            if (magic && magic->GetAbsX() == steps[0].x && magic->GetAbsY() == steps[0].y) {
                static const char* const kNames[MAGIC_COUNT] = {"hammer", "clock",  "meteor", "harp",
                                                                "snowflake", "four", "star", "trident"};
                if (!a.row.magics.empty()) a.row.magics += " ";
                const int i = magic->m_nIndex;
                a.row.magics += i >= 0 && i < MAGIC_COUNT ? kNames[i] : std::to_string(i);
            }
    }
    Feed(steps);
}

// ---------------------------------------------------------------------------
// Screenshots

void CBot::TakeNewLogLines(std::vector<std::string>& out) {
    const std::string log = m_Harness.Log();
    if (log.size() < m_nLogRead) m_nLogRead = 0;  // a new log (a second start)
    std::string text = m_sLogRest + log.substr(m_nLogRead);
    m_nLogRead = log.size();
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    m_sLogRest = text.substr(start);
}

void CBot::Shot(const std::string& key) {
    m_Shots.insert(key);
    std::error_code ec;
    fs::create_directories(m_Options.shotDir, ec);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", int(m_Shots.size()));
    const std::string base = m_Options.shotDir + "/" + prefix + key;
    m_Harness.CaptureFrame();  // one more frame, drawn and kept
    ++m_nFrames;
    m_fTime += m_Options.dt;
    if (!hgeTest::SavePNG(base + ".png")) Fail("screenshot " + base + ".png could not be written");
    std::vector<std::string> lines;
    TakeNewLogLines(lines);
    std::ofstream out(base + ".log", std::ios::binary);
    for (const std::string& line : lines) {
        out << line << "\n";
        if (IsMissingResourceLine(line)) Fail("at " + key + ": " + line);
    }
}

// ---------------------------------------------------------------------------
// The start

// A player file with the bot's profile at `stop`, the current player, through
// the game data's own writer: the menu then asks no name and the map selects it.
bool CBot::WriteProfileAt(int stop) {
    CGameData* data = GetGameData();
    data->Clear();
    data->AddPlayer(kPlayerName);
    SPlayerRecord* player = data->FindPlayer(kPlayerName);
    player->reachedStop = player->selectedStop = stop;
    player->welcomeShown = 1;
    data->m_pCurrentPlayer = player;
    const bool ok = SaveFileAtomically(m_Harness.FsPath("data/users.dat"),
                                       [data](CSaveWriter& w) { return data->WriteUsers(w); });
    data->m_pCurrentPlayer = nullptr;
    data->Clear();
    m_bNameTyped = true;
    return ok;
}

// ---------------------------------------------------------------------------
// The end

void CBot::CheckSavedGame() {
    CGameData* data = GetGameData();
    data->Clear();
    std::FILE* f = std::fopen(m_Harness.FsPath("data/users.dat").c_str(), "rb");
    if (!f) {
        Fail("no player file after the run");
        return;
    }
    CSaveReader reader(f);
    const bool read = data->ReadUsers(reader);
    std::fclose(f);
    SPlayerRecord* player = read ? data->FindPlayer(kPlayerName) : nullptr;
    if (!player) {
        Fail("the player file does not read back with the bot's player");
    } else if (m_Options.lastStop == CMapScreen::kStops) {
        if (!player->gameWon || !player->victoryShown || player->reachedStop != CMapScreen::kStops)
            Fail("the saved profile is not won (reached stop " + std::to_string(player->reachedStop) + ", won " +
                 std::to_string(player->gameWon) + ")");
    } else if (player->reachedStop != m_Options.lastStop + 1 || player->gameWon) {
        Fail("the saved profile reached stop " + std::to_string(player->reachedStop) + ", not " +
             std::to_string(m_Options.lastStop + 1));
    }
    data->Clear();

    // The victory's score is in the high-score file under the bot's name.
    if (m_Options.lastStop == CMapScreen::kStops && m_bVictorySeen) {
        bool entered = false;
        if (std::FILE* scores = std::fopen(m_Harness.FsPath("data/scores.dat").c_str(), "rb")) {
            CSaveReader reader(scores);
            data->ReadScores(reader);
            std::fclose(scores);
            for (const SScoreRecord* entry : data->m_Scores)
                if (entry->name == kPlayerName && entry->score == m_nVictoryScore) entered = true;
        }
        if (!entered) Fail("the high-score file holds no entry of " + std::to_string(m_nVictoryScore) + " for the bot");
        data->Clear();
    }

    if (m_Options.lastStop == CMapScreen::kStops) {
        if (!m_bVictorySeen) Fail("the victory screen was never shown");
        if (!m_bScoreEntered) Fail("the run's score did not enter the table at the victory");
        if (m_nCastleParts != CCastle::kParts)
            Fail("the castle stood with " + std::to_string(m_nCastleParts) + " parts at the end");
    }
}

void CBot::PrintReport() {
    int levels = 0, won = 0, puzzles = 0;
    for (const SReportRow& r : m_Rows) {
        if (r.kind == "puzzle") ++puzzles;
        else if (r.kind != "landscape" && r.kind != "victory") ++levels, won += r.outcome == "won";
    }
    std::printf("%d level attempts (%d won, %d lives lost, %d game overs), %d puzzles, %zu landscapes, "
                "%.1f simulated seconds in %ld frames\n",
                levels, won, m_nLivesLost, m_nGameOvers, puzzles, m_LandscapesSeen.size(), double(m_fTime),
                m_nFrames);
    if (m_nCastleParts >= 0) std::printf("castle: %d parts\n", m_nCastleParts);
    if (m_bVictorySeen) std::printf("victory: score %d%s\n", m_nVictoryScore, m_bScoreEntered ? ", entered in the table" : "");
    for (const std::string& n : m_Notes) std::printf("note: %s\n", n.c_str());
    for (const std::string& p : m_Problems) std::printf("problem: %s\n", p.c_str());
    std::printf("%s\n", m_Problems.empty() ? "bot: the run is complete" : "bot: FAILED");
}

int CBot::Run() {
    m_Harness.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
    hgeTest::SetFixedDelta(m_Options.dt);
    hgeTest::SeedAll(m_Options.seed);
    hgeTest::SetRenderEvery(m_Options.renderEvery);
    if (!m_Options.shotDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_Options.shotDir, ec);
        fs::create_directories(m_Options.shotDir, ec);
    }
    if (m_Options.firstStop > 1 && !WriteProfileAt(m_Options.firstStop)) {
        std::printf("problem: the player file for stop %d could not be written\nbot: FAILED\n", m_Options.firstStop);
        return 1;
    }
    if (!m_Harness.Start()) {
        std::printf("problem: the game did not start\nbot: FAILED\n");
        return 1;
    }
    std::printf("stop  %-36s %-9s %-10s %6s %8s %9s  %s\n", "what", "kind", "outcome", "moves", "seconds", "at",
                "magics used");
    // The game itself ends the loop when EXIT is answered YES.
    const long maxFrames = long(6.0f * 3600.0f / m_Options.dt);
    bool ended = false;
    while (m_nFrames < maxFrames && !m_bAbort) {
        Observe();
        if (m_Input.empty()) Decide();
        if (!Frame()) {
            ended = true;
            break;
        }
    }
    if (!ended && !m_bAbort) Fail("the run did not end within six simulated hours");
    if (ended && !m_bQuitAsked) Fail("the game ended before the bot quit it");

    m_Harness.Stop();
    for (const std::string& line : corvtest::SplitLines(m_Harness.Log()))
        if (IsMissingResourceLine(line)) Fail("in the log: " + line);
    if (g_LiveObjectCount != 0) Fail(std::to_string(g_LiveObjectCount) + " objects alive after the shutdown");
    CheckSavedGame();
    if (!m_Options.shotDir.empty()) {
        std::vector<std::string> problems;
        CheckShots(m_Options.shotDir, problems);
        for (const std::string& p : problems) Fail(p);
    }
    PrintReport();
    if (!m_Problems.empty()) {
        // The game folder goes with the bot: the end of its log is kept here.
        const std::vector<std::string> log = corvtest::SplitLines(m_Harness.Log());
        std::printf("the log's last lines:\n");
        for (size_t i = log.size() > 40 ? log.size() - 40 : 0; i < log.size(); ++i) std::printf("  %s\n", log[i].c_str());
    }
    return m_Problems.empty() ? 0 : 1;
}

}  // namespace

int RunBot(const SBotOptions& options) {
    CBot bot(options);
    return bot.Run();
}

}  // namespace bot
