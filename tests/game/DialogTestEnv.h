// A running engine with the game's resources, string table and a clean
// game-data object, for the dialog, creature and background tests. Frames run
// through the real loop; keys and the mouse go through SDL's event queue.
#pragma once

#include "framework/ScreenEntity.h"
#include "platform/TestControl.h"
#include "support/GameTestEnv.h"

namespace dialogtest {

using namespace CORVFramework;

class DialogEnv : public corvtest::GameTestEnv {
protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        hgeTest::PushMouseMove(5, 5);
    }
};

}  // namespace dialogtest
