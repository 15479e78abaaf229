// The hidden-object field: clicks, flights and arrivals against the list, the
// outcome of a frame, the idle wiggle, what is ignored while the field cannot
// play, the list's lines and the start help, saving and restoring.
#include <algorithm>
#include <cstdio>
#include <set>
#include "HiddenTestEnv.h"
#include "framework/AnimationEffector.h"
#include "framework/StringManager.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveFile.h"

using namespace CORVFramework;
using namespace hiddentest;

namespace {

// Gives the open count of each list line, in list order. Comparing the whole vector catches a
// missing or extra line as well as a wrong number.
std::vector<int> Counts(const CHiddenField* f) {
    std::vector<int> out;
    for (const SHiddenTargetRecord* t : f->m_Targets) out.push_back(t->count);
    return out;
}
// The companion of Counts. The value is a flag rather than a tally: it turns 1 when a line's count
// reaches 0. A line of two conches with one found reads count 1, done 0; a line of one coin that
// was found reads count 0, done 1.
std::vector<int> Done(const CHiddenField* f) {
    std::vector<int> out;
    for (const SHiddenTargetRecord* t : f->m_Targets) out.push_back(t->done);
    return out;
}

// Each row gets its own screen and field, plays its clicks one flight at a time, and then compares
// counts, flags and the objects left. Objects are placed before the lines are added because
// AddTarget takes a line's count from the objects already there.
TEST_F(HiddenEnv, ClicksFlyWantedObjectsAndArrivalsCountThemDown) {
    UseSounds({"ItemSlct", "MagicFill"});
    struct Case {
        const char* what;
        const char* objects;
        std::vector<std::string> targets;
        int firstCount;           // set on the first line after it is made; -1 keeps it
        std::vector<int> clicks;  // each click is followed by the whole flight
        bool lastFlies;           // the last click sends its object off
        std::vector<int> counts, done;
        size_t left;              // objects still on the landscape
    };
    // In the second row the first coin brings the count from 1 to 0, so the other coin stays where
    // it is and one object is left. In the third, two of three conches satisfy the line and the
    // last click does nothing. In the fourth, a single arrival counts down both lines of that
    // name, from 2 to 1 each.
    const Case cases[] = {
        {"a name no line wants", "AC", {"HO_CONCH"}, -1, {1}, false, {1}, {0}, 2},
        {"a line already done", "BB", {"HO_COIN"}, 1, {0, 1}, false, {0}, {1}, 1},
        {"a count of 2 with three objects", "AAA", {"HO_CONCH"}, 2, {0, 1, 2}, false, {0}, {1}, 1},
        {"two lines of one name", "AAB", {"HO_CONCH", "HO_CONCH"}, -1, {0}, true, {1, 1}, {0, 0}, 2},
    };
    for (const Case& c : cases) {
        CHiddenField* f = MakeField();
        std::vector<CHObjectEntity*> objects = Place(f, c.objects);
        for (const std::string& name : c.targets) ASSERT_NE(f->AddTarget(name), nullptr) << c.what;
        // This has to follow AddTarget, which would otherwise set the count from the objects. It
        // lets a line want fewer than the landscape holds.
        if (c.firstCount >= 0) f->m_Targets[0]->count = c.firstCount;
        eng->Step(2);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            CHObjectEntity* o = objects[size_t(c.clicks[i])];
            const bool last = i + 1 == c.clicks.size();
            // Drops the sounds of earlier clicks, so that the sets compared below belong to this
            // click alone.
            Played();
            Click(o);
            if (last) {
                EXPECT_EQ(o->IsFlying(), c.lastFlies) << c.what;
                EXPECT_EQ(Played(), c.lastFlies ? std::set<std::string>{"ItemSlct"} : std::set<std::string>{}) << c.what;
            }
            eng->Step(70);  // a flight takes one second
            if (last && c.lastFlies) {
                EXPECT_EQ(std::count(f->m_Objects.begin(), f->m_Objects.end(), o), 0) << c.what;
                EXPECT_EQ(Played(), std::set<std::string>{"MagicFill"}) << c.what;
            }
        }
        EXPECT_EQ(Counts(f), c.counts) << c.what;
        EXPECT_EQ(Done(f), c.done) << c.what;
        EXPECT_EQ(f->m_Objects.size(), c.left) << c.what;
        // Only the rows that end with their single line at 0 have a complete list and may report
        // an outcome. The others must stay silent.
        EXPECT_TRUE(rec.events.empty() || c.counts == std::vector<int>{0}) << c.what;
        // The next row builds a new screen, so this one goes first. The events are cleared after
        // the steps, so nothing reported while it goes away reaches the next row.
        screen->Kill();
        eng->Step(2);
        rec.events.clear();
    }
}

// Samples one flight at 0.5, 0.95 and 1.05 seconds: growing in place, nearly at the line, and
// arrived. The conch is the second letter, so it starts at x 200, y 300 and heads for the second
// line at the upper right.
TEST_F(HiddenEnv, FlightGrowsOnTheSpotThenShrinksIntoItsLine) {
    CHiddenField* f = MakeField();
    CHObjectEntity* o = Place(f, "BA")[1];
    f->AddTarget("HO_COIN");
    f->AddTarget("HO_CONCH");  // the second line: y 50
    // Kept before the click, because the flight changes the object's own position.
    const float x = o->m_fX, y = o->m_fY;
    f->OnObjectClicked(o);
    ASSERT_TRUE(o->IsFlying());
    EXPECT_FLOAT_EQ(o->m_fLayer, 15.0f);
    f->OnObjectClicked(o);  // a second click on it changes nothing
    Seconds(0.5f);
    // Halfway through, the size has doubled from the 1.5 that Place gives, while the position is
    // still the starting one. The tolerances leave room for the frame the sample falls on.
    EXPECT_NEAR(o->m_fScaleX, 3.0f, 0.1f);
    EXPECT_NEAR(o->m_fX, x, 0.5f);
    EXPECT_NEAR(o->m_fY, y, 0.5f);
    Seconds(0.45f);
    EXPECT_GT(o->m_fX, 600.0f) << "most of the way to its line";
    EXPECT_LT(o->m_fY, 100.0f);
    EXPECT_LT(o->m_fScaleX, 0.5f);
    Seconds(0.1f);
    EXPECT_EQ(std::count(f->m_Objects.begin(), f->m_Objects.end(), o), 0) << "arrived";
    EXPECT_EQ(Counts(f), (std::vector<int>{1, 0}));
}

// Completing the list goes before the clock, and the number of lives matters only when time runs
// out: with lives left a life is lost, with none the game is over. Each outcome also makes the
// field inactive.
TEST_F(HiddenEnv, OutcomeOfAFrame) {
    struct Case {
        const char* what;
        int lives;
        bool allFound;
        bool timeUp;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"won as the time runs out", 2, true, true, {"level-complete"}},
        {"time out with lives left", 2, false, true, {"life-lost:TIME_OUT"}},
        {"time out with no life left", 0, false, true, {"game-over"}},
        {"won in time", 0, true, false, {"level-complete"}},
    };
    for (const Case& c : cases) {
        data->m_Progress.lives = c.lives;
        CHiddenField* f = MakeField(5.0f);
        Place(f, "AB");
        f->AddTarget("HO_CONCH");
        f->AddTarget("HO_COIN");
        Tick(2, kFrame);  // the clock refills
        // Writing the elapsed time directly avoids playing the five seconds; 5.0 is exactly the
        // limit given to MakeField.
        f->m_fElapsed = c.timeUp ? 5.0f : 1.0f;
        if (c.allFound)
            for (SHiddenTargetRecord* t : f->m_Targets) t->CountFound();
        Tick(1, kFrame);
        Tick(3, kFrame);  // one outcome only
        EXPECT_EQ(rec.events, c.events) << c.what;
        EXPECT_FALSE(f->m_bActive) << c.what;
        // Four frames have run since the time was set to 5.0, yet it must still read the limit
        // itself and not a frame or more beyond it.
        if (!c.allFound) {
            EXPECT_FLOAT_EQ(f->m_fElapsed, 5.0f) << c.what;
        }
        screen->Kill();
        Tick(2, kFrame);
        rec.events.clear();
    }
    // A list that is empty is complete at once; so is any list while the debug key is held.
    CHiddenField* f = MakeField();
    Tick(2, kFrame);
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
    rec.events.clear();
    // The previous screen is still there, but its field has already reported its one outcome, so
    // whatever enters the cleared log comes from this new field.
    f = MakeField();
    Place(f, "A");
    f->AddTarget("HO_CONCH");
    eng->Step(2);
    EXPECT_TRUE(rec.events.empty());
    data->m_bHotKeys = 1;
    // The key is down for one step and up for the next. The list is still incomplete, so the
    // single event expected below comes from the key.
    hgeTest::PushKey(HGEK_N, true);
    eng->Step(1);
    hgeTest::PushKey(HGEK_N, false);
    eng->Step(1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
}

TEST_F(HiddenEnv, IdleWiggleStartsAfter18QuietSecondsAndStopsAt22) {
    CHiddenField* f = MakeField();
    std::vector<CHObjectEntity*> o = Place(f, "AAB");
    f->AddTarget("HO_CONCH");
    // Counts an object only when its flag is set and its shaker runs, so the two have to agree.
    // Each true adds 1.
    auto wiggling = [&] {
        int n = 0;
        for (CHObjectEntity* e : f->m_Objects) n += e->m_bWiggling && !e->m_pShaker->m_bPaused;
        return n;
    };
    // The samples lie close to both limits: 17.9 s is just short of the start, 18.1 s just after
    // it, and 22.1 s just after the end.
    Seconds(17.9f);
    EXPECT_EQ(wiggling(), 0);
    Seconds(0.2f);
    EXPECT_EQ(wiggling(), 1);
    EXPECT_TRUE(o[0]->m_bWiggling) << "the first object of the wanted name";
    Seconds(4.0f);
    EXPECT_EQ(wiggling(), 0);
    // 120 is where Place puts the first letter. The shaking must leave no offset behind.
    EXPECT_FLOAT_EQ(o[0]->m_fX, 120.0f) << "back at rest";

    // The period is 22 s: the next wiggle is at 40 s; a click 3 s earlier
    // starts the countdown again.
    Seconds(15.0f);
    // The click comes at 37.1 s, so at 40.1 s the wiggle that was due at 40 must not show. At 18.2
    // s after the click it does. The clicked conch flies off meanwhile, which leaves the line open
    // with a count of 1.
    f->OnObjectClicked(o[1]);
    Seconds(3.0f);
    EXPECT_EQ(wiggling(), 0);
    Seconds(15.2f);
    EXPECT_EQ(wiggling(), 1);
    // A click on the wiggling object stops it and sends it off from where it lies.
    f->OnObjectClicked(o[0]);
    EXPECT_FALSE(o[0]->m_bWiggling);
    EXPECT_TRUE(o[0]->m_pShaker->m_bPaused);
    EXPECT_TRUE(o[0]->IsFlying());
    Seconds(1.1f);
    // The line began at 2: one conch arrived during the quiet time, and this one is the second.
    EXPECT_EQ(Counts(f), std::vector<int>{0});
}

// Every state is tried through the mouse and by a direct call to the field. The direct call skips
// the hit test, so the field itself has to refuse it.
TEST_F(HiddenEnv, ObjectsIgnoreClicksWhileTheFieldCannotPlay) {
    UseSounds({"ItemSlct"});
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. They get the
        // screen and field as arguments, since both are made anew for each row.
        void (*set)(CHiddenScreen* s, CHiddenField* f);
    };
    const Case cases[] = {
        {"the game screen is paused", [](CHiddenScreen* s, CHiddenField*) { s->Pause(); }},
        {"the game screen is hidden", [](CHiddenScreen* s, CHiddenField*) { s->Hide(); }},
        {"the field is paused", [](CHiddenScreen*, CHiddenField* f) { f->Pause(); }},
        {"the field is hidden", [](CHiddenScreen*, CHiddenField* f) { f->Hide(); }},
        {"the field is decided", [](CHiddenScreen*, CHiddenField* f) { f->m_bActive = 0; }},
    };
    for (const Case& c : cases) {
        CHiddenField* f = MakeField();
        CHObjectEntity* o = Place(f, "A")[0];
        f->AddTarget("HO_CONCH");
        eng->Step(2);
        c.set(screen, f);
        Played();
        Click(o);
        f->OnObjectClicked(o);  // straight from the object, as a hot key or a test would
        EXPECT_FALSE(o->IsFlying()) << c.what;
        EXPECT_TRUE(Played().empty()) << c.what;
        screen->Kill();
        eng->Step(2);
    }
}

TEST_F(HiddenEnv, ListLinesAndTheStartHelp) {
    CHiddenField* f = MakeField();
    // MakeField marks the start help as shown. That mark has to go, and the help be registered,
    // before it can open here.
    f->m_HelpShown.clear();
    f->RegisterHelp(HIDDEN_HELP_START);
    std::vector<CHObjectEntity*> o = Place(f, "ABB");
    f->AddTarget("HO_COIN");
    f->AddTarget("NO_SUCH_KEY");  // no object of that name: no line
    SHiddenTargetRecord* conch = f->AddTarget("HO_CONCH");
    // The refused name takes up no row: the conch line, added third, stands second at y 50, one
    // step of 30 below the first line at y 20.
    ASSERT_EQ(f->m_Targets.size(), 2u);
    EXPECT_FLOAT_EQ(conch->y, 50.0f);
    EXPECT_EQ(f->LineText(*f->m_Targets[0]), std::string(eng->m_pStringManager->GetString("HO_COIN")) + "  2");
    // AddTarget would refuse this name, so it is written into a finished line to reach the case
    // where the text lookup fails.
    CopyToField(conch->name, sizeof conch->name, "NO_SUCH_KEY");
    EXPECT_EQ(f->LineText(*conch), "  1") << "a key the table lacks shows no text";
    // Without a string table the line keeps its count and loses its name. The table is put back
    // before the next frame runs.
    CStringManager* table = eng->m_pStringManager;
    eng->m_pStringManager = nullptr;
    EXPECT_EQ(f->LineText(*f->m_Targets[0]), "  2");
    eng->m_pStringManager = table;
    CopyToField(conch->name, sizeof conch->name, "HO_CONCH");

    // The help points at the first object of the first open line, and at the
    // middle of that line's text; a font that is missing counts as height 0.
    CopyToField(f->m_Targets[0]->font, sizeof f->m_Targets[0]->font, "NoSuchFont");
    Tick(2, kFrame);
    std::vector<CHintScreen*> hints = Hints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->m_TextKeys, std::vector<std::string>{"HELP_HIDDEN"});
    EXPECT_EQ(hints[0]->m_pParent, playScreen);
    EXPECT_FLOAT_EQ(hints[0]->m_fLayer, 50.0f);
    // The first line wants coins, so the target is the first B, the second object placed, and not
    // the conch before it.
    EXPECT_FLOAT_EQ(hints[0]->m_Target1[0], o[1]->GetAbsX());
    EXPECT_FLOAT_EQ(hints[0]->m_Target1[1], o[1]->GetAbsY());
    EXPECT_FLOAT_EQ(hints[0]->m_Target2[0], 700.0f);
    EXPECT_FLOAT_EQ(hints[0]->m_Target2[1], 20.0f);
    Tick(3, kFrame);
    EXPECT_EQ(Hints().size(), 1u) << "it opens once";

    // With the Main font the second point sits half a line lower.
    CHiddenField* g = MakeField();
    g->m_HelpShown.clear();
    g->RegisterHelp(HIDDEN_HELP_START);
    Place(g, "C");
    g->AddTarget("HO_KEY");
    // The two zero points passed in do not decide where the help points: the second target checked
    // below still lies at the list line.
    g->ShowHelp(HIDDEN_HELP_START, hgeVector(0, 0), hgeVector(0, 0));
    hints = Hints();
    // The hint of the first field is still open, so the new one is the second.
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_GT(hints[1]->m_Target2[1], 30.0f);
}

// Follows one field from play to record, through the file, and into a new screen. Score 1234 and
// artefact 7 are set up front to show that the record does not carry them and that restoring does
// not overwrite them.
TEST_F(HiddenEnv, SavingCountsFlyingObjectsAndTheRecordComesBackThroughThePlayerFile) {
    data->AddPlayer("Mira");
    data->m_pCurrentPlayer = data->FindPlayer("Mira");
    data->m_Progress.score = 1234;
    data->m_nCurrentArtefact = 7;
    CHiddenField* f = MakeField(90.0f, 3);
    f->SetPos(4, 6);
    std::vector<CHObjectEntity*> o = Place(f, "AABC");
    o[3]->m_fScaleX = -1.5f;  // mirrored
    // The scale was written straight into the object, so the hit box has to be worked out again.
    // With the sign kept, x2 would lie left of x1.
    o[3]->OnMoved();
    EXPECT_FLOAT_EQ(o[3]->m_Rect.x2 - o[3]->m_Rect.x1, 45.0f) << "the hit box takes the size, not the sign";
    f->AddTarget("HO_CONCH");
    f->AddTarget("HO_COIN");
    Seconds(12.0f);
    f->OnObjectClicked(o[0]);
    f->OnObjectClicked(o[2]);
    Seconds(0.3f);  // both still fly

    // Making the record also changes the field: objects in flight are counted as found at once and
    // die. Of A, A, B, C the first conch and the coin are flying, so one A and the C remain to be
    // stored.
    SFieldRecord* made = f->CreateRecord();
    SHiddenRecord* r = dynamic_cast<SHiddenRecord*>(made);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Counts(f), (std::vector<int>{1, 0})) << "flying objects are found";
    EXPECT_EQ(Done(f), (std::vector<int>{0, 1}));
    EXPECT_TRUE(o[0]->m_bDead && o[2]->m_bDead);
    ASSERT_EQ(r->objects.size(), 2u);
    EXPECT_EQ(r->objects[0].unit, 'A');
    EXPECT_EQ(r->objects[1].unit, 'C');
    EXPECT_FLOAT_EQ(r->objects[1].scaleX, -1.5f);
    EXPECT_EQ(r->landscape, 3);
    EXPECT_EQ(r->units.size(), 3u);
    EXPECT_EQ(r->targets.size(), 2u);
    EXPECT_FLOAT_EQ(r->timeLimit, 90.0f);
    EXPECT_NEAR(r->elapsed, 12.3f, 0.05f);
    EXPECT_EQ(r->currentArtefact, 0) << "the progress is not kept";
    EXPECT_EQ(r->progress.score, 0);
    // The old screen is gone before the record is used again, so the record has to stand on its
    // own.
    screen->Kill();
    eng->Step(2);

    // Through the player file and back.
    data->m_pCurrentPlayer->SetField(FIELD_HIDDEN, made);
    std::FILE* file = std::tmpfile();
    {
        CSaveWriter w(file);
        ASSERT_TRUE(data->WriteUsers(w));
    }
    // Emptying the player list first means that the Mira found below can only come from the file.
    // Her record is a new one, so the current player has to be set again.
    data->ClearPlayers();
    std::rewind(file);
    {
        CSaveReader rd(file);
        ASSERT_TRUE(data->ReadUsers(rd));
    }
    std::fclose(file);
    SPlayerRecord* mira = data->FindPlayer("Mira");
    ASSERT_NE(mira, nullptr);
    ASSERT_EQ(mira->fieldKind, FIELD_HIDDEN);
    data->m_pCurrentPlayer = mira;

    // Built by hand instead of with MakeField, which would add units, a limit and a landscape of
    // its own. Here they have to come from the record.
    screen = new CHiddenScreen(&rec);
    screen->SetParent(playScreen);
    screen->CreateField();
    Add(screen);
    CHiddenField* g = screen->GetField();
    g->RestoreRecord(mira->field);
    EXPECT_EQ(screen->m_nLandscapeKind, 3);
    ASSERT_NE(screen->m_pLandscape, nullptr);
    EXPECT_FLOAT_EQ(g->m_fX, 4.0f);
    EXPECT_FLOAT_EQ(g->m_fTimeLimit, 90.0f);
    EXPECT_EQ(Counts(g), (std::vector<int>{1, 0}));
    EXPECT_EQ(Done(g), (std::vector<int>{0, 1}));
    ASSERT_EQ(g->m_Units.size(), 3u);
    EXPECT_STREQ(g->m_Units[2]->texture, "HOKey");
    ASSERT_EQ(g->m_Objects.size(), 2u);
    // The record keeps just the letter A for this object; its name comes back through the restored
    // units.
    EXPECT_EQ(g->m_Objects.front()->m_sName, "HO_CONCH");
    EXPECT_EQ(g->m_Objects.front()->m_pParent, screen->m_pLandscape);
    EXPECT_FLOAT_EQ(g->m_Objects.back()->m_fScaleX, -1.5f);
    EXPECT_EQ(data->m_Progress.score, 1234) << "the running progress stays";
    EXPECT_EQ(data->m_nCurrentArtefact, 7);
    Tick(2, kFrame);
    EXPECT_EQ(Hints().size(), 1u) << "the start help shows again";
    data->m_pCurrentPlayer = nullptr;
    data->ClearPlayers();
}

// The coin is caught in the middle of its flight. The event is checked before another frame runs,
// and the objects' dead flags are read while the entities still exist.
TEST_F(HiddenEnv, ClosingRemovesEveryObjectAndReportsAtOnce) {
    CHiddenField* f = MakeField();
    std::vector<CHObjectEntity*> o = Place(f, "ABC");
    f->AddTarget("HO_COIN");
    f->OnObjectClicked(o[1]);
    Seconds(0.2f);
    f->Close();
    EXPECT_TRUE(f->m_Objects.empty());
    for (CHObjectEntity* e : o) EXPECT_TRUE(e->m_bDead);
    EXPECT_EQ(rec.events, std::vector<std::string>{"field-closed"});
    Seconds(1.5f);  // the flight's end finds nothing to count
    EXPECT_EQ(screen->m_pField, nullptr);
}

}  // namespace
