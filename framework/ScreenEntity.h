// Base of every screen and dialog outside the play fields: a named entity that
// fades in when shown, fades out when hidden, and fades out and dies when killed.
// Fades run at 2.0 alpha per second on the absolute alpha; children fade with it.
#pragma once

#include <string>
#include "framework/Entity.h"

namespace CORVFramework {

class CGameData;
// The game data lives a layer up; the one game-data object enters itself here
// when it is made, so every screen can carry it without the framework using it.
extern CGameData* g_pScreenGameData;

class CScreenEntity : public CEntity {
public:
    explicit CScreenEntity(const std::string& name);
    ~CScreenEntity() override;

    void Update(float dt) override;
    // Fades out and then hides; the screen stays alive.
    void Hide() override;
    // Clears the hidden flag and fades in (set the alpha to 0 first to fade from nothing).
    void Show() override;
    // Fades out, then the screen is dead and the entity manager deletes it.
    void Kill() override;

    static constexpr float kFadeSpeed = 2.0f;  // alpha per second

    BYTE m_bFadingOut;
    BYTE m_bFadingIn;
    BYTE m_bDieAfterFade;
    CGameData* m_pGameData;  // for the screens; the framework does not use it
};

}  // namespace CORVFramework
