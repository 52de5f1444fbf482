// The LZSS codec of archives, save files and DG containers: a 4,096-byte ring
// that starts zero-filled, matches of 3 to 18 bytes, first write position 4078.
//
// Stream: groups of one flag byte and up to eight items, bit 0 first. A set bit
// is a literal byte; a clear bit is a reference of two bytes b0 b1 to the
// absolute ring position b0 | (b1 & 0xF0) << 4 with length (b1 & 0x0F) + 3.
#pragma once

#include <cstdint>

constexpr uint32_t kLzssRingSize = 4096;
constexpr uint32_t kLzssMaxMatch = 18;
constexpr uint32_t kLzssThreshold = 2;

// The ring with the encoder's mirror of positions 0 .. 16 after position 4095.
extern uint8_t gLzssRing[kLzssRingSize + kLzssMaxMatch - 1];

// The most bytes LzssEncode writes for a source of n bytes (all literals).
constexpr uint64_t LzssWorstCase(uint64_t n) { return n + n / 8 + 1; }

// Packs src into dst, which must hold LzssWorstCase(srcLen) bytes. Returns the
// number of packed bytes; 0 for an empty source or when the search trees cannot
// be allocated. Equal inputs always give equal outputs.
uint32_t LzssEncode(uint32_t srcLen, const uint8_t* src, uint8_t* dst);

// Unpacks a stream into dst, writing at most capacity bytes. Returns the number
// of bytes the stream produced when it ends within capacity (a stream may end
// anywhere, also inside a group or a reference), or -1 when it holds more than
// capacity bytes (dst then holds the first capacity of them). Callers compare
// the result with the size their container promises.
int64_t LzssDecode(uint32_t packedLen, const uint8_t* packed, uint8_t* dst, uint32_t capacity);
