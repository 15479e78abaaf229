// Small helpers the board's entities share: making a keyframe animation on an
// entity and handing new entities to the entity manager.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "framework/AnimationEffector.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"

namespace CORVFramework {
namespace board {

// One line in the engine's log.
inline void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void Log(const char* format, ...)
{
    if (!g_Engine || !g_Engine->m_pHGE)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_Engine->m_pHGE->System_Log("%s", line);
}

// Hands an entity to the entity manager (kept by nobody else).
inline void AddToManager(CEntity* e)
{
    if (g_Engine && g_Engine->m_pEntityManager)
        g_Engine->m_pEntityManager->Add(e);
}

// A keyframe animation attached to `parent`, playing once forward (flags 0);
// add its keys, then Start it.
inline CAnimationEffector* NewAnimation(CEntity* parent)
{
    CAnimationEffector* a = new CAnimationEffector;
    a->SetParent(parent);
    a->m_nFlags = 0;
    return a;
}

inline CAnimationEffector* Start(CAnimationEffector* a)
{
    a->Play();
    AddToManager(a);
    return a;
}

// The pop-in of a tile or stone after `delay` seconds: grows past full size
// with a quarter turn back and a fade in, then settles; already started.
inline CAnimationEffector* StartAppearAnimation(CEntity* e, float delay)
{
    CAnimationEffector* a = NewAnimation(e);
    a->AddKey(TRACK_SCALE, 0, 0);
    a->AddKey(TRACK_SCALE, delay + 0.3f, 1.2f);
    a->AddKey(TRACK_SCALE, delay + 0.5f, 1.0f);
    a->AddKey(TRACK_ANGLE, 0, -2.5f);
    a->AddKey(TRACK_ANGLE, delay + 0.3f, 0);
    a->AddKey(TRACK_ALPHA, 0, 0);
    a->AddKey(TRACK_ALPHA, delay + 0.3f, 1);
    return Start(a);
}

// A running animation has ended when it paused itself at its end.
inline bool IsOver(const CAnimationEffector* a) { return a && a->m_bPaused; }

// Opaque white with an alpha byte of trunc(scale * alpha), alpha clamped to 0..1.
inline DWORD WhiteAlpha(float scale, float alpha)
{
    if (!(alpha > 0.0f))
        return 0x00FFFFFF;
    if (alpha > 1.0f)
        alpha = 1.0f;
    DWORD a = DWORD(scale * alpha);
    if (a > 255)
        a = 255;
    return (a << 24) | 0x00FFFFFF;
}

}  // namespace board
}  // namespace CORVFramework
