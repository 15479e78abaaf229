// The base of every play field: the level's time limit and clock, the
// end-of-level time bonus, the level's help names, the collectibles a field
// releases, and the reports a field makes to its game screen.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "framework/Entity.h"
#include "gamedata/HelpParser.h"

namespace CORVFramework {

struct SFieldRecord;
class CArtefactEntity;

// Field kinds: what GetKind answers and what the player file stores with a saved field.
enum {
    FIELD_PUZZLE = 0,  // never saved: a stored 0 also means "no saved field"
    FIELD_REPLACE = 1,
    FIELD_CLICK = 2,
    FIELD_HIDDEN = 3,
    FIELD_BRICKS = 4,
};

// Field to game screen. Every field reports exactly one outcome per attempt
// (won, lost or game over); closing is reported when the closing sequence ends.
class CFieldListener {
public:
    virtual ~CFieldListener() {}
    virtual void OnFieldClosed() {}
    virtual void OnFieldWon() {}
    // reasonKey is a string-table key shown as the title ("TIME_OUT", "NO_COMBINATION").
    virtual void OnFieldLost(const std::string& reasonKey) { (void)reasonKey; }
    virtual void OnFieldGameOver() {}
    virtual void OnTimeBonusDone() {}
};

class CFieldScreen : public CEntity, public CHelpNamesOwner {
public:
    CFieldScreen(const std::string& name, CFieldListener* listener);
    virtual ~CFieldScreen();

    // Clock refill and time-bonus count; every field runs this first in its own update.
    virtual void Update(float dt) override;
    virtual void Render() override {}

    // Starts the closing sequence; the base reports OnFieldClosed at once.
    virtual void Close();
    // A new saved record of the field in progress (the caller owns it).
    virtual SFieldRecord* CreateRecord() = 0;
    virtual void RestoreRecord(SFieldRecord* record) = 0;
    virtual int GetKind() = 0;
    virtual bool IsComplete() { return false; }
    // Strictly more play time used than the limit allows (a limit of 0 times out at once).
    virtual bool IsTimeOut();
    // New limit; the clock refills over one second. Elapsed time is kept.
    virtual void SetTimeLimit(float seconds);

    // Counts the remaining time into the score (after a won level).
    void StartTimeBonusCount();

    // The outcome test every field makes on its playing frames: nothing once an
    // outcome was reported, nothing while a collectible flies (when asked to wait
    // for them), then the win first and the time-out second. True when an outcome
    // was reported in this call: the field then stops playing.
    bool TestOutcome(bool waitForCollectibles);
    bool IsOutcomeReported() const { return m_bOutcomeReported != 0; }

    // Launches the collectible of a bonus kind from `source` (a stone, the chest,
    // a brick) to its place on the panel. Null for creatures (counted at once),
    // for an artefact with no part left and for kinds without a collectible.
    CArtefactEntity* SpawnCollectible(CEntity* source, int bonusKind);
    // Bonus kind of a level file's bonus name (exact, case-sensitive); BONUS_NONE otherwise.
    static int BonusKindFromName(const std::string& name);

    // The map stop and the level being played, from the current player, into a
    // record about to be saved (nothing without a current player).
    static void StorePlace(SFieldRecord* record);
    // A saved field's map stop and level made current again: the stop's level
    // whose index is the record's (the last such). A stop or level the world
    // lacks leaves the current ones as they are, with a log line.
    static void RestorePlace(const SFieldRecord* record);

    // Hints of the level: each help id opens once.
    void RegisterHelp(int id) { m_HelpShown[id] = false; }
    // True when the id was never registered or was already shown.
    bool IsHelpShown(int id) const;
    void MarkHelpShown(int id) { m_HelpShown[id] = true; }

    float m_fTimeLimit;
    float m_fElapsed;
    float m_fClockOffset;  // -limit right after SetTimeLimit, rising to 0; below 0 during the time bonus
    float m_fTickPeriod;
    float m_fTickTime;
    CFieldListener* m_pListener;  // not owned
    unsigned char m_bClockRefilling;
    unsigned char m_bTimeBonus;
    std::map<int, bool> m_HelpShown;
    unsigned char m_bOutcomeReported;
};

}  // namespace CORVFramework
