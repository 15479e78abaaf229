// Screens: fades on the absolute alpha, death after the fade-out, and the
// screen stack's activation order with widgets paused while covered.
#include <string>
#include <vector>
#include "framework/ButtonEntity.h"
#include "framework/ScreenEntity.h"
#include "gamedata/GameData.h"
#include "WidgetTestEnv.h"

using namespace CORVFramework;

namespace {

class ScreenEntityTest : public corvtest::WidgetTestEnv {};

// Steps of 0.25 s, each fading by 0.5.
TEST_F(ScreenEntityTest, FadesAndTheirEnds)
{
    struct Case {
        const char* label;
        float startAlpha;
        const char* script;  // S show, H hide, K kill, + one update of 0.25 s
        std::vector<float> alphas;  // after each update
        bool hidden, dead, fadingIn, fadingOut;
    } cases[] = {
        {"show from nothing", 0, "S+++", {0.5f, 1, 1}, false, false, false, false},
        {"kill an opaque screen", 1, "K++", {0.5f, 0}, true, true, false, false},
        {"hide during the fade-in", 0, "S+H++", {0.5f, 0, 0}, true, false, false, false},
        {"show again after hiding", 1, "H++S+", {0.5f, 0, 0.5f}, false, false, true, false},
        {"killed while transparent", 0, "K+", {0}, true, true, false, false},
        {"hidden while transparent", 0, "H+", {0}, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CScreenEntity screen("S");
        EXPECT_EQ(screen.m_pGameData, GetGameData());
        screen.SetAlpha(c.startAlpha);
        std::vector<float> alphas;
        for (const char* op = c.script; *op; ++op) {
            switch (*op) {
                case 'S': screen.Show(); EXPECT_EQ(screen.m_bHidden, 0); break;
                case 'H': screen.Hide(); break;
                case 'K': screen.Kill(); break;
                case '+': screen.Update(0.25f); alphas.push_back(screen.m_fAlpha); break;
            }
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(screen.m_bHidden, c.hidden);
        EXPECT_EQ(screen.m_bDead, c.dead);
        EXPECT_EQ(screen.m_bFadingIn, c.fadingIn);
        EXPECT_EQ(screen.m_bFadingOut, c.fadingOut);
    }
}

TEST_F(ScreenEntityTest, TheFadeWorksOnTheAbsoluteAlphaAndCarriesTheChildren)
{
    CEntity parent;
    parent.SetAlpha(0.5f);
    CScreenEntity screen("S");
    screen.SetParent(&parent);
    CEntity child;
    child.SetParent(&screen);
    screen.Kill();
    screen.Update(0.125f);  // absolute 0.5 - 0.25 becomes the own alpha
    EXPECT_FLOAT_EQ(screen.m_fAlpha, 0.25f);
    EXPECT_FLOAT_EQ(child.GetAbsAlpha(), 0.125f);
    screen.Update(0.125f);
    EXPECT_EQ(screen.m_bDead, 1);
}

// Records its deletion.
class CountedScreen : public CScreenEntity {
public:
    CountedScreen(const std::string& name, bool* deleted) : CScreenEntity(name), m_pDeleted(deleted) {}
    ~CountedScreen() override { *m_pDeleted = true; }
    bool* m_pDeleted;
};

TEST_F(ScreenEntityTest, AKilledScreenIsDeletedTheFrameAfterItsAlphaReachedZero)
{
    hgeTest::SetFixedDelta(0.125f);
    for (float start : {1.0f, 0.0f}) {
        SCOPED_TRACE(start);
        bool deleted = false;
        CountedScreen* screen = Add(new CountedScreen("S", &deleted));
        screen->SetAlpha(start);
        screen->Kill();  // before its first update
        Frames();        // taken in at the end of this frame's update pass
        Frames(start > 0 ? 4 : 1);
        EXPECT_EQ(screen->m_bDead, 1);
        EXPECT_FALSE(deleted);
        Frames();
        EXPECT_TRUE(deleted);
    }
}

// A dialog as the game builds them: pushes itself in its constructor, pauses
// its widgets while covered, and closes on its button.
class Dialog : public CScreenEntity, public CButtonListener {
public:
    Dialog(const std::string& name, std::vector<std::string>* log, int hotKey) : CScreenEntity(name), m_pLog(log)
    {
        m_pButton = new CButtonEntity(name + ".ok", this);
        m_pButton->SetParent(this);
        m_pButton->SetPos(400, 300);
        m_pButton->SetSize(110, 40);
        m_pButton->SetDepth(1);
        m_pButton->m_nHotKey = hotKey;
        m_pEngine->m_pEntityManager->Add(m_pButton);
        m_pEngine->m_pEntityManager->PushScreen(this);
    }
    void OnActivate() override
    {
        m_pLog->push_back(m_sName + " activate");
        m_pButton->Resume();
    }
    void OnDeactivate() override
    {
        m_pLog->push_back(m_sName + " deactivate");
        m_pButton->Pause();
    }
    void OnButtonPressed(const std::string& name) override
    {
        m_pLog->push_back(name + " pressed");
        Kill();
        m_pEngine->m_pEntityManager->RemoveScreen(this);
    }
    CButtonEntity* m_pButton;

private:
    std::vector<std::string>* m_pLog;
};

TEST_F(ScreenEntityTest, CoveredScreensPauseTheirWidgets)
{
    std::vector<std::string> log;
    Dialog* menu = Add(new Dialog("menu", &log, HGEK_ENTER));
    menu->SetLayer(1);
    Frames();
    Dialog* question = Add(new Dialog("question", &log, HGEK_ENTER));
    question->SetLayer(15);
    EXPECT_EQ(log, (std::vector<std::string>{"menu activate", "menu deactivate", "question activate"}));
    Frames();

    log.clear();
    Key(HGEK_ENTER);  // only the top dialog answers
    Frames();
    EXPECT_EQ(log, (std::vector<std::string>{"question.ok pressed", "question deactivate", "menu activate"}));
    EXPECT_EQ(question->m_pButton->m_bPaused, 1);

    // While the question fades out, the menu's button is the one under the mouse.
    Move(400, 300);
    Frames();
    EXPECT_EQ(menu->m_pButton->m_bOver, 1);
    log.clear();
    Key(HGEK_ENTER);
    Frames();
    EXPECT_EQ(log, (std::vector<std::string>{"menu.ok pressed", "menu deactivate"}));
    EXPECT_TRUE(manager->m_Screens.empty());
    Frames(40);
}

}  // namespace
