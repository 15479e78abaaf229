/*
 * Runs the pieces on the board: each entity owns up to three animations (appear, move, vanish) and
 * turns their ends into reports to its listener. Methods such as MoveStep, Hit and Die only start
 * an animation; Update polls it, clears its pointer and then reports, while FinishAnimations does
 * the same early for one that is nearly over. A non-null pointer therefore means "busy", and
 * IsIdle rests on that. Reports can re-enter the item or kill it, so m_bDead is tested again after
 * them. The derived classes add a wobble, chains, a chest picture and a walking crab on top of
 * this cycle.
 */
#include "match3/Match3Items.h"

#include <cstdlib>
#include "framework/AnimEntity.h"
#include "framework/AudioManager.h"
#include "match3/BoardAnim.h"
#include "framework/Effectors.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {
const float kPi = 3.14159265358979f;

void PlayBoardSound(CEngine* engine, const char* name)
{
    if (engine && engine->m_pAudioManager)
        engine->m_pAudioManager->PlaySound(name);
}

// Without an engine the result is simply lo, so callers get a usable value: FlyTo then always
// takes 0.2 s and a turn of -4.
float RandomFloat(CEngine* engine, float lo, float hi)
{
    if (engine && engine->m_pHGE)
        return engine->m_pHGE->Random_Float(lo, hi);
    return lo;
}

// A one-shot burst at a screen point above the board, gone after a second.
void Burst(float x, float y, const char* sprite)
{
    CParticleEntity* p = new CParticleEntity;
    p->SetPos(x, y);
    p->SetLayer(20.0f);
    p->Load("data\\Particle\\piece_expl.psi", sprite);
    p->Fire(0);
    board::AddToManager(p);
    // The limiter is a child of the burst and is registered as an entity of its own; its 1.0 is
    // the burst's lifetime in seconds.
    CMortalEffector* mortal = new CMortalEffector(1.0f);
    mortal->SetParent(p);
    board::AddToManager(mortal);
}

// An animation counts as nearly done past 95 % of its duration, or when it has none.
bool NearlyDone(const CAnimationEffector* a)
{
    // Null gives false, so a caller may use the pointer inside its branch without another test. A
    // normal 0.2 s step qualifies once m_fTime passes 0.19.
    return a && (a->m_fDuration == 0 || a->m_fTime > 0.95f * a->m_fDuration);
}
}  // namespace

// ---------------------------------------------------------------------------
// CItemEntity

CItemEntity::CItemEntity(CItemListener* listener, int col, int row, int kind, const std::string& sprite)
    : m_pListener(listener), m_pSprite(nullptr), m_fSize(50.0f), m_bHighlighted(0), m_bMatched(0), m_bFlying(0),
      m_fStepTime(0.2f), m_pAppear(nullptr), m_pVanish(nullptr), m_pMove(nullptr), m_nKind(kind), m_nCol(col),
      m_nRow(row)
{
    // Positions are relative to the parent, one cell being m_fSize wide and high: column 3, row 2
    // lands at (150, 100).
    SetPos(col * m_fSize, row * m_fSize);
    if (!sprite.empty()) {
        m_pSprite = new CSpriteEntity;
        m_pSprite->SetParent(this);
        m_pSprite->SetDepth(-0.5f);
        m_pSprite->SetSprite(sprite, 0, 0, 64, 64);
        board::AddToManager(m_pSprite);
    }
    // The item stays invisible until StartAppear calls Show, so a board can be filled first and
    // revealed later.
    m_bHidden = 1;
}

CItemEntity::~CItemEntity() {}

// Takes the pointer by reference because the member itself must become null: IsIdle, MoveStep and
// StartAppear read null as "not running". No report is made here; that is left to the caller.
void CItemEntity::DropAnimation(CAnimationEffector*& anim)
{
    if (anim)
        anim->Kill();
    anim = nullptr;
}

void CItemEntity::EndVanish()
{
    DropAnimation(m_pVanish);
    // Dead before the reports: whatever the board does in them, this item
    // takes no further hit, step or animation, and reports nothing again.
    m_bDead = 1;
    // The flag is cleared before the call, and the collection is reported ahead of the removal,
    // while the board still holds the item's position. FlyTo does not set the flag itself, so a
    // flight started without Hit ends with the removal report alone.
    if (m_bFlying) {
        m_bFlying = 0;
        if (m_pListener)
            m_pListener->OnItemCollected(m_nKind);
    }
    if (m_pListener)
        m_pListener->OnItemRemoved(m_nCol, m_nRow);
}

void CItemEntity::Update(float dt)
{
    (void)dt;
    // A killed item (board closed, reshuffled) reports nothing any more.
    if (m_bDead)
        return;
    if (board::IsOver(m_pMove)) {
        // The pointer is cleared before the report, so a listener that asks IsIdle or calls
        // MoveStep from inside OnItemMoved finds the move slot free.
        DropAnimation(m_pMove);
        if (m_pListener)
            m_pListener->OnItemMoved(m_nCol, m_nRow);
        // The listener may have killed this item during the report; going on would send reports
        // for a piece the board has given up.
        if (m_bDead)
            return;
        OnMoveFinished();
    }
    if (board::IsOver(m_pAppear)) {
        DropAnimation(m_pAppear);
        if (m_pListener)
            m_pListener->OnItemAppeared(m_nCol, m_nRow);
        if (m_bDead)
            return;
    }
    if (board::IsOver(m_pVanish))
        EndVanish();
}

void CItemEntity::FinishAnimations()
{
    // The reports below may come back here through the board (neighbours
    // settling each other): every pointer is read again after each one.
    if (m_bDead)
        return;
    if (NearlyDone(m_pMove)) {
        OnMoveFinished();
        if (m_pMove) {
            // The end pose must be applied before the effector is dropped, otherwise the item
            // would stay a little short of its cell.
            m_pMove->SetToEnd();
            DropAnimation(m_pMove);
            if (m_pListener)
                m_pListener->OnItemMoved(m_nCol, m_nRow);
        }
        if (m_bDead)
            return;
    }
    if (NearlyDone(m_pAppear)) {
        m_pAppear->SetToEnd();
        DropAnimation(m_pAppear);
        if (m_pListener)
            m_pListener->OnItemAppeared(m_nCol, m_nRow);
        if (m_bDead)
            return;
    }
    if (NearlyDone(m_pVanish)) {
        m_pVanish->SetToEnd();
        EndVanish();
    }
}

void CItemEntity::StartAppear(float delay)
{
    // A second call while the first appearance still runs is ignored, so its delay does not
    // restart.
    if (m_pAppear || m_bDead)
        return;
    m_pAppear = board::StartAppearAnimation(this, delay);
    Show();
}

// Moves the logical position at once and lets the picture follow: m_nCol and m_nRow already name
// the new cell while the animation runs, and OnItemMoved later reports that cell. Nothing here
// checks the board's edges or whether the target is free, so the caller must. A call during a
// running step is ignored.
void CItemEntity::MoveStep(char dir)
{
    if (m_pMove || m_bDead)
        return;
    CAnimationEffector* a = board::NewAnimation(this);
    // The start keys must be set before the switch, which changes the column and row they are
    // computed from.
    a->AddKey(TRACK_X, 0, m_nCol * m_fSize);
    a->AddKey(TRACK_Y, 0, m_nRow * m_fSize);
    float f = 1.0f;
    switch (dir) {
    case 'D': ++m_nRow; break;
    case 'U': --m_nRow; break;
    case 'L': --m_nCol; break;
    case 'R': ++m_nCol; break;
    // Diagonal steps take 1.2 times as long. With '<' from (3, 2) to (2, 3), x runs from 150 to
    // 100 and y from 100 to 150 in 0.24 s instead of 0.2 s.
    case '<': --m_nCol; ++m_nRow; f = 1.2f; break;
    case '>': ++m_nCol; ++m_nRow; f = 1.2f; break;
    default: break;
    }
    float t = f * m_fStepTime;
    a->AddKey(TRACK_X, t, m_nCol * m_fSize);
    a->AddKey(TRACK_Y, t, m_nRow * m_fSize);
    m_pMove = board::Start(a);
}

void CItemEntity::Hit()
{
    // A busy item ignores the hit entirely, so a tile that is still falling or appearing survives
    // it and makes no sound.
    if (IsAnimating() || m_bDead)
        return;
    float target[2] = {0, 0};
    if (m_pListener && m_pListener->GetFlyTarget(m_nKind, target)) {
        FlyTo(target);
        // The item is idle, alive and has a target at this point, so FlyTo has certainly started
        // the flight; the flag makes EndVanish report the collection.
        m_bFlying = 1;
    } else {
        Die();
    }
    PlayBoardSound(m_pEngine, "ItemDes");
}

// Unlike Hit, this works on a busy item: a running appearance or move is cut off without its
// report. A death or flight already under way is left to finish. The removal is reported by
// EndVanish when the animation is over.
void CItemEntity::Die()
{
    DropAnimation(m_pAppear);
    DropAnimation(m_pMove);
    if (m_pVanish || m_bDead)
        return;
    float y = m_nRow * m_fSize;
    CAnimationEffector* a = board::NewAnimation(this);
    a->AddKey(TRACK_Y, 0, y);
    // Rows grow downwards, so y - 15 is a short hop up by 0.2 s, followed by a drop to 30 below
    // the cell at 0.5 s. Fading takes the last 0.2 s.
    a->AddKey(TRACK_Y, 0.2f, y - 15);
    a->AddKey(TRACK_Y, 0.5f, y + 30);
    a->AddKey(TRACK_ANGLE, 0, 0);
    a->AddKey(TRACK_ANGLE, 0.5f, RandomFloat(m_pEngine, -4, 4));
    a->AddKey(TRACK_SCALE, 0, 1);
    a->AddKey(TRACK_SCALE, 0.5f, 0.3f);
    a->AddKey(TRACK_ALPHA, 0.3f, 1);
    a->AddKey(TRACK_ALPHA, 0.5f, 0);
    m_pVanish = board::Start(a);
    m_bMatched = 0;
}

void CItemEntity::FlyTo(const float* xy)
{
    DropAnimation(m_pAppear);
    DropAnimation(m_pMove);
    if (m_pVanish || m_bDead || !xy)
        return;
    SetLayer(14.0f);
    // The random part spreads out the arrivals of tiles hit together. With a = 0.3 the flight ends
    // at b = 1.0, and the tile stays opaque until 0.8. Since a is at least 0.2, the alpha key at a
    // + 0.5 always comes after the one at 0.3.
    float a = RandomFloat(m_pEngine, 0.2f, 0.4f);
    float b = a + 0.7f;
    float x = m_nCol * m_fSize, y = m_nRow * m_fSize;
    CAnimationEffector* anim = board::NewAnimation(this);
    anim->AddKey(TRACK_Y, 0, y);
    anim->AddKey(TRACK_Y, 0.2f, y - 15);
    anim->AddKey(TRACK_Y, b, xy[1]);
    // The first x key sits at 0.2 s, the top of the hop, so the tile rises before it travels
    // sideways.
    anim->AddKey(TRACK_X, 0.2f, x);
    anim->AddKey(TRACK_X, b, xy[0]);
    anim->AddKey(TRACK_ANGLE, 0, 0);
    anim->AddKey(TRACK_ANGLE, b, RandomFloat(m_pEngine, -4, 4));
    anim->AddKey(TRACK_SCALE, 0.3f, 1);
    anim->AddKey(TRACK_SCALE, b, 0.2f);
    anim->AddKey(TRACK_ALPHA, 0.3f, 1);
    anim->AddKey(TRACK_ALPHA, a + 0.5f, 1);
    anim->AddKey(TRACK_ALPHA, b, 0);
    m_pVanish = board::Start(anim);
    m_bMatched = 0;
}

// ---------------------------------------------------------------------------
// CCasualItem

CCasualItem::CCasualItem(CItemListener* listener, int col, int row, int kind, const std::string& sprite)
    : CItemEntity(listener, col, row, kind, sprite), m_pShaker(nullptr)
{
    if (m_pSprite) {
        m_pShaker = new CShakeEffector;
        // The shaker hangs on the sprite, not on the item: the wobble shifts the picture while the
        // move and death animations drive the item's own position. It is started and paused at
        // once so that Highlight has only to resume it.
        m_pShaker->SetParent(m_pSprite);
        m_pShaker->Start(2, 2, 30);
        m_pShaker->m_bDecay = 1;
        m_pShaker->m_fDecayRate = 100.0f;
        m_pShaker->Pause();
        board::AddToManager(m_pShaker);
    }
}

void CCasualItem::Die()
{
    // The wobble is stopped first so that it does not mix with the death animation.
    // CItemEntity::Hit gets here through the virtual call.
    if (m_pShaker)
        m_pShaker->Pause();
    CItemEntity::Die();
}

void CCasualItem::Highlight(bool on)
{
    // The flag is kept even for a tile without a picture, which has no shaker to resume.
    m_bHighlighted = on ? 1 : 0;
    if (!m_pShaker)
        return;
    if (on)
        m_pShaker->Resume();
    else
        m_pShaker->Pause();
}

void CCasualItem::Shake(float speed, bool decay)
{
    if (!m_pShaker)
        return;
    m_pShaker->Start(2, 2, speed);
    m_pShaker->m_bDecay = decay ? 1 : 0;
    m_pShaker->m_fDecayRate = 100.0f;
}

// ---------------------------------------------------------------------------
// CLockItem

namespace {
CSpriteEntity* NewChain(CEntity* item, float depth, float angle)
{
    CSpriteEntity* chain = new CSpriteEntity;
    chain->SetParent(item);
    chain->SetDepth(depth);
    chain->m_fAngle = angle;
    chain->SetSprite("Chain", 0, 0, 50, 50);
    board::AddToManager(chain);
    return chain;
}
}  // namespace

// A new lock can be neither selected nor dropped; Hit lifts both bans when the last chain goes.
CLockItem::CLockItem(CItemListener* listener, int col, int row, int kind, const std::string& sprite)
    : CCasualItem(listener, col, row, kind, sprite), m_nChains(1), m_bSelectable(0), m_bCanFall(0),
      m_pChain1(nullptr), m_pChain2(nullptr)
{
    // The base constructor placed the sprite at -0.5, the depth the first chain now takes; -1.0
    // keeps the two apart.
    if (m_pSprite)
        m_pSprite->SetDepth(-1.0f);
    m_pChain1 = NewChain(this, -0.5f, 0);
}

void CLockItem::AddSecondChain()
{
    if (m_pChain2)
        return;
    // The count is set, not increased, so call this on a tile that still has its first chain. The
    // quarter turn lays the second chain across the first.
    m_nChains = 2;
    m_pChain2 = NewChain(this, 6.0f, kPi / 2);
}

int CLockItem::GetSaveKind()
{
    // Saves what is left, not what the tile began with: a double lock hit once is stored as
    // SAVE_KIND_ONE_CHAIN, and after a second hit as SAVE_KIND_TILE.
    if (m_nChains >= 2)
        return SAVE_KIND_TWO_CHAINS;
    if (m_nChains == 1)
        return SAVE_KIND_ONE_CHAIN;
    return SAVE_KIND_TILE;
}

// Takes one layer per call. A double lock loses m_pChain2 first (count 2 to 1), then m_pChain1 (1
// to 0, now selectable and able to fall), and the third hit goes to the base class. Breaking a
// chain does not require the item to be idle; the base hit does.
void CLockItem::Hit()
{
    if (m_bDead)
        return;
    if (m_nChains > 0) {
        if (m_pChain2) {
            m_pChain2->Kill();
            m_pChain2 = nullptr;
        } else {
            if (m_pChain1)
                m_pChain1->Kill();
            m_pChain1 = nullptr;
            m_bSelectable = 1;
            m_bCanFall = 1;
        }
        --m_nChains;
        PlayBoardSound(m_pEngine, "LockOpen");
        Burst(GetAbsX(), GetAbsY(), "Part09");
    } else {
        CItemEntity::Hit();
    }
    // A tile that has only lost a chain lives on, and neither Die nor FlyTo has cleared its match
    // mark, so it is cleared here.
    m_bMatched = 0;
}

// ---------------------------------------------------------------------------
// CAimItem

CAimItem::CAimItem(CItemListener* listener, int col, int row, int kind)
    : CItemEntity(listener, col, row, kind, ""), m_pChest(nullptr), m_bOpened(0)
{
    // The empty sprite name leaves m_pSprite null; the chest is a child of its own, which Open can
    // give another picture.
    m_pChest = new CSpriteEntity;
    m_pChest->SetParent(this);
    m_pChest->SetSprite("Chest", 0, 0, 64, 64);
    m_pChest->m_fScaleX = m_pChest->m_fScaleY = 1.1f;
    m_pChest->SetDepth(0.5f);
    board::AddToManager(m_pChest);
    // Two glows with opposite rotation speeds turn against each other around the chest.
    for (float turn : {0.3f, -0.3f}) {
        CSpriteEntity* glow = new CSpriteEntity;
        glow->SetParent(this);
        glow->SetSprite("Shock", 0, 0, 128, 128)->SetBlendMode(0);
        glow->SetDepth(-0.5f);
        glow->SetAlpha(0.4f);
        glow->m_fScaleX = glow->m_fScaleY = 0.8f;
        board::AddToManager(glow);
        CGlowEffector* pulse = new CGlowEffector;
        pulse->m_fPulseSpeed = 0.4f;
        pulse->m_fRotationSpeed = turn;
        pulse->SetParent(glow);
        board::AddToManager(pulse);
    }
}

void CAimItem::Open()
{
    if (m_pChest)
        m_pChest->SetSprite("ChestOpen", 0, 0, 64, 64);
    // Opening changes only the picture and this flag; the item starts no vanish and stays in its
    // cell.
    m_bOpened = 1;
    PlayBoardSound(m_pEngine, "ChestOpn");
}

// ---------------------------------------------------------------------------
// CCrabItem

CCrabItem::CCrabItem(CItemListener* listener, int col, int row)
    : CItemEntity(listener, col, row, ITEM_KIND_CRAB, ""), m_pWalk(nullptr), m_pIdleTimer(nullptr)
{
    // A crab step takes three times as long as a tile's 0.2 s.
    m_fStepTime = 0.6f;
    m_pWalk = new CAnimEntity;
    m_pWalk->SetParent(this);
    m_pWalk->SetAnimation("CrabWalk", 8, 28.0f, 0, 0, 74, 74);
    board::AddToManager(m_pWalk);
    m_pIdleTimer = new CTimer(1, this);
    m_pIdleTimer->SetParent(this);
    m_pIdleTimer->m_nFlags = TIMELINE_LOOP;
    // Event 101 starts a fidget after five seconds of rest, and 102 stops it one second later; the
    // loop flag repeats the pair while the crab stands still.
    m_pIdleTimer->AddEvent(101, 5.0f);
    m_pIdleTimer->AddEvent(102, 6.0f);
    m_pIdleTimer->Resume();
    board::AddToManager(m_pIdleTimer);
}

void CCrabItem::MoveStep(char dir)
{
    if (m_bDead)
        return;
    if (!m_pMove)
        CItemEntity::MoveStep(dir);
    if (m_pWalk) {
        if (hgeAnimation* walk = m_pWalk->SetAnimation("CrabWalk", 8, 24.0f, 0, 0, 74, 74))
            walk->Play();
    }
    PlayBoardSound(m_pEngine, "CrabWlk");
    // The idle timer must rest while the crab walks, or event 101 would replace the walk animation
    // in mid-step.
    if (m_pIdleTimer)
        m_pIdleTimer->Pause();
}

void CCrabItem::OnMoveFinished()
{
    if (m_pWalk && m_pWalk->m_pAnimation)
        m_pWalk->m_pAnimation->Stop();
    // Rewinding the time and the event index gives each rest its full five seconds before the
    // first fidget.
    if (m_pIdleTimer) {
        m_pIdleTimer->m_nNextEvent = 0;
        m_pIdleTimer->m_fTime = 0;
        m_pIdleTimer->Resume();
    }
}

void CCrabItem::OnTimer(int timerId, int eventId)
{
    if (timerId != 1 || !m_pWalk)
        return;
    if (eventId == 102) {
        if (m_pWalk->m_pAnimation)
            m_pWalk->m_pAnimation->Stop();
        return;
    }
    if (eventId != 101)
        return;
    struct SIdle {
        const char* anim;
        int frames;
        float fps;
        const char* sound;
    };
    // Sixteen frames at 16 per second fill exactly the second between events 101 and 102.
    // CrabSwear is listed twice with different sounds, so it comes up in two of six draws. The 6
    // in the draw below must match the table's size.
    static const SIdle kIdle[6] = {
        {"CrabScratch", 16, 16.0f, "CrabSth"}, {"CrabBlink", 8, 24.0f, "CrabBlnk"},
        {"CrabLook", 16, 16.0f, "CrabLook"},   {"CrabSwear", 8, 24.0f, "CrabVc1"},
        {"CrabSwear", 8, 24.0f, "CrabVc2"},    {"CrabSigh", 16, 16.0f, "CrabVc3"},
    };
    const SIdle& idle = kIdle[std::rand() % 6];
    if (hgeAnimation* a = m_pWalk->SetAnimation(idle.anim, idle.frames, idle.fps, 0, 0, 74, 74))
        a->Play();
    PlayBoardSound(m_pEngine, idle.sound);
}

}  // namespace CORVFramework
