// Packing of whole blocks for the player files (save files, DG files): LZSS
// into a buffer of twice the block, and bounded unpacking.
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
