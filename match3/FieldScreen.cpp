/*
 * Runs a level's clock and decides how an attempt ends. Setting a limit starts a refill that
 * Update advances; starting the time bonus makes Update drain the same clock offset while it adds
 * to the shared game score. TestOutcome reports a win or a time-out to the listener and sets a
 * flag that blocks further reports. Two static functions copy the map stop and level between the
 * current player and a saved record.
 */
#include "match3/FieldScreen.h"

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "gamedata/FieldRecords.h"
#include "match3/BoardAnim.h"
#include "gamedata/GameData.h"

namespace CORVFramework {

namespace {
// Score added per second of the time-bonus count (the clock drains in at most one second).
const float TIME_BONUS_POINTS_PER_SECOND = 500.0f;
}

CFieldScreen::CFieldScreen(const std::string& name, CFieldListener* listener)
    : m_fTimeLimit(0.0f),
      m_fElapsed(0.0f),
      m_fClockOffset(0.0f),
      m_fTickPeriod(0.2f),
      m_fTickTime(0.0f),
      m_pListener(listener),
      m_bClockRefilling(0),
      m_bTimeBonus(0),
      m_bOutcomeReported(0) {
    m_sName = name;
}

CFieldScreen::~CFieldScreen() {}

void CFieldScreen::SetTimeLimit(float seconds) {
    m_fTimeLimit = seconds;
    m_fClockOffset = -seconds;
    m_bClockRefilling = 1;
}

// A stop without a location is still stored, but levelIndex then keeps what the record already
// held.
void CFieldScreen::StorePlace(SFieldRecord* rec) {
    CGameData* data = GetGameData();
    if (!rec || !data->m_pCurrentPlayer) return;
    rec->selectedStop = data->m_pCurrentPlayer->selectedStop;
    if (SLocationRecord* loc = data->FindLocation(rec->selectedStop))
        if (SLevelRecord* level = loc->GetCurrentLevel()) rec->levelIndex = level->index;
}

void CFieldScreen::RestorePlace(const SFieldRecord* rec) {
    if (!rec) return;
    CGameData* data = GetGameData();
    SLocationRecord* loc = data->FindLocation(rec->selectedStop);
    if (!loc) {
        board::Log("ERROR: Saved field names map stop %d, which has no location; the current one is kept",
                   int(rec->selectedStop));
        return;
    }
    // The record holds a level's own index, while currentLevel is a position in the vector: with
    // indices 3, 4, 5 a saved 4 gives position 1. Nothing is written before both lookups succeed,
    // so a failed one changes nothing.
    int position = -1;
    for (size_t i = 0; i < loc->levels.size(); ++i)
        if (loc->levels[i] && loc->levels[i]->index == rec->levelIndex) position = int(i);  // the last match
    if (position < 0) {
        board::Log("ERROR: Saved field names level %d of map stop %d, which has none; the current one is kept",
                   int(rec->levelIndex), int(rec->selectedStop));
        return;
    }
    if (data->m_pCurrentPlayer) data->m_pCurrentPlayer->selectedStop = rec->selectedStop;
    data->m_pCurrentLocation = loc;
    loc->currentLevel = position;
}

bool CFieldScreen::IsTimeOut() { return m_fElapsed > m_fTimeLimit; }

void CFieldScreen::StartTimeBonusCount() {
    m_bTimeBonus = 1;
    m_fClockOffset = 0.0f;
}

void CFieldScreen::Close() {
    if (m_pListener) m_pListener->OnFieldClosed();
}

bool CFieldScreen::IsHelpShown(int id) const {
    std::map<int, bool>::const_iterator it = m_HelpShown.find(id);
    return it == m_HelpShown.end() || it->second;
}

void CFieldScreen::Update(float dt) {
    if (m_bClockRefilling) {
        m_fClockOffset += dt * m_fTimeLimit;
        // The refill takes one second whatever the limit; the last few millionths of
        // a second that float steps leave over count as done.
        if (m_fClockOffset >= -m_fTimeLimit * 1e-5f) {
            m_fClockOffset = 0.0f;
            m_bClockRefilling = 0;
        }
    }

    if (m_bTimeBonus) {
        // With a limit of 90 and 60 elapsed, the offset falls by 90 per second and stops at -30,
        // after about a third of a second.
        m_fClockOffset -= dt * m_fTimeLimit;
        m_fTickTime += dt;
        if (m_fTickTime >= m_fTickPeriod - 1e-5f) {
            if (m_pEngine && m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("ScoreCnt");
            m_fTickTime = 0.0f;
        }
        // The cast drops each frame's fraction: a dt of 0.017 gives 8.5, counted as 8.
        GetGameData()->m_Progress.score += (int)(dt * TIME_BONUS_POINTS_PER_SECOND);
        // The last step may overshoot, so the offset is set to the exact end value. The flag is
        // cleared before the listener is told.
        if (m_fElapsed - m_fTimeLimit >= m_fClockOffset) {
            m_fClockOffset = m_fElapsed - m_fTimeLimit;
            m_bTimeBonus = 0;
            if (m_pListener) m_pListener->OnTimeBonusDone();
        }
    }
}

bool CFieldScreen::TestOutcome(bool waitForCollectibles) {
    if (m_bOutcomeReported) return false;
    CGameData* data = GetGameData();
    if (waitForCollectibles && !data->m_ArtefactEntities.empty()) return false;

    if (IsComplete()) {
        // Set before the listener is called, so a nested call to TestOutcome returns false.
        m_bOutcomeReported = 1;
        if (m_pListener) m_pListener->OnFieldWon();
        return true;
    }
    if (IsTimeOut()) {
        m_bOutcomeReported = 1;
        m_fElapsed = m_fTimeLimit;  // the clock shows empty
        if (m_pListener) {
            // Lives are only read here; a time-out with none left ends the game instead of losing
            // the level.
            if (data->m_Progress.lives != 0)
                m_pListener->OnFieldLost("TIME_OUT");
            else
                m_pListener->OnFieldGameOver();
        }
        return true;
    }
    return false;
}

}  // namespace CORVFramework
