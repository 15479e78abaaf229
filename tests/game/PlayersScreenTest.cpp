// The player list: choosing, creating (at most four), renaming and deleting
// profiles through the list, its buttons and the name and question dialogs.
#include <string>
#include <vector>
#include "MenuTestEnv.h"
#include "framework/ListboxEntity.h"
#include "game/PlayersScreen.h"
#include "game/QuestionScreen.h"

using namespace menutest;

namespace {

// Screen positions with the window at (400, 280).
const float OK_X = 300, CL_X = 500, OKCL_Y = 470;
const float RN_X = 300, DL_X = 500, RNDL_Y = 400;
const float NEW_X = 400, NEW_Y = 140;
// Both belong to the question dialog that opens over the list, so a click at this spot means YES
// only while that dialog is up.
const float DIALOG_YES_X = 310, DIALOG_Y = 365;

class PlayersTest : public MenuEnv {
protected:
    // The profiles and the current player are set before the screen is built, so that it opens
    // with them. A negative index leaves no player current.
    CPlayersScreen* Open(std::vector<std::string> names, int current)
    {
        for (const std::string& n : names)
            data->AddPlayer(n);
        data->m_pCurrentPlayer = current >= 0 ? data->m_Players[current] : nullptr;
        CPlayersScreen* s = Add(new CPlayersScreen("PlayersScreen"), 10.0f);
        Frames(30);
        return s;
    }
    // Aims at the middle of a row counted from 0: row 2 is hit 2.5 row heights below the top of
    // the list. No scroll offset is added, so the list must stand at its start.
    void ClickRow(CPlayersScreen* s, int row)
    {
        CListboxEntity* l = s->m_pList;
        QuickClick(400, l->m_Rect.y1 + l->m_fRowHeight * (row + 0.5f));
    }
    std::vector<std::string> Rows(CPlayersScreen* s) const
    {
        std::vector<std::string> out;
        for (const SListboxItem* i : s->m_pList->m_Items)
            out.push_back(i->text);
        return out;
    }
    // What the game data holds, against what the list shows in Rows: a change that reaches only
    // one of the two makes them differ.
    std::vector<std::string> Profiles() const
    {
        std::vector<std::string> out;
        for (const SPlayerRecord* p : data->m_Players)
            out.push_back(p->name);
        return out;
    }
    // Types a name into the open name dialog and confirms it.
    void EnterName(const std::string& name)
    {
        Frames(20);
        auto* dialog = dynamic_cast<CPNameScreen*>(Top());
        ASSERT_NE(dialog, nullptr);
        // The rename dialog opens with the old name in it and typing appends, so without this Bea
        // typed over Ann would be entered as AnnBea.
        dialog->m_sText.clear();
        Type(name);
        Key(HGEK_ENTER);
        Frames(2);
    }
};

TEST_F(PlayersTest, OpensOnTheCurrentPlayerAndOkChoosesTheSelectedOne)
{
    CPlayersScreen* s = Open({"Ann", "Bea", "Cid"}, 1);
    EXPECT_EQ(s->m_pList->m_nSelected, 1);
    ClickRow(s, 2);
    EXPECT_EQ(s->SelectedName(), "Cid");
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Bea");  // only OK makes it current
    Key(HGEK_ENTER);
    Frames(1);
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Cid");
    EXPECT_EQ(Top(), nullptr);
    Frames(40);
    EXPECT_EQ(Find("PlayersScreen"), nullptr);
}

TEST_F(PlayersTest, CreatesUpToFourUniqueProfiles)
{
    CPlayersScreen* s = Open({"Ann", "Bea"}, 0);
    QuickClick(NEW_X, NEW_Y);
    EnterName("Bea");  // taken: refused
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"Ann", "Bea"}));
    // A refused name closes the dialog as well, so the list is on top again and the next try needs
    // another click on the new button.
    EXPECT_EQ(Top(), s);
    QuickClick(NEW_X, NEW_Y);
    EnterName("Cid");
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"Ann", "Bea", "Cid"}));
    EXPECT_EQ(s->SelectedName(), "Cid");
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Ann");
    QuickClick(NEW_X, NEW_Y);
    // Used as a printf format, this name would be expanded, and %n would write through an argument
    // that was not given.
    EnterName("%s%n");  // names are taken as typed
    EXPECT_EQ(Profiles(), (std::vector<std::string>{"Ann", "Bea", "Cid", "%s%n"}));
    EXPECT_EQ(Rows(s), Profiles());
    QuickClick(NEW_X, NEW_Y);  // a fifth: only the sound
    Frames(40);
    EXPECT_EQ(Top(), s);
    SaveShot("shot_players");
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(PlayersTest, RenameKeepsNamesUnique)
{
    CPlayersScreen* s = Open({"Ann", "Bea"}, 0);
    SPlayerRecord* ann = data->m_Players[0];
    struct Case {
        const char* name;
        const char* row0;
    } cases[] = {{"Bea", "Ann"}, {"Ann", "Ann"}, {"Anna", "Anna"}};
    // The cases build on one another: Bea belongs to the other profile and is refused, Ann is the
    // row's own name and stays, Anna is free and is taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickClick(RN_X, RNDL_Y);
        auto* dialog = dynamic_cast<CPNameScreen*>(Top());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_sText, s->SelectedName());  // preset to the selected name
        EnterName(c.name);
        EXPECT_EQ(Rows(s)[0], c.row0);
        EXPECT_EQ(ann->name, c.row0);
        // The record is renamed in place, so the pointer to the current player stays good.
        EXPECT_EQ(data->m_pCurrentPlayer, ann);
        EXPECT_EQ(Top(), s);
    }
}

TEST_F(PlayersTest, DeletingTheCurrentPlayerLeavesNoneUntilOneIsChosen)
{
    CPlayersScreen* s = Open({"Ann", "Bea"}, 0);
    QuickClick(DL_X, RNDL_Y);
    Frames(20);
    ASSERT_NE(dynamic_cast<CQuestionScreen*>(Top()), nullptr);
    Key(HGEK_ESCAPE);  // NO
    Frames(2);
    EXPECT_EQ(Profiles().size(), 2u);
    // Enter and Escape belong to the dialog while it is open.
    QuickClick(DL_X, RNDL_Y);
    Frames(20);
    Key(HGEK_ENTER);  // YES
    Frames(2);
    EXPECT_EQ(Profiles(), (std::vector<std::string>{"Bea"}));
    EXPECT_EQ(data->m_pCurrentPlayer, nullptr);
    EXPECT_EQ(s->m_pList->m_nSelected, -1);
    EXPECT_EQ(Top(), s);
    Key(HGEK_ESCAPE);  // CANCEL without a selection: nothing
    Key(HGEK_ENTER);
    Frames(2);
    EXPECT_EQ(Top(), s);
    ClickRow(s, 0);
    // Unlike the Escape press above, this CANCEL has a selected row to fall back on: with nobody
    // current, it makes that player current and closes the list.
    QuickClick(CL_X, OKCL_Y);
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Bea");
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(PlayersTest, WithEveryProfileDeletedOnlyANewOneLeadsOut)
{
    CPlayersScreen* s = Open({"Ann"}, 0);
    QuickClick(DL_X, RNDL_Y);
    Frames(20);
    QuickClick(DIALOG_YES_X, DIALOG_Y);
    Frames(20);
    EXPECT_TRUE(Profiles().empty());
    // With no profile left there is no row to act on, so OK, CANCEL and rename must all leave the
    // list on top and open no dialog.
    QuickClick(OK_X, OKCL_Y);
    QuickClick(CL_X, OKCL_Y);
    QuickClick(RN_X, RNDL_Y);
    Frames(5);
    EXPECT_EQ(Top(), s);
    QuickClick(NEW_X, NEW_Y);
    EnterName("Dora");
    EXPECT_EQ(s->SelectedName(), "Dora");
    EXPECT_EQ(data->m_pCurrentPlayer, nullptr);
    QuickClick(CL_X, OKCL_Y);
    ASSERT_NE(data->m_pCurrentPlayer, nullptr);
    EXPECT_EQ(data->m_pCurrentPlayer->name, "Dora");
}

}  // namespace
