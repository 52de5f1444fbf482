// Blending many pixels toward one colour with one weight: per-channel tables
// give exactly BlendRgb555 for every pixel with three lookups.
#pragma once

#include <cstdint>

struct BlendLut {
    uint16_t r[32], g[32], b[32];
    // a: the pixel's share (0..256); r8, g8, b8: the colour it is blended toward.
    BlendLut(int r8, int g8, int b8, int a) {
        const int ia = 256 - a;
        for (int c = 0; c < 32; ++c) {
            const int c8 = c << 3;
            r[c] = uint16_t((((((c8 * a) >> 8) + ((r8 * ia) >> 8)) >> 3) & 31) << 10);
            g[c] = uint16_t((((((c8 * a) >> 8) + ((g8 * ia) >> 8)) >> 3) & 31) << 5);
            b[c] = uint16_t(((((c8 * a) >> 8) + ((b8 * ia) >> 8)) >> 3) & 31);
        }
    }
    uint16_t operator()(uint16_t p) const { return r[(p >> 10) & 31] | g[(p >> 5) & 31] | b[p & 31]; }
};
