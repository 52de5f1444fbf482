// The two passes that prepare a program text for execution.
#include <cstring>

#include "script/script_engine.h"

// Pass 1: TAB, LF and CR become blanks; "//" blanks everything to the end of
// its line (two-byte characters as a whole). Quoted texts are not special.
void CScriptEngine::StripComments() {
    ForgetRuns();
    uint8_t* t = text;
    const int32_t n = textLength;
    int32_t i = 0;
    while (i < n) {
        const uint8_t c = t[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            t[i++] = ' ';
            continue;
        }
        if (c != '/' || i + 1 >= n || t[i + 1] != '/') {
            ++i;
            continue;
        }
        t[i++] = ' ';
        t[i++] = ' ';
        while (i < n) {
            const uint8_t d = t[i];
            t[i++] = ' ';
            if (d == '\n') break;
            if (d == '\r') {
                if (i < n && t[i] == '\n') t[i++] = ' ';
                break;
            }
            if (IsScriptLeadByte(d) && i < n) t[i++] = ' ';
        }
    }
    readPos = 0;
}

// Pass 2: a capital letter keeps everything up to and including its next ';';
// a blank starts a run of blanks and ';' that is cut out; other bytes stay.
// One forward pass with a separate write index, so the cost is linear.
void CScriptEngine::CompactProgram() {
    ForgetRuns();
    uint8_t* t = text;
    const int32_t n = textLength > 0 ? textLength : 0;
    int32_t r = 0;
    int32_t w = 0;
    while (r < n) {
        const uint8_t c = t[r];
        if (c >= 'A' && c <= 'Z') {
            const void* semi = std::memchr(t + r, ';', size_t(n - r));
            const int32_t end = semi ? int32_t(static_cast<const uint8_t*>(semi) - t) + 1 : n;
            if (w != r) std::memmove(t + w, t + r, size_t(end - r));
            w += end - r;
            r = end;
            continue;
        }
        if (c == ' ') {
            int32_t q = r;
            while (q < n && (t[q] == ' ' || t[q] == ';')) ++q;
            if (q >= n) break;
            r = q;
            continue;
        }
        t[w++] = t[r++];
    }
    textLength = w;
    t[w] = 0;
    readPos = 0;
}
