// Byte-level reading shared by the statement executor and its decoded forms:
// the lead-byte table, character classes, 32-bit wrapping arithmetic, number
// reading, the assignment operators and the scan for bytes that matter to
// block and label skips. Internal to the script engine.
#pragma once

#include <climits>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace script_text {

// Bytes 0-8, 11, 12, 14-31, 127-160 and 224-255.
constexpr bool LeadByteValue(int c) {
    return c <= 8 || c == 11 || c == 12 || (c >= 14 && c <= 31) || (c >= 127 && c <= 160) || c >= 224;
}

struct LeadTable {
    uint8_t lead[256];
    constexpr LeadTable() : lead() {
        for (int c = 0; c < 256; ++c) lead[c] = LeadByteValue(c) ? 1 : 0;
    }
};
inline constexpr LeadTable kLead;

// Lead bytes, '[' and ']': the bytes that every scan stops at.
struct MarkTable {
    uint8_t mark[256];
    constexpr MarkTable() : mark() {
        for (int c = 0; c < 256; ++c) mark[c] = LeadByteValue(c) || c == '[' || c == ']' ? 1 : 0;
    }
};
inline constexpr MarkTable kMarks;

// The first position from p (below n) of a lead byte, '[', ']' or extra; n
// when there is none. Scans skip everything else one byte at a time, so this
// only finds where the next byte that matters to them lies.
inline uint32_t NextSpecial(const uint8_t* t, uint32_t p, uint32_t n, uint8_t extra) {
    // The first bytes one at a time: the byte looked for is often near.
    for (const uint32_t near = p < n && n - p > 8 ? p + 8 : n; p < near; ++p)
        if (kMarks.mark[t[p]] || t[p] == extra) return p;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8(9), lf = _mm_set1_epi8(10),
                  cr = _mm_set1_epi8(13), del = _mm_set1_epi8(0x7F), midSpan = _mm_set1_epi8(0x21),
                  high = _mm_set1_epi8(char(0xE0)), open = _mm_set1_epi8('['), close = _mm_set1_epi8(']'),
                  other = _mm_set1_epi8(char(extra));
    while (p + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p));
        const __m128i control = _mm_andnot_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr)),
            _mm_cmpeq_epi8(_mm_min_epu8(v, low), v));
        const __m128i shifted = _mm_sub_epi8(v, del);
        const __m128i mid = _mm_cmpeq_epi8(_mm_min_epu8(shifted, midSpan), shifted);
        const __m128i top = _mm_cmpeq_epi8(_mm_max_epu8(v, high), v);
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)),
                                           _mm_cmpeq_epi8(v, other));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, mid), _mm_or_si128(top, marks)));
        if (mask) return p + uint32_t(__builtin_ctz(unsigned(mask)));
        p += 16;
    }
#endif
    while (p < n) {
        const uint8_t c = t[p];
        if (kMarks.mark[c] || c == extra) return p;
        ++p;
    }
    return n;
}

// The position after the ']' closing the block that starts at p (nesting
// counted on '[' and ']', two-byte characters taken whole) in *after; false
// when the text below n has none.
inline bool FindBlockEnd(const uint8_t* t, uint32_t p, uint32_t n, uint32_t* after) {
    uint32_t depth = 0;
    while ((p = NextSpecial(t, p, n, ']')) < n) {
        const uint8_t c = t[p];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth == 0) {
                *after = p + 1;
                return true;
            }
            --depth;
        }
        p += 1 + kLead.lead[c];
    }
    return false;
}

inline bool IsDigit(uint8_t c) { return uint8_t(c - '0') <= 9; }
inline bool IsLower(uint8_t c) { return uint8_t(c - 'a') <= 25; }
inline bool IsUpper(uint8_t c) { return uint8_t(c - 'A') <= 25; }

inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Number reading; inlined into the hot readers.
inline int ReadNumber(const uint8_t* s, int32_t* value) {
    const uint8_t c = s[0];
    const bool negative = c == '-';
    if (!negative && !IsDigit(c)) return 0;
    int64_t acc = negative ? 0 : c - '0';
    int n = 1;
    while (n < 11 && IsDigit(s[n])) {
        acc = acc * 10 + (s[n] - '0');
        ++n;
    }
    if (negative) acc = -acc;
    if (acc > INT32_MAX) acc = INT32_MAX;
    if (acc < INT32_MIN) acc = INT32_MIN;
    *value = int32_t(acc);
    return n;
}

// Applies one of the eight assignment operators.
inline int32_t Apply(uint8_t op, int32_t t, int32_t v) {
    switch (op) {
    case '=': return v;
    case '+': return WrapAdd(t, v);
    case '-': return WrapSub(t, v);
    case '*': return WrapMul(t, v);
    case '/':
        if (v == 0) return t;
        if (v == -1) return WrapSub(0, t);  // INT_MIN / -1 stays INT_MIN
        return t / v;
    case '%':
        if (v == 0) return t;
        if (v == -1) return 0;
        return t % v;
    case '<': return t < v ? 1 : 0;
    default: return t > v ? 1 : 0;  // '>'
    }
}


}  // namespace script_text
