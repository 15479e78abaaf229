// A running engine with the game's resources and a clean game-data object, for
// the tests of the field base, the game screen, the collectibles and the hints.
#pragma once

#include <string>
#include <vector>
#include "match3/FieldScreen.h"
#include "match3/HintScreen.h"
#include "match3/TheGameScreen.h"
#include "support/GameTestEnv.h"

namespace fieldtest {

using namespace CORVFramework;

// Everything the field and the game screen report, in order, as short words.
struct Recorder : public CFieldListener, public CTheGameListener {
    std::vector<std::string> events;
    // CFieldListener
    void OnFieldClosed() override { events.push_back("field-closed"); }
    void OnFieldWon() override { events.push_back("won"); }
    void OnFieldLost(const std::string& key) override { events.push_back("lost:" + key); }
    void OnFieldGameOver() override { events.push_back("game-over"); }
    void OnTimeBonusDone() override { events.push_back("bonus-done"); }
    // CTheGameListener
    void OnMenuButton() override { events.push_back("menu"); }
    void OnLevelComplete() override { events.push_back("level-complete"); }
    void OnLifeLost(const std::string& key) override { events.push_back("life-lost:" + key); }
    void OnGameOver() override { events.push_back("game-over"); }
};

// The smallest field: complete on request; while `playing`, it counts play time
// and makes the outcome test every frame as the real fields do.
class TestField : public CFieldScreen {
public:
    explicit TestField(CFieldListener* listener) : CFieldScreen("TestField", listener) {}
    SFieldRecord* CreateRecord() override { return nullptr; }
    void RestoreRecord(SFieldRecord*) override {}
    int GetKind() override { return FIELD_CLICK; }
    bool IsComplete() override { return complete; }
    void Update(float dt) override {
        CFieldScreen::Update(dt);
        if (!playing) return;
        m_fElapsed += dt;
        if (TestOutcome(true)) playing = false;
    }
    bool complete = false;
    bool playing = false;
};

class TestScreen : public CTheGameScreen {
public:
    explicit TestScreen(CTheGameListener* listener) : CTheGameScreen("TestScreen", listener) {}
    void CreateField() override {}
};

class FieldEnv : public corvtest::GameTestEnv {
protected:
    // The hint windows handed over so far and still alive.
    std::vector<CHintScreen*> Hints() const { return Live<CHintScreen>(); }
};

}  // namespace fieldtest
