// Packing of whole blocks for the player files.
#include "engine/base/packing.h"

#include <cstring>

#include "engine/base/lzss.h"
#include "engine/base/memory.h"

int32_t PackBuffer(uint32_t n, const uint8_t* src, CMemBuffer* out) {
    const uint64_t room = uint64_t(n) * 2;
    if (room > 0x7FFFFFFFu || out->Alloc(uint32_t(room)) != 0) return -1;
    memset(out->data, 0, out->size);
    if (n <= 32) {
        if (n) memcpy(out->data, src, n);
        return int32_t(n);
    }
    // 2 n covers the encoder's worst case for every n above 32.
    static_assert(LzssWorstCase(33) <= 66);
    const uint32_t packed = LzssEncode(n, src, out->data);
    // The encoder gives 0 for a non-empty source only when its search trees
    // could not be allocated: no file is made of that.
    if (packed == 0) {
        out->Free();
        return -1;
    }
    return int32_t(packed);
}

int64_t UnpackBuffer(uint32_t packedLen, const uint8_t* src, uint8_t* dst, uint32_t capacity) {
    return LzssDecode(packedLen, src, dst, capacity);
}
