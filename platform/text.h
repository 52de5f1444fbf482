// Text conversion between Shift-JIS (code page 932) and UTF-8.
#pragma once

#include <cstddef>

// Each converts the whole terminated text; returns the length written without
// the terminator, or -1 when it does not fit (out is then an empty text when
// size > 0).
int PlatCp932ToUtf8(const char* in, char* out, size_t size);
int PlatUtf8ToCp932(const char* in, char* out, size_t size);
