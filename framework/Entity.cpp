/*
 * Links entities into a tree and works out absolute values by walking from an entity up to its
 * root. Nothing is cached, so a change to a parent shows in its descendants at the next query.
 * SetParent and Detach keep both ends of a link in step, the child's m_pParent and the parent's
 * m_Children. Kill and the depth and layer setters only raise flags; the entity manager deletes
 * and sorts later.
 */
#include "framework/Entity.h"

#include <algorithm>
#include <cmath>
#include "framework/Engine.h"
#include "framework/EntityManager.h"

namespace CORVFramework {

CEntity::CEntity()
    : m_fX(0), m_fY(0), m_fDepth(0), m_fLayer(0), m_fAngle(0), m_fAlpha(1.0f), m_fScaleX(1.0f),
      m_fScaleY(1.0f), m_bDead(0), m_bHidden(0), m_bPaused(0), m_pEngine(g_Engine), m_bRenders(1),
      m_bUpdates(1), m_pParent(nullptr)
{
}

CEntity::~CEntity()
{
    // Takes this entity off its parent's list, which would otherwise keep a pointer to freed
    // memory.
    Detach();
    // The children outlive us as top-level entities and die at the next scan.
    // Take the list first: a child's Kill may detach others or attach new ones.
    std::list<CEntity*> children;
    children.swap(m_Children);
    for (CEntity* child : children) {
        // Cut before Kill, so the child can't climb to a parent that is half destroyed.
        child->m_pParent = nullptr;
        child->Kill();
    }
}

void CEntity::Update(float) {}
void CEntity::Render() {}
bool CEntity::IsAlive() { return !m_bDead; }
void CEntity::Hide() { m_bHidden = 1; }
void CEntity::Show() { m_bHidden = 0; }
void CEntity::Pause() { m_bPaused = 1; }
void CEntity::Resume() { m_bPaused = 0; }
void CEntity::OnActivate() {}
void CEntity::OnDeactivate() {}
void CEntity::OnAdded() {}
void CEntity::OnAttached() {}

void CEntity::OnMoved()
{
    // An override must not detach its entity here: that erases the list node the loop stands on.
    for (CEntity* child : m_Children)
        child->OnMoved();
}

void CEntity::Kill() { m_bDead = 1; }

// Code that writes m_fX or m_fY directly has to call OnMoved itself, as the effectors do.
void CEntity::SetPos(float x, float y)
{
    m_fX = x;
    m_fY = y;
    OnMoved();
}

static void RequestResort(CEngine* engine)
{
    // Either pointer can be null: an entity built before the engine has none, and the manager is
    // missing before Init and during shutdown.
    if (engine && engine->m_pEntityManager)
        engine->m_pEntityManager->m_bResort = 1;
}

void CEntity::SetDepth(float depth)
{
    m_fDepth = depth;
    RequestResort(m_pEngine);
}

void CEntity::SetLayer(float layer)
{
    m_fLayer = layer;
    RequestResort(m_pEngine);
}

void CEntity::SetAlpha(float alpha)
{
    if (alpha > 1.0f)
        m_fAlpha = 1.0f;
    else if (alpha >= 0.0f)
        m_fAlpha = alpha;
    else
        m_fAlpha = 0.0f;  // below 0, or not a number
}

// The new parent must not be this entity or one of its descendants, or the walks up the chain
// would never end. The local position is kept, so the entity may jump on screen.
void CEntity::SetParent(CEntity* parent)
{
    if (!parent)
        return;
    Detach();
    m_pParent = parent;
    parent->m_Children.push_back(this);
    // Called last, because the hook may read the new parent, as CGlowEffector does for its scale.
    OnAttached();
}

void CEntity::Detach()
{
    if (!m_pParent)
        return;
    auto& list = m_pParent->m_Children;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end())
        list.erase(it);
    m_pParent = nullptr;
}

float CEntity::GetAbsAngle() const
{
    float a = 0;
    for (const CEntity* e = this; e; e = e->m_pParent)
        a += e->m_fAngle;
    return a;
}

float CEntity::GetAbsX() const
{
    if (!m_pParent)
        return m_fX;
    // The parent's total angle turns the local offset; its scale plays no part. For a parent at
    // (100, 50) turned by pi/2, a child at (10, 0) ends up at (100, 60).
    float a = m_pParent->GetAbsAngle();
    return m_pParent->GetAbsX() + std::cos(a) * m_fX - std::sin(a) * m_fY;
}

float CEntity::GetAbsY() const
{
    if (!m_pParent)
        return m_fY;
    float a = m_pParent->GetAbsAngle();
    return m_pParent->GetAbsY() + std::cos(a) * m_fY + std::sin(a) * m_fX;
}

namespace {

// The product of one member over the entity and its ancestors.
float ProductUpTheChain(const CEntity* e, float CEntity::*member)
{
    // Alpha 0.5 under a parent of 0.5 gives 0.25, and a single zero in the chain gives 0.
    float v = 1.0f;
    for (; e; e = e->m_pParent)
        v *= e->*member;
    return v;
}

}  // namespace

float CEntity::GetAbsAlpha() const
{
    return ProductUpTheChain(this, &CEntity::m_fAlpha);
}

float CEntity::GetAbsScaleX() const
{
    return ProductUpTheChain(this, &CEntity::m_fScaleX);
}

float CEntity::GetAbsScaleY() const
{
    return ProductUpTheChain(this, &CEntity::m_fScaleY);
}

float CEntity::GetAbsDepth() const
{
    float v = 0;
    for (const CEntity* e = this; e; e = e->m_pParent)
        v += e->m_fDepth;
    return v;
}

float CEntity::GetEffectiveLayer() const
{
    const CEntity* e = this;
    // The nearest non-zero layer wins: 0 under 0 under 3 gives 3. If all are 0, the root's 0 is
    // returned.
    while (e->m_fLayer == 0 && e->m_pParent)
        e = e->m_pParent;
    return e->m_fLayer;
}

bool CEntity::IsPausedRecursive() const
{
    // The flags of descendants are not touched, so resuming an ancestor leaves those paused that
    // were paused themselves.
    for (const CEntity* e = this; e; e = e->m_pParent)
        if (e->m_bPaused)
            return true;
    return false;
}

bool CEntity::IsHiddenRecursive() const
{
    for (const CEntity* e = this; e; e = e->m_pParent)
        if (e->m_bHidden)
            return true;
    return false;
}

}  // namespace CORVFramework
