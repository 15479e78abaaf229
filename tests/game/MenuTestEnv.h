// A running engine with the game's resources and a settings file of the test's
// own, for the menu screens: the main menu, player list, options, high scores
// and credits. Frames run through the real loop; keys and the mouse go through
// SDL's event queue.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include "framework/ScreenEntity.h"
#include "platform/TestControl.h"
#include "support/GameTestEnv.h"

namespace menutest {

using namespace CORVFramework;

// The languages the game ships with, as the first-run settings file lists them.
inline const char* kLanguages = "[LANGUAGES]\nLID=1\n0=data\\Text\\English.txt\n1=data\\Text\\German.txt\n";

class MenuEnv : public corvtest::GameTestEnv {
protected:
    std::string IniText() const override { return GameTestEnv::IniText() + kLanguages; }

    void SetUp() override
    {
        GameTestEnv::SetUp();
        hgeTest::PushMouseMove(5, 5);
    }

    // Every character typed arrives in a frame of its own.
    void Type(const std::string& text)
    {
        hgeTest::PushText(text.c_str());
        Frames((int)text.size() + 1);
    }
    // The settings file as it is on disk now.
    std::string IniOnDisk() const
    {
        std::ifstream in(eng->TempFsPath("app.ini"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Saves the last frame under the test's folder (kept when the test fails) and the build's shots folder.
    void SaveShot(const std::string& name)
    {
        hgeTest::SavePNG(std::string(CORV_BUILD_DIR) + "/" + name + ".png");
    }
};

}  // namespace menutest
