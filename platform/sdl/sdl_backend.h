// What the sources of the SDL backend share among themselves. The game never
// includes this; it sees platform/platform.h only.
#pragma once

#include "platform/platform.h"

#include <SDL.h>

#include <string>

struct GtkUi;

namespace sdlb {

// Starts the video, event and joystick subsystems once (SDL_InitSubSystem, so
// other subsystems such as audio are started and stopped on their own).
// Returns false when no video device can be opened.
bool EnsureVideo();

// Ends the program at once when the connection to the X server breaks,
// instead of running exit handlers that would wait on it. Set again after
// every library that installs its own handler (SDL's video, GTK).
void GuardDisplayLoss();

// Opens the audio device PlatAudioOpen asked for, once a frame has been
// presented (the window's present calls it).
void OpenPendingAudio();

// The toolkit module of boxes and dialogs, loaded and started on first use;
// nullptr when it cannot be (no module, no display).
const ::GtkUi* Toolkit();
// The main window's X window (0 none), the owner of boxes and dialogs.
unsigned long OwnerWindow();
// Gives the keyboard back to the main window after a box or dialog.
void TakeFocusBack();
// Shift-JIS to UTF-8 for the toolkit (ASCII kept, the rest '?', when it is not Shift-JIS).
std::string Utf8(const char* cp932);

// The main window, or nullptr.
SDL_Window* Window();
// Window state the event translation needs.
bool WindowEnabled();
bool WindowMinimized();
void SetWindowMinimized(bool minimized);
// The client area of the main window in pixels (0, 0 without a window).
void ClientSize(int* width, int* height);
// The renderer lost its textures: the next present makes them anew.
void RenderDeviceReset();

// The backend's one queue: SDL events are translated into it in the order
// they arrive, the game's own events are appended as they are posted.
void Enqueue(const PlatEvent& ev);
// The same, except that it takes the place of a last queued event of the same
// kind (a report of the latest state, such as a joystick position).
void EnqueueLatest(const PlatEvent& ev);
// Moves everything SDL has pending into the queue.
void GatherEvents();
// The pointer as the main window's own mouse events last placed it, in client
// pixels; false while it is not over the window (none seen yet, or it left).
bool PointerOverWindow(int* x, int* y);
// The window is gone: no pointer over it until it reports one again.
void ForgetPointer();

// The virtual key of an SDL key, 0 for keys the game has no code for.
int VirtualKeyOf(SDL_Keycode sym);
// Whether a key event travels as a system key (Alt held, Alt itself, F10).
bool IsSystemKey(int vk, uint16_t mod);

// Joystick: translation of the events of the captured joystick (returns true
// when the event belonged to the joystick service) and device bookkeeping.
bool TranslateJoystickEvent(const SDL_Event& e);
// Set before the joystick service starts.
void AllowBackgroundJoystick();
// An SDL axis value (-32768 .. 32767) as a position 0 .. 65535.
inline int32_t AxisPosition(int16_t v) { return int32_t(v) + 32768; }

}  // namespace sdlb
