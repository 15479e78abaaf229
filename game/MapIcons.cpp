/*
 * Runs the clickable icons of the map: mouse events become over and down flags and, where the
 * icon's state allows, named calls on its listener. The flags are read again each frame to choose
 * scale and opacity. Glows, sparkles and fades are separate child entities, built in the same
 * order: create, set the parent, configure, hand to the entity manager. The icons keep bare
 * pointers to the children they must end later, kill them when the state changes and null the
 * pointer in the same step, so a null pointer means the effect is not there.
 */
#include "game/MapIcons.h"

#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

// Without an engine or entity manager the entity is neither added nor deleted.
void AddToManager(CEntity* e)
{
    if (g_Engine && g_Engine->m_pEntityManager)
        g_Engine->m_pEntityManager->Add(e);
}

hgeSprite* FindSprite(const std::string& name)
{
    if (!g_Engine || !g_Engine->m_pResourceManager)
        return nullptr;
    return g_Engine->m_pResourceManager->GetSprite(name.c_str());
}

// Falls back to the lower bound without the engine, so the question mark's exit would then turn to
// -4 each time.
float RandomFloat(float lo, float hi)
{
    return g_Engine && g_Engine->m_pHGE ? g_Engine->m_pHGE->Random_Float(lo, hi) : lo;
}

// The scale of an icon under the mouse: smaller while held, larger while over.
float PressScale(BYTE down, BYTE over)
{
    // Held is tested before over, so an icon that is both gets 0.9 and not 1.1.
    return down ? 0.9f : over ? 1.1f : 1.0f;
}

void ReportHover(CButtonListener* listener, const std::string& name, bool inside)
{
    if (!listener)
        return;
    if (inside)
        listener->OnButtonEnter(name);
    else
        listener->OnButtonLeave(name);
}

// Press and release share this one path; an icon without a listener stays silent.
void ReportButton(CButtonListener* listener, const std::string& name, bool down)
{
    if (!listener)
        return;
    if (down)
        listener->OnButtonPressed(name);
    else
        listener->OnButtonReleased(name);
}

}  // namespace

// Angle and scale run over the whole 0.5 seconds, while the first alpha key lies at 0.3, so the
// mark turns and shrinks in full view before it fades in the last 0.2. The effector is returned so
// that the caller can watch for its end.
CAnimationEffector* AddQuestionExit(CEntity* questionMark)
{
    auto* fx = new CAnimationEffector;
    fx->SetParent(questionMark);
    fx->m_nFlags = 0;
    fx->AddKey(TRACK_ANGLE, 0.0f, 0.0f);
    fx->AddKey(TRACK_ANGLE, 0.5f, RandomFloat(-4.0f, 4.0f));
    fx->AddKey(TRACK_SCALE, 0.0f, 1.0f);
    fx->AddKey(TRACK_SCALE, 0.5f, 0.3f);
    fx->AddKey(TRACK_ALPHA, 0.3f, 1.0f);
    fx->AddKey(TRACK_ALPHA, 0.5f, 0.0f);
    fx->Play();
    AddToManager(fx);
    return fx;
}

void AddSparkles(CEntity* parent)
{
    auto* sparks = new CParticleEntity;
    sparks->SetParent(parent);
    sparks->Load("data\\Particle\\mapbonus.psi", "Part03");
    sparks->Fire(0);
    AddToManager(sparks);
    // The timer hangs on the sparkles and not on `parent`, so after 2 seconds it ends the burst
    // and leaves the icon alone.
    auto* mortal = new CMortalEffector(2.0f);
    mortal->SetParent(sparks);
    AddToManager(mortal);
}

CAnimEntity* MakeQuestionMark(CEntity* parent)
{
    auto* mark = new CAnimEntity;
    mark->SetParent(parent);
    // Without an animation the mark is still returned, only not started.
    if (hgeAnimation* anim = mark->SetAnimation("QSymbol", 25, 14.0f, 0, 0, 64, 64))
        anim->Play();
    return mark;
}

CSpriteEntity* AddSelectionGlow(CEntity* parent, float depth, float scale)
{
    auto* glow = new CSpriteEntity;
    glow->SetParent(parent);
    // The additive blend makes the glow brighten what lies under it instead of covering it.
    glow->SetSprite("Shock", 0, 0, 128, 128)->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    glow->SetDepth(depth);
    glow->SetAlpha(1.0f);
    glow->m_fScaleX = glow->m_fScaleY = scale;
    AddToManager(glow);
    auto* pulse = new CGlowEffector;
    pulse->m_fRotationSpeed = 0.3f;
    pulse->m_fPulseSpeed = 0.1f;
    pulse->SetParent(glow);
    AddToManager(pulse);
    return glow;
}

// ---- CArtefactIcon ------------------------------------------------------------

CArtefactIcon::CArtefactIcon(const std::string& name, CButtonListener* listener)
    : m_pListener(listener), m_pGlow(nullptr), m_bOver(0), m_bDown(0), m_bOpen(0), m_bSelected(0), m_bCompleted(0)
{
    m_sName = name;
}

CArtefactIcon::~CArtefactIcon() = default;

// The flag is read each frame, so the map may open the icon after construction; until then the
// base update, and with it the mouse handling, is skipped.
void CArtefactIcon::Update(float dt)
{
    if (m_bOpen)
        CGUIEntity::Update(dt);
}

void CArtefactIcon::Render()
{
    // Set before the absolute scales are read, so a press shows in the same frame.
    m_fScaleX = m_fScaleY = PressScale(m_bDown, m_bOver);
    float alpha = GetAbsAlpha(), sx = GetAbsScaleX(), sy = GetAbsScaleY();
    if (m_bCompleted) {
        // The name is the two-digit level, so level 7 looks up "A07Little". If that sprite is not
        // found nothing is drawn, since the branch returns before the lock.
        if (hgeSprite* pic = FindSprite("A" + m_sName + "Little")) {
            pic->SetColor(AlphaColor(alpha), -1);
            pic->RenderEx(GetAbsX(), GetAbsY(), GetAbsAngle(), sx, sy);
        }
        return;
    }
    if (hgeSprite* lock = FindSprite("ArtefactLock")) {
        // The sprite is fetched by name and shared by the icons, so its colour is set before each
        // draw. A locked icon gets 155/255, about 61 percent, of the normal opacity.
        lock->SetColor(AlphaColor(m_bOpen ? alpha : alpha * 155.0f / 255.0f), -1);
        lock->RenderEx(GetAbsX(), GetAbsY() - 10.0f, GetAbsAngle(), 0.8f * sx, 0.8f * sy);
    }
}

void CArtefactIcon::OnHover(bool inside)
{
    if (!m_bOpen)
        return;
    m_bOver = inside;
    ReportHover(m_pListener, m_sName, inside);
}

// The down flag is stored in any state; only the report depends on open and selected. When the
// listener selects the icon during the press, the release that follows is no longer reported.
void CArtefactIcon::OnLeftButton(bool down)
{
    m_bDown = down;
    if (m_bOpen && !m_bSelected)
        ReportButton(m_pListener, m_sName, down);
}

// The glow pointer guards both directions, so repeated calls neither stack glows nor kill one
// twice.
void CArtefactIcon::SetSelected(bool on)
{
    m_bSelected = on;
    if (on && !m_pGlow) {
        m_pGlow = AddSelectionGlow(this, -0.5f, 1.0f);
    } else if (!on && m_pGlow) {
        m_pGlow->Kill();
        m_pGlow = nullptr;
    }
}

// ---- CHiddenBonus -------------------------------------------------------------

CHiddenBonus::CHiddenBonus(const std::string& name, CButtonListener* listener)
    : m_pListener(listener), m_pQuestionMark(nullptr), m_pIcon(nullptr), m_pGlow(nullptr), m_pQuestionFade(nullptr),
      m_pIconFade(nullptr), m_bOver(0), m_bDown(0), m_bRevealed(0), m_bSelected(0)
{
    m_sName = name;
}

CHiddenBonus::~CHiddenBonus() = default;

void CHiddenBonus::Update(float dt)
{
    CGUIEntity::Update(dt);
    // The scale goes on the picture and not on this entity, so the question mark and the glow keep
    // their size.
    if (m_pIcon)
        m_pIcon->m_fScaleX = m_pIcon->m_fScaleY = m_bDown ? 0.95f : m_bOver ? 1.05f : 1.0f;
    // An animation has ended once it stands still: a played-out effector pauses itself.
    if (m_pIconFade && m_pIconFade->IsPausedRecursive()) {
        m_pIconFade->Kill();
        m_pIconFade = nullptr;
    }
    // The mark must outlive its exit animation, so both are removed only once that has ended.
    // Nulling the pointers keeps later frames from touching killed entities.
    if (m_pQuestionFade && m_pQuestionFade->IsPausedRecursive()) {
        m_pQuestionFade->Kill();
        m_pQuestionFade = nullptr;
        if (m_pQuestionMark) {
            m_pQuestionMark->Kill();
            m_pQuestionMark = nullptr;
        }
    }
}

void CHiddenBonus::OnHover(bool inside)
{
    if (!m_bRevealed)
        return;
    m_bOver = inside;
    ReportHover(m_pListener, m_sName, inside);
}

// As with the level stops, the flag is stored in any state, but a hidden or already selected icon
// reports nothing.
void CHiddenBonus::OnLeftButton(bool down)
{
    m_bDown = down;
    if (m_bRevealed && !m_bSelected)
        ReportButton(m_pListener, m_sName, down);
}

void CHiddenBonus::SetSelected(bool on)
{
    m_bSelected = on;
    if (on && !m_pGlow) {
        m_pGlow = AddSelectionGlow(this, -0.1f, 2.2f);
    } else if (!on && m_pGlow) {
        m_pGlow->Kill();
        m_pGlow = nullptr;
    }
}

void CHiddenBonus::ShowQuestionMark()
{
    if (!m_pQuestionMark) {
        m_pQuestionMark = MakeQuestionMark(this);
        AddToManager(m_pQuestionMark);
    }
    m_bRevealed = 0;
}

// A second call ignores its arguments, even when they name another region.
CSpriteEntity* CHiddenBonus::SetIcon(const std::string& texture, float x, float y, float w, float h)
{
    if (m_pIcon)
        return m_pIcon;
    m_pIcon = new CSpriteEntity;
    m_pIcon->SetParent(this);
    m_pIcon->SetSprite(texture, x, y, w, h);
    AddToManager(m_pIcon);
    return m_pIcon;
}

// Needs SetIcon first: without a picture there is no fade-in and the icon stays unrevealed. Calls
// during a running fade add nothing. The mark is gone at 0.5 seconds and the picture starts at
// 0.4, so they overlap briefly. The icon counts as revealed from the start of the fade, not from
// its end.
void CHiddenBonus::Reveal()
{
    if (m_pQuestionMark && !m_pQuestionFade)
        m_pQuestionFade = AddQuestionExit(m_pQuestionMark);
    if (m_pIcon && !m_pIconFade) {
        m_pIconFade = new CAnimationEffector;
        m_pIconFade->SetParent(m_pIcon);
        m_pIconFade->m_nFlags = 0;
        m_pIconFade->AddKey(TRACK_ALPHA, 0.4f, 0.0f);
        m_pIconFade->AddKey(TRACK_ALPHA, 1.5f, 1.0f);
        m_pIconFade->Play();
        AddToManager(m_pIconFade);
        AddSparkles(m_pIcon);
        m_bRevealed = 1;
    }
}

// Drops the fade pointer together with the mark, because Update would otherwise go on asking a
// killed effector whether it has stopped.
void CHiddenBonus::SetRevealed()
{
    m_bRevealed = 1;
    if (m_pQuestionMark) {
        m_pQuestionMark->Kill();  // its exit animation dies with it
        m_pQuestionMark = nullptr;
        m_pQuestionFade = nullptr;
    }
}

// ---- CLandscapeIcon -----------------------------------------------------------

CLandscapeIcon::CLandscapeIcon(const std::string& name, CButtonListener* listener)
    : m_pListener(listener), m_pPicture(nullptr), m_bOver(0), m_bDown(0), m_bOpen(0)
{
    m_sName = name;
}

CLandscapeIcon::~CLandscapeIcon()
{
    // Only the sprite is freed; its texture came from the resource manager.
    delete m_pPicture;
}

void CLandscapeIcon::Update(float dt)
{
    if (m_bOpen)
        CGUIEntity::Update(dt);
}

void CLandscapeIcon::Render()
{
    float alpha = GetAbsAlpha();
    DWORD pictureColor;
    if (m_bOpen) {
        m_fScaleX = m_fScaleY = PressScale(m_bDown, m_bOver);
        pictureColor = AlphaColor(alpha);
    } else {
        // A locked picture is drawn at 100/255, about 39 percent, of the icon's opacity.
        pictureColor = AlphaColor(alpha * 100.0f / 255.0f);
    }
    float x = GetAbsX(), y = GetAbsY(), angle = GetAbsAngle();
    float sx = GetAbsScaleX(), sy = GetAbsScaleY();
    if (hgeSprite* frame = FindSprite("LSButton")) {
        frame->SetColor(AlphaColor(alpha * 200.0f / 255.0f), -1);
        frame->RenderEx(x, y, angle, sx, sy);
    }
    if (m_pPicture) {
        // Stretching between corners gives a square whatever the region's shape: an 800 x 600
        // landscape becomes 40 x 40, or 44 x 44 at the hover scale of 1.1.
        float half = 20.0f * sx;
        m_pPicture->SetColor(pictureColor, -1);
        m_pPicture->RenderStretch(x - half, y - half, x + half, y + half);
    }
    if (!m_bOpen) {
        if (hgeSprite* lock = FindSprite("LockIcon")) {
            lock->SetColor(AlphaColor(alpha), -1);
            lock->RenderEx(x, y, angle, 0.8f * sx, 0.7f * sy);
        }
    }
}

void CLandscapeIcon::OnHover(bool inside)
{
    if (!m_bOpen)
        return;
    m_bOver = inside;
    ReportHover(m_pListener, m_sName, inside);
}

// There is no selected state here, so an open button reports each press and release.
void CLandscapeIcon::OnLeftButton(bool down)
{
    m_bDown = down;
    if (m_bOpen)
        ReportButton(m_pListener, m_sName, down);
}

hgeSprite* CLandscapeIcon::SetPicture(const std::string& texture, float x, float y, float w, float h)
{
    // Frees the earlier picture, so pointers returned by earlier calls end here. Without a
    // resource manager the sprite is still made, with texture handle 0.
    delete m_pPicture;
    HTEXTURE tex = 0;
    if (m_pEngine && m_pEngine->m_pResourceManager)
        tex = m_pEngine->m_pResourceManager->GetTexture(texture.c_str());
    m_pPicture = new hgeSprite(tex, x, y, w, h);
    m_pPicture->SetHotSpot(w / 2, h / 2);
    return m_pPicture;
}

void CLandscapeIcon::Flash()
{
    auto* flash = new CSpriteEntity;
    flash->SetParent(this);
    flash->SetSprite("Shock", 0, 0, 128, 128)->SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    flash->SetDepth(10.0f);
    flash->SetAlpha(1.0f);
    AddToManager(flash);
    auto* fx = new CAnimationEffector;
    fx->SetParent(flash);
    fx->m_nFlags = 0;
    fx->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    fx->AddKey(TRACK_ALPHA, 0.3f, 1.0f);
    fx->AddKey(TRACK_SCALE, 0.0f, 5.0f);
    fx->AddKey(TRACK_SCALE, 0.5f, 0.0f);
    fx->Play();
    AddToManager(fx);
    // Outlasts the longest track, which ends at 0.5 seconds, so the shrink is complete before the
    // glow is removed.
    auto* mortal = new CMortalEffector(0.6f);
    mortal->SetParent(flash);
    AddToManager(mortal);
}

}  // namespace CORVFramework
