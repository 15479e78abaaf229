// An entity that draws a frame animation at its absolute transform and steps
// it every frame. Set its mode and call Play on m_pAnimation after SetAnimation.
#pragma once

#include <string>
#include "framework/Entity.h"

class hgeAnimation;

namespace CORVFramework {

class CAnimEntity : public CEntity {
public:
    CAnimEntity();
    ~CAnimEntity() override;
    void Update(float dt) override;
    void Render() override;

    // `frames` frames at `fps` from the named resource texture, the first at
    // (x, y), each w x h; hot spot at the centre. Replaces the current one.
    hgeAnimation* SetAnimation(const std::string& texture, int frames, float fps, float x, float y, float w,
                               float h);

    hgeAnimation* m_pAnimation;  // owned
};

}  // namespace CORVFramework
