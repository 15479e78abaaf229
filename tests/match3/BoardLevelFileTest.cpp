// The match-3 level file: variant choice, kinds, the board and path grids,
// the border pieces, and what a damaged file gives.
#include <algorithm>
#include <fstream>
#include "BoardTestEnv.h"
#include "LevelOwnerStub.h"
#include "match3/Match3Screen.h"
#include "match3/ArtefactEntity.h"
#include "framework/ScreenEntity.h"
#include "framework/SpriteEntity.h"
#include "framework/XMLParser.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;
using namespace boardtest;

namespace {


class LevelFileTest : public BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        playScreen = Add(new CEntity);
        owner = new TestOwner(playScreen, &rec);
    }
    void TearDown() override {
        delete owner;
        BoardEnv::TearDown();
    }
    // Reads a level text; the board it built, or null.
    CMatch3Field* Load(const std::string& xml) {
        std::ofstream(eng->TempFsPath("level.xml"), std::ios::binary) << xml;
        RootReader reader(owner);
        loaded = LoadXMLFile(eng->TempDir() + "\\level.xml", &reader);
        if (!owner->screen) return nullptr;
        return dynamic_cast<CMatch3Field*>(owner->screen->m_pField);
    }

    CEntity* playScreen = nullptr;
    TestOwner* owner = nullptr;
    bool loaded = false;
};

const char* kLevel =
    "<match3 type=\"replace\">\n"
    "<bg>BgReef</bg>\n"
    "<time>95.5</time>\n"
    "<aimcont>jewel_03</aimcont>\n"
    "<unit><char>A</char><texture>UnitPearl</texture><type>pearl</type><rate>2.5</rate><magic>3</magic></unit>\n"
    "<unit><char>B</char><texture>UnitShell</texture></unit>\n"
    "<stone><char>S</char><texture>StoneSand</texture><content>puzzle</content></stone>\n"
    "<stone><char>W</char><texture>StoneRock</texture><dkey>A</dkey></stone>\n"
    "<stone><char>L</char><texture>StoneIce</texture><key>B</key></stone>\n"
    "<field x=\"120\" y=\"40\" c=\"3\" r=\"2\">\n"
    "<active>\n"
    "-0K\n"
    "TWS\n"
    "</active>\n"
    "<path>\n"
    "-RD\n"
    "--L\n"
    "</path>\n"
    "</field>\n"
    "<help><h>start_replace</h><h>time_replace</h></help>\n"
    "</match3>\n";

TEST_F(LevelFileTest, ReadsEveryElementOfALevel) {
    CMatch3Field* b = Load(kLevel);
    ASSERT_TRUE(loaded);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(owner->background, "BgReef");
    EXPECT_EQ(owner->screen->GetName(), "Match3Screen");
    EXPECT_EQ(owner->screen->m_pParent, playScreen);
    EXPECT_EQ(owner->screen->m_fLayer, 2.0f);
    EXPECT_FLOAT_EQ(b->m_fTimeLimit, 95.5f);
    EXPECT_EQ(b->m_nChestBonus, BONUS_JEWEL_3);
    EXPECT_EQ(b->m_fX, 120.0f);
    EXPECT_EQ(b->m_fY, 40.0f);
    EXPECT_EQ(b->m_HelpNames, (std::vector<std::string>{"start_replace", "time_replace"}));

    ASSERT_EQ(b->m_Units.size(), 2u);
    EXPECT_EQ(b->m_Units[0]->code, 'A');
    EXPECT_STREQ(b->m_Units[0]->type, "pearl");
    EXPECT_EQ(b->m_Units[0]->rate, 2.5f);
    EXPECT_EQ(b->m_Units[0]->magic, 3);
    EXPECT_STREQ(b->m_Units[1]->texture, "UnitShell");
    EXPECT_EQ(b->m_Units[1]->rate, 1.0f);  // defaults
    EXPECT_EQ(b->m_Units[1]->magic, 0);

    ASSERT_EQ(b->m_StoneKinds.size(), 3u);
    EXPECT_EQ(b->m_StoneKinds[0]->bonus, BONUS_PUZZLE);
    EXPECT_EQ(b->m_StoneKinds[0]->lockKey, 0);
    EXPECT_EQ(b->m_StoneKinds[1]->lockKey, 'A');
    EXPECT_EQ(b->m_StoneKinds[1]->doubleLock, 1);
    EXPECT_EQ(b->m_StoneKinds[2]->lockKey, 'B');
    EXPECT_EQ(b->m_StoneKinds[2]->doubleLock, 0);

    // The grid: no cell, empty cell, crab / chest, stone with a double lock, plain stone.
    EXPECT_EQ(b->Cols(), 3);
    EXPECT_EQ(b->Rows(), 2);
    EXPECT_EQ(b->GetCell(0, 0), nullptr);
    ASSERT_NE(b->GetCell(1, 0), nullptr);
    EXPECT_EQ(b->GetItem(1, 0), nullptr);
    EXPECT_EQ(b->GetStone(1, 0), nullptr);
    ASSERT_NE(b->GetItem(2, 0), nullptr);
    EXPECT_EQ(b->GetItem(2, 0)->m_nKind, ITEM_KIND_CRAB);
    EXPECT_EQ(b->m_nCrabCol, 2);
    EXPECT_EQ(b->m_nCrabRow, 0);
    ASSERT_NE(b->GetItem(0, 1), nullptr);
    EXPECT_EQ(b->GetItem(0, 1)->m_nKind, ITEM_KIND_CHEST);
    EXPECT_EQ(b->m_nChestCol, 0);
    ASSERT_NE(b->GetStone(1, 1), nullptr);
    EXPECT_EQ(b->GetStone(1, 1)->m_cCode, 'W');
    ASSERT_NE(b->GetItem(1, 1), nullptr);
    EXPECT_EQ(b->GetItem(1, 1)->GetSaveKind(), SAVE_KIND_TWO_CHAINS);
    EXPECT_EQ(b->GetItem(1, 1)->m_nKind, 'A');
    ASSERT_NE(b->GetStone(2, 1), nullptr);
    EXPECT_EQ(b->GetStone(2, 1)->m_nBonus, BONUS_PUZZLE);
    EXPECT_EQ(b->GetItem(2, 1), nullptr);
    EXPECT_EQ(b->m_nCellsAppearing, 5);
    EXPECT_EQ(b->m_nCellsVanishing, 5);

    // Path letters land on existing cells only.
    EXPECT_EQ(b->GetCell(1, 0)->m_cPath, 'R');
    EXPECT_EQ(b->GetCell(2, 0)->m_cPath, 'D');
    EXPECT_EQ(b->GetCell(2, 1)->m_cPath, 'L');
    EXPECT_EQ(b->GetCell(0, 1)->m_cPath, 0);
    // Every cell's fly-in has started.
    EXPECT_NE(b->GetCell(1, 0)->m_pIntro, nullptr);
}

TEST_F(LevelFileTest, FirstAttributeExactlyReplaceGivesTheSwapBoard) {
    struct Case {
        const char* root;
        int kind;
    } cases[] = {
        {"<match3 type=\"replace\"/>", FIELD_REPLACE},
        {"<match3 a=\"replace\" b=\"click\"/>", FIELD_REPLACE},
        {"<match3 type=\"Replace\"/>", FIELD_CLICK},
        {"<match3 type=\"click\"/>", FIELD_CLICK},
        {"<match3 a=\"x\" b=\"replace\"/>", FIELD_CLICK},
        {"<match3/>", FIELD_CLICK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        owner->screen = nullptr;
        CMatch3Field* b = Load(c.root);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetKind(), c.kind);
    }
}

TEST_F(LevelFileTest, GridRowsAreReadFlushLeft) {
    // Rows on lines of their own: the line breaks are not part of the text.
    // An indented row keeps its spaces (the grid shifts); a row indented by a
    // tab is dropped whole.
    struct Case {
        const char* active;
        const char* cells;  // 'x' where a cell is, row after row
    } cases[] = {
        {"\n0-0\n-0-\n", "x-x-x-"},
        {"\n0-0\n -0-\n", "x-xx-x"},  // the second row reads " -0": the space makes a cell
        {"\n0-0\n\t-0-\n", "x-x---"},
        {"0-0-0-", "x-x-x-"},
        {"0-", "x-----"},             // shorter than the board: no cells past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        owner->screen = nullptr;
        CMatch3Field* b = Load(std::string("<match3 t=\"replace\"><field a=\"0\" b=\"0\" c=\"3\" d=\"2\"><active>") + c.active +
                               "</active></field></match3>");
        ASSERT_NE(b, nullptr);
        std::string got;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col) got += b->GetCell(col, r) ? 'x' : '-';
        EXPECT_EQ(got, c.cells);
    }
}

TEST_F(LevelFileTest, DamagedSizesGiveAnEmptyBoard) {
    struct Case {
        const char* field;
        int cols, rows;
    } cases[] = {
        {"<field a=\"0\" b=\"0\" c=\"-3\" d=\"2\">", 0, 2},
        {"<field a=\"0\" b=\"0\" c=\"2.9\">", 2, 0},             // missing rows: 0
        {"<field a=\"0\" b=\"0\" c=\"1e30\" d=\"1e30\">", 0, 0},  // far too large
        {"<field a=\"0\" b=\"0\" c=\"100000\" d=\"100000\">", 0, 0},
        {"<field a=\"0\" b=\"0\" c=\"nan\" d=\"3\">", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        owner->screen = nullptr;
        CMatch3Field* b = Load(std::string("<match3 t=\"replace\">") + c.field + "<active>000000</active></field></match3>");
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(loaded);
        EXPECT_EQ(b->Cols(), c.cols);
        EXPECT_EQ(b->Rows(), c.rows);
        EXPECT_EQ(b->m_nCellsAppearing, c.cols * c.rows);
    }
    EXPECT_TRUE(eng->LogHas("ERROR: Board size too large"));
}

TEST_F(LevelFileTest, StonesAndLocksThatNameNothing) {
    // X names no stone kind; the lock of L names no unit; K and T on the same
    // cell as a second letter cannot happen, but a second crab is ignored.
    CMatch3Field* b = Load(
        "<match3 t=\"replace\"><unit><char>A</char></unit>"
        "<stone><char>L</char><texture>StoneIce</texture><key>Q</key></stone>"
        "<field a=\"0\" b=\"0\" c=\"4\" d=\"1\"><active>XLKK</active></field></match3>");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->GetCell(0, 0), nullptr);
    EXPECT_EQ(b->GetStone(0, 0), nullptr);
    ASSERT_NE(b->GetStone(1, 0), nullptr);
    EXPECT_EQ(b->GetItem(1, 0), nullptr);
    EXPECT_EQ(b->GetItem(2, 0)->m_nKind, ITEM_KIND_CRAB);
    EXPECT_EQ(b->GetItem(3, 0)->m_nKind, ITEM_KIND_CRAB);
    EXPECT_EQ(b->m_nCrabCol, 3);  // the last crab read is the start of the path
}

TEST_F(LevelFileTest, SecondFieldReplacesTheFirstAndTheBoardStillCloses) {
    CMatch3Field* b = Load(
        "<match3 t=\"replace\"><time>100</time><unit><char>A</char></unit>"
        "<field a=\"0\" b=\"0\" c=\"3\" d=\"1\"><active>0K0</active></field>"
        "<field a=\"0\" b=\"0\" c=\"2\" d=\"1\"><active>00</active></field></match3>");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Cols(), 2);
    EXPECT_EQ(b->m_nCellsAppearing, 2);
    EXPECT_EQ(b->m_nCellsVanishing, 2);
    EXPECT_EQ(b->GetItem(1, 0), nullptr);  // the first board's crab is gone
    for (int i = 0; i < 200 && b->m_nCellsAppearing != -1; ++i) Tick(1, 0.01f);
    EXPECT_EQ(b->m_nCellsAppearing, -1);  // play started once both cells landed
    b->Close();
    Tick(300, 0.01f);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back(), "field-closed");
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "field-closed"), 1);
}

TEST(BoardGrid, CharactersRowAfterRowNeverPastTheText) {
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, 0, 0), '-');
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, 2, 0), 'K');
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, 0, 1), 'T');
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, 2, 1), 'A');
    EXPECT_EQ(GridChar("-0KT", 3, 2, 1, 1), '-');
    EXPECT_EQ(GridChar("", 3, 2, 0, 0), '-');
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, 3, 0), '-');
    EXPECT_EQ(GridChar("-0KT0A", 3, 2, -1, 1), '-');
}

class BorderTest : public BoardEnv {};

TEST_F(BorderTest, CodesFollowTheShapeInTheirOrder) {
    // A lone cell: all four sides and the four outer corners.
    TestBoard* lone = MakeBoard(3, 3, "----0----");
    EXPECT_EQ(lone->BorderCodes(1, 1), (std::vector<int>{1, 2, 3, 4, 21, 24, 22, 23}));
    // An L: the right edge of the upright meets the foot's cell diagonally.
    //   0--
    //   0--
    //   00-      and the cell (1, 0) in a step shape
    TestBoard* ell = MakeBoard(3, 3, "0--0--00-");
    EXPECT_EQ(ell->BorderCodes(0, 1), (std::vector<int>{1, 2, 14}));
    EXPECT_EQ(ell->BorderCodes(0, 0), (std::vector<int>{1, 2, 3, 21, 22}));
    EXPECT_EQ(ell->BorderCodes(1, 2), (std::vector<int>{2, 3, 4, 24, 22}));
    TestBoard* step = MakeBoard(3, 2, "-0-0--");
    // (1, 0) has (0, 1) below-left and nothing left: the lower end of the left band.
    EXPECT_EQ(step->BorderCodes(1, 0), (std::vector<int>{1, 2, 3, 4, 13, 21, 24, 22}));
    // (0, 1) has (1, 0) above-right and nothing right: the upper end of the right band.
    EXPECT_EQ(step->BorderCodes(0, 1), (std::vector<int>{1, 2, 3, 4, 12, 21, 24, 23}));
}

TEST_F(BorderTest, PiecesAreCutAndPlacedByTheirCode) {
    TestBoard* b = MakeBoard(1, 1, "0");
    CCellEntity* cell = b->GetCell(0, 0);
    ASSERT_NE(cell->m_pBorder, nullptr);
    EXPECT_EQ(cell->m_pBorder->GetName(), "Border");
    EXPECT_EQ(cell->m_pBorder->m_fAlpha, 0.0f);  // faded in when the cell lands
    ASSERT_EQ(cell->m_pBorder->m_Children.size(), 8u);
    CSpriteEntity* first = dynamic_cast<CSpriteEntity*>(cell->m_pBorder->m_Children.front());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_pSprite, nullptr);
    EXPECT_EQ(first->m_pSprite->GetWidth(), 11.0f);
    EXPECT_EQ(first->m_pSprite->GetHeight(), 50.0f);
    float hx, hy;
    first->m_pSprite->GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 36.0f);
    EXPECT_EQ(hy, 25.0f);
    EXPECT_EQ(first->m_fDepth, -5.0f);

    // Band ends are moved beside the cell; outer corners are only turned.
    CCellEntity* c = b->GetCell(0, 0);
    c->AddBorder(13);
    CSpriteEntity* band = dynamic_cast<CSpriteEntity*>(c->m_pBorder->m_Children.back());
    EXPECT_EQ(band->m_fX, -61.0f);
    EXPECT_EQ(band->m_fY, -11.0f);
    EXPECT_FLOAT_EQ(band->m_fAngle, 3.14159265f);
    EXPECT_EQ(band->m_fDepth, -2.0f);
    c->AddBorder(99);  // unknown: a piece without a picture
    EXPECT_EQ(dynamic_cast<CSpriteEntity*>(c->m_pBorder->m_Children.back())->m_pSprite, nullptr);
}

}  // namespace
