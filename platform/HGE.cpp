// The engine interface object: states, log, timing, random numbers, files, the
// window and the frame loop. Input, drawing, textures and the ini file live in
// HGEInput.cpp, HGEGfx.cpp, HGETexture.cpp and HGEIni.cpp.
#include "platform/HGEImpl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <thread>
#include "platform/GamePath.h"

// The one engine object, or null: hgeCreate fills it and the last Release clears it. hgeLogLine
// tests it to choose between the log and standard error.
HGE* g_pHGE = nullptr;
HGETestState g_hgeTest;

// ---------------------------------------------------------------------------
// Creation and release

HGE* hgeCreate(int /*ver*/)
{
    if (!g_pHGE)
        g_pHGE = new HGE();
    // The constructor starts the count at 0, so the first call brings it to 1. Two calls to
    // hgeCreate need two calls to Release before the object goes.
    g_pHGE->m_nRefs++;
    return g_pHGE;
}

HGE::HGE() : m_pImpl(new HGEImpl()), m_nRefs(0)
{
    m_pImpl->owner = this;
}

HGE::~HGE()
{
    delete m_pImpl;
}

void HGE::Release()
{
    if (--m_nRefs > 0)
        return;
    // Shutdown comes before the pointer is cleared, so a line sent through hgeLogLine during
    // teardown still reaches this object's log.
    System_Shutdown();
    if (g_pHGE == this)
        g_pHGE = nullptr;
    delete this;
}

void hgeLogLine(const char* text)
{
    if (g_pHGE)
        g_pHGE->impl()->Log(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

std::string hgeProgramFile(const std::string& name)
{
    // An empty name has to stay empty: prefixing it would turn "no file" into the path of the
    // folder. The backslash added below is turned into a slash by MapGamePath.
    if (g_hgeTest.fileFolder.empty() || name.empty())
        return name;
    return g_hgeTest.fileFolder + "\\" + name;
}

// ---------------------------------------------------------------------------
// Log

void HGEImpl::OpenLog()
{
    // Does nothing when the log is already open or has no name. The mapped path is kept in
    // logPath, so a later open skips the mapping until the log's name is set again.
    if (log || logFile.empty())
        return;
    if (logPath.empty()) {
        std::string mapped;
        // Mapping may itself want to log a refusal; that line goes to stderr.
        inLog = true;
        // Without the flag a refusal would run through hgeLogLine and Log back into this function,
        // with logPath still empty, and recurse without end.
        bool ok = MapGamePath(hgeProgramFile(logFile).c_str(), mapped);
        inLog = false;
        if (!ok)
            return;
        logPath = mapped;
    }
    // The first successful open empties the file and later ones append. A failed open leaves
    // logFresh set, so the next try still starts a new file.
    log = std::fopen(logPath.c_str(), logFresh ? "w" : "a");
    if (log)
        logFresh = false;
}

void HGEImpl::Log(const char* text)
{
    if (inLog) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    OpenLog();
    if (!log)
        return;
    size_t n = std::strlen(text);
    std::fwrite(text, 1, n, log);
    // Testing n first keeps an empty text from reading before its start; such a text becomes a
    // blank line.
    if (n == 0 || text[n - 1] != '\n')
        std::fputc('\n', log);
    // Flushing after every line keeps what was logged so far if the program then crashes.
    std::fflush(log);
}

void HGE::System_Log(const char* format, ...)
{
    char small[1024];
    va_list ap;
    va_start(ap, format);
    // vsnprintf returns the length the whole text needs, even when it didn't fit, so one call both
    // fills the small buffer and tells whether a larger one is required. A negative result means
    // the text couldn't be formatted, and nothing is logged.
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    if (n < 0)
        return;
    if (size_t(n) < sizeof small) {
        m_pImpl->Log(small);
        return;
    }
    // Long lines are kept whole up to a sane limit.
    size_t len = std::min<size_t>(size_t(n), 1u << 16);
    // The extra byte holds the terminator. Text beyond 65536 characters is cut there by the second
    // vsnprintf.
    std::vector<char> big(len + 1);
    // The first pass used up the argument list, so it must be started again before it is read a
    // second time.
    va_start(ap, format);
    std::vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    m_pImpl->Log(big.data());
}

const char* HGE::System_GetErrorMessage()
{
    return m_pImpl->error.c_str();
}

// ---------------------------------------------------------------------------
// States

void HGE::System_SetState(hgeBoolState state, bool value)
{
    HGEImpl& s = *m_pImpl;
    switch (state) {
    case HGE_WINDOWED:
        // Setting the value it already has leaves the window alone. Before a window exists the
        // value is merely stored, and CreateWindowAndRenderer reads it later.
        if (s.windowed != value) {
            s.windowed = value;
            s.ApplyWindowed();
        }
        break;
    case HGE_ZBUFFER: s.zbuffer = value; break;
    // The flush has to precede the assignment, so that drawing queued so far goes out under the
    // old filter setting.
    case HGE_TEXTUREFILTER: s.Flush(); s.textureFilter = value; break;
    case HGE_USESOUND: s.useSound = value; break;
    case HGE_DONTSUSPEND: s.dontSuspend = value; break;
    case HGE_HIDEMOUSE: s.hideMouse = value; s.ApplyCursor(); break;
    case HGE_SHOWSPLASH: s.showSplash = value; break;
    }
}

void HGE::System_SetState(hgeFuncState state, hgeCallback value)
{
    // The function states run without gaps from HGE_FRAMEFUNC (8) to HGE_EXITFUNC (13), so the
    // difference is a slot from 0 to 5: HGE_GFXRESTOREFUNC gives 12 - 8 = 4. A new state needs a
    // larger range check here and in the getter.
    int i = int(state) - int(HGE_FRAMEFUNC);
    if (i >= 0 && i < 6)
        m_pImpl->funcs[i] = value;
}

void HGE::System_SetState(hgeIntState state, int value)
{
    HGEImpl& s = *m_pImpl;
    switch (state) {
    // The screen size is frozen while the system is initiated, because the window and the logical
    // size are built from it; a change is then silently ignored. The range is checked in
    // System_Initiate, not here.
    case HGE_SCREENWIDTH: if (!s.initiated) s.screenWidth = value; break;
    case HGE_SCREENHEIGHT: if (!s.initiated) s.screenHeight = value; break;
    case HGE_SCREENBPP: s.screenBPP = value; break;
    case HGE_SAMPLERATE: s.sampleRate = value; break;
    case HGE_FXVOLUME: s.fxVolume = value; break;
    case HGE_MUSVOLUME: s.musVolume = value; break;
    case HGE_FPS:
        s.fps = value;
        // Switches vertical sync on a running SDL renderer; without one the stored value is
        // applied when CreateWindowAndRenderer makes it.
        if (s.renderer)
            SDL_RenderSetVSync(s.renderer, value == HGEFPS_VSYNC ? 1 : 0);
        break;
    case HGE_ICON: s.icon = value; s.ApplyIcon(); break;
    }
}

void HGE::System_SetState(hgeStringState state, const char* value)
{
    HGEImpl& s = *m_pImpl;
    // Null counts as an empty string. For HGE_LOGFILE that turns the log off, since OpenLog
    // returns at once for an empty name.
    std::string v = value ? value : "";
    switch (state) {
    case HGE_INIFILE:
        s.iniFile = v;
        s.ResetIni();
        break;
    case HGE_LOGFILE:
        // A new log name starts a new file.
        if (s.log) {
            std::fclose(s.log);
            s.log = nullptr;
        }
        s.logFile = v;
        // Clearing the mapped path makes OpenLog map the new name. Setting the same name again
        // also empties that file at the next open.
        s.logPath.clear();
        s.logFresh = true;
        break;
    case HGE_TITLE:
        s.title = v;
        if (s.window)
            SDL_SetWindowTitle(s.window, s.title.c_str());
        break;
    }
}

bool HGE::System_GetState(hgeBoolState state)
{
    const HGEImpl& s = *m_pImpl;
    switch (state) {
    case HGE_WINDOWED: return s.windowed;
    case HGE_ZBUFFER: return s.zbuffer;
    case HGE_TEXTUREFILTER: return s.textureFilter;
    case HGE_USESOUND: return s.useSound;
    case HGE_DONTSUSPEND: return s.dontSuspend;
    case HGE_HIDEMOUSE: return s.hideMouse;
    case HGE_SHOWSPLASH: return s.showSplash;
    }
    return false;
}

hgeCallback HGE::System_GetState(hgeFuncState state)
{
    int i = int(state) - int(HGE_FRAMEFUNC);
    return (i >= 0 && i < 6) ? m_pImpl->funcs[i] : nullptr;
}

int HGE::System_GetState(hgeIntState state)
{
    const HGEImpl& s = *m_pImpl;
    switch (state) {
    case HGE_SCREENWIDTH: return s.screenWidth;
    case HGE_SCREENHEIGHT: return s.screenHeight;
    case HGE_SCREENBPP: return s.screenBPP;
    case HGE_SAMPLERATE: return s.sampleRate;
    case HGE_FXVOLUME: return s.fxVolume;
    case HGE_MUSVOLUME: return s.musVolume;
    case HGE_FPS: return s.fps;
    case HGE_ICON: return s.icon;
    }
    return 0;
}

const char* HGE::System_GetState(hgeStringState state)
{
    const HGEImpl& s = *m_pImpl;
    switch (state) {
    // An unset file name is reported as null, unlike the title, which is returned as an empty
    // string. The pointers lead into the stored strings, so setting the state again can invalidate
    // them.
    case HGE_INIFILE: return s.iniFile.empty() ? nullptr : s.iniFile.c_str();
    case HGE_LOGFILE: return s.logFile.empty() ? nullptr : s.logFile.c_str();
    case HGE_TITLE: return s.title.c_str();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Random numbers: PCG32, our own so every platform deals the same boards from a seed.

uint32_t HGEImpl::NextRandom()
{
    // The result is made from the state before the step, while the stored state moves on by one
    // multiply and add.
    uint64_t old = rngState;
    rngState = old * 6364136223846793005ULL + rngInc;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    // The top five bits give a rotation of 0 to 31.
    uint32_t rot = uint32_t(old >> 59u);
    // Rotates right. For rot = 0 the mask turns the left shift of 32, which is undefined for a
    // 32-bit value, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

void HGEImpl::SeedRandom(uint64_t seed)
{
    rngState = 0;
    // The increment must be odd for the generator to run through its full period; seed 5 gives 11.
    rngInc = (seed << 1u) | 1u;
    NextRandom();
    rngState += 0x853c49e6748fea9bULL ^ seed;
    NextRandom();
}

void HGE::Random_Seed(int seed)
{
    // A non-zero seed wins even over the fixed test seed. Going through uint32_t avoids sign
    // extension, so -1 becomes 4294967295. Zero takes the test seed when one is fixed, else a mix
    // of two clocks.
    uint64_t s;
    if (seed != 0)
        s = uint32_t(seed);
    else if (g_hgeTest.fixedSeed)
        s = g_hgeTest.seed;
    else
        s = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count() << 7);
    m_pImpl->SeedRandom(s);
}

int HGE::Random_Int(int min, int max)
{
    if (max < min)
        std::swap(min, max);
    // The 64-bit steps keep the full int range, 2^32 values, from overflowing.
    uint64_t range = uint64_t(int64_t(max) - int64_t(min)) + 1;  // 1 .. 2^32
    // Scales by multiplying and keeping the high half instead of taking a remainder. For 1 to 6
    // the range is 6: a raw value of 0x80000000 gives 3 and so returns 4, and the largest raw
    // value gives 5 and so returns 6.
    uint64_t r = (uint64_t(m_pImpl->NextRandom()) * range) >> 32;
    return int(int64_t(min) + int64_t(r));
}

float HGE::Random_Float(float min, float max)
{
    double u = double(m_pImpl->NextRandom()) / 4294967295.0;  // 0 .. 1 inclusive
    double v = double(min) + (double(max) - double(min)) * u;
    // Rounding to float can land just past a bound, so the result is clamped. The bounds are
    // sorted first because the caller may pass them in reverse.
    float lo = std::min(min, max), hi = std::max(min, max);
    float f = float(v);
    return f < lo ? lo : (f > hi ? hi : f);
}

// ---------------------------------------------------------------------------
// Timer

float HGE::Timer_GetTime()
{
    // The sum of the frame steps since System_Initiate, not clock time: waiting without focus adds
    // nothing, and a long stall adds at most a quarter second.
    return float(m_pImpl->time);
}

float HGE::Timer_GetDelta()
{
    return m_pImpl->delta;
}

int HGE::Timer_GetFPS()
{
    // Renewed about once a second by the loop in System_Start, and 0 until the first second has
    // passed.
    return m_pImpl->fpsValue;
}

// ---------------------------------------------------------------------------
// Resource files

bool HGE::Resource_AttachPack(const char* filename, const char* /*password*/)
{
    System_Log("Resource packs are not supported: %s", filename ? filename : "(null)");
    return false;
}

void HGE::Resource_RemovePack(const char* /*filename*/) {}

void* HGE::Resource_Load(const char* filename, DWORD* size)
{
    // Cleared before anything can fail, so a null result comes with a size of 0.
    if (size)
        *size = 0;
    std::string path;
    // A refused path has already been reported by MapGamePath, so nothing more is logged here.
    if (!filename || !MapGamePath(filename, path))
        return nullptr;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        System_Log("Can't open file: %s", filename);
        return nullptr;
    }
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return nullptr;
    }
    long len = std::ftell(f);
    if (len < 0 || uint64_t(len) > HGE_MAX_RESOURCE_SIZE) {
        std::fclose(f);
        System_Log("File is too big or unreadable: %s", filename);
        return nullptr;
    }
    std::fseek(f, 0, SEEK_SET);
    // One zero byte past the end, so text parsers can treat it as a string.
    char* buf = static_cast<char*>(std::malloc(size_t(len) + 1));
    if (!buf) {
        std::fclose(f);
        return nullptr;
    }
    size_t got = std::fread(buf, 1, size_t(len), f);
    std::fclose(f);
    if (got != size_t(len)) {
        std::free(buf);
        System_Log("Can't read file: %s", filename);
        return nullptr;
    }
    // An empty file gives a one-byte buffer holding just this zero, so null still means failure.
    // The reported size leaves the extra byte out.
    buf[len] = 0;
    if (size)
        *size = DWORD(len);
    return buf;
}

void HGE::Resource_Free(void* res)
{
    std::free(res);
}

const char* HGE::Resource_MakePath(const char* filename)
{
    // With no name the result is the root with a slash added, ready for a file name to be
    // appended.
    if (!filename)
        m_pImpl->makePath = GetGameRoot() + "/";
    else if (!MapGamePath(filename, m_pImpl->makePath))
        m_pImpl->makePath.clear();
    return m_pImpl->makePath.c_str();
}

// ---------------------------------------------------------------------------
// Window

namespace {

// A GL renderer that Mesa runs on the CPU costs far more than SDL's own software one.
bool IsSoftwareGL(SDL_Renderer* r)
{
    SDL_RendererInfo info;
    // The prefix also matches SDL's "opengles" and "opengles2" drivers; other drivers are not
    // examined further.
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    typedef const unsigned char* (*GetStringFn)(unsigned);
    // The function is fetched through SDL, so the program need not link to GL. It needs a current
    // GL context, which the renderer just made by the caller supplies.
    GetStringFn getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return false;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
    if (!name)
        return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
           std::strstr(name, "Software Rasterizer") || std::strstr(name, "SWR");
}

// Our software back end takes over where SDL finds no GPU renderer.
const bool kOursWithoutGpu = true;

// SDL's render driver of this name, -1 when SDL has none.
int SdlDriverIndex(const std::string& name)
{
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
            return i;
    }
    return -1;
}

}  // namespace

bool HGEImpl::CreateSoft(std::string& why)
{
    soft = std::make_unique<CSoftRender>(window, screenWidth, screenHeight, rendererName == "ours-texture");
    if (soft->Start(why))
        return true;
    // A set soft pointer means that our back end is running, and the code below branches on it, so
    // a failed start must not leave one behind.
    soft.reset();
    return false;
}

// The back end: the one the test controls name, else the one CORV_RENDERER names
// ("ours", or an SDL render driver: "software", "opengl", ...), else SDL's own
// SDL_RENDER_DRIVER, else a GPU renderer when SDL finds one and ours without.
bool HGEImpl::CreateWindowAndRenderer()
{
    Uint32 flags = SDL_WINDOW_SHOWN | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Replaces any window there is. It runs again after a failed back end, so that nothing the
    // failed attempt did to the old window carries over to the next.
    auto makeWindow = [&] {
        if (window)
            SDL_DestroyWindow(window);
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth,
                                  screenHeight, flags);
        return window != nullptr;
    };
    if (!makeWindow()) {
        error = std::string("Can't create window: ") + SDL_GetError();
        return false;
    }
    // We never call the graphics API below SDL ourselves, so SDL may batch freely.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    std::string choice = rendererChoice;
    if (choice.empty())
        if (const char* env = std::getenv("CORV_RENDERER"))
            choice = env;
    // SDL's driver names are lower case, so "OpenGL" matches too. The cast is needed because
    // tolower is undefined for negative char values.
    for (char& c : choice)
        c = char(std::tolower((unsigned char)c));
    std::string why;
    rendererName = choice;
    if (choice == "ours" || choice == "ours-texture") {
        if (!CreateSoft(why)) {
            Log(("Our renderer can't start (" + why + "); choosing another").c_str());
            if (!makeWindow())
                return false;
        }
    } else if (!choice.empty()) {
        int index = SdlDriverIndex(choice);
        renderer = index >= 0 ? SDL_CreateRenderer(window, index, 0) : nullptr;
        if (!renderer) {
            Log(("Renderer " + choice + " is not available; choosing another").c_str());
            if (!makeWindow())
                return false;
        }
    }
    // Reached with neither back end set when no choice was made or the chosen one failed.
    if (!renderer && !soft) {
        rendererName.clear();
        bool sdlChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
        // When a driver was chosen through SDL's hint, no flags are passed, so a software driver
        // is accepted. Otherwise acceleration is demanded, and the call fails where SDL has just
        // its software driver.
        renderer = SDL_CreateRenderer(window, -1, sdlChosen ? 0 : SDL_RENDERER_ACCELERATED);
        // OpenGL run on the CPU counts as having no GPU, so it is dropped here and the fallbacks
        // below are tried.
        if (renderer && !sdlChosen && IsSoftwareGL(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (!renderer) {
            if (!makeWindow()) {
                error = std::string("Can't create window: ") + SDL_GetError();
                return false;
            }
            // Our back end comes first and SDL's software renderer is the last resort.
            if (!kOursWithoutGpu || !CreateSoft(why))
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (soft) {
        // Leaves before the SDL set-up below, because renderer is null in this case.
        rendererName = soft->Name();
        return true;
    }
    if (!renderer) {
        error = std::string("Can't create renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    rendererName = SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "?";
    // SDL then scales the logical screen to the window and keeps its proportions, so drawing code
    // can go on using logical coordinates.
    SDL_RenderSetLogicalSize(renderer, screenWidth, screenHeight);
    if (fps == HGEFPS_VSYNC)
        SDL_RenderSetVSync(renderer, 1);
    return true;
}

bool HGEImpl::SwitchRenderer(const std::string& name)
{
    rendererChoice = name;
    // Before initiation storing the name is enough: CreateWindowAndRenderer reads it when it runs.
    if (!initiated)
        return true;
    DestroyWindow();
    if (!CreateWindowAndRenderer()) {
        Log(("Can't switch the renderer: " + error).c_str());
        return false;
    }
    // The window is a new one, so its icon has to be set again.
    ApplyIcon();
    ApplyCursor();
    return true;
}

void HGEImpl::WindowToLogical(float wx, float wy, float& lx, float& ly) const
{
    // The input passes through unchanged when there is no back end. For an SDL renderer the window
    // position is cut to whole pixels first.
    lx = wx;
    ly = wy;
    if (soft)
        soft->WindowToLogical(wx, wy, lx, ly);
    else if (renderer)
        SDL_RenderWindowToLogical(renderer, int(wx), int(wy), &lx, &ly);
}

void HGEImpl::LogicalToWindow(float lx, float ly, int& wx, int& wy) const
{
    wx = int(lx);
    wy = int(ly);
    if (soft)
        soft->LogicalToWindow(lx, ly, wx, wy);
    else if (renderer)
        SDL_RenderLogicalToWindow(renderer, lx, ly, &wx, &wy);
}

void HGEImpl::DestroyWindow()
{
    // Teardown goes from the dependent to the owner: queued drawing, textures, back end, then
    // window. Pointers are tested and then cleared, so this also works after a half-finished
    // creation, which System_Initiate relies on.
    DiscardBatch();
    DropGpuTextures();
    soft.reset();
    frame.clear();
    frameW = frameH = 0;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
}

void HGEImpl::ApplyWindowed()
{
    if (!window)
        return;
    Flush();
    // Our back end must let go of the window before SDL changes its mode and size.
    if (soft)
        soft->Detach();
    SDL_SetWindowFullscreen(window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size is restored just for windowed mode; desktop full screen takes the desktop's size.
    if (windowed) {
        SDL_SetWindowSize(window, screenWidth, screenHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void HGEImpl::ApplyCursor()
{
    if (sdlInit)
        SDL_ShowCursor(hideMouse ? SDL_DISABLE : SDL_ENABLE);
}

void HGEImpl::ApplyIcon()
{
    if (!window || icon == 0)
        return;
    // The window icon: a sea-green bubble with a light rim, drawn here.
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return;
    Uint32* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1 across the icon: x = 0 gives (0.5 - 16) / 16, about
            // -0.97, and x = 16 gives about 0.03.
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            Uint32 c = 0;
            if (d <= 1.0f) {
                // The highlight sits up and left of the centre, at (-0.4, -0.4), and fades to
                // nothing at distance 1. At its brightest the colour is (220, 240, 250).
                float light = std::max(0.0f, 1.0f - std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy + 0.4f) * (dy + 0.4f)));
                int r = int(20 + 200 * light), g = int(120 + 120 * light), b = int(150 + 100 * light);
                int a = d > 0.85f ? 255 : 200;
                c = ARGB(a, std::min(r, 255), std::min(g, 255), std::min(b, 255));
            }
            // The pitch is in bytes and may include padding, so it is divided by 4 to step in
            // pixels.
            px[y * (s->pitch / 4) + x] = c;
        }
    SDL_SetWindowIcon(window, s);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(s);
}

bool HGE::System_Initiate()
{
    HGEImpl& s = *m_pImpl;
    if (s.initiated)
        return true;
    s.error.clear();
    // Start a fresh log file for this run even when nothing was logged yet.
    s.OpenLog();

    // Checked before SDL is started, so a bad size leaves nothing to undo.
    if (s.screenWidth <= 0 || s.screenHeight <= 0 || s.screenWidth > 16384 || s.screenHeight > 16384) {
        s.error = "Bad screen size " + std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight);
    } else {
        // Closing the window is a request to the exit function, not a quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            s.error = std::string("Can't initialise SDL video: ") + SDL_GetError();
        else
            s.sdlInit = true;
    }
    // A failed window undoes both steps and clears sdlInit, so the test below handles every kind
    // of failure in one place.
    if (s.sdlInit && !s.CreateWindowAndRenderer()) {
        s.DestroyWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        s.sdlInit = false;
    }
    if (!s.sdlInit) {
        System_Log("System_Initiate failed: %s", s.error.c_str());
        return false;
    }

    s.initiated = true;
    s.ApplyIcon();
    s.ApplyCursor();
    SDL_StartTextInput();

    // Blank white texture behind untextured quads.
    if (!s.white) {
        s.white = Texture_Create(1, 1);
        if (DWORD* p = Texture_Lock(s.white, false)) {
            p[0] = 0xFFFFFFFF;
            Texture_Unlock(s.white);
        }
    }

    s.perfFreq = SDL_GetPerformanceFrequency();
    s.startCounter = s.lastCounter = s.nextFrameCounter = SDL_GetPerformanceCounter();
    s.time = 0;
    s.delta = 0;
    s.fpsValue = s.fpsFrames = 0;
    s.fpsTime = 0;
    s.focused = true;
    // Where the mouse is before it first moves.
    s.mouseOver = SDL_GetMouseFocus() == s.window;
    if (s.mouseOver) {
        int mx = 0, my = 0;
        float lx = 0, ly = 0;
        SDL_GetMouseState(&mx, &my);
        s.WindowToLogical(float(mx), float(my), lx, ly);
        // Keeps the position on a real pixel: 0 to 799 for a width of 800.
        s.mouseX = std::clamp(lx, 0.0f, float(s.screenWidth - 1));
        s.mouseY = std::clamp(ly, 0.0f, float(s.screenHeight - 1));
    }
    System_Log("Display: %s video, %s renderer, %dx%d %s", SDL_GetCurrentVideoDriver(), s.rendererName.c_str(),
               s.screenWidth, s.screenHeight, s.windowed ? "windowed" : "full screen");
    return true;
}

void HGE::System_Shutdown()
{
    HGEImpl& s = *m_pImpl;
    // Makes a second call harmless, as when a callback shuts down and Release follows. Settings
    // and the log are left as they are, so the system can be initiated again.
    if (!s.sdlInit)
        return;
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_ENABLE);
    s.DestroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    s.sdlInit = false;
    s.initiated = false;
    s.inScene = false;
}

// ---------------------------------------------------------------------------
// Frame loop

bool HGE::System_Start()
{
    HGEImpl& s = *m_pImpl;
    // Preset to Error so that the early returns below report a failure.
    s.loopEnd = HGELoopEnd::Error;
    s.framesRun = 0;
    if (!s.initiated) {
        System_Log("System_Start: System_Initiate wasn't called");
        return false;
    }
    hgeCallback frameFunc = s.funcs[HGE_FRAMEFUNC - HGE_FRAMEFUNC];
    if (!frameFunc) {
        System_Log("System_Start: No frame function defined");
        return false;
    }
    // Restarting the clock here keeps the time between System_Initiate and this call out of the
    // first frame's step.
    s.lastCounter = s.nextFrameCounter = SDL_GetPerformanceCounter();
    s.loopEnd = HGELoopEnd::None;

    for (;;) {
        s.PumpEvents();
        if (s.closeRequested) {
            // Cleared before asking, so a refused request is not put to the exit function again on
            // the next pass. A true result, or no exit function, ends the loop.
            s.closeRequested = false;
            hgeCallback exitFunc = s.funcs[HGE_EXITFUNC - HGE_FRAMEFUNC];
            if (!exitFunc || exitFunc()) {
                s.loopEnd = HGELoopEnd::Exit;
                break;
            }
        }
        if (!s.initiated) {  // a callback shut the system down
            s.loopEnd = HGELoopEnd::Error;
            break;
        }

        // Without focus the game waits, unless told to keep running (or under test).
        if (!s.focused && !s.dontSuspend && !g_hgeTest.Active()) {
            // The null argument leaves the event in the queue for PumpEvents. The wait ends after
            // 100 ms at the latest, and resetting the counters keeps the pause out of game time.
            SDL_WaitEventTimeout(nullptr, 100);
            s.lastCounter = s.nextFrameCounter = SDL_GetPerformanceCounter();
            continue;
        }

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - s.lastCounter) / double(s.perfFreq);
        s.lastCounter = now;
        // A fixed test step replaces the measured time altogether, so the quarter-second limit
        // doesn't apply to it.
        if (g_hgeTest.fixedDelta > 0.0f)
            dt = g_hgeTest.fixedDelta;
        else if (dt > 0.25)
            dt = 0.25;  // a stall (window dragged, debugger) is not a jump in game time
        s.delta = float(dt);
        s.time += dt;
        s.fpsTime += dt;
        s.fpsFrames++;
        if (s.fpsTime >= 1.0) {
            // Divides by the time really passed, which is a little over a second: 61 frames in
            // 1.01 s give 60.
            s.fpsValue = int(std::lround(s.fpsFrames / s.fpsTime));
            s.fpsFrames = 0;
            s.fpsTime = 0;
        }

        // A true result ends the loop before this frame is drawn or counted in framesRun.
        if (frameFunc()) {
            s.loopEnd = HGELoopEnd::FrameFunc;
            break;
        }
        // With renderEvery at 3 and the count starting from 0, the frames counted 3, 6 and 9 are
        // drawn. A capture forces drawing and leaves the count alone.
        const bool drawn = g_hgeTest.renderEvery <= 1 || g_hgeTest.capture ||
                           ++g_hgeTest.framesCounted % g_hgeTest.renderEvery == 0;
        if (hgeCallback renderFunc = s.funcs[HGE_RENDERFUNC - HGE_FRAMEFUNC]; renderFunc && drawn)
            renderFunc();
        s.framesRun++;
        // Read again because a callback may have replaced or removed the frame function, or shut
        // the system down, during this pass.
        frameFunc = s.funcs[HGE_FRAMEFUNC - HGE_FRAMEFUNC];
        if (!frameFunc || !s.initiated) {
            s.loopEnd = HGELoopEnd::Error;
            break;
        }
        if (g_hgeTest.frameLimit > 0 && s.framesRun >= g_hgeTest.frameLimit) {
            s.loopEnd = HGELoopEnd::FrameLimit;
            break;
        }

        // Frame-rate cap: sleep until the next frame is due.
        if (s.fps > 0 && !g_hgeTest.noFrameCap) {
            Uint64 period = s.perfFreq / Uint64(s.fps);
            // The due time moves on by whole periods instead of starting from now, so sleeping too
            // long in one frame shortens the wait in the next. At 50 frames a second a period is
            // 20 ms.
            s.nextFrameCounter += period;
            Uint64 t = SDL_GetPerformanceCounter();
            if (t < s.nextFrameCounter) {
                double wait = double(s.nextFrameCounter - t) / double(s.perfFreq);
                std::this_thread::sleep_for(std::chrono::microseconds(int64_t(wait * 1e6)));
            } else if (t > s.nextFrameCounter + period) {
                s.nextFrameCounter = t;  // fell behind: don't try to catch up
            }
        }
    }
    // The exit function, the frame function and the frame limit all count as a normal end.
    return s.loopEnd != HGELoopEnd::Error;
}
