/*
 * Runs the pair game frame by frame. Clicks come from the bricks through OnBrickClicked and fill
 * m_pFirst and m_pSecond; Update waits until both trails are gone, then ResolvePair removes or
 * closes the two. Vanished bricks return through OnBrickDestroyed, which takes them off m_Bricks
 * and counts down a running close. The combo and hint timers loop alongside and are rewound by
 * play. Once m_bActive is 0, the rules stop, and Update only waits for a close to finish so that
 * it can start the end timer.
 */
#include "minigames/bricks/BricksField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/TextEntity.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/BoardAnim.h"
#include "match3/HintScreen.h"

namespace CORVFramework {

namespace {

using board::AddToManager;
using board::Log;

// The timer reports to the field and is its child, but does not run until StartTimer resumes it
// and hands it to the entity manager.
CTimer* NewTimer(CBricksField* field, int id) {
    CTimer* t = new CTimer(id, field);
    t->SetParent(field);
    t->m_nFlags = TIMELINE_LOOP;
    return t;
}

void StartTimer(CTimer* t) {
    t->Resume();
    AddToManager(t);
}

}  // namespace

CBricksField::CBricksField(const std::string& name, CFieldListener* listener)
    : CFieldScreen(name, listener),
      m_pFirst(nullptr),
      m_pSecond(nullptr),
      m_bActive(1),
      m_nClosing(-1),
      m_nCombo(0),
      m_pComboTimer(nullptr),
      m_pHintTimer(nullptr),
      m_pEndTimer(nullptr),
      m_bHelpReady(0),
      m_bClosedReported(0) {
    m_pComboTimer = NewTimer(this, BRICKS_TIMER_COMBO);
    m_pComboTimer->AddEvent(101, 2.0f);
    StartTimer(m_pComboTimer);

    m_pHintTimer = NewTimer(this, BRICKS_TIMER_HINT);
    m_pHintTimer->AddEvent(101, 8.0f);
    m_pHintTimer->AddEvent(102, 12.0f);
    // The loop is longer than its last event, which leaves a pause between hints: a pair wiggles
    // from 8 s to 12 s, the timer wraps at 15 s, and the next wiggle comes at 23 s if nobody
    // plays.
    m_pHintTimer->m_fDuration = 15.0f;
    StartTimer(m_pHintTimer);
}

// Only the unit records are owned here. The bricks belong to the entity manager, so m_Bricks is
// not deleted.
CBricksField::~CBricksField() {
    for (SBricksUnitRecord* u : m_Units) delete u;
}

void CBricksField::RestartTimer(CTimer* timer) {
    if (!timer) return;
    // The event index has to go back together with the clock. If the time alone were reset at 9 s,
    // the timer would still be waiting for event 102 and the next wiggle would be skipped.
    timer->m_nNextEvent = 0;
    timer->m_fTime = 0.0f;
}

const SBricksUnitRecord* CBricksField::FindUnit(int code) const {
    for (const SBricksUnitRecord* u : m_Units)
        if (int(u->code) == code) return u;
    return nullptr;
}

CBrickEntity* CBricksField::AddBrick(int unit, int content, float x, float y, float depth) {
    const SBricksUnitRecord* kind = FindUnit(unit);
    // The picture is looked up now and not again later, so the unit must be in m_Units before its
    // bricks are added.
    CBrickEntity* brick = new CBrickEntity(this, unit, content, kind ? kind->texture : "");
    brick->SetParent(this);
    brick->SetPos(x, y);
    brick->SetDepth(depth);
    m_Bricks.push_back(brick);
    AddToManager(brick);
    return brick;
}

// ---------------------------------------------------------------------------
// Moves

bool CBricksField::FindPair(std::vector<CBrickEntity*>& out) {
    out.clear();
    if (m_Bricks.empty()) return false;
    std::vector<CBrickEntity*> candidates;
    for (CBrickEntity* b : m_Bricks)
        if (!b->m_bDestroying && b->IsFree()) candidates.push_back(b);
    while (!candidates.empty()) {
        size_t i = size_t(std::rand()) % candidates.size();
        CBrickEntity* pick = candidates[i];
        if (pick->m_nContent) {
            out.push_back(pick);
            return true;
        }
        for (size_t j = 0; j < candidates.size(); ++j) {
            if (j != i && candidates[j]->m_nUnit == pick->m_nUnit) {
                out.push_back(pick);
                out.push_back(candidates[j]);
                return true;
            }
        }
        // A brick without a partner cannot be the partner of another one either, so dropping it
        // loses no pair. With A, B, A free, drawing B first removes it and the next draw finds the
        // two A. Each round returns or shortens the list, so the loop ends.
        candidates.erase(candidates.begin() + std::ptrdiff_t(i));
    }
    return false;
}

bool CBricksField::HasMove() {
    // A brick of ours that is vanishing (or has vanished and is not deleted yet)
    // still covers others: wait until it is gone before judging.
    for (const CBrickEntity* b : g_Bricks)
        if (b->m_pListener == this && b->m_bDestroying) return true;
    if (m_Bricks.empty()) return false;
    std::vector<CBrickEntity*> pick;
    return FindPair(pick);
}

// ---------------------------------------------------------------------------
// Input

void CBricksField::ResetHint() {
    RestartTimer(m_pHintTimer);
    StopHints();
}

void CBricksField::StopHints() {
    for (CBrickEntity* b : g_Bricks) b->Wiggle(false);
}

void CBricksField::OnBrickClicked(CBrickEntity* brick) {
    // Nothing opens once the level is decided, while it closes, or on a brick
    // that is already going: its collectible could outlive the field.
    if (!brick || !m_bActive || m_bOutcomeReported || m_nClosing >= 0 || brick->m_bDestroying || brick->m_bOpen)
        return;
    // A content brick does not take a place in the pair, so it can be opened between the first and
    // the second brick.
    if (brick->m_nContent) {
        SpawnCollectible(brick, brick->m_nContent);
        brick->Open();
        ResetHint();
    } else if (!m_pFirst) {
        m_pFirst = brick;
        brick->Open();
    } else if (!m_pSecond) {
        m_pSecond = brick;
        brick->Open();
        ResetHint();
    } else {
        // Two bricks are already waiting to be compared; a third click opens nothing and merely
        // counts as activity for the hint.
        ResetHint();
    }
}

void CBricksField::OnBrickDestroyed(CBrickEntity* brick) {
    m_Bricks.erase(std::remove(m_Bricks.begin(), m_Bricks.end(), brick), m_Bricks.end());
    // The entity manager will delete the brick, so neither slot may keep pointing to it.
    if (m_pFirst == brick) m_pFirst = nullptr;
    if (m_pSecond == brick) m_pSecond = nullptr;
    // At -1 no close is running and the value has to stay; during a close it falls by one per
    // brick until it reaches 0.
    if (m_nClosing > 0) --m_nClosing;
}

// ---------------------------------------------------------------------------
// The frame

void CBricksField::ShowComboText(CBrickEntity* at, int points) {
    char line[256];
    if (points < 40) {
        std::snprintf(line, sizeof line, "+%d", points);
    } else {
        // Points come in steps of 20: the first pair shows a plain +20, the second in a row 40 and
        // GREAT, the third 60 and EXCELLENT, and from 80 on it is INCREDIBLE.
        const char* key = points < 60 ? "GREAT" : points < 80 ? "EXCELLENT" : "INCREDIBLE";
        const char* text = m_pEngine && m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(key) : nullptr;
        std::snprintf(line, sizeof line, "%s!\n+%d", text ? text : "", points);
    }
    // The text is a child of the field just like the brick, so the brick's resting place can be
    // used without conversion.
    const float x = at->HomeX(), y = at->HomeY();
    CTextEntity* t = new CTextEntity;
    t->m_sName = "ComboText";
    t->SetParent(this);
    t->SetText("Main", line, false);
    t->SetPos(x, y);
    t->SetDepth(50.0f);
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(t);
    a->m_nFlags = 0;
    // The vertical track works with positions in the parent, not offsets, so the brick's y is part
    // of both keys. The text climbs 30 in 1.3 s, the same time the mortal effector is given.
    a->AddKey(TRACK_Y, 0.0f, y - 25.0f);
    a->AddKey(TRACK_Y, 1.3f, y - 55.0f);
    a->AddKey(TRACK_SCALE, 0.0f, 1.3f);
    a->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    a->AddKey(TRACK_ALPHA, 0.2f, 0.8f);
    a->AddKey(TRACK_ALPHA, 0.6f, 0.8f);
    a->AddKey(TRACK_ALPHA, 1.3f, 0.0f);
    a->Play();
    CMortalEffector* mortal = new CMortalEffector(1.3f);
    mortal->SetParent(t);
    AddToManager(t);
    AddToManager(a);
    AddToManager(mortal);
}

void CBricksField::ResolvePair() {
    CBrickEntity* a = m_pFirst;
    CBrickEntity* b = m_pSecond;
    // The slots are emptied at once, so the player can open the next pair while this one is still
    // vanishing. The caller makes sure that both were filled.
    m_pFirst = m_pSecond = nullptr;
    if (a->m_nUnit == b->m_nUnit) {
        a->Destroy();
        b->Destroy();
        RestartTimer(m_pHintTimer);
        RestartTimer(m_pComboTimer);
        ++m_nCombo;
        // The combo is raised before it is multiplied: three pairs in a row bring 20, 40 and 60,
        // together 120. The count falls back to 0 after a wrong pair or when 2 s pass without a
        // new match.
        const int points = m_nCombo * BRICKS_PAIR_POINTS;
        GetGameData()->m_Progress.score += points;
        ShowComboText(b, points);
    } else {
        a->Close();
        b->Close();
        m_nCombo = 0;
        RestartTimer(m_pHintTimer);
    }
}

void CBricksField::ReportNoMove() {
    // Both flags are set before the listener hears of it, so anything it calls back finds the
    // level decided.
    m_bActive = 0;
    m_bOutcomeReported = 1;
    if (!m_pListener) return;
    if (GetGameData()->m_Progress.lives == 0)
        m_pListener->OnFieldGameOver();
    else
        m_pListener->OnFieldLost("NO_COMBINATION");
}

void CBricksField::Update(float dt) {
    CFieldScreen::Update(dt);

    if (!m_bActive) {
        // The count is 0 only when a close has begun and its last brick has gone. The check on
        // m_pEndTimer keeps later frames from making another timer.
        if (m_nClosing == 0 && !m_pEndTimer) {
            m_pEndTimer = new CTimer(BRICKS_TIMER_CLOSE, this);
            m_pEndTimer->SetParent(this);
            m_pEndTimer->m_nFlags = 0;
            m_pEndTimer->AddEvent(101, 2.0f);
            StartTimer(m_pEndTimer);
        }
        return;
    }

    CGameData* data = GetGameData();
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    if (hge && data->m_bHotKeys && hge->Input_KeyDown(HGEK_N)) {
        // The loop runs over a copy, so a change to m_Bricks on the way cannot upset it. Bricks
        // removed by this key score no pair points, but their collectibles fly out.
        const std::vector<CBrickEntity*> bricks = m_Bricks;
        for (CBrickEntity* b : bricks) {
            if (b->m_bDestroying) continue;  // its content is out already
            if (b->m_nContent) SpawnCollectible(b, b->m_nContent);
            b->Destroy();
        }
    }

    // Each trail lasts 0.7 s from its opening, which gives the player time to see the second
    // picture before the pair vanishes or closes.
    if (m_pFirst && m_pSecond && !m_pFirst->m_pTrail && !m_pSecond->m_pTrail) ResolvePair();

    bool appearing = false;
    for (const CBrickEntity* b : m_Bricks)
        if (b->m_pAppear) appearing = true;
    // Help points at bricks, so it waits until none of them is still growing in.
    if (!appearing) {
        if (!m_bHelpReady) {
            m_bHelpReady = 1;
            for (const std::string& name : m_HelpNames) {
                if (name == "destroy_object")
                    RegisterHelp(BRICKS_HELP_PAIR);
                else if (name == "time_bricks")
                    RegisterHelp(BRICKS_HELP_TIME);
                else if (name == "bricks_help")
                    RegisterHelp(BRICKS_HELP_HINT);
            }
        }
        if (!IsHelpShown(BRICKS_HELP_PAIR)) {
            std::vector<CBrickEntity*> pair;
            // The random pick may return a single content brick; then nothing is shown and the
            // next frame tries again.
            if (FindPair(pair) && pair.size() == 2)
                OpenHint(BRICKS_HELP_PAIR, "HELP_BRICK", hgeVector(pair[0]->GetAbsX(), pair[0]->GetAbsY()),
                         hgeVector(pair[1]->GetAbsX(), pair[1]->GetAbsY()));
        } else if (!IsHelpShown(BRICKS_HELP_TIME)) {
            ShowHelp(BRICKS_HELP_TIME, hgeVector(0, 0), hgeVector(0, 0));
        }
    }

    m_fElapsed += dt;

    // A collectible in flight can still change the progress, so winning and losing are not judged
    // until it has landed.
    if (!data->m_ArtefactEntities.empty()) return;
    if (TestOutcome(true)) {
        m_bActive = 0;
        return;
    }
    // An empty field waits: a ready puzzle is played first, then it is won.
    if (!m_Bricks.empty() && !HasMove()) ReportNoMove();
}

bool CBricksField::IsComplete() {
    CGameData* data = GetGameData();
    if (!data->m_ArtefactEntities.empty()) return false;
    int puzzle = 0;
    // The index is read only if FindNextPuzzle succeeded, so the order of the two conditions
    // matters.
    if (data->FindNextPuzzle(&puzzle) && data->m_Progress.puzzlePieces >= CGameData::PIECES_PER_PUZZLE[puzzle])
        return false;  // the play screen runs the puzzle first
    return m_Bricks.empty();
}

// ---------------------------------------------------------------------------
// Timers and hints

void CBricksField::OnTimer(int timerId, int eventId) {
    if (timerId == BRICKS_TIMER_COMBO && eventId == 101) {
        m_nCombo = 0;
    } else if (timerId == BRICKS_TIMER_HINT && eventId == 101) {
        std::vector<CBrickEntity*> pick;
        FindPair(pick);
        // The pick may hold one content brick, a pair or nothing. The help window below needs two
        // points and therefore a pair.
        for (CBrickEntity* b : pick) b->Wiggle(true);
        if (pick.size() == 2 && !IsHelpShown(BRICKS_HELP_HINT))
            ShowHelp(BRICKS_HELP_HINT, hgeVector(pick[0]->GetAbsX(), pick[0]->GetAbsY()),
                     hgeVector(pick[1]->GetAbsX(), pick[1]->GetAbsY()));
    } else if (timerId == BRICKS_TIMER_HINT && eventId == 102) {
        StopHints();
    } else if (timerId == BRICKS_TIMER_CLOSE && eventId == 101) {
        if (m_bClosedReported) return;
        m_bClosedReported = 1;
        if (m_pListener) m_pListener->OnFieldClosed();
    }
}

// The points passed in matter only for BRICKS_HELP_HINT; the pair help picks its own bricks and
// the clock help has a fixed place.
void CBricksField::ShowHelp(int id, const hgeVector& p1, const hgeVector& p2) {
    switch (id) {
    case BRICKS_HELP_PAIR: {
        std::vector<CBrickEntity*> pair;
        if (FindPair(pair) && pair.size() == 2)
            OpenHint(id, "HELP_BRICK", hgeVector(pair[0]->GetAbsX(), pair[0]->GetAbsY()),
                     hgeVector(pair[1]->GetAbsX(), pair[1]->GetAbsY()));
        break;
    }
    case BRICKS_HELP_TIME:
        OpenHint(id, "HELP_TIME", hgeVector(55.0f, 333.0f), hgeVector(55.0f, 333.0f));
        break;
    case BRICKS_HELP_HINT:
        OpenHint(id, "HELP_BRICK", p1, p2);
        break;
    default:
        break;
    }
}

void CBricksField::OpenHint(int id, const char* key, const hgeVector& p1, const hgeVector& p2) {
    // Marking comes before the engine check, so a help whose window cannot be made still counts as
    // shown and is not requested again.
    MarkHelpShown(id);
    if (!m_pEngine || !m_pEngine->m_pEntityManager) return;
    const float t1[2] = {p1.x, p1.y};
    const float t2[2] = {p2.x, p2.y};
    CHintScreen* hint = new CHintScreen("HintScreen", t1, t2);
    // The window hangs two levels above the field, so it is not a child of the field or of the
    // field's own parent.
    if (m_pParent && m_pParent->m_pParent) hint->SetParent(m_pParent->m_pParent);
    hint->SetLayer(50.0f);
    hint->m_TextKeys.push_back(key);
    m_pEngine->m_pEntityManager->Add(hint);
}

// ---------------------------------------------------------------------------
// Closing, saving, restoring

void CBricksField::Close() {
    if (m_nClosing >= 0) return;  // closing already
    m_nClosing = 0;
    for (CBrickEntity* b : m_Bricks) {
        // Destroy has no effect on a brick that is already vanishing, but that brick is still
        // counted because its report is yet to come. With no bricks the count stays 0 and the next
        // Update starts the end timer.
        b->Destroy();
        ++m_nClosing;
    }
    m_bActive = 0;
}

SFieldRecord* CBricksField::CreateRecord() {
    SBricksRecord* rec = new SBricksRecord;
    rec->x = m_fX;
    rec->y = m_fY;
    rec->timeLimit = m_fTimeLimit;
    rec->elapsed = m_fElapsed;

    CGameData* data = GetGameData();
    // Whatever still flies lands now, so that the progress below holds it.
    data->CommitArtefactEntities();
    rec->currentArtefact = data->m_nCurrentArtefact;
    rec->progress = data->m_Progress;
    StorePlace(rec);

    for (const SBricksUnitRecord* u : m_Units) rec->units.push_back(*u);
    for (const CBrickEntity* b : m_Bricks) {
        // A vanishing brick has paid its points and content already.
        if (b->m_bDestroying) continue;
        SBrickEntry e;
        e.unit = b->m_nUnit;
        // The resting place is saved, so a wiggle in progress does not shift the brick. Whether a
        // brick lies open is not saved; it comes back closed.
        e.x = b->HomeX();
        e.y = b->HomeY();
        e.depth = b->m_fDepth;
        e.content = b->m_nContent;
        rec->bricks.push_back(e);
    }
    return rec;
}

void CBricksField::RestoreRecord(SFieldRecord* record) {
    // A null record fails the cast just like one of another kind, and the field is left as it was.
    SBricksRecord* rec = dynamic_cast<SBricksRecord*>(record);
    if (!rec) {
        Log("ERROR: Saved field is not a bricks field; the field stays empty");
        return;
    }
    SetPos(Finite(rec->x), Finite(rec->y));
    m_fTimeLimit = Finite(rec->timeLimit);
    m_fElapsed = Finite(rec->elapsed);

    CGameData* data = GetGameData();
    data->m_nCurrentArtefact = rec->currentArtefact;
    data->m_Progress = rec->progress;
    RestorePlace(rec);

    // Units go in before bricks because AddBrick looks up the picture. Both loops append and
    // nothing is cleared first, so this expects a fresh field.
    for (const SBricksUnitRecord& u : rec->units) m_Units.push_back(new SBricksUnitRecord(u));
    for (const SBrickEntry& e : rec->bricks)
        AddBrick(e.unit, e.content, Finite(e.x), Finite(e.y), Finite(e.depth));
}

}  // namespace CORVFramework
