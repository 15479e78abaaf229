/*
 * Defines the landscape hook as null, so callers test it first.
 */
#include "minigames/hidden/LandscapeHook.h"

namespace CORVFramework {

CEntity* (*g_pfnCreateLandscape)(unsigned site) = nullptr;

}  // namespace CORVFramework
