// The field base: clock refill, time-out, the time-bonus count and the outcome rules.
#include <cmath>
#include "gamedata/FieldRecords.h"
#include "match3/ArtefactEntity.h"
#include "FieldTestEnv.h"

using namespace CORVFramework;
using namespace fieldtest;

namespace {

class FieldScreenTest : public FieldEnv {};

TEST_F(FieldScreenTest, ClockRefillsInOneSecondWhateverTheLimit) {
    for (float limit : {60.0f, 90.0f, 5.0f}) {
        SCOPED_TRACE(limit);
        Recorder rec;
        TestField field(&rec);
        field.m_fElapsed = 2.0f;
        field.SetTimeLimit(limit);
        EXPECT_EQ(field.m_fClockOffset, -limit);
        EXPECT_TRUE(field.m_bClockRefilling);

        for (int i = 0; i < 50; ++i) field.Update(0.01f);
        EXPECT_NEAR(field.m_fClockOffset, -limit / 2.0f, limit * 1e-4f);
        EXPECT_TRUE(field.m_bClockRefilling);

        for (int i = 0; i < 50; ++i) field.Update(0.01f);
        EXPECT_EQ(field.m_fClockOffset, 0.0f);
        EXPECT_FALSE(field.m_bClockRefilling);
        EXPECT_EQ(field.m_fElapsed, 2.0f);  // the refill leaves play time alone
        EXPECT_TRUE(rec.events.empty());
    }
}

TEST_F(FieldScreenTest, TimeOutIsStrict) {
    struct Case {
        float limit, elapsed;
        bool timedOut;
    } cases[] = {
        {60.0f, 60.0f, false},
        {60.0f, 60.01f, true},
        {60.0f, 0.0f, false},
        {0.0f, 0.0f, false},     // no limit and no play time yet
        {0.0f, 0.001f, true},    // no `time` element: lost on the first playing frame
    };
    for (const Case& c : cases) {
        TestField field(nullptr);
        field.SetTimeLimit(c.limit);
        field.m_fElapsed = c.elapsed;
        EXPECT_EQ(field.IsTimeOut(), c.timedOut) << c.limit << " " << c.elapsed;
    }
}

TEST_F(FieldScreenTest, TimeBonusTurnsTheRemainingTimeIntoScore) {
    UseSounds({"ScoreCnt"});
    struct Case {
        float elapsed, limit, dt;
        int frames;       // until the count ends
        int points;       // added in all
        int ticks;        // counting sounds
    } cases[] = {
        {30.0f, 60.0f, 0.01f, 50, 250, 2},           // half a clock at 100 fps
        {30.0f, 60.0f, 1.0f / 300.0f, 150, 150, 2},  // the same at 300 fps: 1 point a frame
        {60.0f, 60.0f, 0.01f, 1, 5, 0},              // nothing left: ends on its first frame
        {0.0f, 60.0f, 0.01f, 100, 500, 5},           // a full clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << "/" << c.limit << " dt " << c.dt);
        Recorder rec;
        TestField field(&rec);
        field.SetTimeLimit(c.limit);
        field.m_bClockRefilling = 0;
        field.m_fClockOffset = 0.0f;
        field.m_fElapsed = c.elapsed;
        data->m_Progress.score = 1000;

        field.StartTimeBonusCount();
        int frames = 0, ticks = 0;
        while (field.m_bTimeBonus && frames < 10000) {
            field.Update(c.dt);
            ++frames;
            ticks += (int)Played().size();
        }
        EXPECT_NEAR(frames, c.frames, 1);
        EXPECT_EQ(data->m_Progress.score - 1000, frames * (c.points / c.frames));
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(field.m_fClockOffset, c.elapsed - c.limit);  // the clock shows empty
        EXPECT_EQ(rec.events, std::vector<std::string>{"bonus-done"});

        field.Update(c.dt);  // over: nothing more is counted or reported
        EXPECT_EQ(rec.events.size(), 1u);
        EXPECT_EQ(data->m_Progress.score - 1000, frames * (c.points / c.frames));
    }
}

TEST_F(FieldScreenTest, OneOutcomePerAttemptWinFirst) {
    struct Case {
        bool complete;
        float elapsed;
        int lives;
        const char* outcome;  // "" = none yet
    } cases[] = {
        {true, 61.0f, 3, "won"},  // the last match in the frame the time runs out: only the win
        {true, 10.0f, 0, "won"},
        {false, 61.0f, 2, "lost:TIME_OUT"},
        {false, 61.0f, 0, "game-over"},
        {false, 60.0f, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        Recorder rec;
        TestField field(&rec);
        field.SetTimeLimit(60.0f);
        field.complete = c.complete;
        field.m_fElapsed = c.elapsed;
        data->m_Progress.lives = c.lives;

        const bool decided = field.TestOutcome(true);
        EXPECT_EQ(decided, *c.outcome != 0);
        std::vector<std::string> expected;
        if (*c.outcome) expected.push_back(c.outcome);
        EXPECT_EQ(rec.events, expected);
        EXPECT_EQ(data->m_Progress.lives, c.lives);  // the play screen takes the life, not the field
        if (!decided) continue;
        if (!c.complete) {
            EXPECT_EQ(field.m_fElapsed, 60.0f);  // the clock shows empty
        }
        // Whatever happens next, the attempt has its outcome.
        field.complete = !field.complete;
        field.m_fElapsed = 100.0f;
        EXPECT_FALSE(field.TestOutcome(true));
        EXPECT_EQ(rec.events, expected);
    }
}

// A won level whose last stone released a jewel is decided only once the jewel has
// landed and its trail has faded: in the first frame after it left the flying list.
TEST_F(FieldScreenTest, NoOutcomeWhileACollectibleFlies) {
    Recorder rec;
    TestField* field = Add(new TestField(&rec));
    field->SetPos(250.0f, 25.0f);
    field->SetTimeLimit(60.0f);
    CEntity* stone = Add(new CEntity);
    stone->SetParent(field);
    stone->SetPos(300.0f, 200.0f);
    Tick(1, 0.01f);

    ASSERT_NE(field->SpawnCollectible(stone, BONUS_JEWEL_2), nullptr);
    field->complete = true;
    field->playing = true;

    int frame = 0, emptiedAt = -1, wonAt = -1;
    while (frame < 2000 && wonAt < 0) {
        Tick(1, 0.01f);
        ++frame;
        if (emptiedAt < 0 && data->m_ArtefactEntities.empty()) emptiedAt = frame;
        if (!rec.events.empty()) wonAt = frame;
        if (emptiedAt < 0) {
            ASSERT_TRUE(rec.events.empty()) << "decided at frame " << frame << " with a jewel in flight";
        }
    }
    ASSERT_GT(emptiedAt, 0);
    EXPECT_EQ(wonAt, emptiedAt + 1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"won"});
    EXPECT_EQ(data->m_Progress.score, 150);
}

TEST_F(FieldScreenTest, CloseReportsAtOnceAndHelpsOpenOnce) {
    Recorder rec;
    TestField field(&rec);
    field.Close();
    EXPECT_EQ(rec.events, std::vector<std::string>{"field-closed"});

    field.RegisterHelp(2);
    EXPECT_FALSE(field.IsHelpShown(2));
    EXPECT_TRUE(field.IsHelpShown(5));  // an id the level does not name is never due
    field.MarkHelpShown(2);
    EXPECT_TRUE(field.IsHelpShown(2));
}


// The place a saved field was played at: stored from the current player, made
// current again on restore, and kept as it is when the world lacks it.
TEST_F(FieldScreenTest, SavedPlaceIsStoredAndFoundAgain) {
    AddStops(1, 3, 2);
    data->AddPlayer("Nerea");
    SPlayerRecord* player = data->m_pCurrentPlayer = data->FindPlayer("Nerea");
    player->selectedStop = 3;
    data->FindLocation(3)->currentLevel = 1;
    SFieldRecord stored;
    CFieldScreen::StorePlace(&stored);
    EXPECT_EQ(stored.selectedStop, 3);
    EXPECT_EQ(stored.levelIndex, 2);

    struct Case {
        int stop, level;
        int wantStop, wantLevel;  // the player's stop and that stop's current level afterwards
        bool logged;
    } cases[] = {
        {3, 2, 3, 1, false},   // as stored
        {99, 1, 2, 0, true},   // no such stop
        {3, 7, 2, 0, true},    // no such level at the stop
        {-1, 1, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop * 100 + c.level);
        SLocationRecord* here = data->FindLocation(2);
        here->currentLevel = 0;
        data->m_pCurrentLocation = here;
        player->selectedStop = 2;
        SFieldRecord rec;
        rec.selectedStop = c.stop;
        rec.levelIndex = c.level;
        const size_t linesBefore = eng->LogLines().size();
        CFieldScreen::RestorePlace(&rec);
        EXPECT_EQ(player->selectedStop, c.wantStop);
        EXPECT_EQ(data->m_pCurrentLocation, data->FindLocation(c.wantStop));
        EXPECT_EQ(data->m_pCurrentLocation->currentLevel, c.wantLevel);
        EXPECT_EQ(eng->LogLines().size() > linesBefore, c.logged);
    }
    EXPECT_TRUE(eng->LogHas("the current one is kept"));
}

}  // namespace
