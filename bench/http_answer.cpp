// The readers of the web service's answers: a full download list (320
// entries with Japanese names, converted to Shift-JIS) arriving in 10240-byte
// chunks, a 1 MiB dungeon file, and the day answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/memory.h"
#include "online/http_answer.h"

namespace {

// Receive hands out the string piece by piece, with at as the read position. The string is only
// borrowed, so it must outlive the struct.
struct Chunks {
    const std::string* bytes;
    size_t at = 0;
    static int32_t Receive(void* user, uint8_t* buffer, int32_t capacity) {
        Chunks* c = static_cast<Chunks*>(user);
        // Clamping to what remains makes the last chunk short; after that n is 0 and at stays at
        // the end.
        const size_t n = std::min(size_t(capacity), c->bytes->size() - c->at);
        std::memcpy(buffer, c->bytes->data() + c->at, n);
        c->at += n;
        return int32_t(n);
    }
};

std::string Answer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nServer: bench\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

void BM_DownloadList(benchmark::State& state) {
    std::string body;
    // The name holds two characters of three UTF-8 bytes each. The check below compares with this
    // UTF-8 length, not with the converted one.
    for (int i = 0; i < 320; ++i)
        body += "2026/12/19," + std::to_string(i * 7) + ",\xe8\xbf\xb7\xe5\xae\xae_" + std::to_string(i) + ".dg,112289,";
    const std::string answer = Answer(body);
    CMemBuffer out;
    for (auto _ : state) {
        // A fresh Chunks each pass starts again at byte 0; a reused one would have nothing left to
        // deliver.
        Chunks c{&answer};
        if (ReadBodyAnswer(out, 1, Chunks::Receive, &c) != int32_t(body.size())) state.SkipWithError("list not read");
        benchmark::DoNotOptimize(out.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer.size()));
}
BENCHMARK(BM_DownloadList);

void BM_DungeonFile(benchmark::State& state) {
    std::string body(1 << 20, '\0');
    // 131 is odd, so every run of 256 bytes holds each byte value once, zeros included. A reader
    // that took a zero byte for the end would fail the size check.
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 131);
    const std::string answer = Answer(body);
    CMemBuffer out;
    for (auto _ : state) {
        Chunks c{&answer};
        if (ReadBodyAnswer(out, 0, Chunks::Receive, &c) != int32_t(body.size())) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(out.data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer.size()));
}
BENCHMARK(BM_DungeonFile);

void BM_DayAnswer(benchmark::State& state) {
    const std::string answer = Answer("#DAY=20261219#TIME=123456");
    for (auto _ : state) {
        ServerDayTime day;
        if (ParseServerDay(reinterpret_cast<const uint8_t*>(answer.data()), uint32_t(answer.size()), &day) != 0)
            state.SkipWithError("day not read");
        benchmark::DoNotOptimize(day);
    }
}
BENCHMARK(BM_DayAnswer);

}  // namespace

BENCHMARK_MAIN();
