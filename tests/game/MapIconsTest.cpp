// The map's stop icons, landscape buttons and castle.
#include <string>
#include <vector>
#include "framework/AnimEntity.h"
#include "framework/AnimationEffector.h"
#include "framework/Effectors.h"
#include "framework/SpriteEntity.h"
#include "game/Castle.h"
#include "game/MapIcons.h"
#include "MapTestEnv.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace {

using namespace CORVFramework;
using maptest::MapEnv;
using Log = std::vector<std::string>;

// Writes the four button callbacks down as text in the order they arrive, so a whole mouse gesture
// can be compared with one expected list.
struct Listener : CButtonListener {
    Log log;
    void OnButtonPressed(const std::string& n) override { log.push_back("pressed " + n); }
    void OnButtonReleased(const std::string& n) override { log.push_back("released " + n); }
    void OnButtonEnter(const std::string& n) override { log.push_back("enter " + n); }
    void OnButtonLeave(const std::string& n) override { log.push_back("leave " + n); }
    Log Take()
    {
        // The swap empties the log as it is read, so each call returns just what was heard since
        // the last one and the cases of a table don't mix.
        Log out;
        out.swap(log);
        return out;
    }
};

class MapIcons : public MapEnv {
protected:
    // Puts the icon at 400,300, the point Handle moves the mouse to; an icon placed elsewhere
    // would hear nothing from Handle.
    template <class T>
    T* Place(T* icon, float size)
    {
        icon->SetPos(400, 300);
        icon->SetSize(size, size);
        return Add(icon);
    }
    // Over, down, up and away; what the listener heard.
    Log Handle()
    {
        // Each mouse change gets a frame of its own. Were two made before one step, the icon would
        // see just the last state, and a press and its release could cancel out.
        Move(400, 300);
        eng->Step(1);
        Left(true);
        eng->Step(1);
        Left(false);
        eng->Step(1);
        Move(700, 100);
        eng->Step(1);
        return listener.Take();
    }
    Listener listener;
};

TEST_F(MapIcons, WhoHearsTheMouse)
{
    const Log all = {"enter X", "pressed X", "released X", "leave X"};
    // A selected icon still follows the pointer, but its press and release are not reported, so
    // clicking the current stop cannot select it again.
    const Log hoverOnly = {"enter X", "leave X"};
    enum Kind { LEVEL, BONUS, LANDSCAPE };
    const struct {
        Kind kind;
        bool open;  // open level or landscape icon, revealed bonus icon
        bool selected;
        Log heard;
    } cases[] = {
        {LEVEL, false, false, {}},        {LEVEL, true, false, all},        {LEVEL, true, true, hoverOnly},
        {BONUS, false, false, {}},        {BONUS, true, false, all},        {BONUS, true, true, hoverOnly},
        {BONUS, false, true, {}},         {LANDSCAPE, false, false, {}},    {LANDSCAPE, true, false, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " open " << c.open << " selected " << c.selected);
        CEntity* icon = nullptr;
        if (c.kind == LEVEL) {
            auto* a = Place(new CArtefactIcon("X", &listener), 50);
            a->m_bOpen = c.open;
            a->SetSelected(c.selected);
            icon = a;
        } else if (c.kind == BONUS) {
            auto* b = Place(new CHiddenBonus("X", &listener), 100);
            // Both bonus cases begin with the question mark up; the open one then gets its picture
            // and is revealed. Selection comes last, so it is tested on the finished state.
            b->ShowQuestionMark();
            if (c.open) {
                b->SetIcon("NeptuneIcon", 0, 0, 238, 240);
                b->SetRevealed();
            }
            b->SetSelected(c.selected);
            EXPECT_EQ(b->m_pGlow != nullptr, c.selected);  // the map can light a hidden stop
            icon = b;
        } else {
            // Landscape icons have no selection to set; the table leaves that column false for
            // them.
            auto* l = Place(new CLandscapeIcon("X", &listener), 40);
            l->SetPicture("LSNeptune", 0, 0, 800, 600);
            l->m_bOpen = c.open;
            icon = l;
        }
        eng->Step(1);
        EXPECT_EQ(Handle(), c.heard);
        // The killed icon needs a step to go. Without it the next case would put a second icon
        // under the same point, and both would write to the one listener.
        icon->Kill();
        eng->Step(1);
    }
}

// An open icon grows under the mouse and shrinks while held; a locked one keeps its size.
TEST_F(MapIcons, OpenIconsAnswerTheMouseWithTheirSize)
{
    auto* open = Place(new CArtefactIcon("01", &listener), 50);
    open->m_bOpen = 1;
    // Placed by hand, 200 to the left of the open icon, so the pointer is over one of the two at a
    // time.
    auto* locked = new CArtefactIcon("02", &listener);
    locked->SetPos(200, 300);
    locked->SetSize(50, 50);
    Add(locked);
    Move(400, 300);
    eng->Step(2);
    EXPECT_FLOAT_EQ(open->m_fScaleX, 1.1f);
    Left(true);
    eng->Step(1);
    EXPECT_FLOAT_EQ(open->m_fScaleX, 0.9f);
    Left(false);
    // The button goes up and the pointer leaves before the next step, so the open icon must return
    // straight to its plain size of 1.0.
    Move(200, 300);
    eng->Step(2);
    EXPECT_FLOAT_EQ(open->m_fScaleX, 1.0f);
    EXPECT_FLOAT_EQ(locked->m_fScaleX, 1.0f);
    // The pointer is on the locked icon by now, yet the icon does not even count itself as
    // hovered.
    EXPECT_EQ(locked->m_bOver, 0);
}

TEST_F(MapIcons, LevelIconShowsTheLockDimWhileLockedAndTheArtefactOnceCompleted)
{
    auto* icon = Place(new CArtefactIcon("07", &listener), 50);
    // These are the shared sprites of the resource manager. The icon sets their colour when it
    // draws, so the colour read after a step tells how it was drawn; the top byte is the alpha.
    hgeSprite* lock = eng->m_pResourceManager->GetSprite("ArtefactLock");
    hgeSprite* little = eng->m_pResourceManager->GetSprite("A07Little");
    ASSERT_TRUE(lock && little);
    eng->Step(1);
    EXPECT_EQ(lock->GetColor() >> 24, 155u);
    icon->m_bOpen = 1;
    eng->Step(1);
    EXPECT_EQ(lock->GetColor() >> 24, 255u);
    icon->m_bCompleted = 1;
    // Clearing the colour first means that an alpha of 255 can come only from the icon drawing its
    // artefact in this step.
    little->SetColor(0);
    eng->Step(1);
    EXPECT_EQ(little->GetColor() >> 24, 255u);
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(MapIcons, SelectionGlowComesOnceAndGoes)
{
    auto* level = Place(new CArtefactIcon("01", &listener), 50);
    level->SetSelected(false);  // no glow yet: only the flag
    EXPECT_EQ(level->m_pGlow, nullptr);
    level->SetSelected(true);
    CSpriteEntity* glow = level->m_pGlow;
    ASSERT_NE(glow, nullptr);
    level->SetSelected(true);
    // The same pointer shows that selecting twice keeps the first glow and does not stack another
    // over it.
    EXPECT_EQ(level->m_pGlow, glow);
    EXPECT_FLOAT_EQ(glow->m_fDepth, -0.5f);

    auto* bonus = Place(new CHiddenBonus("HB1", &listener), 100);
    bonus->SetSelected(true);
    ASSERT_NE(bonus->m_pGlow, nullptr);
    EXPECT_FLOAT_EQ(bonus->m_pGlow->m_fDepth, -0.1f);
    auto* pulse = dynamic_cast<CGlowEffector*>(bonus->m_pGlow->m_Children.front());
    ASSERT_NE(pulse, nullptr);
    EXPECT_FLOAT_EQ(pulse->m_fBaseScale, 2.2f);  // the glow pulses around its larger size
    eng->Step(1);
    level->SetSelected(false);
    // The pointer is cleared at once, but the glow leaves the child list during the following
    // steps, so the list is checked only after them.
    EXPECT_EQ(level->m_pGlow, nullptr);
    EXPECT_FALSE(level->m_bSelected);
    eng->Step(2);
    EXPECT_TRUE(level->m_Children.empty());
}

TEST_F(MapIcons, RevealSpinsTheQuestionMarkAwayAndFadesThePictureIn)
{
    auto* bonus = Place(new CHiddenBonus("HB2", &listener), 100);
    bonus->ShowQuestionMark();
    bonus->ShowQuestionMark();
    // Calling ShowQuestionMark twice still leaves one child, so callers need not check whether the
    // mark is up.
    EXPECT_EQ(bonus->m_Children.size(), 1u);
    CSpriteEntity* pic = bonus->SetIcon("ShipIcon", 0, 0, 202, 206);
    // Once there is a picture, SetIcon hands it back, even when asked for another rectangle.
    EXPECT_EQ(bonus->SetIcon("ShipIcon", 0, 0, 10, 10), pic);
    bonus->Reveal();
    EXPECT_TRUE(bonus->m_bRevealed);
    ASSERT_TRUE(bonus->m_pQuestionFade && bonus->m_pIconFade);
    CAnimationEffector* exitFx = bonus->m_pQuestionFade;
    bonus->Reveal();  // a second reveal starts nothing new
    EXPECT_EQ(bonus->m_pQuestionFade, exitFx);
    // Twelve steps make 0.2 s, so a step is 1/60 s. The two effects run one after the other: the
    // mark is already shrinking while the picture is still fully clear.
    eng->Step(12);  // 0.2 s
    EXPECT_FLOAT_EQ(pic->m_fAlpha, 0.0f);
    ASSERT_NE(bonus->m_pQuestionMark, nullptr);
    EXPECT_LT(bonus->m_pQuestionMark->m_fScaleX, 1.0f);
    eng->Step(30);  // 0.7 s
    // The bonus clears its pointers to the mark and to the effect when they end, so a null pointer
    // is how the rest of the code learns that this part of the reveal is over.
    EXPECT_EQ(bonus->m_pQuestionMark, nullptr);
    EXPECT_EQ(bonus->m_pQuestionFade, nullptr);
    EXPECT_GT(pic->m_fAlpha, 0.0f);
    eng->Step(60);  // 1.7 s
    EXPECT_FLOAT_EQ(pic->m_fAlpha, 1.0f);
    EXPECT_EQ(bonus->m_pIconFade, nullptr);
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(MapIcons, SetRevealedDropsTheQuestionMarkAtOnce)
{
    auto* bonus = Place(new CHiddenBonus("HB3", &listener), 100);
    bonus->ShowQuestionMark();
    bonus->SetIcon("PergolaIcon", 0, 0, 132, 160);
    // Unlike Reveal, this starts no effects: the mark goes in the call itself and the picture is
    // at full alpha.
    bonus->SetRevealed();
    EXPECT_TRUE(bonus->m_bRevealed);
    EXPECT_EQ(bonus->m_pQuestionMark, nullptr);
    EXPECT_EQ(bonus->m_pIconFade, nullptr);
    eng->Step(2);
    EXPECT_FLOAT_EQ(bonus->m_pIcon->m_fAlpha, 1.0f);
}

TEST_F(MapIcons, LandscapePictureIsReplacedAndTheFlashEndsByItself)
{
    auto* icon = Place(new CLandscapeIcon("LS1", &listener), 40);
    hgeSprite* first = icon->SetPicture("LSNeptune", 0, 0, 800, 600);
    hgeSprite* second = icon->SetPicture("LSShip", 0, 0, 800, 600);
    // The icon holds one picture and owns it, so a pointer from an earlier SetPicture call must
    // not be used after the next call.
    EXPECT_EQ(icon->m_pPicture, second);
    EXPECT_NE(second->GetTexture(), 0u);
    (void)first;  // deleted by the second call: the sanitizer would see a leak or a double free
    float hx, hy;
    second->GetHotSpot(&hx, &hy);
    // The hot spot is the middle of the rectangle: 800 / 2 = 400 and 600 / 2 = 300.
    EXPECT_FLOAT_EQ(hx, 400);
    EXPECT_FLOAT_EQ(hy, 300);
    icon->Flash();
    ASSERT_EQ(icon->m_Children.size(), 1u);
    eng->Step(2);
    // The flash is a child of the icon, already over four times its size after two steps. It
    // removes itself, and nobody has to end it.
    EXPECT_GT(icon->m_Children.front()->m_fScaleX, 4.0f);
    eng->Step(40);  // 0.7 s
    EXPECT_TRUE(icon->m_Children.empty());
    EXPECT_TRUE(NoMissingResource());
}

// The castle keeps a sprite for each part from the start and hides those not yet built, so the
// count goes by the hidden flag. No slot may be null here.
int ShownParts(const CCastle* c)
{
    int n = 0;
    for (CSpriteEntity* p : c->m_pParts)
        n += p->m_bHidden ? 0 : 1;
    return n;
}

TEST_F(MapIcons, CastleStandsWithItsPartsOrAQuestionMark)
{
    // The count is held to 0..21: -3 becomes 0 and shows the question mark, 25 becomes 21.
    const struct {
        int parts, shown;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {5, 5}, {21, 21}, {25, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        auto* castle = Add(new CCastle(c.parts));
        EXPECT_EQ(castle->m_nParts, c.shown);
        EXPECT_EQ(ShownParts(castle), c.shown);
        EXPECT_EQ(castle->m_pQuestionMark != nullptr, c.shown == 0);
        castle->Kill();
    }
    // The parts in build order: textures counting down, offsets and depths.
    auto* castle = Add(new CCastle(21));
    // Build order runs against the texture numbers: index 0 has CastlePart21 and index 20 has
    // CastlePart01.
    EXPECT_EQ(castle->m_pParts[0]->m_pSprite->GetTexture(), eng->m_pResourceManager->GetTexture("CastlePart21"));
    EXPECT_EQ(castle->m_pParts[20]->m_pSprite->GetTexture(), eng->m_pResourceManager->GetTexture("CastlePart01"));
    EXPECT_FLOAT_EQ(castle->m_pParts[1]->m_fX, -21);
    EXPECT_FLOAT_EQ(castle->m_pParts[20]->m_fY, -187);
    EXPECT_FLOAT_EQ(castle->m_pParts[20]->m_fDepth, 3.0f);
    float x, y, w, h;
    castle->m_pParts[13]->m_pSprite->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{1, 1, 76, 142}));
    eng->Step(2);
    EXPECT_TRUE(NoMissingResource());
}

TEST_F(MapIcons, CastleAddsTheFirstPartInPlaceOfTheQuestionMark)
{
    auto* castle = Add(new CCastle(0));
    // The address is kept because the castle forgets the mark in AddNextPart, while the mark
    // itself lives on until its exit is over.
    CAnimEntity* mark = castle->m_pQuestionMark;
    castle->AddNextPart();
    EXPECT_EQ(castle->m_pQuestionMark, nullptr);
    EXPECT_EQ(castle->m_nParts, 1);
    CSpriteEntity* part = castle->m_pParts[0];
    // The part is unhidden right away but starts at alpha 0, so the hidden flag alone does not
    // tell whether it can be seen.
    EXPECT_FALSE(part->m_bHidden);
    eng->Step(12);  // 0.2 s: not there yet
    EXPECT_FLOAT_EQ(part->m_fAlpha, 0.0f);
    eng->Step(60);  // 1.2 s: the question mark is gone, the part fading in
    EXPECT_GT(part->m_fAlpha, 0.3f);
    EXPECT_LT(part->m_fAlpha, 1.0f);
    // The mark may be deleted by now, so its address is only compared with those of the living
    // entities and never followed.
    bool markAlive = false;
    for (CEntity* e : em->m_Entities)
        markAlive |= e == mark;
    EXPECT_FALSE(markAlive);
    eng->Step(60);  // 2.2 s: the fade and the sparkles are gone
    EXPECT_FLOAT_EQ(part->m_fAlpha, 1.0f);
    EXPECT_TRUE(part->m_Children.empty());
}

TEST_F(MapIcons, CastleWithAllPartsAddsNothingMore)
{
    auto* castle = Add(new CCastle(21));
    // Counted before the call, so that a stray effect or question mark added to a full castle
    // would show as a difference.
    size_t children = castle->m_Children.size();
    castle->AddNextPart();
    EXPECT_EQ(castle->m_nParts, 21);
    EXPECT_EQ(castle->m_Children.size(), children);
    EXPECT_TRUE(castle->m_pParts[20]->m_Children.empty());
}

}  // namespace
