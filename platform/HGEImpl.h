// Internal state of the engine layer, shared by its source files. Not for game code.
#pragma once

#include <SDL.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/HGE.h"
#include "platform/EngineLog.h"
#include "platform/SoftRender.h"

// One texture: the CPU copy is the master (Lock works on it); the SDL texture is
// made from it whenever a renderer exists and the copy changed.
struct HGETexture {
    int w = 0, h = 0;
    std::vector<DWORD> pixels;          // ARGB, row-major
    SDL_Texture* sdl = nullptr;         // GPU copy
    SDL_Texture* silhouette = nullptr;  // white with the texture's alpha, for colour-add drawing
    bool dirty = true;                  // CPU copy changed since the last upload
    bool silhouetteDirty = true;
    bool locked = false;
    bool lockWrite = false;
    // State last set on `sdl`, so unchanged state is not set again per quad.
    Uint8 modR = 255, modG = 255, modB = 255, modA = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int scaleMode = -1;
    // The software back end's premultiplied copy, one padding column and row wider.
    std::vector<uint32_t> soft;
    bool softDirty = true;
    bool softOpaque = false;
};

// Test-only controls (see TestControl.h).
struct HGETestState {
    float fixedDelta = 0.0f;
    int frameLimit = 0;
    bool noFrameCap = false;
    bool fixedSeed = false;
    unsigned seed = 0;
    bool capture = false;
    int renderEvery = 1;     // the render callback runs on every n-th frame only (and on captured ones)
    long framesCounted = 0;  // frames over every System_Start since the last reset, for renderEvery
    std::string fileFolder;  // game folder that HGE_LOGFILE / HGE_INIFILE names are placed in
    std::vector<hgeQuad>* quadLog = nullptr;  // every quad drawn goes here too
    bool Active() const { return fixedDelta > 0.0f || frameLimit > 0; }
};
extern HGETestState g_hgeTest;

// Why the last System_Start returned.
enum class HGELoopEnd { None, FrameFunc, Exit, FrameLimit, Error };

class HGEImpl {
public:
    HGE* owner = nullptr;

    // States
    hgeCallback funcs[6] = {};  // indexed by hgeFuncState - HGE_FRAMEFUNC
    bool windowed = false;
    bool zbuffer = false;
    bool textureFilter = true;
    bool useSound = true;
    bool dontSuspend = false;
    bool hideMouse = true;
    bool showSplash = false;
    int screenWidth = 800, screenHeight = 600, screenBPP = 32;
    int sampleRate = 44100, fxVolume = 100, musVolume = 100;
    int fps = 0;
    int icon = 0;
    std::string iniFile, logFile, title = "Corvanth";
    std::string error;

    // Log
    FILE* log = nullptr;
    bool logFresh = true;  // the next line starts the file anew
    bool inLog = false;
    std::string logPath;   // mapped path of logFile ("" = not mapped yet)

    // Window and renderer
    bool sdlInit = false;
    bool initiated = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;          // an SDL renderer, or
    std::unique_ptr<CSoftRender> soft;         // our software back end
    std::string rendererName;
    std::string rendererChoice;  // a back end named by the test controls; "" = the usual choice
    bool HasDrawing() const { return renderer || soft; }
    // Window positions to logical screen pixels and back: the one place the letterbox is undone.
    void WindowToLogical(float wx, float wy, float& lx, float& ly) const;
    void LogicalToWindow(float lx, float ly, int& wx, int& wy) const;
    bool inScene = false;
    bool focused = true;

    // Timing
    Uint64 perfFreq = 1, startCounter = 0, lastCounter = 0, nextFrameCounter = 0;
    double time = 0.0;
    float delta = 0.0f;
    int fpsValue = 0, fpsFrames = 0;
    double fpsTime = 0.0;
    HGELoopEnd loopEnd = HGELoopEnd::None;
    int framesRun = 0;

    // Random generator (PCG32)
    uint64_t rngState = 0x853c49e6748fea9bULL, rngInc = 0xda3e39cb94b95bdbULL;
    uint32_t NextRandom();
    void SeedRandom(uint64_t seed);

    // Input
    bool keyState[256] = {};
    bool keyDownEdge[256] = {};
    bool keyUpEdge[256] = {};
    int lastKey = 0;
    int curChar = 0;
    std::vector<int> charQueue;  // characters beyond the first of a frame, one per later frame
    float mouseX = 0, mouseY = 0;
    int wheel = 0;
    bool mouseOver = false;
    bool closeRequested = false;
    void BeginInputFrame();
    void HandleEvent(const SDL_Event& e);
    void PumpEvents();
    void UpdateMouseOver();

    // Textures
    std::unordered_map<HTEXTURE, std::unique_ptr<HGETexture>> textures;
    HTEXTURE nextTexture = 1;
    HTEXTURE lastTexHandle = 0;
    HGETexture* lastTex = nullptr;
    HTEXTURE white = 0;  // 1x1 white texture for untextured quads
    HGETexture* Tex(HTEXTURE h) {
        if (h == lastTexHandle && lastTex) return lastTex;
        auto it = textures.find(h);
        if (it == textures.end()) return nullptr;
        lastTexHandle = h;
        lastTex = it->second.get();
        return lastTex;
    }
    HTEXTURE AddTexture(std::unique_ptr<HGETexture> t);
    bool Upload(HGETexture& t);
    SDL_Texture* Silhouette(HGETexture& t);
    void DropGpuTextures();

    // Drawing
    std::vector<SDL_Vertex> batchVerts;
    std::vector<int> batchIdx;
    SDL_Texture* batchTex = nullptr;
    HGETexture* batchOwner = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    bool clipEmpty = false;  // the clip area lies off the screen: draw nothing
    // SDL calls made per path, for tests and measurements.
    struct Stats {
        long copies = 0, rotatedCopies = 0, fills = 0, geometryCalls = 0, geometryPrims = 0;
    } stats;
    void Flush();
    void DiscardBatch();
    void SetTexState(HGETexture& t, SDL_Texture* sdl, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend);
    void DrawQuad(const hgeQuad& q);
    void DrawGeometry(const hgeVertex* v, int n, const int* idx, int ni, HTEXTURE tex, int blend);
    void QueueGeometry(HGETexture& owner, SDL_Texture* sdl, SDL_BlendMode mode, const hgeVertex* v, int n,
                       const int* idx, int ni, bool textured, bool whiteRGB);
    void ApplyClip(int x, int y, int w, int h);

    // Read-back of the last finished frame (test control)
    std::vector<DWORD> frame;
    int frameW = 0, frameH = 0;
    bool CaptureFrame();

    // Ini
    struct IniCache;
    std::unique_ptr<IniCache> ini;
    std::string iniValue;
    IniCache* LoadIni();
    void ResetIni();
    bool SaveIni();

    std::string makePath;

    void Log(const char* text);
    void OpenLog();
    bool CreateWindowAndRenderer();
    bool CreateSoft(std::string& why);
    bool SwitchRenderer(const std::string& name);
    void DestroyWindow();
    void ApplyWindowed();
    void ApplyCursor();
    void ApplyIcon();

    HGEImpl();
    ~HGEImpl();
};

// The live interface object, or null.
extern HGE* g_pHGE;
// Game paths of program-set files (log, ini) with the test file folder applied.
std::string hgeProgramFile(const std::string& name);

// Key code mapping (HGEInput.cpp)
int hgeKeyFromSDL(SDL_Keycode sym, SDL_Scancode sc);
bool hgeKeyToSDL(int key, SDL_Keycode* sym, SDL_Scancode* sc);

// Image decoding (HGEImage.cpp): ARGB pixels, false with a reason on failure.
bool hgeDecodeImage(const unsigned char* data, size_t size, std::vector<DWORD>& pixels, int& w, int& h, std::string& why);
bool hgeWritePNG(const std::string& path, const DWORD* pixels, int w, int h);

// Biggest texture side accepted from files and Texture_Create.
#define HGE_MAX_TEXTURE_SIDE 8192
// Biggest file read whole by Resource_Load.
#define HGE_MAX_RESOURCE_SIZE (256u << 20)
