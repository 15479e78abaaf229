// What lies in the cells of a match-3 board: ordinary tiles, chained tiles,
// the crab and the chest, and the contract through which they report to the
// board. An item is idle when none of its appear, death/flight or move
// animations runs; most board rules act on idle items only.
#pragma once

#include <string>
#include "framework/Entity.h"
#include "framework/Timer.h"

namespace CORVFramework {

class CAnimationEffector;
class CAnimEntity;
class CShakeEffector;
class CSpriteEntity;

// Item kinds besides the unit letters.
const int ITEM_KIND_CRAB = -107;
const int ITEM_KIND_CHEST = -207;

// Item kinds in a saved board.
enum {
    SAVE_KIND_TILE = 1,
    SAVE_KIND_CRAB = 2,
    SAVE_KIND_CHEST = 3,
    SAVE_KIND_ONE_CHAIN = 4,
    SAVE_KIND_TWO_CHAINS = 5,
};

// Item to board.
class CItemListener {
public:
    virtual ~CItemListener() {}
    // The appear animation has ended.
    virtual void OnItemAppeared(int col, int row) { (void)col, (void)row; }
    // A move step has ended; (col, row) is the new position.
    virtual void OnItemMoved(int col, int row) { (void)col, (void)row; }
    // The death or flight has ended: the item is dead, forget the position.
    virtual void OnItemRemoved(int col, int row) { (void)col, (void)row; }
    // Whether a hit item of this kind flies to a magic button, and where
    // (board coordinates into xy[0], xy[1]).
    virtual bool GetFlyTarget(int kind, float* xy) { (void)kind, (void)xy; return false; }
    // A flying item has arrived (just before OnItemRemoved).
    virtual void OnItemCollected(int kind) { (void)kind; }
};

class CItemEntity : public CEntity {
public:
    // kind: the unit's letter, or ITEM_KIND_CRAB / ITEM_KIND_CHEST. An empty
    // sprite name gives an item without a picture. Starts hidden.
    CItemEntity(CItemListener* listener, int col, int row, int kind, const std::string& sprite);
    ~CItemEntity() override;

    void Update(float dt) override;
    void Render() override {}

    virtual bool IsSelectable() { return true; }
    virtual bool CanFall() { return true; }
    virtual void Die();
    // Flight to a magic button at xy (board coordinates).
    virtual void FlyTo(const float* xy);
    // Matched or struck by a magic: flies to a button or dies; nothing while animating.
    virtual void Hit();
    // One cell: 'D', 'U', 'L', 'R', '<' (down-left), '>' (down-right).
    virtual void MoveStep(char dir);
    virtual void OnMoveFinished() {}
    virtual void Highlight(bool on) { (void)on; }
    virtual int GetSaveKind() = 0;
    virtual void Shake(float speed, bool decay) { (void)speed, (void)decay; }

    void StartAppear(float delay);
    // Brings every animation that is more than 95 % done (or has no duration)
    // to its end at once, with its reports.
    void FinishAnimations();
    bool IsIdle() const { return !m_pAppear && !m_pVanish && !m_pMove; }
    // Any of the move, appear, death or flight animations runs.
    bool IsAnimating() const { return !IsIdle(); }

    CItemListener* m_pListener;  // not owned
    CSpriteEntity* m_pSprite;    // child; null without a picture
    float m_fSize;
    BYTE m_bHighlighted;
    BYTE m_bMatched;
    BYTE m_bFlying;
    float m_fStepTime;           // seconds per cell
    CAnimationEffector* m_pAppear;
    CAnimationEffector* m_pVanish;  // death or flight
    CAnimationEffector* m_pMove;
    int m_nKind;
    int m_nCol, m_nRow;

protected:
    // Kills and forgets one of the three animation pointers.
    static void DropAnimation(CAnimationEffector*& anim);
    // The end of the death or flight: reports, then the item is dead.
    void EndVanish();
};

// An ordinary tile of one unit.
class CCasualItem : public CItemEntity {
public:
    CCasualItem(CItemListener* listener, int col, int row, int kind, const std::string& sprite);

    void Die() override;
    void Highlight(bool on) override;
    void Shake(float speed, bool decay) override;
    int GetSaveKind() override { return SAVE_KIND_TILE; }

    CShakeEffector* m_pShaker;  // on the item's sprite; null without a picture
};

// A tile held on its stone by one or two chains: each hit breaks one; only
// then does it fall, swap and die like an ordinary tile.
class CLockItem : public CCasualItem {
public:
    // One chain.
    CLockItem(CItemListener* listener, int col, int row, int kind, const std::string& sprite);

    bool IsSelectable() override { return m_bSelectable != 0; }
    bool CanFall() override { return m_bCanFall != 0; }
    void Hit() override;
    int GetSaveKind() override;

    void AddSecondChain();

    int m_nChains;
    BYTE m_bSelectable;
    BYTE m_bCanFall;
    CSpriteEntity* m_pChain1;
    CSpriteEntity* m_pChain2;
};

// The chest the crab must reach.
class CAimItem : public CItemEntity {
public:
    CAimItem(CItemListener* listener, int col, int row, int kind = ITEM_KIND_CHEST);

    bool IsSelectable() override { return false; }
    bool CanFall() override { return false; }
    int GetSaveKind() override { return SAVE_KIND_CHEST; }

    void Open();

    CSpriteEntity* m_pChest;
    BYTE m_bOpened;
};

// The crab: walks its path one cell at a time and fidgets while it rests.
class CCrabItem : public CItemEntity, public CTimerListener {
public:
    // The walk animation (first frame shown) and the idle timer, started.
    CCrabItem(CItemListener* listener, int col, int row);

    bool IsSelectable() override { return false; }
    bool CanFall() override { return false; }
    int GetSaveKind() override { return SAVE_KIND_CRAB; }
    void MoveStep(char dir) override;
    void OnMoveFinished() override;
    void OnTimer(int timerId, int eventId) override;

    CAnimEntity* m_pWalk;
    CTimer* m_pIdleTimer;
};

}  // namespace CORVFramework
