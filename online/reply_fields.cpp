/*
 * Walks comma-separated text field by field without changing it. FieldEnd finds where a field
 * stops and Behind steps over the comma, so each reader returns the start of the next field and
 * calls can be chained. A comma inside a two-byte character is not taken as a separator.
 */
#include "online/reply_fields.h"

#include "engine/base/text.h"

namespace {

// The length of the field that starts at text: up to the next ',' outside
// two-byte characters, or up to the end.
const char* FieldEnd(const char* text) {
    const char* p = text;
    while (*p && *p != ',') {
        if (IsSjisLeadByteInText(uint8_t(*p))) {
            // Stepping 2 bytes here would jump over the NUL and read on behind the text.
            if (!p[1]) return p + 1;
            p += 2;
        } else {
            ++p;
        }
    }
    return p;
}

// Stays on the NUL, so reading past the last field keeps giving 0 or an empty text.
const char* Behind(const char* end) { return *end == ',' ? end + 1 : end; }

}  // namespace

const char* SkipPastChar(const char* text, char c) {
    const char* p = text;
    while (*p) {
        if (IsSjisLeadByteInText(uint8_t(*p))) {
            if (!p[1]) return p + 1;
            p += 2;
            continue;
        }
        if (*p++ == c) return p;
    }
    return p;
}

int32_t CountFieldSeparators(const char* text) {
    int32_t n = 0;
    for (const char* p = text; *p;) {
        if (IsSjisLeadByteInText(uint8_t(*p))) {
            if (!p[1]) break;
            p += 2;
            continue;
        }
        if (*p++ == ',') ++n;
    }
    return n;
}

// "-12x,7" stores -12 and returns the position of the 7; a field without digits stores 0.
const char* ReadIntField(const char* text, int32_t* out) {
    const char* end = FieldEnd(text);
    const char* p = text;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int64_t v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 0x80000000LL) v = 0x80000000LL;  // saturate; the cast below keeps it in range
    }
    if (negative) v = -v;
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    *out = int32_t(v);
    return Behind(end);
}

const char* ReadTextField(const char* text, char* dst, uint32_t size) {
    const char* end = FieldEnd(text);
    if (size) {
        uint32_t n = 0;
        // The result still skips the whole field when the copy is cut.
        for (const char* p = text; p < end && *p && n + 1 < size; ++p) dst[n++] = *p;
        dst[n] = 0;
    }
    return Behind(end);
}
