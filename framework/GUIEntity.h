// An entity that reacts to the mouse. Each one tests the mouse in its own
// update against a hit rectangle in screen coordinates; only the topmost one
// under the mouse (effective layer, then absolute depth, the drawing order's
// keys) is hovered and gets the buttons. Paused widgets neither react nor cover.
#pragma once

#include <list>
#include "framework/Entity.h"
#include "platform/hgeRect.h"

namespace CORVFramework {

class CGUIEntity;

// Every live GUI entity, in construction order (not owned).
extern std::list<CGUIEntity*> g_GUIEntities;

class CGUIEntity : public CEntity {
public:
    CGUIEntity();
    ~CGUIEntity() override;

    // Runs the mouse logic; subclasses call it first from their own update.
    void Update(float dt) override;
    // Children are told, then the rectangle keeps its size and is centred on
    // the new absolute position.
    void OnMoved() override;

    // The mouse entered (true) or left (false) the entity, or it became covered.
    virtual void OnHover(bool inside);
    // The button went down over the uncovered entity (true), or came up after
    // such a press, wherever the mouse is (false).
    virtual void OnLeftButton(bool down);
    virtual void OnRightButton(bool down);

    // Rectangle (x, y)-(x + w, y + h) in screen coordinates.
    void SetRect(float x, float y, float w, float h);
    // w by h centred on the current absolute position.
    void SetSize(float w, float h);
    void ProcessMouse();

    // Opaque white with the alpha byte of an alpha 0..1 (truncated), as every
    // widget colours its sprites and fonts just before drawing.
    static DWORD AlphaColor(float alpha);

    hgeRect m_Rect;      // empty at first: holds no point
    BYTE m_bHovered;     // the mouse is over it and nothing covers it
    BYTE m_bLeftDown;    // pressed and not yet reported as released
    BYTE m_bRightDown;

private:
    // Another visible, running GUI entity above this one holds the point.
    bool IsCovered(float x, float y) const;
};

}  // namespace CORVFramework
