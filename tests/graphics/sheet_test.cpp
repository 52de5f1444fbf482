// Sprite sheets: the encoder's files through the game's reader, validation at
// attach time, the RGB555 palettes, the byte copy and the palette tint.
#include <gtest/gtest.h>

#include <random>

#include "graphics/sheet.h"
#include "graphics/v12_format.h"
#include "gfx_support.h"

using namespace gfxtest;

namespace {

// The table agrees with (c + 4) / 8 in whole numbers, capped at 31. So 11 gives 15 / 8 = 1, 12
// gives 16 / 8 = 2, and 255 would give 32 without the cap. The pairs 3 and 4, 11 and 12, 243 and
// 244 sit on both sides of a rounding step.
TEST(SheetPalettes, RgbBytesRoundToNearestWith248AndUpFull) {
    const struct {
        uint8_t c;
        uint16_t ch;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {11, 1}, {12, 2}, {243, 30}, {244, 31}, {247, 31}, {248, 31}, {255, 31}};
    TestSheet s;
    V12Palette p{};
    for (size_t i = 0; i < std::size(cases); ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = cases[i].c;
    // The entries above are grey and would hide swapped channels. This one has three different
    // channels: 255 becomes 31, 128 becomes 132 / 8 = 16, and 4 becomes 1.
    p[3 * 20] = 255, p[3 * 20 + 1] = 128, p[3 * 20 + 2] = 4;
    s.palettes.push_back(p);
    ASSERT_TRUE(WriteV12(s.palettes, s.cells, &s.bytes));
    CV12HF sheet;
    ASSERT_EQ(Attach(sheet, s), 0);
    const uint16_t* pal = sheet.Palette(0);
    ASSERT_NE(pal, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint16_t c = cases[i].ch;
        EXPECT_EQ(pal[i], uint16_t(c << 10 | c << 5 | c)) << int(cases[i].c);
    }
    EXPECT_EQ(pal[20], uint16_t(31 << 10 | 16 << 5 | 1));
}

// Each cell is checked twice, first as raw palette indices and then as colours, so a failure tells
// whether the pixel runs or the palette lookup went wrong.
TEST(SheetRoundTrip, CellsComeBackAsWritten) {
    std::mt19937 rng(21);
    const TestSheet s = RandomSheet(rng, 60, 30, 3);
    CV12HF sheet;
    ASSERT_EQ(Attach(sheet, s), 0);
    ASSERT_EQ(sheet.CellCount(), 60);
    ASSERT_EQ(sheet.PaletteCount(), 3);
    for (int32_t i = 0; i < 60; ++i) {
        const IndexedCell& c = s.cells[size_t(i)];
        ASSERT_EQ(sheet.CellWidth(i), c.width);
        ASSERT_EQ(sheet.CellHeight(i), c.height);
        // Palette indices into a byte image pre-filled with 0xFF; transparent pixels stay 0xFF.
        std::vector<uint8_t> bytes(size_t(c.width + 2) * (c.height + 2), 0xFF);
        SurfaceView v;
        v.pixels = bytes.data();
        v.pitch = c.width + 2;
        v.height = c.height + 2;
        // The byte copy has to step by the pitch. A stride of -1 would send the rows to wrong
        // addresses if it were used.
        v.stride = -1;
        // The position 99, 99 lies far outside most of these small views, yet the cell is expected
        // at the top left corner: the byte copy ignores the position it is given.
        sheet.DrawCellToBytes(v, 99, 99, i);
        for (int32_t y = 0; y < c.height + 2; ++y)
            for (int32_t x = 0; x < c.width + 2; ++x) {
                // Places outside the cell count as transparent too, so the two spare columns and
                // rows reveal a cell that is drawn too wide or too high.
                const int16_t want = x < c.width && y < c.height ? c.index[size_t(y) * c.width + x] : -1;
                const uint8_t got = bytes[size_t(y) * v.pitch + x];
                if (want >= 0) ASSERT_EQ(got, want) << "cell " << i << " " << x << "," << y;
                else ASSERT_EQ(got, 0xFF) << "cell " << i << " " << x << "," << y;
            }
        // Colours: each cell through its own palette.
        Image img(c.width + 1, c.height + 1, 0xFFFF);
        sheet.DrawCell(img.View(), Clip(0, 0, img.width, img.height), 0, 0, i);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const int16_t idx = c.index[size_t(y) * c.width + x];
                // An RGB555 colour uses 15 bits, so the background 0xFFFF cannot be mistaken for a
                // converted palette entry.
                ASSERT_EQ(img.At(x, y), idx >= 0 ? Expected555(s.palettes[size_t(c.palette)], idx) : 0xFFFF);
            }
    }
}

TEST(SheetRoundTrip, DrawCellToBytesStaysInsideASmallView) {
    std::mt19937 rng(3);
    const TestSheet s = RandomSheet(rng, 10, 30, 1);
    CV12HF sheet;
    ASSERT_EQ(Attach(sheet, s), 0);
    // The 5 x 5 view takes the first 25 bytes. The 16 bytes after it are a guard that must keep
    // 0xEE when a cell larger than the view is copied.
    std::vector<uint8_t> bytes(5 * 5 + 16, 0xEE);
    SurfaceView v;
    v.pixels = bytes.data();
    v.pitch = 5;
    v.height = 5;
    for (int i = 0; i < 10; ++i) sheet.DrawCellToBytes(v, 0, 0, i);
    for (size_t k = 25; k < bytes.size(); ++k) EXPECT_EQ(bytes[k], 0xEE);
}

TEST(SheetAttach, NullImageKeepsTheOldOne) {
    std::mt19937 rng(1);
    const TestSheet s = RandomSheet(rng, 5, 10);
    CV12HF sheet;
    ASSERT_EQ(Attach(sheet, s), 0);
    const uint8_t* image = sheet.image;
    // A null image is ignored rather than treated as a request to detach: both the image pointer
    // and the cell count must survive.
    sheet.Attach(nullptr, 0);
    EXPECT_EQ(sheet.image, image);
    EXPECT_EQ(sheet.CellCount(), 5);
}

TEST(SheetAttach, PalettesNeedAnImage) {
    CV12HF sheet;
    EXPECT_EQ(sheet.BuildPalettes555(), -1);
    EXPECT_EQ(sheet.Palette(0), nullptr);
    Image img(4, 4, 0);
    // Drawing from a sheet with no image has to return without touching the target, even for cell
    // 0.
    sheet.DrawCell(img.View(), Clip(0, 0, 4, 4), 0, 0, 0);
    EXPECT_EQ(img.px, Image(4, 4, 0).px);
}

// A valid one-cell sheet (width 6: skip 1, run of 2, gap 1, run of 2) to break field by field.
std::vector<uint8_t> SmallSheet() {
    // Two palettes with the cell using number 1 make 1 the highest valid index, so changing it to
    // 2 is just past the limit.
    std::vector<V12Palette> pals(2);
    IndexedCell c;
    c.width = 6;
    c.height = 3;
    c.palette = 1;
    // Row 0 holds two runs, row 1 is blank and row 2 holds one pixel. The blank row lies between
    // inked rows, so it needs a row record of its own and is not part of the blank rows counted at
    // the top or bottom.
    c.index = {-1, 1, 2, -1, 3, 4, -1, -1, -1, -1, -1, -1, 5, -1, -1, -1, -1, -1};
    std::vector<uint8_t> out;
    EXPECT_TRUE(WriteV12(pals, {c}, &out));
    return out;
}

// Offsets inside SmallSheet: header 8, one offset, two palettes, the cell at 8 + 4 + 1536.
constexpr size_t kCell = 8 + 4 + 1536;
// Row records follow the 16-byte cell header. In the first one the length is at +0, the leading
// skip at +2 and the first run's count at +4; its two pixels fill +6 and +7, which puts the gap at
// +8. These offsets hold just for the pixels SmallSheet writes, so changing that cell means
// checking the table below again.
constexpr size_t kRows = kCell + 16;

// The edit is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Breakage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
};

// Stores the low byte first, as the format does. Both bytes must lie inside the vector, since the
// index is not checked.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Each edit breaks a valid sheet in one way. The first row is 6 wide: skip 1, run 2, gap 1, run 2.
// A skip of 7 is past the width at once, a run of 6 reaches 1 + 6 = 7, and a gap of 4 reaches 1 +
// 2 + 4 = 7. A skip of 0 ends at 5, which is refused as well, because the runs must fill the width
// exactly. For the same reason widths 5 and 7 both fail. Blank rows of 2 and 2 add up to 4, more
// than the height of 3.
const Breakage kBreakages[] = {
    {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(6); }},
    {"tables past the end", [](std::vector<uint8_t>& b) { Put16(b, 4, 40); }},
    {"cell count past the table", [](std::vector<uint8_t>& b) { Put16(b, 6, 400); }},
    {"cell offset past the end", [](std::vector<uint8_t>& b) { b[8] = 0xF0, b[9] = 0xFF, b[10] = 0xFF; }},
    {"cell header cut off", [](std::vector<uint8_t>& b) { b.resize(kCell + 10); }},
    {"palette index not below the count", [](std::vector<uint8_t>& b) { Put16(b, kCell + 8, 2); }},
    {"blank rows more than the height", [](std::vector<uint8_t>& b) { b[kCell + 11] = 2, b[kCell + 12] = 2; }},
    {"row record longer than the file", [](std::vector<uint8_t>& b) { Put16(b, kRows, 0x7000); }},
    {"leading skip past the width", [](std::vector<uint8_t>& b) { Put16(b, kRows + 2, 7); }},
    {"run past the width", [](std::vector<uint8_t>& b) { Put16(b, kRows + 4, 6); }},
    {"gap past the width", [](std::vector<uint8_t>& b) { Put16(b, kRows + 8, 4); }},
    {"runs short of the width", [](std::vector<uint8_t>& b) { Put16(b, kRows + 2, 0); }},
    {"narrower cell than its runs", [](std::vector<uint8_t>& b) { Put16(b, kCell + 4, 5); }},
    {"wider cell than its runs", [](std::vector<uint8_t>& b) { Put16(b, kCell + 4, 7); }},
    {"taller cell than its rows", [](std::vector<uint8_t>& b) { Put16(b, kCell + 6, 40); }},
    {"record length cutting a run", [](std::vector<uint8_t>& b) { Put16(b, kRows, 5); }},
};

TEST(SheetAttach, InvalidImagesAreRefusedAndTheOldOneKept) {
    const std::vector<uint8_t> good = SmallSheet();
    CV12HF probe;
    // If the unbroken sheet were refused, the refusals below would prove nothing about the single
    // edits.
    ASSERT_EQ(probe.AttachAndConvert(Block(good), uint32_t(good.size())), 0) << "the unbroken sheet is valid";
    for (const Breakage& br : kBreakages) {
        std::mt19937 rng(2);
        const TestSheet old = RandomSheet(rng, 3, 8);
        CV12HF sheet;
        ASSERT_EQ(Attach(sheet, old), 0);
        std::vector<uint8_t> bad = good;
        br.apply(bad);
        EXPECT_EQ(sheet.AttachAndConvert(Block(bad), uint32_t(bad.size())), -1) << br.what;
        // The old sheet has 3 cells and the broken one claims 1 or 400, so this count shows whose
        // tables are in use after the refusal.
        EXPECT_EQ(sheet.CellCount(), 3) << br.what;
        EXPECT_NE(sheet.Palette(0), nullptr) << br.what;
    }
}

TEST(SheetAttach, EmptyRowRecordsAndBlankCellsAreValid) {
    std::vector<V12Palette> pals(1);
    IndexedCell blank;
    blank.width = 5;
    blank.height = 4;
    // A cell needs width x height indices, here 5 x 4 = 20, and -1 marks a transparent pixel. The
    // two cells without area below need none, so their index lists stay empty.
    blank.index.assign(20, -1);
    IndexedCell zeroWide;
    zeroWide.width = 0;
    zeroWide.height = 7;
    IndexedCell zeroHigh;
    zeroHigh.width = 9;
    zeroHigh.height = 0;
    std::vector<uint8_t> out;
    ASSERT_TRUE(WriteV12(pals, {blank, zeroWide, zeroHigh}, &out));
    CV12HF sheet;
    ASSERT_EQ(sheet.AttachAndConvert(Block(out), uint32_t(out.size())), 0);
    Image img(10, 10, 0x1111);
    for (int i = 0; i < 3; ++i) {
        sheet.DrawCell(img.View(), Clip(0, 0, 10, 10), 1, 1, i);
        sheet.DrawCellSoft(img.View(), Clip(0, 0, 10, 10), 1, 1, i);
    }
    // Both drawing paths must accept cells with nothing to draw and leave the target as it was.
    EXPECT_EQ(img.px, Image(10, 10, 0x1111).px);
}

TEST(SheetPaletteLimit, CellsNamingAPalettePastTheLimitUsePaletteZero) {
    std::vector<V12Palette> pals(2);
    // A palette is a flat list of red, green and blue bytes, so entry 1 starts at byte 3 and its
    // blue is byte 5.
    pals[0][3] = 255;      // palette 0, entry 1: red
    pals[1][3 + 2] = 255;  // palette 1, entry 1: blue
    IndexedCell c;
    c.width = 1;
    c.height = 1;
    c.palette = 1;
    c.index = {1};
    std::vector<uint8_t> out;
    ASSERT_TRUE(WriteV12(pals, {c}, &out));
    CV12HF sheet;
    ASSERT_EQ(sheet.AttachAndConvert(Block(out), uint32_t(out.size())), 0);
    Image img(1, 1, 0);
    sheet.DrawCell(img.View(), Clip(0, 0, 1, 1), 0, 0, 0);
    EXPECT_EQ(img.At(0, 0), 0x001F);
    // A one-palette colour table (as the text colours are): palette 0 of it.
    uint16_t text[256] = {};
    text[1] = 0x03E0;
    // The cell names palette 1, but this table has one palette, so number 0 is used instead.
    // Without that fallback the lookup would start at text[256], past the end of the array.
    sheet.SetPalette(text, 1);
    sheet.DrawCell(img.View(), Clip(0, 0, 1, 1), 0, 0, 0);
    EXPECT_EQ(img.At(0, 0), 0x03E0);
    // A null table hands drawing back to the sheet's own palettes, and the cell's palette 1 gives
    // blue again.
    sheet.SetPalette(nullptr, 0);
    sheet.DrawCell(img.View(), Clip(0, 0, 1, 1), 0, 0, 0);
    EXPECT_EQ(img.At(0, 0), 0x001F);
}

// Channels must be in the range 0 to 31. They are not masked, so a larger value would spill into
// its neighbour.
uint16_t Rgb(int r, int g, int b) { return uint16_t(r << 10 | g << 5 | b); }

// In the notes below, m is the brightest channel times 8, p is m as a whole percentage of 255, v
// is p times the factor in percent, and T is the percentage of the way to the new colour. For
// white, 248 * 100 / 255 gives 97, and 97 * 70 is 6790.
TEST(TintPalette, BrightEntriesMoveUpToTheFactorDarkOnesLess) {
    uint16_t pal[256] = {};
    pal[0] = 0x7FFF;         // m = 248, p = 97, v = 6790, T = 68
    pal[1] = Rgb(1, 0, 0);   // m = 8, p = 3, v = 210, T = 3 (remainder 10)
    pal[2] = 0;              // black stays black
    pal[3] = Rgb(0, 2, 1);   // m = 16, p = 6, v = 420, T = 4 (remainder 20)
    const uint16_t colour = Rgb(0, 0, 31);
    TintPalette(pal, colour, 0.7f);
    // Works out the expected colour one channel at a time, widened by 8, mixed in single
    // precision, cut to a whole number and shifted back. The cut makes the order of the float
    // operations matter: a sum just under a multiple of 8 lands one step lower.
    auto mix = [](uint16_t e, uint16_t c, int T) {
        const float t = float(1.0 - T / 100.0);
        auto ch = [&](int e8, int c8) { return int(float(e8) * t + float(c8) * (1.0f - t)) >> 3; };
        return uint16_t(ch(((e >> 10) & 31) * 8, ((c >> 10) & 31) * 8) << 10 |
                        ch(((e >> 5) & 31) * 8, ((c >> 5) & 31) * 8) << 5 | ch((e & 31) * 8, (c & 31) * 8));
    };
    EXPECT_EQ(pal[0], mix(0x7FFF, colour, 68));
    EXPECT_EQ(pal[1], mix(Rgb(1, 0, 0), colour, 3));
    EXPECT_EQ(pal[2], 0);
    EXPECT_EQ(pal[3], mix(Rgb(0, 2, 1), colour, 4));
    // T = 68 of the way from white to blue: red 248 * 0.32 = 79.36 -> 9.
    EXPECT_EQ(pal[0] >> 10, 9);
}

TEST(TintPalette, RemainderOfFiveRoundsUp) {
    // f = 0.5: F = 50. m = 24 (channel 3): p = 9, v = 450, T = 4 + 1 (remainder 50 >= 5).
    uint16_t a[256] = {};
    a[0] = Rgb(3, 0, 0);
    TintPalette(a, 0x7FFF, 0.5f);
    const float t = float(1.0 - 5 / 100.0);
    // Red is 24 * 0.95 + 248 * 0.05 = 35.2, cut to 35, which is 4 after the shift. Green and blue
    // are 12.4, cut to 12, which is 1.
    const int r = int(24.0f * t + 248.0f * (1.0f - t)) >> 3, gb = int(0.0f * t + 248.0f * (1.0f - t)) >> 3;
    EXPECT_EQ(a[0], Rgb(r, gb, gb));
}

}  // namespace
