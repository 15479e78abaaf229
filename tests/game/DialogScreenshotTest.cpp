// Pictures of the menu background with its swimmers and bubbles, a question,
// the name entry, the new-creature window and a message: every resource they
// draw is there, and what should show does. Set CORV_SHOT_DIR to keep the
// pictures as PNG files.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "DialogTestEnv.h"
#include "framework/AnimEntity.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "game/BubbleEmitter.h"
#include "game/Creatures.h"
#include "game/MenuBGScreen.h"
#include "game/MermaidScreen.h"
#include "game/NewFishScreen.h"
#include "game/QuestionScreen.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

using namespace dialogtest;

namespace {

struct NoAnswer : public CQuestionListener {};

class ScreenshotTest : public DialogEnv {
protected:
    void SetUp() override {
        DialogEnv::SetUp();
        hgeTest::SeedAll(3);
    }
    void Shot(const char* name) {
        ASSERT_TRUE(hgeTest::SavePNG(eng->TempFsPath(std::string(name) + ".png")));
        if (const char* dir = std::getenv("CORV_SHOT_DIR")) hgeTest::SavePNG(std::string(dir) + "/" + name + ".png");
        EXPECT_TRUE(NoMissingResource());
    }
    // Sum of the channel differences of two frames over a box around (x, y).
    static long Diff(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int x, int y, int r) {
        long d = 0;
        for (int yy = std::max(0, y - r); yy <= std::min(599, y + r); ++yy)
            for (int xx = std::max(0, x - r); xx <= std::min(799, x + r); ++xx) {
                DWORD p = a[(size_t)yy * 800 + xx], q = b[(size_t)yy * 800 + xx];
                for (int s = 0; s < 24; s += 8) d += std::abs((int)((p >> s) & 0xFF) - (int)((q >> s) & 0xFF));
            }
        return d;
    }
    std::vector<DWORD> Frame() {
        std::vector<DWORD> px;
        int w = 0, h = 0;
        EXPECT_TRUE(hgeTest::ReadPixels(px, w, h));
        EXPECT_EQ(w, 800);
        return px;
    }
    NoAnswer listener;
};

TEST_F(ScreenshotTest, MenuBackgroundShowsItsSwimmersAndBubbles) {
    data->AddPlayer("Ann");
    SPlayerRecord* ann = data->FindPlayer("Ann");
    for (int k = 0; k < FISH_KINDS; ++k) ann->fish[k] = 1;
    data->m_pCurrentPlayer = ann;
    CMenuBGScreen* bg = Add(new CMenuBGScreen("MenuBGScreen"));
    // Each creature put where the picture shows it (a fish inside the screen keeps still).
    std::vector<CAnimEntity*> swimmers;
    for (CEntity* c : bg->m_Children)
        if (CAnimEntity* a = dynamic_cast<CAnimEntity*>(c)) swimmers.push_back(a);
    ASSERT_EQ(swimmers.size(), 10u);
    for (size_t i = 0; i < swimmers.size(); ++i)
        swimmers[i]->SetPos(110.0f + 150.0f * (i % 5), 150.0f + 220.0f * (i / 5));
    Frames(90);  // faded in; the first bubbles are on their way up
    Shot("menu_background");
    const std::vector<DWORD> full = Frame();
    EXPECT_GT(GETB(full[300 * 800 + 20]), 60u) << "the sea is drawn";

    // The same picture with the swimmers and bubbles hidden.
    std::vector<CEntity*> bubbles;
    for (CEntity* c : bg->m_Children)
        if (dynamic_cast<CBubbleEmitter*>(c))
            for (CEntity* b : c->m_Children) bubbles.push_back(b);
    ASSERT_FALSE(bubbles.empty());
    for (CAnimEntity* s : swimmers) s->Hide();
    for (CEntity* b : bubbles) b->Hide();
    eng->SetFrameTime(1e-6f);  // nothing moves
    Frames(1);
    const std::vector<DWORD> empty = Frame();
    for (CAnimEntity* s : swimmers)
        EXPECT_GT(Diff(full, empty, (int)s->GetAbsX(), (int)s->GetAbsY(), 4), 500) << s->GetAbsX() << "," << s->GetAbsY();
    int seen = 0;
    for (CEntity* b : bubbles) seen += Diff(full, empty, (int)b->GetAbsX(), (int)b->GetAbsY(), 3) > 30;
    EXPECT_GT(seen, 0) << "bubbles show";
}

TEST_F(ScreenshotTest, QuestionOverTheMenuBackground) {
    Add(new CMenuBGScreen("MenuBGScreen"));
    CQuestionScreen* q = new CQuestionScreen("Q_EXIT", &listener);
    q->m_sText = "Q_QUIT";
    Add(q, 1024.0f);
    Frames(40);
    Shot("question");
}

TEST_F(ScreenshotTest, NameEntryWithAName) {
    Add(new CMenuBGScreen("MenuBGScreen"));
    CPNameScreen* n = Add(new CPNameScreen("NP", &listener), 15.0f);
    Frames(1);  // it reads what is typed from its first update on
    hgeTest::PushText("Marina");
    Frames(40);
    EXPECT_EQ(n->m_sText, "Marina");
    Shot("name_entry");
}

TEST_F(ScreenshotTest, NewCreatureWindowAndMessageWindow) {
    Add(new CMenuBGScreen("MenuBGScreen"));
    CNewFishScreen* w = Add(new CNewFishScreen(2, 600, 450), 50.0f);
    Frames(40);
    EXPECT_EQ(w->m_pFlyIn, nullptr);
    Shot("new_creature");
    Key(HGEK_ESCAPE);
    Frames(40);
    CMermaidScreen* m = new CMermaidScreen();
    m->m_sText = "MSG_WELCOME";
    Add(m, 10.0f);
    Frames(40);
    Shot("message");
}

// A question text is drawn as it stands: percent signs are not a format.
TEST_F(ScreenshotTest, PercentSignsInATextAreDrawnAsTheyAre) {
    std::ofstream(eng->TempFsPath("text.txt")) << "ID=\"0\"\nPCT=\"%%%%%%%%\"\n";
    eng->m_pStringManager->Load((eng->TempDir() + "\\text.txt").c_str());
    CQuestionScreen* q = new CQuestionScreen("Q", &listener);
    q->m_sText = "NO_SUCH_KEY";
    Add(q, 15.0f);
    Frames(40);
    const std::vector<DWORD> blank = Frame();
    q->m_sText = "PCT";
    Frames(1);
    const std::vector<DWORD> text = Frame();
    int left = 800, right = -1;
    for (int y = 160; y < 330; ++y)
        for (int x = 220; x < 580; ++x)
            if (blank[(size_t)y * 800 + x] != text[(size_t)y * 800 + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    hgeFont* font = eng->m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    const float eight = font->GetStringWidth("%%%%%%%%"), four = font->GetStringWidth("%%%%");
    ASSERT_GT(right, left);
    EXPECT_GT(right - left + 1, (eight + four) / 2) << "eight signs wide, not four";
}

}  // namespace
