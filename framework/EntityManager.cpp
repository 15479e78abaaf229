#include "framework/EntityManager.h"

#include <algorithm>
#include <cmath>
#include "framework/Entity.h"
#include "framework/ScreenEntity.h"

namespace CORVFramework {

namespace {

inline float OrderKey(float v)
{
    return std::isnan(v) ? 0.0f : v;
}

}  // namespace

bool CompareEntityOrder(CEntity* a, CEntity* b)
{
    float la = OrderKey(a->GetEffectiveLayer()), lb = OrderKey(b->GetEffectiveLayer());
    if (la != lb)
        return la < lb;
    return OrderKey(a->GetAbsDepth()) < OrderKey(b->GetAbsDepth());
}

CEntityManager::CEntityManager() : m_bResort(0)
{
    m_Entities.reserve(1024);
    m_Pending.reserve(1024);
}

CEntityManager::~CEntityManager()
{
    m_Screens.clear();
    // A destructor may kill others (they are only marked) or add new ones
    // (they land in m_Pending): take each list over before deleting from it,
    // and go on until both stay empty, so nothing is deleted twice or missed.
    while (!m_Entities.empty() || !m_Pending.empty()) {
        std::vector<CEntity*> batch;
        batch.swap(m_Entities);
        batch.insert(batch.end(), m_Pending.begin(), m_Pending.end());
        m_Pending.clear();
        for (CEntity*& e : batch) {
            CEntity* doomed = e;
            e = nullptr;
            delete doomed;
        }
    }
}

void CEntityManager::Add(CEntity* entity)
{
    if (!entity)
        return;
    m_Pending.push_back(entity);
    entity->OnAdded();
}

void CEntityManager::DeleteEntity(CEntity* entity)
{
    // A screen that dies while still on the stack leaves it silently.
    if (!m_Screens.empty())
        m_Screens.remove_if([entity](CScreenEntity* s) { return s == entity; });
    delete entity;
}

void CEntityManager::Update(float dt)
{
    // 1. Deletion scan: the first dead entity in vector order goes, then the
    // walk starts over, until a whole walk finds none. A walk only goes as
    // far as the first dead entry, so each restart is cheap in practice.
    for (;;) {
        size_t i = 0, n = m_Entities.size();
        while (i < n && m_Entities[i]->IsAlive())
            ++i;
        if (i == n)
            break;
        CEntity* dead = m_Entities[i];
        m_Entities.erase(m_Entities.begin() + i);
        DeleteEntity(dead);
    }

    // 2. Update everything that is allowed to run. Additions go to m_Pending,
    // so the vector keeps its size during this loop.
    for (size_t i = 0; i < m_Entities.size(); ++i) {
        CEntity* e = m_Entities[i];
        if (e->m_bUpdates && !e->IsPausedRecursive())
            e->Update(dt);
    }

    // 3. Intake.
    if (!m_Pending.empty()) {
        m_Entities.insert(m_Entities.end(), m_Pending.begin(), m_Pending.end());
        m_Pending.clear();
        m_bResort = 1;
    }
}

void CEntityManager::Sort()
{
    // The keys walk the parent chains; work each out once per entity.
    m_SortKeys.clear();
    m_SortKeys.reserve(m_Entities.size());
    for (CEntity* e : m_Entities)
        m_SortKeys.push_back({OrderKey(e->GetEffectiveLayer()), OrderKey(e->GetAbsDepth()), e});
    std::sort(m_SortKeys.begin(), m_SortKeys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return a.depth < b.depth;
    });
    for (size_t i = 0; i < m_SortKeys.size(); ++i)
        m_Entities[i] = m_SortKeys[i].entity;
    m_bResort = 0;
}

void CEntityManager::Render()
{
    if (m_bResort)
        Sort();
    for (size_t i = 0; i < m_Entities.size(); ++i) {
        CEntity* e = m_Entities[i];
        if (e->m_bRenders && !e->IsHiddenRecursive())
            e->Render();
    }
}

void CEntityManager::PushScreen(CScreenEntity* screen)
{
    if (!screen)
        return;
    if (!m_Screens.empty())
        m_Screens.back()->OnDeactivate();
    m_Screens.push_back(screen);
    screen->OnActivate();
}

void CEntityManager::RemoveScreen(CScreenEntity* screen)
{
    if (m_Screens.empty() || !screen)
        return;
    screen->OnDeactivate();
    if (m_Screens.back() == screen) {
        m_Screens.pop_back();
        if (!m_Screens.empty())
            m_Screens.back()->OnActivate();
        return;
    }
    auto it = std::find(m_Screens.begin(), m_Screens.end(), screen);
    if (it != m_Screens.end())
        m_Screens.erase(it);
}

}  // namespace CORVFramework
