// The benchmarks' drawing scenes (see DrawScenes.h).
#include "scenes/DrawScenes.h"

#include <cstdio>
#include <vector>
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "framework/TextEntity.h"
#include "gamedata/GameData.h"
#include "match3/ArtefactEntity.h"
#include "match3/Match3Field.h"
#include "match3/Match3Parser.h"

using namespace CORVFramework;

namespace scenes {

namespace {

// The shared board with a plain deal: a tile of a drawn unit in every cell.
class BenchBoard final : public CMatch3Field {
public:
    // Null stands in for the second constructor argument; the board is then configured by hand in
    // BuildIdleBoard through its setters and record lists.
    BenchBoard() : CMatch3Field("BenchBoard", nullptr) {}
    int GetKind() override { return FIELD_REPLACE; }
    // Puts an item in cell after cell, row by row. AddUnitItem takes the column before the row,
    // the reverse of the loop nesting.
    void FillField() override
    {
        for (int r = 0; r < Rows(); ++r)
            for (int c = 0; c < Cols(); ++c)
                AddUnitItem(c, r, DrawUnit());
    }
    void RegisterHelpKeys() override {}
};

// The same numbers 0..1 on every run.
class FixedRandom {
public:
    // A linear congruential step on an unsigned seed, so overflow wraps by definition and gives
    // the same sequence on each run. The low 8 bits are dropped and the next 16 are scaled by
    // 65535, so both 0 and 1 can come out. From seed 12345 the first step gives 3554416254, which
    // yields 56342 / 65535, about 0.86.
    float Next()
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return float((m_nSeed >> 8) & 0xFFFF) / 65535.0f;
    }

private:
    unsigned m_nSeed = 12345;
};

const int kGroups = 20;
const int kSide = 64;
const char* kWords[] = {"Score", "Level 12", "MENU", "Corvanth", "OK", "Lives 3"};

}  // namespace

CMatch3Field* BuildIdleBoard(CEngine& eng)
{
    static const char* kUnits[] = {"UnitPearl", "UnitShell", "UnitStar",  "UnitFish",
                                   "UnitUrchin", "UnitCrystal", "UnitJelly", "UnitConch"};
    BenchBoard* b = new BenchBoard;
    b->SetPos(250, 60);
    b->m_fTimeLimit = 1e6f;
    for (int i = 0; i < 8; ++i) {
        SUnitRecord* u = new SUnitRecord;
        // The units get the codes 'A' to 'H' in the order of kUnits.
        u->code = char('A' + i);
        CopyToField(u->texture, sizeof(u->texture), kUnits[i]);
        b->m_Units.push_back(u);
    }
    SStoneRecord* stone = new SStoneRecord;
    stone->code = 'S';
    CopyToField(stone->texture, sizeof(stone->texture), "StoneSand");
    b->m_StoneKinds.push_back(stone);
    SStoneRecord* lock = new SStoneRecord;
    lock->code = 'L';
    CopyToField(lock->texture, sizeof(lock->texture), "StoneRock");
    // 'A' is also the code of the first unit record, UnitPearl.
    lock->lockKey = 'A';
    b->m_StoneKinds.push_back(lock);
    eng.m_pEntityManager->Add(b);
    b->SetBoardSize(9, 9);
    // The string is read against what was set up before it: nine rows of nine for the 9x9 size,
    // with S and L matching the codes of the two stone records. Changing the board size or a code
    // means changing this layout too.
    ApplyBoardGrid(b,
                   "000000000"
                   "00S000S00"
                   "000000000"
                   "000L0L000"
                   "000000000"
                   "00S000S00"
                   "000000000"
                   "0000L0000"
                   "000000000");
    // Cells fly in, tiles appear.
    for (int i = 0; i < 300 && !b->m_bPlaying; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);
    // Another 90 steps of 1/60, 1.5 seconds, after the wait above, which ends as soon as the board
    // is playing or after 300 steps.
    for (int i = 0; i < 90; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);
    eng.m_pEntityManager->Sort();
    return b;
}

// Needs a board that has settled, as BuildIdleBoard returns it. The totals of 20 and 50 are caps,
// and the counts really reached are printed at the end.
void StartCascade(CEngine& eng, CMatch3Field* b)
{
    // The cascade: 20 tiles dying, 50 falling, 5 collectibles flying.
    int dying = 0, falling = 0;
    for (int r = 8; r >= 0; --r)
        for (int c = 0; c < 9; ++c) {
            CItemEntity* it = b->GetItem(c, r);
            if (!it || !it->CanFall())
                continue;
            // Picks tiles on every third diagonal: in row 8, column 1 dies (sum 9) while column 0
            // (sum 8) falls. Once 20 are dying, later tiles on those diagonals go to the falling
            // branch instead.
            if (dying < 20 && (c + r) % 3 == 0) {
                it->Die();
                ++dying;
            } else if (falling < 50) {
                it->MoveStep('D');
                ++falling;
            }
        }
    for (int i = 0; i < 5; ++i)
        b->SpawnCollectible(b->GetCell(1 + 2 * i, 4), BONUS_JEWEL_1 + i);
    // Half-way through: tiles between cells, turned, shrunk and faded.
    for (int i = 0; i < 6; ++i)
        eng.m_pEntityManager->Update(1.0f / 60);
    eng.m_pEntityManager->Sort();
    std::printf("-- cascade: %d dying, %d falling, %zu collectibles in flight\n", dying, falling,
                GetGameData()->m_ArtefactEntities.size());
}

void ReleaseBoard()
{
    // The collectibles still flying belong to the game data's list only by reference.
    GetGameData()->m_ArtefactEntities.clear();
}

// The scene is the same on each run because it depends on the order of the calls to random.Next().
// An added, removed or moved call shifts the values of all that follows it, and timings then no
// longer compare with earlier ones.
void BuildFrameworkTree(CEngine& eng)
{
    FixedRandom random;
    CEntityManager& m = *eng.m_pEntityManager;
    std::vector<CEntity*> groups;
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new CEntity;
        group->m_fX = 40 + random.Next() * 720;
        group->m_fY = 40 + random.Next() * 520;
        // Layers 1 to 5 in turn, four groups in each.
        group->SetLayer(float(1 + g % 5));
        group->SetDepth(random.Next() * 10);
        m.Add(group);
        groups.push_back(group);
    }
    for (int i = 0; i < kFrameworkDrawables; ++i) {
        // Deals the drawables out in turn, so each of the 20 groups gets 100.
        CEntity* parent = groups[i % kGroups];
        CEntity* e;
        if (i % 10 == 5) {
            auto* t = new CTextEntity;
            t->SetText("Main", kWords[i % 6], false);
            e = t;
        } else {
            auto* s = new CSpriteEntity;
            s->SetSprite("Window05", 100, 100, kSide, kSide);
            // Next() is called just for the turned sprites; the others use up no number. The angle
            // is in radians, up to a full turn.
            s->m_fAngle = (i % 3 == 0) ? random.Next() * 6.2831853f : 0.0f;  // a third turned
            s->m_fAlpha = 0.5f + 0.5f * random.Next();
            e = s;
        }
        e->SetParent(parent);
        // An offset of -150 to 150 from the parent group, not a screen position.
        e->m_fX = (random.Next() - 0.5f) * 300;
        e->m_fY = (random.Next() - 0.5f) * 300;
        e->SetDepth(random.Next() * 100);
        // Picks i = 3, 20, 37 and so on, and gives them layers 1, 2, 3 in turn; i = 88 is back at
        // layer 1.
        if (i % 17 == 3)
            e->SetLayer(float(1 + (i / 17) % 5));  // some leave their group's layer
        m.Add(e);
        // Texts sit at i % 10 == 5, so the carriers here are all sprites.
        if (i % 10 == 0) {  // every tenth drawable carries an effector
            // Effectors that keep the drawn area as it is, so both sides draw the same pixels.
            CEffector* fx;
            // Cycles through the three kinds: i = 0 gets a shake, 10 an animation, 20 a move, 30 a
            // shake again.
            int kind = (i / 10) % 3;
            if (kind == 0) {
                auto* shake = new CShakeEffector;
                shake->SetParent(e);
                shake->Start(2, 2, 30);
                fx = shake;
            } else if (kind == 1) {
                auto* anim = new CAnimationEffector;
                anim->AddKey(TRACK_ALPHA, 0, 0.6f);
                anim->AddKey(TRACK_ALPHA, 1, 0.9f);
                anim->m_nFlags = TIMELINE_PINGPONG;
                // The parent has to be set before Play, which does nothing without one. Play also
                // writes the first key, so this sprite's random alpha is replaced by 0.6.
                anim->SetParent(e);
                anim->Play();
                fx = anim;
            } else {
                auto* mov = new CTMovEffector;
                mov->m_fTargetX = e->m_fX + 1000;
                mov->m_fTargetY = e->m_fY;
                mov->m_fSpeed = 0.001f;  // crawls: stays on its way the whole run
                mov->m_bMoving = 1;
                fx = mov;
            }
            // The move effector gets its parent here; the other two needed theirs before they were
            // started.
            if (!fx->m_pParent)
                fx->SetParent(e);
            m.Add(fx);
        }
    }
    // A step of zero lets the manager take in the added entities without advancing the animations.
    m.Update(0);  // intake
    m.Sort();
}

}  // namespace scenes
