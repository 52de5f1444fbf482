// The frame buffer: its header, its views, presentation rectangles and the screenshot file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/base/memory.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"
#include "tests/support/scope_exit.h"

namespace {

// Widens each byte to uint32_t before shifting, because a byte of 0x80 or more shifted left by 24
// as a signed int would not fit. Reading byte by byte also avoids any need for alignment.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TEST(FrameBuffer, CreateWritesATopDownSixteenBitHeader) {
    CDibSurface s;
    EXPECT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.width, 0);
    // Create returns the pixel bytes, 960 * 540 * 2 = 1036800; the arguments 1 and 2 do not alter
    // the frame's size.
    ASSERT_EQ(s.Create(1, 2), 1036800);
    EXPECT_EQ(s.width, 960);
    EXPECT_EQ(s.height, 540);
    EXPECT_EQ(s.stride, 1920);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(s.pixels), s.block + 40);
    const uint8_t* h = s.block;
    EXPECT_EQ(Le32(h + 0), 40u);
    EXPECT_EQ(int32_t(Le32(h + 4)), 960);
    // A negative height marks a DIB whose rows run top down. Le32 yields an unsigned value, so the
    // cast brings the sign back.
    EXPECT_EQ(int32_t(Le32(h + 8)), -540);
    EXPECT_EQ(Le16(h + 12), 1);
    EXPECT_EQ(Le16(h + 14), 16);
    EXPECT_EQ(Le32(h + 16), 0u);
    EXPECT_EQ(Le32(h + 20), 1036800u);
    for (int i = 24; i < 40; ++i) EXPECT_EQ(h[i], 0) << i;
    // Samples the frame instead of checking all 518400 pixels. A step of 1001 is one row plus 41
    // pixels, so the samples wander across the columns.
    for (int i = 0; i < 960 * 540; i += 1001) ASSERT_EQ(s.pixels[i], 0);
    SurfaceView v;
    s.GetView(v);
    EXPECT_EQ(v.pixels, s.pixels);
    // The pitch counts pixels, the stride bytes: 960 pixels of two bytes make 1920.
    EXPECT_EQ(v.pitch, 960);
    EXPECT_EQ(v.height, 540);
    EXPECT_EQ(v.stride, 1920);
    // The view is also the clip covering the whole frame.
    const ClipRect& c = ViewClip(v);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.width, 960);
    EXPECT_EQ(c.height, 540);
    // Create already left this pixel at 0, so it needs another value before Clear can prove
    // anything.
    s.pixels[5] = 0x7FFF;
    s.Clear();
    EXPECT_EQ(s.pixels[5], 0);
}

// `at` selects the calls that take a position; dx and dy are read only then.
struct PresentCase {
    float scale;
    bool at;
    int dx, dy;
    headless::PresentRect want;
};

TEST(FrameBuffer, PresentationRectangles) {
    const PresentCase cases[] = {
        {1.0f, true, 480, 270, {480, 270, 960, 540}},  // full screen on 1920 x 1080
        {2.0f, false, 0, 0, {0, 0, 1920, 1080}},       // window of scale 2
        {3.0f, false, 0, 0, {0, 0, 2880, 1620}},
        {1.5f, false, 0, 0, {0, 0, 1440, 810}},
    };
    for (const PresentCase& c : cases) {
        // Starts the presentation count again for each case, which the total of 2 after both
        // variants relies on.
        headless::Reset();
        CDibSurface s;
        ASSERT_GT(s.Create(960, 540), 0);
        s.scale = c.scale;
        s.pixels[0] = 0x1234;
        // Variant 0 presents directly and variant 1 goes through the paint call; both must give
        // the same rectangle.
        for (int variant = 0; variant < 2; ++variant) {
            if (c.at) {
                if (variant == 0) s.PresentAt(c.dx, c.dy);
                else s.PaintAt(960, 540, c.dx, c.dy);
            } else {
                if (variant == 0) s.Present();
                else s.Paint(960, 540);
            }
            const headless::PresentRect r = headless::LastPresentRect();
            EXPECT_EQ(r.dx, c.want.dx);
            EXPECT_EQ(r.dy, c.want.dy);
            EXPECT_EQ(r.dw, c.want.dw) << c.scale;
            EXPECT_EQ(r.dh, c.want.dh) << c.scale;
            EXPECT_EQ(headless::LastFrameWidth(), 960);
            EXPECT_EQ(headless::LastFrameHeight(), 540);
            // The marker pixel ties the presented frame to this surface's buffer.
            EXPECT_EQ(headless::LastFrame()[0], 0x1234);
        }
        EXPECT_EQ(headless::PresentCount(), 2);
    }
}

// Create is never called here, so every call meets a surface that has no pixels.
TEST(FrameBuffer, NothingIsPresentedWithoutABuffer) {
    headless::Reset();
    CDibSurface s;
    s.Present();
    s.PresentAt(1, 2);
    s.Paint(960, 540);
    s.PaintAt(960, 540, 3, 4);
    EXPECT_EQ(headless::PresentCount(), 0);
    EXPECT_EQ(s.SaveScreenshot("never.bmp"), -1);
}

std::string TempDir() {
    char tmpl[] = "/tmp/morvane_shotXXXXXX";
    // mkdtemp fills in the X characters in place, so the template must be a writable array. The
    // result points into it and is copied into the string before the array goes.
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

// A file that cannot be opened gives an empty vector, which the caller's size check then catches.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST(Screenshot, HeaderSizeAndBottomUpRows) {
    CDibSurface s;
    ASSERT_GT(s.Create(0, 0), 0);
    for (int i = 0; i < 960 * 540; ++i) s.pixels[i] = 0x7FFF;
    s.pixels[0] = uint16_t(1 << 10 | 16 << 5 | 30);  // top-left
    s.pixels[539 * 960 + 1] = uint16_t(31 << 10);    // bottom row, second pixel
    s.pixels[100 * 960 + 7] = 0;                     // black
    const std::string dir = TempDir();
    const std::string path = dir + "/scr_shot.bmp";
    // The file goes first, since rmdir removes only empty folders. The guard also runs when an
    // ASSERT leaves the test early.
    const testing_support::ScopeExit cleanup([&] {
        std::remove(path.c_str());
        rmdir(dir.c_str());
    });
    {
        std::ofstream old(path, std::ios::binary);
        old << "an older, shorter file";
    }
    const uint16_t before = s.pixels[0];
    ASSERT_EQ(s.SaveScreenshot(path.c_str()), 0);
    EXPECT_EQ(s.pixels[0], before);
    const std::vector<uint8_t> f = ReadAll(path);
    // 54 header bytes plus 540 rows of 960 * 3 = 2880 bytes; 2880 is a multiple of 4, so the rows
    // need no padding.
    ASSERT_EQ(f.size(), 1555254u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    const struct {
        size_t at;
        uint32_t value;
        int size;
    } fields[] = {{2, 1555254, 4}, {6, 0, 4},  {10, 54, 4}, {14, 40, 4}, {18, 960, 4},     {22, 540, 4},
                  {26, 1, 2},      {28, 24, 2}, {30, 0, 4},  {34, 1555200, 4}, {38, 0, 4}, {42, 0, 4},
                  {46, 0, 4},      {50, 0, 4}};
    for (const auto& fd : fields)
        EXPECT_EQ(fd.size == 4 ? Le32(&f[fd.at]) : Le16(&f[fd.at]), fd.value) << "offset " << fd.at;
    // Turns a screen row into its place in the bottom-up file: row 539 starts at byte 54, row 0 at
    // 54 + 539 * 2880 = 1552374.
    auto bgr = [&](int x, int screenY) {
        const size_t at = 54 + size_t(539 - screenY) * 2880 + size_t(x) * 3;
        return std::vector<int>{f[at], f[at + 1], f[at + 2]};
    };
    // Here a five-bit channel c becomes 8 * c + 2, while the checks below want 0 and 31 to reach
    // exactly 0 and 255.
    EXPECT_EQ(bgr(0, 0), (std::vector<int>{242, 130, 10}));  // channels (1, 16, 30): red 10, green 130, blue 242
    EXPECT_EQ(bgr(5, 5), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(bgr(1, 539), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(bgr(7, 100), (std::vector<int>{0, 0, 0}));
    // The first pixel row of the file is the bottom row of the screen.
    EXPECT_EQ(f[54 + 3 + 2], 255);
    EXPECT_EQ(f[54 + 3], 0);
}

TEST(Screenshot, AFailedWriteIsReported) {
    CDibSurface s;
    ASSERT_GT(s.Create(0, 0), 0);
    EXPECT_EQ(s.SaveScreenshot("/nonexistent-folder-of-morvane/scr_shot.bmp"), -1);
    // A path that is a folder cannot be replaced by the file either.
    const std::string dir = TempDir();
    const testing_support::ScopeExit cleanup([&] { rmdir(dir.c_str()); });
    EXPECT_EQ(s.SaveScreenshot(dir.c_str()), -1);
}

TEST(ByteImage, AllocViewAndFill) {
    CByteImage b;
    EXPECT_EQ(b.stride, -1);
    ASSERT_EQ(b.Alloc(7, 3), 0);
    b.FillFF();
    SurfaceView v;
    b.GetView(v);
    EXPECT_EQ(v.pitch, 7);
    EXPECT_EQ(v.height, 3);
    // Alloc leaves the stride at -1, and the view passes that on.
    EXPECT_EQ(v.stride, -1);
    const uint8_t* p = static_cast<const uint8_t*>(v.pixels);
    // 7 * 3 = 21 bytes: one byte per pixel, with no padding between rows.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(p[i], 0xFF);
    b.Reset();
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.bytes.data, nullptr);
}

}  // namespace
