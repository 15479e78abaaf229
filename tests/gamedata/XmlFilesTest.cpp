// The locations and artefacts readers, on small fixtures and on the world's files.
#include <clocale>
#include <cmath>
#include <set>
#include <sstream>

#include "GameDataTestUtil.h"

using namespace CORVFramework;

class XmlFiles : public gdtest::GameDataFileTest {};

TEST_F(XmlFiles, LocationsAreNumberedInFileOrder) {
    WriteText("loc.xml",
              "<?xml version=\"1.0\"?>\n"
              "<map>\n"
              "<location name=\"ignored\"><level id=\"Reef\">data\\Level\\a.xml</level>"
              "<level name=\"Reef\">data\\Level\\a.xml</level></location>\n"
              "<other><level>not a level</level></other>\n"
              "<location>\n<level>data\\Level\\b.xml</level>\n<note>text</note>\n</location>\n"
              "<location/>\n"
              "</map>\n");
    ASSERT_TRUE(data.LoadLocations(GamePathOf("loc.xml")));
    ASSERT_EQ(data.m_Locations.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data.m_Locations[i]->number, i + 1);
    EXPECT_EQ(data.FindLocation(2), data.m_Locations[1]);
    EXPECT_EQ(data.FindLocation(4), nullptr);

    SLocationRecord* first = data.m_Locations[0];
    ASSERT_EQ(first->levels.size(), 2u);
    for (SLevelRecord* l : first->levels) {
        EXPECT_EQ(l->name, "Reef");  // the first attribute, whatever its name
        EXPECT_EQ(l->file, "data\\Level\\a.xml");
    }
    EXPECT_EQ(first->levels[1]->index, 2);
    EXPECT_EQ(first->currentLevel, -1);
    SLocationRecord* second = data.m_Locations[1];
    ASSERT_EQ(second->levels.size(), 1u);
    EXPECT_EQ(second->levels[0]->name, "");
    EXPECT_EQ(second->levels[0]->file, "data\\Level\\b.xml");
    EXPECT_TRUE(data.m_Locations[2]->levels.empty());
}

TEST_F(XmlFiles, BrokenLocationsFileKeepsWhatWasRead) {
    WriteText("loc.xml", "<map><location><level n=\"One\">x.xml</level></location><location><level>");
    EXPECT_FALSE(data.LoadLocations(GamePathOf("loc.xml")));
    ASSERT_EQ(data.m_Locations.size(), 2u);
    EXPECT_EQ(data.m_Locations[0]->levels[0]->name, "One");
    EXPECT_FALSE(data.LoadLocations(GamePathOf("missing.xml")));
    data.ClearLocations();
    EXPECT_TRUE(data.m_Locations.empty());
}

TEST_F(XmlFiles, ArtefactsAndTheirParts) {
    WriteText("art.xml",
              "<world>\n"
              "<part><texture>Orphan</texture></part>\n"
              "<artefacts>\n"
              "<texture>Stray</texture><x>4</x>\n"
              "<part><texture>Early</texture></part>\n"
              "<artefact a=\"ArtOne\" b=\"12.5\" c=\"-3\">\n"
              "<part><texture>One_1</texture><x>1.5</x><y>2</y></part><x>99</x>\n"
              "<part><y>-7</y><x>8</x><texture>One_2</texture>loose</part>\n"
              "</artefact>\n"
              "<artefact a=\"ArtTwo\" b=\"wide\">\n"
              "<part><x>3</x></part>\n"
              "<part><texture>Two_2</texture><texture>Two_2b</texture></part>\n"
              "</artefact>\n"
              "<artefact/>\n"
              "</artefacts>\n"
              "</world>\n");
    ASSERT_TRUE(data.LoadArtefacts(GamePathOf("art.xml")));
    ASSERT_EQ(data.m_Artefacts.size(), 3u);
    const SArtefactRecord& one = data.m_Artefacts[0];
    EXPECT_EQ(one.name, "ArtOne");
    EXPECT_FLOAT_EQ(one.x, 12.5f);
    EXPECT_FLOAT_EQ(one.y, -3.0f);
    ASSERT_EQ(one.parts.size(), 2u);  // the part before any artefact went nowhere
    EXPECT_EQ(one.parts[0].texture, "One_1");
    EXPECT_FLOAT_EQ(one.parts[0].x, 1.5f);
    EXPECT_FLOAT_EQ(one.parts[0].y, 2.0f);
    EXPECT_EQ(one.parts[1].texture, "One_2");
    EXPECT_FLOAT_EQ(one.parts[1].x, 8.0f);
    EXPECT_FLOAT_EQ(one.parts[1].y, -7.0f);
    EXPECT_EQ(one.parts[1].placed, 0);
    const SArtefactRecord& two = data.m_Artefacts[1];
    EXPECT_EQ(two.name, "ArtTwo");
    EXPECT_FLOAT_EQ(two.x, 0.0f);  // not a number
    EXPECT_FLOAT_EQ(two.y, 0.0f);  // missing
    ASSERT_EQ(two.parts.size(), 2u);
    EXPECT_EQ(two.parts[0].texture, "");
    EXPECT_FLOAT_EQ(two.parts[0].y, 0.0f);
    EXPECT_EQ(two.parts[1].texture, "Two_2b");
    EXPECT_EQ(data.m_Artefacts[2].name, "");
    EXPECT_TRUE(data.m_Artefacts[2].parts.empty());
}

TEST_F(XmlFiles, NumbersDoNotDependOnTheLocale) {
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    std::string old = saved ? saved : "C";
    // A locale with a decimal comma, when the machine has one.
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    WriteText("art.xml", "<w><artefacts><artefact n=\"A\" x=\"12.5\" y=\" 7.25\"/></artefacts></w>");
    ASSERT_TRUE(data.LoadArtefacts(GamePathOf("art.xml")));
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_EQ(data.m_Artefacts.size(), 1u);
    EXPECT_FLOAT_EQ(data.m_Artefacts[0].x, 12.5f);
    EXPECT_FLOAT_EQ(data.m_Artefacts[0].y, 7.25f);
    if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale here; checked in the C locale only";
}

// ---- the world's files -------------------------------------------------------

TEST(WorldData, TwentyNineStopsWithTheirLevels) {
    CGameData data;
    ASSERT_TRUE(data.LoadLocations("data\\Location\\locations.xml"));
    ASSERT_EQ(data.m_Locations.size(), 29u);
    std::set<std::string> files;
    bool sawBricks = false, sawSwap = false, sawClick = false;
    for (SLocationRecord* loc : data.m_Locations) {
        SCOPED_TRACE("stop " + std::to_string(loc->number));
        bool bonus = loc->number == 4 || loc->number == 10 || loc->number == 18 || loc->number == 23;
        if (bonus) {
            ASSERT_EQ(loc->levels.size(), 1u);
            EXPECT_EQ(loc->levels[0]->file.rfind("data\\Level\\hidden\\", 0), 0u);
        } else {
            EXPECT_GE(loc->levels.size(), 2u);
            EXPECT_LE(loc->levels.size(), 4u);
        }
        for (SLevelRecord* l : loc->levels) {
            EXPECT_FALSE(l->name.empty());
            EXPECT_EQ(l->file.rfind("data\\Level\\", 0), 0u) << l->file;
            EXPECT_TRUE(files.insert(l->file).second) << "listed twice: " << l->file;
            bool bricks = l->file.rfind("data\\Level\\bricks\\", 0) == 0;
            if (bricks) {
                EXPECT_GE(loc->number, 4) << "bricks levels start at the fourth stop";
            }
            sawBricks |= bricks;
            sawSwap |= l->file.rfind("data\\Level\\match3\\swap_", 0) == 0;
            sawClick |= l->file.rfind("data\\Level\\match3\\click_", 0) == 0;
        }
    }
    EXPECT_TRUE(sawBricks && sawSwap && sawClick);
}

TEST(WorldData, TwentyFiveArtefactsWithTheirSprites) {
    CGameData data;
    ASSERT_TRUE(data.LoadArtefacts("data\\Artefact\\artefact.xml"));
    ASSERT_EQ(data.m_Artefacts.size(), 25u);
    // Every sprite the file names is declared by the resource script.
    std::ifstream res(GetGameRoot() + "/data/Resource/artefacts.res");
    ASSERT_TRUE(res.good());
    std::set<std::string> sprites;
    std::string word, name;
    while (res >> word) {
        if (word == "Sprite" && res >> name) sprites.insert(name);
    }
    std::set<std::string> names;
    for (const SArtefactRecord& art : data.m_Artefacts) {
        SCOPED_TRACE(art.name);
        EXPECT_TRUE(names.insert(art.name).second);
        EXPECT_TRUE(sprites.count(art.name));
        EXPECT_GE(art.parts.size(), 4u);
        EXPECT_LE(art.parts.size(), 8u);
        // The picture sits in the panel, left of the play area.
        EXPECT_GT(art.x, 60.0f);
        EXPECT_LT(art.x, 170.0f);
        EXPECT_GT(art.y, 100.0f);
        EXPECT_LT(art.y, 300.0f);
        for (const SArtefactPartRecord& part : art.parts) {
            EXPECT_TRUE(sprites.count(part.texture)) << part.texture;
            EXPECT_LE(std::abs(part.x), 90.0f);
            EXPECT_LE(std::abs(part.y), 90.0f);
        }
    }
}

#ifdef CORV_SOURCE_DIR
// The generator writes the artefacts file and its resource block from one table;
// the copies kept in the source tree must be what it writes.
TEST(WorldData, ArtefactFilesMatchTheGenerator) {
    for (const char* rel : {"/data/Artefact/artefact.xml", "/data/Resource/artefacts.res"}) {
        SCOPED_TRACE(rel);
        std::ifstream a(std::string(CORV_SOURCE_DIR) + rel, std::ios::binary), b(GetGameRoot() + rel, std::ios::binary);
        ASSERT_TRUE(a.good() && b.good());
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        EXPECT_EQ(sa.str(), sb.str()) << "run the data generator and copy the file into the source tree";
    }
}
#endif
