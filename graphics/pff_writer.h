// Writer of .pff advance tables: 65,536 bytes, the advance in pixels of each
// character code in code order (the code of a Shift-JIS pair is the
// little-endian value of its two bytes, as the bitmap font reads it).
#pragma once

#include <cstdint>
#include <vector>

struct PffTable {
    uint8_t advance[65536] = {};
};

// Sets the advance of the character at the start of a Shift-JIS text; returns
// the number of bytes that character takes (0 for an empty text).
int32_t SetPffAdvance(PffTable& table, const char* character, uint8_t advance);
std::vector<uint8_t> EncodePff(const PffTable& table);
// 0, or -1 when the file cannot be written completely.
int32_t WritePffFile(const char* path, const PffTable& table);
