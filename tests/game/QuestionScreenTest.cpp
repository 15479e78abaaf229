// The yes/no question and the name entry: how they answer, when they close,
// and what they ignore while covered.
#include <set>
#include <string>
#include <vector>
#include "DialogTestEnv.h"
#include "framework/ButtonEntity.h"
#include "framework/WindowEntity.h"
#include "game/QuestionScreen.h"

using namespace dialogtest;

namespace {

// One call of the listener. A yes/no answer leaves the text empty and a text answer counts as yes,
// so both kinds share one list in the order they came.
struct Answer {
    std::string key;
    bool yes;
    std::string text;
    bool dialogOnTop;  // the dialog was still the top screen when it answered
};

struct Listener : public CQuestionListener {
    // Takes the manager pointer by reference, so the listener can be built together with the
    // fixture and still see the value em has when an answer comes.
    explicit Listener(CEntityManager*& manager) : em(manager) {}
    void OnAnswer(const std::string& key, bool yes) override { answers.push_back({key, yes, "", IsTop(key)}); }
    void OnTextAnswer(const std::string& key, const std::string& text) override {
        answers.push_back({key, true, text, IsTop(key)});
    }
    // Asked while the answer is being delivered, since the dialog has left the stack by the time a
    // test can look. The key is also the dialog's entity name.
    bool IsTop(const std::string& key) const { return !em->m_Screens.empty() && em->m_Screens.back()->m_sName == key; }
    CEntityManager*& em;
    std::vector<Answer> answers;
};

// Live entities of the manager with this name.
int CountNamed(CEntityManager* em, const std::string& name) {
    int n = 0;
    // Each comparison adds 1 or 0. Pending entities count too, so a result of 0 means the name is
    // in neither list.
    for (CEntity* e : em->m_Entities) n += e->m_sName == name;
    for (CEntity* e : em->m_Pending) n += e->m_sName == name;
    return n;
}

class QuestionTest : public DialogEnv {
protected:
    CQuestionScreen* Ask(const std::string& key, const std::string& text) {
        CQuestionScreen* q = new CQuestionScreen(key, &listener);
        q->m_sText = text;
        return Add(q, 15.0f);
    }
    Listener listener{em};
};

// Screen positions of the two buttons on the panel at (400, 280).
const float YES_X = 310, NO_X = 490, BUTTONS_Y = 365;

TEST_F(QuestionTest, AnswersByButtonAndKeyBeforeLeavingTheStack) {
    struct Case {
        const char* how;
        int key;
        float clickX;
        bool yes;
    } cases[] = {
        {"Enter", HGEK_ENTER, 0, true},
        {"Escape", HGEK_ESCAPE, 0, false},
        {"YES clicked", 0, YES_X, true},
        {"NO clicked", 0, NO_X, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        listener.answers.clear();
        CQuestionScreen* q = Ask("Q_EXIT", "Q_QUIT");
        Frames(40);  // faded in
        ASSERT_EQ(Top(), q);
        if (c.key) {
            Key(c.key);
            Frames(1);
        } else {
            QuickClick(c.clickX, BUTTONS_Y);
        }
        ASSERT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(listener.answers[0].key, "Q_EXIT");
        EXPECT_EQ(listener.answers[0].yes, c.yes);
        EXPECT_TRUE(listener.answers[0].dialogOnTop);
        EXPECT_FALSE(OnStack(q));
        // A second press while it fades out answers nothing.
        Key(HGEK_ENTER);
        Frames(40);
        EXPECT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(CountNamed(em, "Q_EXIT"), 0) << "faded out and deleted";
        // Moves the pointer off the button, as the next round's dialog opens in the same place and
        // would otherwise start with the pointer over it.
        hgeTest::PushMouseMove(5, 5);
        Frames(1);
    }
}

TEST_F(QuestionTest, ButtonsSoundWhenEnteredAndPressed) {
    UseSounds({"BtnOver", "BtnPress"});
    Ask("DL", "Q_DELETE");
    Frames(40);
    // Drops the sounds recorded so far, so that the next call returns only the button's.
    Played();
    hgeTest::PushMouseMove(NO_X, BUTTONS_Y);
    Frames(2);
    EXPECT_EQ(Played(), std::set<std::string>{"BtnOver"});
    // The pointer still rests on NO, yet Enter must give YES: the key decides, not the button
    // under the mouse.
    Key(HGEK_ENTER);
    Frames(1);
    EXPECT_EQ(Played(), std::set<std::string>{"BtnPress"});
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_TRUE(listener.answers[0].yes);
}

TEST_F(QuestionTest, CoveredDialogIgnoresButtonsAndHotKeys) {
    CQuestionScreen* q = Ask("CONT", "Q_CONTINUE");
    Frames(40);
    CScreenEntity* cover = Add(new CScreenEntity("Cover"), 20.0f);
    em->PushScreen(cover);
    Key(HGEK_ENTER);
    Frames(1);
    Key(HGEK_ESCAPE);
    Frames(1);
    QuickClick(YES_X, BUTTONS_Y);
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_TRUE(OnStack(q));

    // Once uncovered, the same dialog answers again. A single answer, and a no, shows that the
    // Enter pressed under the cover was not kept for later.
    em->RemoveScreen(cover);
    Key(HGEK_ESCAPE);
    Frames(1);
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].key, "CONT");
    EXPECT_FALSE(listener.answers[0].yes);
}

class NameTest : public QuestionTest {
protected:
    CPNameScreen* AskName(const std::string& key) { return Add(new CPNameScreen(key, &listener), 15.0f); }
    // Every character typed arrives in a frame of its own.
    void Type(const char* utf8, int chars) {
        // The count is of characters, not bytes: an accented letter of two UTF-8 bytes is passed
        // as 1.
        hgeTest::PushText(utf8);
        Frames(chars + 1);
    }
};

TEST_F(NameTest, TypingBackspaceAndTheSixteenCharacterLimit) {
    CPNameScreen* n = AskName("NP");
    Frames(2);
    Key(HGEK_BACKSPACE);  // on an empty text: nothing
    Frames(2);
    EXPECT_EQ(n->m_sText, "");
    Type(" Jo  ", 5);
    EXPECT_EQ(n->m_sText, " Jo  ");  // blanks are kept
    Key(HGEK_BACKSPACE);
    Frames(2);
    EXPECT_EQ(n->m_sText, " Jo ");
    Type("\xC3\xA9", 1);  // a code above 127 goes in as its byte
    EXPECT_EQ(n->m_sText, " Jo \xE9");
    // Five characters are in already, so of these 17 only the first 11, a to k, fit into the 16.
    Type("abcdefghijklmnopq", 17);
    // The literal is split because a hex escape takes in all the hex digits that follow it, and a
    // to f would be read as part of it.
    EXPECT_EQ(n->m_sText, " Jo \xE9" "abcdefghijk");
    EXPECT_EQ(n->m_sText.size(), CPNameScreen::kMaxLength);

    Key(HGEK_ENTER);
    Frames(1);
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].key, "NP");
    EXPECT_EQ(listener.answers[0].text, " Jo \xE9" "abcdefghijk");
    EXPECT_TRUE(listener.answers[0].dialogOnTop);
    EXPECT_FALSE(OnStack(n));
}

TEST_F(NameTest, EnterWithNothingTypedKeepsTheDialogAndCancelGivesNoAnswer) {
    CPNameScreen* n = AskName("RN");
    Frames(40);
    Key(HGEK_ENTER);
    Frames(2);
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_EQ(Top(), n);
    EXPECT_EQ(n->m_sText, "") << "Enter is not typed into the name";

    Type("Kai", 3);
    // The button at the NO position cancels here and calls no listener, even with a name typed,
    // whereas NO on a plain question does answer.
    QuickClick(NO_X, BUTTONS_Y);
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_FALSE(OnStack(n));
}

TEST_F(NameTest, CoveredNameDialogStillTakesCharactersButNotItsButtons) {
    CPNameScreen* n = AskName("NP");
    Frames(2);
    CScreenEntity* cover = Add(new CScreenEntity("Cover"), 20.0f);
    em->PushScreen(cover);
    Type("Al", 2);
    // With text in the dialog Enter would confirm it, so the missing answer is due to the cover
    // and not to an empty name.
    Key(HGEK_ENTER);
    Frames(2);
    EXPECT_EQ(n->m_sText, "Al");
    EXPECT_TRUE(listener.answers.empty());
    EXPECT_TRUE(OnStack(n));
}

}  // namespace
