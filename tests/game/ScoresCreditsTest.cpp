// The high-score table (order, the blinking new entry, names drawn as typed)
// and the credits (scrolling, starting again, nothing drawn outside their
// rectangle), read back from the frames they draw.
#include <string>
#include <vector>
#include "MenuTestEnv.h"
#include "game/CreditsScreen.h"
#include "game/ScoresScreen.h"

using namespace menutest;

namespace {

bool Reddish(DWORD c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 180 && g < 140 && b < 140 && r - g > 80;
}

class ScoresTest : public MenuEnv {
protected:
    void SetUp() override
    {
        MenuEnv::SetUp();
        data->ClearScores();
        // Lowest first, as the table keeps them; the names are hostile formats.
        const char* names[7] = {"%n%n", "%s", "%d", "Dora", "Cid", "Bea", "Ann"};
        for (int i = 0; i < 7; ++i) {
            SScoreRecord* r = new SScoreRecord();
            r->name = names[i];
            r->score = 100 * (i + 1);
            data->m_Scores.push_back(r);
        }
    }
    // Reddish pixels in the band of a row (row 0 at the top: y 140 with the window in place).
    int RedInRow(int row)
    {
        const int top = 140 + 45 * row;
        int n = 0;
        for (int y = top; y < top + 36; ++y)
            for (int x = 150; x < 650; ++x)
                n += Reddish(eng->Pixel(x, y));
        return n;
    }
};

TEST_F(ScoresTest, NewEntryBlinksThreeTimesAndStaysLit)
{
    for (int row : {0, 6}) {
        SCOPED_TRACE(row);
        CScoresScreen* s = Add(new CScoresScreen("ScoresScreen"), 19.0f);
        s->StartHighlight(row);
        // (time in s, lit): on at 0.6, off at 0.7, on 0.8, off 0.9, on 1.0, off 1.1, on for good from 1.2.
        const struct {
            int frame;
            bool lit;
        } samples[] = {{30, false}, {39, true}, {45, false}, {51, true}, {57, false}, {63, true}, {69, false},
                       {75, true}, {140, true}};
        int done = 0;
        for (const auto& at : samples) {
            Frames(at.frame - done);
            done = at.frame;
            EXPECT_EQ(s->m_bHighlightOn != 0, at.lit) << "frame " << at.frame;
            EXPECT_EQ(RedInRow(row) > 20, at.lit) << "frame " << at.frame;
            EXPECT_EQ(RedInRow(6 - row), 0);
        }
        Key(HGEK_ESCAPE);  // closes at once
        Frames(1);
        EXPECT_EQ(Top(), nullptr);
        Frames(40);
        EXPECT_EQ(Find("ScoresScreen"), nullptr);
    }
}

TEST_F(ScoresTest, WithoutAHighlightNoRowIsRedAndHostileNamesAreDrawn)
{
    CScoresScreen* s = Add(new CScoresScreen("ScoresScreen"), 19.0f);
    s->StartHighlight(7);  // no such row
    s->StartHighlight(-1);
    Frames(150);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(RedInRow(row), 0) << row;
    // Every row has its name drawn, the hostile ones included (light text on the panel).
    for (int row = 0; row < 7; ++row) {
        int light = 0;
        for (int y = 140 + 45 * row; y < 176 + 45 * row; ++y)
            for (int x = 220; x < 320; ++x) {
                const DWORD c = eng->Pixel(x, y);
                light += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
            }
        EXPECT_GT(light, 10) << "row " << row;
    }
    SaveShot("shot_scores");
    EXPECT_TRUE(NoMissingResource());
}

class CreditsTest : public MenuEnv {};

TEST_F(CreditsTest, ScrollsUpAtThirtyPixelsASecondAndStartsAgainFromBelow)
{
    CCreditsScreen* c = Add(new CCreditsScreen("CreditsScreen"), 10.0f);
    EXPECT_EQ(c->m_fScroll, 520.0f);
    Frames(61);  // first updated in the frame after it was added: 60 steps of 1/60 s
    EXPECT_NEAR(c->m_fScroll, 490.0f, 0.01f);
    c->m_fScroll = -999.6f;
    Frames(1);
    EXPECT_EQ(c->m_fScroll, 520.0f) << "starts again from below";
    Frames(1);
    EXPECT_NEAR(c->m_fScroll, 519.5f, 0.01f);
    Key(HGEK_ESCAPE);
    Frames(1);
    EXPECT_EQ(Top(), nullptr);
}

// Outside the rectangle (100, 110)-(700, 460) a frame with the block running
// through it is the same as one with the block far away.
TEST_F(CreditsTest, NothingOfTheBlockIsDrawnOutsideItsRectangle)
{
    CCreditsScreen* c = Add(new CCreditsScreen("CreditsScreen"), 10.0f);
    Frames(40);  // faded in
    auto frameAt = [&](float scroll) {
        c->m_fScroll = scroll + 0.5f;  // the next update takes half a pixel
        Frames(1);
        std::vector<DWORD> px(800 * 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                px[y * 800 + x] = eng->Pixel(x, y);
        return px;
    };
    const std::vector<DWORD> empty = frameAt(5000.0f);
    frameAt(250.0f);  // the two logos, "PRESENTS" and the title
    SaveShot("shot_credits");
    const std::vector<DWORD> full = frameAt(0.0f);  // logos across the top edge, lines past the bottom
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool differs = empty[y * 800 + x] != full[y * 800 + x];
            if (x >= 100 && x < 700 && y >= 110 && y < 460)
                inside += differs;
            else
                outside += differs;
        }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(outside, 0);
    // At the start the top logos stand 50 px below the rectangle: nothing is drawn yet.
    const std::vector<DWORD> start = frameAt(520.0f);
    EXPECT_EQ(start, empty);
    EXPECT_TRUE(NoMissingResource());
}

}  // namespace
