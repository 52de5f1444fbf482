// The sheet viewer: sheets, frame sets and pictures, from files and archive
// entries, read back from its PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "engine/base/le7_writer.h"
#include "gfx_support.h"
#include "graphics/vh_writer.h"
#include "tests/archive/archive_support.h"

using namespace gfxtest;

namespace {

// The ok flag is set last, so a file that cannot be opened or decoded leaves it false and the
// pixel list empty.
struct Png {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    bool ok = false;
};

Png ReadPng(const std::string& path) {
    Png out;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    // The format has to be chosen before the buffer is sized, because PNG_IMAGE_SIZE depends on
    // it. RGB gives three bytes per pixel, and the row stride of 0 passed below means rows without
    // padding, which lets the loop walk the buffer in threes.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return out;
    out.width = int(img.width);
    out.height = int(img.height);
    for (size_t i = 0; i + 2 < buf.size(); i += 3) out.rgb.push_back(uint32_t(buf[i]) << 16 | buf[i + 1] << 8 | buf[i + 2]);
    out.ok = true;
    return out;
}

// An RGB555 colour as the viewer writes it (5 bits widened to 8).
uint32_t Wide(uint16_t p) {
    // The top bits are repeated at the bottom so that the full range is covered: 31 becomes 255,
    // 16 becomes 128 + 4 = 132, and 0 stays 0.
    auto w = [](int c) { return uint32_t(c << 3 | c >> 2); };
    return w((p >> 10) & 31) << 16 | w((p >> 5) & 31) << 8 | w(p & 31);
}

// Runs the program through the shell with its output discarded. The paths are put in single
// quotes, so they must not contain one themselves. The result is the raw value from std::system,
// which the tests compare with zero and do not read as an exit code.
int RunViewer(const std::string& in, const std::string& out) {
    const std::string cmd = std::string("'") + SHEETVIEW_PROGRAM + "' '" + in + "' '" + out + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

void Save(const std::string& path, const std::vector<uint8_t>& bytes) { archive_test::WriteBytes(path, bytes); }

TEST(Sheetview, DrawsEveryCellOfASheetOnACheckerboard) {
    archive_test::TempFolder folder;
    std::mt19937 rng(11);
    TestSheet s = RandomSheet(rng, 12, 20, 2);
    Save(folder.File("a.v12"), s.bytes);
    ASSERT_EQ(RunViewer(folder.File("a.v12"), folder.File("a.png")), 0);
    const Png png = ReadPng(folder.File("a.png"));
    ASSERT_TRUE(png.ok);
    // The test does not depend on where the viewer places its cells. It collects the colours of
    // the whole image and asks whether each colour used by a cell occurs somewhere.
    const std::set<uint32_t> seen(png.rgb.begin(), png.rgb.end());
    for (const IndexedCell& c : s.cells)
        for (int16_t idx : c.index)
            if (idx >= 0) {
                ASSERT_TRUE(seen.count(Wide(Expected555(s.palettes[size_t(c.palette)], idx)))) << idx;
            }
    EXPECT_TRUE(seen.count(Wide(0x6318)));  // the checkerboard
    EXPECT_TRUE(seen.count(0xFFFFFF));      // the numbers
}

TEST(Sheetview, ReadsAnArchiveEntryAndShowsAPictureExactly) {
    archive_test::TempFolder folder;
    std::mt19937 rng(12);
    std::vector<uint16_t> px(33 * 17);
    // The mask keeps the values within the 15 bits that Wide() reads.
    for (auto& p : px) p = uint16_t(rng() & 0x7FFF);
    std::vector<uint8_t> vh;
    ASSERT_TRUE(WriteVh(px, 33, 17, &vh));
    Le7WriterDir root;
    root.name = "DATAF";
    Le7WriterDir sub;
    sub.name = "pics";
    // The entry is stored compressed, so the viewer has to unpack it before it can read the
    // picture.
    sub.files.push_back({"bg.vh", vh, Le7Pack::kLzss});
    root.dirs.push_back(sub);
    std::vector<uint8_t> archive;
    std::string error;
    ASSERT_EQ(BuildLe7Archive(root, &archive, &error), 0) << error;
    Save(folder.File("data.le7"), archive);
    // The entry is stored as "bg.vh" but asked for in capitals and with forward slashes, so the
    // lookup must ignore case and accept that separator. The failing request further down uses
    // backslashes.
    ASSERT_EQ(RunViewer(folder.File("data.le7") + ":DATAF/pics/BG.VH", folder.File("bg.png")), 0);
    const Png png = ReadPng(folder.File("bg.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 33);
    ASSERT_EQ(png.height, 17);
    // Equal dimensions mean no margin or label was added, so pixel i of the file is pixel i of the
    // picture.
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(png.rgb[i], Wide(px[i])) << i;
    EXPECT_NE(RunViewer(folder.File("data.le7") + ":DATAF\\pics\\none.vh", folder.File("none.png")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.png")));
}

TEST(Sheetview, DrawsEveryFrameOfAFrameSet) {
    archive_test::TempFolder folder;
    std::vector<VhaFrame> frames;
    const uint16_t colours[] = {0x7C00, 0x03E0, 0x001F};
    for (int i = 0; i < 3; ++i) {
        VhaFrame f;
        // The widths 10, 11 and 12 differ, so each frame must be drawn with its own size.
        f.width = 10 + i;
        f.height = 6;
        f.pixels.assign(size_t(f.width) * 6, colours[i]);
        frames.push_back(f);
    }
    std::vector<uint8_t> vha;
    ASSERT_TRUE(WriteVha(frames, &vha));
    Save(folder.File("m.vha"), vha);
    ASSERT_EQ(RunViewer(folder.File("m.vha"), folder.File("m.png")), 0);
    const Png png = ReadPng(folder.File("m.png"));
    ASSERT_TRUE(png.ok);
    for (uint16_t c : colours) {
        size_t n = 0;
        for (uint32_t p : png.rgb) n += p == Wide(c);
        // The smallest frame has 10 x 6 = 60 pixels. A lower bound is enough, since the wider
        // frames have 66 and 72.
        EXPECT_GE(n, 60u) << c;
    }
}

// Three kinds of bad input must give a non-zero result: a sheet of 3 bytes, which is shorter than
// its 8-byte header, a file with an unknown extension, and a path that does not exist.
TEST(Sheetview, RefusesInvalidAndUnknownFiles) {
    archive_test::TempFolder folder;
    Save(folder.File("bad.v12"), {1, 2, 3});
    Save(folder.File("x.bin"), {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NE(RunViewer(folder.File("bad.v12"), folder.File("bad.png")), 0);
    EXPECT_NE(RunViewer(folder.File("x.bin"), folder.File("x.png")), 0);
    EXPECT_NE(RunViewer(folder.File("missing.v12"), folder.File("m.png")), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("bad.png")));
}

}  // namespace
