// The two sounds every menu, dialog and game screen plays for its widgets:
// "BtnOver" when the mouse enters a widget, "BtnPress" first on every press.
#pragma once

namespace CORVFramework {

void PlayButtonOver();
void PlayButtonPress();

}  // namespace CORVFramework
