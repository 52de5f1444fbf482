// Shows one system message box through the SDL backend and prints the answer.
// Usage: box_probe TYPE OWNED   (OWNED 1: the game's window is open and owns it)
#include "platform/boxes.h"
#include "platform/window.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: box_probe TYPE OWNED\n");
        return 2;
    }
    uint32_t type = uint32_t(strtoul(argv[1], nullptr, 0));
    bool owned = atoi(argv[2]) != 0;
    if (owned && !PlatCreateWindow("Morvane2 window", 100, 100, 966, 570, kPlatWindowCaption)) return 3;
    // "テスト" in Shift-JIS.
    int answer = PlatMessageBox("\x83\x65\x83\x58\x83\x67", "Morvane2", type, owned);
    printf("%d\n", answer);
    fflush(stdout);
    if (owned) PlatDestroyWindow();
    return 0;
}
