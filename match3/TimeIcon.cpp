/*
 * Turns the field's play time into the width of a bar and draws that much of it. Update reads the
 * limit, elapsed time and offset through the owner's m_pField, and sets the width and the blink
 * state that Render uses. A width of 0 means no field, while a running clock never goes below 1.
 */
#include "match3/TimeIcon.h"

#include <algorithm>

#include "framework/AudioManager.h"
#include "framework/Engine.h"
#include "match3/FieldScreen.h"
#include "match3/TheGameScreen.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"
#include "framework/SpriteEntity.h"

namespace CORVFramework {

namespace {
// The full width less the range leaves 1, the width at the end of the time.
const float FULL_FILL = 126.0f;
const float FILL_RANGE = 125.0f;
const float BLINK_BELOW = 30.0f;  // the bar blinks while narrower than this
}

CTimeIcon::CTimeIcon(CTheGameScreen* owner) : m_pOwner(owner), m_fFill(0.0f), m_fBlinkTime(0.0f), m_bBright(1) {
    m_sName = "TimeIcon";
}

// A negative offset uses up extra time; a positive one counts as 0. With limit 60 and elapsed 30,
// offset 0 gives 126 - 30 * 125 / 60 = 63.5, and offset -12 gives 38.5. Offset -50 is cut to -30,
// so the time used stops at the limit and the width is 1. A limit of 0 becomes 0.001 to avoid
// dividing by zero.
float CTimeIcon::ComputeFill(float limit, float elapsed, float offset) {
    const float l = (limit == 0.0f) ? 0.001f : limit;
    const float e = std::min(std::max(elapsed, 0.0f), l);
    float t = offset;
    if (e - t > l) t = e - l;
    if (t > 0.0f) t = 0.0f;
    return std::max(FULL_FILL - (e - t) * FILL_RANGE / l, 1.0f);
}

void CTimeIcon::Update(float dt) {
    CFieldScreen* field = m_pOwner ? m_pOwner->m_pField : nullptr;
    if (!field) {
        m_fFill = 0.0f;
        return;
    }
    m_fFill = ComputeFill(field->m_fTimeLimit, field->m_fElapsed, field->m_fClockOffset);

    const float l = (field->m_fTimeLimit == 0.0f) ? 0.001f : field->m_fTimeLimit;
    const float e = std::min(std::max(field->m_fElapsed, 0.0f), l);
    if (m_fFill > 1.0f && m_fFill < BLINK_BELOW && e != 0.0f) {
        m_fBlinkTime += dt;
        // Half a blink shortens with the bar: 0.4 s at width 24, and 0.2 s from width 12 down. The
        // sound plays as each new blink begins.
        const float half = std::max(m_fFill / 60.0f, 0.2f);
        if (m_fBlinkTime > 2.0f * half) {
            m_fBlinkTime = 0.0f;
            m_bBright = 1;
            if (m_pEngine && m_pEngine->m_pAudioManager) m_pEngine->m_pAudioManager->PlaySound("Blink");
        } else {
            m_bBright = (m_fBlinkTime > half) ? 0 : 1;
        }
    } else {
        m_fBlinkTime = 0.0f;
        m_bBright = 1;
    }
}

void CTimeIcon::Render() {
    if (!m_pEngine || !m_pEngine->m_pResourceManager) return;
    hgeResourceManager* rm = m_pEngine->m_pResourceManager;
    const float x = GetAbsX(), y = GetAbsY(), angle = GetAbsAngle();
    const float a = GetAbsAlpha();

    if (hgeSprite* clock = rm->GetSprite("Clock")) {
        clock->SetColor(ARGB(255, 255, 255, 255), -1);
        RenderScaled(clock, x, y, angle, m_fScaleX, m_fScaleY);
    }
    if (m_fFill == 0.0f) return;
    hgeSprite* scale = rm->GetSprite("ClockScale");
    if (!scale) return;

    // The bar stays white down to width 90, then loses green and blue: width 60 gives 225 for
    // both, and width 1 gives 166.
    const float h = std::min(std::max(90.0f - m_fFill, 0.0f), 150.0f);
    const int gb = (int)(255.0f - h);
    const int alpha = (int)(a * (m_bBright ? 255.0f : 200.0f));
    scale->SetColor(ARGB(alpha, 255, gb, gb), -1);
    HGE* hge = m_pEngine->m_pHGE;
    // The clip's left edge is fixed and only its width follows the fill, so the bar drains from
    // the right. The four zeros below lift the clip again, or later drawing would be cut to this
    // box.
    hge->Gfx_SetClipping((int)(x + 24.0f - 63.0f), (int)(y + 1.0f - 16.0f), (int)m_fFill, 32);
    RenderScaled(scale, x + 24.0f, y + 1.0f, angle, m_fScaleX, m_fScaleY);
    hge->Gfx_SetClipping(0, 0, 0, 0);
}

}  // namespace CORVFramework
