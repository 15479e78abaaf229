// A picture puzzle under a stand-in play screen, played through the mouse.
#pragma once

#include <cstring>
#include <string>
#include <vector>
#include "framework/ScreenEntity.h"
#include "framework/XMLParser.h"
#include "match3/FieldTestEnv.h"
#include "match3/LevelOwner.h"
#include "minigames/puzzle/PuzzleField.h"
#include "minigames/puzzle/PuzzleParser.h"
#include "minigames/puzzle/PuzzleScreen.h"
#include "platform/TestControl.h"

namespace puzzletest {

using namespace CORVFramework;

// Keeps the screens a level reader builds, and freezes the puzzle while a
// window covers it, as the play screen does.
class Host : public CScreenEntity, public CLevelOwner, public CTheGameListener {
public:
    Host() : CScreenEntity("Host") { SetLayer(1.0f); }
    CEntity* GetLevelParent() override { return this; }
    CTheGameListener* GetLevelListener() override { return this; }
    void SetBackgroundName(const std::string& name) override { background = name; }
    void SetGameScreen(CTheGameScreen* s) override { game = s; }
    void SetPuzzleScreen(CTheGameScreen* s) override { puzzle = s; }
    void OnDeactivate() override {
        if (puzzle) puzzle->Pause();
    }
    void OnActivate() override {
        if (puzzle) puzzle->Resume();
    }
    void OnLevelComplete() override { events.push_back("level-complete"); }
    void OnFieldClosed() override { events.push_back("field-closed"); }
    void OnMenuButton() override { events.push_back("menu"); }

    std::string background;
    CTheGameScreen* game = nullptr;
    CTheGameScreen* puzzle = nullptr;
    std::vector<std::string> events;
};

// The level dispatch on the root element, for "puzzle" only.
class RootReader : public XMLParser {
public:
    explicit RootReader(CLevelOwner* owner) : m_pOwner(owner) {}
    void StartElement(const char* name, const char** atts) override {
        XMLParser::StartElement(name, atts);
        if (std::strcmp(name, "puzzle") == 0) new CPuzzleParser(m_pOwner, this, atts);
    }
    CLevelOwner* m_pOwner;
};

class PuzzleEnv : public fieldtest::FieldEnv {
protected:
    void SetUp() override {
        fieldtest::FieldEnv::SetUp();
        host = Add(new Host);
        em->PushScreen(host);
        host->SetAlpha(1.0f);
    }

    // Reads a level file written from `xml` into this test's folder.
    bool Load(const std::string& xml) {
        const std::string name = eng->TempDir() + "\\puzzle.xml";
        FILE* f = std::fopen(eng->TempFsPath("puzzle.xml").c_str(), "wb");
        if (!f) return false;
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
        RootReader reader(host);
        return LoadXMLFile(name, &reader);
    }
    CPuzzleField* Field() {
        CPuzzleScreen* s = dynamic_cast<CPuzzleScreen*>(host->puzzle);
        return s ? s->PuzzleField() : nullptr;
    }
    // A puzzle of the first picture at (400, 44), without hints unless asked.
    CPuzzleField* MakePuzzle(const std::string& help = "") {
        EXPECT_TRUE(Load("<puzzle><card><posx>400</posx><posy>44</posy><texture>PuzzleCard1</texture></card>" + help +
                         "</puzzle>"));
        return Field();
    }
    // Frames until every tile has arrived and the first ready frame has run.
    void WaitReady(CPuzzleField* f) {
        for (int i = 0; i < 300 && !f->m_bStarted; ++i) eng->Step(1);
        ASSERT_TRUE(f->m_bStarted);
    }
    // Every tile home, turned by `turns`, unlocked and unselected: a known board to play on.
    static void Arrange(CPuzzleField* f, int turns) {
        for (int r = 0; r < CPuzzleField::kRows; ++r)
            for (int c = 0; c < CPuzzleField::kCols; ++c) {
                CPuzzleEntity* t = f->HomeTileOf(c, r);
                Put(f, t, c, r);
                t->SetTurns(turns);
                t->m_bLocked = 0;
                t->m_bSelected = 0;
            }
    }
    static void Put(CPuzzleField* f, CPuzzleEntity* t, int c, int r) {
        *f->m_Tiles.At(c, r) = t;
        t->m_nCol = c;
        t->m_nRow = r;
        t->PlaceOnCell();
    }
    // Exchanges the tiles of two cells.
    static void SwapCells(CPuzzleField* f, int c1, int r1, int c2, int r2) {
        CPuzzleEntity* a = f->TileAt(c1, r1);
        CPuzzleEntity* b = f->TileAt(c2, r2);
        Put(f, b, c1, r1);
        Put(f, a, c2, r2);
    }
    // A click at a cell's centre through SDL's event queue: move, press, release.
    void Click(CPuzzleField* f, int c, int r, bool right = false) {
        const float x = f->GetAbsX() + c * 64.0f, y = f->GetAbsY() + r * 64.0f;
        ClickAt(x, y, right);
    }
    void WaitSwap(CPuzzleField* f) {
        for (int i = 0; i < 120 && f->m_bSwapping; ++i) eng->Step(1);
        ASSERT_FALSE(f->m_bSwapping);
    }

    Host* host = nullptr;
};

}  // namespace puzzletest
