// Polled input fed through SDL's event queue: key and button edges, the last
// key, typed characters and the mouse.
#include "support/EngineTestEnv.h"

namespace {

// Pushes synthetic events through hgeTest, runs the frame loop and compares what the polling calls
// return inside each frame. RunWatching is the shared path: it installs a frame callback, runs the
// loop and returns one record per frame. Events pushed before a run arrive in its first frame. Key
// state carries over from one run to the next within a test, so the order of pushes and runs
// matters.
class InputTest : public EngineTestEnv {
protected:
    // What the frame callback saw, frame by frame.
    struct Seen {
        // The first two are edges that belong to one frame; held is the state at the moment of the
        // callback.
        bool down, up, held;
        int key, chr;
    };
    // The watched key affects only the first three fields, so tests that care about characters
    // alone pass 0.
    std::vector<Seen> RunWatching(int watched, int frames)
    {
        std::vector<Seen> seen;
        OnFrame([&, watched] {
            seen.push_back({hge->Input_KeyDown(watched), hge->Input_KeyUp(watched), hge->Input_GetKeyState(watched),
                            hge->Input_GetKey(), hge->Input_GetChar()});
            return false;
        });
        Run(frames);
        // The callback writes to the local vector, so it must be removed before that vector is
        // returned.
        OnFrame(nullptr);
        return seen;
    }
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndPressPlusReleaseInOneFrameShowsBoth)
{
    hgeTest::PushKey(HGEK_N, true);
    std::vector<Seen> s = RunWatching(HGEK_N, 2);
    EXPECT_TRUE(s[0].down);
    EXPECT_FALSE(s[0].up);
    EXPECT_TRUE(s[0].held);
    EXPECT_EQ(s[0].key, 'N');
    EXPECT_FALSE(s[1].down);
    EXPECT_TRUE(s[1].held);
    EXPECT_EQ(s[1].key, 0);

    // N is still down from the run above, so this release is an edge even though no press comes
    // with it.
    hgeTest::PushKey(HGEK_N, false);
    s = RunWatching(HGEK_N, 1);
    EXPECT_TRUE(s[0].up);
    EXPECT_FALSE(s[0].held);
    EXPECT_EQ(s[0].key, 0);  // releases never count

    // After a tap within one frame the key is already up again, so code that polled the held state
    // alone would miss it. Both edges have to be reported.
    hgeTest::PushKey(HGEK_ENTER, true);
    hgeTest::PushKey(HGEK_ENTER, false);
    s = RunWatching(HGEK_ENTER, 2);
    EXPECT_TRUE(s[0].down);
    EXPECT_TRUE(s[0].up);
    EXPECT_FALSE(s[0].held);
    EXPECT_EQ(s[0].key, HGEK_ENTER);
    EXPECT_FALSE(s[1].down || s[1].up);
}

TEST_F(InputTest, GetKeyIsTheLastKeyOrButtonThatWentDown)
{
    hgeTest::PushMouseMove(100, 100);
    hgeTest::PushKey(HGEK_P, true);
    hgeTest::PushMouseButton(HGEK_LBUTTON, true);
    std::vector<Seen> s = RunWatching(HGEK_LBUTTON, 1);
    EXPECT_EQ(s[0].key, HGEK_LBUTTON);
    EXPECT_TRUE(s[0].down);

    // The left release comes after the right press in the same frame, yet the right button stays
    // the last key because only presses count.
    hgeTest::PushMouseButton(HGEK_RBUTTON, true);
    hgeTest::PushMouseButton(HGEK_LBUTTON, false);
    s = RunWatching(HGEK_LBUTTON, 1);
    EXPECT_EQ(s[0].key, HGEK_RBUTTON);
    EXPECT_TRUE(s[0].up);
    EXPECT_TRUE(hge->Input_GetKeyState(HGEK_RBUTTON));
    // P was pressed in the first run and no release was pushed, so it is still held, also when
    // asked outside the callback.
    EXPECT_TRUE(hge->Input_GetKeyState(HGEK_P));
}

TEST_F(InputTest, KeyCodesAreWindowsVirtualKeys)
{
    const int keys[] = {HGEK_ESCAPE, HGEK_SPACE, HGEK_BACKSPACE, HGEK_B, HGEK_Z, HGEK_0, HGEK_9,
                        HGEK_F1, HGEK_F12, HGEK_LEFT, HGEK_DOWN, HGEK_SHIFT, HGEK_NUMPAD5, HGEK_DELETE};
    for (int k : keys) {
        SCOPED_TRACE(k);
        hgeTest::PushKey(k, true);
        // Releasing at once leaves nothing held for the next key, while the down edge is still
        // seen.
        hgeTest::PushKey(k, false);
        std::vector<Seen> s = RunWatching(k, 1);
        EXPECT_TRUE(s[0].down);
        EXPECT_EQ(s[0].key, k);
    }
    // The codes are pinned as plain numbers: virtual keys for letters equal their upper-case ASCII
    // codes, so N is 78.
    EXPECT_EQ(HGEK_N, 78);
    EXPECT_EQ(HGEK_B, 66);
    EXPECT_EQ(HGEK_P, 80);
    EXPECT_STREQ(hge->Input_GetKeyName(HGEK_ESCAPE), "Escape");
    EXPECT_STREQ(hge->Input_GetKeyName(HGEK_Q), "Q");
}

TEST_F(InputTest, TypedCharactersIncludeControlCodesAndLatin1)
{
    struct Case {
        const char* name;
        int key;           // pushed as a key press, or 0
        // Text is UTF-8. C3 A9 decodes to 3 * 64 + 41 = 233 (0xE9) and fits in Latin-1; the euro
        // sign is U+20AC, above 255, and gives 0.
        const char* text;  // pushed as typed text, or null
        int expected;
    } cases[] = {
        {"letter", 0, "a", 'a'},
        {"backspace", HGEK_BACKSPACE, nullptr, 8},
        {"enter", HGEK_ENTER, nullptr, 13},
        {"escape", HGEK_ESCAPE, nullptr, 27},
        {"e acute", 0, "\xC3\xA9", 0xE9},
        {"euro sign has no Latin-1 code", 0, "\xE2\x82\xAC", 0},
        {"broken UTF-8 is dropped", 0, "\xC3", 0},
        {"a plain key types nothing by itself", HGEK_A, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.key) {
            // Control codes come from the key press alone. A letter key needs a text event too,
            // which is why the last case expects 0.
            hgeTest::PushKey(c.key, true);
            hgeTest::PushKey(c.key, false);
        }
        if (c.text)
            hgeTest::PushText(c.text);
        // The second frame must read 0, which shows that a character is used up by the frame that
        // saw it.
        std::vector<Seen> s = RunWatching(0, 2);
        EXPECT_EQ(s[0].chr, c.expected);
        EXPECT_EQ(s[1].chr, 0);
    }
}

TEST_F(InputTest, CharactersTypedInOneFrameComeOneFrameEach)
{
    // Text and key events share one queue of characters: 'a', 'b' and then 8 come out in the order
    // they were pushed, and the fourth frame finds it empty.
    hgeTest::PushText("ab");
    hgeTest::PushKey(HGEK_BACKSPACE, true);
    std::vector<Seen> s = RunWatching(0, 4);
    EXPECT_EQ(s[0].chr, 'a');
    EXPECT_EQ(s[1].chr, 'b');
    EXPECT_EQ(s[2].chr, 8);
    EXPECT_EQ(s[3].chr, 0);
}

TEST_F(InputTest, MousePositionIsInScreenPixelsAndKeptOnTheScreen)
{
    hgeTest::PushMouseMove(123, 456);
    ASSERT_TRUE(Run(1));
    // -1 is not a position that the checks accept, so a call that wrote nothing would fail.
    float x = -1, y = -1;
    hge->Input_GetMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 123);
    EXPECT_FLOAT_EQ(y, 456);
    EXPECT_TRUE(hge->Input_IsMouseOver());

    hgeTest::PushMouseMove(-40, 900);
    ASSERT_TRUE(Run(1));
    hge->Input_GetMousePos(&x, &y);
    EXPECT_FLOAT_EQ(x, 0);
    // 900 is pulled back to 599, the last row of a screen 600 pixels high, and -40 to 0.
    EXPECT_FLOAT_EQ(y, 599);
    // The clamped point lies on the screen, but the pointer itself does not, and that is what
    // counts here.
    EXPECT_FALSE(hge->Input_IsMouseOver());
}

}  // namespace
