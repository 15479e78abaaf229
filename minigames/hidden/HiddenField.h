// The hidden-object field: objects lie on a sunken site's landscape, and a
// list at the top right names the objects to find with how many of each are
// left. A click on a wanted object flies it into its line; when every count is
// 0 the level is won, when the clock runs out a life is lost. After 18 quiet
// seconds one wanted object wiggles for 4 seconds.
#pragma once

#include <list>
#include <string>
#include <vector>
#include "framework/Timer.h"
#include "match3/FieldScreen.h"
#include "minigames/hidden/HObjectEntity.h"
#include "platform/hgeVector.h"

namespace CORVFramework {

class CHiddenScreen;
struct SHiddenTargetRecord;
struct SHiddenUnitRecord;

// The field's one help: the first wanted object and its line ("HELP_HIDDEN").
enum { HIDDEN_HELP_START = 0 };

// The idle hint's timer and events.
enum {
    HIDDEN_TIMER_HINT = 10,
    HIDDEN_EVENT_WIGGLE = 101,  // 18 s: a wanted object wiggles
    HIDDEN_EVENT_STILL = 102,   // 22 s: it stops
};

class CHiddenField : public CFieldScreen, public CHObjectListener, public CTimerListener {
public:
    // Makes and starts the hint timer (a child of the field).
    CHiddenField(const std::string& name, CFieldListener* listener);
    ~CHiddenField() override;

    void Update(float dt) override;
    // The list of objects to find and the lives.
    void Render() override;
    // Removes every object and reports closed at once.
    void Close() override;
    SFieldRecord* CreateRecord() override;
    void RestoreRecord(SFieldRecord* record) override;
    int GetKind() override { return FIELD_HIDDEN; }
    // Every count is 0 (an empty list too), or the debug key is held.
    bool IsComplete() override;

    // CTimerListener
    void OnTimer(int timerId, int eventId) override;
    // CHObjectListener
    void OnObjectClicked(CHObjectEntity* object) override;
    void OnObjectArrived(CHObjectEntity* object) override;

    // An object of the first unit with the code on the screen's landscape, at
    // (x, y) with the depth and scales given. Null (and a log line) when no
    // unit has the code.
    CHObjectEntity* AddObject(float x, float y, float depth, float scaleX, float scaleY, char code);
    const SHiddenUnitRecord* FindUnit(int code) const;
    // A line of the list for every object of the name read so far; none when
    // there is no such object. The new line, or null.
    SHiddenTargetRecord* AddTarget(const std::string& name);
    // Objects of the name on the landscape.
    int CountObjects(const std::string& name) const;
    // Opens the hint window of an id and marks it shown (only id 0 exists;
    // its points are worked out here, the ones given are not used).
    void ShowHelp(int id, const hgeVector& p1, const hgeVector& p2);
    // A line of the list: the string-table text of the target's name (none
    // when the table lacks it), two blanks and the count left.
    std::string LineText(const SHiddenTargetRecord& target) const;
    // The field takes clicks: it plays and neither it nor the object is
    // paused or hidden, itself or through an ancestor.
    bool TakesClicks(const CHObjectEntity* object) const;

    // The game screen the field belongs to (its parent), or null.
    CHiddenScreen* Screen() const;

    std::list<CHObjectEntity*> m_Objects;  // on the landscape, in creation order
    CTimer* m_pHintTimer;
    BYTE m_bActive;
    BYTE m_bHelpReady;
    std::vector<SHiddenUnitRecord*> m_Units;      // file order; owned
    std::vector<SHiddenTargetRecord*> m_Targets;  // the list, in order; owned

private:
    void StopWiggles();
    void ClearLists();
};

}  // namespace CORVFramework
