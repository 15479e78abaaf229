// Pictures of the map at three points of the run and of the five landscapes,
// drawn by the real renderer: every resource they name is there. With
// CORV_SHOTS set to a folder, the frames are also saved there as PNG files.
#include <cstdlib>
#include <string>
#include "game/LandscapeScreen.h"
#include "game/MapScreen.h"
#include "game/MermaidScreen.h"
#include "MapTestEnv.h"
#include "platform/TestControl.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;

class MapPictures : public MapEnv {
protected:
    void Shot(const std::string& name)
    {
        if (const char* dir = std::getenv("CORV_SHOTS"))
            hgeTest::SavePNG(std::string(dir) + "/" + name + ".png");
    }
    // Not a black frame: the picture behind everything was drawn.
    void ExpectDrawn(int x, int y)
    {
        DWORD c = eng->Pixel(x, y);
        EXPECT_GT(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255), 60u) << std::hex << c;
    }
};

TEST_F(MapPictures, MapAlongTheJourney)
{
    LoadWorld();
    const struct {
        const char* name;
        int reached, selected;
        bool won;
    } points[] = {
        {"map-first-stop", 1, 1, false},
        {"map-mid-way", 19, 19, false},
        {"map-won", 29, 29, true},
    };
    for (const auto& pt : points) {
        SCOPED_TRACE(pt.name);
        data->ClearPlayers();
        SPlayerRecord* p = UsePlayer(pt.reached, pt.selected, pt.won, true);
        for (int& f : p->fish)
            f = 0;
        auto* map = new CMapScreen("MapScreen");
        map->SetLayer(1.0f);
        Add(map);
        eng->Step(150);  // faded in, reveals and new parts done
        Shot(pt.name);
        ExpectDrawn(20, 20);
        ExpectDrawn(420, 300);
        em->RemoveScreen(map);
        map->m_bDead = 1;
        eng->Step(1);
    }
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(MapPictures, EveryLandscape)
{
    SPlayerRecord* p = UsePlayer(29, 29, true, true);
    p->fish[0] = 2;
    p->fish[2] = 1;
    p->fish[9] = 1;
    for (int site = 1; site <= 5; ++site) {
        SCOPED_TRACE(site);
        auto* screen = new CLandscapeScreen(site);
        screen->SetLayer(2.0f);
        Add(screen);
        eng->Step(120);
        Shot("landscape-" + std::to_string(site));
        ExpectDrawn(400, 100);
        ExpectDrawn(400, 590);
        em->RemoveScreen(screen);
        screen->m_bDead = 1;
        eng->Step(1);
    }
    EXPECT_TRUE(NoMissingResource());
}

}  // namespace
