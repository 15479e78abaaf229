// The landscape a hidden-object field hangs its objects on is built by the game
// layer above this one. The game sets this hook at start-up to its maker of a
// site's landscape (sites 1..5; any other value is drawn as site 1); the field
// calls it, makes the result a child of its screen and hands it to the entity
// manager. Null until the game sets it.
#pragma once

namespace CORVFramework {

class CEntity;

extern CEntity* (*g_pfnCreateLandscape)(unsigned site);

}  // namespace CORVFramework
