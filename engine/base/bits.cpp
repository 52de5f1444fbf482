// Bit and number helpers.
#include "engine/base/bits.h"

// Small helpers for bit counts, bit arrays, two-word shifts and a rounded percentage.
int CountBits(uint32_t v) { return __builtin_popcount(v); }

void SetBit(uint8_t* bits, int32_t i) { bits[i / 8] |= uint8_t(0x80 >> (i % 8)); }
int TestBit(const uint8_t* bits, int32_t i) { return (bits[i / 8] & (0x80 >> (i % 8))) ? 1 : 0; }

void ShiftPairRight2(PathPair* p) {
    // low needs the old high, so high shifts last.
    p->low = (p->low >> 2) | (p->high << 30);
    p->high >>= 2;
}

void ShiftPairLeft2(PathPair* p) {
    p->high = (p->high << 2) | (p->low >> 30);
    p->low <<= 2;
}

// 25 gives 25 + 2 + 1 = 28; 24 gives 26.
int32_t AddTenPercent(int32_t x) { return x + x / 10 + ((x % 10) >= 5 ? 1 : 0); }
