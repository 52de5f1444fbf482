// Writing .v12 sprite sheets (for the data-set builder, tools and tests).
// Cells are palette-index images where -1 marks a transparent pixel; every
// other pixel is opaque, since the format keeps transparency only as the gaps
// between runs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// 256 entries of R, G, B.
using V12Palette = std::array<uint8_t, 768>;

struct IndexedCell {
    int32_t width = 0;
    int32_t height = 0;
    int32_t palette = 0;         // palette index of the sheet
    std::vector<int16_t> index;  // width x height, row by row; -1 transparent
};

// An RGBA image cut to a cell: pixels with alpha below 128 become gaps, the
// others the nearest palette entry (an exact colour when the palette has it).
// rgba holds width x height pixels of four bytes, rows `stride` bytes apart.
IndexedCell CellFromRgba(const uint8_t* rgba, int32_t width, int32_t height, int32_t stride,
                         const V12Palette& palette, int32_t paletteIndex);

// The distinct colours of the opaque pixels of the images, in order of first
// appearance, into a palette (unused entries black). -1 when there are more than 256.
int32_t PaletteFromRgba(const std::vector<const uint8_t*>& images, const std::vector<int32_t>& pixelCounts,
                        V12Palette* out);

// The file image of a sheet. false (and out emptied) when the sheet cannot be
// written: more than 65,535 cells or palettes, a cell larger than 65,535
// pixels a side, a row record longer than 65,535 bytes, a palette index not
// below the palette count, an index value outside 0..255 or a pixel count that
// does not match the cell's size.
bool WriteV12(const std::vector<V12Palette>& palettes, const std::vector<IndexedCell>& cells,
              std::vector<uint8_t>* out);
