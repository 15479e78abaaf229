// A site's landscape shown full screen from the map's landscape buttons, until
// a key or mouse button takes the player back to a new map.
#pragma once

#include "framework/ScreenEntity.h"

namespace CORVFramework {

class CLandscapeEntity;

class CLandscapeScreen : public CScreenEntity {
public:
    // The map creates it with layer 2.0 and adds it; it pushes itself on the screen stack.
    explicit CLandscapeScreen(int site);
    ~CLandscapeScreen() override;

    void Update(float dt) override;
    void OnActivate() override;
    void OnDeactivate() override;

    BYTE m_bCovered;  // another screen lies above, or this one has left the stack
    CLandscapeEntity* m_pLandscape;  // child
};

}  // namespace CORVFramework
