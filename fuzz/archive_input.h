// Fuzz inputs that reach into an LE-7 directory: the directory given unpacked
// is stored behind a valid header, so that mutations change its records
// directly instead of breaking the packed stream.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_input {

inline void Put32(std::vector<uint8_t>* b, uint32_t v) {
    for (int i = 0; i < 4; i++) b->push_back(uint8_t(v >> (8 * i)));
}

// From a u16 length, a directory of that length and the bytes after it: the
// archive file with that directory (stored as LZSS literals, bit-inverted) and
// those bytes after it. Entry offsets do not depend on how the directory is
// stored, so the bytes that followed a packed directory keep their places.
inline std::vector<uint8_t> ArchiveFromDirectory(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file;
    if (size < 2) return file;
    const size_t dirLen = std::min<size_t>(size - 2, size_t(data[0] | data[1] << 8));
    const uint8_t* dir = data + 2;
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < dirLen; i += 8) {
        const size_t n = std::min<size_t>(8, dirLen - i);
        stream.push_back(uint8_t((1u << n) - 1));
        stream.insert(stream.end(), dir + i, dir + i + n);
    }
    file = {'L', 'E', '-', '7'};
    Put32(&file, uint32_t(stream.size()));
    Put32(&file, uint32_t(dirLen));
    Put32(&file, 0);
    for (uint8_t c : stream) file.push_back(uint8_t(~c));
    file.insert(file.end(), dir + dirLen, data + size);
    return file;
}

}  // namespace fuzz_input
