// Placeholders for UI-toolkit operations not built yet; each goes when its real one lands.
#include "ui/text_colors.h"
#include "ui/ui_core.h"

int32_t DrawTextInColor(const SurfaceView&, int32_t x, int32_t, const char*, int32_t, int32_t, int32_t, int32_t,
                        int32_t) {
    return x;
}

ButtonHoverFn gButtonHoverHook = nullptr;
int32_t gHoveredButton = -1;
int CheckAutoRepeat(uint16_t, uint16_t) { return 0; }
BlinkCounters gBlinkCounters = {0, 0, 0, 0.085f};
