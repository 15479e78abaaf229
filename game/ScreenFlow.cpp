/*
 * Makes screens and gives them to the global engine's entity manager through Open, which sets the
 * layer before the manager gets the screen. g_Engine must exist by then.
 */
#include "game/ScreenFlow.h"

#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "game/MapScreen.h"
#include "game/MenuScreen.h"
#include "game/OptionsScreen.h"
#include "game/ScoresScreen.h"

namespace CORVFramework {

namespace {

CScreenEntity* Open(CScreenEntity* screen, float layer)
{
    screen->SetLayer(layer);
    g_Engine->m_pEntityManager->Add(screen);
    return screen;
}

}  // namespace

CScreenEntity* OpenMainMenu()
{
    return Open(new CMenuScreen("MenuScreen"), 1.0f);
}

CScreenEntity* OpenMap()
{
    return Open(new CMapScreen("MapScreen"), 1.0f);
}

CScreenEntity* OpenScores(int highlightRow)
{
    CScoresScreen* scores = new CScoresScreen("ScoresScreen");
    // Row 0 starts the blink timer; -1, for example, starts none and the table opens plain.
    scores->StartHighlight(highlightRow);  // any row but 0..6 highlights nothing
    return Open(scores, 19.0f);
}

CScreenEntity* OpenOptions(float layer)
{
    return Open(new COptionsScreen("OptionsScreen"), layer);
}

}  // namespace CORVFramework
