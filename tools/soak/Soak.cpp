// corv_soak: the whole game under random input for a long time.
//
// The real CGameApp over a game folder of its own (tests/support/AppHarness),
// headless, with a fixed time step, fed random input from one seed: mouse
// moves, left and right clicks, drags, keys (Escape, Space, Enter, letters,
// digits, arrows, Backspace) and the window's close request. Wholly random
// points seldom leave the main menu, so most actions aim at the centre of a
// live widget (a button, a list, a map icon, a board cell, a brick, a hidden
// object, a puzzle tile), mostly one of the top screen's. With the debug keys
// on, a random N wins the running level and B the running puzzle, so play
// moves on through the stops as a player's would. When the game quits (YES to
// the exit question, or a close before the logos), it is shut down as the
// program does and started again on the same folder.
//
// Checks: no crash and no sanitizer report (the sanitizer build aborts on
// either, and the last inputs are printed first), live objects and audio
// tracks back to 0 after every shutdown, no screen stuck on its way out, and
// the resident set after the first tenth of the frames growing by no more than
// the allowance to the end. Exit code 0 only when every check holds.
//
//   corv_soak --seed 7 --frames 1000000 [--render-every 4] [--growth-mb 8]
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/AudioManager.h"
#include "framework/CountBase.h"
#include "framework/EntityManager.h"
#include "framework/GUIEntity.h"
#include "framework/ScreenEntity.h"
#include "game/LandscapeScreen.h"
#include "game/PlayScreen.h"
#include "game/VictoryScreen.h"
#include "gamedata/GameData.h"
#include "match3/FieldScreen.h"
#include "platform/TestControl.h"
#include "support/AppHarness.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORV_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORV_SOAK_ASAN 1
#endif
#endif

#ifdef CORV_SOAK_ASAN
#include <sanitizer/common_interface_defs.h>
extern "C" size_t __sanitizer_get_current_allocated_bytes();
// AddressSanitizer keeps freed blocks in a quarantine (256 MB by default) so
// that late uses of them are caught, and keeps freed pages mapped; while the
// quarantine fills, the resident set grows for a long time and would hide, or
// fake, the growth this program measures. A 1 MB quarantine still catches uses
// soon after the free, and free pages go back to the system every 100 ms, so the
// resident set follows the heap in use. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1:thread_local_quarantine_size_kb=16:allocator_release_to_os_interval_ms=100";
}
#endif

using namespace CORVFramework;
using corvtest::AppHarness;

namespace {

// ---- what the soak is doing, for the report of a crash ----------------------

// Kept in plain buffers: a crash handler prints them with write() alone.
constexpr int kTrailSize = 16;
constexpr int kLineSize = 120;
struct SCrashState {
    unsigned seed = 0;
    long frames = 0;
    long frame = 0;
    char screen[kLineSize] = "(none)";
    char trail[kTrailSize][kLineSize] = {};
    int next = 0;
    int used = 0;
};
SCrashState g_State;

void Note(const char* fmt, ...) {
    char* line = g_State.trail[g_State.next];
    va_list args;
    va_start(args, fmt);
    int n = std::snprintf(line, kLineSize, "frame %ld: ", g_State.frame);
    if (n < 0) n = 0;
    if (n < kLineSize) std::vsnprintf(line + n, size_t(kLineSize - n), fmt, args);
    va_end(args);
    g_State.next = (g_State.next + 1) % kTrailSize;
    if (g_State.used < kTrailSize) ++g_State.used;
}

void WriteRaw(const char* s) {
    ssize_t ignored = ::write(2, s, std::strlen(s));
    (void)ignored;
}

// What the soak was doing: seed, frame, top screen, the last inputs (oldest first).
void PrintState() {
    char head[256];
    std::snprintf(head, sizeof head, "soak state: seed %u, frame %ld of %ld, top screen %s\nlast inputs:\n", g_State.seed,
                  g_State.frame, g_State.frames, g_State.screen);
    WriteRaw(head);
    for (int i = 0; i < g_State.used; ++i) {
        const int k = (g_State.next - g_State.used + i + kTrailSize) % kTrailSize;
        WriteRaw("  ");
        WriteRaw(g_State.trail[k]);
        WriteRaw("\n");
    }
}

#ifdef CORV_SOAK_ASAN
void OnDeath() {
    WriteRaw("\ncorv_soak: the game died\n");
    PrintState();
}
#endif

void OnSignal(int sig) {
    char line[64];
    std::snprintf(line, sizeof line, "\ncorv_soak: signal %d\n", sig);
    WriteRaw(line);
    PrintState();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void InstallCrashReport() {
#ifdef CORV_SOAK_ASAN
    // The sanitizers report faults themselves, then call this before they end the process.
    __sanitizer_set_death_callback(OnDeath);
#else
    ::signal(SIGSEGV, OnSignal);
    ::signal(SIGBUS, OnSignal);
    ::signal(SIGFPE, OnSignal);
    ::signal(SIGILL, OnSignal);
#endif
    ::signal(SIGABRT, OnSignal);
}

// ---- options ------------------------------------------------------------------

struct SOptions {
    unsigned seed = 1;
    long frames = 100000;
    int renderEvery = 8;
    double growthMb = 8.0;
    long stuckFrames = 60 * 60 * 30;  // thirty simulated minutes on one screen
    bool quiet = false;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: corv_soak [--seed S] [--frames N] [--render-every N] [--growth-mb MB] [--stuck-frames N] "
                 "[--quiet]\n"
                 "  --seed S          seed of the input and of the game's generators (default 1)\n"
                 "  --frames N        frames of the game loop in all (default 100000)\n"
                 "  --render-every N  draw every n-th frame only (default 8)\n"
                 "  --growth-mb MB    allowed growth of the resident set after the first tenth (default 8)\n"
                 "  --stuck-frames N  most frames one top screen may stay without a change (default 108000)\n"
                 "  --quiet           no progress lines\n");
}

bool ParseOptions(int argc, char** argv, SOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char** out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        char* end = nullptr;
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (a == "--help" || a == "-h") return false;
        if (!value(&v)) return false;
        if (a == "--seed") {
            o.seed = unsigned(std::strtoul(v, &end, 10));
        } else if (a == "--frames") {
            o.frames = std::strtol(v, &end, 10);
            if (o.frames <= 0) return false;
        } else if (a == "--render-every") {
            o.renderEvery = int(std::strtol(v, &end, 10));
            if (o.renderEvery < 1) return false;
        } else if (a == "--growth-mb") {
            o.growthMb = std::strtod(v, &end);
            if (!(o.growthMb >= 0)) return false;
        } else if (a == "--stuck-frames") {
            o.stuckFrames = std::strtol(v, &end, 10);
            if (o.stuckFrames <= 0) return false;
        } else {
            return false;
        }
        if (!end || *end) return false;
    }
    return true;
}

// ---- the game folder's players ---------------------------------------------------

// Three players in the folder before the first start: "Rover" has reached the
// last stop, so every stop, site and kind of level is open on the map, and
// stands on a stop drawn from the seed; "Tide" has won the game and not yet
// seen the victory; "Pip" is new and gets the welcome. New players come from
// the players screen's name dialog.
void WriteStartPlayers(unsigned seed) {
    CGameData* data = GetGameData();
    data->Clear();
    data->m_pCurrentPlayer = nullptr;
    data->m_sUsersPath = "data\\users.dat";
    data->AddPlayer("Rover");
    SPlayerRecord* rover = data->m_Players.back();
    rover->reachedStop = 29;
    rover->selectedStop = int(1 + seed % 29);
    rover->welcomeShown = 1;
    for (int i = 0; i < FISH_KINDS; ++i) rover->fish[i] = 1;
    data->AddPlayer("Tide");
    SPlayerRecord* tide = data->m_Players.back();
    tide->reachedStop = tide->selectedStop = 29;
    tide->welcomeShown = 1;
    tide->gameWon = 1;
    data->AddPlayer("Pip");
    data->m_pCurrentPlayer = rover;
    data->SaveUsers();
    data->Clear();
    data->m_pCurrentPlayer = nullptr;
}

// ---- what is on the screen ---------------------------------------------------------

const char* FieldKindName(int kind) {
    switch (kind) {
        case FIELD_PUZZLE: return "puzzle";
        case FIELD_REPLACE: return "swap";
        case FIELD_CLICK: return "click";
        case FIELD_HIDDEN: return "hidden";
        case FIELD_BRICKS: return "bricks";
        default: return "?";
    }
}

// The top screen's name; the play screen with the kind of field it runs, the
// landscape and the victory (both "LSScreen") apart, the start screens (which
// are not on the stack) by their own names.
std::string ScreenName(AppHarness& h) {
    CScreenEntity* top = h.TopScreen();
    if (!top) {
        for (const char* start : {"LoadScreen", "DistrLogoScreen", "StudioLogoScreen"})
            if (h.Find(start)) return start;
        return "(none)";
    }
    if (dynamic_cast<CVictoryScreen*>(top)) return "Victory";
    if (dynamic_cast<CLandscapeScreen*>(top)) return "Landscape";
    if (CPlayScreen* play = dynamic_cast<CPlayScreen*>(top)) {
        CFieldScreen* field = play->GetPuzzleField();
        if (!field) field = play->GetMainField();
        return std::string("PlayScreen/") + (field ? FieldKindName(field->GetKind()) : "-");
    }
    return top->m_sName;
}

// ---- the input -----------------------------------------------------------------------

bool Runs(const CEntity* e) {
    for (; e; e = e->m_pParent)
        if (e->m_bDead || e->m_bPaused) return false;
    return true;
}

bool Under(const CEntity* e, const CEntity* screen) {
    for (; e; e = e->m_pParent)
        if (e == screen) return true;
    return false;
}

struct SPoint {
    float x, y;
};

class CSoak {
public:
    CSoak(AppHarness& h, const SOptions& o) : m_H(h), m_O(o), m_Rng(o.seed) {}

    // One random action and the frames it takes; false when the loop ended (quit).
    bool Step();

    long m_nFrame = 0;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_Rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_Rng) < p; }
    SPoint AnyPoint() {
        return {float(std::uniform_real_distribution<double>(0, 800)(m_Rng)),
                float(std::uniform_real_distribution<double>(0, 600)(m_Rng))};
    }
    bool WidgetPoint(SPoint& p, std::string& name);
    CGUIEntity* TopWidget(const std::string& name);
    bool Frames(int n);
    int NextKey(const char** name);

    AppHarness& m_H;
    const SOptions& m_O;
    std::mt19937 m_Rng;
};

bool CSoak::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        ++m_nFrame;
        g_State.frame = m_nFrame;
        if (!m_H.Frames(1)) return false;
    }
    return true;
}

// The top screen's live widget of that name; null when none.
CGUIEntity* CSoak::TopWidget(const std::string& name) {
    CScreenEntity* screen = m_H.TopScreen();
    for (CGUIEntity* w : g_GUIEntities)
        if (w && w->m_sName == name && Runs(w) && Under(w, screen)) return w;
    return nullptr;
}

// The centre of a random live widget, most often one of the top screen's.
bool CSoak::WidgetPoint(SPoint& p, std::string& name) {
    std::vector<CGUIEntity*> top, any;
    CScreenEntity* screen = m_H.TopScreen();
    for (CGUIEntity* w : g_GUIEntities) {
        if (!w || w->m_Rect.IsClean() || !Runs(w)) continue;
        const float x = (w->m_Rect.x1 + w->m_Rect.x2) * 0.5f, y = (w->m_Rect.y1 + w->m_Rect.y2) * 0.5f;
        if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;
        any.push_back(w);
        if (screen && Under(w, screen)) top.push_back(w);
    }
    const std::vector<CGUIEntity*>& from = (!top.empty() && Chance(0.8)) ? top : any;
    if (from.empty()) return false;
    // The ways back to a new player at the first stop are taken less often: deleting
    // and creating players, and the player link of the main menu.
    static const struct {
        const char* screen;
        const char* widget;
        double keep;
    } kSeldom[] = {{"PlayersScreen", "DL", 0.25}, {"PlayersScreen", "NP", 0.4}, {"MenuScreen", "0", 0.4}};
    const std::string topName = ScreenName(m_H);
    CGUIEntity* w = nullptr;
    for (int tries = 0; tries < 3; ++tries) {
        w = from[size_t(Pick(int(from.size())))];
        bool keep = true;
        for (const auto& s : kSeldom)
            if (topName == s.screen && w->m_sName == s.widget) keep = Chance(s.keep);
        if (keep) break;
    }
    // Somewhere inside, mostly near the middle.
    const float jx = (w->m_Rect.x2 - w->m_Rect.x1) * 0.3f, jy = (w->m_Rect.y2 - w->m_Rect.y1) * 0.3f;
    p.x = (w->m_Rect.x1 + w->m_Rect.x2) * 0.5f + float(std::uniform_real_distribution<double>(-jx, jx)(m_Rng));
    p.y = (w->m_Rect.y1 + w->m_Rect.y2) * 0.5f + float(std::uniform_real_distribution<double>(-jy, jy)(m_Rng));
    name = w->m_sName;
    return true;
}

int CSoak::NextKey(const char** name) {
    static const struct {
        int key;
        const char* name;
    } kNamed[] = {
        {HGEK_ESCAPE, "Escape"}, {HGEK_SPACE, "Space"}, {HGEK_ENTER, "Enter"},   {HGEK_BACKSPACE, "Backspace"},
        {HGEK_LEFT, "Left"},     {HGEK_RIGHT, "Right"}, {HGEK_UP, "Up"},         {HGEK_DOWN, "Down"},
        {HGEK_N, "N"},           {HGEK_B, "B"},         {HGEK_P, "P"},
    };
    static char one[2];
    const int r = Pick(100);
    if (r < 55) {
        const int i = Pick(int(sizeof kNamed / sizeof kNamed[0]));
        *name = kNamed[i].name;
        return kNamed[i].key;
    }
    if (r < 85) {
        one[0] = char('A' + Pick(26));
        one[1] = 0;
        *name = one;
        return HGEK_A + (one[0] - 'A');
    }
    one[0] = char('0' + Pick(10));
    one[1] = 0;
    *name = one;
    return HGEK_0 + (one[0] - '0');
}

bool CSoak::Step() {
    SPoint p{};
    std::string widget;
    // Mostly the player thinks better of quitting: every restart loads the whole
    // game again, and the soak is for playing.
    if (ScreenName(m_H) == "Q_EXIT" && Chance(0.85)) {
        Note("key Escape (no to quitting)");
        hgeTest::PushKey(HGEK_ESCAPE, true);
        if (!Frames(1)) return false;
        hgeTest::PushKey(HGEK_ESCAPE, false);
        return Frames(1 + Pick(20));
    }
    // The ways on into the game, taken more often than the others: PLAY on the
    // main menu and on the map, and in a running level the debug keys that win
    // it (N) or solve the puzzle (B), so the run gets through the stops.
    const std::string screen = ScreenName(m_H);
    static const struct {
        const char* screen;
        const char* widget;
        double chance;
    } kForward[] = {{"MenuScreen", "1", 0.3}, {"MapScreen", "PL", 0.2}, {"MENU", "1", 0.2},
                    {"PlayersScreen", "OK", 0.1}, {"OptionsScreen", "OK", 0.05}};
    for (const auto& f : kForward) {
        if (screen != f.screen || !Chance(f.chance)) continue;
        if (CGUIEntity* w = TopWidget(f.widget)) {
            Note("left click on %s", f.widget);
            hgeTest::PushMouseMove(w->GetAbsX(), w->GetAbsY());
            if (!Frames(1 + Pick(3))) return false;
            hgeTest::PushMouseButton(HGEK_LBUTTON, true);
            if (!Frames(1)) return false;
            hgeTest::PushMouseButton(HGEK_LBUTTON, false);
            return Frames(1 + Pick(10));
        }
    }
    if (screen.rfind("PlayScreen/", 0) == 0 && screen != "PlayScreen/-" && Chance(0.04)) {
        const bool puzzle = screen == "PlayScreen/puzzle";
        Note("key %s (debug win)", puzzle ? "B" : "N");
        hgeTest::PushKey(puzzle ? HGEK_B : HGEK_N, true);
        if (!Frames(1)) return false;
        hgeTest::PushKey(puzzle ? HGEK_B : HGEK_N, false);
        return Frames(1 + Pick(30));
    }
    const int r = Pick(1000);
    if (r < 430) {
        // A click on a widget: left mostly, right now and then (the puzzle turns its tiles so).
        if (!WidgetPoint(p, widget)) p = AnyPoint();
        const bool right = Chance(0.15);
        const int button = right ? HGEK_RBUTTON : HGEK_LBUTTON;
        Note("%s click at (%.0f, %.0f) on %s", right ? "right" : "left", p.x, p.y,
             widget.empty() ? "nothing" : widget.c_str());
        hgeTest::PushMouseMove(p.x, p.y);
        if (!Frames(1 + Pick(3))) return false;
        hgeTest::PushMouseButton(button, true);
        if (!Frames(1 + Pick(2))) return false;
        hgeTest::PushMouseButton(button, false);
        return Frames(1 + Pick(3));
    }
    if (r < 530) {
        // A click anywhere.
        p = AnyPoint();
        const bool right = Chance(0.3);
        Note("%s click at (%.0f, %.0f)", right ? "right" : "left", p.x, p.y);
        hgeTest::PushMouseMove(p.x, p.y);
        if (!Frames(1)) return false;
        hgeTest::PushMouseButton(right ? HGEK_RBUTTON : HGEK_LBUTTON, true);
        if (!Frames(1)) return false;
        hgeTest::PushMouseButton(right ? HGEK_RBUTTON : HGEK_LBUTTON, false);
        return Frames(1);
    }
    if (r < 620) {
        // A drag: pressed on a widget (a tile, a slider, a list), moved a little or far, let go.
        if (!WidgetPoint(p, widget)) p = AnyPoint();
        SPoint to = Chance(0.6) ? SPoint{p.x + float(Pick(121) - 60), p.y + float(Pick(121) - 60)} : AnyPoint();
        Note("drag from (%.0f, %.0f) on %s to (%.0f, %.0f)", p.x, p.y, widget.empty() ? "nothing" : widget.c_str(),
             to.x, to.y);
        hgeTest::PushMouseMove(p.x, p.y);
        if (!Frames(1)) return false;
        hgeTest::PushMouseButton(HGEK_LBUTTON, true);
        if (!Frames(1)) return false;
        const int steps = 1 + Pick(6);
        for (int i = 1; i <= steps; ++i) {
            hgeTest::PushMouseMove(p.x + (to.x - p.x) * float(i) / float(steps),
                                   p.y + (to.y - p.y) * float(i) / float(steps));
            if (!Frames(1)) return false;
        }
        hgeTest::PushMouseButton(HGEK_LBUTTON, false);
        return Frames(1);
    }
    if (r < 700) {
        // The mouse wanders (hover sounds, hover pictures).
        p = Chance(0.5) && WidgetPoint(p, widget) ? p : AnyPoint();
        Note("move to (%.0f, %.0f)", p.x, p.y);
        hgeTest::PushMouseMove(p.x, p.y);
        return Frames(1 + Pick(4));
    }
    if (r < 951) {
        // A key, with the character it types for letters and digits.
        const char* name = "";
        const int key = NextKey(&name);
        Note("key %s", name);
        hgeTest::PushKey(key, true);
        if (name[1] == 0 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
            const char text[2] = {char(name[0] >= 'A' && name[0] <= 'Z' ? name[0] - 'A' + 'a' : name[0]), 0};
            hgeTest::PushText(text);
        }
        if (!Frames(1)) return false;
        hgeTest::PushKey(key, false);
        return Frames(1);
    }
    if (r < 955) {
        Note("window close");
        hgeTest::PushQuit();
        return Frames(1);
    }
    // Nothing for a while: the game runs on its own (titles, fades, the clock).
    const int n = Chance(0.8) ? 5 + Pick(40) : 60 + Pick(600);
    Note("wait %d frames", n);
    return Frames(n);
}

// ---- memory ---------------------------------------------------------------------

// The C library's allocator raises its threshold for mapping big blocks on their
// own each time one is freed, and then keeps later ones in a heap it seldom gives
// back: after a few restarts (the art is loaded anew each time) the resident set
// stands MBs above the heap in use. A fixed threshold, and free memory handed back
// before each sample, keep the resident set on what the game holds.
void SteadyAllocator() {
#ifndef CORV_SOAK_ASAN
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

double ResidentMb() {
#ifndef CORV_SOAK_ASAN
    malloc_trim(0);
#endif
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in use: what the game holds, whatever the allocator keeps mapped.
double HeapMb() {
#ifdef CORV_SOAK_ASAN
    return double(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#endif
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool CountsAtZero(const char* when) {
    if (g_LiveObjectCount == 0 && g_LiveTrackCount == 0) return true;
    std::printf("FAIL: after %s: %d live objects, %d live audio tracks\n", when, g_LiveObjectCount, g_LiveTrackCount);
    std::fflush(stdout);
    PrintState();
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    SOptions o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }
    std::printf("corv_soak: seed %u, frames %ld, render every %d, growth allowance %.1f MB\n", o.seed, o.frames,
                o.renderEvery, o.growthMb);
    std::fflush(stdout);
    g_State.seed = o.seed;
    g_State.frames = o.frames;
    InstallCrashReport();
    SteadyAllocator();

    bool ok = true;
    int restarts = 0;
    std::map<std::string, long> screenFrames;
    std::string lastScreen;
    long sameSince = 0, longestStretch = 0, dyingTopFrames = 0, noScreenFrames = 0;
    std::string longestScreen;
    std::vector<double> early, late;  // resident set samples of the second and the last tenth
    double peakMb = 0;
    const long tenth = o.frames / 10;
    const auto started = std::chrono::steady_clock::now();
    {
        AppHarness h("soak." + std::to_string(o.seed));
        h.WriteIni("[SYSTEM]\nWindowed=1\nSysCursor=1\n_HOTKEYS=1\n");
        WriteStartPlayers(o.seed);
        hgeTest::SeedAll(o.seed);
        hgeTest::SetRenderEvery(o.renderEvery);
        if (!h.Start()) {
            std::printf("FAIL: the game did not start\n");
            return 1;
        }
        CSoak soak(h, o);
        long nextReport = 0, nextSample = 0;
        bool prepared = false;
        while (ok && soak.m_nFrame < o.frames) {
            const long before = soak.m_nFrame;
            const bool running = soak.Step();
            const long done = soak.m_nFrame - before;

            if (!running) {
                // The game quit: shut it down as the program does and start it again.
                Note("the game quit; restart %d", restarts + 1);
                h.Stop();
                if (!CountsAtZero("a shutdown")) {
                    ok = false;
                    break;
                }
                ++restarts;
                if (!h.Start()) {
                    std::printf("FAIL: the game did not start again (restart %d)\n", restarts);
                    ok = false;
                    break;
                }
                lastScreen.clear();
                prepared = false;
                continue;
            }

            // What the player sees now, and for how long.
            const std::string name = ScreenName(h);
            if (!prepared && name != "LoadScreen") {
                // The art is loaded: its drawing copies are made at once, not as each
                // picture is first shown, so that filling them is not taken for growth.
                hgeTest::PrepareTextures();
                prepared = true;
            }
            std::snprintf(g_State.screen, sizeof g_State.screen, "%s", name.c_str());
            screenFrames[name] += done;
            if (name != lastScreen) {
                lastScreen = name;
                sameSince = soak.m_nFrame;
            } else if (soak.m_nFrame - sameSince > longestStretch) {
                longestStretch = soak.m_nFrame - sameSince;
                longestScreen = name;
            }
            CScreenEntity* top = h.TopScreen();
            dyingTopFrames = (top && (top->m_bDead || top->m_bDieAfterFade)) ? dyingTopFrames + done : 0;
            noScreenFrames = name == "(none)" ? noScreenFrames + done : 0;
            if (dyingTopFrames > 600) {
                std::printf("FAIL: the top screen %s stays on top on its way out for %ld frames\n", name.c_str(),
                            dyingTopFrames);
                ok = false;
            } else if (noScreenFrames > 600) {
                std::printf("FAIL: no screen for %ld frames\n", noScreenFrames);
                ok = false;
            } else if (longestStretch > o.stuckFrames) {
                std::printf("FAIL: %s stays the top screen for %ld frames\n", longestScreen.c_str(), longestStretch);
                ok = false;
            }
            if (!ok) {
                std::fflush(stdout);
                PrintState();
            }

            if (soak.m_nFrame >= nextSample) {
                const double mb = ResidentMb();
                if (soak.m_nFrame >= tenth && soak.m_nFrame < 2 * tenth) early.push_back(mb);
                if (soak.m_nFrame >= o.frames - tenth) late.push_back(mb);
                if (mb > peakMb) peakMb = mb;
                nextSample = soak.m_nFrame + std::max(100L, std::min(1000L, tenth / 20));
            }
            if (!o.quiet && soak.m_nFrame >= nextReport) {
                const double secs =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                const SPlayerRecord* player = GetGameData()->m_pCurrentPlayer;
                std::printf("frame %ld: %s, player %s at stop %d of %d, %.1f MB resident, %.1f MB heap, %d restarts, "
                            "%.0f frames/s\n",
                            soak.m_nFrame, name.c_str(), player ? player->name.c_str() : "-",
                            player ? player->selectedStop : 0, player ? player->reachedStop : 0, ResidentMb(), HeapMb(),
                            restarts, secs > 0 ? double(soak.m_nFrame) / secs : 0.0);
                std::fflush(stdout);
                nextReport = soak.m_nFrame + std::max(1000L, o.frames / 20);
            }
        }
        late.push_back(ResidentMb());
        const long frames = soak.m_nFrame;
        h.Stop();
        if (!CountsAtZero("the last shutdown")) ok = false;

        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("\n%ld frames in %.1f s (%.0f frames/s), %d restarts\n", frames, secs,
                    secs > 0 ? double(frames) / secs : 0.0, restarts);
        std::printf("top screens (frames):\n");
        for (const auto& s : screenFrames) std::printf("  %-22s %9ld\n", s.first.c_str(), s.second);
        std::printf("longest on one screen: %ld frames (%s)\n", longestStretch, longestScreen.c_str());
        // The resident set swings by tens of MB with what is on the screen and with each
        // restart (the art is loaded anew), so the two ends are compared as the medians of
        // their samples: the second tenth of the run against the last. Memory that leaks
        // moves the whole last tenth up.
        if (early.empty()) early = late;
        const double baseMb = Median(early), endMb = Median(late);
        std::printf("resident set: %.1f MB after the first tenth, %.1f MB in the last tenth (medians), %.1f MB at "
                    "the peak\n",
                    baseMb, endMb, peakMb);
        if (endMb - baseMb > o.growthMb) {
            std::printf("FAIL: the resident set grew by %.1f MB after the first tenth (allowed %.1f MB)\n",
                        endMb - baseMb, o.growthMb);
            ok = false;
        }
    }
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
