/*
 * Chooses the reader for a level file from the name of an element. StartElement compares the name
 * with the rows of g_LevelKinds and creates the matching reader, passing on the level's owner and
 * the attributes.
 */
#include "game/LevelParser.h"

#include <cstring>
#include "match3/LevelOwner.h"
#include "match3/Match3Parser.h"
#include "minigames/bricks/BricksParser.h"
#include "minigames/hidden/HiddenParser.h"
#include "minigames/puzzle/PuzzleParser.h"

namespace CORVFramework {

namespace {

template <class Reader>
void MakeReader(CLevelOwner* owner, XMLParser* parent, const char** atts)
{
    new Reader(owner, parent, atts);  // owned by the nesting until its element ends
}

}  // namespace

// One row per level kind.
const SLevelKind g_LevelKinds[] = {
    {"match3", MakeReader<CMatch3Parser>},
    {"bricks", MakeReader<CBricksParser>},
    {"puzzle", MakeReader<CPuzzleParser>},
    {"hidden", MakeReader<CHiddenParser>},
    {nullptr, nullptr},
};

CLevelParser::CLevelParser(CLevelOwner* owner) : m_pOwner(owner) {}

void CLevelParser::StartElement(const char* name, const char** atts)
{
    XMLParser::StartElement(name, atts);
    // The row of null pointers ends the loop, so it must stay last. A name that matches no row
    // creates no reader.
    for (const SLevelKind* kind = g_LevelKinds; kind->root; ++kind)
        if (std::strcmp(name, kind->root) == 0)
            kind->make(m_pOwner, this, atts);
}

}  // namespace CORVFramework
