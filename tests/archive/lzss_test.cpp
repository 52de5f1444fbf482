// The LZSS codec: golden streams, decoding of hand-made and random streams
// against a plain ring decoder, round trips, longest-match search, bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/lzss.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& src) {
    Bytes out(LzssWorstCase(src.size()) + 16, 0xEE);
    uint32_t n = LzssEncode(uint32_t(src.size()), src.data(), out.data());
    // Nothing is written past the packed length.
    for (size_t i = n; i < out.size(); i++) EXPECT_EQ(out[i], 0xEE) << "byte " << i << " after the stream";
    out.resize(n);
    return out;
}

// Decodes with a guard zone after the capacity that must stay untouched.
int64_t Decode(const Bytes& packed, uint32_t capacity, Bytes* out) {
    Bytes buf(size_t(capacity) + 64, 0xA5);
    int64_t n = LzssDecode(uint32_t(packed.size()), packed.data(), buf.data(), capacity);
    for (size_t i = capacity; i < buf.size(); i++) EXPECT_EQ(buf[i], 0xA5) << "written past the capacity at " << i;
    buf.resize(n < 0 ? capacity : size_t(n));
    *out = buf;
    return n;
}

// The unpacking as the format describes it, with a 4,096-byte ring of zeros
// and the first write at 4078; -1 when the output would pass capacity.
int64_t RingDecode(const Bytes& in, uint32_t capacity, Bytes* out) {
    uint8_t ring[4096] = {};
    uint32_t r = 4078;
    uint32_t flags = 0;
    size_t i = 0;
    out->clear();
    for (;;) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (i == in.size()) break;
            flags = in[i++] | 0xFF00;
        }
        if (flags & 1) {
            if (i == in.size()) break;
            if (out->size() == capacity) return -1;
            uint8_t c = in[i++];
            out->push_back(c);
            ring[r] = c;
            r = (r + 1) & 4095;
        } else {
            if (i == in.size()) break;
            uint32_t b0 = in[i++];
            if (i == in.size()) break;
            uint32_t b1 = in[i++];
            uint32_t p = b0 | ((b1 & 0xF0) << 4);
            uint32_t len = (b1 & 0x0F) + 3;
            for (uint32_t k = 0; k < len; k++) {
                if (out->size() == capacity) return -1;
                uint8_t c = ring[(p + k) & 4095];
                out->push_back(c);
                ring[r] = c;
                r = (r + 1) & 4095;
            }
        }
    }
    return int64_t(out->size());
}

// Deterministic test data (a small LCG, independent of the game's generator).
struct Gen {
    uint32_t s;
    uint8_t Next() {
        s = s * 1103515245u + 12345u;
        return uint8_t(s >> 16);
    }
};

enum class Shape { kZeros, kRandom, kText, kRingPeriod, kRuns, kFewSymbols };

Bytes Make(Shape shape, size_t n, uint32_t seed = 1) {
    Bytes b(n);
    Gen g{seed};
    static const char kWords[][8] = {"dungeon", "queen", "trap", "ghost", "hero", "wall", " ", "\n"};
    size_t i = 0;
    switch (shape) {
        case Shape::kZeros:
            break;
        case Shape::kRandom:
            for (auto& c : b) c = g.Next();
            break;
        case Shape::kText:
            while (i < n) {
                const char* w = kWords[g.Next() % 8];
                for (size_t k = 0; w[k] && i < n; k++) b[i++] = uint8_t(w[k]);
            }
            break;
        case Shape::kRingPeriod:  // repeats exactly at the ring size: matches at distance 4096
            for (; i < n; i++) b[i] = i < 4096 ? g.Next() : b[i - 4096];
            break;
        case Shape::kRuns:
            while (i < n) {
                uint8_t c = g.Next();
                size_t run = 1 + g.Next() % 40;
                for (size_t k = 0; k < run && i < n; k++) b[i++] = c;
            }
            break;
        case Shape::kFewSymbols:
            for (auto& c : b) c = uint8_t('a' + g.Next() % 3);
            break;
    }
    return b;
}

const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::kZeros: return "zeros";
        case Shape::kRandom: return "random";
        case Shape::kText: return "text";
        case Shape::kRingPeriod: return "ring-period";
        case Shape::kRuns: return "runs";
        case Shape::kFewSymbols: return "few-symbols";
    }
    return "?";
}

}  // namespace

// ---- Golden streams ----

TEST(LzssEncode, EmptySourceGivesZeroAndWritesNothing) {
    uint8_t out[8];
    std::memset(out, 0xEE, sizeof out);
    uint8_t src[1] = {0x41};
    EXPECT_EQ(LzssEncode(0, src, out), 0u);
    for (uint8_t c : out) EXPECT_EQ(c, 0xEE);
}

TEST(LzssEncode, GoldenStreams) {
    struct Case {
        const char* name;
        Bytes src;
        Bytes packed;
    } cases[] = {
        // One flag byte with bits 0 to 2 set, then three literals.
        {"abc", {'a', 'b', 'c'}, {0x07, 0x61, 0x62, 0x63}},
        // The zero ring matches at once: position 4060 (the last of the first
        // eighteen inserted), then the newest equal node each time; the last
        // reference is cut to the 10 bytes left.
        {"100 zeros", Bytes(100, 0),
         {0x00, 0xDC, 0xFF, 0xFF, 0xFF, 0x11, 0x0F, 0x23, 0x0F, 0x35, 0x0F, 0x47, 0x07}},
        // Two bytes are never a reference.
        {"two zeros", Bytes(2, 0), {0x03, 0x00, 0x00}},
        // A group of eight literals is flushed whole; the ninth starts a new group.
        {"nine literals", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}},
        // "abcabcabc": three literals, then a reference to 4078 that overlaps itself.
        {"abcabcabc", {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}, {0x07, 'a', 'b', 'c', 0xEE, 0xF3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.src), c.packed);
        Bytes back;
        EXPECT_EQ(Decode(c.packed, uint32_t(c.src.size()), &back), int64_t(c.src.size()));
        EXPECT_EQ(back, c.src);
    }
}

// ---- Decoding ----

TEST(LzssDecode, HandMadeStreams) {
    struct Case {
        const char* name;
        Bytes packed;
        std::string out;
    } cases[] = {
        {"empty stream", {}, ""},
        {"literals over two groups", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}, "abcdefghi"},
        // A reference to a ring position never written reads the zero fill.
        {"reference into the zero fill", {0x00, 0x00, 0xF0}, std::string(3, '\0')},
        {"reference into the unwritten end of the ring", {0x00, 0xFA, 0xF0}, std::string(3, '\0')},
        // Byte by byte: a reference may read the bytes it is producing.
        {"overlapping run", {0x01, 'a', 0xEE, 0xF2}, "aaaaaa"},
        {"overlapping pattern", {0x03, 'a', 'b', 0xEE, 0xF3}, "abababab"},
        // Starts in the zero fill and runs into the first output bytes.
        {"reference across the start of the output", {0x03, 'x', 'y', 0xEC, 0xF3}, std::string("xy\0\0xy\0\0", 8)},
        // Input ending right after a flag byte or after the first byte of a reference.
        {"ends after a flag byte", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x00}, "abcdefgh"},
        {"ends after the first byte of a reference", {0x01, 'a', 0xEE}, "a"},
        {"ends inside the second reference", {0x01, 'a', 0xEE, 0xF0, 0x00}, "aaaa"},
        {"ends after a literal flag", {0xFF}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        int64_t n = Decode(c.packed, 64, &out);
        EXPECT_EQ(n, int64_t(c.out.size()));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.out);
        Bytes ring;
        EXPECT_EQ(RingDecode(c.packed, 64, &ring), n);
        EXPECT_EQ(ring, out);
    }
}

TEST(LzssDecode, CapacityIsNeverPassed) {
    const Bytes src = Make(Shape::kText, 3000, 7);
    const Bytes packed = Encode(src);
    struct Case {
        uint32_t capacity;
        int64_t result;
    } cases[] = {
        {3000, 3000}, {3001, 3000}, {2999, -1}, {1, -1}, {0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        Bytes out;
        EXPECT_EQ(Decode(packed, c.capacity, &out), c.result);
        // What fits is the start of the right output.
        size_t n = std::min<size_t>(c.capacity, src.size());
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + n, src.begin()));
    }
    // A reference passing the end, and a literal after a full output.
    Bytes out;
    EXPECT_EQ(Decode({0x01, 'a', 0xEE, 0xFF}, 10, &out), -1);
    EXPECT_EQ(out, Bytes(10, 'a'));
    EXPECT_EQ(Decode({0x03, 'a', 'b'}, 1, &out), -1);
    EXPECT_EQ(Decode({}, 0, &out), 0);
}

TEST(LzssDecode, RandomStreamsMatchTheRingDecoder) {
    Gen g{99};
    for (int round = 0; round < 400; round++) {
        size_t n = g.Next() * 40 + g.Next();
        Bytes packed(n);
        for (auto& c : packed) c = g.Next();
        // Mostly-literal and mostly-reference streams as well as uniform bytes.
        if (round % 3 == 1)
            for (size_t i = 0; i < n; i += 9) packed[i] |= 0xF0;
        if (round % 3 == 2)
            for (size_t i = 0; i < n; i += 17) packed[i] &= 0x0F;
        uint32_t capacity = (round % 4 == 0) ? uint32_t(g.Next()) * 30 : 1u << 20;
        SCOPED_TRACE(round);
        Bytes fast, ring;
        int64_t a = Decode(packed, capacity, &fast);
        int64_t b = RingDecode(packed, capacity, &ring);
        ASSERT_EQ(a, b);
        if (a >= 0) ASSERT_EQ(fast, ring);
        else ASSERT_TRUE(std::equal(fast.begin(), fast.end(), ring.begin()));
    }
}

// ---- Packing ----

TEST(LzssEncode, RoundTripsAroundRingAndMatchLimits) {
    const size_t sizes[] = {1, 2, 3, 4, 17, 18, 19, 20, 35, 36, 37, 4077, 4078, 4079, 4095, 4096, 4097, 4114, 8192, 12289};
    const Shape shapes[] = {Shape::kZeros, Shape::kRandom, Shape::kText, Shape::kRingPeriod, Shape::kRuns, Shape::kFewSymbols};
    for (Shape shape : shapes) {
        for (size_t n : sizes) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + " " + std::to_string(n));
            Bytes src = Make(shape, n, uint32_t(n));
            Bytes packed = Encode(src);
            ASSERT_GT(packed.size(), 0u);
            ASSERT_LE(packed.size(), LzssWorstCase(n));
            Bytes back;
            ASSERT_EQ(Decode(packed, uint32_t(n), &back), int64_t(n));
            ASSERT_EQ(back, src);
        }
    }
}

TEST(LzssEncode, LargeInputRoundTrips) {
    Bytes src = Make(Shape::kText, 600000, 3);
    for (size_t i = 0; i < src.size(); i += 997) src[i] = uint8_t(i);
    Bytes packed = Encode(src);
    EXPECT_LT(packed.size(), src.size() / 2);
    Bytes back;
    ASSERT_EQ(Decode(packed, uint32_t(src.size()), &back), int64_t(src.size()));
    EXPECT_EQ(back, src);
}

TEST(LzssEncode, EveryItemIsTheLongestMatchAvailable) {
    // The tree search must find the longest match (up to 18) among the window
    // of positions the encoder holds: the 4,078 bytes before the current one,
    // or before the start the eighteen zero positions 4060 .. 4077.
    const Shape shapes[] = {Shape::kText, Shape::kRuns, Shape::kFewSymbols, Shape::kRingPeriod};
    for (Shape shape : shapes) {
        SCOPED_TRACE(ShapeName(shape));
        const Bytes src = Make(shape, 9000, 5);
        const Bytes packed = Encode(src);
        // Byte at output index j, with the zero fill before index 0.
        auto at = [&](int64_t j) -> uint8_t { return j < 0 ? 0 : src[size_t(j)]; };
        size_t i = 0;
        int64_t o = 0;
        uint32_t flags = 0;
        while (o < int64_t(src.size())) {
            flags >>= 1;
            if (!(flags & 0x100)) flags = packed[i++] | 0xFF00;
            int64_t remaining = int64_t(src.size()) - o;
            int64_t best = 0;
            for (int64_t j = std::max<int64_t>(-18, o - 4078); j < o; j++) {
                int64_t m = 0;
                while (m < 18 && m < remaining && at(j + m) == src[size_t(o + m)]) m++;
                best = std::max(best, m);
            }
            if (flags & 1) {
                ASSERT_LE(best, 2) << "literal at " << o << " where a match of " << best << " was possible";
                i++;
                o++;
            } else {
                int64_t len = (packed[i + 1] & 0x0F) + 3;
                ASSERT_EQ(len, best) << "reference at " << o;
                i += 2;
                o += len;
            }
        }
        EXPECT_EQ(i, packed.size());
    }
}

TEST(LzssEncode, EqualInputsGiveEqualOutputsWhateverCameBefore) {
    // Short inputs compare against the ring's mirror right after the start;
    // whatever an earlier call left there must not change the output.
    std::vector<Bytes> inputs;
    for (size_t n = 19; n <= 60; n++) inputs.push_back(Make(Shape::kFewSymbols, n, uint32_t(n)));
    inputs.push_back(Make(Shape::kZeros, 30));
    std::vector<Bytes> first;
    for (const Bytes& in : inputs) {
        Bytes clean = Make(Shape::kZeros, 5000);
        Encode(clean);
        first.push_back(Encode(in));
    }
    const Bytes noise = Make(Shape::kRandom, 5000, 11);
    const Bytes same = Make(Shape::kFewSymbols, 5000, 12);
    for (size_t k = 0; k < inputs.size(); k++) {
        SCOPED_TRACE(inputs[k].size());
        Encode(noise);
        EXPECT_EQ(Encode(inputs[k]), first[k]);
        Encode(same);
        EXPECT_EQ(Encode(inputs[k]), first[k]);
    }
}
