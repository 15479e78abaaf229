// A level left through the in-game menu comes back after the whole program has
// been stopped and started again: the second run's main menu asks to continue,
// and yes rebuilds the field where the player left it, playing at once. Every
// saved kind, each over the game's own level file, played second at its stop
// after a won first level, so that the player's profile holds a score of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "game/PlayScreen.h"
#include "game/TitleEntity.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "minigames/bricks/BricksField.h"
#include "minigames/hidden/HiddenField.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

using namespace CORVFramework;
using namespace corvtest;

namespace {


bool Playing(int kind) {
    CFieldScreen* f = MainField();
    return f && f->GetKind() == kind && !f->m_bPaused && !f->IsOutcomeReported();
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// What lies where in a saved field, as text: two records that read the same hold the same field.
std::string Layout(const SFieldRecord* rec) {
    std::string out;
    if (!rec) return "no record";
    if (const SMatch3Record* m = dynamic_cast<const SMatch3Record*>(rec)) {
        out = std::to_string(m->cols) + "x" + std::to_string(m->rows) + " crab " + std::to_string(m->crabCol) + "," +
              std::to_string(m->crabRow) + "\n";
        for (int r = 0; r < m->rows; ++r) {
            for (int c = 0; c < m->cols; ++c) {
                const SSavedCell* cell = m->GetCell(c, r);
                const SSavedItem* item = m->GetItem(c, r);
                const SSavedStone* stone = m->GetStone(c, r);
                out += cell ? "[" + std::to_string(cell->pathLetter) : std::string("[-");
                out += item ? " " + std::to_string(item->saveKind) + ":" + std::to_string(item->kind) : std::string(" -");
                out += stone ? " " + std::to_string(stone->code) + "]" : std::string(" -]");
            }
            out += "\n";
        }
    } else if (const SBricksRecord* b = dynamic_cast<const SBricksRecord*>(rec)) {
        for (const SBrickEntry& e : b->bricks)
            out += std::to_string(e.unit) + "@" + Num(e.x) + "," + Num(e.y) + "," + Num(e.depth) + ":" +
                   std::to_string(e.content) + "\n";
    } else if (const SHiddenRecord* hr = dynamic_cast<const SHiddenRecord*>(rec)) {
        out = "landscape " + std::to_string(hr->landscape) + "\n";
        for (const SHiddenTargetRecord& t : hr->targets)
            out += std::string(t.name) + " " + std::to_string(t.count) + (t.done ? " done\n" : "\n");
        for (const SHiddenObjectEntry& e : hr->objects)
            out += std::to_string(e.unit) + "@" + Num(e.x) + "," + Num(e.y) + "," + Num(e.depth) + "\n";
    }
    return out;
}

// Bricks: a free pair of one face is opened and vanishes.
void OpenAPair(AppHarness& h) {
    CBricksField* field = dynamic_cast<CBricksField*>(MainField());
    ASSERT_NE(field, nullptr);
    CBrickEntity* pair[2] = {nullptr, nullptr};
    for (CBrickEntity* a : field->m_Bricks)
        for (CBrickEntity* b : field->m_Bricks)
            if (!pair[0] && a != b && a->m_nUnit == b->m_nUnit && !a->m_nContent && !b->m_nContent && a->IsFree() &&
                b->IsFree()) {
                pair[0] = a;
                pair[1] = b;
            }
    ASSERT_NE(pair[0], nullptr) << "the level has a free pair";
    const size_t before = field->m_Bricks.size();
    for (CBrickEntity* b : pair) {
        h.MoveMouse(field->GetAbsX() + b->HomeX(), field->GetAbsY() + b->HomeY());
        h.Frames(10);
        h.Click(field->GetAbsX() + b->HomeX(), field->GetAbsY() + b->HomeY());
        h.Frames(20);
    }
    ASSERT_TRUE(h.PlayUntil([&] { return field->m_Bricks.size() == before - 2; }, 5 * 60));
}

// Hidden objects: one wanted object is clicked and lands in its line.
void FindAnObject(AppHarness& h) {
    CHiddenField* field = dynamic_cast<CHiddenField*>(MainField());
    ASSERT_NE(field, nullptr);
    const size_t before = field->m_Objects.size();
    for (int attempt = 0; attempt < 5 && field->m_Objects.size() == before; ++attempt) {
        // The first object some line still wants (another may lie over one of them).
        const CHObjectEntity* wanted = nullptr;
        int skip = attempt;
        for (const CHObjectEntity* o : field->m_Objects)
            for (const SHiddenTargetRecord* t : field->m_Targets)
                if (!wanted && t->count > 0 && o->m_sName == t->name && skip-- == 0) wanted = o;
        ASSERT_NE(wanted, nullptr);
        const float x = wanted->GetAbsX(), y = wanted->GetAbsY();
        h.MoveMouse(x, y);
        h.Frames(10);
        h.Click(x, y);
        h.PlayUntil([&] { return field->m_Objects.size() < before; }, 3 * 60);
    }
    ASSERT_EQ(field->m_Objects.size(), before - 1) << "an object was found";
}

struct ResumeCase {
    const char* name;
    const char* levelFile;  // the game's own level, under the data folder
    int kinds[2];           // what the field's kind may be
    void (*play)(AppHarness&);
};

void LetTheClockRun(AppHarness& h) { h.Frames(60); }

const ResumeCase kCases[] = {
    {"Match3", "Level/match3/swap_01_1.xml", {FIELD_REPLACE, FIELD_CLICK}, LetTheClockRun},
    {"Bricks", "Level/bricks/bricks_05_2.xml", {FIELD_BRICKS, FIELD_BRICKS}, OpenAPair},
    {"Hidden", "Level/hidden/hidden_04_1.xml", {FIELD_HIDDEN, FIELD_HIDDEN}, FindAnObject},
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class ResumeRestart : public ::testing::TestWithParam<ResumeCase> {};

}  // namespace

TEST_P(ResumeRestart, LeftMidwayComesBackThroughContinueAfterARestart) {
    const ResumeCase& c = GetParam();
    {
        AppHarness h;
        hgeTest::SetRenderEvery(4);
        const std::string level = corvtest::ReadWhole(std::string(CORV_BUILD_DIR) + "/data/" + c.levelFile);
        ASSERT_FALSE(level.empty());
        h.UseFixtureWorld({{kOneClickLevel, level}});
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.ToMainMenu());

        // A new player: the menu asks for the name by itself.
        ASSERT_TRUE(h.NameFirstPlayer("Ann"));

        // Menu PLAY, the map's welcome closed, map PLAY; the first level is won with one click.
        ASSERT_TRUE(h.PlayFromMenuPastTheWelcome());
        ASSERT_TRUE(h.RunUntil([&] { return Playing(FIELD_CLICK); }, 10 * 60));
        h.Frames(2 * 60);  // the cells fly in
        h.MoveMouse(550, 300);
        h.Frames(30);
        h.Click(550, 300);
        SPlayerRecord* ann = GetGameData()->m_pCurrentPlayer;
        ASSERT_TRUE(h.PlayUntil([&] {
            const SLocationRecord* at = GetGameData()->m_pCurrentLocation;
            return at && at->currentLevel == 1 && (Playing(c.kinds[0]) || Playing(c.kinds[1]));
        }, 40 * 60));
        const int kind = MainField()->GetKind();
        const int storedScore = ann->score, storedLives = ann->lives;
        ASSERT_GT(storedScore, 0) << "the won level is in the profile";

        // Played a little, then left through the in-game menu's EXIT: stored, back at the main menu.
        ASSERT_NO_FATAL_FAILURE(c.play(h));
        ASSERT_TRUE(h.PlayUntil([&] { return MainField()->m_fElapsed > 2.0f; }, 10 * 60));
        ASSERT_TRUE(h.PlayUntil([&] { return h.TopScreen() && h.TopScreen()->m_sName == "PlayScreen"; }, 5 * 60));
        h.Key(HGEK_ESCAPE);
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("MENU"); }, 10));
        h.Frames(40);
        h.Click(kExitX, kExitY);
        ASSERT_TRUE(h.RunUntil([&] { return GetGameData()->m_pPlayScreen == nullptr && h.Find("MenuScreen"); }, 5 * 60));
        ASSERT_EQ(ann->fieldKind, kind);
        ASSERT_NE(ann->field, nullptr);
        const std::string layout = Layout(ann->field);
        const float elapsed = ann->field->elapsed;
        const SProgressRecord progress = ann->field->progress;
        const int artefact = ann->field->currentArtefact;
        h.Stop();

        // The second program on the same folder: the record came back from the file whole.
        ASSERT_TRUE(h.Start());
        ASSERT_TRUE(h.ToMainMenu());
        ann = GetGameData()->m_pCurrentPlayer;
        ASSERT_NE(ann, nullptr);
        EXPECT_EQ(ann->name, "Ann");
        ASSERT_EQ(ann->fieldKind, kind);
        EXPECT_EQ(Layout(ann->field), layout);
        h.Click(kMenuPlayX, kMenuPlayY);
        ASSERT_TRUE(h.RunUntil([&] { return h.Find("CONT"); }, 30));
        h.Frames(30);
        h.Key(HGEK_ENTER);
        ASSERT_TRUE(h.RunUntil([&] { return MainField() != nullptr; }, 30));

        CPlayScreen* play = GetGameData()->m_pPlayScreen;
        CFieldScreen* field = MainField();
        EXPECT_EQ(ann->fieldKind, 0) << "the record is dropped once read";
        EXPECT_EQ(ann->field, nullptr);
        ASSERT_EQ(field->GetKind(), kind);
        EXPECT_FALSE(field->m_bPaused) << "a resumed field plays at once";
        EXPECT_EQ(play->m_pTimer, nullptr);
        EXPECT_NEAR(field->m_fElapsed, elapsed, 0.1f);
        ASSERT_NE(GetGameData()->m_pCurrentLocation, nullptr);
        EXPECT_EQ(GetGameData()->m_pCurrentLocation->number, 1);
        EXPECT_EQ(GetGameData()->m_pCurrentLocation->currentLevel, 1) << "the second level of the stop";
        std::unique_ptr<SFieldRecord> now(field->CreateRecord());
        EXPECT_EQ(Layout(now.get()), layout) << "the same field, everything where it lay";
        const SProgressRecord& running = GetGameData()->m_Progress;
        if (kind == FIELD_HIDDEN) {
            // Its record carries no progress: the field plays on the player's stored one.
            EXPECT_EQ(running.score, storedScore);
            EXPECT_EQ(running.lives, storedLives);
        } else {
            EXPECT_EQ(running.score, progress.score);
            EXPECT_EQ(running.lives, progress.lives);
            EXPECT_EQ(running.puzzlePieces, progress.puzzlePieces);
            EXPECT_EQ(GetGameData()->m_nCurrentArtefact, artefact);
        }

        // The clock runs on; a match-3 board's starts once its cells have flown in again,
        // as a board read from its level file does.
        EXPECT_TRUE(h.PlayUntil([&] { return field->m_fElapsed > elapsed + 1.0f; }, 4 * 60))
            << "clock stands at " << field->m_fElapsed;
        EXPECT_EQ(play->m_nPending, PENDING_NONE);
        EXPECT_TRUE(play->m_pGameScreen && !play->m_pGameScreen->m_bPaused);
        for (CEntity* child : play->m_Children)
            EXPECT_FALSE(dynamic_cast<CTitleEntity*>(child) && !child->m_bDead) << "a resume shows no title";
        h.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ResumeRestart, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });
