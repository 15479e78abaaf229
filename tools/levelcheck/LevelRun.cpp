// Running one level headless: the engine without drawing (a frame is drawn
// only for the board's picture), a stand-in for the play screen that keeps
// the game screen, pauses it while a window covers it and solves a ready
// puzzle the way the play screen does after its mini-level, and the loop that
// feeds the player's mouse steps through the engine's event queue.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include "framework/CountBase.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "game/LandscapeEntity.h"
#include "match3/FieldScreen.h"
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "match3/HintScreen.h"
#include "LevelCheck.h"
#include "match3/LevelOwner.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"
#include "framework/ScreenEntity.h"
#include "platform/TestControl.h"
#include "match3/TheGameScreen.h"
#include "minigames/bricks/BricksField.h"
#include "minigames/bricks/BricksParser.h"
#include "minigames/hidden/HiddenField.h"
#include "minigames/hidden/HiddenParser.h"
#include "minigames/puzzle/PuzzleParser.h"
#include "framework/XMLParser.h"
#include "platform/hgeResourceManager.h"

using namespace CORVFramework;

namespace levelcheck {

// ---- engine -------------------------------------------------------------------

class CCheckEngine final : public CEngine {
public:
    CCheckEngine() { m_sTitle = "Corvanth level check"; }
};

CCheckEngine* StartEngine(const std::string& workDir, const SRunOptions& options) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("CORV_RENDERER", "ours", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::string workFs = GamePath(workDir.c_str());
    if (workFs.empty()) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(workFs, ec);
    std::ofstream(workFs + "/app.ini", std::ios::binary) << "[SYSTEM]\nWindowed=1\nSysCursor=1\n";

    hgeTest::ResetAll();
    hgeTest::SetFixedDelta(options.dt);
    hgeTest::SetNoFrameCap(true);
    hgeTest::SetFileFolder(workDir.c_str());
    hgeTest::SeedAll(options.seed);
    g_ConfirmExit = 0;

    CCheckEngine* engine = new CCheckEngine;
    engine->m_sResourceFile = "data\\Resource\\main.res";
    if (!engine->Init()) {
        delete engine;
        return nullptr;
    }
    // Nothing is drawn but the boards' pictures: the checker only runs the frames.
    engine->m_pHGE->System_SetState(HGE_RENDERFUNC, (hgeCallback) nullptr);
    for (int group = 101; group <= 110; ++group) engine->m_pResourceManager->Precache(group);

    InstallLandscapeMaker();  // hidden-object levels lie on the sites' landscapes
    CGameData* data = GetGameData();
    data->LoadLocations("data\\Location\\locations.xml");
    data->LoadArtefacts("data\\Artefact\\artefact.xml");
    return engine;
}

void StopEngine(CCheckEngine* engine) {
    CGameData* data = GetGameData();
    data->m_ArtefactEntities.clear();
    data->Clear();
    delete engine;
    hgeTest::ResetAll();
}

// ---- progress over the world -------------------------------------------------

void BeginStop(int stop) {
    CGameData* data = GetGameData();
    SProgressRecord& p = data->m_Progress;
    int pieces = -1, solved = 0;
    CGameData::GetStopStart(stop, &pieces, &solved);
    if (pieces >= 0) p.puzzlePieces = pieces;
    for (int i = 0; i < PUZZLE_SLOTS; ++i) {
        if (i < solved) {
            if (p.puzzles[i] < 0) p.puzzles[i] = 0;
        } else {
            p.puzzles[i] = -1;
        }
    }
    // The stop's artefact: level n's stop is n plus one for each bonus stop before it.
    static const int bonusStops[] = {4, 10, 18, 23};
    int artefact = stop;
    bool bonus = false;
    for (int b : bonusStops) {
        if (stop == b) bonus = true;
        if (stop > b) --artefact;
    }
    if (stop >= 1 && !bonus) data->SetCurrentArtefact(artefact);
}

namespace {

// ---- the play screen's stand-in -----------------------------------------------

class CCheckPlayScreen : public CScreenEntity, public CLevelOwner, public CTheGameListener {
public:
    CCheckPlayScreen() : CScreenEntity("CheckPlayScreen"), m_pGameScreen(nullptr), m_pPuzzleScreen(nullptr) {
        SetLayer(1.0f);
    }

    // CLevelOwner
    CEntity* GetLevelParent() override { return this; }
    CTheGameListener* GetLevelListener() override { return this; }
    void SetBackgroundName(const std::string& name) override { m_sBackground = name; }
    void SetGameScreen(CTheGameScreen* screen) override { m_pGameScreen = screen; }
    void SetPuzzleScreen(CTheGameScreen* screen) override { m_pPuzzleScreen = screen; }

    // A window over the play screen freezes the level, as in the game.
    void OnDeactivate() override {
        if (m_pGameScreen) m_pGameScreen->Pause();
        if (m_pPuzzleScreen) m_pPuzzleScreen->Pause();
    }
    void OnActivate() override {
        if (m_pGameScreen) m_pGameScreen->Resume();
        if (m_pPuzzleScreen) m_pPuzzleScreen->Resume();
    }

    // CTheGameListener
    void OnLevelComplete() override { m_sOutcome = "won"; }
    void OnLifeLost(const std::string& key) override { m_sOutcome = key == "TIME_OUT" ? "time out" : "lost (" + key + ")"; }
    void OnGameOver() override { m_sOutcome = "game over"; }

    // A puzzle mini-level read on its own is the field to play.
    CFieldScreen* Field() const {
        if (m_pPuzzleScreen) return m_pPuzzleScreen->m_pField;
        return m_pGameScreen ? m_pGameScreen->m_pField : nullptr;
    }

    CTheGameScreen* m_pGameScreen;
    CTheGameScreen* m_pPuzzleScreen;
    std::string m_sBackground;
    std::string m_sOutcome;
};

// The dispatch on the level file's root element, as the game's level reader does it.
class CCheckLevelReader : public XMLParser {
public:
    explicit CCheckLevelReader(CLevelOwner* owner) : m_pOwner(owner), m_bRootSeen(false) {}
    void StartElement(const char* name, const char** atts) override {
        XMLParser::StartElement(name, atts);
        if (m_bRootSeen) return;
        m_bRootSeen = true;
        m_sRoot = name;
        if (m_sRoot == "match3") new CMatch3Parser(m_pOwner, this, atts);  // takes over until </match3>
        if (m_sRoot == "puzzle") new CPuzzleParser(m_pOwner, this, atts);
        if (m_sRoot == "bricks") new CBricksParser(m_pOwner, this, atts);
        if (m_sRoot == "hidden") new CHiddenParser(m_pOwner, this, atts);
    }
    CLevelOwner* m_pOwner;
    bool m_bRootSeen;
    std::string m_sRoot;
};

bool BoardShowsUp(CFieldScreen* field) {
    // A hidden-object level is pictured once its start help has gone.
    if (dynamic_cast<CHiddenField*>(field)) {
        if (!field->IsHelpShown(HIDDEN_HELP_START)) return false;
        for (CEntity* e : g_Engine->m_pEntityManager->m_Entities)
            if (dynamic_cast<CHintScreen*>(e)) return false;
        return true;
    }
    if (CBricksField* bricks = dynamic_cast<CBricksField*>(field)) {
        for (const CBrickEntity* b : bricks->m_Bricks)
            if (b->m_pAppear) return false;
        return true;
    }
    CMatch3Field* board = dynamic_cast<CMatch3Field*>(field);
    if (!board) return field != nullptr;
    if (!board->m_bPlaying) return false;
    for (int r = 0; r < board->Rows(); ++r)
        for (int c = 0; c < board->Cols(); ++c) {
            CItemEntity* item = board->GetItem(c, r);
            if (item && (item->m_pAppear || item->m_bHidden)) return false;
        }
    return true;
}

void SavePicture(const std::string& pngDir, const std::string& gamePath) {
    std::string base = gamePath;
    size_t cut = base.find_last_of("\\/");
    if (cut != std::string::npos) base = base.substr(cut + 1);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    std::error_code ec;
    std::filesystem::create_directories(pngDir, ec);
    HGE* hge = g_Engine->m_pHGE;
    hge->System_SetState(HGE_RENDERFUNC, EngineRenderFunc);
    hgeTest::SetCaptureFrames(true);
    hgeTest::RunFrames(1);
    hgeTest::SavePNG(pngDir + "/" + base + ".png");
    hgeTest::SetCaptureFrames(false);
    hge->System_SetState(HGE_RENDERFUNC, (hgeCallback) nullptr);
}

}  // namespace

bool HasLevelReader(const std::string& root) { return root == "match3" || root == "puzzle" || root == "bricks" || root == "hidden"; }

// ---- one level ------------------------------------------------------------------

SRunResult RunLevel(CCheckEngine* engine, const std::string& gamePath, int stop, const SRunOptions& options) {
    SRunResult result;
    result.stop = stop;
    CEntityManager* em = engine->m_pEntityManager;
    CGameData* data = GetGameData();
    data->m_Progress.lives = 3;
    const int liveBefore = g_LiveObjectCount;
    hgeTest::SeedAll(options.seed);

    CCheckPlayScreen* owner = new CCheckPlayScreen;
    em->Add(owner);
    em->PushScreen(owner);
    {
        CCheckLevelReader reader(owner);
        bool loaded = LoadXMLFile(gamePath, &reader);
        if (!loaded) result.problems.push_back("the game's level reader failed on the file (see the log)");
    }
    CFieldScreen* field = owner->Field();
    CLevelPlayer* player = field ? MakePlayer(field->GetKind()) : nullptr;
    if (!field) {
        result.outcome = "not loaded";
    } else if (!player) {
        result.outcome = "no player";
    } else {
        result.played = true;
        std::vector<SMouseStep> pending;
        size_t next = 0;
        bool pictured = options.pngDir.empty();
        const float limit = field->m_fTimeLimit > 0.0f ? field->m_fTimeLimit : 600.0f;
        const long maxFrames = long((limit + options.extraSeconds + 10.0f) / options.dt);
        long frame = 0;
        float playTime = 0.0f;
        for (; frame < maxFrames && owner->m_sOutcome.empty(); ++frame) {
            CMatch3Field* board = dynamic_cast<CMatch3Field*>(field);
            // A ready puzzle is played over the frozen level and then opens its magic.
            int puzzle = 0;
            if (data->FindNextPuzzle(&puzzle) && data->m_Progress.puzzlePieces >= CGameData::PIECES_PER_PUZZLE[puzzle]) {
                data->m_Progress.puzzlePieces = 0;
                data->m_Progress.puzzles[puzzle] = 0;
                if (board) board->ReopenMagicBar(puzzle);
            }
            if (next >= pending.size()) {
                pending.clear();
                next = 0;
                CScreenEntity* top = em->m_Screens.empty() ? nullptr : em->m_Screens.back();
                if (top && top != owner) {
                    // A window covers the level: press its OK once it has faded in.
                    CHintScreen* hint = dynamic_cast<CHintScreen*>(top);
                    if (hint && hint->m_pOkButton && hint->GetAbsAlpha() >= 1.0f && !hint->m_bDead) {
                        float x = hint->m_pOkButton->GetAbsX(), y = hint->m_pOkButton->GetAbsY();
                        pending = {{x, y, -1}, {x, y, 1}, {x, y, 0}};
                    }
                } else if (!field->IsOutcomeReported()) {
                    pending = player->NextMove(field, options.dt);
                }
            }
            if (next < pending.size()) {
                const SMouseStep& s = pending[next++];
                hgeTest::PushMouseMove(s.x, s.y);
                if (s.button >= 0) hgeTest::PushMouseButton(s.right ? HGEK_RBUTTON : HGEK_LBUTTON, s.button == 1);
            }
            // Play time as the player lives it: the frames in which the level runs
            // uncovered (the field's own clock can be turned back by a magic).
            CScreenEntity* onTop = em->m_Screens.empty() ? nullptr : em->m_Screens.back();
            // A puzzle has no clock: its time runs from the first frame to the win.
            const bool running = field->m_fElapsed > 0.0f || field->GetKind() == FIELD_PUZZLE;
            if (onTop == owner && running && !field->IsOutcomeReported()) playTime += options.dt;
            if (!hgeTest::RunFrames(1)) {
                result.problems.push_back("the frame loop ended by itself");
                break;
            }
            if (!pictured && BoardShowsUp(field)) {
                SavePicture(options.pngDir, gamePath);
                pictured = true;
            }
        }
        result.seconds = playTime;
        result.clock = field->m_fElapsed;
        result.limit = field->m_fTimeLimit;
        result.moves = player->Moves();
        result.outcome = owner->m_sOutcome.empty() ? "step limit" : owner->m_sOutcome;
        result.won = owner->m_sOutcome == "won";
        if (!result.won) result.left = player->Describe(field);
    }
    delete player;

    // The level ends as the play screen ends it: collectibles land, everything goes.
    data->CommitArtefactEntities();
    while (!em->m_Screens.empty()) em->RemoveScreen(em->m_Screens.back());
    owner->CEntity::Kill();
    const int settleFrames = int(3.0f / options.dt) + 2;
    hgeTest::RunFrames(settleFrames);
    if (g_LiveObjectCount != liveBefore)
        result.problems.push_back(std::to_string(g_LiveObjectCount - liveBefore) + " objects still alive after the level");
    return result;
}

}  // namespace levelcheck
