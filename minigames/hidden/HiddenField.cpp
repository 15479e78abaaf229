/*
 * Runs the hunt from level load to outcome. When a level is read, units must come first, then
 * objects, then targets: AddObject looks up the unit and AddTarget counts the objects. A click
 * sends a wanted object flying, its arrival kills it and lowers the counts, and Update tests the
 * outcome on each active frame. The hint timer wiggles one wanted object and is rewound by each
 * successful click. CreateRecord and RestoreRecord copy units, targets and objects by value, so a
 * saved field and a running one share no records.
 */
#include "minigames/hidden/HiddenField.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "framework/AudioManager.h"
#include "framework/Effectors.h"
#include "framework/Engine.h"
#include "framework/EntityManager.h"
#include "framework/StringManager.h"
#include "gamedata/FieldRecords.h"
#include "gamedata/GameData.h"
#include "match3/BoardAnim.h"
#include "match3/HintScreen.h"
#include "minigames/hidden/HiddenScreen.h"
#include "platform/hgeFont.h"
#include "platform/hgeResourceManager.h"
#include "platform/hgeSprite.h"

namespace CORVFramework {

namespace {

using board::AddToManager;
using board::Log;

void PlaySound(const char* name) {
    if (g_Engine && g_Engine->m_pAudioManager) g_Engine->m_pAudioManager->PlaySound(name);
}

// The text of a fixed-size name field, even without its terminator.
std::string FieldText(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// A name as the 128-byte fields keep it.
std::string AsField(const std::string& name) { return name.size() > 127 ? name.substr(0, 127) : name; }

// Lets each line of the name that is not done count one find, so a name listed twice is served by
// the same objects.
void CountFoundFor(std::vector<SHiddenTargetRecord*>& targets, const std::string& name) {
    for (SHiddenTargetRecord* t : targets)
        if (!t->done && FieldText(t->name, sizeof t->name) == name) t->CountFound();
}

}  // namespace

CHiddenField::CHiddenField(const std::string& name, CFieldListener* listener)
    : CFieldScreen(name, listener), m_pHintTimer(nullptr), m_bActive(1), m_bHelpReady(0) {
    RegisterHelp(HIDDEN_HELP_START);
    m_pHintTimer = new CTimer(HIDDEN_TIMER_HINT, this);
    m_pHintTimer->SetParent(this);
    m_pHintTimer->m_nFlags = TIMELINE_LOOP;
    m_pHintTimer->m_fDuration = 15.0f;
    m_pHintTimer->AddEvent(HIDDEN_EVENT_WIGGLE, 18.0f);  // the events lengthen the period to 22 s
    m_pHintTimer->AddEvent(HIDDEN_EVENT_STILL, 22.0f);
    m_pHintTimer->Resume();
    AddToManager(m_pHintTimer);
}

CHiddenField::~CHiddenField() { ClearLists(); }

void CHiddenField::ClearLists() {
    // Objects hold copies of their unit's name and code, not a pointer to the record, so they
    // outlive this deletion unharmed.
    for (SHiddenUnitRecord* u : m_Units) delete u;
    for (SHiddenTargetRecord* t : m_Targets) delete t;
    m_Units.clear();
    m_Targets.clear();
}

CHiddenScreen* CHiddenField::Screen() const { return dynamic_cast<CHiddenScreen*>(m_pParent); }

// The first unit wins when two share a code. Codes are compared as int, so a caller must widen its
// char the same way, as AddObject does.
const SHiddenUnitRecord* CHiddenField::FindUnit(int code) const {
    for (const SHiddenUnitRecord* u : m_Units)
        if (int(u->code) == code) return u;
    return nullptr;
}

CHObjectEntity* CHiddenField::AddObject(float x, float y, float depth, float scaleX, float scaleY, char code) {
    const SHiddenUnitRecord* unit = FindUnit(int(code));
    if (!unit) {
        Log("-WARNING: A hidden object names unit %d, which the level does not have; it is left out", int(code));
        return nullptr;
    }
    CHObjectEntity* object = new CHObjectEntity(this, int(code), FieldText(unit->name, sizeof unit->name),
                                                FieldText(unit->texture, sizeof unit->texture));
    CHiddenScreen* screen = Screen();
    if (screen && screen->m_pLandscape)
        object->SetParent(screen->m_pLandscape);
    else
        object->SetParent(screen ? static_cast<CEntity*>(screen) : this);  // no landscape: on the screen itself
    object->SetPos(Finite(x), Finite(y));
    object->SetDepth(Finite(depth));
    object->m_fScaleX = Finite(scaleX);
    object->m_fScaleY = Finite(scaleY);
    // The scales were written straight into their fields, so this call is what brings the hit box
    // in line with them.
    object->OnMoved();
    m_Objects.push_back(object);
    AddToManager(object);
    return object;
}

int CHiddenField::CountObjects(const std::string& name) const {
    // A name of 130 characters is cut to 127 here, as the unit's own field keeps it; uncut, it
    // would match no object.
    const std::string wanted = AsField(name);
    int n = 0;
    for (const CHObjectEntity* o : m_Objects)
        if (o->m_sName == wanted) ++n;
    return n;
}

SHiddenTargetRecord* CHiddenField::AddTarget(const std::string& name) {
    // The count is taken once, so an object added after its target does not raise the number on
    // the line.
    const int n = CountObjects(name);
    if (n == 0) return nullptr;
    SHiddenTargetRecord* t = new SHiddenTargetRecord;
    CopyToField(t->name, sizeof t->name, name);
    t->count = n;
    t->done = 0;
    t->x = 700.0f;
    // Lines are 30 apart: the third has two before it and gets 20 + 30 * 2 = 80. Render works out
    // the same heights from the line's index, so change both together, or objects will fly to the
    // wrong row.
    t->y = 20.0f + 30.0f * float(m_Targets.size());
    CopyToField(t->font, sizeof t->font, "Main");
    m_Targets.push_back(t);
    return t;
}

// ---------------------------------------------------------------------------
// Input

bool CHiddenField::TakesClicks(const CHObjectEntity* object) const {
    if (!m_bActive || m_bOutcomeReported || IsPausedRecursive() || IsHiddenRecursive()) return false;
    // With a null object the answer is for the field alone.
    return !object || (!object->IsPausedRecursive() && !object->IsHiddenRecursive());
}

void CHiddenField::StopWiggles() {
    for (CHObjectEntity* o : m_Objects)
        if (o->m_bWiggling && !o->IsFlying()) o->Wiggle(false);
}

void CHiddenField::OnObjectClicked(CHObjectEntity* object) {
    // A flying object is found already: a second click on it is nothing.
    if (!object || object->IsFlying() || !TakesClicks(object)) return;
    bool wanted = false;
    for (const SHiddenTargetRecord* t : m_Targets) {
        // Lines with nothing left are passed over. The object flies to the first line that still
        // wants it, and later lines of the same name change nothing here; their counts also go
        // down on arrival.
        if (t->count == 0 || FieldText(t->name, sizeof t->name) != object->m_sName) continue;
        if (!wanted) {
            wanted = true;
            // Must come before FlyTo, which takes the object's current position as the start of
            // its path. A shaker still running would give it a shaken position and go on moving
            // the object against the flight.
            StopWiggles();
            object->FlyTo(t->x, t->y);
            // Time and next event go back together, so the wiggle is again 18 seconds away. A
            // click on an object that no line wants leaves the timer running.
            m_pHintTimer->m_nNextEvent = 0;
            m_pHintTimer->m_fTime = 0.0f;
            PlaySound("ItemSlct");
        }
    }
}

void CHiddenField::OnObjectArrived(CHObjectEntity* object) {
    auto it = m_Objects.begin();
    while (it != m_Objects.end() && *it != object) ++it;
    // An object reports its arrival on each update after the flight ends, until it is dead. Being
    // off the list already means it was counted, so a repeat is ignored.
    if (it == m_Objects.end()) return;
    m_Objects.erase(it);
    object->Kill();
    // The name is read after Kill, and this call comes from the object's own Update, so Kill must
    // leave the object in memory for now.
    CountFoundFor(m_Targets, object->m_sName);
    PlaySound("MagicFill");
}

// ---------------------------------------------------------------------------
// The frame

void CHiddenField::Update(float dt) {
    CFieldScreen::Update(dt);
    if (!m_bActive) return;
    m_fElapsed += dt;
    // The level's help names are read after the field is made, so they are looked up on the first
    // active frame and not in the constructor. RestoreRecord clears the flag to have this done
    // again.
    if (!m_bHelpReady) {
        m_bHelpReady = 1;
        for (const std::string& name : m_HelpNames)
            if (name == "start_hidden") RegisterHelp(HIDDEN_HELP_START);
    }
    if (TestOutcome(false)) {
        // From here on elapsed time stands still, TakesClicks refuses every click and no second
        // outcome is tested.
        m_bActive = 0;
        return;
    }
    // ShowHelp returns without marking the help as shown while no open line has an object to point
    // at, so the request is simply repeated on the next frame.
    if (!IsHelpShown(HIDDEN_HELP_START)) ShowHelp(HIDDEN_HELP_START, hgeVector(0, 0), hgeVector(0, 0));
}

bool CHiddenField::IsComplete() {
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    // The N key ends the level only while m_bHotKeys is set.
    if (hge && GetGameData()->m_bHotKeys && hge->Input_KeyDown(HGEK_N)) return true;
    // An object in flight has not been counted yet, so the level is complete only after the last
    // one has landed.
    for (const SHiddenTargetRecord* t : m_Targets)
        if (t->count > 0) return false;
    return true;
}

void CHiddenField::OnTimer(int timerId, int eventId) {
    if (timerId != HIDDEN_TIMER_HINT) return;
    if (eventId == HIDDEN_EVENT_WIGGLE) {
        std::vector<std::string> names;
        for (const SHiddenTargetRecord* t : m_Targets)
            if (t->count != 0) names.push_back(FieldText(t->name, sizeof t->name));
        // Also keeps the remainder below from dividing by zero.
        if (names.empty()) return;
        // The draw is over lines, not objects: with three open lines each has about one chance in
        // three, however many objects it counts, and a name on two of them comes up twice as
        // often.
        const std::string& name = names[size_t(std::rand()) % names.size()];
        StopWiggles();  // only one object wiggles
        // Takes the first object of the name, in creation order, that is not flying. If all of
        // them are in flight, nothing wiggles this time round.
        for (CHObjectEntity* o : m_Objects)
            if (o->m_sName == name && !o->IsFlying()) {
                o->Wiggle(true);
                break;
            }
    } else if (eventId == HIDDEN_EVENT_STILL) {
        StopWiggles();
    }
}

void CHiddenField::ShowHelp(int id, const hgeVector& p1, const hgeVector& p2) {
    (void)p1;
    (void)p2;
    if (id != HIDDEN_HELP_START || m_Objects.empty() || m_Targets.empty()) return;
    const SHiddenTargetRecord* target = nullptr;
    for (const SHiddenTargetRecord* t : m_Targets)
        if (!t->done) {
            target = t;
            break;
        }
    if (!target) return;
    const std::string name = FieldText(target->name, sizeof target->name);
    const CHObjectEntity* object = nullptr;
    for (const CHObjectEntity* o : m_Objects)
        if (o->m_sName == name) {
            object = o;
            break;
        }
    if (!object) return;

    hgeResourceManager* rm = m_pEngine ? m_pEngine->m_pResourceManager : nullptr;
    hgeFont* font = rm ? rm->GetFont(FieldText(target->font, sizeof target->font).c_str()) : nullptr;
    const float half = font ? font->GetHeight() * font->GetScale() / 2.0f : 0.0f;
    const float t1[2] = {object->GetAbsX(), object->GetAbsY()};
    // Points at the middle of the line, not its top: with a font 24 high at scale 1, the first
    // line gives 20 + 12 = 32. Without a font the top itself is used.
    const float t2[2] = {target->x, target->y + half};
    // Marked before the window is made, so Update stops asking even if there is no entity manager
    // to take the window.
    MarkHelpShown(id);
    if (!m_pEngine || !m_pEngine->m_pEntityManager) return;
    CHintScreen* hint = new CHintScreen("HintScreen", t1, t2);
    if (m_pParent && m_pParent->m_pParent) hint->SetParent(m_pParent->m_pParent);
    hint->SetLayer(50.0f);
    hint->m_TextKeys.push_back("HELP_HIDDEN");
    m_pEngine->m_pEntityManager->Add(hint);
}

std::string CHiddenField::LineText(const SHiddenTargetRecord& target) const {
    CStringManager* table = m_pEngine ? m_pEngine->m_pStringManager : nullptr;
    const std::string name = FieldText(target.name, sizeof target.name);
    const char* text = table ? table->GetString(name.c_str()) : nullptr;
    // The text is shown as it is (never used as a format).
    return std::string(text ? text : "") + "  " + std::to_string(int(target.count));
}

void CHiddenField::Render() {
    hgeResourceManager* rm = m_pEngine ? m_pEngine->m_pResourceManager : nullptr;
    HGE* hge = m_pEngine ? m_pEngine->m_pHGE : nullptr;
    if (!rm || !hge) return;
    const DWORD colour = CGUIEntity::AlphaColor(GetAbsAlpha());

    int i = 0;
    for (const SHiddenTargetRecord* t : m_Targets) {
        // The same height AddTarget stored in the line's y, here taken from the index.
        const float y = 20.0f + 30.0f * float(i);
        if (hgeFont* font = rm->GetFont(FieldText(t->font, sizeof t->font).c_str())) {
            font->SetColor(colour);
            font->Render(760.0f, y, HGETEXT_RIGHT, LineText(*t).c_str());
            // The resource manager hands the same font to every user, so the fade colour must not
            // stay on it. The heart sprite below gets its old colour back for the same reason.
            font->SetColor(0xFFFFFFFF);
        }
        if (t->done) {
            // Strikes the finished line out with two white strokes and a black one beneath. For
            // the second line, whose text starts at 50, they lie at 72, 73 and 74.
            hge->Gfx_RenderLine(650.0f, 42.0f + 30.0f * float(i), 770.0f, 42.0f + 30.0f * float(i), 0xFFFFFFFF, 0.5f);
            hge->Gfx_RenderLine(650.0f, 43.0f + 30.0f * float(i), 770.0f, 43.0f + 30.0f * float(i), 0xFFFFFFFF, 0.5f);
            hge->Gfx_RenderLine(650.0f, 44.0f + 30.0f * float(i), 770.0f, 44.0f + 30.0f * float(i), 0xFF000000, 0.5f);
        }
        ++i;
    }

    if (hgeSprite* heart = rm->GetSprite("Heart")) {
        const DWORD old = heart->GetColor();
        heart->SetColor(colour);
        heart->Render(255.0f, 37.0f);
        heart->SetColor(old);
    }
    if (hgeFont* font = rm->GetFont("Main")) {
        font->SetColor(colour);
        font->printf(300.0f, 20.0f, HGETEXT_LEFT, "x %d", int(GetGameData()->m_Progress.lives));
        font->SetColor(0xFFFFFFFF);
    }
}

// ---------------------------------------------------------------------------
// Closing, saving, restoring

void CHiddenField::Close() {
    for (CHObjectEntity* o : m_Objects) o->Kill();
    m_Objects.clear();
    m_bActive = 0;
    // Comes last, so the listener finds the field already empty and inactive.
    if (m_pListener) m_pListener->OnFieldClosed();
}

// Saving changes the field: flights are settled first, as in OnObjectArrived but without the
// sound, so no object is lost or found twice after a restore. The field keeps no pointer to the
// record it returns; freeing it is up to the caller.
SFieldRecord* CHiddenField::CreateRecord() {
    // An object in flight was found: it counts now.
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        CHObjectEntity* o = *it;
        if (!o->IsFlying()) {
            ++it;
            continue;
        }
        // The position erase returns is the next element, which lets the loop go on after the
        // current one is gone.
        it = m_Objects.erase(it);
        o->Kill();
        CountFoundFor(m_Targets, o->m_sName);
    }

    SHiddenRecord* rec = new SHiddenRecord;
    rec->x = m_fX;
    rec->y = m_fY;
    rec->timeLimit = m_fTimeLimit;
    rec->elapsed = m_fElapsed;
    StorePlace(rec);
    CHiddenScreen* screen = Screen();
    // A missing screen, or one with no landscape kind yet, is saved as site 1, the same fallback
    // the level reader uses.
    rec->landscape = screen && screen->m_nLandscapeKind ? screen->m_nLandscapeKind : 1;
    for (const SHiddenUnitRecord* u : m_Units) rec->units.push_back(*u);
    for (const SHiddenTargetRecord* t : m_Targets) rec->targets.push_back(*t);
    for (const CHObjectEntity* o : m_Objects) {
        SHiddenObjectEntry e;
        e.unit = o->m_nUnit;
        // Where it lies, even while it wiggles.
        e.x = o->m_bWiggling && o->m_pShaker ? o->m_pShaker->m_fX : o->m_fX;
        e.y = o->m_bWiggling && o->m_pShaker ? o->m_pShaker->m_fY : o->m_fY;
        e.depth = o->m_fDepth;
        e.scaleX = o->m_fScaleX;
        e.scaleY = o->m_fScaleY;
        rec->objects.push_back(e);
    }
    return rec;
}

void CHiddenField::RestoreRecord(SFieldRecord* record) {
    SHiddenRecord* rec = dynamic_cast<SHiddenRecord*>(record);
    if (!rec) {
        Log("ERROR: Saved field is not a hidden-object field; the field stays empty");
        return;
    }
    SetPos(Finite(rec->x), Finite(rec->y));
    OnMoved();
    m_fTimeLimit = Finite(rec->timeLimit);
    m_fElapsed = Finite(rec->elapsed);

    // The running progress and the artefact stay as they are.
    RestorePlace(rec);

    // The landscape must exist before the objects are added, because AddObject hangs them on it.
    // The units must be back before them too, or their codes would find nothing.
    if (CHiddenScreen* screen = Screen()) screen->MakeLandscape(rec->landscape);
    ClearLists();
    for (const SHiddenUnitRecord& u : rec->units) m_Units.push_back(new SHiddenUnitRecord(u));
    // Copied, not rebuilt with AddTarget: a finished line has no objects left to count, so
    // AddTarget would return null and the line would vanish from the list.
    for (const SHiddenTargetRecord& t : rec->targets) m_Targets.push_back(new SHiddenTargetRecord(t));
    // The cast undoes the widening done on saving: 'A' was stored as 65 and comes back as 'A'. An
    // entry whose unit is not in the record is left out by AddObject.
    for (const SHiddenObjectEntry& e : rec->objects)
        AddObject(e.x, e.y, e.depth, e.scaleX, e.scaleY, char(e.unit));
    m_HelpShown.clear();
    RegisterHelp(HIDDEN_HELP_START);
    m_bHelpReady = 0;
}

}  // namespace CORVFramework
