// One object lying on a hidden-object landscape: a GUI entity that draws
// nothing itself; its picture is a sprite child, and its own x and y scales
// size both the picture and the hit box. Clicked while wanted, it grows on the
// spot, then spins and shrinks into its line of the list.
#pragma once

#include <string>
#include "framework/GUIEntity.h"
#include "framework/Timer.h"

namespace CORVFramework {

class CAnimationEffector;
class CHObjectEntity;
class CShakeEffector;
class CSpriteEntity;

// Object to its field.
class CHObjectListener {
public:
    virtual ~CHObjectListener() {}
    // The left button went down over the object.
    virtual void OnObjectClicked(CHObjectEntity* object) = 0;
    // Its flight to the list has ended.
    virtual void OnObjectArrived(CHObjectEntity* object) = 0;
};

class CHObjectEntity : public CGUIEntity, public CTimerListener {
public:
    // unit: the unit's code, sign-extended; name: the unit's name (also the
    // entity's name, which the list's targets refer to); texture: the picture.
    CHObjectEntity(CHObjectListener* listener, int unit, const std::string& name, const std::string& texture);
    ~CHObjectEntity() override;

    void Update(float dt) override;
    // Sets the hit box and makes the hint shaker.
    void OnAdded() override;
    void OnMoved() override;
    void OnLeftButton(bool down) override;

    // Starts the flight to (x, y) in the parent's coordinates; once only.
    void FlyTo(float x, float y);
    // Starts or stops the hint wiggle.
    void Wiggle(bool on);
    bool IsFlying() const { return m_pFlight != nullptr; }
    // The hit box: 30 px times the absolute value of each own scale (a
    // negative scale mirrors the picture, not the box).
    float HitWidth() const;
    float HitHeight() const;

    CHObjectListener* m_pListener;  // the field; not owned
    CAnimationEffector* m_pFlight;  // child; null until it flies
    CSpriteEntity* m_pImage;        // child
    CShakeEffector* m_pShaker;      // child; null until added
    BYTE m_bWiggling;
    int m_nUnit;
};

}  // namespace CORVFramework
