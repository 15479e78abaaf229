/*
 * Runs one button of the magic bar, from filling with tiles to being armed and emptied. The charge
 * is read and written through a pointer into the running progress, so the button and the saved
 * state cannot drift apart. Arming sets that slot to 0 at once and puts a cursor on the mouse;
 * from then on the charge exists only as the armed flag, and each way out must either spend it or
 * write it back. A refund is two calls, RefundCharge and then SetArmed(false). Fades are polled in
 * Update, which also kills the button after a fade-out.
 */
#include "match3/MagicEntity.h"

#include <algorithm>
#include "framework/AnimationEffector.h"
#include "framework/AudioManager.h"
#include "match3/BoardAnim.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "gamedata/GameData.h"
#include "match3/MagicListener.h"
#include "match3/Match3Field.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

// Rows must stay in the order of the MAGIC_ constants, since the table is indexed by them. The
// first name is both the picture and the identity by which the board and the effects recognise a
// magic.
const SMagicInfo g_Magics[MAGIC_COUNT] = {
    {"MagicHammer", "MagicHammerBlack", "MagicMouse1", 20},
    {"MagicClock", "MagicClockBlack", "MagicMouse2", 20},
    {"MagicMeteor", "MagicMeteorBlack", "MagicMouse3", 20},
    {"MagicHarp", "MagicHarpBlack", "MagicMouse4", 25},
    {"MagicSnowflake", "MagicSnowflakeBlack", "MagicMouse5", 25},
    {"MagicFour", "MagicFourBlack", "MagicMouse6", 30},
    {"MagicStar", "MagicStarBlack", "MagicMouse7", 35},
    {"MagicTrident", "MagicTridentBlack", "MagicMouse8", 35},
};

// Centres 65 apart: button 0 at 285, button 7 at 740. These are screen positions, so the board
// subtracts its own position before placing a button under itself.
float MagicButtonScreenX(int index) { return 285.0f + 65.0f * index; }
float MagicButtonScreenY() { return 560.0f; }

namespace {

// The armed cursor tells its button when it goes, so the button never holds
// a cursor that the entity manager has already deleted (at shutdown the two
// are deleted in drawing order).
class CMagicCursor : public CSpriteEntity {
public:
    explicit CMagicCursor(CMagicEntity* owner) : m_pOwner(owner) {}
    ~CMagicCursor() override
    {
        // The comparison matters: the button may already hold another cursor, and the going of
        // this one must not clear that.
        if (m_pOwner && m_pOwner->m_pCursor == this)
            m_pOwner->m_pCursor = nullptr;
    }
    CMagicEntity* m_pOwner;
};

void PlayMagicSound(CEngine* engine, const char* name)
{
    if (engine && engine->m_pAudioManager)
        engine->m_pAudioManager->PlaySound(name);
}

// Null for an empty name or when there is no engine or resource manager; the drawing code then
// leaves that picture out.
hgeSprite* ResourceSprite(CEngine* engine, const std::string& name)
{
    if (name.empty() || !engine || !engine->m_pResourceManager)
        return nullptr;
    return engine->m_pResourceManager->GetSprite(name.c_str());
}

DWORD AlphaByte(float scale, float alpha)
{
    float a = scale * alpha;
    if (!(a > 0.0f))
        return 0;
    return a > 255.0f ? 255 : DWORD(a);
}

}  // namespace

CMagicEntity::CMagicEntity(int index, const std::string& name, CMagicListener* listener, bool open, int required)
    : m_pListener(listener), m_nIndex(index), m_pCharge(nullptr), m_bOpen(open), m_pCursor(nullptr),
      m_pUnitBack(nullptr), m_nUnitCode(-1), m_nRequired(required), m_pGlow(nullptr), m_pGlowEffector(nullptr),
      m_bArmed(false), m_pFadeIn(nullptr), m_pFadeOut(nullptr)
{
    m_sName = name;
    // Points into the progress rather than copying, so a charge added here is there for the next
    // level's bar. An index outside the slots leaves the pointer null, and the charge then reads
    // as 0.
    if (index >= 0 && index < PUZZLE_SLOTS)
        m_pCharge = &GetGameData()->m_Progress.puzzles[index];

    // The glow is made once, hidden and paused, and afterwards only switched on and off by
    // ShowGlow.
    m_pGlow = new CSpriteEntity;
    m_pGlow->SetParent(this);
    m_pGlow->SetSprite("Shock", 0, 0, 128, 128)->SetBlendMode(0);
    m_pGlow->SetDepth(-1.0f);
    m_pGlow->SetAlpha(1.0f);
    m_pGlow->SetPos(0, 0);
    m_pGlow->m_fScaleX = m_pGlow->m_fScaleY = 0.8f;
    m_pGlow->Hide();
    m_pGlow->Pause();
    board::AddToManager(m_pGlow);
    m_pGlowEffector = new CGlowEffector;
    m_pGlowEffector->m_fRotationSpeed = 0.2f;
    m_pGlowEffector->m_fPulseSpeed = 0.4f;
    m_pGlowEffector->SetParent(m_pGlow);
    board::AddToManager(m_pGlowEffector);
    // A bar is rebuilt on charges from earlier play, so a button may be full from the start and
    // must glow without Flash having run.
    if (m_bOpen && IsFull())
        ShowGlow(true);
}

CMagicEntity::~CMagicEntity()
{
    delete m_pUnitBack;
    m_pUnitBack = nullptr;
    // A magic still armed gets its charge back, but only into a slot that is
    // still open: after the progress was reloaded (a lost life) the slot may
    // be closed again, and a late refund would open a magic never earned.
    if (m_bArmed && m_bOpen && m_pCharge && *m_pCharge >= 0)
        *m_pCharge = m_nRequired;
    m_bArmed = false;
    // Only the cursor is touched here: the glow and the fades may already be
    // gone when the entity manager takes everything down.
    DropCursor();
}

// Hiding and pausing go together, so the glow does not go on animating while it cannot be seen.
void CMagicEntity::ShowGlow(bool on)
{
    if (!m_pGlow)
        return;
    if (on) {
        m_pGlow->Show();
        m_pGlow->Resume();
    } else {
        m_pGlow->Hide();
        m_pGlow->Pause();
    }
}

void CMagicEntity::DropCursor()
{
    if (!m_pCursor)
        return;
    // Cuts the link back before the kill: the cursor may be deleted later, when this button is
    // gone or holds another cursor, and its destructor must then leave the button alone.
    if (CMagicCursor* cursor = dynamic_cast<CMagicCursor*>(m_pCursor))
        cursor->m_pOwner = nullptr;
    m_pCursor->Kill();
    m_pCursor = nullptr;
}

void CMagicEntity::Update(float dt)
{
    CGUIEntity::Update(dt);
    // Clearing the pointer is also the signal MagicBarFadingIn waits for, so the board counts as
    // animating until this has run.
    if (m_pFadeIn && board::IsOver(m_pFadeIn)) {
        m_pFadeIn->Kill();
        m_pFadeIn = nullptr;
    }
    // A faded-out button removes itself; by then the bar has usually let go of it.
    if (m_pFadeOut && board::IsOver(m_pFadeOut))
        Kill();
}

void CMagicEntity::Render()
{
    const float x = GetAbsX(), y = GetAbsY();
    const float a = GetAbsAlpha();
    const DWORD white = AlphaColor(a);
    // Looks the sprite up by name and sets its colour right before drawing, so the button's
    // current alpha applies to each picture.
    auto draw = [&](const std::string& name) {
        if (hgeSprite* s = ResourceSprite(m_pEngine, name)) {
            s->SetColor(white);
            s->Render(x, y);
        }
    };

    // A closed magic shows its shut shell and nothing else: no charge, no unit, no cursor.
    if (!m_bOpen) {
        draw("MagicShellClose");
        return;
    }
    draw("MagicShell");
    draw(m_sBlackImage);

    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    if (!m_sImage.empty() && hge && m_nRequired > 0) {
        // Revealed from the bottom as it charges. The charge comes from the
        // progress (a saved file): kept within 0..target before scaling.
        const int charge = std::min(std::max(GetCharge(), 0), m_nRequired);
        // The picture counts as 60 high. At 10 of 20 the fill is 30, so the clip starts at y and
        // the lower half shows in colour over the dark one; at 20 of 20 it starts at y - 30 and
        // the whole picture shows.
        const int fill = charge * 60 / m_nRequired;
        hge->Gfx_SetClipping(int(x - 32), int(y + 30 - fill), 64, 64);
        draw(m_sImage);
        // A zero rectangle sets HGE's clipping back to the full screen; without it the rest of the
        // frame would be cut to this button.
        hge->Gfx_SetClipping(0, 0, 0, 0);
    }

    // A small badge in the upper left corner shows which tile charges the magic: a dark square, an
    // outline and the unit at 0.3 of its size.
    if (m_nUnitCode != -1) {
        if (m_pUnitBack) {
            m_pUnitBack->SetColor(ARGB(AlphaByte(180.0f, a), 0, 0, 0));
            m_pUnitBack->RenderStretch(x - 32, y - 32, x - 16, y - 16);
        }
        if (m_pEngine)
            m_pEngine->DrawRectOutline(x - 24, y - 24, 16, 16, 1, white);
        if (hgeSprite* unit = ResourceSprite(m_pEngine, m_sUnitTexture)) {
            unit->SetColor(white);
            RenderScaled(unit, x - 24, y - 24, GetAbsAngle(), 0.3f * GetAbsScaleX(), 0.3f * GetAbsScaleY());
        }
    }

    // The cursor is moved here, on each drawing, and not in Update.
    if (m_bArmed && m_pCursor && hge) {
        float mx = 0, my = 0;
        hge->Input_GetMousePos(&mx, &my);
        m_pCursor->SetPos(mx, my);
    }
}

// Handles both press and release: the charge changes on the press, while the listener is told of
// both.
void CMagicEntity::OnLeftButton(bool down)
{
    if (!m_pListener || !m_pListener->IsFieldPlaying())
        return;
    if (down) {
        // Emptying the slot is what makes the second press work: IsFull is false while armed, so
        // that press falls through to the branch that gives the charge back.
        if (m_bOpen && IsFull()) {
            *m_pCharge = 0;
            SetArmed(true);
            ShowGlow(false);
        } else if (m_bArmed) {
            SetArmed(false);
            if (m_pCharge)
                *m_pCharge = m_nRequired;
            ShowGlow(true);
        }
    }
    // Told last, when this button is already armed or not, because the board may fire the magic
    // within this call. It is also told when the pressed button is closed or not full, which is
    // how such a press sends another armed magic back.
    m_pListener->OnMagicChosen(m_sName);
}

void CMagicEntity::SetImages(const std::string& image, const std::string& blackImage)
{
    m_sImage = image;
    m_sBlackImage = blackImage;
}

// May be called again: the old backing is deleted before a new one is made. The backing has no
// texture, so it draws as a plain colour when stretched.
void CMagicEntity::SetUnit(const std::string& texture, char code)
{
    m_sUnitTexture = texture;
    m_nUnitCode = code;
    delete m_pUnitBack;
    m_pUnitBack = new hgeSprite(0, 0, 0, 1, 1);
}

void CMagicEntity::SetCursorImage(const std::string& name) { m_sCursorImage = name; }

void CMagicEntity::AddCharge(int n)
{
    // A closed slot holds a negative value that adding could turn into an open one, and an armed
    // slot will be overwritten by its refund, so neither takes tiles.
    if (!m_bOpen || m_bArmed || !m_pCharge || IsFull())
        return;
    PlayMagicSound(m_pEngine, "MagicFill");
    *m_pCharge += n;
    // Anything above the target is dropped: 19 of 20 plus 3 ends at 20. Since a full button
    // returns early above, Flash runs once per filling.
    if (*m_pCharge >= m_nRequired) {
        Flash();
        *m_pCharge = m_nRequired;
    }
}

// Leaves the button marked as armed on purpose of its contract: SetArmed(false) has to follow. A
// closed slot is not written, as that would open the magic.
void CMagicEntity::RefundCharge()
{
    if (m_pCharge && m_bOpen)
        *m_pCharge = m_nRequired;
    m_bArmed = true;
    ShowGlow(true);
}

// Handles the flag and the cursor but not the charge; whoever calls it must have emptied, spent or
// refunded the slot.
void CMagicEntity::SetArmed(bool on)
{
    m_bArmed = on;
    if (!on || m_pCursor) {
        DropCursor();
        return;
    }
    CMagicCursor* cursor = new CMagicCursor(this);
    cursor->SetSprite(m_sCursorImage, 0, 0, 64, 64);
    // Placed on the mouse at once, so it does not appear at the origin until the next drawing
    // moves it.
    if (m_pEngine && m_pEngine->m_pHGE) {
        float mx = 0, my = 0;
        m_pEngine->m_pHGE->Input_GetMousePos(&mx, &my);
        cursor->SetPos(mx, my);
    }
    cursor->SetLayer(100.0f);
    board::AddToManager(cursor);
    m_pCursor = cursor;
    CParticleEntity* trail = new CParticleEntity;
    trail->SetParent(cursor);
    trail->SetDepth(-1.0f);
    trail->Load("data\\Particle\\trail02.psi", "Part01");
    trail->Fire(0);
    board::AddToManager(trail);
}

// The burst shrinks from scale 5 to 0 in 0.5 s and is removed at 0.6 s; the steady glow is
// switched on underneath and stays.
void CMagicEntity::Flash()
{
    CSpriteEntity* flash = new CSpriteEntity;
    flash->SetParent(this);
    flash->SetSprite("Shock", 0, 0, 128, 128)->SetBlendMode(0);
    flash->SetDepth(10.0f);
    flash->SetAlpha(1.0f);
    board::AddToManager(flash);
    CAnimationEffector* anim = board::NewAnimation(flash);
    anim->AddKey(TRACK_ALPHA, 0, 0);
    anim->AddKey(TRACK_ALPHA, 0.3f, 1.0f);
    anim->AddKey(TRACK_SCALE, 0, 5.0f);
    anim->AddKey(TRACK_SCALE, 0.5f, 0);
    board::Start(anim);
    CMortalEffector* mortal = new CMortalEffector(0.6f);
    mortal->SetParent(flash);
    board::AddToManager(mortal);
    PlayMagicSound(m_pEngine, "MagicAct");
    ShowGlow(true);
}

// Does nothing while a fade-in is held, so a second call does not start the fade over.
void CMagicEntity::FadeIn()
{
    if (m_pFadeIn)
        return;
    CAnimationEffector* anim = board::NewAnimation(this);
    anim->AddKey(TRACK_ALPHA, 0, 0);
    anim->AddKey(TRACK_ALPHA, 1.0f, 1.0f);
    m_pFadeIn = board::Start(anim);
    Show();
}

// A repeated call is ignored, so the button's end is not put off by a new fade.
void CMagicEntity::FadeOut()
{
    if (m_pFadeOut)
        return;
    // A fade-in still running would fight the fade-out over the alpha.
    if (m_pFadeIn) {
        m_pFadeIn->Kill();
        m_pFadeIn = nullptr;
    }
    CAnimationEffector* anim = board::NewAnimation(this);
    anim->AddKey(TRACK_ALPHA, 0, 1.0f);
    anim->AddKey(TRACK_ALPHA, 1.0f, 0);
    m_pFadeOut = board::Start(anim);
}

// ---------------------------------------------------------------------------

void RefundArmedMagics(CMatch3Field* field)
{
    if (!field)
        return;
    for (CMagicEntity* button : field->m_MagicButtons) {
        // Closed or unarmed buttons must be skipped, because RefundCharge would fill an open slot
        // whether or not it had been armed.
        if (button && button->m_bArmed && button->m_bOpen) {
            button->RefundCharge();
            button->SetArmed(false);
        }
    }
}

// The list is emptied at once while the buttons live on in the entity manager until their fade
// ends, so tiles collected meanwhile no longer reach them.
void FadeOutMagicButtons(std::vector<CMagicEntity*>& bar)
{
    for (CMagicEntity* button : bar)
        if (button)
            button->FadeOut();
    bar.clear();
}

bool MagicBarFadingIn(const std::vector<CMagicEntity*>& bar)
{
    for (const CMagicEntity* button : bar)
        if (button && button->m_pFadeIn)
            return true;
    return false;
}

// The first button stands for the whole bar, since BuildMagicBar starts the fades together. The
// test is 0.99 and not 1 to allow for rounding; an empty bar counts as not shown.
bool MagicBarShown(const std::vector<CMagicEntity*>& bar)
{
    return !bar.empty() && bar.front() && bar.front()->m_fAlpha >= 0.99f;
}

}  // namespace CORVFramework
