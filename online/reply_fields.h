// Reading the web service's comma-separated replies. Texts are Shift-JIS:
// a two-byte character is stepped over whole (IsSjisLeadByteInText), and a
// first byte directly before the terminating NUL ends the walk.
#pragma once

#include <cstdint>

// Behind the first c outside two-byte characters, or the terminating NUL.
const char* SkipPastChar(const char* text, char c);
// The number of ',' outside two-byte characters.
int32_t CountFieldSeparators(const char* text);
// The decimal value of the text before the next ',' (optional sign, then
// digits; anything else ends the number) into *out; the result points behind
// that ',', or at the terminating NUL when none follows. The text is not changed.
const char* ReadIntField(const char* text, int32_t* out);
// The text before the next ',' copied into dst (at most size - 1 bytes and a
// NUL); the result as ReadIntField's.
const char* ReadTextField(const char* text, char* dst, uint32_t size);
