// Collectibles: the bonus kinds that stones, bricks and the chest hold, and the
// entity that flies a freed bonus from the field to its place on the panel.
#pragma once

#include <string>
#include "framework/Entity.h"
#include "platform/hgeVector.h"

namespace CORVFramework {

class CParticleEntity;
class CAnimationEffector;

// Bonus kinds, as stored in stones, bricks, the chest and saved records.
enum {
    BONUS_NONE = 0,
    BONUS_JEWEL_1 = 1, BONUS_JEWEL_2, BONUS_JEWEL_3, BONUS_JEWEL_4, BONUS_JEWEL_5,
    BONUS_JEWEL_6, BONUS_JEWEL_7,
    BONUS_FISH_1 = 8, BONUS_FISH_2, BONUS_FISH_3, BONUS_FISH_4, BONUS_FISH_5,
    BONUS_FISH_6, BONUS_FISH_7, BONUS_FISH_8, BONUS_FISH_9, BONUS_FISH_10,
    BONUS_PUZZLE = 18,
    BONUS_LIFE = 19,
    BONUS_ARTEFACT = 20,
};

// A found creature opens the new-creature window and adds a swimmer to the play
// background. Whoever provides those sets this hook; while it is null the creature
// is only counted. kind is the creature kind 0..9, (x, y) the screen point where it
// was freed.
typedef void (*CreatureFoundHook)(int kind, float x, float y);
extern CreatureFoundHook g_pfnCreatureFound;

class CArtefactEntity : public CEntity {
public:
    // from and to are in the coordinates of the collectible's parent (the field).
    CArtefactEntity(const hgeVector& from, const hgeVector& to, int bonusKind, const std::string& sprite);
    virtual ~CArtefactEntity();

    virtual void Update(float dt) override;
    virtual void Render() override;

    // A particle trail under the collectible, emitting at once with a full second of trail.
    void AttachTrail(const std::string& psiFile, const std::string& sprite);
    // Applies the kind's effect with its landing sound, once.
    void Arrive();
    // Ends the flight and the trail; the collectible then lands where it is.
    void StopFlight();
    // The flight has ended: it paused itself at its end, or it was stopped or is missing.
    bool IsFlightOver() const;
    // Seconds from launch to landing for a straight distance d.
    static float FlightTime(float distance) { return 0.8f + distance / 350.0f; }

    CParticleEntity* m_pTrail;     // child; null when none
    CAnimationEffector* m_pFlight; // child; null once stopped
    std::string m_sSprite;
    int m_nKind;
    unsigned char m_bArrived;

private:
    void RemoveFromFlyingList();
};

}  // namespace CORVFramework
