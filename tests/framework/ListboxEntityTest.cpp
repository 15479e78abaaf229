// List boxes: rows fitted to the font, click mapping, selection and removal.
#include <string>
#include <vector>
#include "framework/ListboxEntity.h"
#include "WidgetTestEnv.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

using namespace CORVFramework;

namespace {

struct Clicks : CListboxListener {
    std::vector<std::string> log;
    void OnListboxClick(const std::string& name, const std::string& value) override
    {
        log.push_back(name + ":" + value);
    }
};

class ListboxEntityTest : public corvtest::WidgetTestEnv {
protected:
    // A list box of 200 by 100 centred on (400, 150): top 100, rows of 30.
    CListboxEntity* Make(int items)
    {
        CListboxEntity* box = Add(new CListboxEntity("Players", &clicks));
        box->SetPos(400, 150);
        box->SetSize(200, 100);
        box->m_fRowHeight = 30;
        for (int i = 0; i < items; ++i)
            box->AddItem(std::string(1, char('a' + i)), i * 10);
        return box;
    }
    Clicks clicks;
};

TEST_F(ListboxEntityTest, RowHeightComesFromTheMainFont)
{
    hgeFont* font = engine->m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    CListboxEntity* box = Add(new CListboxEntity("L", &clicks));
    EXPECT_FLOAT_EQ(box->m_fRowHeight, font->GetHeight() * 0.5f + 15);
    EXPECT_EQ(box->m_nSelected, -1);
    EXPECT_EQ(box->m_pHighlight->GetColor(), 0x64646464u);

    // Without the font: the smallest rows, and drawing shows no text.
    hgeResourceManager* resources = engine->m_pResourceManager;
    engine->m_pResourceManager = nullptr;
    CListboxEntity* bare = Add(new CListboxEntity("Bare", &clicks));
    bare->AddItem("item", 1);
    bare->SetPos(400, 300);
    bare->SetSize(200, 100);
    Frames();
    engine->m_pResourceManager = resources;
    EXPECT_FLOAT_EQ(bare->m_fRowHeight, 15);
}

TEST_F(ListboxEntityTest, OnlyRowsThatFitAreDrawn)
{
    CListboxEntity* box = Make(4);
    box->SetHighlightColor(0xFFFF0000);
    // The highlight shows the selected row at its left edge, clear of the centred text.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        box->SetSelection(row);
        Frames();
        int y = 100 + row * 30 + 15;
        bool drawn = ColorNear(Pixel(305, y), 0xFFFF0000);
        EXPECT_EQ(drawn, row < 3) << "bottoms at 30, 60, 90 fit in 100; 120 does not";
    }
}

TEST_F(ListboxEntityTest, ClicksSelectTheRowUnderTheMouse)
{
    CListboxEntity* box = Make(3);
    Frames();
    struct Case {
        float y;
        int selected;
    } cases[] = {
        {145, 1},  // 45 below the top
        {100, 0},
        {189, 2},
        {195, 2},  // below the last item: reported, selection kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        clicks.log.clear();
        Move(400, c.y);
        Left(true);
        Left(false);
        Frames();
        EXPECT_EQ(box->m_nSelected, c.selected);
        EXPECT_EQ(clicks.log, (std::vector<std::string>{"Players:11111"}));
    }
    // Pressed on one row and released on another: the release selects, once reported.
    clicks.log.clear();
    Move(400, 105);
    Left(true);
    Frames();
    Move(400, 165);
    Left(false);
    Frames();
    EXPECT_EQ(box->m_nSelected, 2);
    EXPECT_EQ(clicks.log.size(), 1u);
}

TEST_F(ListboxEntityTest, ItemsSelectionAndRemoval)
{
    struct Case {
        int items, selected, remove;
        int selectedAfter;
        const char* left;
    } cases[] = {
        {4, 2, 0, 2, "bcd"},   // keeps its number: now the former item 3
        {4, 2, 2, -1, "abd"},  // its item went
        {4, 2, 3, 2, "abc"},
        {3, 2, 0, -1, "bc"},   // would name no item any more
        {3, 1, 3, 1, "abc"},   // out of range: ignored
        {3, 1, -1, 1, "abc"},
        {3, -1, 1, -1, "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, selected " + std::to_string(c.selected) + ", remove " +
                     std::to_string(c.remove));
        CListboxEntity box("L", &clicks);
        for (int i = 0; i < c.items; ++i)
            box.AddItem(std::string(1, char('a' + i)), i);
        box.SetSelection(c.selected);
        box.RemoveItem(c.remove);
        std::string left;
        for (SListboxItem* item : box.m_Items)
            left += item->text;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(box.m_nSelected, c.selectedAfter);
    }

    CListboxEntity box("L", &clicks);
    box.AddItem("", 5);
    EXPECT_TRUE(box.m_Items.empty());
    box.AddItem("Anna", 7);
    box.AddItem("Bob", 8);
    box.AddItem("Anna", 9);
    EXPECT_EQ(box.FindItem("Anna"), 0);
    EXPECT_EQ(box.FindItem("anna"), -1);
    EXPECT_EQ(box.FindItem(""), -1);
    EXPECT_EQ(box.m_Items[2]->data, 9);
    box.SetSelection(1);
    box.SetSelection(3);
    box.SetSelection(-1);
    EXPECT_EQ(box.m_nSelected, 1);
}

}  // namespace
