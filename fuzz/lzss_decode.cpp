// Unpacking arbitrary streams into a bounded destination, and packing the same
// bytes: the unpacked output must never pass its capacity, and every packed
// stream must unpack to its source.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the capacity, the rest is the stream.
    const uint32_t capacity = uint32_t(data[0]) | uint32_t(data[1]) << 8;
    const uint8_t* stream = data + 2;
    const uint32_t len = uint32_t(size - 2);

    std::vector<uint8_t> out(capacity + 16, 0xA5);
    int64_t n = LzssDecode(len, stream, out.data(), capacity);
    if (n > int64_t(capacity) || n < -1) abort();
    for (size_t i = capacity; i < out.size(); i++)
        if (out[i] != 0xA5) abort();
    // A larger destination gives the same bytes and tells the whole length.
    if (n >= 0) {
        std::vector<uint8_t> again(size_t(len) * 9 + 1);
        if (LzssDecode(len, stream, again.data(), uint32_t(again.size())) != n) abort();
        if (n > 0 && std::memcmp(again.data(), out.data(), size_t(n)) != 0) abort();
    }

    std::vector<uint8_t> packed(LzssWorstCase(len));
    uint32_t p = LzssEncode(len, stream, packed.data());
    if (len > 0 && p == 0) abort();
    std::vector<uint8_t> back(len + 1);
    if (LzssDecode(p, packed.data(), back.data(), len) != int64_t(len)) abort();
    if (len > 0 && std::memcmp(back.data(), stream, len) != 0) abort();
    return 0;
}
