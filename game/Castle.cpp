/*
 * Builds a castle from 21 sprites that are made up front, hidden, and shown one by one. The
 * constructor shows the first m_nParts of them, or a question mark when there are none;
 * AddNextPart retires the mark, shows the next part and gives it a fade and sparkles. The
 * effectors are hung on the entity they act on and handed to the entity manager.
 */
#include "game/Castle.h"

#include <algorithm>
#include <cstdio>
#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/SpriteEntity.h"
#include "game/MapIcons.h"

namespace CORVFramework {

namespace {

// Build order: texture region and the part's offset from the castle's position.
struct SCastlePart {
    float x, y, w, h, dx, dy;
};

const SCastlePart kCastleParts[CCastle::kParts] = {
    {0, 0, 177, 88, 0, 0},     {0, 0, 325, 130, -21, 8},  {0, 0, 152, 90, -14, -17}, {0, 0, 56, 82, 99, -4},
    {0, 0, 150, 78, -169, 40}, {0, 1, 56, 62, -120, -6},  {0, 0, 46, 87, -183, 23},  {0, 1, 34, 82, 85, -73},
    {1, 0, 40, 143, 135, -10}, {0, 0, 58, 154, 144, -40}, {0, 1, 92, 120, -142, -39}, {0, 1, 74, 90, -62, -45},
    {0, 0, 60, 96, -101, -52}, {1, 1, 76, 142, -86, -117}, {0, 0, 94, 102, -81, -50}, {1, 1, 92, 76, 40, -61},
    {1, 1, 58, 69, 67, -56},   {1, 1, 78, 172, 69, -125}, {1, 1, 126, 97, 2, -63},   {1, 1, 129, 156, 15, -91},
    {1, 1, 44, 84, -16, -187},
};

void AddToManager(CEntity* e)
{
    if (g_Engine && g_Engine->m_pEntityManager)
        g_Engine->m_pEntityManager->Add(e);
}

}  // namespace

// The count is clamped because it bounds the loop and the index over m_pParts.
CCastle::CCastle(int parts) : m_nParts(std::clamp(parts, 0, kParts)), m_pQuestionMark(nullptr)
{
    m_sName = "Castle";
    for (int i = 0; i < kParts; ++i) {
        CSpriteEntity* part = new CSpriteEntity;
        part->SetParent(this);
        // Depth rises with build order, from 1.0 for the first part to 3.0 for the last.
        part->SetDepth(1.0f + 0.1f * float(i));
        part->Hide();
        AddToManager(part);
        m_pParts[i] = part;
    }
    char texture[16];
    for (int i = 0; i < kParts; ++i) {
        const SCastlePart& p = kCastleParts[i];
        // The first part built is the last texture: "CastlePart21" ... "CastlePart01".
        std::snprintf(texture, sizeof texture, "CastlePart%02d", kParts - i);
        m_pParts[i]->SetSprite(texture, p.x, p.y, p.w, p.h);
        if (i > 0)
            m_pParts[i]->SetPos(p.dx, p.dy);
    }
    if (m_nParts < 1) {
        m_pQuestionMark = MakeQuestionMark(this);
        m_pQuestionMark->m_fScaleX = m_pQuestionMark->m_fScaleY = 1.5f;
        AddToManager(m_pQuestionMark);
    } else {
        for (int i = 0; i < m_nParts; ++i)
            m_pParts[i]->Show();
    }
}

CCastle::~CCastle() = default;

void CCastle::AddNextPart()
{
    if (m_nParts == 0 && m_pQuestionMark) {
        AddQuestionExit(m_pQuestionMark);
        auto* mortal = new CMortalEffector(1.0f);
        mortal->SetParent(m_pQuestionMark);
        AddToManager(mortal);
        // The mortal effector now decides when the mark goes, so the pointer is dropped before it
        // can dangle.
        m_pQuestionMark = nullptr;
    }
    if (m_nParts >= kParts)
        return;
    ++m_nParts;
    // The count is already raised: going from 4 to 5 shows m_pParts[4], whose texture is
    // CastlePart17.
    CSpriteEntity* part = m_pParts[m_nParts - 1];
    part->Show();
    auto* fade = new CAnimationEffector;
    fade->SetParent(part);
    fade->m_fDuration = 2.0f;
    // No loop, turn or reverse: alpha runs forward once, from 0 at 0.4 s to 1 at 1.5 s.
    fade->m_nFlags = 0;
    fade->AddKey(TRACK_ALPHA, 0.4f, 0.0f);
    fade->AddKey(TRACK_ALPHA, 1.5f, 1.0f);
    fade->Play();
    AddToManager(fade);
    // The fade goes once the part is fully there.
    auto* mortal = new CMortalEffector(1.6f);
    // Hung on the fade, not on the part, which has to stay after the fade is gone.
    mortal->SetParent(fade);
    AddToManager(mortal);
    AddSparkles(part);
}

}  // namespace CORVFramework
