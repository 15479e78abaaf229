#include "framework/ScreenEntity.h"

namespace CORVFramework {

CGameData* g_pScreenGameData = nullptr;

CScreenEntity::CScreenEntity(const std::string& name)
    : m_bFadingOut(0), m_bFadingIn(0), m_bDieAfterFade(0), m_pGameData(g_pScreenGameData)
{
    m_sName = name;
}

CScreenEntity::~CScreenEntity() {}

void CScreenEntity::Show()
{
    m_bFadingIn = 1;
    m_bFadingOut = 0;
    m_bHidden = 0;
}

void CScreenEntity::Hide()
{
    m_bFadingOut = 1;
    m_bFadingIn = 0;
}

void CScreenEntity::Kill()
{
    m_bDieAfterFade = 1;
    Hide();
}

void CScreenEntity::Update(float dt)
{
    float step = kFadeSpeed * dt;
    float a = GetAbsAlpha();
    if (m_bFadingIn && a < 1.0f) {
        a += step;
        SetAlpha(a);
        if (a >= 1.0f)
            m_bFadingIn = 0;
    }
    if (m_bFadingOut) {
        // A screen that is already transparent (killed or hidden before its first
        // step) ends its fade at once: otherwise it would stay alive, invisible,
        // and its widgets would keep answering.
        if (a > 0.0f) {
            a -= step;
            SetAlpha(a);
        }
        if (!(a > 0.0f)) {
            m_bFadingOut = 0;
            m_bHidden = 1;
            if (m_bDieAfterFade)
                m_bDead = 1;
        }
    }
}

}  // namespace CORVFramework
