// Dialog panels: drawn from a named sprite, dragged with the left button and
// kept inside the screen, carrying their widgets along.
#include "framework/ButtonEntity.h"
#include "WidgetTestEnv.h"
#include "framework/WindowEntity.h"

using namespace CORVFramework;

namespace {

class WindowEntityTest : public corvtest::WidgetTestEnv {};

TEST_F(WindowEntityTest, DraggedWithItsWidgetsAndKeptOnScreen)
{
    CWindowEntity* window = Add(new CWindowEntity);
    window->SetPos(400, 300);
    window->SetSprite("Window04");
    window->SetSize(440, 320);
    window->SetLayer(10);
    CButtonEntity* button = Add(new CButtonEntity("OK", nullptr));
    button->SetParent(window);
    button->SetPos(0, 100);
    button->SetSize(110, 40);
    button->SetDepth(1);
    Frames();

    struct Step {
        float mouseX, mouseY;
        float winX, winY;
    };
    auto drag = [&](std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            Move(s.mouseX, s.mouseY);
            Frames();
            EXPECT_FLOAT_EQ(window->m_fX, s.winX) << s.mouseX << "," << s.mouseY;
            EXPECT_FLOAT_EQ(window->m_fY, s.winY) << s.mouseX << "," << s.mouseY;
        }
    };

    Move(300, 250);  // grabbed 100 left of and 50 above its reference point
    Left(true);
    Frames();
    EXPECT_EQ(window->m_bDragging, 1);
    EXPECT_FLOAT_EQ(window->m_fGrabX, -100);
    EXPECT_FLOAT_EQ(window->m_fGrabY, -50);
    drag({
        {500, 400, 600, 450},
        {700, 400, 600, 450},  // x would be 800, the screen's width: it waits
        {699, 549, 799, 599},
        {699, 550, 799, 599},  // y would be 600
        {0, 0, 100, 50},
    });
    Left(false);
    Frames();
    EXPECT_EQ(window->m_bDragging, 0);
    drag({{400, 300, 100, 50}});

    Move(150, 100);  // grabbed 50 right of and below it
    Left(true);
    Frames();
    drag({
        {50, 50, 100, 50},  // x and y would be 0
        {51, 300, 1, 250},
    });
    // The button's rectangle went with it.
    EXPECT_FLOAT_EQ(button->m_Rect.x1, 1 - 55);
    EXPECT_FLOAT_EQ(button->m_Rect.y1, 350 - 20);
}

TEST_F(WindowEntityTest, DrawsItsSpriteWhenTheScriptHasIt)
{
    for (const char* sprite : {"Window04", "NoSuchWindow", ""}) {
        SCOPED_TRACE(sprite);
        CWindowEntity* window = Add(new CWindowEntity);
        window->SetPos(400, 300);
        window->SetSprite(sprite);
        Frames();
        bool drawn = (Pixel(400, 300) & 0xFFFFFF) != 0;
        EXPECT_EQ(drawn, std::string(sprite) == "Window04");
        window->Kill();
        Frames();
    }
}

}  // namespace

namespace {

// A vertical scale of 0 flattens a drawable to nothing, whatever its kind.
TEST_F(WindowEntityTest, FlattenedWindowsAndButtonsShowNothing)
{
    CWindowEntity* window = Add(new CWindowEntity);
    window->SetPos(200, 300);
    window->SetSprite("Window04");
    CButtonEntity* button = Add(new CButtonEntity("", nullptr));
    button->SetSprites("Button", 0, 0, 100, 40);
    button->SetPos(600, 300);
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; y += 4)
            for (int x = x0; x <= x1; x += 4)
                n += (Pixel(x, y) & 0x00FFFFFF) != 0;
        return n;
    };
    Frames();
    ASSERT_GT(lit(180, 280, 220, 320), 0) << "the window is drawn at scale 1";
    ASSERT_GT(lit(580, 290, 620, 310), 0) << "the button is drawn at scale 1";
    window->m_fScaleY = 0;
    button->m_fScaleY = 0;
    Frames();
    EXPECT_EQ(lit(0, 0, 399, 599), 0);
    EXPECT_EQ(lit(400, 0, 799, 599), 0);
}

}  // namespace
