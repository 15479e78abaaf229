/*
 * Plays the widget sounds through the global engine, and stays silent while the engine or its
 * audio manager is null.
 */
#include "game/WidgetSounds.h"

#include "framework/AudioManager.h"
#include "framework/Engine.h"

namespace CORVFramework {

namespace {

void PlayNamed(const char* name) {
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlaySound(name);
}

}  // namespace

void PlayButtonOver() { PlayNamed("BtnOver"); }

void PlayButtonPress() { PlayNamed("BtnPress"); }

}  // namespace CORVFramework
