// A glowing particle trail that flows from a cell along the crab's path
// letters, one cell in a sixth of a second, stops emitting on the first cell
// without a letter and dies once its last particle has faded. A child of the
// board; its particles are its child, the mover the particles' child.
#pragma once

#include "framework/Entity.h"

namespace CORVFramework {

class CParticleEntity;
class CTMovEffector;

class CPathTrail : public CEntity {
public:
    CPathTrail(int col, int row, float size = 50.0f);
    ~CPathTrail() override;

    void Update(float dt) override;
    // Makes the particles (fired at once) and the mover.
    void OnAttached() override;

    int m_nCol, m_nRow;  // the cell the trail is at or leaving
    float m_fSize;
    CTMovEffector* m_pMover;
    CParticleEntity* m_pParticles;
    int m_nSteps;        // cells walked; a path that runs in a circle ends after every cell once
    bool m_bStopped;     // the emission has stopped
};

}  // namespace CORVFramework
