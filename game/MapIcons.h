// The clickable icons of the map: a level stop (CArtefactIcon), a bonus stop
// that hides a sunken site (CHiddenBonus) and a button that opens a site's
// landscape (CLandscapeIcon). Each reports to its listener, the map, by its own
// name through the button protocol; the map creates, places and sizes them and
// sets their states.
#pragma once

#include <string>
#include "framework/ButtonListener.h"
#include "framework/GUIEntity.h"

class hgeSprite;

namespace CORVFramework {

class CAnimEntity;
class CAnimationEffector;
class CSpriteEntity;

// A pulsing "Shock" glow as a child of `parent` at the given depth and scale
// (the scale is set before the glow effector takes it as its base).
CSpriteEntity* AddSelectionGlow(CEntity* parent, float depth, float scale);
// The spinning question mark ("QSymbol", 25 frames at 14 per second) as a child
// of `parent`, playing; the caller adds it.
CAnimEntity* MakeQuestionMark(CEntity* parent);
// The question mark's exit: it turns to a random angle, shrinks and fades within
// half a second. Played and added.
CAnimationEffector* AddQuestionExit(CEntity* questionMark);
// A burst of sparkles from `parent`, gone after two seconds. Added.
void AddSparkles(CEntity* parent);

// A level stop: locked, open, or completed (open and finished). A completed stop
// shows the small picture of its artefact ("A<name>Little"), the others the
// artefact lock. Only an open icon follows the mouse; a selected one sends no press.
class CArtefactIcon : public CGUIEntity {
public:
    CArtefactIcon(const std::string& name, CButtonListener* listener);
    ~CArtefactIcon() override;

    void Update(float dt) override;
    void Render() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    // On adds the glow when there is none; off removes it.
    void SetSelected(bool on);

    CButtonListener* m_pListener;  // not owned
    CSpriteEntity* m_pGlow;        // child; null when not selected
    BYTE m_bOver;
    BYTE m_bDown;
    BYTE m_bOpen;       // written by the map
    BYTE m_bSelected;
    BYTE m_bCompleted;  // written by the map
};

// A bonus stop: a spinning question mark until the stop is reached, then the
// picture of its sunken site. Only a revealed icon reports.
class CHiddenBonus : public CGUIEntity {
public:
    CHiddenBonus(const std::string& name, CButtonListener* listener);
    ~CHiddenBonus() override;

    void Update(float dt) override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    void SetSelected(bool on);
    // Adds the question mark once; the icon counts as not revealed.
    void ShowQuestionMark();
    // The site's picture, cut from a texture region; once (a second call returns the first).
    CSpriteEntity* SetIcon(const std::string& texture, float x, float y, float w, float h);
    // The question mark spins away while the picture fades in with sparkles.
    void Reveal();
    // Revealed at once.
    void SetRevealed();

    CButtonListener* m_pListener;          // not owned
    CAnimEntity* m_pQuestionMark;          // child; null once gone
    CSpriteEntity* m_pIcon;                // child; null until set
    CSpriteEntity* m_pGlow;                // child; null when not selected
    CAnimationEffector* m_pQuestionFade;   // the question mark's exit while it runs
    CAnimationEffector* m_pIconFade;       // the picture's fade-in while it runs
    BYTE m_bOver;
    BYTE m_bDown;
    BYTE m_bRevealed;
    BYTE m_bSelected;
};

// A button showing a site's whole landscape as a 40 x 40 thumbnail in a frame;
// locked (dim, with a padlock) until the site has been passed.
class CLandscapeIcon : public CGUIEntity {
public:
    CLandscapeIcon(const std::string& name, CButtonListener* listener);
    ~CLandscapeIcon() override;

    void Update(float dt) override;
    void Render() override;
    void OnHover(bool inside) override;
    void OnLeftButton(bool down) override;

    // Replaces the picture with a region of a resource texture, hot spot at its centre.
    hgeSprite* SetPicture(const std::string& texture, float x, float y, float w, float h);
    // A glow that shrinks onto the icon while it brightens: the site has just opened.
    void Flash();

    CButtonListener* m_pListener;  // not owned
    hgeSprite* m_pPicture;         // owned
    BYTE m_bOver;
    BYTE m_bDown;
    BYTE m_bOpen;  // written by the map
};

}  // namespace CORVFramework
