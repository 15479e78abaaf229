// The save-file and world targets leave the framework out; the one framework
// name the game data fills (the screens' game-data pointer) is defined here for them.
#include "framework/ScreenEntity.h"

namespace CORVFramework {
CGameData* g_pScreenGameData = nullptr;
}  // namespace CORVFramework
