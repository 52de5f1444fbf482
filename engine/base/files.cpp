// Data paths and the file wrapper.
#include "engine/base/files.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/files.h"

// Paths on this system may be far longer than the classic 260 bytes: the
// program folder and the shared result buffer are sized for the system limit.
static constexpr uint32_t kPathCapacity = 4096 + 64;
char gExeDir[kPathCapacity];
static char gPathStorage[kPathCapacity];
char* gPathBuffer = gPathStorage;
uint32_t gPathBufferSize = kPathCapacity;

// Folder of a file name, chosen by the whole text after its first dot.
static const char* FolderOf(const char* name) {
    // A name with two dots is matched from the first one: "a.b.le7" gives "b.le7", which fits no
    // rule, so the path stays in the program's folder.
    const char* dot = strchr(name, '.');
    if (!dot) return nullptr;
    const char* ext = dot + 1;
    // Keys match case exactly: "bmp" maps to "kao" while "BMP" finds no folder.
    static const struct {
        const char* key;
        const char* folder;
    } kRules[] = {{"le7", "dt"}, {"LE7", "dt"}, {"dll", "dt"}, {"DG", "DG"}, {"csv", "CSV"}, {"bmp", "kao"}};
    for (const auto& r : kRules)
        if (strcmp(ext, r.key) == 0) return r.folder;
    return nullptr;
}

void ResetDataPaths() {
    memset(gExeDir, 0, sizeof gExeDir);
    memset(gPathStorage, 0, sizeof gPathStorage);
    gPathBuffer = gPathStorage;
    gPathBufferSize = kPathCapacity;
}

const char* DataPath(const char* name, uint32_t mode) {
    const char* folder = mode == 0 ? FolderOf(name) : nullptr;
    int n;
    if (folder)
        n = snprintf(gPathBuffer, gPathBufferSize, "%s%s\\%s", gExeDir, folder, name);
    else
        n = snprintf(gPathBuffer, gPathBufferSize, "%s%s", gExeDir, name);
    // An overlong path becomes empty, which CWinFile::Open refuses, instead of naming some other
    // file.
    if (n < 0 || uint32_t(n) >= gPathBufferSize) gPathBuffer[0] = 0;  // never a cut path
    return gPathBuffer;
}

void ShownPath(const char* path, char* out, uint32_t size) {
    if (size == 0) return;
    const char separator = PlatPathSeparator();
    uint32_t n = 0;
    for (const char* p = path; *p && n + 1 < size; ++p) {
        const uint8_t c = uint8_t(*p);
        // These are the Shift-JIS lead byte ranges. The second byte can be 0x5C, the code of a
        // backslash, so a pair such as 83 5C is copied whole and not taken for a separator.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && p[1]) {
            // Room is needed for both bytes and the terminator; a pair that does not fit is
            // dropped rather than halved.
            if (n + 2 >= size) break;
            out[n++] = *p++;
            out[n++] = *p;
            continue;
        }
        out[n++] = c == '\\' ? separator : *p;
    }
    out[n] = 0;
}

CWinFile::~CWinFile() { Close(); }

int CWinFile::Open(const char* path, uint32_t mode) {
    // The old handle is closed even when the new mode or path is then refused.
    Close();
    if (mode != kRead && mode != kWrite) {
        lastResult = -1;
        return -1;
    }
    if (!path || !*path) {
        lastResult = -1;
        return -1;
    }
    PlatOpenResult r = PlatOpenResult::Failed;
    for (int attempt = 0; attempt < 10; ++attempt) {
        r = PlatFileOpen(path, mode == kRead ? PlatOpen::Read : PlatOpen::Write, &handle);
        // Only a busy file opened for reading is tried again: ten attempts with nine waits of 100
        // ms, so about 900 ms of waiting.
        if (r != PlatOpenResult::Busy || mode != kRead) break;
        if (attempt < 9) PlatSleepMs(100);
    }
    if (r != PlatOpenResult::Ok) {
        handle = nullptr;
        lastResult = -1;
        return -1;
    }
    lastResult = 0;
    return 0;
}

void CWinFile::Close() {
    if (handle) PlatFileClose(handle);
    handle = nullptr;
}

int64_t CWinFile::Seek(int64_t position) { return handle ? PlatFileSeek(handle, position) : -1; }

uint32_t CWinFile::Size() {
    if (!handle) return 0;
    int64_t s = PlatFileSize(handle);
    return s < 0 ? 0 : uint32_t(uint64_t(s));
}

// Non-zero only when all count bytes moved; lastCount tells how many did.
int CWinFile::Finish(int64_t moved, uint32_t count) {
    lastCount = moved > 0 ? uint32_t(moved) : 0;
    // Here 1 means success, whereas Open sets lastResult to 0 for success.
    lastResult = (handle && moved == int64_t(count)) ? 1 : 0;
    return lastResult;
}

int CWinFile::Read(void* buffer, uint32_t count) {
    return Finish(handle ? PlatFileRead(handle, buffer, count) : -1, count);
}

int CWinFile::Write(const void* buffer, uint32_t count) {
    return Finish(handle ? PlatFileWrite(handle, buffer, count) : -1, count);
}

int CWinFile::Exists(const char* path) {
    CWinFile f;
    // Existence means that the file can be opened for reading, so one that stays busy through the
    // retries counts as missing.
    if (f.Open(path, kRead) != 0) return 0;
    f.Close();
    return 1;
}

int RenameFile(const char* from, const char* to) { return PlatRenameFile(from, to) ? 0 : -1; }

int WriteFileAtomic(const char* path, const void* data, uint32_t size) {
    if (!path || !*path) return -1;
    size_t n = strlen(path);
    char* tmp = new char[n + 8];
    memcpy(tmp, path, n);
    memcpy(tmp + n, ".tmp", 5);
    PlatFile* f = nullptr;
    int result = -1;
    if (PlatFileOpen(tmp, PlatOpen::Write, &f) == PlatOpenResult::Ok) {
        bool ok = PlatFileWrite(f, data, size) == int64_t(size);
        // ok stands last so that the sync and the close run even after a failed write; the handle
        // has to be released before the rename or the delete.
        ok = PlatFileSync(f) && ok;
        ok = PlatFileClose(f) && ok;
        if (ok && PlatRenameFile(tmp, path)) result = 0;
        // Until the rename, path itself is not touched, so a failed write costs only the
        // temporary.
        if (result != 0) PlatDeleteFile(tmp);
    }
    delete[] tmp;
    return result;
}
