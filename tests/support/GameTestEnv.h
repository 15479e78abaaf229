// The fixture the game-side tests stand on: a running engine with the game's
// resources, started from a clean game-data object and checked at the end for
// objects left alive, plus the input and look-up helpers those tests share.
// Frames run through the real loop; keys and the mouse go through SDL's event
// queue.
//
//   class MapEnv : public corvtest::GameTestEnv { ... };   // SetUp/TearDown: call these first/last
//   ClickAt(400, 300);  Key(HGEK_ESCAPE);  Frames(10);
//   EXPECT_TRUE(NoMissingResource());
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "framework/Entity.h"
#include "framework/EntityManager.h"
#include "framework/ScreenEntity.h"
#include "gamedata/GameData.h"
#include "support/TestEngine.h"

namespace corvtest {

class GameTestEnv : public ::testing::Test {
protected:
    // The settings file the engine starts with.
    virtual std::string IniText() const { return "[SYSTEM]\nWindowed=1\nSysCursor=1\n"; }

    // The game data cleared, the engine made and initialised over the game's resource script.
    void SetUp() override;
    // The engine deleted (and every entity with it); nothing may outlive it; the game data cleared.
    void TearDown() override;

    // Everything a test may have put into the one game-data object: players, scores,
    // locations, artefacts, the running progress, the pointers and flags.
    static void ResetGameData();
    // The player and high-score files in this test's own folder, never the game's.
    void UseOwnSaveFiles();
    // Map stops `first`..`last`, each with the levels 1..`levels` (named "L<stop>.<level>").
    void AddStops(int first, int last, int levels);
    // A file of that name and text in this test's folder; its game path.
    std::string WriteTempFile(const std::string& name, const std::string& text);

    template <class T>
    T* Add(T* e) {
        em->Add(e);
        return e;
    }
    template <class T>
    T* Add(T* e, float layer) {
        e->SetLayer(layer);
        em->Add(e);
        return e;
    }

    // Frames of the real loop; the test stops when the loop ends early.
    void Frames(int n = 1) { ASSERT_TRUE(eng->Step(n)); }
    // Update passes of the entity manager only (no drawing), at a fixed frame time.
    void Tick(int frames, float dt = 1.0f / 60);

    // A key pressed and let go, both seen by the next frame.
    void Key(int key);
    // A key pressed in one frame and let go in the next.
    void KeyStroke(int key);
    // The mouse moves onto (x, y) in one frame, presses in the next and lets go in a third.
    void ClickAt(float x, float y, bool right = false);
    // The mouse moves onto (x, y) and presses in one frame, and lets go in the next.
    void QuickClick(float x, float y);

    // Registers every name as a sound (one long tone each), so that a test can see what plays.
    void UseSounds(std::initializer_list<const char*> names);
    // The registered sounds that are playing; all of them are stopped afterwards.
    std::set<std::string> Played();
    // Whether that sound is playing; it is stopped either way.
    bool Playing(const char* name);

    // A live entity of that name (taken in or still pending), or null.
    CORVFramework::CEntity* Find(const std::string& name) const;
    // The live entities of a type (taken in or still pending).
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (const std::vector<CORVFramework::CEntity*>* list : {&em->m_Entities, &em->m_Pending})
            for (CORVFramework::CEntity* e : *list)
                if (T* t = dynamic_cast<T*>(e))
                    if (!t->m_bDead) out.push_back(t);
        return out;
    }
    CORVFramework::CScreenEntity* Top() const;
    bool OnStack(CORVFramework::CScreenEntity* screen) const;

    // No resource was asked for by a name the script lacks, nor failed to load, so far.
    ::testing::AssertionResult NoMissingResource() const;

    TestEngine* eng = nullptr;
    CORVFramework::CEntityManager* em = nullptr;
    CORVFramework::CGameData* data = CORVFramework::GetGameData();

private:
    std::optional<TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace corvtest
