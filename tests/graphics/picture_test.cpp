// Pictures: .vh and .vha files from the encoder through the game's readers,
// the whole-picture copies and the screen-copy effects.
#include <gtest/gtest.h>

#include <random>

#include "graphics/picture.h"
#include "graphics/vh_writer.h"
#include "gfx_support.h"

using namespace gfxtest;

namespace {

// Values stop at 0x7FFF because the .vh writer clears bit 15; a pixel with that bit set would not
// compare equal after a round trip.
std::vector<uint16_t> RandomPixels(std::mt19937& rng, size_t n) {
    std::vector<uint16_t> p(n);
    std::uniform_int_distribution<int> v(0, 0x7FFF);
    for (auto& x : p) x = uint16_t(v(rng));
    return p;
}

// Encodes the pixels and hands the reader its own copy of the file; returns the reader's result, 0
// for accepted and -1 for refused.
int32_t AttachVh(CVH& pic, const std::vector<uint16_t>& px, int32_t w, int32_t h) {
    std::vector<uint8_t> file;
    EXPECT_TRUE(WriteVh(px, w, h, &file));
    return pic.AttachVh(Block(file), uint32_t(file.size()));
}

TEST(VhPicture, RoundTripUsesTheFileInPlace) {
    std::mt19937 rng(1);
    const auto px = RandomPixels(rng, 37 * 21);
    CVH pic;
    ASSERT_EQ(AttachVh(pic, px, 37, 21), 0);
    EXPECT_EQ(pic.width, 37);
    EXPECT_EQ(pic.height, 21);
    // The stride counts bytes, 37 pixels of 2 bytes each, while the view's pitch below counts
    // pixels.
    EXPECT_EQ(pic.stride, 74u);
    SurfaceView v;
    pic.GetView(v);
    EXPECT_EQ(v.pitch, 37);
    EXPECT_EQ(v.height, 21);
    EXPECT_EQ(v.stride, 74);
    EXPECT_EQ(std::vector<uint16_t>(pic.pixels, pic.pixels + px.size()), px);
}

TEST(VhPicture, WriterClearsBit15) {
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteVh({0xFFFF, 0x8001}, 2, 1, &file));
    CVH pic;
    ASSERT_EQ(pic.AttachVh(Block(file), uint32_t(file.size())), 0);
    EXPECT_EQ(pic.pixels[0], 0x7FFF);
    EXPECT_EQ(pic.pixels[1], 0x0001);
}

TEST(VhPicture, ImagesWhoseHeaderExceedsTheirSizeAreRefused) {
    std::mt19937 rng(2);
    CVH pic;
    ASSERT_EQ(AttachVh(pic, RandomPixels(rng, 6), 3, 2), 0);
    // Comparing this pointer at the end shows that the refused files did not replace the picture's
    // pixels.
    const uint16_t* old = pic.pixels;
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteVh(RandomPixels(rng, 100), 10, 10, &file));
    // One byte short of what a 10 by 10 header asks for.
    std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    EXPECT_EQ(pic.AttachVh(Block(cut), uint32_t(cut.size())), -1);
    std::vector<uint8_t> tiny(file.begin(), file.begin() + 6);
    EXPECT_EQ(pic.AttachVh(Block(tiny), uint32_t(tiny.size())), -1);
    // A null image of size 0 is no error: the call returns 0 and the current picture stays.
    EXPECT_EQ(pic.AttachVh(nullptr, 0), 0);
    EXPECT_EQ(pic.pixels, old);
    EXPECT_EQ(pic.width, 3);
}

TEST(VhPicture, CopiesOfAPictureNotTheFrameSizeStayInsideTheFrame) {
    std::mt19937 rng(3);
    // Larger than the frame both ways, smaller both ways, one row too tall, and empty.
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{100, 30}, std::pair{960, 541}, std::pair{0, 0}}) {
        CVH pic;
        const auto px = RandomPixels(rng, size_t(w) * h);
        ASSERT_EQ(AttachVh(pic, px, w, h), 0);
        // The frame with a guard row after it.
        Image frame(960, 541, 0x1234);
        SurfaceView v = frame.View();
        // The view ends at row 539 while the buffer has a row 540, so a copy that runs one row too
        // far changes the guard instead of foreign memory.
        v.height = 540;
        pic.CopyTo(v);
        pic.BlitToView(v);
        for (int32_t x = 0; x < 960; ++x) ASSERT_EQ(frame.At(x, 540), 0x1234);
        // Just the overlap is compared; for the 1000 by 600 picture that is its top left 960 by
        // 540 part, read with the picture's own row length.
        for (int32_t y = 0; y < std::min(h, 540); ++y)
            for (int32_t x = 0; x < std::min(w, 960); ++x) ASSERT_EQ(frame.At(x, y), px[size_t(y) * w + x]);
        // Applies to the 100 by 30 picture: column 100 keeps the fill value, so the copies do not
        // clear the rest of the frame.
        if (w < 960 && h > 0) {
            EXPECT_EQ(frame.At(w, 0), 0x1234);
        }
        // And back into the picture: never past its own pixels.
        pic.CopyFrom(v);
    }
}

TEST(WorkPicture, CreateCopyFromAndCopyToRestoreTheFrame) {
    std::mt19937 rng(4);
    CVH pic;
    // The arguments are not the size: Create(1, 1) still gives a 960 by 540 picture.
    ASSERT_EQ(pic.Create(1, 1), 0);
    EXPECT_EQ(pic.width, 960);
    EXPECT_EQ(pic.height, 540);
    EXPECT_EQ(pic.stride, 1920u);
    Image frame(960, 540);
    frame.Randomize(rng);
    const Image saved = frame;
    pic.CopyFrom(frame.View());
    // Overwrites the frame, so the comparison below can succeed only if CopyTo really brings the
    // saved pixels back.
    frame.Randomize(rng);
    pic.CopyTo(frame.View());
    EXPECT_EQ(frame.px, saved.px);
    pic.Clear();
    EXPECT_EQ(pic.pixels[0], 0);
    EXPECT_EQ(pic.pixels[960 * 540 - 1], 0);
}

TEST(WorkPicture, BlitClippedCopiesExactlyTheClipRectangle) {
    std::mt19937 rng(5);
    CVH pic;
    ASSERT_EQ(pic.Create(0, 0), 0);
    Image src(960, 540);
    src.Randomize(rng);
    pic.CopyFrom(src.View());
    Image dst(960, 540, 0);
    pic.BlitClipped(dst.View(), Clip(100, 50, 200, 100));
    for (int32_t y = 0; y < 540; ++y)
        for (int32_t x = 0; x < 960; ++x) {
            // The clip covers x 100 .. 299 and y 50 .. 149; its right and bottom ends are
            // exclusive. Pixels keep their position, they are not moved to the clip's corner.
            const bool in = x >= 100 && x < 300 && y >= 50 && y < 150;
            ASSERT_EQ(dst.At(x, y), in ? src.At(x, y) : 0) << x << "," << y;
        }
    Image none(960, 540, 0);
    // This clip starts at column 970, beyond the 960 columns, so nothing may be drawn.
    pic.BlitClipped(none.View(), Clip(970, 0, 10, 10));
    EXPECT_EQ(none.px, Image(960, 540, 0).px);
}

// A picture with no pixels attached or created must accept these calls and leave the target alone;
// its view has null pixels.
TEST(WorkPicture, EmptyPictureDoesNothing) {
    CVH pic;
    Image frame(8, 8, 7);
    pic.CopyTo(frame.View());
    pic.BlitClipped(frame.View(), Clip(0, 0, 8, 8));
    pic.Clear();
    SurfaceView v;
    pic.GetView(v);
    EXPECT_EQ(v.pixels, nullptr);
    EXPECT_EQ(frame.px, Image(8, 8, 7).px);
}

// A frame with transparency: opaque where the mask says so.
VhaFrame RandomFrame(std::mt19937& rng, int32_t w, int32_t h) {
    VhaFrame f;
    f.width = w;
    f.height = h;
    f.pixels = RandomPixels(rng, size_t(w) * h);
    // Starts fully transparent, so a row skipped below stays blank. About one row in five does,
    // which also gives blank rows at the top and bottom of some frames.
    f.opaque.assign(size_t(w) * h, 0);
    std::uniform_real_distribution<double> u(0, 1);
    for (int32_t y = 0; y < h; ++y) {
        if (u(rng) < 0.2) continue;
        for (int32_t x = 0; x < w; ++x) f.opaque[size_t(y) * w + x] = u(rng) < 0.7;
    }
    return f;
}

TEST(MainVha, FrameZeroDecodesOverTheViewKeepingTransparentPixels) {
    std::mt19937 rng(6);
    for (int trial = 0; trial < 30; ++trial) {
        // Sizes from 0 up to 60 by 40 fit the 64 by 48 image, so cutting is not involved here; the
        // next test covers it.
        const int32_t w = std::uniform_int_distribution<int>(0, 60)(rng);
        const int32_t h = std::uniform_int_distribution<int>(0, 40)(rng);
        // The second frame makes the count 2 and checks that decoding picks frame 0.
        std::vector<VhaFrame> frames{RandomFrame(rng, w, h), RandomFrame(rng, 5, 5)};
        std::vector<uint8_t> file;
        ASSERT_TRUE(WriteVha(frames, &file));
        ASSERT_EQ(AttachMainVha(Block(file), uint32_t(file.size())), 0);
        EXPECT_EQ(gMainVha.FrameCount(), 2);
        Image img(64, 48);
        img.Randomize(rng);
        // The reference begins as the same random background and takes over the opaque pixels
        // alone.
        Image ref = img;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (frames[0].opaque[size_t(y) * w + x]) ref.At(x, y) = frames[0].pixels[size_t(y) * w + x];
        DecodeVhaFrame(img.View());
        ASSERT_EQ(img.px, ref.px) << w << "x" << h;
    }
    // gMainVha is a global, so its file is freed before another test attaches one.
    gMainVha.FreeData();
}

TEST(MainVha, FrameLargerThanTheViewIsCut) {
    std::mt19937 rng(7);
    VhaFrame f = RandomFrame(rng, 30, 30);
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteVha({f}, &file));
    ASSERT_EQ(AttachMainVha(Block(file), uint32_t(file.size())), 0);
    // The 30 by 30 frame is cut at the right by the 20 columns and at the bottom by the view
    // height of 20.
    Image img(20, 21, 0x5555);
    SurfaceView v = img.View();
    v.height = 20;  // the last row is a guard
    DecodeVhaFrame(v);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(img.At(x, y), f.opaque[size_t(y) * 30 + x] ? f.pixels[size_t(y) * 30 + x] : 0x5555);
    for (int32_t x = 0; x < 20; ++x) EXPECT_EQ(img.At(x, 20), 0x5555);
    gMainVha.FreeData();
}

TEST(MainVha, InvalidFilesAreRefusedAndTheOldOneKept) {
    std::mt19937 rng(8);
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteVha({RandomFrame(rng, 8, 4)}, &good));
    ASSERT_EQ(AttachMainVha(Block(good), uint32_t(good.size())), 0);
    const uint8_t* old = gMainVha.image;
    std::vector<uint8_t> full;
    // `opaque` is left empty, which the writer takes as a frame without transparency; each of its
    // two rows is one run of 4 pixels.
    VhaFrame solid;
    solid.width = 4;
    solid.height = 2;
    solid.pixels.assign(8, 1);
    ASSERT_TRUE(WriteVha({solid}, &full));
    // Frame header at 12 (width 16, height 18, blank rows 20 and 22); rows at 28: L, skip, n, 4 pixels, gap.
    const struct {
        const char* what;
        size_t at;
        uint16_t value;
        // Bytes removed from the end; when this is not 0, `at` and `value` are ignored. The last
        // case leaves 6 bytes.
        size_t cut;
    } cases[] = {
        {"frame count past the table", 4, 50, 0},
        {"frame offset past the end", 8, 0xFFF0, 0},
        {"blank rows more than the height", 20, 3, 0},
        {"taller frame than its rows", 18, 3, 0},
        {"record longer than the file", 28, 400, 0},
        {"run past the width", 32, 5, 0},
        {"skip past the width", 30, 5, 0},
        {"file cut inside a row", 0, 0, 10},
        {"file cut inside the header", 0, 0, full.size() - 6},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = full;
        if (c.cut) bad.resize(bad.size() - c.cut);
        else bad[c.at] = uint8_t(c.value), bad[c.at + 1] = uint8_t(c.value >> 8);
        EXPECT_EQ(AttachMainVha(Block(bad), uint32_t(bad.size())), -1) << c.what;
        EXPECT_EQ(gMainVha.image, old) << c.what;
    }
    // The undamaged file is accepted, so the refusals above come from the damage and not from the
    // file itself.
    EXPECT_EQ(AttachMainVha(Block(full), uint32_t(full.size())), 0);
    gMainVha.FreeData();
}

// Fills the global gScreenCopy with a repeatable random frame that both effects read as their
// source.
class ScreenCopyEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(gScreenCopy.Create(0, 0), 0);
        std::mt19937 rng(9);
        Image src(960, 540);
        src.Randomize(rng);
        // Pixel 0 is the one pixel with this bit, which is why the loops in the tests start at 1.
        src.At(0, 0) = 0x8421;  // bit 15 set
        gScreenCopy.CopyFrom(src.View());
    }
    void TearDown() override { gScreenCopy.Free(); }
};

TEST_F(ScreenCopyEffects, BlendAtFullAlphaCopiesAtZeroGivesTheColour) {
    Image out(960, 540, 0);
    // Here alpha weights the stored picture: 1 keeps it and 0 gives the plain colour. The
    // rectangle blends use the opposite sense.
    BlendScreenCopy(out.View(), 0, 0, 0, 1.0f);
    for (int32_t i = 1; i < 960 * 540; ++i) ASSERT_EQ(out.px[size_t(i)], gScreenCopy.pixels[i]);
    BlendScreenCopy(out.View(), 200, 100, 50, 0.0f);
    for (uint16_t p : out.px) ASSERT_EQ(p, Pack555(200, 100, 50));
    BlendScreenCopy(out.View(), 255, 0, 0, 0.5f);
    // Alpha 0.5 becomes the weight 128 of 256.
    EXPECT_EQ(out.px[7], BlendRgb555(gScreenCopy.pixels[7], 255, 0, 0, 128));
}

TEST_F(ScreenCopyEffects, RecolourMapsEveryPixelThrough15Bits) {
    // Static keeps the table of 32768 entries off the stack.
    static RecolorTable t;
    for (uint32_t v = 0; v < 32768; ++v) t.map[v] = uint16_t(v ^ 0x7FFF);
    Image out(960, 540, 0);
    RecolorScreenCopy(out.View(), t);
    // 0x8421 loses bit 15 before the lookup, so entry 0x0421 is read; unmasked, the index would
    // lie past the table's end.
    EXPECT_EQ(out.px[0], uint16_t(0x0421 ^ 0x7FFF));
    for (int32_t i = 1; i < 960 * 540; i += 97) ASSERT_EQ(out.px[size_t(i)], gScreenCopy.pixels[i] ^ 0x7FFF);
}

}  // namespace
