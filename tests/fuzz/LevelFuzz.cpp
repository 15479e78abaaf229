// Fuzz target over the match-3, bricks and hidden-object level readers: any bytes as a level
// file. The board it builds must stay within its limits whatever the file says
// (no cell outside the board, every grid entry where it claims to be), the
// first frames of either field must run, and everything it made must be gone
// once the level is taken down.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include "framework/CountBase.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "platform/GamePath.h"
#include "match3/LevelOwner.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"
#include "match3/TheGameScreen.h"
#include "minigames/bricks/BricksParser.h"
#include "minigames/bricks/BricksField.h"
#include "minigames/hidden/HiddenField.h"
#include "minigames/hidden/HiddenParser.h"
#include "framework/XMLParser.h"
#include "FuzzFolder.h"

using namespace CORVFramework;

namespace {

class FuzzEngine final : public CEngine {
public:
    FuzzEngine()
    {
        m_sTitle = "Level fuzz";
        m_sIniFile = "fuzz_level.ini";
        m_sLogFile = "";
        m_sResourceFile = "";
    }
};

class Owner : public CLevelOwner {
public:
    CEntity* parent = nullptr;
    CTheGameScreen* screen = nullptr;
    CEntity* GetLevelParent() override { return parent; }
    CTheGameListener* GetLevelListener() override { return nullptr; }
    void SetBackgroundName(const std::string&) override {}
    void SetGameScreen(CTheGameScreen* s) override { screen = s; }
};

class RootReader : public XMLParser {
public:
    explicit RootReader(CLevelOwner* owner) : m_pOwner(owner) {}
    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        if (std::strcmp(name, "match3") == 0)
            new CMatch3Parser(m_pOwner, this, atts);
        else if (std::strcmp(name, "bricks") == 0)
            new CBricksParser(m_pOwner, this, atts);
        else if (std::strcmp(name, "hidden") == 0)
            new CHiddenParser(m_pOwner, this, atts);
    }
    CLevelOwner* m_pOwner;
};

FuzzEngine* g_Fuzz = nullptr;
std::string g_File;

void SetUp()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("CORV_RENDERER", "ours", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = fuzzfolder::Make("level");
    SetGameRoot(dir);
    g_File = dir + "/level.xml";
    g_Fuzz = new FuzzEngine;
    if (!g_Fuzz->Init())
        std::abort();
}

void Check(CMatch3Field* b)
{
    if (b->Cols() * b->Rows() > SMatch3Record::MAX_POSITIONS)
        std::abort();
    if (b->m_Cells.m_nWidth != b->Cols() || b->m_Cells.m_nHeight != b->Rows())
        std::abort();
    for (int r = 0; r < b->Rows(); ++r)
        for (int c = 0; c < b->Cols(); ++c) {
            if (CCellEntity* cell = b->GetCell(c, r))
                if (cell->m_nCol != c || cell->m_nRow != r)
                    std::abort();
            if ((b->GetItem(c, r) || b->GetStone(c, r)) && !b->GetCell(c, r))
                std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (SetUp(), true);
    (void)once;
    std::FILE* f = std::fopen(g_File.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    CEntityManager* em = g_Fuzz->m_pEntityManager;
    const int live = g_LiveObjectCount;
    Owner owner;
    owner.parent = new CEntity;
    em->Add(owner.parent);
    {
        RootReader reader(&owner);
        LoadXMLFile("level.xml", &reader);
    }
    if (owner.screen)
        if (CMatch3Field* b = dynamic_cast<CMatch3Field*>(owner.screen->m_pField)) {
            Check(b);
            // A board without cells reports closed at once, and its screen lets it go.
            for (int i = 0; i < 3 && owner.screen->m_pField == b; ++i)
                em->Update(0.4f);
            if (owner.screen->m_pField == b)
                Check(b);
        }
    if (owner.screen)
        if (CBricksField* f = dynamic_cast<CBricksField*>(owner.screen->m_pField)) {
            for (int i = 0; i < 3; ++i)
                em->Update(0.4f);
            std::vector<CBrickEntity*> pick;
            f->FindPair(pick);
        }
    if (owner.screen)
        if (CHiddenField* f = dynamic_cast<CHiddenField*>(owner.screen->m_pField)) {
            // Every object is clicked and flies; then the field is saved and rebuilt.
            const std::list<CHObjectEntity*> objects = f->m_Objects;
            for (CHObjectEntity* o : objects)
                f->OnObjectClicked(o);
            em->Update(0.4f);
            SFieldRecord* rec = f->CreateRecord();
            f->RestoreRecord(rec);
            delete rec;
            for (int i = 0; i < 3; ++i)
                em->Update(0.4f);
        }
    // Take the level down: the stand-in play screen dies with everything under it.
    owner.parent->Kill();
    for (int i = 0; i < 4; ++i)
        em->Update(0.0f);
    GetGameData()->m_ArtefactEntities.clear();
    for (CEntity* e : em->m_Entities)
        e->Kill();
    em->Update(0.0f);
    em->Update(0.0f);
    if (g_LiveObjectCount != live)
        std::abort();
    return 0;
}
