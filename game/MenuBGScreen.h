// The main menu's background: the sea picture "BGMainMenu" with the current
// player's creatures swimming over it (five of the first kind without a
// player) and three sources of rising bubbles. Not on the screen stack; the
// creator sets the layer and adds it.
#pragma once

#include <string>
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CMenuBGScreen : public CScreenEntity {
public:
    explicit CMenuBGScreen(const std::string& name);
    void Render() override;
};

}  // namespace CORVFramework
