// Reading a full ranking reply: the top 100 with the longest names, in
// Shift-JIS after the answer's conversion, and the conversion itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/text.h"
#include "online/ranking.h"

namespace {

// "$" then 100 rows of a score and a 72-byte name of two-byte characters
// ("あ" in the given encoding), then the own rank.
std::string FullReply(const std::string& wide) {
    std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n$";
    for (int i = 0; i < 100; ++i) {
        text += std::to_string(999999 - i) + ",";
        for (int k = 0; k < 36; ++k) text += wide;
        text += ",";
    }
    return text + "P57";
}

void BM_ParseFullReply(benchmark::State& state) {
    const std::string text = FullReply("\x82\xA0");
    std::vector<RankingRow> rows(kRankingRowCapacity);
    int32_t own = 0;
    for (auto _ : state) {
        const int32_t n = ParseRankingReply(text.c_str(), rows.data(), kRankingRowCapacity, &own);
        benchmark::DoNotOptimize(n);
        if (n != 100 || own != 57) state.SkipWithError("the reply was not read whole");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseFullReply);

void BM_ConvertFullReply(benchmark::State& state) {
    const std::string text = FullReply("\xE3\x81\x82");
    std::vector<char> out(60000);
    for (auto _ : state) {
        if (Utf8ToAnsi(text.c_str(), out.data(), uint32_t(out.size())) != 0) state.SkipWithError("not converted");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ConvertFullReply);

}  // namespace

BENCHMARK_MAIN();
