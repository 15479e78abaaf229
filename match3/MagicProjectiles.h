// What the magics throw at the board: delayed strikes on one tile, the flames
// that run across the board cell by cell, thrown stars that fly a bow from one
// tile to another, and the spiral that visits a list of tiles in turn. Every
// one of them ends by itself; the projectiles draw nothing but their trail.
#pragma once

#include <string>
#include <vector>
#include "framework/Effectors.h"
#include "framework/Entity.h"

namespace CORVFramework {

class CAnimationEffector;
class CItemEntity;
class CParticleEntity;
class CTMovEffector;

// A tile the magics may strike: it exists, is idle (no appear, death,
// flight or move), is not dead, and is neither the crab nor the chest.
bool IsMagicTarget(const CItemEntity* item);

// Strikes its parent item (CItemEntity::Hit) once the lifetime has passed, then
// dies. A busy item shrugs the strike off; an item that dies first takes the
// strike with it.
class CKillItemEffector : public CEffector {
public:
    explicit CKillItemEffector(float lifetime);
    void Update(float dt) override;

    float m_fLifetime;
    float m_fAge;
};

// A flame running from a cell in one direction ('L', 'R', 'U', 'D') until the
// board's edge or a missing cell, striking every tile on its way, the start
// cell included. Attach it to the board (whose origin is cell (0, 0)): the
// flame stays at the origin and its trail entity does the moving.
class CFlame : public CEntity {
public:
    CFlame(int col, int row, float cellSize, char direction);
    ~CFlame() override;

    void Update(float dt) override;
    void Render() override;
    void OnAttached() override;

    int m_nCol, m_nRow;  // the cell reached last
    float m_fCellSize;
    char m_cDirection;
    bool m_bStopped;
    CTMovEffector* m_pMover;  // on the trail
    CParticleEntity* m_pTrail;
};

// A thrown star: attached to a holder turned towards the target, it flies a
// bow from the holder's origin to the target's distance in 0.003 s a pixel,
// then its trail fades and it dies with its holder.
class CParabolaEntity : public CEntity {
public:
    CParabolaEntity(const float* from, const float* to);
    ~CParabolaEntity() override;

    void Update(float dt) override;
    void Render() override {}

    // Replaces the trail: a particle system from the file, already full.
    void SetTrail(const std::string& psiFile, const std::string& sprite);

    float m_fFlightTime;
    CParticleEntity* m_pTrail;
    CAnimationEffector* m_pPath;
};

// A sweep over a list of entities of one parent: target i is reached at
// i x duration / (n + 1) seconds, moving in straight lines, and the sweep
// rests on the last one until its trail has faded.
class CSpiralEntity : public CEntity {
public:
    CSpiralEntity(float duration, const std::vector<CEntity*>& targets);
    ~CSpiralEntity() override;

    void Update(float dt) override;
    void Render() override {}

    void SetTrail(const std::string& psiFile, const std::string& sprite);

    CParticleEntity* m_pTrail;
    CAnimationEffector* m_pPath;
};

}  // namespace CORVFramework
