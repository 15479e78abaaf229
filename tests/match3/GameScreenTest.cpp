// The game screen: relays of the field's reports, the MENU button, the clock,
// and the panel drawn through the real renderer.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "support/EngineTestEnv.h"
#include "FieldTestEnv.h"
#include "framework/StringManager.h"
#include "platform/TestControl.h"
#include "match3/TimeIcon.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

using namespace CORVFramework;
using namespace fieldtest;

namespace {

class GameScreenTest : public FieldEnv {
protected:
    void SetUp() override {
        FieldEnv::SetUp();
        screen = Add(new TestScreen(&rec));
        screen->SetLayer(2.0f);
        field = new TestField(screen);
        field->SetParent(screen);
        field->SetLayer(3.0f);
        screen->m_pField = Add(field);
    }
    Recorder rec;
    TestScreen* screen = nullptr;
    TestField* field = nullptr;
};

TEST_F(GameScreenTest, RelaysTheFieldsReports) {
    CFieldListener* l = field->m_pListener;
    l->OnFieldWon();
    l->OnFieldLost("NO_COMBINATION");
    l->OnFieldGameOver();
    l->OnTimeBonusDone();
    const std::vector<std::string> expected = {"level-complete", "life-lost:NO_COMBINATION", "game-over",
                                               "bonus-done"};
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(screen->m_pField, field);
}

// By the time the play screen hears of the closed field, the game screen has
// already let go of it.
TEST_F(GameScreenTest, ClosedFieldIsKilledAndForgottenBeforeTheRelay) {
    struct CloseWatcher : public CTheGameListener {
        TestScreen* screen = nullptr;
        TestField* field = nullptr;
        int calls = 0;
        bool forgotten = false, killed = false;
        void OnFieldClosed() override {
            ++calls;
            forgotten = screen->m_pField == nullptr;
            killed = field->m_bDead != 0;
        }
    } watcher;
    watcher.screen = screen;
    watcher.field = field;
    screen->m_pListener = &watcher;

    field->Close();
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_TRUE(watcher.forgotten);
    EXPECT_TRUE(watcher.killed);
    Tick(2, 0.01f);
    EXPECT_EQ(screen->m_pTimeIcon->m_fFill, 0.0f);  // no field, no bar
}

TEST_F(GameScreenTest, EscapePressesMenuUntilResumed) {
    UseSounds({"BtnPress", "BtnOver"});
    ASSERT_TRUE(eng->Step(1));
    hgeTest::PushKey(HGEK_ESCAPE, true);
    hgeTest::PushKey(HGEK_ESCAPE, false);
    ASSERT_TRUE(eng->Step(3));
    EXPECT_EQ(rec.events, std::vector<std::string>{"menu"});
    EXPECT_EQ(Played(), std::set<std::string>{"BtnPress"});
    EXPECT_TRUE(screen->m_pMenuButton->m_bDown);
    EXPECT_EQ(screen->m_pMenuButton->m_sName, "MN");

    screen->Pause();
    screen->Resume();
    EXPECT_FALSE(screen->m_bPaused);
    EXPECT_FALSE(screen->m_pMenuButton->m_bDown);
}

TEST(TimeIconFill, FromLimitElapsedAndOffset) {
    struct Case {
        float limit, elapsed, offset, fill;
    } cases[] = {
        {60, 30, 0, 63.5f},
        {60, 50, 0, 126.0f - 50.0f * 125.0f / 60.0f},
        {60, 0, 0, 126},
        {60, 0, -60, 1},       // right after the limit was set
        {60, 0, -30, 63.5f},   // half refilled
        {60, 70, 0, 1},        // past the limit reads empty
        {60, 30, -45, 1},      // a refill below empty stays at 1
        {60, 30, -10, 126.0f - 40.0f * 125.0f / 60.0f},  // time bonus draining the rest
        {60, 30, -40, 1},      // ... down to elapsed - limit and no further
        {0, 0.5f, 0, 1},       // no limit: empty as soon as any time passed
        {0, 0, 0, 126},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CTimeIcon::ComputeFill(c.limit, c.elapsed, c.offset), c.fill, 1e-3f)
            << c.limit << " " << c.elapsed << " " << c.offset;
}

TEST_F(GameScreenTest, ClockBlinksWhenLittleTimeIsLeft) {
    UseSounds({"Blink"});
    CTimeIcon* icon = screen->m_pTimeIcon;
    field->SetTimeLimit(60.0f);
    field->m_bClockRefilling = 0;
    field->m_fClockOffset = 0.0f;
    field->m_fElapsed = 50.0f;  // fill 21.83: half-period 0.3639 s

    struct Step {
        float at;
        bool bright;
    } steps[] = {{0.30f, true}, {0.40f, false}, {0.70f, false}, {0.75f, true}, {1.0f, true}, {1.10f, false}};
    float t = 0.0f;
    int cycles = 0;
    for (const Step& s : steps) {
        while (t < s.at - 1e-4f) {
            const float before = icon->m_fBlinkTime;
            icon->Update(0.01f);
            t += 0.01f;
            if (icon->m_fBlinkTime < before) {
                ++cycles;
                EXPECT_EQ(Played(), std::set<std::string>{"Blink"});  // each cycle ends with the sound
            }
        }
        EXPECT_EQ(icon->m_bBright != 0, s.bright) << "at " << s.at;
    }
    EXPECT_EQ(cycles, 1);

    // A full clock, and an empty one, do not blink.
    for (float elapsed : {0.0f, 60.0f}) {
        field->m_fElapsed = elapsed;
        icon->Update(0.5f);
        icon->Update(0.5f);
        EXPECT_TRUE(icon->m_bBright);
        EXPECT_EQ(icon->m_fBlinkTime, 0.0f);
    }
    EXPECT_TRUE(Played().empty());
}

// ---------------------------------------------------------------------------
// The panel through the real renderer

class PanelPixelTest : public GameScreenTest {
protected:
    std::vector<DWORD> Frame() {
        EXPECT_TRUE(eng->Step(1));
        std::vector<DWORD> px;
        int w = 0, h = 0;
        EXPECT_TRUE(hgeTest::ReadPixels(px, w, h));
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        return px;
    }
    // Pixels that differ between two frames, inside and outside a box.
    static void Diff(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int x1, int y1, int x2, int y2,
                     int* inside, int* outside) {
        *inside = *outside = 0;
        int bx1 = 800, by1 = 600, bx2 = -1, by2 = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (a[y * 800 + x] != b[y * 800 + x]) {
                    ++((x >= x1 && x < x2 && y >= y1 && y < y2) ? *inside : *outside);
                    bx1 = std::min(bx1, x), by1 = std::min(by1, y), bx2 = std::max(bx2, x), by2 = std::max(by2, y);
                }
        if (*outside) std::printf("changed pixels span %d,%d .. %d,%d\n", bx1, by1, bx2, by2);
    }
    // An opaque texel of a resource texture near (cx, cy), as (x, y, colour).
    bool OpaqueTexel(const char* texture, int cx, int cy, int* tx, int* ty, DWORD* colour) {
        HTEXTURE tex = eng->m_pResourceManager->GetTexture(texture);
        if (!tex) return false;
        const int w = eng->m_pHGE->Texture_GetWidth(tex), h = eng->m_pHGE->Texture_GetHeight(tex);
        DWORD* px = eng->m_pHGE->Texture_Lock(tex, true);
        if (!px) return false;
        bool found = false;
        for (int r = 0; r <= 8 && !found; ++r)
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx) {
                    const int x = cx + dx, y = cy + dy;
                    // an opaque texel inside opaque neighbours (no edge blending)
                    if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) continue;
                    const DWORD c = px[y * w + x];
                    bool flat = true;
                    for (int k = -1; k <= 1 && flat; ++k)
                        for (int l = -1; l <= 1 && flat; ++l) flat = GETA(px[(y + k) * w + x + l]) == 255;
                    if (flat) {
                        *tx = x;
                        *ty = y;
                        *colour = c;
                        found = true;
                    }
                }
        eng->m_pHGE->Texture_Unlock(tex);
        return found;
    }
    void SetUp() override {
        GameScreenTest::SetUp();
        data->m_Progress.lives = 3;
        field->SetTimeLimit(60.0f);
        field->m_bClockRefilling = 0;
        field->m_fClockOffset = 0.0f;
        field->m_fElapsed = 30.0f;
        ASSERT_NE(eng->m_pResourceManager, nullptr);
        ASSERT_TRUE(eng->Step(1));  // everything taken in and updated once
    }
};

TEST_F(PanelPixelTest, SymbolsSitWhereThePanelPutsThem) {
    const std::vector<DWORD> px = Frame();
    struct Symbol {
        const char* texture;
        int hotX, hotY, x, y;  // sprite hot spot, screen position
    } symbols[] = {
        {"Heart", 20, 20, 55, 395},
        {"Puzzle", 20, 20, 55, 450},
        {"Money", 22, 22, 55, 505},
    };
    for (const Symbol& s : symbols) {
        int tx, ty;
        DWORD texel;
        ASSERT_TRUE(OpaqueTexel(s.texture, s.hotX, s.hotY, &tx, &ty, &texel)) << s.texture;
        const int sx = s.x - s.hotX + tx, sy = s.y - s.hotY + ty;
        EXPECT_TRUE(ColorNear(px[sy * 800 + sx], texel | 0xFF000000, 3)) << s.texture << " at " << sx << "," << sy;
    }
}

// The bar shows its leftmost `fill` pixels, tinted towards red below 90.
TEST_F(PanelPixelTest, ClockBarIsClippedAndTinted) {
    const std::vector<DWORD> half = Frame();  // fill 63.5: green and blue 228
    field->m_fElapsed = 0.0f;
    const std::vector<DWORD> full = Frame();  // fill 126, untinted

    // The bar's left corner is 24 - 63 px right and 1 - 16 px below the clock at (105, 337).
    const int barX = 105 + 24 - 63, barY = 337 + 1 - 16;
    int tx, ty;
    DWORD texel;
    ASSERT_TRUE(OpaqueTexel("ClockScale", 8, 16, &tx, &ty, &texel));
    ASSERT_LT(tx, 60);
    const DWORD tinted = ARGB(255, GETR(texel), GETG(texel) * 228 / 255, GETB(texel) * 228 / 255);
    EXPECT_TRUE(ColorNear(half[(barY + ty) * 800 + barX + tx], tinted, 3));
    EXPECT_TRUE(ColorNear(full[(barY + ty) * 800 + barX + tx], texel | 0xFF000000, 3));

    ASSERT_TRUE(OpaqueTexel("ClockScale", 100, 16, &tx, &ty, &texel));
    ASSERT_GT(tx, 70);  // right of the half bar's clip
    EXPECT_TRUE(ColorNear(full[(barY + ty) * 800 + barX + tx], texel | 0xFF000000, 3));
    EXPECT_NE(half[(barY + ty) * 800 + barX + tx], full[(barY + ty) * 800 + barX + tx]);

    // Nothing of the bar is drawn without a field.
    screen->m_pField = nullptr;
    field->Kill();
    const std::vector<DWORD> none = Frame();
    EXPECT_NE(none[(barY + 16) * 800 + barX + 10], half[(barY + 16) * 800 + barX + 10]);
}

TEST_F(PanelPixelTest, TextsChangeOnlyInTheirOwnPlace) {
    struct Line {
        const char* what;
        int x1, y1, x2, y2;  // where its text lies
    } lines[] = {
        {"lives", 90, 375, 240, 420},
        {"puzzle", 90, 430, 240, 475},
        {"score", 90, 485, 240, 530},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.what);
        const std::vector<DWORD> before = Frame();
        const std::string what = line.what;
        if (what == "lives") data->m_Progress.lives = 8;
        if (what == "puzzle") std::fill(data->m_Progress.puzzles, data->m_Progress.puzzles + 8, 0);  // "0/5" -> "0/0"
        if (what == "score") data->m_Progress.score = 98765;
        const std::vector<DWORD> after = Frame();
        int inside, outside;
        Diff(before, after, line.x1, line.y1, line.x2, line.y2, &inside, &outside);
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(PanelPixelTest, LevelLineNeedsALevelAndSurvivesAMissingLabel) {
    const std::vector<DWORD> none = Frame();  // no current location: no line

    SLocationRecord location;
    location.number = 1;
    location.levels.push_back(new SLevelRecord{"Reef 2", "data\\Level\\x.xml", 1});
    data->m_pCurrentLocation = &location;
    const std::vector<DWORD> noLevel = Frame();  // a location but no current level
    EXPECT_EQ(noLevel, none);

    location.currentLevel = 0;
    const std::vector<DWORD> named = Frame();
    int inside, outside;
    Diff(none, named, 0, 0, 240, 70, &inside, &outside);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    // A table without the "LEVEL_" text: the name alone, nothing broken.
    {
        std::ifstream english(std::string(CORV_BUILD_DIR) + "/data/Text/English.txt");
        std::ofstream table(eng->TempFsPath("nolabel.txt"));
        std::string text;
        while (std::getline(english, text))
            if (text.rfind("LEVEL_=", 0) != 0) table << text << "\n";
    }
    eng->m_pStringManager->Load((eng->TempDir() + "\\nolabel.txt").c_str());
    const std::vector<DWORD> bare = Frame();
    Diff(none, bare, 0, 0, 240, 70, &inside, &outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(bare, named);

    screen->m_bShowLevelInfo = 0;
    EXPECT_EQ(Frame(), none);
    data->m_pCurrentLocation = nullptr;
}

// The line stays inside its box at the top of the panel, the long names of the
// game's own levels too; a short one keeps the font's size.
TEST_F(PanelPixelTest, LevelLineStaysInsideItsBox) {
    const std::vector<DWORD> none = Frame();
    SLocationRecord location;
    location.number = 2;
    location.levels.push_back(new SLevelRecord{"Seagrass Meadow 1", "data\\Level\\x.xml", 1});
    location.levels.push_back(new SLevelRecord{"2", "data\\Level\\y.xml", 2});
    location.levels.push_back(new SLevelRecord{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "data\\Level\\z.xml", 3});
    data->m_pCurrentLocation = &location;
    hgeFont* font = eng->m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    const float scale = font->GetScale();
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(location.levels[level]->name);
        location.currentLevel = level;
        const std::vector<DWORD> named = Frame();
        int inside, outside;
        Diff(none, named, 36, 14, 194, 64, &inside, &outside);
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(font->GetScale(), scale) << "the shared font is left as it was";
    }
    // A short name at full size: as wide as the font makes it.
    ASSERT_LT(font->GetStringWidth("Level 2", false), 150.0f);
    location.currentLevel = 1;
    const std::vector<DWORD> shortName = Frame();
    int x1 = 800, x2 = -1;
    for (int y = 14; y < 64; ++y)
        for (int x = 0; x < 240; ++x)
            if (shortName[y * 800 + x] != none[y * 800 + x]) x1 = std::min(x1, x), x2 = std::max(x2, x);
    EXPECT_NEAR(x2 - x1 + 1, font->GetStringWidth("Level 2", false), 6.0f);
    data->m_pCurrentLocation = nullptr;
}

}  // namespace
