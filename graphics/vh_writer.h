// Writing .vh pictures and .vha frame sets (for the data-set builder, tools
// and tests).
#pragma once

#include <cstdint>
#include <vector>

// RGB555 from 8-bit channels, rounded to nearest as the sheet palettes are.
uint16_t Rgb555FromRgb8(uint8_t r, uint8_t g, uint8_t b);

// A .vh file image of width x height RGB555 pixels (bit 15 is cleared).
// false when a side exceeds 65,535 or the pixel count does not match.
bool WriteVh(const std::vector<uint16_t>& pixels, int32_t width, int32_t height, std::vector<uint8_t>* out);

struct VhaFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> pixels;  // RGB555, width x height
    std::vector<uint8_t> opaque;   // width x height, 0 transparent; empty = all opaque
};

// A .vha file image of the frames. false when there are more than 65,535
// frames, a side exceeds 65,535, a row record exceeds 65,535 words or a
// frame's pixel counts do not match its size.
bool WriteVha(const std::vector<VhaFrame>& frames, std::vector<uint8_t>* out);
