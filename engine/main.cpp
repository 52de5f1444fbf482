// The program entry: the hooks filled in, the global objects built, the game
// run, the global objects torn down.
#include "engine/startup.h"

int main() {
    InstallGameHooks();
    CreateGlobalObjects();
    const int code = GameMain();
    DestroyGlobalObjects();
    return code;
}
