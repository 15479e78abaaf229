#include "match3/HintScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "framework/WindowEntity.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {
const float BOX_W = 300.0f;
const float BOX_H = 200.0f;
const float HEAD_LEN = 28.0f;    // tip to base of the arrow head
const float SHAFT_LEN = 36.0f;   // unstretched shaft
const float ARROW_START = 100.0f;  // the arrow starts this far from the box centre

void PlaySoundOf(CEntity* e, const char* name) {
    if (e->m_pEngine && e->m_pEngine->m_pAudioManager) e->m_pEngine->m_pAudioManager->PlaySound(name);
}

}  // namespace

void CHintScreen::ChoosePosition(const float* target1, const float* target2, float* x, float* y) {
    static const float candidates[4][2] = {{200.0f, 150.0f}, {600.0f, 150.0f}, {200.0f, 450.0f}, {600.0f, 450.0f}};
    const bool two = target2 && (target2[0] != 0.0f || target2[1] != 0.0f);
    long long best = -1;
    for (int i = 0; i < 4; ++i) {
        const double cx = candidates[i][0], cy = candidates[i][1];
        double dx = cx - target1[0], dy = cy - target1[1];
        long long d = (long long)(dx * dx + dy * dy);
        if (two) {
            dx = cx - target2[0];
            dy = cy - target2[1];
            d = (long long)(dx * dx + dy * dy + (double)d);
        }
        if (d > best) {  // ties stay with the earlier candidate
            best = d;
            *x = candidates[i][0];
            *y = candidates[i][1];
        }
    }
}

SArrowLayout CHintScreen::LayoutArrow(float wx, float wy, float tx, float ty) {
    float dx = tx - wx, dy = ty - wy;
    if (dx == 0.0f) dx = 0.0001f;
    if (dy == 0.0f) dy = 0.0001f;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len;

    SArrowLayout out;
    // Screen y grows downwards and sprites turn clockwise, so atan2 in screen
    // coordinates is the turn that lays the sprites' x axis along the arrow.
    out.angle = std::atan2(dy, dx);
    out.headX = tx;
    out.headY = ty;
    out.shaftX = wx + ARROW_START * ux;
    out.shaftY = wy + ARROW_START * uy;
    const float sdx = tx - out.shaftX, sdy = ty - out.shaftY;
    const float shaft = std::sqrt(sdx * sdx + sdy * sdy) - HEAD_LEN;
    out.shaftScale = shaft / SHAFT_LEN;
    // No shaft when the target sits inside the arrow's start, between the start and
    // the head's base. Measured along the arrow: an arrow that is exactly level or
    // upright keeps its shaft.
    out.drawShaft = shaft > 0.0f && len - ARROW_START - HEAD_LEN > 0.0f;
    return out;
}

CHintScreen::CHintScreen(const std::string& name, const float* target1, const float* target2)
    : CScreenEntity(name),
      m_pWindow(nullptr),
      m_pOkButton(nullptr),
      m_pBoxSprite(nullptr),
      m_pArrowHead(nullptr),
      m_pArrowShaft(nullptr) {
    m_Target1[0] = target1 ? target1[0] : 0.0f;
    m_Target1[1] = target1 ? target1[1] : 0.0f;
    m_Target2[0] = target2 ? target2[0] : 0.0f;
    m_Target2[1] = target2 ? target2[1] : 0.0f;

    float x = 200.0f, y = 150.0f;
    ChoosePosition(m_Target1, m_Target2, &x, &y);

    CEntityManager* em = m_pEngine->m_pEntityManager;
    m_pWindow = new CWindowEntity();
    m_pWindow->SetParent(this);
    m_pWindow->SetPos(x, y);
    m_pWindow->SetDepth(-0.6f);
    m_pWindow->SetSize(BOX_W, BOX_H);
    em->Add(m_pWindow);

    m_pOkButton = new CButtonEntity("OK", this);
    m_pOkButton->SetParent(m_pWindow);
    m_pOkButton->SetSprites("Button", 0.0f, 0.0f, 144.0f, 57.0f);
    m_pOkButton->m_sCaption = "OK";
    m_pOkButton->SetPos(0.0f, 65.0f);
    m_pOkButton->SetDepth(1.0f);
    m_pOkButton->SetSize(110.0f, 40.0f);
    m_pOkButton->m_nHotKey = 13;  // Enter
    em->Add(m_pOkButton);

    m_pBoxSprite = new hgeSprite(0, 0.0f, 0.0f, 1.0f, 1.0f);
    HTEXTURE arrow = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetTexture("Arrow") : 0;
    if (arrow) {  // without the texture the arrows are not drawn
        m_pArrowHead = new hgeSprite(arrow, 36.0f, 0.0f, 28.0f, 32.0f);
        m_pArrowHead->SetHotSpot(28.0f, 16.0f);  // the tip
        m_pArrowShaft = new hgeSprite(arrow, 0.0f, 0.0f, 36.0f, 32.0f);
        m_pArrowShaft->SetHotSpot(0.0f, 16.0f);  // the base
    }

    em->PushScreen(this);
    SetAlpha(0.0f);
    Show();
}

CHintScreen::~CHintScreen() {
    // A hint that dies with its parent while still open must not stay on the screen stack.
    m_pOkButton = nullptr;
    if (m_pEngine && m_pEngine->m_pEntityManager) {
        CEntityManager* em = m_pEngine->m_pEntityManager;
        if (std::find(em->m_Screens.begin(), em->m_Screens.end(), this) != em->m_Screens.end()) em->RemoveScreen(this);
    }
    delete m_pBoxSprite;
    delete m_pArrowHead;
    delete m_pArrowShaft;
}

void CHintScreen::Update(float dt) {
    CScreenEntity::Update(dt);
    // Closed before it had begun to fade in: there is nothing left to fade out.
    if (m_bDieAfterFade && GetAbsAlpha() <= 0.0f && !m_bDead) {
        m_bHidden = 1;
        m_bDead = 1;
    }
}

void CHintScreen::OnActivate() {
    if (m_pOkButton) m_pOkButton->Resume();
}

void CHintScreen::OnDeactivate() {
    if (m_pOkButton) m_pOkButton->Pause();
}

void CHintScreen::OnButtonEnter(const std::string& name) {
    (void)name;
    PlaySoundOf(this, "BtnOver");
}

void CHintScreen::OnButtonPressed(const std::string& name) {
    PlaySoundOf(this, "BtnPress");
    if (name == "OK") {
        Kill();
        m_pEngine->m_pEntityManager->RemoveScreen(this);
    }
}

void CHintScreen::DrawArrow(float tx, float ty) {
    if (!m_pArrowHead || !m_pArrowShaft) return;
    const SArrowLayout arrow = LayoutArrow(m_pWindow->GetAbsX(), m_pWindow->GetAbsY(), tx, ty);
    const DWORD colour = ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255);
    m_pArrowHead->SetColor(colour, -1);
    m_pArrowHead->RenderEx(arrow.headX, arrow.headY, arrow.angle, 1.0f, 1.0f);
    if (arrow.drawShaft) {
        m_pArrowShaft->SetColor(colour, -1);
        m_pArrowShaft->RenderEx(arrow.shaftX, arrow.shaftY, arrow.angle, arrow.shaftScale, 1.0f);
    }
}

void CHintScreen::Render() {
    const float a = GetAbsAlpha();
    const float wx = m_pWindow->GetAbsX(), wy = m_pWindow->GetAbsY();
    const hgeRect& r = m_pWindow->m_Rect;
    const float w = r.x2 - r.x1, h = r.y2 - r.y1;

    m_pBoxSprite->SetColor(ARGB((int)(a * 180.0f), 0, 0, 50), -1);
    m_pBoxSprite->RenderStretch(r.x1, r.y1, r.x2, r.y2);

    // A bevelled gold frame, dark at the edges and bright in the middle.
    static const int frame[5][3] = {{155, 105, 0}, {205, 155, 0}, {255, 205, 0}, {205, 155, 0}, {155, 105, 0}};
    const int alpha = (int)(a * 255.0f);
    for (int i = 0; i < 5; ++i) {
        const float k = 2.0f * i;
        m_pEngine->DrawRectOutline(wx, wy, w + k, h + k, 1, ARGB(alpha, frame[i][0], frame[i][1], frame[i][2]));
    }

    hgeFont* font = m_pEngine->m_pResourceManager ? m_pEngine->m_pResourceManager->GetFont("Main") : nullptr;
    if (font) {
        font->SetColor(ARGB(alpha, 255, 255, 255));
        const float lineH = font->GetHeight();
        const float n = (float)m_TextKeys.size();
        for (size_t i = 0; i < m_TextKeys.size(); ++i) {
            const char* text =
                m_pEngine->m_pStringManager ? m_pEngine->m_pStringManager->GetString(m_TextKeys[i].c_str()) : nullptr;
            if (!text) continue;  // an unknown key leaves its line empty
            const float yi = wy - n * lineH / 2.0f + (float)i * lineH;
            font->printfb(wx - w / 2.0f, yi - 70.0f, w - 10.0f, h - 100.0f, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s", text);
        }
        font->SetColor(0xFFFFFFFF);
    }

    DrawArrow(m_Target1[0], m_Target1[1]);
    if (m_Target2[0] != 0.0f || m_Target2[1] != 0.0f) DrawArrow(m_Target2[0], m_Target2[1]);
}

}  // namespace CORVFramework
