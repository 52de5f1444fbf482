// Pointer, asynchronous key state and input method of the SDL backend.
#include "platform/sdl/sdl_backend.h"

namespace {

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void PlatGetCursorClientPos(int* x, int* y) {
    *x = *y = 0;
    if (!VideoRunning()) return;
    // Over the window, where its mouse events put it; elsewhere the system
    // pointer in the window's client coordinates (the game clamps).
    if (sdlb::PointerOverWindow(x, y)) return;
    int gx, gy;
    SDL_GetGlobalMouseState(&gx, &gy);
    int wx = 0, wy = 0;
    if (SDL_Window* w = sdlb::Window()) SDL_GetWindowPosition(w, &wx, &wy);
    *x = gx - wx;
    *y = gy - wy;
}

void PlatShowSystemCursor(bool show) {
    if (VideoRunning()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void PlatCaptureMouse(bool capture) {
    if (VideoRunning()) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void PlatDisableIme() {
    if (VideoRunning()) SDL_StopTextInput();
}

int PlatAsyncKeyState(int vk) {
    if (!VideoRunning()) return 0;
    constexpr int kHeld = 0x8000;
    if (vk == kVkLButton || vk == kVkRButton || vk == kVkMButton) {
        uint32_t b = SDL_GetGlobalMouseState(nullptr, nullptr);
        uint32_t mask = vk == kVkLButton ? SDL_BUTTON_LMASK : vk == kVkRButton ? SDL_BUTTON_RMASK : SDL_BUTTON_MMASK;
        return (b & mask) ? kHeld : 0;
    }
    int count = 0;
    const uint8_t* keys = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode sc) { return int(sc) < count && keys[sc]; };
    switch (vk) {
    case kVkLShift: return held(SDL_SCANCODE_LSHIFT) ? kHeld : 0;
    case kVkRShift: return held(SDL_SCANCODE_RSHIFT) ? kHeld : 0;
    case kVkLControl: return held(SDL_SCANCODE_LCTRL) ? kHeld : 0;
    case kVkRControl: return held(SDL_SCANCODE_RCTRL) ? kHeld : 0;
    default: break;
    }
    if (vk <= 0) return 0;
    // Any held key whose virtual key is the one asked for (both Shift keys
    // are Shift, keypad Enter is Enter, letters follow the keyboard layout).
    for (int sc = 0; sc < count; ++sc)
        if (keys[sc] && sdlb::VirtualKeyOf(SDL_GetKeyFromScancode(SDL_Scancode(sc))) == vk) return kHeld;
    return 0;
}

// The system offers no mouse-button swap setting to probe or change here:
// the buttons are reported as never swapped.
bool PlatSwapMouseButtons(bool) { return false; }
