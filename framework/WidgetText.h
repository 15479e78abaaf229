// Lookups the widgets share: the font "Main" and the current string table.
#pragma once

class hgeFont;

namespace CORVFramework {

class CEngine;

// The font "Main" of the engine's resources, or null.
hgeFont* GetWidgetFont(CEngine* engine);
// The current table's text for a key, or null (no table, or no such key).
const char* GetWidgetString(CEngine* engine, const char* key);

}  // namespace CORVFramework
