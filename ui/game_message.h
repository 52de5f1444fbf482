// The in-game message panel: a framed panel with a text, revealed with a
// dissolve over the current picture, that waits for a click.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// The panel is centred on the screen plus the offsets. With a delay (ms) the
// click keys must be released first and the delay passes before the wait.
// 0, or -1 on quit.
int32_t ShowGameMessage(const SurfaceView& surface, const char* text, int32_t xOffset, int32_t yOffset,
                        uint16_t outline, int32_t delayMs);
