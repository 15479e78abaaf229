/*
 * Runs the strikes and particle trails of the magics and ends each one when its work is done. A
 * flame steps its trail from cell to cell and strikes a tile on arrival; stars and spirals follow
 * key frames laid out once in their constructors. When a path is over the trail is told to stop,
 * and the entity kills itself once no particle is left. The star itself hits nothing:
 * LaunchProjectile hangs a separate timed strike on the target, with the star's flight time as its
 * delay.
 */
#include "match3/MagicProjectiles.h"

#include <cmath>
#include <cstdlib>
#include "framework/AnimationEffector.h"
#include "match3/BoardAnim.h"
#include "framework/Engine.h"
#include "match3/Match3Field.h"
#include "match3/Match3Items.h"
#include "framework/ParticleEntity.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

namespace {

// A null trail and a trail without a particle system both count as dead, so an owner waiting for
// its trail to fade does not wait forever.
bool TrailAlive(const CParticleEntity* trail)
{
    return trail && trail->m_pSystem && trail->m_pSystem->GetParticlesAlive() > 0;
}

void StopTrail(CParticleEntity* trail)
{
    if (trail && trail->m_pSystem)
        trail->m_pSystem->Stop();
}

// A particle trail child of `owner`, fired and run for `warmUp` seconds so
// that it already shows particles.
CParticleEntity* NewTrail(CEntity* owner, const std::string& psiFile, const std::string& sprite, float warmUp)
{
    CParticleEntity* trail = new CParticleEntity;
    trail->SetParent(owner);
    trail->SetDepth(-1.0f);
    trail->Load(psiFile, sprite);
    trail->Fire(0);
    trail->Update(warmUp);
    board::AddToManager(trail);
    return trail;
}

// Shared end of the projectile and the sweep: the trail stops once the path is
// done, and the entity goes once nothing of it is left to see.
bool PathAndTrailDone(CAnimationEffector* path, CParticleEntity* trail)
{
    // A missing path counts as finished, so an entity with no path ends when its trail does.
    const bool pathOver = !path || board::IsOver(path);
    if (trail && pathOver)
        StopTrail(trail);
    // Without a trail the end of the path is enough. With one, the particles decide alone: a trail
    // that has run dry ends the entity even if its path is still running.
    return (pathOver && !trail) || (trail && !TrailAlive(trail));
}

}  // namespace

bool IsMagicTarget(const CItemEntity* item)
{
    // Null is tested first because CFlame passes on GetItem's answer unchecked, and that is null
    // for an empty cell.
    return item && !item->m_bDead && item->IsIdle() && item->m_nKind != ITEM_KIND_CRAB &&
           item->m_nKind != ITEM_KIND_CHEST;
}

// ---------------------------------------------------------------------------
// CKillItemEffector

CKillItemEffector::CKillItemEffector(float lifetime) : m_fLifetime(lifetime), m_fAge(0) {}

void CKillItemEffector::Update(float dt)
{
    m_fAge += dt;
    // The comparison is strict, so a strike with lifetime 0 lands on the first update that has a
    // positive dt. Without a parent the age still grows, but the effector neither strikes nor
    // dies.
    if (!(m_fAge > m_fLifetime) || !m_pParent)
        return;
    // A parent that is not an item takes no hit, yet the effector still ends.
    if (CItemEntity* item = dynamic_cast<CItemEntity*>(m_pParent))
        item->Hit();
    Kill();
}

// ---------------------------------------------------------------------------
// CFlame

CFlame::CFlame(int col, int row, float cellSize, char direction)
    : m_nCol(col), m_nRow(row), m_fCellSize(cellSize), m_cDirection(direction), m_bStopped(false), m_pMover(nullptr),
      m_pTrail(nullptr)
{
}

CFlame::~CFlame() {}

void CFlame::OnAttached()
{
    // Being attached again keeps the existing trail and mover instead of making a second pair.
    if (m_pTrail)
        return;
    m_pTrail = new CParticleEntity;
    m_pTrail->SetParent(this);
    // Grid position times cell size gives the trail's start: with a cell size of 50, cell (3, 2)
    // starts at (150, 100).
    m_pTrail->SetPos(m_nCol * m_fCellSize, m_nRow * m_fCellSize);
    m_pTrail->SetDepth(18.0f);
    m_pTrail->Load("data\\Particle\\trail01r.psi", "Part02");
    m_pTrail->Fire(0);
    m_pTrail->Update(0.05f);
    board::AddToManager(m_pTrail);

    m_pMover = new CTMovEffector;
    m_pMover->m_fTargetX = 0;
    m_pMover->m_fTargetY = 0;
    m_pMover->m_fSpeed = 0;
    // The mover starts at rest, which is what makes the first Update treat the start cell as
    // reached and strike it.
    m_pMover->m_bMoving = 0;
    m_pMover->SetParent(m_pTrail);
    board::AddToManager(m_pMover);

    // Angles are in radians with y growing downwards, so 'D' is a positive quarter turn. 'R' needs
    // no turn and uses the default.
    switch (m_cDirection) {
    case 'D': m_pTrail->m_fAngle = 1.5707964f; break;
    case 'L': m_pTrail->m_fAngle = 3.1415927f; break;
    case 'U': m_pTrail->m_fAngle = -1.5707964f; break;
    default: m_pTrail->m_fAngle = 0; break;
    }
}

void CFlame::Update(float dt)
{
    (void)dt;
    if (!m_pParent)
        return;
    // Nothing is struck between two cells. If the particles run out on the way, the flame ends
    // there.
    if (m_pMover && m_pMover->m_bMoving) {
        if (!TrailAlive(m_pTrail))
            Kill();
        return;
    }
    // The cell (m_nCol, m_nRow) is reached: strike, then on to the next one.
    CMatch3Field* field = dynamic_cast<CMatch3Field*>(m_pParent);
    // Under a parent that is not a board no tile is struck and goOn below is false, so the flame
    // stops where it is.
    if (field) {
        CItemEntity* item = field->GetItem(m_nCol, m_nRow);
        if (IsMagicTarget(item))
            item->Hit();
    }
    int col = m_nCol, row = m_nRow;
    switch (m_cDirection) {
    case 'L': --col; break;
    case 'R': ++col; break;
    case 'U': --row; break;
    case 'D': ++row; break;
    default: break;
    }
    // GetCell is null both past the edge and on a hole, so one test covers both ends of the run.
    // An unknown direction letter leaves the position unchanged and also stops here, after the
    // start cell.
    const bool goOn = field && (col != m_nCol || row != m_nRow) && field->GetCell(col, row);
    if (goOn && m_pMover) {
        m_pMover->m_fTargetX = col * m_fCellSize;
        m_pMover->m_fTargetY = row * m_fCellSize;
        m_pMover->m_fSpeed = 300.0f;
        m_pMover->m_bMoving = 1;
        // The position advances as the trail sets off, so during the move it names the cell being
        // approached. That cell is struck by the first Update that finds the mover at rest again.
        m_nCol = col;
        m_nRow = row;
        return;
    }
    StopTrail(m_pTrail);
    // Hides the flame's picture at once while the particles already in the air fade out.
    m_bStopped = true;
    if (!TrailAlive(m_pTrail))
        Kill();
}

void CFlame::Render()
{
    if (m_bStopped || !m_pTrail || !m_pEngine || !m_pEngine->m_pResourceManager)
        return;
    hgeSprite* sprite = m_pEngine->m_pResourceManager->GetSprite("Flame");
    if (!sprite)
        return;
    sprite->SetColor(board::WhiteAlpha(255.0f, GetAbsAlpha()));
    // The picture is drawn at the trail's place, because the flame entity itself does not move.
    RenderScaled(sprite, m_pTrail->GetAbsX(), m_pTrail->GetAbsY(), m_pTrail->GetAbsAngle(), m_pTrail->GetAbsScaleX(),
                 m_pTrail->GetAbsScaleY());
}

// ---------------------------------------------------------------------------
// CParabolaEntity

CParabolaEntity::CParabolaEntity(const float* from, const float* to)
    : m_fFlightTime(0), m_pTrail(nullptr), m_pPath(nullptr)
{
    SetLayer(15.0f);
    SetDepth(float(std::rand() % 5));
    // Only the distance matters here: the path runs along the local x axis and the holder's angle
    // points it at the target. For a length of 400, k is 4, the bow is 40 at the quarters and
    // about 56.6 in the middle, and the flight takes 1.2 s with keys 0.3 s apart.
    const float dx = to[0] - from[0], dy = to[1] - from[1];
    const float length = std::sqrt(dx * dx + dy * dy);
    const float k = 0.01f * length;
    // Picks at random the side of the straight line on which the star bows out.
    const float side = (std::rand() % 2 == 0) ? -1.0f : 1.0f;
    const float bow1 = side * k * std::sqrt(length / 4);
    const float bow2 = side * k * std::sqrt(length / 2);
    const float points[5][2] = {
        {0, 0}, {length / 4, bow1}, {length / 2, bow2}, {3 * length / 4, bow1}, {length, 0},
    };
    m_fFlightTime = 0.003f * length;
    CAnimationEffector* path = board::NewAnimation(this);
    for (int i = 0; i < 5; ++i) {
        const float t = i * m_fFlightTime / 4;
        path->AddKey(TRACK_X, t, points[i][0]);
        path->AddKey(TRACK_Y, t, points[i][1]);
    }
    m_pPath = board::Start(path);
}

CParabolaEntity::~CParabolaEntity() {}

void CParabolaEntity::SetTrail(const std::string& psiFile, const std::string& sprite)
{
    if (m_pTrail)
        m_pTrail->Kill();
    m_pTrail = NewTrail(this, psiFile, sprite, 1.0f);
}

void CParabolaEntity::Update(float dt)
{
    (void)dt;
    if (!PathAndTrailDone(m_pPath, m_pTrail))
        return;
    // The holder exists just to place and turn this star, so it is killed along with it.
    Kill();
    if (m_pParent)
        m_pParent->Kill();
}

// ---------------------------------------------------------------------------
// CSpiralEntity

CSpiralEntity::CSpiralEntity(float duration, const std::vector<CEntity*>& targets)
    : m_pTrail(nullptr), m_pPath(nullptr)
{
    SetLayer(15.0f);
    SetDepth(float(std::rand() % 5));
    CAnimationEffector* path = board::NewAnimation(this);
    const size_t n = targets.size();
    for (size_t i = 0; i < n; ++i) {
        if (!targets[i])
            continue;
        // With 3 targets and a duration of 2 s the keys lie at 0, 0.5 and 1 s. A null target gets
        // no key but keeps its time slot, so the others are not shifted.
        const float t = float(i) * duration / float(n + 1);
        // Positions are copied now; a target that moves later is not followed. They are relative
        // to the targets' parent, so the sweep has to share that parent.
        path->AddKey(TRACK_X, t, targets[i]->m_fX);
        path->AddKey(TRACK_Y, t, targets[i]->m_fY);
    }
    m_pPath = board::Start(path);
}

CSpiralEntity::~CSpiralEntity() {}

void CSpiralEntity::SetTrail(const std::string& psiFile, const std::string& sprite)
{
    if (m_pTrail)
        m_pTrail->Kill();
    m_pTrail = NewTrail(this, psiFile, sprite, 1.0f);
}

void CSpiralEntity::Update(float dt)
{
    (void)dt;
    if (PathAndTrailDone(m_pPath, m_pTrail))
        Kill();
}

// ---------------------------------------------------------------------------
// The star's projectile

void CMatch3Field::LaunchProjectile(CItemEntity* from, CItemEntity* to)
{
    if (!from || !to)
        return;
    const float sx = from->m_fX, sy = from->m_fY;
    const float tx = to->m_fX, ty = to->m_fY;
    const float dx = tx - sx, dy = ty - sy;
    float f;
    // Finds the angle that turns the local x axis towards the target; a level throw is handled
    // apart to avoid dividing by zero. For a target straight below, a is 0 and f is -1.57, so the
    // holder's angle becomes +1.57, a quarter turn downwards.
    if (dy != 0) {
        const float a = std::atan(dx / dy);
        f = ty > sy ? a - 1.57f : a + 1.57f;
    } else {
        f = sx >= tx ? 3.14f : 0.0f;
    }
    CEntity* holder = new CEntity;
    holder->SetParent(this);
    holder->m_fAngle = -f;
    holder->SetPos(sx, sy);
    board::AddToManager(holder);

    const float start[2] = {sx, sy}, end[2] = {tx, ty};
    CParabolaEntity* star = new CParabolaEntity(start, end);
    star->SetParent(holder);
    star->SetTrail("data\\Particle\\trail01b.psi", "Part03");
    board::AddToManager(star);

    // The delay is read from the star, whose constructor has worked it out, so the hit falls at
    // the end of the flight. As a child of the target, the strike does not depend on the star
    // staying alive.
    CKillItemEffector* strike = new CKillItemEffector(star->m_fFlightTime);
    strike->SetParent(to);
    board::AddToManager(strike);
}

}  // namespace CORVFramework
