// Shift-JIS text helpers.
#include "engine/base/text.h"

#include <cstring>

#include "platform/text.h"

char gUtf8Buffer[260];
char gTextBuffer[2048];

const char* AnsiToUtf8(const char* text) {
    if (PlatCp932ToUtf8(text, gUtf8Buffer, sizeof gUtf8Buffer) < 0) {
        gUtf8Buffer[0] = 0;
        return nullptr;
    }
    return gUtf8Buffer;
}

int Utf8ToAnsi(const char* utf8, char* out, uint32_t outSize) {
    if (outSize == 0) return -1;
    return PlatUtf8ToCp932(utf8, out, outSize) < 0 ? -1 : 0;
}

int IsSjisLeadByte(uint8_t c) { return (c <= 32 || (c >= 127 && c <= 160) || c >= 224) ? 1 : 0; }

int IsSjisLeadByteInText(uint8_t c) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') return 0;
    return IsSjisLeadByte(c);
}

// Code page 932's first bytes of two-byte characters: 0x81 .. 0x9F and 0xE0 .. 0xFC.
static bool IsCp932LeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void UpperAscii(char* text) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    while (*p) {
        if (IsSjisLeadByte(*p)) {
            ++p;
            if (!*p) break;
            ++p;
            continue;
        }
        if (*p >= 'a' && *p <= 'z') *p = uint8_t(*p - 'a' + 'A');
        ++p;
    }
}

int StripFileName(char* path) {
    // Scanning forward keeps a separator-like trail byte (0x5C) of a
    // two-byte character from being taken for a separator.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path);
    int cut = 0;
    int i = 0;
    while (p[i]) {
        if (IsCp932LeadByte(p[i]) && p[i + 1]) {
            i += 2;
            continue;
        }
        if (p[i] == '\\' || p[i] == '/') cut = i + 1;
        ++i;
    }
    path[cut] = 0;
    return cut;
}

void CopyString(char* dst, const char* src) { strcpy(dst, src); }
void ClearBytes(void* p, uint32_t count) { memset(p, 0, count); }
