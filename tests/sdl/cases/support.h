// Helpers of the SDL backend tests.
#pragma once

#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <vector>

// Everything the backend has queued, taken out.
inline std::vector<PlatEvent> Drain() {
    std::vector<PlatEvent> out;
    PlatEvent ev;
    while (PlatPeekEvent(&ev, true)) out.push_back(ev);
    return out;
}

// Hands an event to SDL's queue as a driver would, keeping its timestamp.
inline void Feed(SDL_Event e) { ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError(); }

inline bool operator==(const PlatEvent& x, const PlatEvent& y) {
    return x.msg == y.msg && x.a == y.a && x.b == y.b && x.c == y.c;
}

inline std::ostream& operator<<(std::ostream& os, const PlatEvent& e) {
    return os << "{msg " << int(e.msg) << ", " << e.a << ", " << e.b << ", " << e.c << "}";
}

// A fixture with the main window open: 960 x 540 client area with a caption.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatCreateWindow("Morvane2", 100, 50, 966, 540 + PlatCaptionHeight() + 6, kPlatWindowCaption));
        Drain();
    }
    void TearDown() override {
        PlatDestroyWindow();
        Drain();
    }
    uint32_t Id() const { return SDL_GetWindowID(sdlb::Window()); }
};
