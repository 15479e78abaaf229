#include "game/ScreenFlow.h"

#include "framework/Engine.h"

namespace CORVFramework {

namespace {

CScreenEntity* NotThereYet(const char* screen)
{
    if (g_Engine && g_Engine->m_pHGE)
        g_Engine->m_pHGE->System_Log("-WARNING: %s is not there yet", screen);
    return nullptr;
}

}  // namespace

CScreenEntity* OpenMainMenu()
{
    return NotThereYet("MenuScreen");
}

CScreenEntity* OpenMap()
{
    return NotThereYet("MapScreen");
}

CScreenEntity* OpenScores(int highlightRow)
{
    (void)highlightRow;
    return NotThereYet("ScoresScreen");
}

CScreenEntity* OpenOptions(float layer)
{
    (void)layer;
    return NotThereYet("OptionsScreen");
}

}  // namespace CORVFramework
