// Rectangle operations: worked cases and a per-pixel reference over random
// rectangles and clips.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/base/geometry.h"
#include "gfx_support.h"
#include "graphics/rect.h"

using namespace gfxtest;

namespace {

constexpr int32_t W = 48, H = 40;

// Per-pixel reference of the filled forms: which pixels a rectangle covers
// (rows above 0 dropped, the checkerboard counted from the first drawn row).
void ReferenceFill(Image& img, int32_t x, int32_t y, int32_t w, int32_t h, bool halftone,
                   const std::function<uint16_t(uint16_t)>& op) {
    // Moves the top to row 0 and shortens the height by the rows lost: y = -5, h = 10 becomes y =
    // 0, h = 5. A height that ends up 0 or negative skips the loops.
    if (y < 0) {
        h += y;
        y = 0;
    }
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            // Even rows take columns 0, 2, 4 and odd rows 1, 3, 5, counted from the rectangle's
            // left edge and not the view's. In row 1, column 0 gives -1, whose low bit is set, so
            // it is skipped.
            if (halftone && ((c - (r & 1)) & 1) != 0) continue;
            const int32_t px = x + c, py = y + r;
            // No test for py below 0 is needed, since y was raised to 0 above.
            if (px >= 0 && px < img.width && py < img.height) img.At(px, py) = op(img.At(px, py));
        }
}

uint16_t BlendRef(uint16_t p, int r, int g, int b, float alpha) {
    // The last argument is the weight of the old pixel out of 256: alpha 0.35 gives 0.65 * 256 =
    // 166.4, cut to 166, and alpha 1 gives 0, the plain colour.
    return BlendRgb555(p, r, g, b, int((1.0f - alpha) * 256.0f));
}

// Pairs a drawing function with what it should do to one pixel; `halftone` tells the reference to
// apply `op` on the checkerboard alone.
struct FilledOp {
    const char* name;
    bool halftone;
    std::function<void(const SurfaceView&, int32_t, int32_t, int32_t, int32_t)> run;
    std::function<uint16_t(uint16_t)> op;
};

std::vector<FilledOp> FilledOps() {
    // Static because the lambdas below use the table after this function has returned. Each call
    // rebuilds it from the same colour and alpha, so lists made earlier stay valid.
    static RecolorTable table;
    BuildBlendTable(&table, 10, 200, 40, 0.55f);
    return {
        {"FillRect", false, [](const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h) {
             FillRect(v, x, y, w, h, 0x1234);
         }, [](uint16_t) { return uint16_t(0x1234); }},
        {"BlendRect", false, [](const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h) {
             BlendRect(v, x, y, w, h, 250, 17, 99, 0.35f);
         }, [](uint16_t p) { return BlendRef(p, 250, 17, 99, 0.35f); }},
        {"BlendRectHalftone", true, [](const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h) {
             BlendRectHalftone(v, x, y, w, h, 3, 128, 255, 0.8f);
         }, [](uint16_t p) { return BlendRef(p, 3, 128, 255, 0.8f); }},
        {"RecolorRect", false, [](const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h) {
             RecolorRect(v, x, y, w, h, table);
         }, [](uint16_t p) { return table.map[p]; }},
        {"RecolorRectHalftone", true, [](const SurfaceView& v, int32_t x, int32_t y, int32_t w, int32_t h) {
             RecolorRectHalftone(v, x, y, w, h, table);
         }, [](uint16_t p) { return table.map[p]; }},
    };
}

// The parameter is an index into FilledOps(), so a new entry in that list gets tested without
// further changes.
class FilledRects : public ::testing::TestWithParam<size_t> {};

TEST_P(FilledRects, MatchReferenceInsideTheViewAndAcrossRowZero) {
    const std::vector<FilledOp> ops = FilledOps();
    const FilledOp& f = ops[GetParam()];
    // A fixed seed per operation makes a failing trial repeatable.
    std::mt19937 rng(99 + unsigned(GetParam()));
    for (int trial = 0; trial < 500; ++trial) {
        Image img(W, H), ref(W, H);
        img.Randomize(rng);
        ref = img;
        // Inside the view, except for y, which may start above row 0.
        const int32_t x = std::uniform_int_distribution<int>(0, W)(rng);
        // Includes empty and negative widths, which must draw nothing; the upper bound keeps the
        // right edge inside the view.
        const int32_t w = std::uniform_int_distribution<int>(-2, W - x)(rng);
        const int32_t y = std::uniform_int_distribution<int>(-8, H)(rng);
        // The height is bounded from the first visible row: y = 30 allows up to 10 rows, and y =
        // -8 allows 40, which end at row 32.
        const int32_t h = std::uniform_int_distribution<int>(-2, H - std::max(y, 0))(rng);
        ReferenceFill(ref, x, y, w, h, f.halftone, f.op);
        f.run(img.View(), x, y, w, h);
        ASSERT_EQ(img.px, ref.px) << f.name << " " << x << "," << y << "," << w << "," << h;
    }
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(All, FilledRects, ::testing::Range(size_t(0), FilledOps().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return FilledOps()[i.param].name; });

TEST(ClippedRects, CutToTheClipFirst) {
    std::mt19937 rng(4);
    // The fade tables have to be built before gFadeTables[2] is used below.
    BuildFadeTables();
    for (int trial = 0; trial < 300; ++trial) {
        // Position and size add up to at most 48 by 40, so the clip itself stays inside the image.
        const ClipRect clip = Clip(std::uniform_int_distribution<int>(0, 20)(rng),
                                   std::uniform_int_distribution<int>(0, 20)(rng),
                                   std::uniform_int_distribution<int>(0, 28)(rng),
                                   std::uniform_int_distribution<int>(0, 20)(rng));
        // Unlike the clip, the rectangle may start or end beyond the image on any side; the
        // clipped forms have to cut it.
        const int32_t x = std::uniform_int_distribution<int>(-20, 60)(rng);
        const int32_t y = std::uniform_int_distribution<int>(-20, 50)(rng);
        const int32_t w = std::uniform_int_distribution<int>(-3, 50)(rng);
        const int32_t h = std::uniform_int_distribution<int>(-3, 50)(rng);
        // Reference: a pixel changes when it lies in both the rectangle and the clip.
        auto inside = [&](int32_t px, int32_t py) {
            // Right and bottom ends are exclusive, so a zero or negative width or height contains
            // no pixel.
            return px >= x && px < x + w && py >= y && py < y + h && px >= clip.x && px < clip.x + clip.width &&
                   py >= clip.y && py < clip.y + clip.height;
        };
        // Three copies of one background, one per operation, so that no result feeds into the
        // next.
        Image a(W, H), b(W, H), c(W, H);
        a.Randomize(rng);
        b = a;
        c = a;
        const Image before = a;
        FillRectClipped(a.View(), clip, x, y, w, h, 0x4321);
        BlendRectClipped(b.View(), clip, x, y, w, h, 9, 90, 190, 0.5f);
        RecolorRectClipped(c.View(), clip, x, y, w, h, gFadeTables[2]);
        for (int32_t py = 0; py < H; ++py)
            for (int32_t px = 0; px < W; ++px) {
                // At() is not const, hence the cast; the pixel is only read.
                const uint16_t p = const_cast<Image&>(before).At(px, py);
                const bool in = inside(px, py);
                ASSERT_EQ(a.At(px, py), in ? 0x4321 : p);
                ASSERT_EQ(b.At(px, py), in ? BlendRef(p, 9, 90, 190, 0.5f) : p);
                ASSERT_EQ(c.At(px, py), in ? gFadeTables[2].map[p] : p);
            }
    }
}

// Lists differing pixels row by row from the top, left to right, so expected lists must be in that
// order. Both images must have the same size.
std::vector<std::pair<int, int>> Changed(const Image& a, const Image& b) {
    std::vector<std::pair<int, int>> out;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.px[size_t(y) * a.width + x] != b.px[size_t(y) * b.width + x]) out.push_back({x, y});
    return out;
}

TEST(Halftone, OneByOneTouchesItsPixelOneByTwoOnlyTheTop) {
    Image a(4, 4, 0x7FFF), before(4, 4, 0x7FFF);
    BlendRectHalftone(a.View(), 1, 1, 1, 1, 0, 0, 0, 1.0f);
    EXPECT_EQ(Changed(a, before), (std::vector<std::pair<int, int>>{{1, 1}}));
    Image b(4, 4, 0x7FFF);
    // The second row of the checkerboard starts at column 1, which a rectangle one pixel wide does
    // not have.
    BlendRectHalftone(b.View(), 1, 1, 1, 2, 0, 0, 0, 1.0f);
    EXPECT_EQ(Changed(b, before), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(NegativeY, RowsAboveZeroAreDropped) {
    Image a(4, 12, 0), before(4, 12, 0);
    FillRect(a.View(), 0, -5, 1, 10, 1);
    EXPECT_EQ(Changed(a, before), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    Image b(4, 12, 0);
    // These end at row 0 and at row -2, both exclusive, so no visible row is left.
    FillRect(b.View(), 0, -5, 1, 5, 1);
    FillRect(b.View(), 0, -5, 1, 3, 1);
    EXPECT_TRUE(Changed(b, before).empty());
    // The checkerboard starts again at the first drawn row.
    Image c(4, 4, 0);
    // One row of four pixels remains, drawn at columns 0 and 2. If the dropped row counted, it
    // would be columns 1 and 3.
    BlendRectHalftone(c.View(), 0, -1, 4, 2, 255, 255, 255, 1.0f);
    EXPECT_EQ(Changed(c, before).size(), 2u);
    EXPECT_NE(c.At(0, 0), 0);
    EXPECT_EQ(c.At(1, 0), 0);
}

TEST(Outlines, PlainFrameAndItsOneRowCase) {
    Image a(8, 8, 0), before(8, 8, 0);
    // Covers columns 1 .. 4 and rows 2 .. 4; of its 12 pixels, (2,3) and (3,3) are inside and stay
    // unchanged.
    DrawRectOutline(a.View(), 1, 2, 4, 3, 7);
    EXPECT_EQ(Changed(a, before),
              (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4},
                                                {4, 4}}));
    // A one-row blended outline blends that row twice.
    Image b(8, 1, 0x7FFF);
    // With a height of 1 the top and bottom edges are the same row.
    BlendRectOutline(b.View(), 2, 0, 3, 1, 0, 0, 0, 0.5f);
    const uint16_t once = BlendRgb555(0x7FFF, 0, 0, 0, 128);
    EXPECT_EQ(b.At(2, 0), BlendRgb555(once, 0, 0, 0, 128));
    EXPECT_EQ(b.At(1, 0), 0x7FFF);
    // Sides of a taller blended outline once each, inside untouched.
    Image c(8, 8, 0x7FFF);
    BlendRectOutline(c.View(), 1, 1, 4, 4, 0, 0, 0, 0.5f);
    EXPECT_EQ(c.At(1, 2), once);
    EXPECT_EQ(c.At(4, 3), once);
    EXPECT_EQ(c.At(2, 2), 0x7FFF);
    // A corner belongs to a horizontal and a vertical edge but must be blended once, so the sides
    // have to leave out the top and bottom rows.
    EXPECT_EQ(c.At(1, 1), once);
    Image d(8, 8, 0);
    // A zero width or a zero height draws no edge at all.
    DrawRectOutline(d.View(), 1, 1, 0, 4, 7);
    DrawRectOutline(d.View(), 1, 1, 4, 0, 7);
    EXPECT_TRUE(Changed(d, before).empty());
}

TEST(Outlines, ClippedRectOutlineRunsAlongTheClip) {
    // DrawClippedRectOutline frames the cut rectangle; DrawRectOutlineClipped cuts the frame.
    const ClipRect clip = Clip(2, 2, 4, 4);
    Image a(10, 10, 0), b(10, 10, 0);
    // The 10 by 10 rectangle is cut to the clip first, so a complete frame appears at columns and
    // rows 2 and 5.
    DrawClippedRectOutline(a.View(), clip, 0, 0, 10, 10, 1);
    Image expect(10, 10, 0);
    DrawRectOutline(expect.View(), 2, 2, 4, 4, 1);
    EXPECT_EQ(a.px, expect.px);
    // Here the edges stay at columns and rows 0 and 9, while the clip covers 2 .. 5.
    DrawRectOutlineClipped(b.View(), clip, 0, 0, 10, 10, 1);
    EXPECT_TRUE(Changed(b, Image(10, 10, 0)).empty());  // every edge lies outside the clip
}

TEST(Outlines, EdgesOfTheFullRectangleInsideTheClip) {
    std::mt19937 rng(8);
    for (int trial = 0; trial < 400; ++trial) {
        const ClipRect clip = Clip(std::uniform_int_distribution<int>(0, 15)(rng),
                                   std::uniform_int_distribution<int>(0, 15)(rng),
                                   std::uniform_int_distribution<int>(0, 20)(rng),
                                   std::uniform_int_distribution<int>(0, 20)(rng));
        const int32_t x = std::uniform_int_distribution<int>(-5, 30)(rng);
        // x may start left of the image, but y starts at row 0 or below.
        const int32_t y = std::uniform_int_distribution<int>(0, 30)(rng);
        const int32_t w = std::uniform_int_distribution<int>(1, 25)(rng);
        const int32_t h = std::uniform_int_distribution<int>(1, 25)(rng);
        Image a(40, 40, 0), ref(40, 40, 0);
        DrawRectOutlineClipped(a.View(), clip, x, y, w, h, 5);
        // Reference: pixels of the full frame that lie inside the clip.
        for (int32_t py = y; py < y + h; ++py)
            for (int32_t px = x; px < x + w; ++px) {
                // The frame is taken from the uncut rectangle, so an edge outside the clip is
                // missing and not moved to the clip's border.
                const bool frame = py == y || py == y + h - 1 || px == x || px == x + w - 1;
                const bool in = px >= clip.x && px < clip.x + clip.width && py >= clip.y &&
                                py < clip.y + clip.height && px >= 0 && px < 40 && py < 40;
                if (frame && in) ref.At(px, py) = 5;
            }
        ASSERT_EQ(a.px, ref.px) << x << "," << y << "," << w << "," << h << " clip " << clip.x << "," << clip.y
                                << "," << clip.width << "," << clip.height;
    }
}

TEST(RecolorRect, PixelsWithBit15SetIndexTheTableWithin15Bits) {
    static RecolorTable t;
    // Entry v holds 32767 - v, so the result reveals which index was used.
    for (uint32_t v = 0; v < 32768; ++v) t.map[v] = uint16_t(32767 - v);
    Image a(2, 1, 0);
    a.At(0, 0) = 0x8001;
    a.At(1, 0) = 0xFFFF;
    RecolorRect(a.View(), 0, 0, 2, 1, t);
    // 0x8001 without bit 15 is index 1, giving 32766; 0xFFFF becomes index 32767, the last entry,
    // giving 0.
    EXPECT_EQ(a.At(0, 0), 32766);
    EXPECT_EQ(a.At(1, 0), 0);
}

}  // namespace
