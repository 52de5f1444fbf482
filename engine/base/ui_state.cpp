// UI toolkit state read below the toolkit.
#include "engine/base/ui_state.h"

ButtonHoverFn gButtonHoverHook = nullptr;
int32_t gHoveredButton = -1;
BlinkCounters gBlinkCounters = {0, 0, 0, 0.085f};
