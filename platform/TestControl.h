// Test-only controls of the engine layer. Never used by the game itself: they
// let tests run the real loop deterministically and look at what it drew.
#pragma once

#include <string>
#include <vector>
#include "HGE.h"

namespace hgeTest {

// Every frame reports this delta (seconds) instead of the measured one; 0 = real time.
void SetFixedDelta(float dt);
// The loop ends by itself after this many frames; 0 = no limit.
void SetFrameLimit(int frames);
// Seeds the engine generator and the runtime's rand() with fixed values.
void SeedAll(unsigned seed);
// No frame-rate sleeping (tests run as fast as they can).
void SetNoFrameCap(bool on);

// Input through SDL's own event queue; positions are logical screen pixels.
void PushMouseMove(float x, float y);
void PushMouseButton(int hgeButton, bool down);  // HGEK_LBUTTON / HGEK_RBUTTON
void PushKey(int hgeKey, bool down);             // Windows virtual-key code
void PushText(const char* utf8);
void PushQuit();                                  // a window-close request

// Runs exactly `frames` frames of the loop (pumping events, frame and render
// callbacks); returns false when the frame callback ended the loop earlier.
bool RunFrames(int frames);

// The last finished frame as ARGB pixels, row-major, logical size.
bool ReadPixels(std::vector<DWORD>& pixels, int& width, int& height);
DWORD PixelAt(const std::vector<DWORD>& pixels, int width, int x, int y);
bool SavePNG(const std::string& path);

}  // namespace hgeTest
