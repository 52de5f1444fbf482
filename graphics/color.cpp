// RGB555 colour helpers and the recolour tables.
#include "graphics/color.h"

// Recolours RGB555 pixels by widening each channel to 8 bits, calculating there and packing the
// top five bits again. BuildBlendTable runs the blend once for each 15-bit value, so that
// recolouring a pixel later takes one lookup. Until BuildFadeTables has run, the fade tables are
// zero and turn every pixel black.
RecolorTable gFadeTables[7];
RecolorTable gTintRed;
RecolorTable gTintBlue;

uint16_t BlendRgb555(uint16_t pixel, int r, int g, int b, int a) {
    const int ia = 256 - a;
    // With a in 0..256 and colours in 0..255 the sum cannot pass 255, so no clamp is needed. A
    // share outside that range could spill into a neighbouring channel.
    const int rr = ((Red8(pixel) * a) >> 8) + ((r * ia) >> 8);
    const int gg = ((Green8(pixel) * a) >> 8) + ((g * ia) >> 8);
    const int bb = ((Blue8(pixel) * a) >> 8) + ((b * ia) >> 8);
    return Pack555(rr, gg, bb);
}

uint16_t BlendPixelRgb(uint16_t pixel, int r, int g, int b, float weight) {
    return BlendRgb555(pixel, r, g, b, int(weight * 256.0f));
}

uint16_t MixRgb555(uint16_t a, uint16_t b, float t) {
    const float u = 1.0f - t;
    const int rr = int(float(Red8(a)) * t + float(Red8(b)) * u);
    const int gg = int(float(Green8(a)) * t + float(Green8(b)) * u);
    const int bb = int(float(Blue8(a)) * t + float(Blue8(b)) * u);
    return Pack555(rr, gg, bb);
}

// Pack555 does not mask its channels: an unclamped 256 would become 32 and carry into the next
// one.
static int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

uint16_t ScaleRgb555Percent(uint16_t colour, int pr, int pg, int pb) {
    return Pack555(Clamp255(Red8(colour) * pr / 100), Clamp255(Green8(colour) * pg / 100),
                   Clamp255(Blue8(colour) * pb / 100));
}

// A divisor of 0 gives full intensity for any lit channel rather than a trap.
static int Ratio(int c8, int m, int d) {
    if (d == 0) return c8 * m == 0 ? 0 : 255;
    return Clamp255(c8 * m / d);
}

uint16_t ScaleRgb555Ratio(uint16_t colour, int mr, int mg, int mb, int dr, int dg, int db) {
    return Pack555(Ratio(Red8(colour), mr, dr), Ratio(Green8(colour), mg, dg), Ratio(Blue8(colour), mb, db));
}

uint16_t OffsetRgb555(uint16_t colour, int dr, int dg, int db) {
    return Pack555(Clamp255(Red8(colour) + dr), Clamp255(Green8(colour) + dg), Clamp255(Blue8(colour) + db));
}

uint16_t AddRgb555(uint16_t colour, int dr, int dg, int db) { return OffsetRgb555(colour, dr, dg, db); }

void BuildBlendTable(RecolorTable* table, int r, int g, int b, float weight) {
    for (uint32_t v = 0; v < 32768; ++v) table->map[v] = BlendPixelRgb(uint16_t(v), r, g, b, weight);
}

void BuildFadeTables() {
    // For n = 3 the weight is 0.5 and a is 128, so a full channel goes from 248 to 124 and is
    // stored as 15.
    for (int n = 0; n < 7; ++n) BuildBlendTable(&gFadeTables[n], 0, 0, 0, float(n + 1) / 8.0f);
}
