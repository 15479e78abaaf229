#include "match3/ArtefactEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "match3/FieldScreen.h"
#include "gamedata/GameData.h"
#include "framework/ParticleEntity.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

CreatureFoundHook g_pfnCreatureFound = nullptr;

namespace {

const char* const TRAIL_SMALL = "data\\Particle\\trail02.psi";
const char* const TRAIL_RED = "data\\Particle\\trail01r.psi";

// What flies for a kind, where to, with which trail and sounds.
struct SBonusLook {
    float targetX, targetY;
    const char* trailFile;
    const char* trailSprite;
    const char* findSound;
    const char* landSound;
};

bool IsJewel(int kind) { return kind >= BONUS_JEWEL_1 && kind <= BONUS_JEWEL_7; }
bool IsCreature(int kind) { return kind >= BONUS_FISH_1 && kind <= BONUS_FISH_10; }

// Null for kinds that do not fly.
const SBonusLook* LookOf(int kind) {
    static const SBonusLook jewel = {65.0f, 505.0f, TRAIL_SMALL, "Part01", "JwlFind", "JwlInpos"};
    static const SBonusLook puzzle = {65.0f, 450.0f, TRAIL_SMALL, "Part01", "PzlFind", "PzlInpos"};
    static const SBonusLook life = {65.0f, 395.0f, TRAIL_RED, "Part02", "LifFind", "LifInpos"};
    // The artefact part's target is the part's place in the picture.
    static const SBonusLook artefact = {0.0f, 0.0f, TRAIL_RED, "Part02", "ArtFind", "ArtInpos"};
    if (IsJewel(kind)) return &jewel;
    switch (kind) {
    case BONUS_PUZZLE: return &puzzle;
    case BONUS_LIFE: return &life;
    case BONUS_ARTEFACT: return &artefact;
    default: return nullptr;
    }
}

void PlaySoundOf(CEntity* e, const char* name) {
    if (name && e->m_pEngine && e->m_pEngine->m_pAudioManager) e->m_pEngine->m_pAudioManager->PlaySound(name);
}

}  // namespace

// ---------------------------------------------------------------------------
// Launching collectibles from a field

int CFieldScreen::BonusKindFromName(const std::string& name) {
    if (name == "artefact") return BONUS_ARTEFACT;
    if (name == "life") return BONUS_LIFE;
    if (name == "puzzle") return BONUS_PUZZLE;
    char buf[16];
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(buf, sizeof(buf), "jewel_%02d", i);
        if (name == buf) return BONUS_JEWEL_1 + i - 1;
    }
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buf, sizeof(buf), "fish_%02d", i);
        if (name == buf) return BONUS_FISH_1 + i - 1;
    }
    return BONUS_NONE;
}

CArtefactEntity* CFieldScreen::SpawnCollectible(CEntity* source, int bonusKind) {
    CGameData* data = GetGameData();
    const hgeVector field(GetAbsX(), GetAbsY());
    hgeVector src = field;
    if (source) src = hgeVector(source->GetAbsX(), source->GetAbsY());

    if (IsCreature(bonusKind)) {
        int kind = bonusKind - BONUS_FISH_1;
        data->AddFish(kind);  // stops at the creature's maximum
        // The window and the swimmer come even when the counter is full.
        if (g_pfnCreatureFound) g_pfnCreatureFound(kind, src.x, src.y);
        return nullptr;
    }

    const SBonusLook* look = LookOf(bonusKind);
    if (!look) return nullptr;

    hgeVector target(look->targetX, look->targetY);
    std::string sprite;
    if (IsJewel(bonusKind)) {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "Jewel%02d", bonusKind);
        sprite = buf;
    } else if (bonusKind == BONUS_PUZZLE) {
        sprite = "PuzzleBig";
    } else if (bonusKind == BONUS_LIFE) {
        sprite = "HeartBig";
    } else {  // BONUS_ARTEFACT
        SArtefactRecord* artefact = data->GetCurrentArtefact();
        SArtefactPartRecord* part = data->GetNextArtefactPart();
        if (!artefact || !part) return nullptr;
        part->placed = 1;  // released: no later field releases it again
        target = hgeVector(artefact->x + part->x, artefact->y + part->y);
        sprite = part->texture;
    }

    CArtefactEntity* e = new CArtefactEntity(src - field, target - field, bonusKind, sprite);
    e->SetParent(this);
    e->AttachTrail(look->trailFile, look->trailSprite);
    m_pEngine->m_pEntityManager->Add(e);
    data->m_ArtefactEntities.push_back(e);
    return e;
}

// ---------------------------------------------------------------------------
// The collectible

namespace {
void LandCollectible(CArtefactEntity* e) {
    e->Arrive();
    e->Kill();
}
}  // namespace

CArtefactEntity::CArtefactEntity(const hgeVector& from, const hgeVector& to, int bonusKind, const std::string& sprite)
    : m_pTrail(nullptr), m_pFlight(nullptr), m_sSprite(sprite), m_nKind(bonusKind), m_bArrived(0) {
    g_pfnLandCollectible = &LandCollectible;  // the game data lands what is still flying through this
    m_sName = "Artefact";
    SetLayer(15.0f);
    SetDepth((float)(std::rand() % 5));  // flying collectibles overlap in a random order

    const float driftX = (float)(std::rand() % 80);
    const float driftY = (float)(std::rand() % 80);
    const float distance = (to - from).Length();

    m_pFlight = new CAnimationEffector();
    m_pFlight->SetParent(this);
    m_pFlight->m_nFlags = 0;
    // Pop up in place, drift right and down, then fly to the target at 350 px/s.
    m_pFlight->AddKey(TRACK_SCALE, 0.0f, 0.0f);
    m_pFlight->AddKey(TRACK_SCALE, 0.4f, 1.5f);
    m_pFlight->AddKey(TRACK_SCALE, 0.8f, 1.0f);
    m_pFlight->AddKey(TRACK_X, 0.4f, from.x);
    m_pFlight->AddKey(TRACK_Y, 0.4f, from.y);
    m_pFlight->AddKey(TRACK_X, 0.8f, from.x + driftX);
    m_pFlight->AddKey(TRACK_Y, 0.8f, from.y + driftY);
    m_pFlight->AddKey(TRACK_X, FlightTime(distance), to.x);
    m_pFlight->AddKey(TRACK_Y, FlightTime(distance), to.y);
    m_pFlight->Play();
    m_pEngine->m_pEntityManager->Add(m_pFlight);

    const SBonusLook* look = LookOf(bonusKind);
    if (look) PlaySoundOf(this, look->findSound);
}

CArtefactEntity::~CArtefactEntity() {
    // Whatever ends a collectible, the field must not go on waiting for it.
    RemoveFromFlyingList();
}

void CArtefactEntity::RemoveFromFlyingList() {
    std::vector<CArtefactEntity*>& list = GetGameData()->m_ArtefactEntities;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CArtefactEntity::AttachTrail(const std::string& psiFile, const std::string& sprite) {
    m_pTrail = new CParticleEntity();
    m_pTrail->SetParent(this);
    m_pTrail->SetDepth(-1.0f);  // just under the collectible
    m_pTrail->Load(psiFile, sprite);
    m_pTrail->Fire(0.0f);
    m_pTrail->Update(1.0f);  // a full trail from the first frame
    m_pEngine->m_pEntityManager->Add(m_pTrail);
}

bool CArtefactEntity::IsFlightOver() const {
    return !m_pFlight || m_pFlight->m_bPaused || !m_pFlight->IsAlive();
}

void CArtefactEntity::StopFlight() {
    if (m_pFlight) {
        m_pFlight->Kill();
        m_pFlight = nullptr;
    }
    if (m_pTrail) {
        m_pTrail->Kill();
        m_pTrail = nullptr;
    }
}

void CArtefactEntity::Update(float dt) {
    (void)dt;
    const bool ended = IsFlightOver();
    hgeParticleSystem* trail = m_pTrail ? m_pTrail->m_pSystem : nullptr;

    if (m_pTrail && ended && trail) trail->Stop();  // the particles fade by themselves

    // Only a landed collectible may go: a trail that runs dry (or never loaded)
    // during the flight must not take the bonus with it.
    if (ended && (!m_pTrail || !trail || trail->GetParticlesAlive() == 0)) {
        Kill();
        RemoveFromFlyingList();
    }

    if (!m_bArrived && ended) Arrive();
}

void CArtefactEntity::Arrive() {
    if (m_bArrived) return;
    m_bArrived = 1;

    CGameData* data = GetGameData();
    SProgressRecord& progress = data->m_Progress;
    if (IsJewel(m_nKind)) {
        progress.score += 50 + 50 * m_nKind;  // 100 for the first jewel .. 400 for the seventh
    } else if (m_nKind == BONUS_PUZZLE) {
        data->AddPuzzlePiece();
    } else if (m_nKind == BONUS_LIFE) {
        progress.lives += 1;
    } else if (m_nKind == BONUS_ARTEFACT) {
        SArtefactRecord* artefact = data->GetCurrentArtefact();
        if (artefact && progress.partsPlaced < (int)artefact->parts.size()) progress.partsPlaced += 1;
    } else {
        return;  // nothing to apply, silently
    }
    const SBonusLook* look = LookOf(m_nKind);
    if (look) PlaySoundOf(this, look->landSound);
}

void CArtefactEntity::Render() {
    if (m_bArrived || !m_pEngine || !m_pEngine->m_pResourceManager) return;
    hgeSprite* spr = m_pEngine->m_pResourceManager->GetSprite(m_sSprite.c_str());
    if (!spr) return;
    spr->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255), -1);
    RenderScaled(spr, GetAbsX(), GetAbsY(), GetAbsAngle(), GetAbsScaleX(), GetAbsScaleY());
}

}  // namespace CORVFramework
