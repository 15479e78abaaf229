// Stand-ins for the play screen and the level dispatcher, so a test can read a
// match-3 level file the way the game does.
#pragma once

#include <cstring>
#include <string>
#include "match3/LevelOwner.h"
#include "match3/Match3Parser.h"
#include "framework/XMLParser.h"

namespace boardtest {

class TestOwner : public CORVFramework::CLevelOwner {
public:
    TestOwner(CORVFramework::CEntity* parent, CORVFramework::CTheGameListener* listener)
        : m_pParent(parent), m_pListener(listener) {}
    CORVFramework::CEntity* GetLevelParent() override { return m_pParent; }
    CORVFramework::CTheGameListener* GetLevelListener() override { return m_pListener; }
    void SetBackgroundName(const std::string& name) override { background = name; }
    void SetGameScreen(CORVFramework::CTheGameScreen* s) override { screen = s; }
    CORVFramework::CEntity* m_pParent;
    CORVFramework::CTheGameListener* m_pListener;
    std::string background;
    CORVFramework::CTheGameScreen* screen = nullptr;
};

// Hands `match3` to the match-3 reader as the level dispatcher does.
class RootReader : public XMLParser {
public:
    explicit RootReader(CORVFramework::CLevelOwner* owner) : m_pOwner(owner) {}
    void StartElement(const char* name, const char** atts) override
    {
        XMLParser::StartElement(name, atts);
        if (std::strcmp(name, "match3") == 0)
            new CORVFramework::CMatch3Parser(m_pOwner, this, atts);
    }
    CORVFramework::CLevelOwner* m_pOwner;
};

}  // namespace boardtest
