// The game's engine layer: one interface object that owns the window, the frame
// loop, input, timing, random numbers, the ini file, the log file, textures and
// quad drawing. Built on SDL2. Screen coordinates are always the logical
// 800x600 (or whatever HGE_SCREENWIDTH/HEIGHT say), whatever the window size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;

// Texture handle: 0 is "no texture" (untextured quads take their vertex colour).
typedef uintptr_t HTEXTURE;
typedef uintptr_t HTARGET;

typedef bool (*hgeCallback)();

#define HGE_VERSION 0x170

// Colour helpers (ARGB).
#define ARGB(a, r, g, b) ((DWORD(a) << 24) + (DWORD(r) << 16) + (DWORD(g) << 8) + DWORD(b))
#define GETA(col) ((col) >> 24)
#define GETR(col) (((col) >> 16) & 0xFF)
#define GETG(col) (((col) >> 8) & 0xFF)
#define GETB(col) ((col) & 0xFF)
#define SETA(col, a) (((col) & 0x00FFFFFF) + (DWORD(a) << 24))

// Blend mode bits.
#define BLEND_COLORADD 1
#define BLEND_COLORMUL 0
#define BLEND_ALPHABLEND 2
#define BLEND_ALPHAADD 0
#define BLEND_ZWRITE 4
#define BLEND_NOZWRITE 0
#define BLEND_DEFAULT (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE)
#define BLEND_DEFAULT_Z (BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE)

// HGE_FPS values besides a plain cap.
#define HGEFPS_UNLIMITED 0
#define HGEFPS_VSYNC -1

enum hgeBoolState {
    HGE_WINDOWED = 1,    // windowed (true) or desktop full screen; switchable while running
    HGE_ZBUFFER,         // accepted, ignored
    HGE_TEXTUREFILTER,   // linear filtering of scaled textures (default true)
    HGE_USESOUND,        // accepted; the game's audio goes through its own layer
    HGE_DONTSUSPEND,     // keep running while the window has no focus
    HGE_HIDEMOUSE,       // hide the system cursor over the window
    HGE_SHOWSPLASH,      // accepted, no splash is ever shown
};

enum hgeFuncState {
    HGE_FRAMEFUNC = 8,
    HGE_RENDERFUNC,
    HGE_FOCUSLOSTFUNC,
    HGE_FOCUSGAINFUNC,
    HGE_GFXRESTOREFUNC,
    HGE_EXITFUNC,
};

enum hgeIntState {
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT,
    HGE_SCREENBPP,
    HGE_SAMPLERATE,
    HGE_FXVOLUME,
    HGE_MUSVOLUME,
    HGE_FPS,             // frame-rate cap; 0 = no cap
    HGE_ICON,            // numeric icon id; the generated window icon is used for any non-zero id
};

enum hgeStringState {
    HGE_INIFILE = 27,
    HGE_LOGFILE,
    HGE_TITLE,
};

// Key codes: Windows virtual-key values.
enum {
    HGEK_LBUTTON = 0x01, HGEK_RBUTTON = 0x02, HGEK_MBUTTON = 0x04,
    HGEK_ESCAPE = 0x1B, HGEK_BACKSPACE = 0x08, HGEK_TAB = 0x09, HGEK_ENTER = 0x0D,
    HGEK_SPACE = 0x20, HGEK_SHIFT = 0x10, HGEK_CTRL = 0x11, HGEK_ALT = 0x12,
    HGEK_PAUSE = 0x13, HGEK_CAPSLOCK = 0x14,
    HGEK_PGUP = 0x21, HGEK_PGDN = 0x22, HGEK_END = 0x23, HGEK_HOME = 0x24,
    HGEK_LEFT = 0x25, HGEK_UP = 0x26, HGEK_RIGHT = 0x27, HGEK_DOWN = 0x28,
    HGEK_INSERT = 0x2D, HGEK_DELETE = 0x2E,
    HGEK_0 = 0x30, HGEK_1, HGEK_2, HGEK_3, HGEK_4, HGEK_5, HGEK_6, HGEK_7, HGEK_8, HGEK_9,
    HGEK_A = 0x41, HGEK_B, HGEK_C, HGEK_D, HGEK_E, HGEK_F, HGEK_G, HGEK_H, HGEK_I, HGEK_J,
    HGEK_K, HGEK_L, HGEK_M, HGEK_N, HGEK_O, HGEK_P, HGEK_Q, HGEK_R, HGEK_S, HGEK_T,
    HGEK_U, HGEK_V, HGEK_W, HGEK_X, HGEK_Y, HGEK_Z,
    HGEK_LWIN = 0x5B, HGEK_RWIN = 0x5C, HGEK_APPS = 0x5D,
    HGEK_NUMPAD0 = 0x60, HGEK_NUMPAD1, HGEK_NUMPAD2, HGEK_NUMPAD3, HGEK_NUMPAD4, HGEK_NUMPAD5,
    HGEK_NUMPAD6, HGEK_NUMPAD7, HGEK_NUMPAD8, HGEK_NUMPAD9,
    HGEK_MULTIPLY = 0x6A, HGEK_ADD = 0x6B, HGEK_SUBTRACT = 0x6D, HGEK_DECIMAL = 0x6E, HGEK_DIVIDE = 0x6F,
    HGEK_F1 = 0x70, HGEK_F2, HGEK_F3, HGEK_F4, HGEK_F5, HGEK_F6, HGEK_F7, HGEK_F8,
    HGEK_F9, HGEK_F10, HGEK_F11, HGEK_F12,
    HGEK_NUMLOCK = 0x90, HGEK_SCROLLLOCK = 0x91,
    HGEK_SEMICOLON = 0xBA, HGEK_EQUALS = 0xBB, HGEK_COMMA = 0xBC, HGEK_MINUS = 0xBD,
    HGEK_PERIOD = 0xBE, HGEK_SLASH = 0xBF, HGEK_GRAVE = 0xC0,
    HGEK_LBRACKET = 0xDB, HGEK_BACKSLASH = 0xDC, HGEK_RBRACKET = 0xDD, HGEK_APOSTROPHE = 0xDE,
};

// One vertex of a quad or triangle, in screen pixels; tx, ty in 0..1 texture space.
struct hgeVertex {
    float x, y;
    float z;      // ignored: later draws are on top
    DWORD col;
    float tx, ty;
};

// Corners in order: top-left, top-right, bottom-right, bottom-left.
struct hgeQuad {
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
};

struct hgeTriple {
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

class HGEImpl;

class HGE {
public:
    void Release();

    bool System_Initiate();
    void System_Shutdown();
    bool System_Start();
    const char* System_GetErrorMessage();
    void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void System_SetState(hgeBoolState state, bool value);
    void System_SetState(hgeFuncState state, hgeCallback value);
    void System_SetState(hgeIntState state, int value);
    void System_SetState(hgeStringState state, const char* value);
    bool System_GetState(hgeBoolState state);
    hgeCallback System_GetState(hgeFuncState state);
    int System_GetState(hgeIntState state);
    const char* System_GetState(hgeStringState state);

    // Packs are not used by the game; attaching one always fails.
    bool Resource_AttachPack(const char* filename, const char* password = 0);
    void Resource_RemovePack(const char* filename);
    // Whole file into memory (through the path mapping), with one zero byte after
    // its end; free with Resource_Free. Null for a missing, refused or huge file.
    void* Resource_Load(const char* filename, DWORD* size = 0);
    void Resource_Free(void* res);
    // The mapped path of a game path; a static buffer, valid until the next call. Empty when refused.
    const char* Resource_MakePath(const char* filename = 0);

    void Ini_SetInt(const char* section, const char* name, int value);
    int Ini_GetInt(const char* section, const char* name, int def_val);
    void Ini_SetFloat(const char* section, const char* name, float value);
    float Ini_GetFloat(const char* section, const char* name, float def_val);
    void Ini_SetString(const char* section, const char* name, const char* value);
    // Valid until the next Ini_GetString call.
    const char* Ini_GetString(const char* section, const char* name, const char* def_val);

    void Random_Seed(int seed = 0);  // 0 seeds from the clock
    int Random_Int(int min, int max);          // inclusive
    float Random_Float(float min, float max);  // uniform in [min, max]

    float Timer_GetTime();
    float Timer_GetDelta();
    int Timer_GetFPS();

    void Input_GetMousePos(float* x, float* y);
    void Input_SetMousePos(float x, float y);
    int Input_GetMouseWheel();
    bool Input_IsMouseOver();
    bool Input_KeyDown(int key);    // went down this frame
    bool Input_KeyUp(int key);      // went up this frame
    bool Input_GetKeyState(int key);  // held now
    const char* Input_GetKeyName(int key);
    int Input_GetKey();   // a key or button that went down this frame, 0 if none
    int Input_GetChar();  // a character typed this frame (8, 13, 27 included), 0 if none

    bool Gfx_BeginScene(HTARGET target = 0);
    void Gfx_EndScene();
    void Gfx_Clear(DWORD color);
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, DWORD color = 0xFFFFFFFF, float z = 0.5f);
    void Gfx_RenderTriple(const hgeTriple* triple);
    void Gfx_RenderQuad(const hgeQuad* quad);
    // Screen pixels, clamped to the screen; (0, 0, 0, 0) = the whole screen.
    void Gfx_SetClipping(int x = 0, int y = 0, int w = 0, int h = 0);

    HTEXTURE Texture_Create(int width, int height);
    HTEXTURE Texture_Load(const char* filename, DWORD size = 0, bool bMipmap = false);
    // Loads several image files at once, decoding them on worker threads; out[i] is the
    // texture of files[i], 0 where that file can't be read (logged as Texture_Load does).
    void Texture_LoadMany(const std::vector<std::string>& files, std::vector<HTEXTURE>& out);
    void Texture_Free(HTEXTURE tex);
    int Texture_GetWidth(HTEXTURE tex, bool bOriginal = false);
    int Texture_GetHeight(HTEXTURE tex, bool bOriginal = false);
    // ARGB pixels of the texture from (left, top) (whole texture when width and height are 0);
    // rows are the texture's width apart. Null for a bad rectangle or a texture already
    // locked. Unless read-only, the pixels are drawn from the next quad after unlock.
    DWORD* Texture_Lock(HTEXTURE tex, bool bReadOnly = true, int left = 0, int top = 0, int width = 0, int height = 0);
    void Texture_Unlock(HTEXTURE tex);

    HGEImpl* impl() { return m_pImpl; }

private:
    friend HGE* hgeCreate(int ver);
    HGE();
    ~HGE();
    HGEImpl* m_pImpl;
    int m_nRefs;
};

// Returns the one interface object (made on the first call; every call adds a reference).
HGE* hgeCreate(int ver);
