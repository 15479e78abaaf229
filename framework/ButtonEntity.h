// Three-state sprite button (normal, hover, pressed, cut one under the other
// from one texture) with an optional caption from the string table, drawn in
// the font "Main", and an optional hot key that presses it.
#pragma once

#include <string>
#include "framework/PressableEntity.h"

class hgeSprite;

namespace CORVFramework {

class CButtonEntity : public CPressableEntity {
public:
    CButtonEntity(const std::string& name, CButtonListener* listener);
    ~CButtonEntity() override;

    void Render() override;

    // Three w by h sprites of the resource texture: normal at (x, y), hover at
    // (x, y + h), pressed at (x, y + 2h), each with its hot spot at its centre.
    void SetSprites(const std::string& textureName, float x, float y, float w, float h);

    hgeSprite* m_pNormalSprite;
    hgeSprite* m_pHoverSprite;
    hgeSprite* m_pPressedSprite;

private:
    void DeleteSprites();
};

}  // namespace CORVFramework
