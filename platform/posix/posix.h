// POSIX services shared by both backends: files, folders, text conversion,
// the instance lock, disk space and the program's path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Converts a game path (Shift-JIS, '\\' or '/' separators) to a system path
// (UTF-8, '/'). Returns false when the text cannot be converted.
bool PosixSystemPath(const char* gamePath, std::string* out);

uint64_t PosixFreeDiskBytes(const char* systemPath);
int PosixProgramPath(char* out, size_t size);
int PosixInstanceLockAcquire(const char* name);
void PosixInstanceLockRelease();
int64_t PosixCalendarTime();
// Splits a calendar time (seconds since 1970) into the game's date record,
// as local time or as UTC; a leap second reads as :59.
void PosixSplitTime(int64_t seconds, uint16_t millisecond, bool local, PlatDateTime* out);
