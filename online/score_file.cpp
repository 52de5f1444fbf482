// The best-score file of the downloaded dungeons.
#include "online/score_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"

void ScoreFilePath() { std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s\\%s", gExeDir, "UserDG", "sc.dat"); }

// A trailing partial record is ignored: 600 bytes give 2 records and leave 80 bytes unread.
int32_t ReadScoreRecords(const uint8_t* data, uint32_t size, ScoreRow* rows) {
    uint32_t count = size / kScoreRecordBytes;
    if (count > uint32_t(kScoreRowCapacity)) count = kScoreRowCapacity;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + size_t(i) * kScoreRecordBytes;
        ScoreRow& row = rows[i];
        std::memcpy(row.name, p, kScoreRowNameBytes);
        // The file may fill all 256 name bytes, so the NUL is forced before the name is used as a
        // string.
        row.name[kScoreRowNameBytes - 1] = 0;
        const uint8_t* s = p + kScoreRowNameBytes;
        // Bytes 2C 01 00 00 read as 300; the bytes are joined unsigned so that the top one can be
        // shifted without overflow.
        row.bestScore = int32_t(uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24);
    }
    return int32_t(count);
}

int32_t LoadScoreFile(ScoreRow* rows) {
    // Done before the early returns, so the first row's score is 0 even when no record is read.
    rows[0].bestScore = 0;
    ScoreFilePath();
    char path[sizeof gTextBuffer];
    // gTextBuffer is shared scratch space, so the path is copied before further calls.
    std::memcpy(path, gTextBuffer, sizeof path);
    if (!CWinFile::Exists(path)) return WriteFileAtomic(path, "", 0) == 0 ? 0 : -1;
    CWinFile file;
    if (file.Open(path, CWinFile::kRead) != 0) return 0;
    const uint32_t size = file.Size();
    // Only the records the rows can hold are read.
    uint32_t wanted = size - size % kScoreRecordBytes;
    if (wanted > uint32_t(kScoreRowCapacity) * kScoreRecordBytes) wanted = uint32_t(kScoreRowCapacity) * kScoreRecordBytes;
    std::vector<uint8_t> bytes(wanted);
    if (wanted > 0 && !file.Read(bytes.data(), wanted)) return 0;
    return ReadScoreRecords(bytes.data(), wanted, rows);
}

int32_t SaveScoreFile(const ScoreRow* rows, int32_t count) {
    if (count < 0) count = 0;
    if (count > kScoreRowCapacity) count = kScoreRowCapacity;
    // A count of 0 gives an empty file, which loads as no records.
    std::vector<uint8_t> bytes(size_t(count) * kScoreRecordBytes);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* p = bytes.data() + size_t(i) * kScoreRecordBytes;
        std::memcpy(p, rows[i].name, kScoreRowNameBytes);
        const uint32_t s = uint32_t(rows[i].bestScore);
        // Lowest byte first, the order ReadScoreRecords joins them in, whatever the machine's own
        // byte order.
        for (int k = 0; k < 4; ++k) p[kScoreRowNameBytes + k] = uint8_t(s >> (8 * k));
    }
    ScoreFilePath();
    WriteFileAtomic(gTextBuffer, bytes.data(), uint32_t(bytes.size()));
    return 0;
}
