// A bricks field under a stand-in game screen and play screen, with three unit
// kinds (A, B, C) and helpers to click bricks and let time pass.
#pragma once

#include <string>
#include <vector>
#include "framework/Effectors.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "framework/TextEntity.h"
#include "gamedata/FieldRecords.h"
#include "match3/ArtefactEntity.h"
#include "match3/FieldTestEnv.h"
#include "match3/HintScreen.h"
#include "minigames/bricks/BrickEntity.h"
#include "minigames/bricks/BricksField.h"
#include "platform/TestControl.h"
#include "platform/hgeParticleSystem.h"

namespace brickstest {

using namespace CORVFramework;

const float kFrame = 1.0f / 60;

inline SBricksUnitRecord* NewUnit(char code, const char* texture, const char* type = "") {
    SBricksUnitRecord* u = new SBricksUnitRecord;
    u->code = code;
    CopyToField(u->texture, sizeof(u->texture), texture);
    CopyToField(u->type, sizeof(u->type), type);
    return u;
}

class BricksEnv : public fieldtest::FieldEnv {
protected:
    void SetUp() override {
        fieldtest::FieldEnv::SetUp();
        data->m_Progress.lives = 3;
    }
    void TearDown() override {
        fieldtest::FieldEnv::TearDown();
        EXPECT_TRUE(g_Bricks.empty());
    }

    // An empty field at (300, 100) with a generous clock and no help names.
    CBricksField* MakeField(float limit = 600.0f) {
        if (!playScreen) {
            playScreen = Add(new CEntity);
            gameScreen = Add(new CEntity);
            gameScreen->SetParent(playScreen);
        }
        CBricksField* f = new CBricksField("BricksField", &rec);
        f->SetParent(gameScreen);
        f->SetPos(300, 100);
        f->SetLayer(3.0f);
        Add(f);
        f->m_Units.push_back(NewUnit('A', "FaceAnchor"));
        f->m_Units.push_back(NewUnit('B', "FaceCoin"));
        f->m_Units.push_back(NewUnit('C', "FaceCrab"));
        f->SetTimeLimit(limit);
        return f;
    }
    // Kills a field and its bricks and lets the entity manager delete them.
    void Drop(CBricksField* f) {
        f->Kill();
        Tick(2, kFrame);
        rec.events.clear();
    }
    void Seconds(float s) { Tick(int(s / kFrame + 0.5f), kFrame); }

    void Click(CBrickEntity* b) { ClickAt(b->GetAbsX(), b->GetAbsY()); }

    // The field's score texts, oldest first.
    std::vector<std::string> ComboTexts(CBricksField* f) {
        std::vector<std::string> out;
        for (CEntity* c : f->m_Children)
            if (CTextEntity* t = dynamic_cast<CTextEntity*>(c); t && t->m_sName == "ComboText" && !t->m_bDead)
                out.push_back(t->m_sText);
        return out;
    }

    fieldtest::Recorder rec;
    CEntity* playScreen = nullptr;
    CEntity* gameScreen = nullptr;
};

}  // namespace brickstest
