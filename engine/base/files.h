// Data paths and the file wrapper.
#pragma once

#include <cstdint>

struct PlatFile;

extern char gExeDir[];  // the program's folder with its trailing separator (system path limit)
// The one result buffer of DataPath, overwritten by every call.
extern char* gPathBuffer;
extern uint32_t gPathBufferSize;

// Mode 0: the folder by the text after the name's first dot; other modes: the program's folder.
const char* DataPath(const char* name, uint32_t mode = 0);
// The start values: no program folder, the result buffer empty at its full size.
void ResetDataPaths();
// A game path as the player reads it in a box: every folder separator
// written as this system's own (two-byte characters left whole).
void ShownPath(const char* path, char* out, uint32_t size);

class CWinFile {
public:
    enum : uint32_t { kRead = 2, kWrite = 4 };
    CWinFile() = default;
    ~CWinFile();
    CWinFile(const CWinFile&) = delete;
    CWinFile& operator=(const CWinFile&) = delete;

    int Open(const char* path, uint32_t mode);  // 0 / -1
    void Close();
    int64_t Seek(int64_t position);  // the new position or -1
    uint32_t Size();
    // Non-zero only when every byte asked for was read (or written).
    int Read(void* buffer, uint32_t count);
    int Write(const void* buffer, uint32_t count);
    static int Exists(const char* path);
    bool IsOpen() const { return handle != nullptr; }
    // Bytes moved by the last Read or Write.
    uint32_t lastCount = 0;

    int32_t lastResult = 0;
    PlatFile* handle = nullptr;

private:
    int Finish(int64_t moved, uint32_t count);
};

// Renames a file, replacing one of the new name. 0 / -1.
int RenameFile(const char* from, const char* to);

// Writes a whole file through a temporary beside it, renamed over the old one
// only when every write succeeded. 0 / -1.
int WriteFileAtomic(const char* path, const void* data, uint32_t size);
