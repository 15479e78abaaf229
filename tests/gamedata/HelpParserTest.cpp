// A level file's help list, read into its field.
#include <cstring>

#include "match3/FieldScreen.h"
#include "GameDataTestUtil.h"
#include "gamedata/HelpParser.h"

using namespace CORVFramework;

namespace {

// Runs a small level file through an XML reader and checks the help names that reach the field.
// LevelReader starts a CHelpParser at each help element, and the names end up in m_HelpNames of a
// HelpField that creates no record.
class HelpField : public CFieldScreen {
public:
    HelpField() : CFieldScreen("HelpField", nullptr) {}
    SFieldRecord* CreateRecord() override { return nullptr; }
    void RestoreRecord(SFieldRecord*) override {}
    int GetKind() override { return FIELD_REPLACE; }
};

// A level reader that hands its `help` elements to the help reader.
class LevelReader : public XMLParser {
public:
    explicit LevelReader(CFieldScreen* field) : m_pField(field) {}
    void StartElement(const char* name, const char** atts) override {
        XMLParser::StartElement(name, atts);
        if (std::strcmp(name, "help") == 0) new CHelpParser(m_pField, this, atts);
    }
    CFieldScreen* m_pField;
};

}  // namespace

class HelpLists : public gdtest::GameDataFileTest {};

// The child's tag does not matter: h and any both count, and the empty element adds an empty
// string. Text directly inside help adds nothing, and the second help element appends to the first
// one's names.
TEST_F(HelpLists, ChildTextsBecomeHelpNamesInFileOrder) {
    WriteText("level.xml",
              "<match3 a=\"replace\">\n"
              "<help x=\"1\">ignored<h>start_replace</h>\n<h>time_replace</h><empty/></help>\n"
              "<time>30</time>\n"
              "<help><any>stone_destroy</any></help>\n"
              "</match3>\n");
    HelpField field;
    LevelReader reader(&field);
    ASSERT_TRUE(LoadXMLFile(GamePathOf("level.xml"), &reader));
    EXPECT_EQ(field.m_HelpNames, (std::vector<std::string>{"start_replace", "time_replace", "", "stone_destroy"}));
}
