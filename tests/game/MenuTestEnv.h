// A running engine with the game's resources and a settings file of the test's
// own, for the menu screens: the main menu, player list, options, high scores
// and credits. Frames run through the real loop; keys and the mouse go through
// SDL's event queue.
#pragma once

#include <gtest/gtest.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "framework/GUIEntity.h"
#include "framework/ScreenEntity.h"
#include "gamedata/GameData.h"
#include "platform/TestControl.h"
#include "support/TestEngine.h"

namespace menutest {

using namespace CORVFramework;

// The languages the game ships with, as the first-run settings file lists them.
inline const char* kLanguages = "[LANGUAGES]\nLID=1\n0=data\\Text\\English.txt\n1=data\\Text\\German.txt\n";

inline void ResetGameData()
{
    CGameData& d = *GetGameData();
    d.m_Progress = SProgressRecord();
    d.m_pCurrentPlayer = nullptr;
    d.m_pPlayScreen = nullptr;
    d.m_bExitAsked = d.m_bExitConfirmed = 0;
    d.m_ArtefactEntities.clear();
    d.ClearPlayers();
    d.ClearScores();
}

class MenuEnv : public ::testing::Test {
protected:
    // The settings file the engine starts with.
    virtual std::string IniText() const { return std::string("[SYSTEM]\nWindowed=1\nSysCursor=1\n") + kLanguages; }

    void SetUp() override
    {
        ResetGameData();
        m_nLiveBefore = g_LiveObjectCount;
        m_Engine.emplace();
        eng = &*m_Engine;
        eng->WriteIni(IniText());
        eng->UseResources();
        ASSERT_TRUE(eng->Init());
        em = eng->m_pEntityManager;
        hgeTest::PushMouseMove(5, 5);
    }
    void TearDown() override
    {
        m_Engine.reset();  // deletes every entity
        eng = nullptr;
        EXPECT_EQ(g_LiveObjectCount, m_nLiveBefore);
        EXPECT_TRUE(g_GUIEntities.empty());
        ResetGameData();
    }

    template <class T>
    T* Add(T* e, float layer)
    {
        e->SetLayer(layer);
        em->Add(e);
        return e;
    }
    void Frames(int n = 1) { ASSERT_TRUE(eng->Step(n)); }
    void Key(int key)
    {
        hgeTest::PushKey(key, true);
        hgeTest::PushKey(key, false);
    }
    // A left click at (x, y): down in one frame, up in the next.
    void Click(float x, float y)
    {
        hgeTest::PushMouseMove(x, y);
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        Frames(1);
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        Frames(1);
    }
    // Every character typed arrives in a frame of its own.
    void Type(const std::string& text)
    {
        hgeTest::PushText(text.c_str());
        Frames((int)text.size() + 1);
    }
    CScreenEntity* Top() const { return em->m_Screens.empty() ? nullptr : em->m_Screens.back(); }
    // The live entity of that name (pending ones included), or null.
    CEntity* Find(const std::string& name) const
    {
        for (CEntity* e : em->m_Entities)
            if (e->m_sName == name && !e->m_bDead) return e;
        for (CEntity* e : em->m_Pending)
            if (e->m_sName == name && !e->m_bDead) return e;
        return nullptr;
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
    // No resource of the script failed to load so far.
    void ExpectNoMissingResource() const { EXPECT_FALSE(eng->LogHas("can't be loaded")) << eng->LogText(); }

    corvtest::TestEngine* eng = nullptr;
    CEntityManager* em = nullptr;
    CGameData* data = GetGameData();

private:
    std::optional<corvtest::TestEngine> m_Engine;
    int m_nLiveBefore = 0;
};

}  // namespace menutest
