// Test-only controls of the engine layer. Never used by the game itself: they
// let tests run the real loop deterministically and look at what it drew.
#pragma once

#include <string>
#include <vector>
#include "platform/HGE.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace hgeTest {

// Every control back to its default (real time, no limit, clock seeds, no capture, no file folder).
void ResetAll();

// Every frame reports this delta (seconds) instead of the measured one; 0 = real time.
void SetFixedDelta(float dt);
// The loop ends by itself after this many frames; 0 = no limit.
void SetFrameLimit(int frames);
// Seeds the engine generator and the runtime's rand() with fixed values.
void SeedAll(unsigned seed);
// No frame-rate sleeping (tests run as fast as they can).
void SetNoFrameCap(bool on);
// The render callback runs on every n-th frame only (1 = every frame); a frame
// kept for ReadPixels is always drawn. Long whole-game runs skip most drawing.
void SetRenderEvery(int n);
// Our software back end makes each texture's drawing copy at its first draw, so
// a long run gains memory as it first shows each picture. This makes the copies
// of every texture loaded so far now (nothing when SDL's renderers draw), so a
// run that measures its memory starts with them in place.
void PrepareTextures();
// Keep a copy of every finished frame for ReadPixels (costs a read-back per frame).
void SetCaptureFrames(bool on);
// Log and ini file names set through System_SetState are placed in this game
// folder ("testtmp\case1" turns "app.log" into "testtmp\case1\app.log"),
// so parallel tests never share them; "" = off.
void SetFileFolder(const char* gameDir);

// Every quad drawn from now on is also appended here; null = off.
void LogQuads(std::vector<hgeQuad>* log);

// Input through SDL's own event queue; positions are logical screen pixels.
void PushMouseMove(float x, float y);
void PushMouseButton(int hgeButton, bool down);  // HGEK_LBUTTON / HGEK_RBUTTON
void PushKey(int hgeKey, bool down);             // Windows virtual-key code
void PushText(const char* utf8);
void PushQuit();                                  // a window-close request
void PushFocus(bool gained);                      // the window gains / loses the keyboard focus

// Runs exactly `frames` frames of the loop (pumping events, frame and render
// callbacks); returns false when the frame callback ended the loop earlier.
bool RunFrames(int frames);

// The last finished frame as ARGB pixels, row-major, logical size (what is
// drawn so far when no frame was captured yet).
bool ReadPixels(std::vector<DWORD>& pixels, int& width, int& height);
DWORD PixelAt(const std::vector<DWORD>& pixels, int width, int x, int y);
bool SavePNG(const std::string& path);  // file-system path (not a game path)

// The window's back end, started again under another name: "ours", "ours-texture"
// (ours presented through a streaming texture) or an SDL render driver
// ("software", "opengl", ...); "" = the usual choice. Textures survive the switch.
bool UseRenderer(const char* name);
// True while our software back end draws (no SDL renderer).
bool OursInUse();

// SDL objects behind the layer, for comparisons with plain SDL drawing (null when none).
SDL_Window* Window();
SDL_Renderer* Renderer();
SDL_Texture* TextureOf(HTEXTURE tex);  // uploaded first when needed
// SDL calls the quad drawing has made since the last reset, by path.
struct DrawStats {
    long copies;         // SDL_RenderCopyF
    long rotatedCopies;  // SDL_RenderCopyExF
    long fills;          // SDL_RenderFillRectF
    long geometryCalls;  // SDL_RenderGeometry calls (batches)
    long geometryPrims;  // quads and triangles that went into them
    // Our back end:
    long spanCopies;     // spans blended straight from the texture's rows
    long nearest;        // textured primitives sampled at the nearest texel
    long bilinear;       // textured primitives filtered
    long softFills;      // untextured primitives
    long clearsSkipped;  // clears left out under an opaque full-screen quad
};
DrawStats GetDrawStats();
void ResetDrawStats();
// Name of the back end in use ("ours", "software", "opengl", ...), "" before System_Initiate.
const char* RendererName();

}  // namespace hgeTest
