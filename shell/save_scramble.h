// The save file's check value and the running XOR chain of its stored data.
#pragma once

#include <cstdint>

// The save file's check value: the sum of the n bytes times a factor made from
// the seed (the seed, or kSaveCheckDefaultSeed for 0, plus kSaveCheckAddend),
// wrapping at 32 bits. Both constants are part of the save format.
constexpr uint32_t kSaveCheckDefaultSeed = 0x2F6B3A1Du;
constexpr uint32_t kSaveCheckAddend = 0x0001F3C5u;
uint32_t ComputeSaveChecksum(const uint8_t* bytes, uint32_t n, uint32_t seed);

// A running byte c starts at key; each byte becomes c = c XOR byte. In place.
void EncodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n);
void DecodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n);
