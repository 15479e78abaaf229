// The program's single engine object: owns the engine interface and the
// resource, entity, audio and string managers, installs the engine callbacks,
// runs the frame loop and writes the start-up and shutdown lines of the log.
// The application object derives from it, sets title, version, icon and
// resource script in its constructor and overrides the hooks it needs.
// Every entity reaches it through g_Engine.
#pragma once

#include <string>
#include "platform/HGE.h"

class hgeResourceManager;

namespace CORVFramework {

class CEntityManager;
class CAudioManager;
class CStringManager;

class CEngine {
public:
    CEngine();
    // Not virtual: the engine object is deleted through its most derived type.
    ~CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    // Hooks, in this order.
    virtual bool OnFrame(float dt);  // after the managers' updates; result ignored
    virtual bool OnRender();         // after the entity render pass, before the cursor
    virtual bool OnGfxRestore();
    virtual bool OnFocusLost();
    virtual bool OnFocusGain();
    virtual bool OnExit();           // window close while g_ConfirmExit is set; true closes

    // Start-up; false when the engine can't start or a pack can't be attached.
    bool Init();
    // Seeds the engine's generator from the clock and runs the frame loop.
    void Run();
    bool DoFrame();   // true ends the loop (m_bQuit)
    bool DoRender();
    // Rectangle outline centred on (cx, cy); each unit of thickness grows it outward by one pixel.
    void DrawRectOutline(float cx, float cy, float w, float h, int thickness, DWORD colour);

    int m_nIcon;
    std::string m_sIniFile;
    std::string m_sLogFile;
    std::string m_sResourceFile;  // "" = no resource manager
    std::string m_sPackFile;      // "" = none
    std::string m_sPackPassword;
    std::string m_sTitle;
    std::string m_sVersion;
    BYTE m_bQuit;
    HGE* m_pHGE;
    float m_fFPS;
    float m_fScreenWidth, m_fScreenHeight;
    float m_fMouseX, m_fMouseY;   // mouse position of the current frame
    DWORD m_dwClearColor;
    hgeResourceManager* m_pResourceManager;
    CEntityManager* m_pEntityManager;
    CAudioManager* m_pAudioManager;
    CStringManager* m_pStringManager;
};

extern CEngine* g_Engine;
// 1: a window-close request goes to CEngine::OnExit; 0: the window closes at once.
extern BYTE g_ConfirmExit;

// The engine callbacks; each forwards to g_Engine.
bool EngineFrameFunc();
bool EngineRenderFunc();
bool EngineGfxRestoreFunc();
bool EngineFocusLostFunc();
bool EngineFocusGainFunc();
bool EngineExitFunc();

}  // namespace CORVFramework
