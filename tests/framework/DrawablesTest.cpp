// Drawable entities through the real renderer: sprite, animation and text under
// a turned, half-transparent parent land where the transform says; alpha
// bytes, shared fonts, texts from the table, particle systems.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "framework/AnimEntity.h"
#include "framework/EntityManager.h"
#include "framework/ParticleEntity.h"
#include "framework/SpriteEntity.h"
#include "support/TestEngine.h"
#include "framework/TextEntity.h"
#include "platform/hgeAnimation.h"
#include "platform/hgeFont.h"
#include "platform/hgeParticleSystem.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

using namespace CORVFramework;
using corvtest::TestEngine;

namespace {

// Places sprites, animations, texts and particle systems in a running engine, steps it a fixed
// number of frames, and reads the rendered pixels back to see where and how brightly each one was
// drawn. The fixture starts a fresh engine with the resource script for each test, so fonts and
// particle sprites can be found by name. Entities go in through Add, show up in the next Step, and
// are checked through pixel boxes or through the colour their sprite was left with. Sizes are
// checked just inside and just outside the expected edge.
const float kPi = 3.14159265f;

class DrawablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings must be written before Init reads them. SysCursor=1 keeps the software
        // cursor out of the picture, where it would add lit pixels to the boxes measured below.
        eng.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n");
        eng.UseResources();
        ASSERT_TRUE(eng.Init());
    }

    // Brightest red channel in a box, and the lit columns' span.
    int Brightest(int x0, int y0, int x1, int y1)
    {
        // Both corners belong to the box. Starting at 0 makes a black box return 0, which the
        // tests use as "nothing drawn here".
        int best = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                best = std::max(best, int(GETR(eng.Pixel(x, y))));
        return best;
    }
    int LitWidth(int x0, int y0, int x1, int y1)
    {
        // The bounds start crossed, so a box without lit pixels returns 0 instead of a false
        // width. The result is the span from the first to the last lit column, gaps between
        // letters included; a red value of 20 or less counts as dark.
        int lo = x1 + 1, hi = x0 - 1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (GETR(eng.Pixel(x, y)) > 20) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi >= lo ? hi - lo + 1 : 0;
    }

    TestEngine eng;
};

}  // namespace

TEST_F(DrawablesTest, DrawnAtTheAbsoluteTransformWithTheInheritedAlpha)
{
    // The quarter turn maps a child offset (x, y) to (-y, x), because y grows downwards on the
    // screen. Each child below sits 100 px from the parent on a different side, so a missing or
    // reversed turn would put it in another place.
    auto* parent = new CEntity;
    parent->m_fX = 400;
    parent->m_fY = 300;
    parent->m_fAngle = kPi / 2;
    parent->m_fAlpha = 0.5f;
    eng.Add(parent);

    auto* sprite = new CSpriteEntity;  // (100, 0) turned by pi/2: (400, 400)
    sprite->SetSprite("", 0, 0, 20, 20);
    sprite->SetParent(parent);
    sprite->m_fX = 100;
    eng.Add(sprite);

    auto* anim = new CAnimEntity;  // (0, -100) turned: (500, 300)
    anim->SetAnimation("", 2, 10, 0, 0, 10, 30)->Play();
    anim->SetParent(parent);
    anim->m_fY = -100;
    anim->m_fAngle = -kPi / 2;  // drawn upright again: 10 wide, 30 tall
    eng.Add(anim);

    auto* text = new CTextEntity;  // (-100, 0) turned: (400, 200); texts are never turned
    text->SetText("Main", "MMMM", false);
    text->SetParent(parent);
    text->m_fX = -100;
    eng.Add(text);

    eng.Step(1);
    // Half-transparent white over black.
    EXPECT_NEAR(int(GETR(eng.Pixel(400, 400))), 127, 3);
    // The 20 px square is centred on (400, 400) and reaches about 10 px each way: 409 is still
    // inside, 412 is outside.
    EXPECT_NEAR(int(GETR(eng.Pixel(409, 409))), 127, 3);
    EXPECT_EQ(GETR(eng.Pixel(412, 400)), 0u);
    EXPECT_EQ(GETR(eng.Pixel(500, 300)), 127u);
    // Half of 255 is 127.5 and the fraction is dropped, giving 0x7F. Only the alpha byte changes;
    // the colour stays white.
    EXPECT_EQ(sprite->m_pSprite->GetColor(), 0x7FFFFFFFu);

    // Centred on y 300, 30 px of height reach to about 315, so 313 is lit and 317 is not. Had the
    // parent's turn not been cancelled, the long side would lie across and light x 507 as well.
    EXPECT_NEAR(int(GETR(eng.Pixel(500, 313))), 127, 3);  // 30 tall
    EXPECT_EQ(GETR(eng.Pixel(500, 317)), 0u);
    EXPECT_EQ(GETR(eng.Pixel(507, 300)), 0u);            // 10 wide

    int textLight = Brightest(340, 180, 460, 220);
    // Letter edges are blended, so the text gets a range instead of an exact value. The upper
    // limit catches text that ignores the parent's alpha, which would come near 255.
    EXPECT_GT(textLight, 40);
    EXPECT_LE(textLight, 130);
    EXPECT_EQ(Brightest(0, 0, 300, 150), 0);  // nothing where an unturned tree would be
    EXPECT_EQ(Brightest(480, 380, 560, 420), 0);
}

TEST_F(DrawablesTest, AlphaByteIsTruncated)
{
    // Parent and own alpha are multiplied, scaled to 255 and cut off: 0.5 * 0.5 * 255 = 63.75
    // gives 0x3F, where rounding would give 0x40.
    struct {
        float parent, own;
        DWORD colour;
    } cases[] = {{0.5f, 0.5f, 0x3FFFFFFF}, {1, 1, 0xFFFFFFFF}, {1, 0, 0x00FFFFFF}, {0.5f, 1, 0x7FFFFFFF}};
    for (auto c : cases) {
        auto* parent = new CEntity;
        parent->m_fAlpha = c.parent;
        auto* s = new CSpriteEntity;
        s->SetSprite("", 0, 0, 4, 4);
        s->SetParent(parent);
        s->m_fAlpha = c.own;
        eng.Add(parent);
        eng.Add(s);
        eng.Step(1);
        EXPECT_EQ(s->m_pSprite->GetColor(0), c.colour) << c.parent << " " << c.own;
        // Index 3 is the last corner of the quad; the alpha has to reach all the corners, not just
        // the first.
        EXPECT_EQ(s->m_pSprite->GetColor(3), c.colour);
        // The sprite is a child, so it dies with the parent when the next frame starts.
        parent->Kill();
    }
}

TEST_F(DrawablesTest, PlainSquareAndFlattenedSprites)
{
    auto* square = new CSpriteEntity;
    square->SetSprite("", 0, 0, 50, 50);
    square->SetPos(100, 100);
    eng.Add(square);
    auto* flat = new CSpriteEntity;
    flat->SetSprite("", 0, 0, 50, 50);
    flat->SetPos(300, 100);
    // HGE's RenderEx takes a vertical scale of 0 to mean "same as the horizontal one", so passing
    // this value straight on would draw a full 50 by 50 square.
    flat->m_fScaleY = 0;  // shows nothing (not a square at the x scale)
    eng.Add(flat);
    auto* bare = new CSpriteEntity;  // no sprite: draws nothing
    bare->SetPos(500, 100);
    eng.Add(bare);
    eng.Step(1);
    // 50 px centred on 100 cover about 75 to 124, so 76 and 124 are lit and 127 is dark. With no
    // parent and full alpha the white is exact.
    EXPECT_EQ(eng.Pixel(76, 76), 0xFFFFFFFFu);
    EXPECT_EQ(eng.Pixel(124, 124), 0xFFFFFFFFu);
    EXPECT_EQ(GETR(eng.Pixel(127, 100)), 0u);
    EXPECT_EQ(Brightest(270, 70, 330, 130), 0);
    EXPECT_EQ(Brightest(470, 70, 530, 130), 0);
}

TEST_F(DrawablesTest, TextScaleColourAndTableLookups)
{
    hgeFont* font = eng.m_pResourceManager->GetFont("Main");
    ASSERT_NE(font, nullptr);
    // A scale other than the default shows whether drawing puts back the value it found or merely
    // resets it to 1.
    font->SetScale(0.75f);
    struct Case {
        const char* text;
        bool localized;
        float sx, sy;
        bool drawn;
    } cases[] = {
        {"MMMM", false, 1, 1, true},
        {"MMMM", false, 2, 1, true},  // the larger scale counts
        {"OK", true, 1, 1, true},
        {"NO_SUCH_KEY", true, 1, 1, false},
        {"100%d %s", false, 1, 1, true},  // drawn as it is
    };
    // Filled by the first case and used by the second, so the plain "MMMM" entry has to stay ahead
    // of the scaled one.
    int width1 = 0;
    for (const Case& c : cases) {
        auto* t = new CTextEntity;
        t->SetText("Main", c.text, c.localized);
        t->SetPos(400, 300);
        t->m_fScaleX = c.sx;
        t->m_fScaleY = c.sy;
        eng.Add(t);
        eng.Step(1);
        int width = LitWidth(0, 250, 799, 350);
        EXPECT_EQ(width > 0, c.drawn) << c.text;
        if (c.sx == 1 && std::string(c.text) == "MMMM")
            width1 = width;
        if (c.sx == 2) {
            EXPECT_NEAR(width, 2 * width1, 6) << "font scale follows the entity";
        }
        // The shared font is left as it was found.
        EXPECT_EQ(font->GetScale(), 0.75f);
        EXPECT_EQ(font->GetColor(), 0xFFFFFFFFu);
        t->Kill();
        // A killed entity is deleted at the start of the next frame, so this step clears the text
        // before the same rows are measured again.
        eng.Step(1);
    }
    // An unknown font name must leave the whole screen dark and the frame must still run through.
    auto* noFont = new CTextEntity;
    noFont->SetText("NoSuchFont", "text", false);
    eng.Add(noFont);
    eng.Step(1);
    EXPECT_EQ(Brightest(0, 0, 799, 599), 0);
}

TEST_F(DrawablesTest, ParticleSystemsFireLaterAndFollowTheEntity)
{
    // 0.125 is exact in binary, so four frames add up to exactly 0.5 and the firing frame is
    // certain.
    eng.SetFrameTime(0.125f);
    auto* p = new CParticleEntity;
    p->Load("data\\Particle\\bubbles.psi", "Bubble");
    ASSERT_NE(p->m_pSystem, nullptr);
    p->SetPos(200, 250);
    eng.Add(p);
    // A new entity is not updated in the frame that takes it in. Without this step the four frames
    // below would count only 0.375 s of the delay.
    eng.Step(1);  // taken in
    p->Fire(0.5f);
    // HGE keeps the age negative while a particle system is not running and sets it to 0 when it
    // is fired.
    EXPECT_LT(p->m_pSystem->GetAge(), 0.0f);  // not yet
    eng.Step(3);
    EXPECT_LT(p->m_pSystem->GetAge(), 0.0f);
    eng.Step(1);  // 0.5 s added up: fired
    EXPECT_GE(p->m_pSystem->GetAge(), 0.0f);
    EXPECT_EQ(p->m_fFireDelay, 0.0f);
    float x = 0, y = 0;
    p->m_pSystem->GetPosition(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 250);
    p->SetPos(300, 260);  // the emitter moves with it
    // No frame runs in between: SetPos itself has to hand the position on to the system.
    p->m_pSystem->GetPosition(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 260);
    eng.Step(4);
    EXPECT_GT(p->m_pSystem->GetParticlesAlive(), 0);
}

TEST_F(DrawablesTest, ParticleEntityWithoutASystemDoesNothing)
{
    // Either a bad particle file or an unknown sprite must leave m_pSystem null. The calls that
    // follow then go through Fire, SetPos and the frame with no system to work on.
    struct {
        const char* psi;
        const char* sprite;
    } cases[] = {{"data\\Particle\\no-such.psi", "Bubble"}, {"data\\Particle\\bubbles.psi", "NoSuchSprite"},
                 {"data\\Resource\\main.res", "Bubble"}};  // not a particle file
    for (auto c : cases) {
        auto* p = new CParticleEntity;
        p->Load(c.psi, c.sprite);
        EXPECT_EQ(p->m_pSystem, nullptr) << c.psi << " " << c.sprite;
        p->Fire(0);
        p->Fire(0.1f);
        p->SetPos(10, 10);
        eng.Add(p);
        eng.Step(3);
        p->Kill();
    }
    EXPECT_EQ(Brightest(0, 0, 799, 599), 0);
}
