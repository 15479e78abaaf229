// Where the play screen hands over to the other screens of the game: the main
// menu after leaving a level or a game over, the map after a stop's last
// level, the high-score table after a score entered it, and the options from
// the in-game menu. Each call makes the screen with its usual name and layer
// and hands it to the entity manager; the screen it opens is returned (null
// when that screen is not part of the game yet).
#pragma once

namespace CORVFramework {

class CScreenEntity;

// "MenuScreen", layer 1.0.
CScreenEntity* OpenMainMenu();
// "MapScreen", layer 1.0.
CScreenEntity* OpenMap();
// "ScoresScreen", layer 19.0; highlightRow 0 (top) .. 6 (bottom) blinks the
// new entry's row, any other value highlights nothing.
CScreenEntity* OpenScores(int highlightRow);
// "OptionsScreen" at the given layer (110.0 over the in-game menu).
CScreenEntity* OpenOptions(float layer);

}  // namespace CORVFramework
