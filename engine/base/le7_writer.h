// Writer of LE-7 archives, for our own data set, the tools and the tests.
//
// Layout: the 16-byte header ("LE-7", packedDirSize, dirSize, 0), the
// directory bit-inverted and LZSS-packed, then the entry data in directory
// order. The directory holds each directory record followed by its file
// records and then its subdirectories' records; an entry's offset is its data
// position + dirSize - packedDirSize, so offsets do not depend on how well the
// directory packs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Le7Pack : uint8_t {
    kStored,   // method 0
    kLzss,     // method 1
    kSmaller,  // method 1 when packing makes the entry smaller, else 0
};

struct Le7WriterFile {
    std::string name;  // Shift-JIS bytes, at most 255
    std::vector<uint8_t> data;
    Le7Pack pack = Le7Pack::kSmaller;
};

struct Le7WriterDir {
    std::string name;  // at most 255 bytes
    std::vector<Le7WriterFile> files;
    std::vector<Le7WriterDir> dirs;
};

// Builds the whole archive with `root` as its root record. 0, or -1 with a
// reason in *error (a name over 255 bytes, a failed packing, an archive over 4 GiB).
int BuildLe7Archive(const Le7WriterDir& root, std::vector<uint8_t>* out, std::string* error);
