// The full-screen picture behind a level, drawn behind everything; the
// player's creatures swim in it as its children.
#pragma once

#include <string>
#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CPlayBGScreen : public CScreenEntity {
public:
    CPlayBGScreen(const std::string& name, const std::string& sprite);
    ~CPlayBGScreen() override;
    // The sprite at (400, 300); nothing without one.
    void Render() override;

    std::string m_sSprite;  // resource sprite; "" = none
};

}  // namespace CORVFramework
