// A running engine object over the real engine layer, for the widget and
// screen tests: windowed 800x600, the game's resource script and string table,
// fixed frame time, input pushed through the event queue.
#pragma once

#include <fstream>
#include <string>
#include <vector>
#include "framework/CountBase.h"
#include "framework/Engine.h"
#include "support/EngineTestEnv.h"
#include "framework/EntityManager.h"
#include "framework/GUIEntity.h"

namespace corvtest {

class WidgetEngine final : public CORVFramework::CEngine {
public:
    WidgetEngine()
    {
        m_sTitle = "Corvanth widgets";
        m_sResourceFile = "data\\Resource\\main.res";
    }
};

class WidgetTestEnv : public EngineTestEnv {
protected:
    WidgetTestEnv() : EngineTestEnv(false) {}

    void SetUp() override
    {
        EngineTestEnv::SetUp();
        std::ofstream(TempFsPath("app.ini")) << "[SYSTEM]\nWindowed=1\nSysCursor=1\n";
        m_nLiveBefore = CORVFramework::g_LiveObjectCount;
        engine = new WidgetEngine;
        ASSERT_TRUE(engine->Init());
        manager = engine->m_pEntityManager;
        Move(0, 0);
    }

    void TearDown() override
    {
        delete engine;
        engine = nullptr;
        EXPECT_EQ(CORVFramework::g_LiveObjectCount, m_nLiveBefore);
        EXPECT_TRUE(CORVFramework::g_GUIEntities.empty());
        EngineTestEnv::TearDown();
    }

    // Input for the next frame.
    void Move(float x, float y) { hgeTest::PushMouseMove(x, y); }
    void Left(bool down) { hgeTest::PushMouseButton(HGEK_LBUTTON, down); }
    void Right(bool down) { hgeTest::PushMouseButton(HGEK_RBUTTON, down); }
    void Key(int key)
    {
        hgeTest::PushKey(key, true);
        hgeTest::PushKey(key, false);
    }
    void Frames(int n = 1) { ASSERT_TRUE(Run(n)); }

    template <class T>
    T* Add(T* entity)
    {
        manager->Add(entity);
        return entity;
    }

    WidgetEngine* engine = nullptr;
    CORVFramework::CEntityManager* manager = nullptr;

private:
    int m_nLiveBefore = 0;
};

}  // namespace corvtest
