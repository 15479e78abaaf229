// What the eight magics do to the board. Tiles are struck with
// CItemEntity::Hit (so they die or fly to a button like matched ones, and a
// chained tile loses a chain); only the harp takes tiles away directly. No
// score is given for what a magic destroys.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "match3/BoardAnim.h"
#include "framework/Effectors.h"
#include "match3/MagicEntity.h"
#include "match3/MagicProjectiles.h"
#include "match3/Match3Field.h"
#include "framework/ParticleEntity.h"
#include "match3/ReplaceField.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// Silent when the effect runs without an engine or an audio manager, so a magic still does its
// work on a board that has no sound.
void PlayMagicSound(CEngine* engine, const char* name)
{
    if (engine && engine->m_pAudioManager)
        engine->m_pAudioManager->PlaySound(name);
}

// Turns a button's name back into its MAGIC_ index by searching the g_Magics table in order. A
// name that is not there gives -1, which ApplyMagic treats like a press on a bad tile: the charge
// is refunded.
int MagicIndexOf(const std::string& name)
{
    for (int i = 0; i < MAGIC_COUNT; ++i)
        if (name == g_Magics[i].name)
            return i;
    return -1;
}

// These five act on or around the pressed cell and need a magic target there. Clock, meteor and
// harp are fired from the bar with cell (0, 0), so whatever lies in that corner must not stop
// them.
bool NeedsPressedItem(int magic)
{
    return magic == MAGIC_HAMMER || magic == MAGIC_SNOWFLAKE || magic == MAGIC_FOUR || magic == MAGIC_STAR ||
           magic == MAGIC_TRIDENT;
}

// The strike is an effector hung under the tile, so the caller returns at once and several strikes
// with different delays can run side by side while the visuals play.
void StrikeLater(CItemEntity* item, float seconds)
{
    CKillItemEffector* strike = new CKillItemEffector(seconds);
    strike->SetParent(item);
    board::AddToManager(strike);
}

// The sprite comes back without being handed to the entity manager, so the caller can place it
// first and must then add it. Pass no parent for an effect positioned on the screen rather than
// relative to a tile or the board. Blend mode 0 is additive in HGE, which makes glows and waves
// brighten what is behind them.
CSpriteEntity* NewEffectSprite(CEntity* parent, const char* texture, float w, float h, bool additive)
{
    CSpriteEntity* s = new CSpriteEntity;
    if (parent)
        s->SetParent(parent);
    hgeSprite* sprite = s->SetSprite(texture, 0, 0, w, h);
    if (additive)
        sprite->SetBlendMode(0);
    return s;
}

// The effects below end their animation at a known time but do not remove themselves, so this
// timer does it. Give it at least the time of the last key, or the effect is cut short.
void DieAfter(CEntity* e, float seconds)
{
    CMortalEffector* mortal = new CMortalEffector(seconds);
    mortal->SetParent(e);
    board::AddToManager(mortal);
}

// Returns the system loaded but neither fired nor registered: the caller still has to position it,
// call Fire and add it to the manager.
CParticleEntity* NewParticles(CEntity* parent, const char* psiFile, const char* sprite)
{
    CParticleEntity* p = new CParticleEntity;
    if (parent)
        p->SetParent(parent);
    p->Load(psiFile, sprite);
    return p;
}

// Every magic target of the board, rows from the top, columns from the left.
std::vector<CItemEntity*> MagicTargets(CMatch3Field* field)
{
    // The result is a snapshot of pointers taken before any tile is touched, so a magic can
    // replace or strike tiles while going through it without disturbing the scan of the board.
    std::vector<CItemEntity*> out;
    for (int row = 0; row < field->Rows(); ++row)
        for (int col = 0; col < field->Cols(); ++col) {
            CItemEntity* item = field->GetItem(col, row);
            if (IsMagicTarget(item))
                out.push_back(item);
        }
    return out;
}

// --- the eight magics -------------------------------------------------------

void Hammer(CItemEntity* item)
{
    // The strike falls at 0.3 s, the moment the flash has shrunk from scale 8 to nothing on the
    // tile. Change the two times together.
    StrikeLater(item, 0.3f);
    CSpriteEntity* flash = NewEffectSprite(item, "Shock", 128, 128, true);
    flash->SetDepth(10.0f);
    flash->SetAlpha(1.0f);
    board::AddToManager(flash);
    CAnimationEffector* anim = board::NewAnimation(flash);
    anim->AddKey(TRACK_ALPHA, 0, 0);
    anim->AddKey(TRACK_SCALE, 0, 8.0f);
    anim->AddKey(TRACK_ALPHA, 0.2f, 1.0f);
    anim->AddKey(TRACK_SCALE, 0.3f, 0);
    board::Start(anim);
    // The sprite outlives its last key by 0.2 s; its scale is already 0 then, so nothing shows.
    DieAfter(flash, 0.5f);
}

void Clock(CMatch3Field* field)
{
    // Takes 50 off the elapsed time, but not below zero: 120 becomes 70, while 30 becomes 0 rather
    // than -20.
    field->m_fElapsed = field->m_fElapsed <= 50.0f ? 0.0f : field->m_fElapsed - 50.0f;

    // The wave and the sparkles have no parent, so (50, 338) is a fixed place on the screen and
    // does not move with the board.
    CSpriteEntity* wave = NewEffectSprite(nullptr, "Blastwave", 128, 128, true);
    wave->SetPos(50, 338);
    wave->SetLayer(15.0f);
    board::AddToManager(wave);
    CAnimationEffector* anim = board::NewAnimation(wave);
    anim->AddKey(TRACK_ALPHA, 0, 0);
    anim->AddKey(TRACK_SCALE, 0, 3.5f);
    anim->AddKey(TRACK_ALPHA, 0.1f, 0.8f);
    anim->AddKey(TRACK_ALPHA, 0.3f, 0);
    anim->AddKey(TRACK_SCALE, 0.3f, 0.7f);
    board::Start(anim);
    DieAfter(wave, 0.3f);

    CParticleEntity* sparkles = NewParticles(nullptr, "data\\Particle\\mapbonus.psi", "Part03");
    sparkles->SetPos(50, 338);
    sparkles->SetLayer(15.0f);
    sparkles->Fire(0.3f);
    board::AddToManager(sparkles);
    DieAfter(sparkles, 2.0f);
}

void Meteor(CMatch3Field* field)
{
    // Picks up to five different tiles at random and drops a meteor on each.
    std::vector<CItemEntity*> candidates = MagicTargets(field);
    for (int n = 0; n < 5 && !candidates.empty(); ++n) {
        // Drawing without replacement: the chosen tile leaves the list, so no tile is hit twice.
        // With three targets on the board the loop ends after three meteors, and the empty check
        // also keeps the modulo from dividing by zero.
        const size_t pick = size_t(std::rand()) % candidates.size();
        CItemEntity* item = candidates[pick];
        candidates.erase(candidates.begin() + long(pick));

        // The meteor is a child of its tile, so the X and Y keys are offsets from it: it starts 50
        // to the right and 250 above, and reaches offset (0, 0) at 0.6 s.
        CSpriteEntity* meteor = NewEffectSprite(item, "Meteorite", 32, 32, false);
        meteor->SetDepth(15.0f);
        board::AddToManager(meteor);
        CAnimationEffector* fall = board::NewAnimation(meteor);
        // The timeline is a looping one; DieAfter removes the meteor at 0.6 s, the time of its
        // last keys, so it is not meant to fall again.
        fall->m_nFlags = TIMELINE_LOOP;
        fall->AddKey(TRACK_X, 0, 50.0f);
        fall->AddKey(TRACK_Y, 0, -250.0f);
        fall->AddKey(TRACK_ALPHA, 0, 0);
        fall->AddKey(TRACK_ALPHA, 0.2f, 1.0f);
        fall->AddKey(TRACK_ALPHA, 0.5f, 1.0f);
        fall->AddKey(TRACK_ALPHA, 0.6f, 0);
        fall->AddKey(TRACK_X, 0.6f, 0);
        fall->AddKey(TRACK_Y, 0.6f, 0);
        board::Start(fall);
        DieAfter(meteor, 0.6f);

        // Struck 0.2 s after the meteor lands, which leaves time for the impact to be seen on the
        // tile.
        StrikeLater(item, 0.8f);

        // Hung under the meteor rather than the tile, so that it follows the fall; the negative
        // depth sets it apart from the meteor's own drawing order.
        CParticleEntity* trail = NewParticles(meteor, "data\\Particle\\trail01b.psi", "Part02");
        trail->SetDepth(-1.0f);
        trail->Fire(0);
        board::AddToManager(trail);

        CParticleEntity* impact = NewParticles(item, "data\\Particle\\piece_expl.psi", "Part11");
        impact->Fire(0.6f);
        board::AddToManager(impact);
        // Gone with the tile as a rule; a tile that shrugs the strike off
        // does not keep it.
        DieAfter(impact, 2.0f);
    }
}

// Swaps the board's free tiles for freshly drawn ones, working outward from the harp button.
void Harp(CMatch3Field* field, CMagicEntity* button)
{
    struct SHarpTarget {
        CItemEntity* item;
        float distance;
    };
    std::vector<SHarpTarget> targets;
    for (CItemEntity* item : MagicTargets(field)) {
        // A tile in a cell with a stone is left where it is and is not replaced.
        if (field->GetStone(item->m_nCol, item->m_nRow))
            continue;
        // Tiles and buttons are both children of the board, so their local positions can be
        // subtracted directly.
        const float dx = item->m_fX - button->m_fX, dy = item->m_fY - button->m_fY;
        targets.push_back({item, std::sqrt(dx * dx + dy * dy)});
    }
    // Nearest first, which is also the order units are drawn in; if the draw gives out, the tiles
    // far from the button are the ones that stay. The stable sort keeps equally distant tiles in
    // board order.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const SHarpTarget& a, const SHarpTarget& b) { return a.distance < b.distance; });

    // Null on a board that is not a CReplaceField; such a board has no swap record to clear.
    CReplaceField* swapBoard = dynamic_cast<CReplaceField*>(field);
    for (const SHarpTarget& t : targets) {
        // No unit to draw from: the old tile stays.
        const SUnitRecord* unit = field->DrawUnit();
        // The unit is drawn before the old tile is killed, so stopping here cannot leave a hole in
        // the board.
        if (!unit)
            break;
        // The cell is copied out before the tile is killed, because the new tile has to take the
        // same place.
        const int col = t.item->m_nCol, row = t.item->m_nRow;
        t.item->Kill();
        *field->m_Items.At(col, row) = nullptr;
        // The swap being played names this cell: its tile is gone, so there
        // is nothing to swap back.
        if (swapBoard && ((col == swapBoard->m_nSwapCol1 && row == swapBoard->m_nSwapRow1) ||
                          (col == swapBoard->m_nSwapCol2 && row == swapBoard->m_nSwapRow2)))
            swapBoard->ClearSwapRecord();

        CCasualItem* fresh = new CCasualItem(field, col, row, unit->code, UnitTexture(*unit));
        fresh->SetParent(field);
        fresh->SetDepth(20.0f);
        *field->m_Items.At(col, row) = fresh;
        board::AddToManager(fresh);
        // The value grows with the distance from the button, 0.5 for a tile 300 away, so the
        // replacement spreads outward along with the wave.
        fresh->StartAppear(t.distance / 600.0f);
    }

    CSpriteEntity* wave = NewEffectSprite(field, "Blastwave", 128, 128, true);
    wave->SetPos(button->m_fX, button->m_fY);
    wave->SetDepth(15.0f);
    wave->SetAlpha(0.7f);
    board::AddToManager(wave);
    CAnimationEffector* anim = board::NewAnimation(wave);
    anim->AddKey(TRACK_SCALE, 0, 0);
    anim->AddKey(TRACK_ALPHA, 0.7f, 1.0f);
    anim->AddKey(TRACK_SCALE, 1.0f, 15.0f);
    anim->AddKey(TRACK_ALPHA, 1.0f, 0);
    board::Start(anim);
    DieAfter(wave, 1.5f);
}

// Freezes the pressed row and breaks it outward from the pressed column, 0.2 s later for each
// column of distance.
void Snowflake(CMatch3Field* field, int col, int row)
{
    for (int i = 0; i < field->Cols(); ++i) {
        CItemEntity* item = field->GetItem(i, row);
        if (!IsMagicTarget(item))
            continue;
        // With column 3 pressed, the tile in column 5 has n = 2: its ice is full at 0.6 s, holds
        // until 1.2 s, is gone at 1.3 s, and the strike comes at 1.4 s. The ice must be gone
        // before the strike, so move these times together.
        const float n = float(std::abs(i - col));
        StrikeLater(item, 1.0f + 0.2f * n);

        CSpriteEntity* ice = NewEffectSprite(item, "IceBlock", 50, 50, false);
        ice->SetDepth(5.0f);
        board::AddToManager(ice);
        CAnimationEffector* anim = board::NewAnimation(ice);
        anim->AddKey(TRACK_ALPHA, 0, 0);
        anim->AddKey(TRACK_ALPHA, 0.2f * (n + 1), 0.6f);
        anim->AddKey(TRACK_ALPHA, 0.2f * n + 0.8f, 0.6f);
        anim->AddKey(TRACK_ALPHA, 0.2f * n + 0.9f, 0);
        board::Start(anim);
        // Gone with the tile as a rule; a tile that shrugs the strike off
        // (or loses only a chain) does not keep it.
        DieAfter(ice, 0.2f * n + 2.0f);

        CParticleEntity* shards = NewParticles(ice, "data\\Particle\\piece_expl.psi", "Part10");
        shards->Fire(0.2f * n + 0.7f);
        board::AddToManager(shards);
    }
}

// Sends one flame each way from the pressed cell. No tile is struck here; that is left to the
// flames as they travel.
void Four(CMatch3Field* field, int col, int row)
{
    for (char dir : {'L', 'R', 'U', 'D'}) {
        CFlame* flame = new CFlame(col, row, 50.0f, dir);
        flame->SetParent(field);
        flame->SetLayer(25.0f);
        board::AddToManager(flame);
    }
}

// The pressed tile is the launch point and gives the kind to match, so it is hit only after the
// loop has finished with it. If no other target shares its kind, it is the only one struck.
void Star(CMatch3Field* field, CItemEntity* pressed)
{
    for (CItemEntity* item : MagicTargets(field))
        if (item != pressed && item->m_nKind == pressed->m_nKind)
            field->LaunchProjectile(pressed, item);
    pressed->Hit();
}

// Strikes the targets in a diamond around the pressed cell, in random order over about three
// seconds.
void Trident(CMatch3Field* field, int col, int row)
{
    // Cells at most 3 steps away, counted along rows and columns: widths 1, 3, 5, 7, 5, 3, 1, so
    // 25 cells. Near an edge some of them lie off the board; the list is not trimmed here, and the
    // lookup below decides what counts.
    std::vector<std::pair<int, int>> cells;
    for (int dr = -3; dr <= 3; ++dr)
        for (int dc = -3; dc <= 3; ++dc)
            if (std::abs(dc) + std::abs(dr) <= 3)
                cells.push_back({col + dc, row + dr});
    // A Fisher-Yates shuffle: each step swaps the last open place with a random one up to and
    // including itself.
    for (size_t i = cells.size(); i > 1; --i)
        std::swap(cells[i - 1], cells[size_t(std::rand()) % i]);

    std::vector<CEntity*> targets;
    for (const auto& c : cells) {
        CItemEntity* item = field->GetItem(c.first, c.second);
        if (IsMagicTarget(item))
            targets.push_back(item);
    }
    CSpiralEntity* spiral = new CSpiralEntity(3.0f, targets);
    spiral->SetParent(field);
    spiral->SetTrail("data\\Particle\\trail03.psi", "Part02");
    board::AddToManager(spiral);
    const float n = float(targets.size());
    // Times follow the order of the list the spiral was given. With five targets the strikes come
    // at 0, 0.5, 1, 1.5, 2 and so on; dividing by n + 1 keeps the last one short of the spiral's 3
    // seconds.
    for (size_t i = 0; i < targets.size(); ++i)
        StrikeLater(static_cast<CItemEntity*>(targets[i]), float(i) * 3.0f / (n + 1));
}

}  // namespace

// Fires the armed magic at a cell. True means the press was used up, even if the magic only went
// back to its button; false means nothing was armed and the press is free for normal play.
bool CMatch3Field::ApplyMagic(int col, int row)
{
    CMagicEntity* button = nullptr;
    // The first armed button is enough, since OnMagicChosen disarms the others whenever one is
    // pressed.
    for (CMagicEntity* b : m_MagicButtons)
        if (b && b->m_bOpen && b->m_bArmed) {
            button = b;
            break;
        }
    if (!button)
        return false;

    const int magic = MagicIndexOf(button->m_sName);
    CItemEntity* item = GetItem(col, row);
    if (magic < 0 || (NeedsPressedItem(magic) && !IsMagicTarget(item))) {
        // Nothing to act on: the charge goes back, and the press is used up.
        button->RefundCharge();
        // Must follow RefundCharge, which leaves the button marked as armed; this clears the mark
        // and removes the cursor.
        button->SetArmed(false);
        return true;
    }

    const char* sound = "MagicUse";
    switch (magic) {
    case MAGIC_HAMMER: Hammer(item); break;
    case MAGIC_CLOCK: Clock(this); break;
    case MAGIC_METEOR: Meteor(this); break;
    case MAGIC_HARP: Harp(this, button); break;
    case MAGIC_SNOWFLAKE: Snowflake(this, col, row); break;
    case MAGIC_FOUR: Four(this, col, row); break;
    case MAGIC_STAR:
        Star(this, item);
        sound = "Magic5";
        break;
    case MAGIC_TRIDENT: Trident(this, col, row); break;
    default: break;
    }
    // The charge was already set to 0 when the button was armed, so disarming without a refund is
    // what spends it. Left armed, the button would give the charge back in its destructor. The
    // harp reads the button's position, so this comes after the effect.
    button->SetArmed(false);
    PlayMagicSound(m_pEngine, sound);
    return true;
}

}  // namespace CORVFramework
