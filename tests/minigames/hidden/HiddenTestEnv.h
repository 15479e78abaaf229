// A hidden-object screen and field on a real landscape under a stand-in play
// screen, with three object kinds (A shell, B coin, C key) and helpers to place
// objects, click them through the mouse and let time pass.
#pragma once

#include <string>
#include <vector>
#include "framework/Effectors.h"
#include "game/LandscapeEntity.h"
#include "gamedata/FieldRecords.h"
#include "match3/FieldTestEnv.h"
#include "match3/HintScreen.h"
#include "minigames/hidden/HiddenField.h"
#include "minigames/hidden/HiddenScreen.h"
#include "minigames/hidden/LandscapeHook.h"
#include "platform/TestControl.h"

namespace hiddentest {

using namespace CORVFramework;

const float kFrame = 1.0f / 60;

inline SHiddenUnitRecord* NewUnit(char code, const char* name, const char* texture) {
    SHiddenUnitRecord* u = new SHiddenUnitRecord;
    u->code = code;
    CopyToField(u->name, sizeof(u->name), name);
    CopyToField(u->texture, sizeof(u->texture), texture);
    return u;
}

class HiddenEnv : public fieldtest::FieldEnv {
protected:
    void SetUp() override {
        fieldtest::FieldEnv::SetUp();
        m_pSavedMaker = g_pfnCreateLandscape;
        InstallLandscapeMaker();
        data->m_Progress.lives = 3;
    }
    void TearDown() override {
        fieldtest::FieldEnv::TearDown();
        g_pfnCreateLandscape = m_pSavedMaker;
    }

    // A screen on the Ship's landscape with an empty field, a generous clock,
    // and its start help marked shown so that no window covers the objects.
    CHiddenField* MakeField(float limit = 600.0f, int site = 2) {
        if (!playScreen) playScreen = Add(new CEntity);
        screen = new CHiddenScreen(&rec);
        screen->SetParent(playScreen);
        screen->SetLayer(2.0f);
        screen->CreateField();
        Add(screen);
        screen->MakeLandscape(site);
        CHiddenField* f = screen->GetField();
        f->m_Units.push_back(NewUnit('A', "HO_CONCH", "HOConch"));
        f->m_Units.push_back(NewUnit('B', "HO_COIN", "HOCoin"));
        f->m_Units.push_back(NewUnit('C', "HO_KEY", "HOKey"));
        f->SetTimeLimit(limit);
        f->MarkHelpShown(HIDDEN_HELP_START);
        return f;
    }
    // Objects of the letters in a row across the landscape, 80 px apart.
    std::vector<CHObjectEntity*> Place(CHiddenField* f, const char* letters, float y = 300) {
        std::vector<CHObjectEntity*> out;
        for (int i = 0; letters[i]; ++i) out.push_back(f->AddObject(120.0f + 80.0f * float(i), y, 1.0f, 1.5f, 1.5f, letters[i]));
        return out;
    }
    void Seconds(float s) { Tick(int(s / kFrame + 0.5f), kFrame); }

    void Click(CHObjectEntity* o) { ClickAt(o->GetAbsX(), o->GetAbsY()); }

    fieldtest::Recorder rec;
    CEntity* playScreen = nullptr;
    CHiddenScreen* screen = nullptr;

private:
    CEntity* (*m_pSavedMaker)(unsigned) = nullptr;
};

}  // namespace hiddentest
