// The ranking reply's reading on arbitrary texts: it stays inside the text
// and the table, every row it reads is numbered in order with a terminated
// name, and the own rank is one a reply can give.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "online/ranking.h"
#include "online/reply_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text exactly as large as the input and its NUL, so that a read past
    // its end is caught.
    std::unique_ptr<char[]> text(new char[size + 1]);
    if (size) std::memcpy(text.get(), data, size);
    text[size] = 0;
    static RankingRow rows[kRankingRowCapacity + 1];
    std::memset(&rows[kRankingRowCapacity], 0x5A, sizeof rows[0]);  // one row past the table, watched
    int32_t own = -7;
    const int32_t count = ParseRankingReply(text.get(), rows, kRankingRowCapacity, &own);
    const char* body = FindRankingBody(text.get());
    if (count == -1) {
        if (body) abort();
        if (own != -7) abort();  // no body: the rank is left alone
        return 0;
    }
    if (!body || count < 0 || count > kRankingRowCapacity) abort();
    const int32_t pairs = CountFieldSeparators(body) / 2;
    if (count != (pairs < kRankingRowCapacity ? pairs : kRankingRowCapacity)) abort();
    if (own < 1 || own > 999) abort();
    for (int32_t i = 0; i < kRankingRowCapacity; ++i) {
        if (std::memchr(rows[i].name, 0, sizeof rows[i].name) == nullptr) abort();
        if (i < count && rows[i].rank != i + 1) abort();
        if (i >= count && (rows[i].rank != 0 || rows[i].score != 0 || rows[i].name[0] != 0)) abort();
    }
    for (size_t b = 0; b < sizeof rows[0]; ++b)
        if (reinterpret_cast<const uint8_t*>(&rows[kRankingRowCapacity])[b] != 0x5A) abort();
    return 0;
}
