// Colour helpers and recolour tables against worked numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/color.h"

namespace {

// Pins the 15-bit colour helpers to numbers worked out by hand. Channels are stored in 5 bits but
// computed as 8-bit values, the stored value times 8, and packing drops the low three bits again,
// so the expected values depend on where each truncation falls. The table tests fill a recolour
// table first and then read it by pixel value. Rgb takes 5-bit channels, while Pack555 takes 8-bit
// ones.
uint16_t Rgb(int r5, int g5, int b5) { return uint16_t(r5 << 10 | g5 << 5 | b5); }

struct FadeCase {
    int table;
    uint16_t in;
    uint16_t out;
};

class FadeTables : public ::testing::TestWithParam<FadeCase> {
protected:
    void SetUp() override { BuildFadeTables(); }
};

TEST_P(FadeTables, MapWhiteAndColours) {
    const FadeCase& c = GetParam();
    EXPECT_EQ(gFadeTables[c.table].map[c.in], c.out);
}

// Tables 0, 3 and 6 scale by 32, 128 and 224 out of 256, which is 32 * (table + 1).
INSTANTIATE_TEST_SUITE_P(
    Worked, FadeTables,
    ::testing::Values(FadeCase{3, 0x7FFF, 0x3DEF},  // 248 * 128 >> 8 = 124 -> 15
                      FadeCase{0, 0x7FFF, 0x0C63},  // 248 * 32 >> 8 = 31 -> 3
                      FadeCase{6, 0x7FFF, Rgb(27, 27, 27)},  // 248 * 224 >> 8 = 217 -> 27
                      FadeCase{3, 0x0000, 0x0000},
                      // channel 1 (8): 8 * 128 >> 8 = 4 -> 0; channel 17 (136): 68 -> 8
                      FadeCase{3, Rgb(1, 17, 31), Rgb(0, 8, 15)}));

TEST(TintTables, RedOfBlackAndWhite) {
    BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
    // (246 * 154) >> 8 = 147, (32 * 154) >> 8 = 19, (18 * 154) >> 8 = 10
    EXPECT_EQ(gTintRed.map[0], 0x4841);
    // white keeps 102/256: 248 * 102 >> 8 = 98, plus the colour's share
    EXPECT_EQ(gTintRed.map[0x7FFF], Pack555(98 + 147, 98 + 19, 98 + 10));
}

TEST(TintTables, BlendTableIsBlendPixelRgbOfEveryValue) {
    static RecolorTable t;
    BuildBlendTable(&t, 32, 48, 255, 0.4f);
    for (uint32_t v = 0; v < 32768; v += 37) ASSERT_EQ(t.map[v], BlendPixelRgb(uint16_t(v), 32, 48, 255, 0.4f)) << v;
    // The stride of 37 ends at 885 * 37 = 32745, so the last entry needs its own check.
    EXPECT_EQ(t.map[32767], BlendPixelRgb(32767, 32, 48, 255, 0.4f));
}

TEST(RecolorTableIndex, MasksBit15) {
    static RecolorTable t;
    // XOR with a constant gives every index a different value, so two equal lookups must have read
    // the same entry.
    for (uint32_t v = 0; v < 32768; ++v) t.map[v] = uint16_t(v ^ 0x1234);
    EXPECT_EQ(t[0x8000 | 0x0421], t[0x0421]);
    EXPECT_EQ(t[0xFFFF], t[0x7FFF]);
}

struct BlendCase {
    uint16_t p;
    int r, g, b, a;
    uint16_t out;
};

TEST(BlendRgb555, PerChannelTruncatedSums) {
    // a weighs the pixel and 256 - a the colour, and each product is shifted before the sum. The
    // last row depends on it: red is (80 * 200 >> 8) + (7 * 56 >> 8) = 62 + 1 = 63, channel 7,
    // while one shift of the whole sum would give 64, channel 8.
    const BlendCase cases[] = {
        {0x7FFF, 0, 0, 0, 256, 0x7FFF},           // the pixel alone
        {0x7FFF, 0, 0, 0, 0, 0x0000},             // the colour alone
        {0x0000, 255, 255, 255, 0, 0x7FFF},       // 255 packs to 31
        {0x7FFF, 0, 0, 0, 128, 0x3DEF},
        {Rgb(31, 0, 0), 0, 255, 0, 102, Pack555(98, 154, 0)},  // 255 * 154 >> 8 = 153 -> 19
        {Rgb(10, 20, 30), 7, 7, 7, 200, Pack555((80 * 200 >> 8) + (7 * 56 >> 8), (160 * 200 >> 8) + (7 * 56 >> 8),
                                               (240 * 200 >> 8) + (7 * 56 >> 8))},
    };
    for (const BlendCase& c : cases) EXPECT_EQ(BlendRgb555(c.p, c.r, c.g, c.b, c.a), c.out) << c.p << " a " << c.a;
}

TEST(BlendPixelRgb, WeightIsTruncatedTimes256) {
    // 0.4 * 256 = 102.4 -> 102; 0.999 * 256 = 255.7 -> 255
    EXPECT_EQ(BlendPixelRgb(0x7FFF, 0, 0, 0, 0.4f), BlendRgb555(0x7FFF, 0, 0, 0, 102));
    // Rounding would make the weight 256 and leave white unchanged; 255 gives 248 * 255 >> 8 =
    // 247, channel 30.
    EXPECT_EQ(BlendPixelRgb(0x7FFF, 0, 0, 0, 0.999f), BlendRgb555(0x7FFF, 0, 0, 0, 255));
}

TEST(MixRgb555, SinglePrecisionTruncation) {
    // t = 0.7: 248 * 0.7f + 0 = 173.6 -> 173 -> 21; t = 1 gives a; t = 0 gives b
    EXPECT_EQ(MixRgb555(0x7FFF, 0, 0.7f), Rgb(21, 21, 21));
    EXPECT_EQ(MixRgb555(Rgb(3, 9, 27), Rgb(30, 1, 0), 1.0f), Rgb(3, 9, 27));
    EXPECT_EQ(MixRgb555(Rgb(3, 9, 27), Rgb(30, 1, 0), 0.0f), Rgb(30, 1, 0));
    // 80 * 0.3f + 160 * 0.7f in floats, each channel its own sum
    const float t = 0.3f;
    // The nominal sum 24 + 112 = 136 is exactly 17 * 8, so a float result a hair lower would pack
    // to 16.
    const int expect = int(80.0f * t + 160.0f * (1.0f - t));
    EXPECT_EQ(MixRgb555(Rgb(10, 10, 10), Rgb(20, 20, 20), t), Pack555(expect, expect, expect));
}

TEST(MixRgb555, FloatGoldenWhereDoubleWouldDiffer) {
    // 200 * 0.32f is 63.9999986 in exact arithmetic but rounds to 64.0 in single
    // precision: channel 8, where double arithmetic would give 63 -> 7.
    EXPECT_EQ(MixRgb555(Rgb(25, 25, 25), 0, 0.32f), Rgb(8, 8, 8));
}

TEST(ScaleRgb555Percent, ClampsAt255) {
    EXPECT_EQ(ScaleRgb555Percent(0x7FFF, 150, 150, 150), 0x7FFF);
    EXPECT_EQ(ScaleRgb555Percent(0x7FFF, 50, 50, 50), 0x3DEF);
    EXPECT_EQ(ScaleRgb555Percent(Rgb(31, 10, 0), 60, 60, 60), Pack555(248 * 60 / 100, 80 * 60 / 100, 0));
    // 103 percent of 248 is 255 after the integer division, so the channel fills without the clamp
    // that 150 percent (372) needs.
    EXPECT_EQ(ScaleRgb555Percent(Rgb(31, 31, 31), 0, 100, 103), Rgb(0, 31, 31));
}

TEST(ScaleRgb555Ratio, ExactlyAndAbove255GiveFullChannel) {
    // 255 exactly: 248 * 255 / 248
    EXPECT_EQ(ScaleRgb555Ratio(Rgb(31, 0, 0), 255, 0, 0, 248, 1, 1) >> 10, 31);
    // just below: 254 -> 31 as well (packed), 247 -> 30
    EXPECT_EQ(ScaleRgb555Ratio(Rgb(31, 0, 0), 247, 0, 0, 248, 1, 1) >> 10, 30);
    // way above
    EXPECT_EQ(ScaleRgb555Ratio(Rgb(31, 31, 31), 248, 248, 248, 1, 2, 3), 0x7FFF);
    // d8 * s8 / 256 as the multiply draw uses it: 128 * 200 / 256 = 100 -> 12
    EXPECT_EQ(ScaleRgb555Ratio(Rgb(16, 0, 0), 200, 0, 0, 256, 256, 256), Rgb(12, 0, 0));
}

TEST(OffsetRgb555, ClampsBothWays) {
    // Offsets are in 8-bit units: 128 - 300 stops at 0 and 128 + 300 at 255.
    EXPECT_EQ(OffsetRgb555(Rgb(16, 16, 16), -300, 300, 0), Rgb(0, 31, 16));
    EXPECT_EQ(AddRgb555(Rgb(16, 16, 16), 8, -8, 100), Rgb(17, 15, 28));
}

}  // namespace
