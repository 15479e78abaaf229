// The map of a run: 29 stops over one sea-floor picture, 25 level stops with the
// artefact of their level and four bonus stops that hide the sunken sites, the
// castle that grows with the run, five buttons that open the sites' landscapes,
// PLAY and MENU. The player picks a stop and starts it; the map shows the
// welcome message on a profile's first visit and, after the last stop, the
// victory message followed by the victory screen. Everything it shows comes
// from the current player's record; a new map is built on every visit.
#pragma once

#include <list>
#include <string>
#include "framework/ButtonListener.h"
#include "framework/ScreenEntity.h"
#include "game/QuestionScreen.h"

namespace CORVFramework {

class CArtefactIcon;
class CButtonEntity;
class CCastle;
class CHiddenBonus;
class CLandscapeIcon;
struct SPlayerRecord;

class CMapScreen : public CScreenEntity, public CButtonListener, public CQuestionListener {
public:
    static constexpr int kStops = 29;
    static constexpr int kLevels = 25;
    static constexpr int kBonusStops = 4;
    static constexpr int kSites = 5;

    // Builds the map and pushes it on the screen stack; the creator sets layer 1.0 and adds it.
    explicit CMapScreen(const std::string& name);
    ~CMapScreen() override;

    void Update(float dt) override;
    void Render() override;
    void OnActivate() override;
    void OnDeactivate() override;

    // CButtonListener: the actions of every widget and icon of the map.
    void OnButtonPressed(const std::string& name) override;
    void OnButtonEnter(const std::string& name) override;
    // CQuestionListener: the answer to the leave-location question.
    void OnAnswer(const std::string& key, bool yes) override;

    // Asks before leaving a started location when the selected stop has changed; true when it asked.
    bool AskLeaveLocation();
    // No icon selected.
    void ClearSelection();

    // The stop table. Stops 1..29; levels 1..25; sites 1..4 for the bonus stops
    // 4, 10, 18 and 23. Each gives 0 for a number outside its range.
    static int StopOfLevel(int level);
    static int LevelOfStop(int stop);  // 0 for a bonus stop
    static int SiteOfStop(int stop);   // 0 for a level stop
    static int StopOfSite(int site);
    // Castle parts standing when the stop (held to 1..29) is the reached one, and
    // whether reaching it adds a part.
    static int CastlePartsAt(int reachedStop, bool gameWon);
    static bool CastleGrowsAt(int reachedStop);

    CButtonEntity* m_pPlayButton;               // "PL"
    CButtonEntity* m_pMenuButton;               // "MN", Escape
    CLandscapeIcon* m_pLandscapeIcons[kSites];  // "LS1".."LS5"
    std::list<CArtefactIcon*> m_ArtefactIcons;  // level order; not owned
    CHiddenBonus* m_pBonusIcons[kBonusStops];   // "HB1".."HB4"
    CCastle* m_pCastle;
    int m_nPrevSelectedStop;  // the selected stop before the last click on a stop icon
    BYTE m_bCovered;          // another screen lies above the map
    BYTE m_bVictoryPending;   // this map opened the victory message; the victory screen follows

private:
    SPlayerRecord* Player() const;
    int SelectedStop() const;
    void SelectStop(int stop);     // selected stop and current location
    void SelectIconOf(int stop);   // the glow on that stop's icon
    CArtefactIcon* LevelIcon(int level) const;
    void SetWidgetsPaused(bool paused);
    void Leave();                  // off the stack, fading out
};

}  // namespace CORVFramework
