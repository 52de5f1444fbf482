// Joysticks 0 and 1 through SDL's joystick service.
#include "platform/sdl/sdl_backend.h"

namespace {

struct JoyState {
    int service = 0;  // 0 not tried, 1 running, -1 unavailable
    SDL_Joystick* open[2] = {nullptr, nullptr};
    int captured = -1;                 // index reporting Joy* events, -1 none
    SDL_JoystickID capturedId = -1;    // its SDL instance
};

JoyState& J() {
    static JoyState s;
    return s;
}

bool EnsureService() {
    auto& s = J();
    if (s.service == 0) {
        sdlb::AllowBackgroundJoystick();
        if (SDL_WasInit(SDL_INIT_JOYSTICK) || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) s.service = 1;
        else s.service = -1;
    }
    return s.service > 0;
}

void CloseIndex(int index) {
    auto& s = J();
    if (s.open[index]) SDL_JoystickClose(s.open[index]);
    s.open[index] = nullptr;
}

// The joystick at a device index, opened on first use and again after it was
// unplugged; nullptr when nothing is plugged there.
SDL_Joystick* Open(int index) {
    if (index < 0 || index > 1 || !EnsureService()) return nullptr;
    auto& s = J();
    if (s.open[index] && !SDL_JoystickGetAttached(s.open[index])) CloseIndex(index);
    if (!s.open[index] && index < SDL_NumJoysticks()) {
        s.open[index] = SDL_JoystickOpen(index);
        // A captured joystick plugged in again keeps reporting.
        if (s.open[index] && s.captured == index) s.capturedId = SDL_JoystickInstanceID(s.open[index]);
    }
    return s.open[index];
}

uint32_t ButtonBits(SDL_Joystick* j) {
    uint32_t bits = 0;
    int n = SDL_JoystickNumButtons(j);
    for (int i = 0; i < n && i < 32; ++i)
        if (SDL_JoystickGetButton(j, i)) bits |= uint32_t(1) << i;
    return bits;
}

SDL_Joystick* Captured(SDL_JoystickID which) {
    auto& s = J();
    if (s.captured < 0 || which != s.capturedId) return nullptr;
    return s.open[s.captured];
}

}  // namespace

namespace sdlb {

void AllowBackgroundJoystick() {
    // The game decides itself whether it listens while inactive; SDL would
    // otherwise drop joystick changes whenever another window has the focus
    // (and always on an X server without a window manager).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

bool TranslateJoystickEvent(const SDL_Event& e) {
    auto& s = J();
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        if (Window()) Enqueue({PlatMsg::DeviceChange, 0, 0, 0});
        return true;
    case SDL_JOYDEVICEREMOVED:
        for (int i = 0; i < 2; ++i)
            if (s.open[i] && SDL_JoystickInstanceID(s.open[i]) == e.jdevice.which) CloseIndex(i);
        if (Window()) Enqueue({PlatMsg::DeviceChange, 0, 0, 0});
        return true;
    case SDL_JOYAXISMOTION: {
        SDL_Joystick* j = Captured(e.jaxis.which);
        // Both axes moved in one update make one report of the new position.
        if (j && Window() && e.jaxis.axis < 2)
            EnqueueLatest({PlatMsg::JoyMove, AxisPosition(SDL_JoystickGetAxis(j, 0)), AxisPosition(SDL_JoystickGetAxis(j, 1)),
                     0});
        return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (Captured(e.jbutton.which) && Window() && e.jbutton.button < 32)
            Enqueue({e.type == SDL_JOYBUTTONDOWN ? PlatMsg::JoyButtonDown : PlatMsg::JoyButtonUp,
                     int32_t(uint32_t(1) << e.jbutton.button), 0, 0});
        return true;
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYBATTERYUPDATED:
        return true;
    default:
        return false;
    }
}

}  // namespace sdlb

int PlatJoystickCount() { return EnsureService() ? SDL_NumJoysticks() : 0; }

bool PlatJoystickPlugged(int index) { return Open(index) != nullptr; }

bool PlatJoystickCapture(int index) {
    SDL_Joystick* j = Open(index);
    if (!j) return false;
    J().captured = index;
    J().capturedId = SDL_JoystickInstanceID(j);
    return true;
}

void PlatJoystickRelease() {
    J().captured = -1;
    J().capturedId = -1;
}

bool PlatJoystickRead(int index, int32_t* x, int32_t* y, uint32_t* buttons) {
    SDL_Joystick* j = Open(index);
    if (!j) return false;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(j)) return false;
    *x = sdlb::AxisPosition(SDL_JoystickGetAxis(j, 0));
    *y = sdlb::AxisPosition(SDL_JoystickGetAxis(j, 1));
    *buttons = ButtonBits(j);
    return true;
}
