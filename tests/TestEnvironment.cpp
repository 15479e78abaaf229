// Linked into every test program: the headless settings and the game root the
// tests expect, for runs under ctest and for running a test program by hand
// (a variable already set is left as it is).
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("CORV_RENDERER", "ours", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("CORV_HOME", CORV_BUILD_DIR, 0);
    }
} s_testEnvironment;
}  // namespace
