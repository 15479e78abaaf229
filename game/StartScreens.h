// The start-up screens: the load screen precaching the art group by group, then
// the publisher's and the studio's logos, each for 3 seconds or until a key or
// mouse button is pressed. None of them goes on the screen stack.
#pragma once

#include "framework/ScreenEntity.h"

class hgeSprite;

namespace CORVFramework {

class CLoadScreen : public CScreenEntity {
public:
    CLoadScreen();
    void Update(float dt) override;
    void Render() override;

    int m_nStep;  // the next group to precache, less 100; 10 when group 110 is in
};

class CDistrLogoScreen : public CScreenEntity {
public:
    CDistrLogoScreen();
    void Update(float dt) override;
    void Render() override;

    float m_fTime;
};

class CStudioLogoScreen : public CScreenEntity {
public:
    CStudioLogoScreen();
    ~CStudioLogoScreen() override;
    void Update(float dt) override;
    void Render() override;

    hgeSprite* m_pBackSprite;  // owned: an untextured quad stretched over the screen
    float m_fTime;
};

}  // namespace CORVFramework
