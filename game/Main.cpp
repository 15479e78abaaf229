// Program entry. Until the application object exists this opens the engine
// layer's smoke screen: the window as app.ini sets it, the generated dialog
// panel, buttons, fonts, glow and bubbles. Escape or closing the window ends it.
#include <cmath>
#include "platform/HGE.h"
#include "platform/hgeFont.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace {

HGE* g_pHGE = nullptr;
hgeResourceManager* g_pResources = nullptr;
float g_fTime = 0;

bool FrameFunc()
{
    float dt = g_pHGE->Timer_GetDelta();
    g_fTime += dt;
    if (hgeParticleSystem* ps = g_pResources->GetParticleSystem("Bubbles"))
        ps->Update(dt);
    return g_pHGE->Input_KeyDown(HGEK_ESCAPE);
}

// A plain quad, for whatever the resource script does not provide.
void PlainRect(float x, float y, float w, float h, DWORD top, DWORD bottom)
{
    hgeQuad q;
    const float xy[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (int i = 0; i < 4; ++i)
        q.v[i] = {xy[i][0], xy[i][1], 0.5f, i < 2 ? top : bottom, 0, 0};
    q.tex = 0;
    q.blend = BLEND_DEFAULT;
    g_pHGE->Gfx_RenderQuad(&q);
}

bool RenderFunc()
{
    float mx, my;
    g_pHGE->Input_GetMousePos(&mx, &my);
    g_pHGE->Gfx_BeginScene();
    g_pHGE->Gfx_Clear(ARGB(255, 4, 28, 52));
    for (int i = 0; i < 6; ++i)  // light falling through the water
        PlainRect(0, float(i) * 100, 800, 100, ARGB(255, 4, 30 + i * 8, 56 + i * 10), ARGB(255, 4, 30 + i * 8, 56 + i * 10));

    if (hgeParticleSystem* ps = g_pResources->GetParticleSystem("Bubbles")) {
        if (ps->GetAge() < 0)
            ps->FireAt(400, 590);
        ps->Render();
    }

    if (hgeSprite* panel = g_pResources->GetSprite("Window04"))
        panel->Render(400, 300);
    else
        PlainRect(180, 140, 440, 320, ARGB(230, 20, 90, 120), ARGB(230, 10, 50, 80));

    if (hgeSprite* glow = g_pResources->GetSprite("Shock")) {
        float pulse = 0.75f + 0.25f * std::sin(g_fTime * 3.0f);
        glow->SetColor(ARGB(int(200 * pulse), 255, 255, 255));
        glow->RenderEx(400, 360, 0, 1.6f * pulse, 0.7f * pulse);
    }

    // The button in its three states; the middle one answers the mouse.
    HTEXTURE button = g_pResources->GetTexture("Button");
    for (int i = 0; i < 3; ++i) {
        float cx = 260.0f + 140.0f * i, cy = 360;
        bool over = std::fabs(mx - cx) < 55 && std::fabs(my - cy) < 20;
        int state = i == 1 ? (over ? (g_pHGE->Input_GetKeyState(HGEK_LBUTTON) ? 2 : 1) : 0) : i;
        if (button) {
            hgeSprite spr(button, 0, 57.0f * state, 144, 57);
            spr.SetHotSpot(72, 28);
            spr.Render(cx, cy);
        } else {
            DWORD c = state == 0 ? ARGB(255, 40, 120, 160) : state == 1 ? ARGB(255, 70, 170, 210) : ARGB(255, 20, 80, 110);
            PlainRect(cx - 55, cy - 20, 110, 40, c, c);
        }
    }

    if (hgeFont* font = g_pResources->GetFont("Main"))
        font->Render(400, 200, HGETEXT_CENTER, "Corvanth");
    if (hgeFont* small = g_pResources->GetFont("Small")) {
        small->printf(400, 260, HGETEXT_CENTER, "Engine layer smoke screen - Escape leaves");
        small->printf(8, 8, HGETEXT_LEFT, "%d fps", g_pHGE->Timer_GetFPS());
    }

    if (g_pHGE->System_GetState(HGE_HIDEMOUSE) && g_pHGE->Input_IsMouseOver())
        if (hgeSprite* cursor = g_pResources->GetSprite("Cursor"))
            cursor->Render(mx, my);
    g_pHGE->Gfx_EndScene();
    return false;
}

}  // namespace

int main()
{
    g_pHGE = hgeCreate(HGE_VERSION);
    g_pHGE->System_SetState(HGE_INIFILE, "app.ini");
    g_pHGE->System_SetState(HGE_LOGFILE, "app.log");
    g_pHGE->System_SetState(HGE_TITLE, "Corvanth 1.02");
    g_pHGE->System_SetState(HGE_ICON, 101);
    g_pHGE->System_SetState(HGE_SCREENWIDTH, 800);
    g_pHGE->System_SetState(HGE_SCREENHEIGHT, 600);
    g_pHGE->System_SetState(HGE_WINDOWED, g_pHGE->Ini_GetInt("SYSTEM", "Windowed", 1) != 0);
    g_pHGE->System_SetState(HGE_HIDEMOUSE, g_pHGE->Ini_GetInt("SYSTEM", "SysCursor", 1) == 0);
    g_pHGE->System_SetState(HGE_FPS, 300);
    g_pHGE->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_pHGE->System_SetState(HGE_RENDERFUNC, RenderFunc);
    int rc = 1;
    if (g_pHGE->System_Initiate()) {
        g_pResources = new hgeResourceManager("data\\Resource\\main.res");
        if (!g_pResources->Precache(1))
            g_pHGE->System_Log("-WARNING: resource group 1 is not complete");
        g_pResources->Precache(101);
        g_pHGE->Random_Seed(0);
        g_pHGE->System_Start();
        delete g_pResources;
        rc = 0;
    } else {
        g_pHGE->System_Log("Can't open the window: %s", g_pHGE->System_GetErrorMessage());
    }
    g_pHGE->System_Shutdown();
    g_pHGE->Release();
    return rc;
}
