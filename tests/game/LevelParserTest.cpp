// The level reader picks the kind's reader by the root element's exact name.
#include <fstream>
#include "PlayTestEnv.h"
#include "framework/XMLParser.h"
#include "game/LevelParser.h"
#include "game/PlayBGScreen.h"
#include "match3/LevelOwner.h"
#include "match3/TheGameScreen.h"

using namespace playtest;

namespace {

struct Owner : public CLevelOwner {
    CEntity* parent = nullptr;
    CTheGameScreen* screen = nullptr;
    CTheGameScreen* puzzle = nullptr;
    std::string background;
    CTheGameListener listener;
    CEntity* GetLevelParent() override { return parent; }
    CTheGameListener* GetLevelListener() override { return &listener; }
    void SetBackgroundName(const std::string& name) override { background = name; }
    void SetGameScreen(CTheGameScreen* s) override { screen = s; }
    void SetPuzzleScreen(CTheGameScreen* s) override { puzzle = s; }
};

class LevelDispatch : public PlayEnv {};

TEST_F(LevelDispatch, RootElementNamesTheReader)
{
    struct Case {
        const char* xml;
        bool loads;
        const char* screen;  // name of the game screen built, "" for none
    } cases[] = {
        {"<match3><bg>BgKelp</bg></match3>", true, "Match3Screen"},
        {"<Match3/>", true, ""},
        {"<match3x/>", true, ""},
        {"<level><match3/></level>", true, "Match3Screen"},  // outside any known element
        {"<level><bg>BgKelp</bg></level>", true, ""},
        {"<match3><bg>BgKelp</bg>", false, "Match3Screen"},  // cut short: what was built stays
        {"not xml at all", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Owner owner;
        owner.parent = new CEntity;
        em->Add(owner.parent);
        std::ofstream(eng->TempFsPath("level.xml"), std::ios::binary) << c.xml;
        CLevelParser* parser = new CLevelParser(&owner);
        EXPECT_EQ(LoadXMLFile((eng->TempDir() + "\\level.xml"), parser), c.loads);
        delete parser;
        EXPECT_EQ(owner.screen ? owner.screen->m_sName : std::string(), c.screen);
        if (owner.screen) {
            EXPECT_EQ(owner.screen->m_pParent, owner.parent);
        }
        EXPECT_EQ(owner.puzzle, nullptr);
        owner.parent->Kill();
        eng->Step(1);
    }
    // Every kind the table knows is matched by its exact name only.
    for (const SLevelKind* kind = g_LevelKinds; kind->root; ++kind)
        EXPECT_NE(kind->make, nullptr) << kind->root;
}

TEST_F(LevelDispatch, PlayScreenKeepsWhatTheReaderBuilt)
{
    AddLevel("Reef 1", ClickLevel(true, 30, "BgWreck"));
    AddLevel("Broken", "<match3");
    CPlayScreen* play = Open();
    ASSERT_NE(play->m_pGameScreen, nullptr);
    EXPECT_EQ(play->m_pGameScreen->m_pParent, play);
    EXPECT_EQ(play->m_pGameScreen->m_pListener, static_cast<CTheGameListener*>(play));
    EXPECT_EQ(play->m_pBackground->m_sSprite, "BgWreck");
    EXPECT_EQ(play->m_pPuzzleScreen, nullptr);

    // A level that builds nothing leaves the play screen without a game screen:
    // the flow goes on without a field.
    play->m_pGameScreen->Kill();
    play->m_pGameScreen = nullptr;
    EXPECT_FALSE(play->LoadLevel(location->levels[1]->file));
    EXPECT_EQ(play->m_pGameScreen, nullptr);
    EXPECT_TRUE(eng->LogHas("-WARNING: No level was built from " + location->levels[1]->file));
    play->StoreField();
    EXPECT_EQ(player->fieldKind, 0);
    play->OnAnswer("MENU", true);
    EXPECT_TRUE(play->m_bDieAfterFade);
    EXPECT_TRUE(Opened("MenuScreen"));
}

}  // namespace
