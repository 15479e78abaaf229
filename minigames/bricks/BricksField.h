// The bricks field: a memory game over stacked bricks. The player opens free
// bricks two at a time; two of one unit vanish and score (more for pairs in
// a row), two different ones close again. A brick hiding a collectible lets
// it fly out when opened and vanishes. The level is won when no brick is
// left, lost when the clock runs out or no pair can be opened any more.
// After 8 quiet seconds a pair wiggles as a hint.
#pragma once

#include <string>
#include <vector>
#include "framework/Timer.h"
#include "match3/FieldScreen.h"
#include "minigames/bricks/BrickEntity.h"
#include "platform/hgeVector.h"

namespace CORVFramework {

struct SBricksUnitRecord;

// Help ids of the bricks field.
enum {
    BRICKS_HELP_PAIR = 0,  // "destroy_object": a pair, as soon as the bricks have appeared
    BRICKS_HELP_TIME = 1,  // "time_bricks": the clock
    BRICKS_HELP_HINT = 2,  // "bricks_help": the first idle hint's pair
};

// Timer ids of the field and their events.
enum {
    BRICKS_TIMER_COMBO = 1,   // 101 every 2 s: the combo ends
    BRICKS_TIMER_HINT = 10,   // 101 at 8 s: a pair wiggles; 102 at 12 s: it stops
    BRICKS_TIMER_CLOSE = 20,  // 101 2 s after the last brick vanished: closed
};

// Points of one pair: this many times the combo.
const int BRICKS_PAIR_POINTS = 20;

class CBricksField : public CFieldScreen, public CBrickListener, public CTimerListener {
public:
    // Makes and starts the combo and hint timers (children of the field).
    CBricksField(const std::string& name, CFieldListener* listener);
    ~CBricksField() override;

    void Update(float dt) override;
    void Close() override;
    SFieldRecord* CreateRecord() override;
    void RestoreRecord(SFieldRecord* record) override;
    int GetKind() override { return FIELD_BRICKS; }
    // No collectible in flight, no puzzle ready, and no brick left.
    bool IsComplete() override;

    // CTimerListener
    void OnTimer(int timerId, int eventId) override;
    // CBrickListener
    void OnBrickClicked(CBrickEntity* brick) override;
    void OnBrickDestroyed(CBrickEntity* brick) override;

    // A brick of the field at (x, y) and depth, its picture from the first unit
    // with that code (none: an untextured face); appended and handed over.
    CBrickEntity* AddBrick(int unit, int content, float x, float y, float depth);
    // The first unit kind with the code, or null.
    const SBricksUnitRecord* FindUnit(int code) const;

    // A move is left: a brick still vanishing, or the random pick finds one.
    bool HasMove();
    // The random pick into out: a content brick alone, or a pair of one unit.
    bool FindPair(std::vector<CBrickEntity*>& out);
    // Opens the hint window of an id (points in screen coordinates) and marks it shown.
    void ShowHelp(int id, const hgeVector& p1, const hgeVector& p2);
    // Every brick stops wiggling.
    void StopHints();

    // The hint countdown starts again and every wiggle stops.
    void ResetHint();
    static void RestartTimer(CTimer* timer);

    CBrickEntity* m_pFirst;   // the opened pair; null = none
    CBrickEntity* m_pSecond;
    BYTE m_bActive;
    int m_nClosing;  // bricks the close still waits for; -1 = not closing
    int m_nCombo;
    CTimer* m_pComboTimer;
    CTimer* m_pHintTimer;
    CTimer* m_pEndTimer;  // made once the close has nothing left to wait for
    BYTE m_bHelpReady;
    BYTE m_bClosedReported;
    std::vector<SBricksUnitRecord*> m_Units;  // file order; owned
    std::vector<CBrickEntity*> m_Bricks;      // creation order; a brick leaves when it has vanished

private:
    void OpenHint(int id, const char* key, const hgeVector& p1, const hgeVector& p2);
    void ResolvePair();
    void ShowComboText(CBrickEntity* at, int points);
    void ReportNoMove();
};

}  // namespace CORVFramework
