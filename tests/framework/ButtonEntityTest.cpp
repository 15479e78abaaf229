// Buttons and text links: the listener protocol, hot keys, and how they draw.
#include <string>
#include <vector>
#include "framework/ButtonEntity.h"
#include "framework/RefTextEntity.h"
#include "WidgetTestEnv.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;

namespace {

using Log = std::vector<std::string>;

// Writes each callback down as one string, so a test can compare the kind, the widget's name and
// the order of events in one go.
struct Listener : CButtonListener {
    Log log;
    void OnButtonPressed(const std::string& n) override { log.push_back("pressed " + n); }
    void OnButtonReleased(const std::string& n) override { log.push_back("released " + n); }
    void OnButtonEnter(const std::string& n) override { log.push_back("enter " + n); }
    void OnButtonLeave(const std::string& n) override { log.push_back("leave " + n); }
    // Swapping empties the log, so every check sees just the events since the previous Take.
    Log Take()
    {
        Log out;
        out.swap(log);
        return out;
    }
};

// Both widgets follow one protocol.
template <class W>
class ClickableTest : public corvtest::WidgetTestEnv {
protected:
    // The tests hover the widget at its position (400, 300). It is 110 wide, so a pointer at x =
    // 600 is outside.
    W* Make(int hotKey)
    {
        W* w = Add(new W("MN", &listener));
        w->SetPos(400, 300);
        w->SetSize(110, 40);
        w->m_sCaption = "OK";
        w->m_nHotKey = hotKey;
        return w;
    }
    Listener listener;
};
using ClickableKinds = ::testing::Types<CButtonEntity, CRefTextEntity>;
TYPED_TEST_SUITE(ClickableTest, ClickableKinds);

// Runs once for each widget class. Every input is followed by a frame before the log is read, and
// the exact comparison also fails on a repeated or additional event.
TYPED_TEST(ClickableTest, ClickSequence)
{
    auto* w = this->Make(0);
    this->Frames();
    this->Move(400, 300);
    this->Frames();
    EXPECT_EQ(this->listener.Take(), (Log{"enter MN"}));
    this->Left(true);
    this->Frames();
    EXPECT_EQ(this->listener.Take(), (Log{"pressed MN"}));
    EXPECT_EQ(w->m_bDown, 1);
    this->Left(false);
    this->Frames();
    EXPECT_EQ(this->listener.Take(), (Log{"released MN"}));
    EXPECT_EQ(w->m_bDown, 0);
    this->Move(600, 300);
    this->Frames();
    EXPECT_EQ(this->listener.Take(), (Log{"leave MN"}));
    EXPECT_EQ(w->m_bOver, 0);
}

// A hot key works without the pointer over the widget and gives a press but no release, so the
// widget stays down until Resume.
TYPED_TEST(ClickableTest, HotKeysPressFromAnywhereUntilResumed)
{
    for (int key : {HGEK_ENTER, HGEK_ESCAPE}) {
        SCOPED_TRACE(key);
        auto* w = this->Make(key);
        this->Frames();
        this->Key(key == HGEK_ENTER ? HGEK_ESCAPE : HGEK_ENTER);  // the other key does nothing
        this->Frames();
        EXPECT_TRUE(this->listener.Take().empty());
        this->Key(key);
        // Three frames for one key press: the press must be reported once, not once per frame.
        this->Frames(3);
        EXPECT_EQ(this->listener.Take(), (Log{"pressed MN"}));
        EXPECT_EQ(w->m_bDown, 1) << "stays pressed: no release follows";
        w->Resume();
        EXPECT_EQ(w->m_bDown, 0);

        w->Hide();  // hidden but updated: still answers
        this->Key(key);
        this->Frames();
        EXPECT_EQ(this->listener.Take(), (Log{"pressed MN"}));

        w->Show();
        w->Pause();  // paused: neither hovers nor answers
        this->Move(400, 300);
        this->Key(key);
        this->Frames();
        EXPECT_TRUE(this->listener.Take().empty());
        EXPECT_EQ(w->m_bOver, 0);
        // Both rounds share one listener, so the old widget has to go before the next is made. The
        // pointer moves away too, or the new widget would log an enter where the next round
        // expects an empty log.
        w->Kill();
        this->Move(0, 0);
        this->Frames();
    }
}

class ButtonDrawTest : public corvtest::WidgetTestEnv {
protected:
    // The colour of the texture "Button" at (x, y).
    DWORD Texel(int x, int y)
    {
        HTEXTURE tex = engine->m_pResourceManager->GetTexture("Button");
        DWORD* p = hge->Texture_Lock(tex, true);
        EXPECT_NE(p, nullptr);
        // Texels lie row by row: (72, 86) is at index 86 * width + 72.
        DWORD c = p ? p[y * hge->Texture_GetWidth(tex) + x] : 0;
        hge->Texture_Unlock(tex);
        return c;
    }
    // Pixels of a box that are not the black background.
    int LitPixels(int x1, int y1, int x2, int y2)
    {
        // The mask drops the alpha byte, so only colour counts. The right and bottom edges are not
        // part of the box.
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if ((Pixel(x, y) & 0xFFFFFF) != 0)
                    ++n;
        return n;
    }
    Listener listener;
};

// The three images are stacked in the texture: with a height of 40 they start at y = 0, 40 and 80.
// Each hot spot is the middle of the image, (50, 20) for 100 x 40.
TEST_F(ButtonDrawTest, ThreeStatesCutOneUnderTheOther)
{
    CButtonEntity* b = Add(new CButtonEntity("B", &listener));
    b->SetSprites("Button", 0, 0, 100, 40);
    hgeSprite* states[3] = {b->m_pNormalSprite, b->m_pHoverSprite, b->m_pPressedSprite};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(states[i], nullptr);
        float x, y, w, h, hx, hy;
        states[i]->GetTextureRect(&x, &y, &w, &h);
        states[i]->GetHotSpot(&hx, &hy);
        EXPECT_EQ(std::vector<float>({x, y, w, h, hx, hy}), std::vector<float>({0, 40.0f * i, 100, 40, 50, 20}));
    }
}

TEST_F(ButtonDrawTest, EachStateDrawsItsImage)
{
    CButtonEntity* b = Add(new CButtonEntity("B", &listener));
    b->SetSprites("Button", 0, 0, 144, 57);
    b->SetPos(400, 300);
    b->SetSize(110, 40);
    // Texels at the middle of each state image; the states must differ to tell them apart.
    DWORD normal = Texel(72, 29), hover = Texel(72, 29 + 57), pressed = Texel(72, 29 + 114);
    ASSERT_FALSE(ColorNear(normal, hover, 6));
    ASSERT_FALSE(ColorNear(hover, pressed, 6));

    Frames();
    EXPECT_TRUE(ColorNear(Pixel(400, 300), normal, 6));
    Move(400, 300);
    Frames();
    EXPECT_TRUE(ColorNear(Pixel(400, 300), hover, 6));
    Left(true);
    Frames();
    EXPECT_TRUE(ColorNear(Pixel(400, 300), pressed, 6));
    Left(false);
    Frames();
    EXPECT_TRUE(ColorNear(Pixel(400, 300), hover, 6));

    // Alpha byte = absolute alpha x 255, truncated (0.5 gives 127).
    b->SetAlpha(0.5f);
    Frames();
    // The pointer is still over the button after the release, so the hover sprite is the one drawn
    // and given the new alpha.
    EXPECT_EQ(b->m_pHoverSprite->GetColor(), 0x7FFFFFFFu);
}

// A caption is a key into the string table: an unknown key draws nothing, not even the key itself.
TEST_F(ButtonDrawTest, CaptionFromTheStringTableInTheMainFont)
{
    hgeFont* font = engine->m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* caption;
        bool drawn;
    } cases[] = {{"OK", true}, {"NO_SUCH_KEY", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CButtonEntity* b = Add(new CButtonEntity("B", &listener));  // no sprites: only the caption
        b->SetPos(400, 300);
        b->m_sCaption = c.caption;
        b->SetAlpha(0.5f);
        Frames();
        EXPECT_EQ(LitPixels(340, 270, 460, 330) > 0, c.drawn);
        // The font is shared through the resource manager, so drawing at half alpha must leave its
        // colour and scale as they were.
        EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(font->GetScale(), 1.0f);
        // Without the kill and the frame after it, the "OK" button would still light pixels in the
        // cases that expect none.
        b->Kill();
        Frames();
    }
}

TEST_F(ButtonDrawTest, ALinkGrowsWhenHoveredShrinksWhenPressedAndRestoresTheFont)
{
    hgeFont* font = engine->m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    CRefTextEntity* link = Add(new CRefTextEntity("L", &listener));
    link->SetPos(400, 300);
    link->SetSize(200, 40);
    link->m_sCaption = "TIME_OUT";
    // Distance between the leftmost and rightmost lit pixel in the rows around the link. With
    // nothing lit the start values give -1 - 800 = -801, which the check for more than 60 catches.
    auto width = [&] {
        int left = 800, right = -1;
        for (int y = 250; y < 350; ++y)
            for (int x = 0; x < 800; ++x)
                if ((Pixel(x, y) & 0xFFFFFF) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    Frames();
    int normal = width();
    Move(400, 300);
    Frames();
    int hovered = width();
    EXPECT_EQ(font->GetScale(), 1.0f);
    Left(true);
    Frames();
    int pressed = width();
    EXPECT_EQ(font->GetScale(), 1.0f);
    EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
    ASSERT_GT(normal, 60);
    // The link is scaled to 1.1 when hovered and 0.95 when pressed, within 3% of the normal width:
    // for 100 pixels that allows 107 to 113 and 92 to 98. The ranges don't overlap, so the states
    // can't be confused.
    EXPECT_NEAR(hovered, normal * 1.1, normal * 0.03);
    EXPECT_NEAR(pressed, normal * 0.95, normal * 0.03);
    EXPECT_LT(pressed, normal);
}

}  // namespace
