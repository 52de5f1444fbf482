// Bit and number helpers.
#pragma once

#include <cstdint>

// A 64-bit value as two words (the 2-bit step codes of the path registers).
struct PathPair {
    uint32_t high, low;
};

int CountBits(uint32_t v);
// Bit i is in byte i / 8 under the mask 0x80 >> (i % 8).
void SetBit(uint8_t* bits, int32_t i);
int TestBit(const uint8_t* bits, int32_t i);
void ShiftPairRight2(PathPair* p);
void ShiftPairLeft2(PathPair* p);
// x + x / 10, rounded half up.
int32_t AddTenPercent(int32_t x);
