/*
 * Defines the counter that entity constructors raise and destructors lower.
 */
#include "framework/CountBase.h"

namespace CORVFramework {

int g_LiveObjectCount = 0;

}  // namespace CORVFramework
