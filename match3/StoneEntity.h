// A stone under a board cell: shown with the items, breaks with a burst when
// the item on it is removed (releasing its bonus through the board), shakes
// and glints.
#pragma once

#include <string>
#include "framework/Entity.h"
#include "framework/Timer.h"

namespace CORVFramework {

class CAnimationEffector;
class CParticleEntity;
struct SStoneRecord;

// Stone to board. Stones keep the pointer without calling it.
class CStoneListener {
public:
    virtual ~CStoneListener() {}
    virtual void OnStoneEvent(int col, int row) { (void)col, (void)row; }
};

class CStoneEntity : public CEntity, public CTimerListener {
public:
    // Texture, code and bonus of the stone kind; hidden until its appear animation.
    CStoneEntity(CStoneListener* listener, const SStoneRecord& kind);
    ~CStoneEntity() override;

    void Update(float dt) override;
    void Render() override;
    void OnTimer(int timerId, int eventId) override;

    void StartAppear(float delay);
    // One burst and the sound, then the stone is dead; a second call only kills.
    void Break();
    // A wobble of 1.5 s.
    void Shake();
    // Glints `delay` s into every 10 s; a lifetime other than 0 ends the glints then.
    void StartFlashTimer(float delay, float lifetime);

    CStoneListener* m_pListener;  // not owned; never called
    CParticleEntity* m_pParticles;
    CAnimationEffector* m_pAppear;
    std::string m_sTexture;
    char m_cCode;
    int m_nBonus;
};

}  // namespace CORVFramework
