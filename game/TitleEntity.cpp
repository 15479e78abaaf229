/*
 * Turns a text into letter entities and gives each an effector whose keyframes move, scale and
 * fade it. SetText lays the letters out from left to right and shifts each one's keys by a growing
 * delay. The effectors work on the letters, and CLetterEntity::Render draws whatever alpha,
 * position, scale and angle a letter has at that moment. The title must have its engine before
 * SetText is called, or no letters are made.
 */
#include "game/TitleEntity.h"

#include <algorithm>
#include "framework/AnimationEffector.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

namespace {

hgeFont* FindFont(const std::string& name)
{
    if (!g_Engine || !g_Engine->m_pResourceManager)
        return nullptr;
    return g_Engine->m_pResourceManager->GetFont(name.c_str());
}

// Delay between two letters starting their animation.
const float kLetterDelay = 0.05f;

// Y 0 is the resting line and negative values lie above it. For the fifth letter d is 0.2: it
// lands at 0.6 s, is 15 up at 1.0, down at 1.4, 8 up at 1.8, at rest from 2.2, and shrinks from
// 4.2 to 4.5.
void AddDropKeys(CAnimationEffector* anim, float x, float d)
{
    anim->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    anim->AddKey(TRACK_X, 0.0f, x);
    anim->AddKey(TRACK_Y, 0.0f, -180.0f);
    anim->AddKey(TRACK_ALPHA, d, 1.0f);
    anim->AddKey(TRACK_Y, d + 0.4f, 0.0f);
    anim->AddKey(TRACK_Y, d + 0.8f, -15.0f);
    anim->AddKey(TRACK_Y, d + 1.2f, 0.0f);
    anim->AddKey(TRACK_Y, d + 1.6f, -8.0f);
    anim->AddKey(TRACK_Y, d + 2.0f, 0.0f);
    anim->AddKey(TRACK_SCALE, d + 4.0f, 1.0f);
    anim->AddKey(TRACK_SCALE, d + 4.3f, 0.0f);
}

void AddPopKeys(CAnimationEffector* anim, float d)
{
    anim->AddKey(TRACK_ALPHA, 0.0f, 0.0f);
    anim->AddKey(TRACK_SCALE, 0.0f, 0.0f);
    anim->AddKey(TRACK_ALPHA, d, 1.0f);
    anim->AddKey(TRACK_SCALE, d + 0.1f, 1.3f);
    anim->AddKey(TRACK_SCALE, d + 0.3f, 1.0f);
    // Repeats full alpha to end the hold, so that the fade takes only the last 0.3 seconds.
    anim->AddKey(TRACK_ALPHA, d + 2.5f, 1.0f);
    anim->AddKey(TRACK_ALPHA, d + 2.8f, 0.0f);
}

}  // namespace

CLetterEntity::CLetterEntity(char letter, const std::string& font) : m_cLetter(letter), m_sFont(font) {}

CLetterEntity::~CLetterEntity() {}

void CLetterEntity::Render()
{
    hgeFont* font = FindFont(m_sFont);
    if (!font)
        return;
    // Other text uses the same font object, so colour, rotation and scale are saved here and put
    // back after the letter.
    const DWORD oldColour = font->GetColor();
    const float oldRot = font->GetRotation();
    const float oldScale = font->GetScale();
    const float s = std::max(m_fScaleX, m_fScaleY);
    font->SetColor(ARGB((int)(GetAbsAlpha() * 255.0f), 255, 255, 255));
    font->SetRotation(m_fAngle);
    font->SetScale(s);
    // The lift grows with the scale: 50 pixels at scale 1, 59 at 1.3.
    font->printf(GetAbsX(), GetAbsY() - 30.0f * s - 20.0f, HGETEXT_CENTER, "%c", m_cLetter);
    font->SetRotation(oldRot);
    font->SetScale(oldScale);
    font->SetColor(oldColour);
}

CTitleEntity::CTitleEntity() {}

CTitleEntity::~CTitleEntity()
{
    // Drops the pointers only; the letters are not deleted here.
    m_Letters.clear();
}

void CTitleEntity::SetText(const std::string& text, const std::string& font, int mode)
{
    hgeFont* f = FindFont(font);
    CEntityManager* em = m_pEngine ? m_pEngine->m_pEntityManager : nullptr;
    if (!f || !em || text.empty())
        return;
    // A text 200 wide starts at x -80. If its first letter is 30 wide, the second one stands at
    // -50.
    float x = 20.0f - f->GetStringWidth(text.c_str()) / 2.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        CLetterEntity* letter = new CLetterEntity(c, font);
        m_Letters.push_back(letter);
        letter->SetParent(this);
        letter->SetPos(x, 0.0f);
        // The drop keys touch the scale only at d + 4.0, so the letter needs its full size from
        // the start.
        letter->m_fScaleX = letter->m_fScaleY = 1.0f;
        em->Add(letter);

        const float d = float(i) * kLetterDelay;
        CAnimationEffector* anim = new CAnimationEffector;
        anim->SetParent(letter);
        anim->m_nFlags = 0;
        if (mode == TITLE_DROP)
            AddDropKeys(anim, x, d);
        else if (mode == TITLE_POP)
            AddPopKeys(anim, d);
        anim->Play();
        em->Add(anim);

        // GetStringWidth takes a terminated string, so the single letter gets its own zero.
        const char one[2] = {c, 0};
        x += f->GetStringWidth(one);
    }
}

}  // namespace CORVFramework
