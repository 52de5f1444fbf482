// Byte layout of .v12 sheets, shared by the sheet reader and the encoder.
#pragma once

#include <cstdint>
#include <cstring>

namespace v12 {

constexpr uint32_t kHeaderSize = 8;        // u32 not read, u16 palette count, u16 cell count
constexpr uint32_t kPaletteBytes = 768;    // 256 entries of R, G, B
constexpr uint32_t kCellHeaderSize = 16;
// Cell header offsets.
constexpr uint32_t kCellWidth = 4;
constexpr uint32_t kCellHeight = 6;
constexpr uint32_t kCellPalette = 8;
constexpr uint32_t kCellTop = 11;
constexpr uint32_t kCellBottom = 12;

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

}  // namespace v12
