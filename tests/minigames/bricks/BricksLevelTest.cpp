// The bricks level file read through the game's level reader, the field saved
// into the player file and rebuilt from it, and a bricks level in mid-game as
// the player sees it.
#include <filesystem>
#include <fstream>
#include "BricksTestEnv.h"
#include "framework/SpriteEntity.h"
#include "game/LevelParser.h"
#include "gamedata/GameData.h"
#include "match3/LevelOwnerStub.h"
#include "minigames/bricks/BricksScreen.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;
using namespace brickstest;

namespace {

// Load writes the text to a file and LoadFile runs the level reader over it with a test owner,
// which keeps the background name and the screen. The field is taken from that screen; loaded
// holds the reader's own result, so a test can tell a failed read from a level that gave no bricks
// screen. Each load replaces the owner, while play is made once.
class BricksLevelEnv : public BricksEnv {
protected:
    // Reads a level text through the game's level reader; the field it built, or null.
    CBricksField* Load(const std::string& text) {
        return LoadFile(WriteTempFile("level.xml", text));
    }
    CBricksField* LoadFile(const std::string& gamePath) {
        if (!play) play = Add(new CEntity);
        owner.reset(new boardtest::TestOwner(play, &rec));
        CLevelParser reader(owner.get());
        loaded = LoadXMLFile(gamePath, &reader);
        CBricksScreen* screen = dynamic_cast<CBricksScreen*>(owner->screen);
        return screen ? screen->Field() : nullptr;
    }
    HTEXTURE Texture(const char* name) { return eng->m_pResourceManager->GetTexture(name); }

    CEntity* play = nullptr;
    std::unique_ptr<boardtest::TestOwner> owner;
    bool loaded = false;
};

// The level text holds the odd cases: a letter with two units, attributes that change nothing, a
// number after a space, a brick without a depth, an unknown content, a letter without a unit and a
// unit that comes after the field. No frame is run after loading, so the time limit of 0 decides
// nothing here.
TEST_F(BricksLevelEnv, LevelFileBuildsTheFieldItsUnitsAndBricks) {
    CBricksField* f = Load(
        "<bricks>\n"
        "<bg>BgKelp</bg>\n"
        "<unit><char>A</char><texture>FaceAnchor</texture><type>anchor</type></unit>\n"
        "<unit><char>A</char><texture>FaceCoin</texture></unit>\n"
        "<unit a=\"9\"><char>B</char><texture>FaceCrab</texture></unit>\n"
        "<field x=\"310\" y=\"90\">\n"
        "<brick><char>A</char><posx>10</posx><posy>20</posy><posz>2</posz></brick>\n"
        "<brick><char>B</char><posx p=\"5\"> 60.5</posx><posy>0</posy><content>life</content></brick>\n"
        "<brick><char>Z</char><posx>120</posx><posy>0</posy><posz>1</posz><content>pearl</content></brick>\n"
        "<brick><char>C</char><posx>180</posx></brick>\n"
        "</field>\n"
        "<unit><char>C</char><texture>FaceTurtle</texture></unit>\n"
        "<help><h>destroy_object</h><h>bricks_help</h></help>\n"
        "</bricks>\n");
    ASSERT_TRUE(loaded);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(owner->background, "BgKelp");
    EXPECT_EQ(f->m_sName, "BricksField");
    EXPECT_EQ(f->m_pParent, owner->screen);
    EXPECT_EQ(owner->screen->m_pParent, play);
    EXPECT_FLOAT_EQ(f->m_fX, 310.0f);
    EXPECT_FLOAT_EQ(f->m_fY, 90.0f);
    EXPECT_FLOAT_EQ(f->m_fTimeLimit, 0.0f) << "no <time>";
    ASSERT_EQ(f->m_Units.size(), 4u);
    EXPECT_STREQ(f->m_Units[0]->type, "anchor");
    EXPECT_EQ(f->m_HelpNames, (std::vector<std::string>{"destroy_object", "bricks_help"}));

    ASSERT_EQ(f->m_Bricks.size(), 4u);
    CBrickEntity* a = f->m_Bricks[0];
    EXPECT_EQ(a->m_nUnit, 'A');
    EXPECT_FLOAT_EQ(a->m_fX, 10.0f);
    EXPECT_FLOAT_EQ(a->m_fY, 20.0f);
    EXPECT_FLOAT_EQ(a->m_fDepth, 2.0f);
    EXPECT_EQ(a->m_pFace->m_pSprite->GetTexture(), Texture("FaceAnchor")) << "the first unit of a letter";
    CBrickEntity* b = f->m_Bricks[1];
    EXPECT_FLOAT_EQ(b->m_fX, 60.5f);
    EXPECT_FLOAT_EQ(b->m_fDepth, 0.0f);
    EXPECT_EQ(b->m_nContent, BONUS_LIFE);
    EXPECT_EQ(b->m_pFace->m_pSprite->GetTexture(), Texture("FaceCrab"));
    // A letter no unit names before the field: an untextured face, and still a brick of the field.
    CBrickEntity* z = f->m_Bricks[2];
    EXPECT_EQ(z->m_nUnit, 'Z');
    EXPECT_EQ(z->m_nContent, BONUS_NONE);
    ASSERT_NE(z->m_pFace->m_pSprite, nullptr);
    EXPECT_EQ(z->m_pFace->m_pSprite->GetTexture(), HTEXTURE(0));
    // The unit of C is read after this brick. The face is chosen when the brick is read and is not
    // filled in later, so a unit has to stand before the field to give its bricks a texture.
    EXPECT_EQ(f->m_Bricks[3]->m_pFace->m_pSprite->GetTexture(), HTEXTURE(0));
}

// Bricks pair by letter, so two Q match though no unit names them.
TEST_F(BricksLevelEnv, AnUnknownLetterStaysPairable) {
    // The time is needed: without it the limit is 0 and the field would be lost in its first
    // frames.
    CBricksField* f = Load(
        "<bricks><time>100</time><unit><char>A</char><texture>FaceAnchor</texture></unit>"
        "<field x=\"300\" y=\"100\">"
        "<brick><char>Q</char><posx>0</posx><posy>0</posy></brick>"
        "<brick><char>Q</char><posx>100</posx><posy>0</posy></brick>"
        "</field></bricks>");
    ASSERT_NE(f, nullptr);
    std::vector<CBrickEntity*> pair;
    EXPECT_TRUE(f->FindPair(pair));
    ASSERT_EQ(pair.size(), 2u);
    f->OnBrickClicked(pair[0]);
    f->OnBrickClicked(pair[1]);
    Seconds(1.5f);
    // The report passes through the screen and its owner here, so the win arrives as
    // level-complete and not as the bare field's won.
    EXPECT_EQ(rec.events, std::vector<std::string>{"level-complete"});
}

// Saves a field in mid-game, sets the score, artefact and map stop to other values, and rebuilds
// the field from the player file. What the checks find for these afterwards must therefore come
// from the saved record.
TEST_F(BricksLevelEnv, SavedIntoThePlayerFileAndRebuiltInOrder) {
    // Map stop 5 with two levels; the second is being played.
    AddStops(4, 5, 2);
    // Makes 3 a valid index for m_nCurrentArtefact below.
    data->m_Artefacts.resize(25);
    SPlayerRecord* player = new SPlayerRecord;
    player->name = "Nemo";
    player->selectedStop = 5;
    data->m_Players.push_back(player);
    data->m_pCurrentPlayer = player;
    data->m_pCurrentLocation = data->FindLocation(5);
    data->m_pCurrentLocation->currentLevel = 1;
    data->m_nCurrentArtefact = 3;
    data->m_sUsersPath = eng->TempDir() + "\\users.dat";

    CBricksField* f = MakeField(200.0f);
    f->SetPos(310, 90);
    // Fourth in the list, after the units the field already has, so it must come back at index 3.
    f->m_Units.push_back(NewUnit('D', "FaceTurtle", "turtle"));  // no brick of it
    struct B {
        char code;
        float x, y, depth;
        int content;
    };
    // The bricks at indexes 1 and 3 form the stack: 20 across and 10 down apart, depth 2 over
    // depth 0.
    const B bricks[] = {{'A', 0, 0, 1, 0},   {'B', 60, 0, 2, BONUS_PUZZLE}, {'A', 120, 0, 3, 0},
                        {'B', 80, 10, 0, 0}, {'C', 240, 0, 1, 0},          {'C', 300, 0, 1, 0}, {'B', 360, 0, 1, 0}};
    std::vector<CBrickEntity*> made;
    for (const B& b : bricks) made.push_back(f->AddBrick(b.code, b.content, b.x, b.y, b.depth));
    Seconds(1.1f);
    f->OnBrickClicked(made[0]);
    f->OnBrickClicked(made[2]);
    Seconds(0.75f);  // the pair of A is vanishing: paid, and not to be saved
    ASSERT_TRUE(made[0]->m_bDestroying);
    EXPECT_EQ(data->m_Progress.score, 20);
    f->m_fElapsed = 42.5f;

    player->SetField(f->GetKind(), f->CreateRecord());
    ASSERT_TRUE(data->SaveUsers());
    Drop(f);

    // Elsewhere meanwhile; the player file is read again and the field rebuilt.
    data->m_Progress = SProgressRecord();
    data->m_nCurrentArtefact = 0;
    data->m_pCurrentLocation = data->FindLocation(4);
    data->ClearPlayers();
    data->m_pCurrentPlayer = nullptr;
    ASSERT_TRUE(data->LoadUsers());
    ASSERT_EQ(data->m_Players.size(), 1u);
    // ClearPlayers has dropped the old record, so player has to be taken anew from the list.
    player = data->m_Players[0];
    data->m_pCurrentPlayer = player;
    // Moved off stop 5, so that the 5 expected below comes from RestoreRecord and not from the
    // player record as it was read.
    player->selectedStop = 4;
    ASSERT_EQ(player->fieldKind, FIELD_BRICKS);

    CBricksField* r = new CBricksField("BricksField", &rec);
    r->SetParent(gameScreen);
    Add(r);
    r->RestoreRecord(player->field);
    EXPECT_FLOAT_EQ(r->m_fX, 310.0f);
    EXPECT_FLOAT_EQ(r->m_fTimeLimit, 200.0f);
    EXPECT_FLOAT_EQ(r->m_fElapsed, 42.5f);
    EXPECT_EQ(data->m_Progress.score, 20);
    EXPECT_EQ(data->m_nCurrentArtefact, 3);
    EXPECT_EQ(player->selectedStop, 5);
    EXPECT_EQ(data->m_pCurrentLocation, data->FindLocation(5));
    EXPECT_EQ(data->m_pCurrentLocation->currentLevel, 1);
    ASSERT_EQ(r->m_Units.size(), 4u);
    EXPECT_EQ(r->m_Units[3]->code, 'D') << "a unit without bricks stays";
    EXPECT_STREQ(r->m_Units[3]->type, "turtle");

    // Indexes into bricks of those that must survive: 0 and 2, the vanishing pair of A, are left
    // out and the rest keep their order.
    const int kept[] = {1, 3, 4, 5, 6};
    ASSERT_EQ(r->m_Bricks.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const B& want = bricks[kept[i]];
        CBrickEntity* got = r->m_Bricks[i];
        EXPECT_EQ(got->m_nUnit, want.code) << i;
        EXPECT_FLOAT_EQ(got->m_fX, want.x) << i;
        EXPECT_FLOAT_EQ(got->m_fY, want.y) << i;
        EXPECT_FLOAT_EQ(got->m_fDepth, want.depth) << i;
        EXPECT_EQ(got->m_nContent, want.content) << i;
        EXPECT_NE(got->m_pAppear, nullptr) << "the bricks pop in again";
    }
    EXPECT_EQ(r->m_Bricks[0]->m_pFace->m_pSprite->GetTexture(), Texture("FaceCoin"));
    EXPECT_TRUE(r->m_Bricks[0]->IsFree());
    EXPECT_FALSE(r->m_Bricks[1]->IsFree()) << "the stack is as it was";

    // The pointers are cleared before the players and locations they point to.
    data->m_pCurrentPlayer = nullptr;
    data->m_pCurrentLocation = nullptr;
    data->ClearPlayers();
    data->ClearLocations();
}

TEST_F(BricksLevelEnv, ScreenshotOfABricksLevelMidGame) {
    CSpriteEntity* bg = Add(new CSpriteEntity);
    CBricksField* f = LoadFile("data\\Level\\bricks\\bricks_17_1.xml");
    ASSERT_TRUE(loaded);
    ASSERT_NE(f, nullptr);
    // The play background the level names, behind the game screen.
    hgeSprite* scene = eng->m_pResourceManager->GetSprite(owner->background.c_str());
    ASSERT_NE(scene, nullptr) << owner->background;
    bg->m_pSprite = new hgeSprite(*scene);
    bg->SetPos(400, 300);
    eng->Step(70);  // the bricks have appeared
    // Open a brick with a collectible and two free bricks of the top layer.
    std::vector<CBrickEntity*> top, content;
    for (CBrickEntity* b : f->m_Bricks) {
        if (b->m_nContent && b->IsFree()) content.push_back(b);
        if (b->IsFree() && !b->m_nContent && b->m_fDepth >= 2) top.push_back(b);
    }
    // With fewer than two, top[0] and top.back() would be the same brick.
    ASSERT_GE(top.size(), 2u);
    // The level may have no such brick lying free, so this click is optional. It does not use up
    // one of the two places for plain bricks.
    if (!content.empty()) Click(content[0]);
    Click(top[0]);
    Click(top.back());
    // Enough frames to draw the open faces, and over long before two open bricks would close or
    // vanish, which takes about 0.7 s.
    eng->Step(8);
    const std::string shot = std::string(CORV_BUILD_DIR) + "/screenshots/bricks_midgame.png";
    std::filesystem::create_directories(std::string(CORV_BUILD_DIR) + "/screenshots");
    EXPECT_TRUE(hgeTest::SavePNG(shot));

    EXPECT_TRUE(top[0]->m_bOpen && top.back()->m_bOpen);
    EXPECT_TRUE(NoMissingResource());
    EXPECT_FALSE(eng->LogHas("Can't load")) << eng->LogText();
    // An open face and a closed back differ where they are drawn.
    CBrickEntity* closed = nullptr;
    // Keeps the last brick that is shut, free and not vanishing. Being free, it has no brick of
    // greater depth over it, so the pixel compared below belongs to its own back.
    for (CBrickEntity* b : f->m_Bricks)
        if (!b->m_bOpen && b->IsFree() && !b->m_bDestroying) closed = b;
    ASSERT_NE(closed, nullptr);
    // 18 to the left and 26 up lies inside a 50 by 64 brick, near its corner, and is the same spot
    // on both bricks.
    EXPECT_NE(eng->Pixel(int(top[0]->GetAbsX()) - 18, int(top[0]->GetAbsY()) - 26),
              eng->Pixel(int(closed->GetAbsX()) - 18, int(closed->GetAbsY()) - 26));
    data->CommitArtefactEntities();
}

}  // namespace
