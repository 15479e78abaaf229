// Three-state sprite button (normal, hover, pressed, cut one under the other
// from one texture) with an optional caption from the string table, drawn in
// the font "Main", and an optional hot key that presses it.
#pragma once

#include <string>
#include "ButtonListener.h"
#include "GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CButtonEntity : public CGUIEntity {
public:
    CButtonEntity(const std::string& name, CButtonListener* listener);
    ~CButtonEntity() override;

    // Hot key after the mouse logic.
    void Update(float dt) override;
    void Render() override;
    // Also clears a pressed state left by the hot key.
    void Resume() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    // Three w by h sprites of the resource texture: normal at (x, y), hover at
    // (x, y + h), pressed at (x, y + 2h), each with its hot spot at its centre.
    void SetSprites(const std::string& textureName, float x, float y, float w, float h);

    CButtonListener* m_pListener;
    std::string m_sCaption;  // string-table key; "" = none
    hgeSprite* m_pNormalSprite;
    hgeSprite* m_pHoverSprite;
    hgeSprite* m_pPressedSprite;
    BYTE m_bOver;
    BYTE m_bDown;
    int m_nHotKey;  // engine key code; 0 = none

private:
    void DeleteSprites();
};

}  // namespace CORVFramework
