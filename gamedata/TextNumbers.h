// Numbers in the game's XML texts, read the same whatever the C locale says:
// leading blanks are skipped, the longest number at the start is taken
// ("12.5px" is 12.5) and text that starts with no number gives 0.
#pragma once

namespace CORVFramework {

// Decimal floating-point text; infinities and NaN give 0.
float ParseFloatText(const char* text);
// Decimal integer text, clamped to the int range.
int ParseIntText(const char* text);

}  // namespace CORVFramework
