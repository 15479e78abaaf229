// An entity that draws one sprite at its absolute transform. The colour is
// rewritten at every draw (opaque white, alpha from the entity), so tint with
// the entity's alpha only.
#pragma once

#include <string>
#include "framework/Entity.h"

class hgeSprite;

namespace CORVFramework {

// Alpha byte of an absolute alpha: alpha x 255, truncated (clamped to 0..255).
DWORD AlphaColor(float alpha);

// The one way every drawable draws a sprite (or an animation's frame) turned
// and scaled about its hot spot: nothing at all when either scale is 0. The
// engine layer reads a vertical scale of 0 as "same as horizontal", but a
// drawable flattened to nothing shows nothing.
void RenderScaled(hgeSprite* sprite, float x, float y, float angle, float sx, float sy);

class CSpriteEntity : public CEntity {
public:
    CSpriteEntity();
    ~CSpriteEntity() override;
    void Render() override;

    // Region (x, y, w, h) of the named resource texture ("" = a plain w x h
    // quad), hot spot at the centre. Replaces (and deletes) the current sprite.
    hgeSprite* SetSprite(const std::string& texture, float x, float y, float w, float h);

    hgeSprite* m_pSprite;  // owned
};

}  // namespace CORVFramework
