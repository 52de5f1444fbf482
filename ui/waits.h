// Waits shared by the whole game: for a click or key, until keys are
// released, and the hit test of the two big panels of the selection screen.
#pragma once

#include <cstdint>

class CVH;

extern CVH* gModalBackground;   // the picture the waits copy into the frame every frame, or none
extern uint8_t gClickWaitPhase; // 0 waiting for a press, 1 waiting for the release, 2 done

// The click keys: both mouse buttons, Space, Enter, Esc and Tab.
constexpr uint16_t kClickKeys = 0xC01E;

// Shows gScreenCopy (with the pointer hidden when hide is 1) until a click key
// is pressed and released: 0, or -1 on quit.
int32_t WaitForClick(int32_t hide);
// FrameCallback of the waits for a click: 1 on the release.
int32_t WaitClickFrame(int32_t frame);
// Keeps presenting gModalBackground while any key of the mask is held: 0, or -1 on quit.
int32_t WaitWhileKeysHeld(uint16_t mask);
// Saves the frame into gScreenCopy and waits on it until the keys are released, then clears the input.
int32_t WaitForKeyRelease(uint16_t mask);
// 0 or 1 for the panel of the selection screen under the pointer, else -1.
int32_t PickSelectPanel();
