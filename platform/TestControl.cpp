/*
 * Drives and inspects the running engine for tests. Setters write into the shared g_hgeTest state,
 * the Push functions put made-up input into SDL's own event queue, and the readers take frames,
 * handles and counters from the engine object behind g_pHGE. Pushed events do nothing until the
 * loop pumps them, so a test pushes input first and then calls RunFrames. Engine access goes
 * through Impl(), which is null while no engine exists.
 */
#include "platform/TestControl.h"

#include <cstdlib>
#include <cstring>
#include "platform/HGEImpl.h"
#include "platform/SoftRender.h"

namespace {

// Looked up afresh on each call, so no pointer is kept here after the engine goes away; callers
// must expect null.
HGEImpl* Impl()
{
    return g_pHGE ? g_pHGE->impl() : nullptr;
}

// 0 stands for no window, which is also SDL's invalid window id.
Uint32 WindowID()
{
    HGEImpl* s = Impl();
    return (s && s->window) ? SDL_GetWindowID(s->window) : 0;
}

// Logical screen position to window pixels (SDL maps events back on their way in).
void ToWindow(float x, float y, Sint32& wx, Sint32& wy)
{
    HGEImpl* s = Impl();
    // Truncated toward zero, these stand as the result when there is no engine to convert them:
    // (10.7, 3.2) gives (10, 3).
    int ix = int(x), iy = int(y);
    if (s)
        s->LogicalToWindow(x, y, ix, iy);
    wx = ix;
    wy = iy;
}

// Position of the last pushed move, in logical pixels. SDL button events carry their own position,
// so PushMouseButton reads it from here; -1 means no move yet.
float g_lastX = -1, g_lastY = -1;

// Codes other than right and middle count as the left button.
Uint8 SDLButton(int hgeButton)
{
    switch (hgeButton) {
    case HGEK_RBUTTON: return SDL_BUTTON_RIGHT;
    case HGEK_MBUTTON: return SDL_BUTTON_MIDDLE;
    default: return SDL_BUTTON_LEFT;
    }
}

void PushWindowEvent(Uint8 what)
{
    SDL_Event e;
    // SDL_Event is a union; clearing it keeps stack garbage out of the fields not set below.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowID();
    e.window.event = what;
    SDL_PushEvent(&e);
}

}  // namespace

namespace hgeTest {

void ResetAll()
{
    // Only the controls and the remembered mouse position go back; draw counters, the renderer and
    // generators already seeded stay as they are.
    g_hgeTest = HGETestState();
    g_lastX = g_lastY = -1;
}

void PrepareTextures()
{
    HGEImpl* s = Impl();
    if (!s || !s->soft)
        return;
    for (auto& entry : s->textures) {
        HGETexture* t = entry.second.get();
        if (t && t->w > 0 && t->h > 0 && !t->locked)
            CSoftRender::Prepare(*t);
    }
}

void SetFixedDelta(float dt)
{
    // NaN fails the comparison just as negative values do, so both become 0.
    g_hgeTest.fixedDelta = dt > 0 ? dt : 0;
}

void SetFrameLimit(int frames)
{
    g_hgeTest.frameLimit = frames > 0 ? frames : 0;
}

void SeedAll(unsigned seed)
{
    // Random_Seed below is passed 0, not the seed, so the seed has to be in g_hgeTest before that
    // call.
    g_hgeTest.fixedSeed = true;
    g_hgeTest.seed = seed;
    std::srand(seed);
    if (g_pHGE)
        g_pHGE->Random_Seed(0);
}

void SetNoFrameCap(bool on)
{
    g_hgeTest.noFrameCap = on;
}

void SetRenderEvery(int n)
{
    g_hgeTest.renderEvery = n > 1 ? n : 1;
    // Restarting the count makes the pattern of drawn frames start from this call, whatever ran
    // before.
    g_hgeTest.framesCounted = 0;
}

void SetCaptureFrames(bool on)
{
    g_hgeTest.capture = on;
}

void SetFileFolder(const char* gameDir)
{
    g_hgeTest.fileFolder = gameDir ? gameDir : "";
}

void LogQuads(std::vector<hgeQuad>* log)
{
    // Only the pointer is kept: the vector stays the caller's and must live until another call
    // replaces or clears it.
    g_hgeTest.quadLog = log;
}

void PushMouseMove(float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowID();
    ToWindow(x, y, e.motion.x, e.motion.y);
    // Kept in logical units because PushMouseButton converts them again.
    g_lastX = x;
    g_lastY = y;
    SDL_PushEvent(&e);
}

void PushMouseButton(int hgeButton, bool down)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = WindowID();
    e.button.button = SDLButton(hgeButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    float x = g_lastX, y = g_lastY;
    // Without a pushed move the click lands where the engine has the mouse; with no engine either,
    // the negative values become 0 below.
    if (x < 0 && Impl()) {
        x = Impl()->mouseX;
        y = Impl()->mouseY;
    }
    ToWindow(x < 0 ? 0 : x, y < 0 ? 0 : y, e.button.x, e.button.y);
    SDL_PushEvent(&e);
}

void PushKey(int hgeKey, bool down)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = WindowID();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    if (!hgeKeyToSDL(hgeKey, &e.key.keysym.sym, &e.key.keysym.scancode))
        return;
    SDL_PushEvent(&e);
}

void PushText(const char* utf8)
{
    if (!utf8)
        return;
    // One event carries at most 31 bytes; cut longer text on character boundaries.
    size_t len = std::strlen(utf8), pos = 0;
    while (pos < len) {
        size_t n = std::min<size_t>(len - pos, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a lead
        // byte. With 30 ASCII bytes and then a 3-byte character, n goes from 31 to 30 and the
        // character travels whole in the next event.
        while (n > 0 && pos + n < len && (utf8[pos + n] & 0xC0) == 0x80)
            --n;
        // Reached only on malformed text, a long run of continuation bytes; stopping here prevents
        // an endless loop.
        if (n == 0)
            break;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = WindowID();
        std::memcpy(e.text.text, utf8 + pos, n);
        SDL_PushEvent(&e);
        pos += n;
    }
}

void PushQuit()
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
}

void PushFocus(bool gained)
{
    PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

bool RunFrames(int frames)
{
    // Zero or fewer frames count as done; a positive number without an engine fails.
    if (!g_pHGE || frames <= 0)
        return frames <= 0;
    // The limit is borrowed for this run and put back, so one set through SetFrameLimit survives.
    int saved = g_hgeTest.frameLimit;
    g_hgeTest.frameLimit = frames;
    g_pHGE->System_Start();
    g_hgeTest.frameLimit = saved;
    return g_pHGE->impl()->loopEnd == HGELoopEnd::FrameLimit;
}

bool ReadPixels(std::vector<DWORD>& pixels, int& width, int& height)
{
    pixels.clear();
    width = height = 0;
    HGEImpl* s = Impl();
    if (!s)
        return false;
    // A frame already kept is returned as it is; a read-back happens only when there is none.
    if (s->frame.empty() && !s->CaptureFrame())
        return false;
    pixels = s->frame;
    width = s->frameW;
    height = s->frameH;
    return true;
}

DWORD PixelAt(const std::vector<DWORD>& pixels, int width, int x, int y)
{
    if (width <= 0 || x < 0 || y < 0 || x >= width)
        return 0;
    // No height is passed, so a y below the picture is caught by the vector's size: width 4 with
    // 12 pixels gives index 12 for (0, 3), and the answer is 0.
    size_t i = size_t(y) * size_t(width) + size_t(x);
    return i < pixels.size() ? pixels[i] : 0;
}

bool SavePNG(const std::string& path)
{
    std::vector<DWORD> px;
    int w, h;
    if (!ReadPixels(px, w, h))
        return false;
    return hgeWritePNG(path, px.data(), w, h);
}

bool UseRenderer(const char* name)
{
    HGEImpl* s = Impl();
    return s && s->SwitchRenderer(name ? name : "");
}

bool OursInUse()
{
    HGEImpl* s = Impl();
    return s && s->soft;
}

SDL_Window* Window()
{
    HGEImpl* s = Impl();
    return s ? s->window : nullptr;
}

SDL_Renderer* Renderer()
{
    HGEImpl* s = Impl();
    return s ? s->renderer : nullptr;
}

SDL_Texture* TextureOf(HTEXTURE tex)
{
    HGEImpl* s = Impl();
    HGETexture* t = s ? s->Tex(tex) : nullptr;
    if (!t || !s->Upload(*t))
        return nullptr;
    return t->sdl;
}

DrawStats GetDrawStats()
{
    HGEImpl* s = Impl();
    // Zeroed first, so all counts read 0 without an engine, and the software back end's counts
    // stay 0 while SDL draws.
    DrawStats st = {};
    if (!s)
        return st;
    st.copies = s->stats.copies;
    st.rotatedCopies = s->stats.rotatedCopies;
    st.fills = s->stats.fills;
    st.geometryCalls = s->stats.geometryCalls;
    st.geometryPrims = s->stats.geometryPrims;
    if (s->soft) {
        const CSoftRender::Stats& o = s->soft->stats;
        st.spanCopies = o.copies;
        st.nearest = o.nearest;
        st.bilinear = o.bilinear;
        st.softFills = o.fills;
        st.clearsSkipped = o.clearsSkipped;
    }
    return st;
}

void ResetDrawStats()
{
    if (HGEImpl* s = Impl()) {
        s->stats = HGEImpl::Stats();
        if (s->soft)
            s->soft->stats = CSoftRender::Stats();
    }
}

const char* RendererName()
{
    // The pointer leads into the engine's own string; copy the text if it must outlast a renderer
    // switch.
    HGEImpl* s = Impl();
    return (s && s->HasDrawing()) ? s->rendererName.c_str() : "";
}

}  // namespace hgeTest
