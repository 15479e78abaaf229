// Program entry: makes the application object, runs the game and shuts it down.
// Command-line arguments are not read.
#include "game/GameApp.h"

int main(int, char**) {
    CORVFramework::CGameApp* app = new CORVFramework::CGameApp;
    if (app->Init()) {
        app->Run();
        app->Shutdown();
    }
    delete app;  // through its own type: the engine part takes the managers down
    return 0;
}
