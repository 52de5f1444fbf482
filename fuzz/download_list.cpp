// The service's dungeon list and the best-score file on arbitrary bytes: the
// list fills at most 320 rows with terminated fields of their sizes and
// leaves the others zero, a name that passes the path check holds no folder
// separator, and "sc.dat" gives size / 260 records (at most 300) with
// terminated names.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/downloads.h"
#include "online/score_file.h"

namespace {

void Check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DownloadRow rows[kDownloadRowCapacity];
    std::vector<char> text(data, data + size);
    text.push_back(0);
    const int32_t n = ParseDownloadList(text.data(), rows, kDownloadRowCapacity);
    Check(n >= 0 && n <= kDownloadRowCapacity);
    for (int32_t i = 0; i < kDownloadRowCapacity; ++i) {
        const DownloadRow& r = rows[i];
        Check(std::memchr(r.date, 0, sizeof r.date) != nullptr);
        Check(std::memchr(r.file, 0, sizeof r.file) != nullptr);
        if (i >= n) Check(r.date[0] == 0 && r.file[0] == 0 && r.downloads == 0);
        if (IsSafeDungeonFileName(r.file)) {
            // Outside two-byte characters there is no separator and no dot in front.
            Check(r.file[0] != '.');
            const size_t len = std::strlen(r.file);
            Check(len >= 4 && len <= 87);
            for (size_t k = 0; k < len; ++k) {
                const uint8_t c = uint8_t(r.file[k]);
                if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                    ++k;
                    continue;
                }
                Check(c != '/' && c != '\\' && c > 0x20);
            }
        }
    }

    static ScoreRow scores[kScoreRowCapacity];
    const int32_t m = ReadScoreRecords(data, uint32_t(size), scores);
    const size_t expected = size / kScoreRecordBytes;
    Check(size_t(m) == (expected > kScoreRowCapacity ? size_t(kScoreRowCapacity) : expected));
    for (int32_t i = 0; i < m; ++i) Check(std::memchr(scores[i].name, 0, sizeof scores[i].name) != nullptr);
    return 0;
}
