// The backend tests run on SDL's dummy video driver and without a toolkit
// display, whatever the machine has: no window shows, no box waits for a user.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("GDK_BACKEND", "none", 1);
    ::testing::InitGoogleTest(&argc, argv);
    int r = RUN_ALL_TESTS();
    SDL_Quit();
    return r;
}
