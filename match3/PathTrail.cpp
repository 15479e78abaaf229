/*
 * Sends a particle emitter from cell to cell along the path letters of the parent board.
 * OnAttached builds the emitter and its mover, and Update returns early until both exist. Whenever
 * the mover rests, Update reads the letter of the current cell and sets the next target; without a
 * letter it stops the emission and waits for the particles to fade before killing the trail.
 */
#include "match3/PathTrail.h"

#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "match3/Match3Field.h"
#include "framework/ParticleEntity.h"
#include "platform/hgeParticleSystem.h"

namespace CORVFramework {

CPathTrail::CPathTrail(int col, int row, float size)
    : m_nCol(col), m_nRow(row), m_fSize(size), m_pMover(nullptr), m_pParticles(nullptr), m_nSteps(0),
      m_bStopped(false) {}

CPathTrail::~CPathTrail() {}

void CPathTrail::OnAttached() {
    CEntity::OnAttached();
    // A second attach keeps the existing particles and mover.
    if (m_pParticles) return;
    CEntityManager* em = m_pEngine->m_pEntityManager;
    m_pParticles = new CParticleEntity;
    m_pParticles->SetParent(this);
    m_pParticles->SetPos(float(m_nCol) * m_fSize, float(m_nRow) * m_fSize);
    m_pParticles->OnMoved();
    m_pParticles->SetDepth(50.0f);
    m_pParticles->Load("data\\Particle\\trail01r.psi", "Part03");
    m_pParticles->Fire(0.0f);
    m_pParticles->Update(0.01f);
    em->Add(m_pParticles);
    m_pMover = new CTMovEffector;
    m_pMover->SetParent(m_pParticles);
    em->Add(m_pMover);
}

void CPathTrail::Update(float) {
    if (!m_pParent || !m_pMover || !m_pParticles) return;
    if (!m_pMover->m_bMoving && !m_bStopped) {
        CMatch3Field* board = dynamic_cast<CMatch3Field*>(m_pParent);
        CCellEntity* cell = board ? board->GetCell(m_nCol, m_nRow) : nullptr;
        // A parent that is no match-3 board, or a square without a cell, gives 0 and ends the
        // trail.
        char letter = cell ? cell->m_cPath : 0;
        // On a path that closes a circle the trail ends after visiting every cell once.
        if (board && m_nSteps >= board->Cols() * board->Rows()) letter = 0;
        int col = m_nCol, row = m_nRow;
        switch (letter) {
        case 'L': --col; break;
        case 'R': ++col; break;
        case 'U': --row; break;
        case 'D': ++row; break;
        default: letter = 0; break;
        }
        if (letter) {
            m_pMover->m_fTargetX = float(col) * m_fSize;
            m_pMover->m_fTargetY = float(row) * m_fSize;
            m_pMover->m_fSpeed = 300.0f;
            m_pMover->m_bMoving = 1;
            // The position moves on at departure, so when the mover comes to rest the next letter
            // is read from the cell just reached.
            m_nCol = col;
            m_nRow = row;
            ++m_nSteps;
            return;
        }
        if (m_pParticles->m_pSystem) m_pParticles->m_pSystem->Stop(false);
        m_bStopped = true;
    }
    // This also runs in frames where the mover is still travelling, so a trail with no particles
    // alive ends in mid-step as well.
    if (!m_pParticles->m_pSystem || m_pParticles->m_pSystem->GetParticlesAlive() == 0) Kill();
}

}  // namespace CORVFramework
