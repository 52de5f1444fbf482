// The LE-7 reader on arbitrary files: opening, lookups and entry loads must
// refuse what is broken without reading outside any block.
//
// Input: a mode byte, then either a whole archive file (odd mode) or, to reach
// the directory walk directly, a u16 length, a directory of that length and
// the data after it (even mode; stored behind a valid header as literals).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/memory.h"
#include "fuzz/archive_input.h"
#include "platform/headless/headless.h"

namespace {

const std::string& TempPath() {
    static const std::string path = "/tmp/fuzz_archive_" + std::to_string(getpid()) + ".le7";
    return path;
}

// Loads every file record of the subtree at pos.
void LoadAll(CLe7Archive& a, uint32_t pos, uint32_t* end) {
    Le7DirEntry d;
    if (Le7ReadDirRecord(a.dir, pos, a.dirSize, &d) != 0) abort();  // the reader checked the tree
    uint32_t p = pos + kLe7DirRecordSize + d.nameLen;
    const uint32_t filesEnd = p + d.filesBytes;
    const uint32_t treeEnd = filesEnd + d.subdirsBytes;
    if (treeEnd > a.dirSize) abort();
    while (p < filesEnd) {
        Le7FileEntry f;
        if (Le7ReadFileRecord(a.dir, p, filesEnd, &f) != 0) abort();
        uint8_t* block = a.LoadEntry(p);
        MemFree(block);
        p += kLe7FileRecordSize + f.nameLen;
    }
    while (p < treeEnd) LoadAll(a, p, &p);
    *end = treeEnd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    headless::Reset();
    std::vector<uint8_t> file =
        (data[0] & 1) ? std::vector<uint8_t>(data + 1, data + size) : fuzz_input::ArchiveFromDirectory(data + 1, size - 1);
    FILE* f = std::fopen(TempPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    CLe7Archive a;
    const int opened = a.OpenArchive(TempPath().c_str());
    std::remove(TempPath().c_str());  // an open file stays readable
    if (opened != 0) return 0;
    static const char* const kPaths[] = {"DATAF\\ver.txt", "DATAF\\A\\B\\F", "dataf\\a\\x", "R\\x", "R\\S\\T\\U",
                                         "A\\", "\\", "A\\B", "x"};
    for (const char* path : kPaths) {
        uint32_t n = 0;
        a.ArchiveHasFile(path);
        uint8_t* block = a.LoadArchiveFile(path, &n);
        if (block != kArchiveAbsent) MemFree(block);
    }
    if (a.dirSize > 0) {
        uint32_t end = 0;
        LoadAll(a, 0, &end);
    }
    return 0;
}
