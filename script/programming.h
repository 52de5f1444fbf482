// Loading and running a Kestrel program file in gProgrammingEngine, as the
// programming mode does.
#pragma once

#include <cstdint>

enum : int32_t { kLoadCopyNotWritten = -2 };

// Loads the file into gProgrammingEngine, preprocesses it and writes the
// preprocessed text beside it ("tmp_NAME.txt"). 0 loaded; -1 the file cannot
// be read or is too long (after the script engine's message);
// kLoadCopyNotWritten when the preprocessed copy cannot be written (no message).
int32_t LoadScriptFile(const char* path);
// The path of the preprocessed copy of a program file, in a buffer of size bytes.
void PreprocessedCopyPath(const char* path, char* out, uint32_t size);
// Runs gProgrammingEngine's program to its end: 0 ended or stopped, -1 the
// program must quit.
int32_t RunScriptProgram();
