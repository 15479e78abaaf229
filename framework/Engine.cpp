/*
 * Brings up HGE and the managers, runs the program through callbacks and takes everything down
 * again. The constructor publishes the object in g_Engine and sets defaults, which can be changed
 * until Init reads them. Run needs a successful Init; it hands control to HGE, whose callbacks
 * come back through g_Engine to DoFrame and DoRender. The destructor frees the managers first and
 * HGE last, since the earlier steps still log through it.
 */
#include "framework/Engine.h"

#include <cstdio>
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/AudioManager.h"

namespace CORVFramework {

CEngine* g_Engine = nullptr;
BYTE g_ConfirmExit = 1;

CEngine::CEngine()
    : m_nIcon(0), m_sIniFile("app.ini"), m_sLogFile("app.log"), m_sTitle("CORV Application"),
      m_sVersion("1.0"), m_bQuit(0), m_pHGE(nullptr), m_fFPS(300.0f), m_fScreenWidth(800.0f),
      m_fScreenHeight(600.0f), m_fMouseX(0), m_fMouseY(0), m_dwClearColor(0xFF000000),
      m_pResourceManager(nullptr), m_pEntityManager(nullptr), m_pAudioManager(nullptr),
      m_pStringManager(nullptr)
{
    // Entities copy this pointer when they are built, so the engine object has to exist before the
    // first of them.
    g_Engine = this;
}

CEngine::~CEngine()
{
    // 1. Texts.
    delete m_pStringManager;
    // Cleared at once, so that code run by the entity destructors in the next step finds null and
    // not a deleted object.
    m_pStringManager = nullptr;
    if (m_pHGE)
        m_pHGE->System_Log("----HINT: StringManager is destroyed.");

    // 2. Entities (every remaining one); the count shows what leaked.
    delete m_pEntityManager;
    // Entities go before sound and resources, so their destructors can still reach both.
    m_pEntityManager = nullptr;
    if (m_pHGE)
        m_pHGE->System_Log("----HINT: EntityManager is destroyed (%d).", g_LiveObjectCount);

    // 3. Sound.
    if (m_pAudioManager) {
        m_pAudioManager->Clear();
        delete m_pAudioManager;
        m_pAudioManager = nullptr;
    }
    if (m_pHGE)
        m_pHGE->System_Log("----HINT: AudioManager is destroyed (%d).", g_LiveTrackCount);

    // 4. Resources.
    if (m_pResourceManager) {
        m_pResourceManager->Purge(0);
        delete m_pResourceManager;
        m_pResourceManager = nullptr;
        if (m_pHGE)
            m_pHGE->System_Log("----HINT: ResourceManager is destroyed.");
    }

    // 5. The engine interface.
    if (m_pHGE) {
        m_pHGE->System_Shutdown();
        m_pHGE->System_Log("----HINT: HGE is destroyed.");
        // Release gives up the interface, so the last log line has to come before it.
        m_pHGE->Release();
        m_pHGE = nullptr;
    }
    // If another engine object has registered since, its pointer stays.
    if (g_Engine == this)
        g_Engine = nullptr;
}

// DoFrame and DoRender drop the results of their hooks, so a derived class ends the loop by
// setting m_bQuit.
bool CEngine::OnFrame(float) { return false; }
bool CEngine::OnRender() { return false; }
bool CEngine::OnGfxRestore() { return false; }
bool CEngine::OnFocusLost() { return false; }
bool CEngine::OnFocusGain() { return false; }
bool CEngine::OnExit() { return true; }

bool CEngine::Init()
{
    m_pHGE = hgeCreate(0x170);

    m_pHGE->System_SetState(HGE_FRAMEFUNC, EngineFrameFunc);
    m_pHGE->System_SetState(HGE_RENDERFUNC, EngineRenderFunc);
    m_pHGE->System_SetState(HGE_GFXRESTOREFUNC, EngineGfxRestoreFunc);
    m_pHGE->System_SetState(HGE_FOCUSLOSTFUNC, EngineFocusLostFunc);
    m_pHGE->System_SetState(HGE_FOCUSGAINFUNC, EngineFocusGainFunc);
    m_pHGE->System_SetState(HGE_EXITFUNC, EngineExitFunc);

    // The file names have to be set before the Ini_Get calls and log lines below, which use them.
    m_pHGE->System_SetState(HGE_INIFILE, m_sIniFile.c_str());
    m_pHGE->System_SetState(HGE_LOGFILE, m_sLogFile.c_str());
    m_pHGE->System_SetState(HGE_ICON, m_nIcon);
    std::string title = m_sTitle + " " + m_sVersion;
    m_pHGE->System_SetState(HGE_TITLE, title.c_str());
    m_pHGE->System_SetState(HGE_SCREENWIDTH, int(m_fScreenWidth));
    m_pHGE->System_SetState(HGE_SCREENHEIGHT, int(m_fScreenHeight));

    // Without an entry in the ini file the program runs full screen.
    m_pHGE->System_SetState(HGE_WINDOWED, m_pHGE->Ini_GetInt("SYSTEM", "Windowed", 0) != 0);
    // The sense is reversed: SysCursor = 0, the default, hides the system cursor, and DoRender
    // draws the "Cursor" sprite instead.
    m_pHGE->System_SetState(HGE_HIDEMOUSE, m_pHGE->Ini_GetInt("SYSTEM", "SysCursor", 0) == 0);

    m_pHGE->System_SetState(HGE_FPS, int(m_fFPS));
    m_pHGE->System_SetState(HGE_SHOWSPLASH, false);
    // HGE's own sound stays off because CAudioManager opens the audio device itself.
    m_pHGE->System_SetState(HGE_USESOUND, false);

    // On failure m_pHGE stays set, and the destructor shuts it down and releases it.
    if (!m_pHGE->System_Initiate()) {
        m_pHGE->System_Log("ERORR: Error HGE creating.");
        return false;
    }
    m_pHGE->System_Log("----HINT: HGE is created.");

    // The pack is attached before the resource script is opened, so that the script and the files
    // it names can come from the pack.
    if (!m_sPackFile.empty()) {
        if (!m_pHGE->Resource_AttachPack(m_sPackFile.c_str(), m_sPackPassword.c_str())) {
            m_pHGE->System_Log("ERORR: Error ResPack attaching.");
            return false;
        }
    }

    if (m_sResourceFile.empty()) {
        m_pHGE->System_Log("-WARNING: Resource file is not used.");
    } else {
        m_pResourceManager = new hgeResourceManager(m_sResourceFile.c_str());
        m_pHGE->System_Log("----HINT: ResourceManager is created. Resource file: %s", m_sResourceFile.c_str());
        // A group that fails to load is only logged; start-up goes on.
        if (m_pResourceManager->Precache(1))
            m_pHGE->System_Log("----HINT: Init resource group is loaded.");
        else
            m_pHGE->System_Log("-WARNING: Init resource group is NOT loaded.");
    }

    m_pAudioManager = new CAudioManager();
    m_pHGE->System_Log("----HINT: AudioManager is created.");
    // A missing device doesn't stop the start-up either: the manager stays, and just the volumes
    // from the ini file are not applied.
    if (m_pAudioManager->OpenDevice()) {
        m_pAudioManager->SetSoundVolume(m_pHGE->Ini_GetFloat("SYSTEM", "SoundVolume", 1.0f));
        m_pAudioManager->SetMusicVolume(m_pHGE->Ini_GetFloat("SYSTEM", "MusicVolume", 0.8f));
        m_pHGE->System_Log("----HINT: Audio device is created.");
    } else {
        m_pHGE->System_Log("-WARNING: Audio device is NOT created.");
    }

    m_pEntityManager = new CEntityManager();
    m_pHGE->System_Log("----HINT: EntityManager is created.");

    m_pStringManager = new CStringManager();
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_pHGE->Ini_GetInt("SYSTEM", "Language", 0));
    // The language number serves as the key: Language = 2 looks up "2" under LANGUAGES, and a
    // missing entry gives the English table.
    std::string table = m_pHGE->Ini_GetString("LANGUAGES", number, "data\\Text\\English.txt");
    m_pStringManager->Load(table.c_str());
    m_pHGE->System_Log("----HINT: StringManager is created.");
    return true;
}

void CEngine::Run()
{
    if (!m_pHGE)
        return;
    m_pHGE->Random_Seed(0);
    // Doesn't return until the frame loop has ended.
    m_pHGE->System_Start();
}

bool CEngine::DoFrame()
{
    float dt = m_pHGE->Timer_GetDelta();
    // Read before the entities update, so that they all see the mouse position of this frame.
    m_pHGE->Input_GetMousePos(&m_fMouseX, &m_fMouseY);
    if (m_pEntityManager)
        m_pEntityManager->Update(dt);
    if (m_pAudioManager)
        m_pAudioManager->Update(dt);
    OnFrame(dt);
    // Looked at last, so a quit requested during the frame still lets its updates finish.
    return m_bQuit != 0;
}

bool CEngine::DoRender()
{
    m_pHGE->Gfx_BeginScene();
    m_pHGE->Gfx_Clear(m_dwClearColor);
    if (m_pEntityManager)
        m_pEntityManager->Render();
    OnRender();
    // The cursor comes after the entities and OnRender, which puts it on top of both. It is left
    // out when the system cursor is shown or the mouse is outside the window.
    if (m_pResourceManager && m_pHGE->System_GetState(HGE_HIDEMOUSE) && m_pHGE->Input_IsMouseOver()) {
        if (hgeSprite* cursor = m_pResourceManager->GetSprite("Cursor"))
            cursor->Render(m_fMouseX, m_fMouseY);
    }
    m_pHGE->Gfx_EndScene();
    return false;
}

void CEngine::DrawRectOutline(float cx, float cy, float w, float h, int thickness, DWORD colour)
{
    if (!m_pHGE)
        return;
    for (int i = 0; i < thickness; ++i) {
        // For w = 100 the half width is 50 in the first pass and 51 in the second; a thickness of
        // 0 or less draws nothing.
        float hw = w / 2 + i, hh = h / 2 + i;
        m_pHGE->Gfx_RenderLine(cx - hw - 1, cy - hh, cx + hw, cy - hh, colour, 0.5f);
        m_pHGE->Gfx_RenderLine(cx - hw, cy + hh, cx + hw, cy + hh, colour, 0.5f);
        m_pHGE->Gfx_RenderLine(cx - hw, cy - hh, cx - hw, cy + hh, colour, 0.5f);
        m_pHGE->Gfx_RenderLine(cx + hw, cy - hh, cx + hw, cy + hh, colour, 0.5f);
    }
}

// Without an engine object the frame callback returns true, which ends the loop; the drawing and
// focus callbacks just do nothing.
bool EngineFrameFunc() { return g_Engine ? g_Engine->DoFrame() : true; }
bool EngineRenderFunc() { return g_Engine ? g_Engine->DoRender() : false; }
bool EngineGfxRestoreFunc() { return g_Engine ? g_Engine->OnGfxRestore() : false; }
bool EngineFocusLostFunc() { return g_Engine ? g_Engine->OnFocusLost() : false; }
bool EngineFocusGainFunc() { return g_Engine ? g_Engine->OnFocusGain() : false; }

bool EngineExitFunc()
{
    if (!g_ConfirmExit || !g_Engine)
        return true;
    return g_Engine->OnExit();
}

}  // namespace CORVFramework
