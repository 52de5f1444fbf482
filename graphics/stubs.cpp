// Placeholders for graphics operations not built yet; each goes when its real one lands.
#include "graphics/graphics_core.h"
#include "graphics/surface.h"

uint32_t gScreenFlags = 0;
void DrawMouseCursor() {}
void DrawTapEffects() {}
int BuildGlyphWidths() { return 0; }
int32_t DrawNumber(const SurfaceView&, int32_t x, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float) {
    return x;
}
int32_t DrawSpriteText(const SurfaceView&, const ClipRect&, int32_t x, int32_t, const char*, int32_t, int32_t,
                       int32_t) {
    return x;
}

