// LZSS packing and unpacking throughput on buffers shaped like the game's
// packed data, with zlib's deflate (level 6) and inflate on the same buffers as
// the reference. Throughput is counted in unpacked bytes for all four.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/lzss.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A linear congruential generator: one seed gives one sequence, so the generated data depends on
// the order and number of Next calls. Adding a draw anywhere changes everything built after it.
struct Gen {
    uint32_t s;
    uint32_t Next() {
        s = s * 1103515245u + 12345u;
        // Returns bits 16 to 30, so 0 to 32767. The low bits of such a generator repeat after
        // short periods and are dropped.
        return (s >> 16) & 0x7FFF;
    }
};

// Stores the low byte first and drops anything above 16 bits. The caller must make sure that at +
// 1 lies within the buffer.
void Put16(Bytes* b, size_t at, uint32_t v) {
    (*b)[at] = uint8_t(v);
    (*b)[at + 1] = uint8_t(v >> 8);
}
void Put32(Bytes* b, size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// 56 x 64 cells of 22 bytes: terrain by a carved maze, a few flags and values.
void FillGrid(Bytes* b, size_t at, Gen* g) {
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 56; x++) {
            // Cells lie row by row: x=1, y=1 is cell 57, 1254 bytes past at. Bytes of a cell that
            // are not written below keep the buffer's zeros.
            size_t c = at + size_t(y * 56 + x) * 22;
            bool border = x == 0 || y == 0 || x == 55 || y == 63;
            // The random draw happens only where neither corridor rule holds, because || stops
            // early. Reordering the terms would shift the sequence for all later cells.
            bool corridor = (x % 4 == 2) || (y % 6 == 3) || g->Next() % 9 == 0;
            uint8_t terrain = border ? 1 : corridor ? 0 : 1;
            (*b)[c] = terrain;
            (*b)[c + 1] = uint8_t(g->Next() % 3 == 0 ? g->Next() % 16 : 0);  // trap / item kind
            Put16(b, c + 2, terrain ? 0 : g->Next() % 200);               // nutrient
            Put16(b, c + 4, terrain ? 300 : 0);                           // wall strength
            (*b)[c + 8] = uint8_t(terrain ? 0 : g->Next() % 4);          // mana level
            Put32(b, c + 12, g->Next() % 40 == 0 ? g->Next() : 0);       // occupant
        }
    }
}

// Actor records of 76 bytes; the first `live` are in use, the rest zero.
void FillActors(Bytes* b, size_t at, int live, Gen* g) {
    for (int i = 0; i < live; i++) {
        size_t a = at + size_t(i) * 76;
        (*b)[a] = 1;
        (*b)[a + 1] = uint8_t(2 + g->Next() % 20);  // kind
        Put16(b, a + 4, g->Next() % 896);           // x
        Put16(b, a + 6, g->Next() % 1024);          // y
        Put16(b, a + 8, 50 + g->Next() % 400);      // hp
        Put16(b, a + 10, 50 + g->Next() % 400);     // hp cap
        Put32(b, a + 16, g->Next() << 8);           // a float-ish field
        (*b)[a + 24] = uint8_t(g->Next() % 8);      // direction
        Put16(b, a + 40, uint32_t(i));
    }
}

// Invader rows and their program texts, the rest of the block zero.
void FillHumans(Bytes* b, size_t at, size_t size, Gen* g) {
    static const char* kLines[] = {
        "A 0 1 2\r\n", "M 3 4\r\n", "R 10\r\n", "G 1 20 30\r\n", "D \"attack\"\r\n",
        "S 5\r\n", "*loop\r\n", "C v0=v0+1\r\n", "if v0>10 goto *end\r\n", "goto *loop\r\n",
    };
    for (int i = 0; i < 300; i++) {
        size_t h = at + size_t(i) * 16;
        Put16(b, h, 12 + g->Next() % 12);
        Put16(b, h + 2, 1 + g->Next() % 99);
        // The steps of 30 with 0 to 29 added keep the values rising from row to row: row 2 gets 60
        // to 89, row 3 gets 90 to 119.
        Put16(b, h + 4, uint32_t(i * 30 + g->Next() % 30));
    }
    size_t p = at + 300 * 16;
    // The 40 slots of 4096 bytes follow 4800 bytes of rows and end at 168640, well inside the
    // 407112 bytes both callers pass.
    for (int slot = 0; slot < 40 && p < at + size; slot++) {
        size_t slotEnd = p + 4096;
        // A text is 800 to 2799 bytes long, so it ends before its slot does.
        size_t textEnd = p + 800 + g->Next() % 2000;
        while (p < textEnd && p < at + size) {
            const char* line = kLines[g->Next() % 10];
            // The last line may be cut off at textEnd, so a slot's text need not end with a line
            // break.
            for (size_t k = 0; line[k] && p < textEnd; k++) (*b)[p++] = uint8_t(line[k]);
        }
        // Jumping to the slot's end leaves a run of zeros after each text.
        p = slotEnd;
    }
}

Bytes DungeonImage() {
    // The parts join without gaps: the grid at 732 takes 56 * 64 * 22 = 78848 bytes and ends at
    // 79580, where the actors start. Their 456000 bytes end at 535580, and the 407112 bytes after
    // that end at 942692.
    Bytes b(942692, 0);
    Gen g{2024};
    const char author[] = "Bench Author";
    std::memcpy(b.data(), author, sizeof author);
    Put32(&b, 128, 1234);
    const char name[] = "Crystal Halls";
    std::memcpy(b.data() + 132, name, sizeof name);
    Put16(&b, 198, 1500);
    Put32(&b, 208, 78848);
    Put32(&b, 212, 456000);
    Put32(&b, 216, 942692);
    FillGrid(&b, 732, &g);
    FillActors(&b, 79580, 220, &g);
    FillHumans(&b, 535580, 407112, &g);
    return b;
}

Bytes SaveBlock() {
    Bytes b(498216, 0);
    Gen g{77};
    Put32(&b, 0, 211);
    Put32(&b, 4, g.Next() << 16 | g.Next());
    const char name[] = "Player";
    std::memcpy(b.data() + 8, name, sizeof name);
    for (int i = 0; i < 34; i++) {  // story progress records of 20 bytes
        size_t r = 0x248 + size_t(i) * 20;
        b[r] = uint8_t(g.Next() % 4);
        Put32(&b, r + 4, g.Next() * 7);
        Put32(&b, r + 8, g.Next());
    }
    // These 88 bytes end at 0x2AA0, where the grid begins; the grid in turn ends at 0x15EA0, where
    // the next block begins.
    for (int i = 0; i < 88; i++) b[0x2A48 + size_t(i)] = uint8_t(g.Next() % 2);
    FillGrid(&b, 0x2AA0, &g);
    FillHumans(&b, 0x15EA0, 407112, &g);
    return b;
}

// A quarter incompressible bytes, a quarter text, half RGB555 sprite pixels.
Bytes Mixed() {
    Bytes b;
    Gen g{5};
    for (int i = 0; i < 256 * 1024; i++) b.push_back(uint8_t(g.Next() >> 3));
    static const char* kWords[] = {"the ", "queen ", "guards ", "her ", "dungeon ", "against ", "heroes ", "\r\n"};
    // Whole words are appended, so this part can run up to 7 bytes past 512 KiB.
    while (b.size() < 512 * 1024) {
        const char* w = kWords[g.Next() % 8];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    // The size is tested once per row of 512 bytes, so the last row may overshoot; the resize
    // below trims it to exactly 1 MiB.
    for (int y = 0; b.size() < 1024 * 1024; y++) {
        for (int x = 0; x < 256; x++) {
            bool transparent = ((x / 32 + y / 32) % 3) == 0;
            // Red follows x, green follows y, and the lowest two bits of blue are noise. For x=40,
            // y=16 and a draw of 1 this gives 5 << 10 | 2 << 5 | 1 = 0x1441, stored as 0x41, 0x14.
            // Transparent pixels draw no number.
            uint32_t px = transparent ? 0x7C1F : (uint32_t(x / 8) << 10) | (uint32_t(y / 8 % 32) << 5) | (g.Next() % 4);
            b.push_back(uint8_t(px));
            b.push_back(uint8_t(px >> 8));
        }
    }
    b.resize(1024 * 1024);
    return b;
}

const Bytes& Data(int which) {
    // All three buffers are built on the first call and then shared, so the benchmarks fetch them
    // before their timed loops. Their order must match kNames.
    static const Bytes d[3] = {DungeonImage(), SaveBlock(), Mixed()};
    return d[which];
}

const char* kNames[3] = {"dungeon_image", "save_block", "mixed"};

void LzssEncodeBench(benchmark::State& state) {
    const Bytes& src = Data(int(state.range(0)));
    // The packed size is not known beforehand, so the output gets room for the worst case.
    Bytes out(LzssWorstCase(src.size()));
    uint32_t packed = 0;
    for (auto _ : state) {
        packed = LzssEncode(uint32_t(src.size()), src.data(), out.data());
        benchmark::DoNotOptimize(packed);
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    // Packed size over unpacked size: 0.25 means packed to a quarter, so smaller is better.
    state.counters["ratio"] = double(packed) / double(src.size());
}

void LzssDecodeBench(benchmark::State& state) {
    const Bytes& src = Data(int(state.range(0)));
    Bytes packed(LzssWorstCase(src.size()));
    // Packing happens once, outside the timing; shrinking the vector keeps the packed bytes and
    // makes its size the input length for the decoder.
    packed.resize(LzssEncode(uint32_t(src.size()), src.data(), packed.data()));
    Bytes out(src.size());
    for (auto _ : state) {
        int64_t n = LzssDecode(uint32_t(packed.size()), packed.data(), out.data(), uint32_t(out.size()));
        benchmark::DoNotOptimize(n);
        if (n != int64_t(src.size())) state.SkipWithError("wrong size");
    }
    // Comparing the contents after the loop keeps its cost out of the timing; it checks the output
    // of the last pass.
    if (out != src) state.SkipWithError("wrong bytes");
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

void DeflateBench(benchmark::State& state) {
    const Bytes& src = Data(int(state.range(0)));
    Bytes out(compressBound(uLong(src.size())));
    uLongf packed = 0;
    for (auto _ : state) {
        // compress2 reads the capacity from packed and writes the packed length back, so it must
        // be set again before each call.
        packed = uLongf(out.size());
        if (compress2(out.data(), &packed, src.data(), uLong(src.size()), 6) != Z_OK) state.SkipWithError("deflate");
        benchmark::DoNotOptimize(packed);
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
    state.counters["ratio"] = double(packed) / double(src.size());
}

void InflateBench(benchmark::State& state) {
    const Bytes& src = Data(int(state.range(0)));
    Bytes packed(compressBound(uLong(src.size())));
    uLongf packedLen = uLongf(packed.size());
    compress2(packed.data(), &packedLen, src.data(), uLong(src.size()), 6);
    Bytes out(src.size());
    for (auto _ : state) {
        // Like compress2, uncompress takes the capacity in n and returns the length there.
        uLongf n = uLongf(out.size());
        if (uncompress(out.data(), &n, packed.data(), packedLen) != Z_OK || n != src.size())
            state.SkipWithError("inflate");
        benchmark::DoNotOptimize(n);
    }
    if (out != src) state.SkipWithError("wrong bytes");
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

}  // namespace

// The range gives the arguments 0, 1 and 2, which index both Data and kNames; a fourth buffer
// needs all three places changed.
BENCHMARK(LzssEncodeBench)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(DeflateBench)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(LzssDecodeBench)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateBench)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
