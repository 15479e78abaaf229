/*
 * Lets the player pick, create, rename and delete profiles, keeping a list box and the game data's
 * player records in step. A button press reads the selected row's text, and that name is the key
 * that leads to the record. OK and CANCEL act at once, while RENAME, DELETE and the create link
 * open a dialog that reports back through OnTextAnswer or OnAnswer, where the change is made.
 * Dialog keys repeat the button names, so each answer finds its branch.
 */
#include "game/PlayersScreen.h"

#include "framework/ButtonEntity.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/RefTextEntity.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "gamedata/GameData.h"
#include "game/WidgetSounds.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

namespace {

// Builds a button but does not register it; the constructor hands it to the entity manager later.
// A hotKey of 0 is passed for buttons that have no keyboard shortcut.
CButtonEntity* MakeButton(CEntity* parent, CButtonListener* listener, const char* name, const char* caption, float x,
                          float y, int hotKey)
{
    CButtonEntity* b = new CButtonEntity(name, listener);
    b->SetParent(parent);
    b->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    b->m_sCaption = caption;
    b->SetDepth(1.0f);
    b->SetPos(x, y);
    b->SetSize(110.0f, 40.0f);
    b->m_nHotKey = hotKey;
    return b;
}

}  // namespace

CPlayersScreen::CPlayersScreen(const std::string& name)
    : CScreenEntity(name), m_pWindow(nullptr), m_pCreateLink(nullptr), m_pOkButton(nullptr), m_pCancelButton(nullptr),
      m_pRenameButton(nullptr), m_pDeleteButton(nullptr), m_pList(nullptr)
{
    CEntityManager* em = m_pEngine->m_pEntityManager;
    m_pWindow = new CWindowEntity();
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(400.0f, 280.0f);
    m_pWindow->SetDepth(-1.0f);
    m_pWindow->SetSize(480.0f, 480.0f);
    m_pWindow->SetSprite("Window05");
    em->Add(m_pWindow);

    m_pList = new CListboxEntity("PL", this);
    m_pList->SetParent(m_pWindow);
    m_pList->SetDepth(1.0f);
    m_pList->SetPos(0.0f, -45.0f);
    m_pList->SetSize(300.0f, 160.0f);
    m_pList->SetHighlightColor(kSelectionColor);
    // Without game data the list stays empty, and the handlers below test the same pointer before
    // they touch a record.
    if (m_pGameData) {
        for (const SPlayerRecord* p : m_pGameData->m_Players)
            m_pList->AddItem(p->name, 0);
        // The selection is restored by name because the current player is held as a record
        // pointer, not as a row index.
        if (m_pGameData->m_pCurrentPlayer)
            m_pList->SetSelection(m_pList->FindItem(m_pGameData->m_pCurrentPlayer->name));
    }

    m_pOkButton = MakeButton(m_pWindow, this, "OK", "OK", -100.0f, 190.0f, 13);         // Enter
    m_pCancelButton = MakeButton(m_pWindow, this, "CL", "CANCEL", 100.0f, 190.0f, 27);  // Escape
    m_pRenameButton = MakeButton(m_pWindow, this, "RN", "RENAME", -100.0f, 120.0f, 0);
    m_pDeleteButton = MakeButton(m_pWindow, this, "DL", "DELETE", 100.0f, 120.0f, 0);
    m_pCreateLink = new CRefTextEntity("NP", this);
    m_pCreateLink->SetParent(m_pWindow);
    m_pCreateLink->m_sCaption = "CREATENEW";
    m_pCreateLink->SetDepth(1.0f);
    m_pCreateLink->SetPos(0.0f, -140.0f);
    m_pCreateLink->SetSize(150.0f, 30.0f);

    em->Add(m_pOkButton);
    em->Add(m_pCancelButton);
    em->Add(m_pRenameButton);
    em->Add(m_pDeleteButton);
    em->Add(m_pCreateLink);
    em->Add(m_pList);

    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CPlayersScreen::~CPlayersScreen() = default;

// Returns a copy of the row's text, so callers can keep the name while rows or records change. The
// range check covers both "nothing selected" and an index past the end of a shortened list.
std::string CPlayersScreen::SelectedName() const
{
    const int sel = m_pList->m_nSelected;
    if (sel < 0 || sel >= (int)m_pList->m_Items.size())
        return std::string();
    return m_pList->m_Items[sel]->text;
}

void CPlayersScreen::Close()
{
    Kill();
    m_pEngine->m_pEntityManager->RemoveScreen(this);
}

void CPlayersScreen::OnButtonEnter(const std::string& name)
{
    (void)name;
    PlayButtonOver();
}

void CPlayersScreen::OnButtonPressed(const std::string& name)
{
    PlayButtonPress();
    CGameData* data = m_pGameData;
    const std::string selected = SelectedName();
    CEntityManager* em = m_pEngine->m_pEntityManager;
    if (name == "OK") {
        if (selected.empty() || !data)
            return;
        data->m_pCurrentPlayer = data->FindPlayer(selected);
        Close();
    } else if (name == "CL") {
        // Cancelling also needs a selected row, so with an empty list the screen stays open until
        // a profile is created. The selected player becomes current only if there is none yet;
        // otherwise the highlighted row is ignored.
        if (selected.empty() || !data)
            return;
        if (!data->m_pCurrentPlayer)
            data->m_pCurrentPlayer = data->FindPlayer(selected);
        Close();
    } else if (name == "RN") {
        if (selected.empty())
            return;
        CPNameScreen* dialog = new CPNameScreen("RN", this);
        // The name field starts with the present name, so the player edits it instead of typing it
        // anew.
        dialog->m_sText = selected;
        dialog->SetLayer(15.0f);
        em->Add(dialog);
    } else if (name == "DL") {
        if (selected.empty())
            return;
        CQuestionScreen* dialog = new CQuestionScreen("DL", this);
        dialog->m_sText = "Q_DELETE";
        dialog->SetLayer(15.0f);
        em->Add(dialog);
    } else if (name == "NP") {
        if ((int)m_pList->m_Items.size() >= kMaxPlayers)
            return;
        CPNameScreen* dialog = new CPNameScreen("NP", this);
        dialog->SetLayer(15.0f);
        em->Add(dialog);
    }
}

void CPlayersScreen::OnTextAnswer(const std::string& key, const std::string& text)
{
    CGameData* data = m_pGameData;
    // Names must stay unique because rows and records are both looked up by name. Renaming a
    // player to the name it already has is refused too, and the name dialog closes whether or not
    // the answer was accepted.
    if (!data || text.empty() || m_pList->FindItem(text) >= 0)
        return;  // a taken name is refused
    if (key == "NP") {
        // The limit is tested again where the player is added, not just when the dialog opens.
        // With three rows the new one gets index 3 and is selected; with four nothing happens.
        if ((int)m_pList->m_Items.size() >= kMaxPlayers)
            return;
        data->AddPlayer(text);
        m_pList->AddItem(text, 0);
        m_pList->SetSelection((int)m_pList->m_Items.size() - 1);
    } else if (key == "RN") {
        const std::string selected = SelectedName();
        SPlayerRecord* player = selected.empty() ? nullptr : data->FindPlayer(selected);
        if (!player)
            return;
        // Record and row text change together; if one kept the old name, the next FindPlayer with
        // the row's text would miss the record.
        player->name = text;
        m_pList->m_Items[m_pList->m_nSelected]->text = text;
    }
}

void CPlayersScreen::OnAnswer(const std::string& key, bool yes)
{
    if (key != "DL" || !yes || !m_pGameData)
        return;
    // The name is taken before anything is removed. The record goes by name and the row by index,
    // so both steps rely on the selection still pointing at the player being deleted.
    const std::string selected = SelectedName();
    if (selected.empty())
        return;
    m_pGameData->DeletePlayer(selected);
    m_pList->RemoveItem(m_pList->m_nSelected);
}

// Nothing needs storing here, since the button handlers read the list's selection at the moment
// they need it.
void CPlayersScreen::OnListboxClick(const std::string& listboxName, const std::string& value)
{
    (void)listboxName;
    (void)value;
}

void CPlayersScreen::OnActivate()
{
    m_pWindow->Resume();
    m_pRenameButton->Resume();
    m_pDeleteButton->Resume();
}

void CPlayersScreen::OnDeactivate()
{
    m_pWindow->Pause();
}

void CPlayersScreen::Render()
{
    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    const char* title = m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString("PLAYERS") : nullptr;
    if (!font || !title)
        return;
    font->SetColor(ARGB((int)(255.0f * GetAbsAlpha()), 255, 255, 255));
    // With the window at y 280 the title is drawn at 45, just inside the top edge of the 480 high
    // panel (280 - 240 = 40).
    font->Render(m_pWindow->GetAbsX(), m_pWindow->GetAbsY() - 235.0f, HGETEXT_CENTER, title);
    // The font comes from the resource manager and is shared, so its colour goes back to opaque
    // white for the next user.
    font->SetColor(0xFFFFFFFF);
}

}  // namespace CORVFramework
