// Shift-JIS text helpers and the shared text buffers.
#pragma once

#include <cstdint>

extern char gUtf8Buffer[260];   // the result of AnsiToUtf8
extern char gTextBuffer[2048];  // the shared buffer for formatted texts and paths

// Converts Shift-JIS to UTF-8 into gUtf8Buffer; nullptr when it does not fit.
const char* AnsiToUtf8(const char* text);
// 0, or -1 when it does not fit (out is then an empty text).
int Utf8ToAnsi(const char* utf8, char* out, uint32_t outSize);

// The game's first-byte class of two-byte characters: 1 for bytes 0 .. 32,
// 127 .. 160 and 224 .. 255 (control bytes, the space and the terminator
// included), 0 for ASCII 33 .. 126 and half-width katakana 161 .. 223. Used by
// text drawing, the kana order and path upper-casing. (The script engine's
// IsScriptLeadByte is its own variant; StripFileName steps over code page
// 932's real first bytes.)
int IsSjisLeadByte(uint8_t c);
// IsSjisLeadByte, except that tab, line feed, carriage return and space give 0.
int IsSjisLeadByteInText(uint8_t c);

// a .. z to A .. Z in place, skipping IsSjisLeadByte bytes with the byte after them.
void UpperAscii(char* text);
// Cuts the path after its last '\\' or '/' (two-byte aware); returns the new length.
int StripFileName(char* path);
void CopyString(char* dst, const char* src);
void ClearBytes(void* p, uint32_t count);
