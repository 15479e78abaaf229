// Node of the scene tree. Position, angle, alpha, scale, depth and layer are
// relative to the parent; the absolute values are worked out up the parent
// chain when asked for. The tree only links entities: the entity manager owns
// them. A parent does not own its children, but kills them when it dies.
#pragma once

#include <list>
#include <string>
#include "framework/CountBase.h"
#include "platform/HGE.h"

namespace CORVFramework {

class CEngine;

class CEntity : public CCountBase {
public:
    CEntity();
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Virtual operations, in this order.
    ~CEntity() override;
    virtual void Update(float dt);
    virtual void Render();
    virtual bool IsAlive();
    virtual void Hide();
    virtual void Show();
    virtual void Pause();
    virtual void Resume();
    virtual void OnActivate();    // became the top of the screen stack
    virtual void OnDeactivate();  // covered by another screen, or taken off the stack
    virtual void OnAdded();       // right after CEntityManager::Add queued it
    virtual void OnAttached();    // right after SetParent linked it
    virtual void OnMoved();       // transform changed; passed on to every child
    virtual void Kill();

    void SetPos(float x, float y);
    void SetDepth(float depth);  // both request a re-sort of the drawing order
    void SetLayer(float layer);
    void SetAlpha(float alpha);  // clamped to 0..1 (NaN gives 0)
    void SetParent(CEntity* parent);  // null does nothing: use Detach
    void Detach();
    std::string GetName() const { return m_sName; }

    float GetAbsX() const;
    float GetAbsY() const;
    float GetAbsAngle() const;
    float GetAbsAlpha() const;
    float GetAbsScaleX() const;
    float GetAbsScaleY() const;
    float GetAbsDepth() const;
    float GetEffectiveLayer() const;  // own layer, or the nearest ancestor's non-zero one
    bool IsPausedRecursive() const;
    bool IsHiddenRecursive() const;

    float m_fX, m_fY;          // relative to the parent
    float m_fDepth;            // summed up the chain; higher draws on top
    float m_fLayer;            // 0 = inherited; first drawing key
    float m_fAngle;            // radians, relative to the parent
    std::string m_sName;
    float m_fAlpha;            // 0..1, multiplied down the chain
    float m_fScaleX, m_fScaleY;
    BYTE m_bDead;
    BYTE m_bHidden;            // the whole subtree is not drawn
    BYTE m_bPaused;            // the whole subtree is not updated
    CEngine* m_pEngine;        // g_Engine at construction
    std::list<CEntity*> m_Children;  // in attach order; not owned
    BYTE m_bRenders;           // 0: never rendered by the manager
    BYTE m_bUpdates;           // 0: never updated by the manager
    CEntity* m_pParent;        // not owned; null = top level
};

}  // namespace CORVFramework
