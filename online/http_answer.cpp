// The answers of the web service read from byte buffers (see http_answer.h).
#include "online/http_answer.h"

#include <cstring>

#include "engine/base/memory.h"
#include "engine/base/text.h"

namespace {

// The receive work buffer of every answer.
uint8_t gAnswerWork[kHttpChunkSize];

// A decimal number at p (an optional sign, then at least one digit; the value
// held at the int32 range): true with *value and *end behind the digits.
bool ReadDecimal(const uint8_t* p, const uint8_t* limit, int64_t* value, const uint8_t** end) {
    // On failure neither *value nor *end is written, so a caller can set its own defaults
    // beforehand, as ParseBodyHead does.
    bool negative = false;
    if (p < limit && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (p >= limit || *p < '0' || *p > '9') return false;
    int64_t v = 0;
    while (p < limit && *p >= '0' && *p <= '9') {
        // Stops adding digits once v is past 0xFFFFFFFF but still steps over them, so int64_t
        // cannot overflow. For "99999999999" v stays at 9999999999 after ten digits: not exact,
        // but still beyond 32 bits, so ToInt32 clamps it and ParseBodyHead refuses it.
        if (v <= 0xFFFFFFFFll) v = v * 10 + (*p - '0');
        ++p;
    }
    *value = negative ? -v : v;
    *end = p;
    return true;
}

// Clamps instead of cutting off high bits: 9999999999 becomes 2147483647.
int32_t ToInt32(int64_t v) {
    if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
    if (v < -0x7FFFFFFFll - 1) return int32_t(-0x7FFFFFFFll - 1);
    return int32_t(v);
}

// Receives and keeps chunks until the source ends or a chunk does not fit.
void KeepRest(CMemBuffer& answer, uint32_t* kept, AnswerSource source, void* user) {
    for (;;) {
        int32_t n = source(user, gAnswerWork, kHttpChunkSize);
        if (n <= 0) return;
        // A chunk is kept whole or not at all. With a 1024-byte answer and chunks of 600 and 500
        // bytes, 1100 exceeds 1023, so the result is the first 600.
        if (!KeepAnswerChunk(answer.data, answer.size, kept, gAnswerWork, uint32_t(n))) return;
    }
}

}  // namespace

const uint8_t* FindBytes(const uint8_t* hay, size_t size, const char* needle, size_t n) {
    if (n == 0) return hay;
    // Written as i + n <= size because size - n would wrap round when the needle is longer than
    // the data; here the loop just does not run.
    for (size_t i = 0; i + n <= size; ++i)
        if (hay[i] == uint8_t(needle[0]) && std::memcmp(hay + i, needle, n) == 0) return hay + i;
    return nullptr;
}

bool KeepAnswerChunk(uint8_t* dst, uint32_t size, uint32_t* kept, const uint8_t* chunk, uint32_t n) {
    // One byte is held back for the NUL. Size 0 is tested first, since size - 1 would wrap to a
    // huge limit, and the sum is 64-bit so that it cannot wrap either.
    if (size == 0 || uint64_t(*kept) + n > uint64_t(size) - 1) return false;
    std::memcpy(dst + *kept, chunk, n);
    *kept += n;
    return true;
}

int32_t ReadRawAnswer(CMemBuffer& answer, AnswerSource source, void* user) {
    // The caller decides how much is kept by the size it allocates; without a buffer nothing is
    // received.
    if (!answer.data || answer.size == 0) return 0;
    uint32_t kept = 0;
    KeepRest(answer, &kept, source, user);
    // kept is at most size - 1, so the NUL fits.
    answer.data[kept] = 0;
    return int32_t(kept);
}

int32_t ParseBodyHead(const uint8_t* chunk, uint32_t n, HttpBodyHead* out) {
    static const char kStatus[] = "HTTP/1.1 200 OK";
    static const char kLength[] = "Content-Length: ";
    static const char kType[] = "Content-Type: ";
    const uint8_t* const limit = chunk + n;
    // The length test comes first, so memcmp does not read past a short chunk. The status line
    // must match byte for byte, version included.
    if (n < sizeof kStatus - 1 || std::memcmp(chunk, kStatus, sizeof kStatus - 1) != 0) return -1;

    const uint8_t* length = FindBytes(chunk, n, kLength, sizeof kLength - 1);
    if (!length) return -1;
    const uint8_t* p = length + sizeof kLength - 1;
    int64_t value = 0;
    const uint8_t* end = p;
    if (!ReadDecimal(p, limit, &value, &end)) value = 0;  // no digits read as 0
    // Room for the length and 256 more bytes in one block.
    if (value < 0 || value > int64_t(0xFFFFFFFFu - 256)) return -1;

    // The Content-Type line behind the Content-Length line ends the headers.
    const uint8_t* lineEnd = FindBytes(end, size_t(limit - end), "\r\n", 2);
    // The search starts behind the Content-Length line, so an answer that names Content-Type only
    // before it is refused.
    const uint8_t* from = lineEnd ? lineEnd : end;
    const uint8_t* type = FindBytes(from, size_t(limit - from), kType, sizeof kType - 1);
    if (!type) return -1;
    const uint8_t* afterType = type + sizeof kType - 1;
    const uint8_t* crlf = FindBytes(afterType, size_t(limit - afterType), "\r\n", 2);
    if (!crlf || crlf + 4 > limit) return -1;  // the empty line is part of the first chunk
    out->contentLength = uint32_t(value);
    // Skips the line end of Content-Type and the empty line, two bytes each: with crlf at offset
    // 120 the body starts at 124. It can equal n, when the first chunk holds headers alone.
    out->bodyStart = uint32_t(crlf + 4 - chunk);
    return 0;
}

// The headers have to arrive whole in the first chunk, as ParseBodyHead sees nothing later.
int32_t ReadBodyAnswer(CMemBuffer& answer, int32_t toAnsi, AnswerSource source, void* user) {
    int32_t first = source(user, gAnswerWork, kHttpChunkSize);
    if (first <= 0) return 0;
    HttpBodyHead head;
    if (ParseBodyHead(gAnswerWork, uint32_t(first), &head) != 0) return 0;
    // Cannot overflow: ParseBodyHead refuses lengths above 0xFFFFFFFF - 256. The length sizes the
    // buffer; the end of the body is where the source ends.
    if (answer.Alloc(head.contentLength + 256) != 0) return 0;

    uint32_t kept = 0;
    // What follows the headers in the first chunk opens the body. It may be 0 bytes, which are
    // kept without effect, and the rest is then received.
    if (KeepAnswerChunk(answer.data, answer.size, &kept, gAnswerWork + head.bodyStart,
                        uint32_t(first) - head.bodyStart))
        KeepRest(answer, &kept, source, user);
    answer.data[kept] = 0;
    if (!toAnsi) return int32_t(kept);

    CMemBuffer work;
    if (work.Alloc(kept + 16) != 0) return 0;
    char* text = reinterpret_cast<char*>(answer.data);
    char* converted = reinterpret_cast<char*>(work.data);
    if (Utf8ToAnsi(text, converted, work.size) != 0) return 0;
    // The converted text fits back in place, as Shift-JIS is no longer than UTF-8: a kanji takes
    // two bytes instead of three.
    std::memcpy(text, converted, std::strlen(converted) + 1);
    // This is the length before conversion, so a reader of converted text must go by the NUL.
    return int32_t(kept);
}

int32_t ParseServerDay(const uint8_t* answer, uint32_t n, ServerDayTime* out) {
    static const char kDay[] = "#DAY=";
    static const char kTime[] = "#TIME=";
    const uint8_t* const limit = answer + n;
    // Searches the whole raw answer, headers included, so the status line needs no parsing.
    const uint8_t* day = FindBytes(answer, n, kDay, sizeof kDay - 1);
    if (!day) return -1;
    int64_t dayValue = 0, timeValue = 0;
    const uint8_t* end = nullptr;
    if (!ReadDecimal(day + sizeof kDay - 1, limit, &dayValue, &end)) return -1;
    // The time is looked for behind the day's digits. "#DAY=20240105#TIME=930" gives day 20240105
    // and time 930; the reverse order fails.
    const uint8_t* time = FindBytes(end, size_t(limit - end), kTime, sizeof kTime - 1);
    if (!time) return -1;
    if (!ReadDecimal(time + sizeof kTime - 1, limit, &timeValue, &end)) return -1;
    // Both numbers are read before out is touched, so a failure leaves the caller's record as it
    // was.
    out->day = ToInt32(dayValue);
    out->time = ToInt32(timeValue);
    return 0;
}

bool RequestTargetSendable(const char* target) {
    // An empty target is refused as well. In the loop below the bytes are unsigned, so those of
    // UTF-8 characters, 0x80 and up, pass; as signed values they would fall below ' ' and be
    // refused.
    if (!target || !*target) return false;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(target); *p; ++p)
        if (*p <= ' ' || *p == 0x7F) return false;
    return true;
}
