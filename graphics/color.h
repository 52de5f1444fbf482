// RGB555 colour helpers and the recolour tables.
//
// A pixel word holds red in bits 10-14, green in bits 5-9 and blue in bits 0-4;
// bit 15 is zero. Channels are worked on as 8-bit values (channel x 8) and
// packed back with >> 3, so 248 to 255 all give 31. Blend weights are integers
// out of 256; results are truncated.
#pragma once

#include <cstdint>

// Entry v is the RGB555 value that replaces pixel value v. Always index it with
// the pixel masked to 15 bits.
struct RecolorTable {
    uint16_t map[32768];
    uint16_t operator[](uint16_t pixel) const { return map[pixel & 0x7FFF]; }
};

// Built once at start-up: table n keeps (n + 1) / 8 of each channel (0 darkest,
// 3 half brightness); the tints keep 0.4 of the pixel.
extern RecolorTable gFadeTables[7];
extern RecolorTable gTintRed;
extern RecolorTable gTintBlue;

// table[v] = BlendPixelRgb(v, r, g, b, weight) for every 15-bit v.
void BuildBlendTable(RecolorTable* table, int r, int g, int b, float weight);
// The seven fade tables toward black, weights 1/8 .. 7/8.
void BuildFadeTables();

// Per channel ((c8 * a) >> 8) + ((C * (256 - a)) >> 8): a is the pixel's share
// (0..256), r, g, b the 8-bit colour it is blended toward.
uint16_t BlendRgb555(uint16_t pixel, int r, int g, int b, int a);
// BlendRgb555 with the share given as a float: a = trunc(weight * 256).
uint16_t BlendPixelRgb(uint16_t pixel, int r, int g, int b, float weight);
// Per channel trunc(a8 * t + b8 * (1 - t)) in single precision.
uint16_t MixRgb555(uint16_t a, uint16_t b, float t);
// Per channel min(c8 * pct / 100, 255).
uint16_t ScaleRgb555Percent(uint16_t colour, int pr, int pg, int pb);
// Per channel c8 * m / d; 255 or more gives 31.
uint16_t ScaleRgb555Ratio(uint16_t colour, int mr, int mg, int mb, int dr, int dg, int db);
// Per channel c8 + offset, clamped to 0..255.
uint16_t OffsetRgb555(uint16_t colour, int dr, int dg, int db);
uint16_t AddRgb555(uint16_t colour, int dr, int dg, int db);

// Channel helpers.
inline int Red8(uint16_t p) { return (p >> 7) & 0xF8; }
inline int Green8(uint16_t p) { return (p >> 2) & 0xF8; }
inline int Blue8(uint16_t p) { return (p << 3) & 0xF8; }
// Packs 8-bit channels (0..255) into RGB555.
inline uint16_t Pack555(int r8, int g8, int b8) {
    return uint16_t(((r8 >> 3) << 10) | ((g8 >> 3) << 5) | (b8 >> 3));
}
