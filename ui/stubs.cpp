// Placeholders for UI-toolkit operations not built yet; each goes when its real one lands.
#include "ui/ui_core.h"

ButtonHoverFn gButtonHoverHook = nullptr;
int32_t gHoveredButton = -1;
int CheckAutoRepeat(uint16_t, uint16_t) { return 0; }
