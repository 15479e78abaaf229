// One brick of the bricks field: a GUI entity that shows the common back
// until it is opened, then the picture of its unit (or nothing, when it hides
// a collectible). A brick is free when no brick drawn above it (a greater
// depth) overlaps it; only free bricks can be opened.
#pragma once

#include <list>
#include <string>
#include "framework/GUIEntity.h"
#include "framework/Timer.h"

namespace CORVFramework {

class CAnimationEffector;
class CBrickEntity;
class CParticleEntity;
class CShakeEffector;
class CSpriteEntity;

// Brick to its field.
class CBrickListener {
public:
    virtual ~CBrickListener() {}
    // A free, closed brick was pressed.
    virtual void OnBrickClicked(CBrickEntity* brick) = 0;
    // Its destroy animation ended; the brick is dead from now on.
    virtual void OnBrickDestroyed(CBrickEntity* brick) = 0;
};

// Every live brick, in construction order (not owned). A brick stays listed
// until the entity manager deletes it, so a vanishing brick still covers
// the bricks under it.
extern std::list<CBrickEntity*> g_Bricks;

// Timer of an opening's outline trail and its events.
enum {
    BRICK_TIMER_TRAIL = 2,
    BRICK_EVENT_TRAIL_STOP = 101,  // 0.4 s: the trail stops emitting
    BRICK_EVENT_TRAIL_END = 102,   // 0.7 s: the trail goes
};

class CBrickEntity : public CGUIEntity, public CTimerListener {
public:
    // unit: the unit's letter, sign-extended; content: a bonus kind (0 none);
    // texture: the unit's picture ("" gives an untextured face).
    CBrickEntity(CBrickListener* listener, int unit, int content, const std::string& texture);
    ~CBrickEntity() override;

    void Update(float dt) override;
    void Render() override;
    // Sets the hit rectangle and makes the hint shaker.
    void OnAdded() override;
    void OnMoved() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;
    void OnTimer(int timerId, int eventId) override;

    // No other listed brick with a greater depth overlaps this one's hit rectangle.
    bool IsFree() const;
    // Shows the face (not for content) with a trail running round the brick.
    void Open();
    // Turns the brick back to its back.
    void Close();
    // Starts the destroy animation once; the brick dies when it ends.
    void Destroy();
    // Starts or stops the hint wiggle.
    void Wiggle(bool on);

    // Where the brick rests in its parent, even while it wiggles.
    float HomeX() const;
    float HomeY() const;

    static const float WIDTH;   // hit rectangle, centred on the brick
    static const float HEIGHT;

    CBrickListener* m_pListener;  // not owned
    BYTE m_bMouseOver;
    BYTE m_bOpen;
    BYTE m_bDestroying;
    CAnimationEffector* m_pAppear;  // child; null once ended
    CAnimationEffector* m_pVanish;  // child; null until Destroy
    CParticleEntity* m_pTrail;      // child; null when no opening runs
    CSpriteEntity* m_pFace;         // child
    CShakeEffector* m_pShaker;      // child; null until added
    int m_nUnit;
    int m_nContent;
};

}  // namespace CORVFramework
