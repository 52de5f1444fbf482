// Files and folders, the program's place and the single-instance guard.
// Paths are Shift-JIS in the game's form.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PlatOpen { Read, Write };
enum class PlatOpenResult { Ok, Missing, Busy, Failed };
struct PlatFile;  // opaque
PlatOpenResult PlatFileOpen(const char* path, PlatOpen mode, PlatFile** out);
// false when the system reports an error on closing (written data may be lost).
bool PlatFileClose(PlatFile* f);
// Reads up to count bytes; returns the number read, -1 on error.
int64_t PlatFileRead(PlatFile* f, void* buffer, size_t count);
// Writes all count bytes; returns the number written, -1 on error.
int64_t PlatFileWrite(PlatFile* f, const void* buffer, size_t count);
int64_t PlatFileSeek(PlatFile* f, int64_t position);  // from the start; -1 on error
int64_t PlatFileSize(PlatFile* f);
// Flushes to disk (used before renaming a finished file over an old one).
bool PlatFileSync(PlatFile* f);
bool PlatRenameFile(const char* from, const char* to);
bool PlatDeleteFile(const char* path);
// 0 created, -1 failed (also when it exists).
int PlatMakeDirectory(const char* path);
// Names of the files in a folder (with trailing '\\') whose name ends in the
// given suffix, compared case-insensitively. Calls fn for each, in name order;
// fn returns false to stop.
void PlatListFiles(const char* folder, const char* suffix, bool (*fn)(const char* name, void* user),
                   void* user);

// Free bytes of the file system that holds the program.
uint64_t PlatFreeDiskBytes();
// The program's full file name (Shift-JIS, '/' separators).
// Returns its length, or -1 when it does not fit.
int PlatProgramPath(char* out, size_t size);
// The separator of folder names in this system's paths, as a player reads them.
char PlatPathSeparator();
// Longest path the system accepts, in bytes.
size_t PlatMaxPath();

// The single-instance guard. Acquire returns 1 acquired, 0 held by another
// process, -1 error (then the game goes on as if acquired).
int PlatInstanceLockAcquire(const char* name);
void PlatInstanceLockRelease();
