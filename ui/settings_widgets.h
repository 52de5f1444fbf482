// The look of the settings panels' buttons and sliders, shared by the System
// Settings page and the dungeon editors' panels.
#pragma once

#include <cstdint>

struct SurfaceView;
struct UiButton;
struct RectXYWH;

// Two grey frames and the text, centred or at x + 8, or wrapped into the box;
// a disabled button is drawn at half brightness.
void DrawSettingsButton(const SurfaceView& surface, const UiButton& button, const char* text, int32_t centred,
                        int32_t wrap);
// A grey bar with a white knob at value (0 to 100 pixels) and the two labels.
void DrawSlider(const SurfaceView& surface, const RectXYWH& rect, int32_t value, const char* left,
                const char* right);
