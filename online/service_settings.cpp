// The service settings file "online.txt" (see service_settings.h).
#include "online/service_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "online/http.h"
#include "platform/files.h"

// Turns the text of "online.txt" into gServiceSettings and from that builds gServiceHost, the
// string that request addresses start with. LoadServiceSettings finds and reads the file;
// ParseServiceSettings then sets the defaults, passes the text to ApplyLine line by line and ends
// with FillServiceHost. Each key has its own check of the value, so a partly damaged file still
// gives usable settings. When a key appears twice, the last valid line wins.
ServiceSettings gServiceSettings;

namespace {

constexpr uint32_t kMaxFileBytes = 16 * 1024;

void SetDefaults(ServiceSettings* s) {
    // The zeroing also makes path an empty string, which is the default of no prefix.
    std::memset(s, 0, sizeof *s);
    std::strcpy(s->host, "127.0.0.1");
    s->port = 8470;
    for (int i = 0; i < 9; ++i) s->check[i] = kDefaultRankingCheck[i];
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A host name or dotted address: letters, digits, '.', '-' and '_'.
bool ValidHost(const char* v) {
    if (!*v) return false;
    for (const char* p = v; *p; ++p) {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_'))
            return false;
    }
    return true;
}

// Empty, or '/' followed by printable ASCII other than space, '?' and '#'.
bool ValidPath(const char* v) {
    if (!*v) return true;
    if (*v != '/') return false;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(v); *p; ++p)
        if (*p <= ' ' || *p >= 0x7F || *p == '?' || *p == '#') return false;
    return true;
}

// A whole decimal integer within [low, high].
bool ParseInteger(const char* v, int64_t low, int64_t high, int64_t* out) {
    const char* p = v;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Tested after each digit, so value stays far from overflowing 64 bits. 2147483648 still
        // passes here, and the range test below decides about it.
        if (value > 0x7FFFFFFFll + 1) return false;
    }
    // Something left over, as in "80x", makes the whole value invalid; blanks at the end must
    // already be trimmed.
    if (*p) return false;
    if (negative) value = -value;
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

// Nine integers separated by blanks, each within the 32-bit range, M not 0.
bool ParseCheck(char* v, int64_t (&out)[9]) {
    // The numbers gather here first, so a bad or missing one leaves the caller's nine untouched
    // instead of half replaced.
    int64_t values[9];
    int count = 0;
    char* p = v;
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        // The word is ended in place for ParseInteger. The saved character must go back, or the
        // outer loop would take the zero for the end of the text.
        const char saved = *p;
        *p = 0;
        // The count is tested first, so a tenth number fails without being written past the array.
        const bool ok = count < 9 && ParseInteger(start, -0x7FFFFFFFll, 0x7FFFFFFFll, &values[count]);
        *p = saved;
        if (!ok) return false;
        ++count;
    }
    // The last value is the divisor of the remainder in the check, so zero cannot be allowed.
    if (count != 9 || values[8] == 0) return false;
    for (int i = 0; i < 9; ++i) out[i] = values[i];
    return true;
}

// One "key=value" line (blanks around both trimmed); a bad value leaves the setting as it was.
void ApplyLine(char* line) {
    while (IsSpace(*line)) ++line;
    // '#' counts only at the start of a line: in "port=80 # web" the value is "80 # web", which
    // ParseInteger turns down.
    if (!*line || *line == '#') return;
    char* eq = std::strchr(line, '=');
    if (!eq) return;
    // For "port = 80" the key's end moves back to just after "port". Without blanks the zero
    // overwrites the '=' itself, which does no harm as the value starts after it.
    char* keyEnd = eq;
    while (keyEnd > line && IsSpace(keyEnd[-1])) --keyEnd;
    *keyEnd = 0;
    char* value = eq + 1;
    while (IsSpace(*value)) ++value;
    char* valueEnd = value + std::strlen(value);
    while (valueEnd > value && IsSpace(valueEnd[-1])) --valueEnd;
    *valueEnd = 0;

    ServiceSettings& s = gServiceSettings;
    if (std::strcmp(line, "host") == 0) {
        // The strict comparison leaves room for the terminator: at most 127 characters fit.
        if (ValidHost(value) && std::strlen(value) < sizeof s.host) std::strcpy(s.host, value);
    } else if (std::strcmp(line, "port") == 0) {
        int64_t port;
        if (ParseInteger(value, 1, 65535, &port)) s.port = uint16_t(port);
    } else if (std::strcmp(line, "path") == 0) {
        if (ValidPath(value) && std::strlen(value) < sizeof s.path) std::strcpy(s.path, value);
    } else if (std::strcmp(line, "check") == 0) {
        ParseCheck(value, s.check);
    }
}

void FillServiceHost() {
    const ServiceSettings& s = gServiceSettings;
    if (s.port == 80)
        snprintf(gServiceHost, sizeof gServiceHost, "%s%s", s.host, s.path);
    else
        snprintf(gServiceHost, sizeof gServiceHost, "%s:%u%s", s.host, unsigned(s.port), s.path);
}

// The program's folder with its separator: gExeDir once the entry has set it,
// else the folder of the program's file name.
void ProgramFolder(char* out, size_t size) {
    if (gExeDir[0]) {
        snprintf(out, size, "%s", gExeDir);
        return;
    }
    if (PlatProgramPath(out, size) < 0) {
        out[0] = 0;
        return;
    }
    StripFileName(out);
}

}  // namespace

void ParseServiceSettings(const char* text) {
    SetDefaults(&gServiceSettings);
    const char* p = text ? text : "";
    char line[512];
    while (*p) {
        const char* end = std::strchr(p, '\n');
        const size_t len = end ? size_t(end - p) : std::strlen(p);
        if (len < sizeof line) {  // longer lines hold no valid setting
            std::memcpy(line, p, len);
            line[len] = 0;
            ApplyLine(line);
        }
        // A line too long for the buffer is stepped over whole here, so its tail is not taken for
        // a line of its own.
        p += len;
        if (*p == '\n') ++p;
    }
    FillServiceHost();
}

void LoadServiceSettings() {
    char path[4096 + 64];
    ProgramFolder(path, sizeof path);
    const size_t folderLen = std::strlen(path);
    snprintf(path + folderLen, sizeof path - folderLen, "online.txt");

    CWinFile file;
    if (file.Open(path, CWinFile::kRead) != 0) {  // no file: the defaults
        ParseServiceSettings("");
        return;
    }
    uint32_t size = file.Size();
    // A longer file is cut at 16384 bytes, and settings beyond that are not seen.
    if (size > kMaxFileBytes) size = kMaxFileBytes;
    char text[kMaxFileBytes + 1];
    // A failed read counts as an empty text, which gives the defaults.
    if (size > 0 && !file.Read(text, size)) size = 0;
    text[size] = 0;
    file.Close();
    ParseServiceSettings(text);
}
