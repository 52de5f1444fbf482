// Packing, check values and the XOR chain shared by the save file and the DG
// container.
#pragma once

#include <cstdint>

class CMemBuffer;

// Packs n bytes of src into out (allocated with 2 n zeroed bytes): LZSS when n
// is above 32, else a plain copy. Returns the packed length, or -1 when memory
// runs out (the packer's own allocation included).
int32_t PackBuffer(uint32_t n, const uint8_t* src, CMemBuffer* out);

// Unpacks an LZSS stream into dst, writing at most capacity bytes. Returns the
// number of bytes produced, or -1 when the stream holds more than capacity.
int64_t UnpackBuffer(uint32_t packedLen, const uint8_t* src, uint8_t* dst, uint32_t capacity);

// The save file's check value: the sum of the n bytes times a factor made from
// the seed (the seed, or kSaveCheckDefaultSeed for 0, plus kSaveCheckAddend),
// wrapping at 32 bits. Both constants are part of the save format.
constexpr uint32_t kSaveCheckDefaultSeed = 0x2F6B3A1Du;
constexpr uint32_t kSaveCheckAddend = 0x0001F3C5u;
uint32_t ComputeSaveChecksum(const uint8_t* bytes, uint32_t n, uint32_t seed);

// A running byte c starts at key; each byte becomes c = c XOR byte. In place.
void EncodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n);
void DecodeXorChain(uint8_t key, uint8_t* bytes, uint32_t n);
