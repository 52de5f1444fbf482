// LE-7 archive reader, the one open archive and the entry loads of "dataf.le7".
#include "engine/base/archive.h"

#include <cstdio>
#include <cstring>

#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/lzss.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"

// Keeps one LE-7 file open, unpacks its directory into memory and loads entries by path.
// ReadArchiveDirectory checks the whole record tree before storing it in dir, so Walk can later
// step from record to record. A lookup upper-cases the path, sets cursor to 0 and lets Walk
// descend one name at a time to a file record, which LoadEntry turns into a seek, a read and, for
// method 1, an LZSS decode. The cursor is shared state that the lookup steps move. LoadDataEntry
// opens the main archive when needed and hands the block to a taker.
CLe7Archive gArchive;
const char* gArchiveName = nullptr;
const char kDataArchive[] = "dataf.le7";
const char kMusicArchive[] = "data2.le7";

namespace {

uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A stream of n packed bytes unpacks to at most 144 bytes per 17 (a flag byte
// and eight longest references): anything longer cannot be right.
bool UnpackedSizePossible(uint64_t packed, uint64_t unpacked) { return unpacked <= packed * 9; }

// Checks the subtree whose directory record is at pos and ends by limit; *end
// receives the position after it.
int CheckTree(const uint8_t* dir, uint32_t pos, uint32_t limit, int depth, uint32_t* end) {
    Le7DirEntry d;
    if (Le7ReadDirRecord(dir, pos, limit, &d) != 0) return -1;
    const uint64_t start = uint64_t(pos) + kLe7DirRecordSize + d.nameLen;
    const uint64_t filesEnd = start + d.filesBytes;
    const uint64_t treeEnd = filesEnd + d.subdirsBytes;
    if (treeEnd > limit) return -1;
    uint32_t p = uint32_t(start);
    while (p < filesEnd) {
        Le7FileEntry f;
        // The limit is filesEnd, not treeEnd, so a file record whose name would run into the
        // subdirectory records is refused and p leaves the loop exactly at filesEnd.
        if (Le7ReadFileRecord(dir, p, uint32_t(filesEnd), &f) != 0) return -1;
        p += kLe7FileRecordSize + f.nameLen;
    }
    if (d.subdirsBytes > 0 && depth >= kLe7MaxDepth) return -1;
    while (p < treeEnd) {
        uint32_t next = 0;
        // Each child must fit inside its parent's treeEnd and reports its own end in next, where
        // its sibling starts. A record takes at least 12 bytes, so p keeps advancing.
        if (CheckTree(dir, p, uint32_t(treeEnd), depth + 1, &next) != 0) return -1;
        p = next;
    }
    *end = uint32_t(treeEnd);
    return 0;
}

// The record's name into the lookup buffer, upper-cased, with two terminators
// so that the upper-casing never runs past them.
void CopyRecordName(char* name, const char* src, uint32_t len, bool dirSeparator) {
    std::memcpy(name, src, len);
    // With the separator, "MAP\" cannot match the start of "MAP2\". A name of 255 bytes puts it at
    // index 255 and the terminators at 256 and 257, the last of kLe7NameBuffer.
    if (dirSeparator) name[len++] = '\\';
    name[len] = 0;
    name[len + 1] = 0;
    UpperAscii(name);
}

}  // namespace

int Le7UnpackDirectory(uint8_t* stored, uint32_t packedDirSize, uint8_t* dir, uint32_t dirSize) {
    for (uint32_t i = 0; i < packedDirSize; i++) stored[i] = uint8_t(~stored[i]);
    // Any result other than dirSize counts as failure, a negative one included, because the
    // comparison is signed and 64 bits wide.
    return LzssDecode(packedDirSize, stored, dir, dirSize) == int64_t(dirSize) ? 0 : -1;
}

int Le7ReadDirRecord(const uint8_t* dir, uint32_t pos, uint32_t limit, Le7DirEntry* out) {
    if (uint64_t(pos) + kLe7DirRecordSize > limit) return -1;
    const uint8_t* r = dir + pos;
    // The name length is read only once the 12 fixed bytes are known to lie below limit; then the
    // name itself is checked. out->name points into dir, so it is valid only while dir is.
    if (uint64_t(pos) + kLe7DirRecordSize + r[0] > limit) return -1;
    out->nameLen = r[0];
    out->filesBytes = GetU32(r + 4);
    out->subdirsBytes = GetU32(r + 8);
    out->name = reinterpret_cast<const char*>(r + kLe7DirRecordSize);
    return 0;
}

int Le7ReadFileRecord(const uint8_t* dir, uint32_t pos, uint32_t limit, Le7FileEntry* out) {
    if (uint64_t(pos) + kLe7FileRecordSize > limit) return -1;
    const uint8_t* r = dir + pos;
    if (uint64_t(pos) + kLe7FileRecordSize + r[0] > limit) return -1;
    out->nameLen = r[0];
    out->method = r[1];
    out->size = GetU32(r + 4);
    out->packedSize = GetU32(r + 8);
    out->offset = GetU32(r + 12);
    out->name = reinterpret_cast<const char*>(r + kLe7FileRecordSize);
    return 0;
}

int Le7CheckDirectory(const uint8_t* dir, uint32_t dirSize) {
    if (dirSize == 0) return 0;  // an empty archive: every lookup fails
    uint32_t end = 0;
    return CheckTree(dir, 0, dirSize, 0, &end);
}

CLe7Archive::~CLe7Archive() { FreeDirectory(); }

void CLe7Archive::FreeDirectory() {
    MemFree(dir);
    dir = nullptr;
    dirSize = 0;
    cursor = 0;
}

int CLe7Archive::OpenArchive(const char* path) {
    if (file.Open(path, CWinFile::kRead) != 0) return -1;
    if (ReadArchiveDirectory() != 0) {
        CloseArchive();
        return -1;
    }
    return 0;
}

int CLe7Archive::ReadArchiveDirectory() {
    if (!file.IsOpen()) return -1;
    // Dropping the old directory first means that a failure below leaves dir null, so lookups
    // report absent instead of using another file's records.
    FreeDirectory();
    fileSize = file.Size();
    uint8_t raw[kLe7HeaderSize];
    if (file.Seek(0) != 0 || !file.Read(raw, kLe7HeaderSize)) return -1;
    if (std::memcmp(raw, "LE-7", 4) != 0) {
        ErrorBox("ファイル形式が違います！");
        return -1;
    }
    Le7Header h;
    std::memcpy(h.magic, raw, 4);
    h.packedDirSize = GetU32(raw + 4);
    h.dirSize = GetU32(raw + 8);
    h.reserved = GetU32(raw + 12);
    // Entry offsets count as if the directory were stored unpacked. With packedDirSize 300 and
    // dirSize 1000 the base wraps to 2^32 - 700, and an offset of 1016 lands at 316, the first
    // byte after the 16-byte header and the packed directory.
    dataBase = h.packedDirSize - h.dirSize;

    // A directory that cannot be in the file or cannot come out of its stream.
    if (h.packedDirSize > fileSize - kLe7HeaderSize || !UnpackedSizePossible(h.packedDirSize, h.dirSize)) return -1;
    CMemBuffer stored;
    if (h.packedDirSize > 0) {
        if (stored.Alloc(h.packedDirSize) != 0) return -1;
        if (!file.Read(stored.data, h.packedDirSize)) return -1;
    }
    // An empty directory still gets one byte, so dir is non-null and IsOpen holds, while Walk
    // returns -1 at once.
    uint8_t* d = static_cast<uint8_t*>(MemAlloc(h.dirSize > 0 ? h.dirSize : 1));
    if (!d) {
        gErrorFlags |= 1;
        return -1;
    }
    if (Le7UnpackDirectory(stored.data, h.packedDirSize, d, h.dirSize) != 0 || Le7CheckDirectory(d, h.dirSize) != 0) {
        MemFree(d);
        return -1;
    }
    dir = d;
    dirSize = h.dirSize;
    cursor = 0;
    return 0;
}

void CLe7Archive::CloseArchive() {
    FreeDirectory();
    file.Close();
}

int CLe7Archive::ReadDirHeader(char* name, uint32_t limit, Le7DirEntry* out) {
    if (limit > dirSize) limit = dirSize;
    if (Le7ReadDirRecord(dir, cursor, limit, out) != 0) return -1;
    CopyRecordName(name, out->name, out->nameLen, true);
    cursor += kLe7DirRecordSize + out->nameLen;
    return 0;
}

int CLe7Archive::ReadFileHeader(char* name, uint32_t limit, Le7FileEntry* out) {
    if (limit > dirSize) limit = dirSize;
    if (Le7ReadFileRecord(dir, cursor, limit, out) != 0) return -1;
    CopyRecordName(name, out->name, out->nameLen, false);
    cursor += kLe7FileRecordSize + out->nameLen;
    return 0;
}

// One step of the lookup: the directory record at the cursor, which with its
// subtree must end by limit. Returns the matching file record's position or -1;
// the cursor ends past the subtree (or at limit for a broken record).
int64_t CLe7Archive::Walk(char* name, const char* rest, uint32_t limit, int depth) {
    if (cursor >= dirSize || cursor >= limit) return -1;
    Le7DirEntry d;
    if (ReadDirHeader(name, limit, &d) != 0) {
        cursor = limit;
        return -1;
    }
    const uint32_t start = cursor;
    const uint64_t filesEnd = uint64_t(start) + d.filesBytes;
    const uint64_t treeEnd = filesEnd + d.subdirsBytes;
    if (treeEnd > limit) {
        cursor = limit;
        return -1;
    }
    // Counts the backslash that CopyRecordName added, so the name must match a whole path part.
    // The root record takes part too: a path has to begin with its name.
    const uint32_t prefix = d.nameLen + 1u;
    const size_t restLen = std::strlen(rest);
    if (restLen < prefix || std::memcmp(rest, name, prefix) != 0) {
        cursor = uint32_t(treeEnd);
        return -1;
    }
    rest += prefix;
    if (std::strchr(rest, '\\')) {
        if (depth < kLe7MaxDepth) {
            // More parts follow, so the file records are passed over. Each failed Walk leaves the
            // cursor past that child, which drives the loop; the children overwrite name, which is
            // no longer needed here.
            cursor = uint32_t(filesEnd);
            while (cursor < treeEnd && cursor < dirSize) {
                int64_t found = Walk(name, rest, uint32_t(treeEnd), depth + 1);
                if (found != -1) return found;
            }
        }
        cursor = uint32_t(treeEnd);
        return -1;
    }
    // restLen was measured before rest moved on. For "B\C.BMP" it is 7, prefix is 2 and fileLen is
    // 5, the length of "C.BMP".
    const size_t fileLen = restLen - prefix;
    while (cursor < filesEnd && cursor < dirSize) {
        const uint32_t record = cursor;
        Le7FileEntry f;
        if (ReadFileHeader(name, uint32_t(filesEnd), &f) != 0) break;
        if (f.nameLen == fileLen && std::memcmp(name, rest, fileLen) == 0) return record;
    }
    cursor = uint32_t(treeEnd);
    return -1;
}

// Starts at the cursor, so callers set it to 0 first to search from the root.
int64_t CLe7Archive::Exists(char* name, const char* rest) {
    if (!dir) return -1;
    return Walk(name, rest, dirSize, 0);
}

uint8_t* CLe7Archive::Find(char* name, const char* rest, uint32_t* size) {
    int64_t record = Exists(name, rest);
    if (record == -1) return kArchiveAbsent;
    Le7FileEntry f{};
    if (Le7ReadFileRecord(dir, uint32_t(record), dirSize, &f) != 0) return nullptr;
    *size = f.size;
    return LoadEntry(uint32_t(record));
}

namespace {

// The upper-cased copy of an entry path the lookups compare with; false when it is too long.
bool UpperPath(const char* path, char* out) {
    size_t n = std::strlen(path);
    // The buffers hold kLe7PathMax + 2 bytes, so a path of up to 1023 bytes leaves room for both
    // terminators.
    if (n >= kLe7PathMax) return false;
    std::memcpy(out, path, n);
    out[n] = 0;
    out[n + 1] = 0;
    UpperAscii(out);
    return true;
}

}  // namespace

int64_t CLe7Archive::ArchiveHasFile(const char* path) {
    char upper[kLe7PathMax + 2];
    char name[kLe7NameBuffer];
    if (!UpperPath(path, upper)) return -1;
    cursor = 0;
    return Exists(name, upper);
}

uint8_t* CLe7Archive::LoadArchiveFile(const char* path, uint32_t* size) {
    *size = 0;
    char upper[kLe7PathMax + 2];
    char name[kLe7NameBuffer];
    if (!UpperPath(path, upper)) return kArchiveAbsent;
    cursor = 0;
    uint32_t found = 0;
    uint8_t* block = Find(name, upper, &found);
    if (block != kArchiveAbsent) *size = found;
    if (!block) *size = 0;
    return block;
}

uint8_t* CLe7Archive::LoadEntry(uint32_t record) {
    Le7FileEntry f;
    if (!dir || Le7ReadFileRecord(dir, record, dirSize, &f) != 0) return nullptr;
    if (f.method > 1) return nullptr;
    const uint32_t stored = f.method == 0 ? f.size : f.packedSize;
    const uint32_t position = f.offset + dataBase;  // modulo 2^32, as the format defines
    if (uint64_t(position) + stored > fileSize) return nullptr;
    if (f.method == 1 && !UnpackedSizePossible(f.packedSize, f.size)) return nullptr;
    if (file.Seek(position) != int64_t(position)) return nullptr;
    // The extra bytes give TakeBytes room for its zero at block[size], and an empty entry still
    // asks for a non-empty block.
    uint8_t* block = static_cast<uint8_t*>(MemAlloc(size_t(f.size) + 4));
    if (!block) {
        gErrorFlags |= 1;
        return nullptr;
    }
    bool ok;
    if (f.method == 0) {
        ok = f.size == 0 || file.Read(block, f.size);
    } else {
        CMemBuffer packed;
        ok = f.packedSize == 0 || (packed.Alloc(f.packedSize) == 0 && file.Read(packed.data, f.packedSize));
        ok = ok && LzssDecode(f.packedSize, packed.data, block, f.size) == int64_t(f.size);
    }
    if (!ok) {
        MemFree(block);
        return nullptr;
    }
    return block;
}

int64_t ArchiveHasFile(const char* path) { return gArchive.ArchiveHasFile(path); }

uint8_t* LoadArchiveFile(const char* path, uint32_t* size) { return gArchive.LoadArchiveFile(path, size); }

int OpenDataArchive(const char* name, bool silent) {
    // gArchive holds one file, so the previous archive goes first; if the new one fails to open,
    // gArchiveName stays null.
    if (gArchiveName) CloseDataArchive();
    const char* path = DataPath(name);
    if (gArchive.OpenArchive(path) == 0) {
        // Keeps the caller's pointer, not a copy: the string must outlive the open archive.
        gArchiveName = name;
        return 0;
    }
    if (!silent) {
        char shown[512];
        // path is still DataPath's shared buffer, so no other DataPath call may come before this
        // copy.
        ShownPath(path, shown, sizeof shown);
        std::snprintf(gTextBuffer, sizeof gTextBuffer,
                      "%s cannot be found \n or the version is different. \n The program is forced to terminate.\n"
                      "%s が見つかりません\n又はバージョンが違います\n強制的に終了します。",
                      shown, shown);
        AskBox(0x20, gTextBuffer, "Morvane2");
    }
    return -1;
}

void CloseDataArchive() {
    gArchive.CloseArchive();
    gArchiveName = nullptr;
}

int LoadDataEntry(const char* path, bool silent, DataBlockTaker take, void* target) {
    bool openedHere = false;
    // Compares pointers, so only kDataArchive itself counts as the main archive. If another
    // archive is open, OpenDataArchive closes it, and it is not reopened afterwards.
    if (!gArchiveName || gArchiveName != kDataArchive) {
        if (OpenDataArchive(kDataArchive, silent) != 0) return -1;
        openedHere = true;
    }
    uint32_t size = 0;
    uint8_t* block = LoadArchiveFile(path, &size);
    if (block == kArchiveAbsent) {
        ErrorBox("Load failed.  Or the version is different.\nLOADに失敗しました。 又はバージョンが違います。");
        return -1;
    }
    if (!block) return -1;
    // From here the block belongs to take, whatever it returns, so nothing here frees it.
    int result = take(target, block, size);
    if (openedHere) CloseDataArchive();
    return result;
}

namespace {

struct BytesTarget {
    CMemBuffer* buffer;
    bool text;
};

int TakeBytes(void* target, uint8_t* block, uint32_t size) {
    BytesTarget* t = static_cast<BytesTarget*>(target);
    // Written into the spare bytes after the data, so size does not count it.
    if (t->text && size > 0) block[size] = 0;
    t->buffer->AttachOwned(block, size);
    return 0;
}

}  // namespace

int LoadDataBytes(const char* path, CMemBuffer* buffer, bool text) {
    BytesTarget t{buffer, text};
    return LoadDataEntry(path, true, TakeBytes, &t);
}
