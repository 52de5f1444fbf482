// LE-7 archives: the reader, the one global archive and the entry loads of
// "dataf.le7" (the picture and sheet loaders are in engine/resources.h).
//
// File: the 16-byte header, the directory (bit-inverted LZSS stream), entry
// data. The unpacked directory is a tree of records laid end to end: a
// directory record, its file records, then the records of its subdirectories.
// An entry's data lies at offset + packedDirSize - dirSize (modulo 2^32).
#pragma once

#include <cstdint>

#include "engine/base/files.h"

class CMemBuffer;

struct Le7Header {
    uint8_t magic[4];  // "LE-7"
    uint32_t packedDirSize;
    uint32_t dirSize;
    uint32_t reserved;
};

constexpr uint32_t kLe7HeaderSize = 16;
constexpr uint32_t kLe7DirRecordSize = 12;   // + name
constexpr uint32_t kLe7FileRecordSize = 16;  // + name
// Longest entry path the lookups take (longer ones are not found).
constexpr uint32_t kLe7PathMax = 1024;
// Deepest directory nesting accepted in an archive.
constexpr int kLe7MaxDepth = 32;

// A directory record: u8 nameLen, 3 bytes unused, u32 filesBytes, u32 subdirsBytes, name.
struct Le7DirEntry {
    uint8_t nameLen;
    uint32_t filesBytes;    // bytes of its file records, right after its name
    uint32_t subdirsBytes;  // bytes of all its subdirectories' records, after the file records
    const char* name;       // nameLen bytes inside the directory, no terminator
};

// A file record: u8 nameLen, u8 method, 2 bytes unused, u32 size, u32 packedSize, u32 offset, name.
struct Le7FileEntry {
    uint8_t nameLen;
    uint8_t method;  // 0 stored, 1 LZSS
    uint32_t size;
    uint32_t packedSize;
    uint32_t offset;
    const char* name;
};

// Inverts and unpacks a stored directory into dir (dirSize bytes). 0 when the
// stream gives exactly dirSize bytes, else -1. `stored` is changed (inverted).
int Le7UnpackDirectory(uint8_t* stored, uint32_t packedDirSize, uint8_t* dir, uint32_t dirSize);
// 0 when the root record and every record below it lie inside their parents
// and inside dirSize, nesting at most kLe7MaxDepth deep; else -1.
int Le7CheckDirectory(const uint8_t* dir, uint32_t dirSize);
// Decode the record at pos when it lies inside [pos, limit): 0 / -1.
int Le7ReadDirRecord(const uint8_t* dir, uint32_t pos, uint32_t limit, Le7DirEntry* out);
int Le7ReadFileRecord(const uint8_t* dir, uint32_t pos, uint32_t limit, Le7FileEntry* out);

// Name buffer of the lookups: a record name, a backslash, terminators.
constexpr uint32_t kLe7NameBuffer = 255 + 1 + 2;

class CLe7Archive {
public:
    CLe7Archive() = default;
    ~CLe7Archive();
    CLe7Archive(const CLe7Archive&) = delete;
    CLe7Archive& operator=(const CLe7Archive&) = delete;

    // Opens the file for reading and reads its directory. 0 / -1 (the file is closed again on failure).
    int OpenArchive(const char* path);
    // Reads, unpacks and checks the directory of the open file. 0 / -1;
    // a wrong magic shows "ファイル形式が違います！".
    int ReadArchiveDirectory();
    void CloseArchive();
    bool IsOpen() const { return file.IsOpen() && dir != nullptr; }

    // -1 when absent, else the position of the file record (never 0).
    int64_t ArchiveHasFile(const char* path);
    // The entry's bytes in a new block of size + 4 bytes (MemAlloc, owned by the
    // caller); kArchiveAbsent when absent; nullptr on a read, memory or format failure.
    uint8_t* LoadArchiveFile(const char* path, uint32_t* size);

    // Lookups from the cursor; `rest` is upper-cased. As ArchiveHasFile and LoadArchiveFile.
    int64_t Exists(char* name, const char* rest);
    uint8_t* Find(char* name, const char* rest, uint32_t* size);
    // Reads the entry of the file record at position `record`: a block or nullptr.
    // Entries with a method other than 0 and 1 or with data outside the file are refused.
    uint8_t* LoadEntry(uint32_t record);
    // The record at the cursor when it lies below limit: its name (upper-cased;
    // with a backslash for a directory) into name, the cursor moved past it. 0 / -1.
    int ReadDirHeader(char* name, uint32_t limit, Le7DirEntry* out);
    int ReadFileHeader(char* name, uint32_t limit, Le7FileEntry* out);

    uint8_t* dir = nullptr;  // the unpacked directory (owned)
    uint32_t dirSize = 0;
    uint32_t cursor = 0;
    uint32_t dataBase = 0;  // packedDirSize - dirSize
    uint32_t fileSize = 0;
    CWinFile file;

private:
    int64_t Walk(char* name, const char* rest, uint32_t limit, int depth);
    void FreeDirectory();
};

// The "absent" result of LoadArchiveFile and Find.
inline uint8_t* const kArchiveAbsent = reinterpret_cast<uint8_t*>(~uintptr_t(0));

extern CLe7Archive gArchive;
// The name given to the last successful OpenDataArchive, or nullptr.
extern const char* gArchiveName;
// The program's one "dataf.le7" and "data2.le7" strings: the loaders recognise
// the main archive by this pointer.
extern const char kDataArchive[];
extern const char kMusicArchive[];

// Lookups in gArchive.
int64_t ArchiveHasFile(const char* path);
uint8_t* LoadArchiveFile(const char* path, uint32_t* size);

// Closes the archive opened before and opens DataPath(name). 0 / -1; unless
// silent a failure shows the not-found box with the full path.
int OpenDataArchive(const char* name, bool silent);
void CloseDataArchive();

// Receives a loaded block, which it owns from then on. 0 / -1.
using DataBlockTaker = int (*)(void* target, uint8_t* block, uint32_t size);
// The steps the loaders share: opens "dataf.le7" for the call unless it is the
// open archive (silently or with the not-found box), loads the entry (a missing
// entry shows the load-failed box), hands the block to `take`, and closes an
// archive opened for the call. 0 / -1.
int LoadDataEntry(const char* path, bool silent, DataBlockTaker take, void* target);

// The entry of "dataf.le7" into buffer, which takes ownership; with `text` a
// zero byte follows non-empty data. 0 / -1.
int LoadDataBytes(const char* path, CMemBuffer* buffer, bool text = false);
