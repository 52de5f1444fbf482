// sheetview IN OUT.png
//
// Draws a sprite sheet (.v12: every cell, numbered, on a checkerboard), every
// frame of a .vha frame set (numbered, on a checkerboard) or a .vh picture into
// one PNG file, so that a person can look at it. IN is a file, or
// ARCHIVE.le7:PATH for an entry of an archive (PATH with \ or / separators).
// Files go through the game's own readers, so a file the game refuses is
// refused here too.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/memory.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/v12_format.h"
#include "tools/common/tool_text.h"

namespace {

using tool_text::ToSjis;

// Returns 1 so that a caller can print the reason and leave in one statement; the view functions
// hand that value back and main makes it the exit status.
int Fail(const std::string& message) {
    std::fprintf(stderr, "sheetview: %s\n", message.c_str());
    return 1;
}

// The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
// accept. The length does not change, so a position found in the lowered copy is valid in the
// original too; Load relies on this.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The length test comes first because size() is unsigned: with a tail longer than s the
// subtraction would wrap round.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file image in a block the readers may own, from a file or an archive entry.
bool Load(const std::string& in, uint8_t** block, uint32_t* size, std::string* name, std::string* error) {
    const std::string lower = Lower(in);
    // The first ".le7:" in any letter case splits the argument. For "data.le7:gfx/a.v12" colon is
    // 4, so the archive is the first 8 characters, "data.le7", and the entry starts at 9,
    // "gfx/a.v12". Without a match the whole argument is a plain file path.
    const size_t colon = lower.find(".le7:");
    if (colon == std::string::npos) {
        *name = in;
        std::ifstream f(in, std::ios::binary);
        if (!f) {
            *error = "cannot read " + in;
            return false;
        }
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The size is handed on in 32 bits, and the limit leaves room for the 4 bytes added to the
        // allocation below.
        if (f.bad() || bytes.size() > 0xFFFFFFF0u) {
            *error = "cannot read " + in;
            return false;
        }
        *block = static_cast<uint8_t*>(MemAlloc(bytes.size() + 4));
        if (!*block) {
            *error = "out of memory";
            return false;
        }
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes. An empty file therefore passes as a block with size 0, and the reader
        // decides about it.
        if (!bytes.empty()) std::memcpy(*block, bytes.data(), bytes.size());
        *size = uint32_t(bytes.size());
        return true;
    }
    const std::string archive = in.substr(0, colon + 4);
    std::string entry = in.substr(colon + 5);
    std::replace(entry.begin(), entry.end(), '/', '\\');
    *name = entry;
    std::string archiveSjis, entrySjis;
    // The archive calls below take Shift-JIS paths, so both parts are converted before anything is
    // opened. The messages and *name keep the text as it was typed, apart from the separators.
    if (!ToSjis(archive, &archiveSjis) || !ToSjis(entry, &entrySjis)) {
        *error = "path not writable in Shift-JIS: " + in;
        return false;
    }
    if (gArchive.OpenArchive(archiveSjis.c_str()) != 0) {
        *error = "cannot read " + archive + " (missing, not LE-7, or damaged)";
        return false;
    }
    uint8_t* b = gArchive.LoadArchiveFile(entrySjis.c_str(), size);
    // Closed before the result is looked at, so the two failure returns below need no clean-up of
    // their own.
    gArchive.CloseArchive();
    // Two failures are told apart here, a missing entry by the marker kArchiveAbsent and an
    // unreadable one by null. Both tests must stay ahead of the assignment to *block, so that the
    // marker is not passed on as a block.
    if (b == kArchiveAbsent) {
        *error = "no entry " + entry + " in " + archive;
        return false;
    }
    if (!b) {
        *error = "entry " + entry + " is damaged or cannot be read";
        return false;
    }
    *block = b;
    return true;
}

// An RGB555 canvas.
struct Canvas {
    int32_t width = 0, height = 0;
    // Row by row without padding: pixel (x, y) is at y * width + x.
    std::vector<uint16_t> px;
    // Sizes below 1 become 1, since a PNG image cannot have a zero side; an empty sheet still
    // gives a picture. Every pixel is set again, so earlier drawing is lost.
    void Resize(int32_t w, int32_t h) {
        width = std::max(w, 1);
        height = std::max(h, 1);
        px.assign(size_t(width) * height, 0x1084);
    }
    // The pitch counts pixels and the stride bytes, two per pixel. The view points into px, so
    // take it after Resize, which may move the pixels.
    SurfaceView View() {
        SurfaceView v;
        v.pixels = px.data();
        v.pitch = width;
        v.height = height;
        v.stride = width * 2;
        return v;
    }
    // Squares of 8 x 8 counted from the rectangle's own corner, so each tile starts with the same
    // shade wherever it lies. At column 9, row 3 of the rectangle the sum is 1 + 0, which is odd
    // and picks the first colour. The loop bounds cut the rectangle to the canvas.
    void Checker(int32_t x, int32_t y, int32_t w, int32_t h) {
        for (int32_t r = std::max(y, 0); r < std::min(y + h, height); ++r)
            for (int32_t c = std::max(x, 0); c < std::min(x + w, width); ++c)
                px[size_t(r) * width + c] = (((c - x) >> 3) + ((r - y) >> 3)) & 1 ? 0x6318 : 0x4A52;
    }
};

// Digits 3 x 5, one row of three bits per byte, top row first.
const uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
// Five digit rows with one empty row above and one below.
constexpr int32_t kLabelHeight = 7;

// Each digit takes 3 pixels and a gap of 1, after a left margin of 1: the number 12 is 9 wide. The
// step of 4 must match the one in DrawLabel.
int32_t LabelWidth(int32_t n) { return int32_t(std::to_string(n).size()) * 4 + 1; }

// n must not be negative, because a minus sign would index outside the digit table; the callers
// pass tile indices.
void DrawLabel(Canvas& c, int32_t x, int32_t y, int32_t n) {
    const std::string digits = std::to_string(n);
    for (size_t i = 0; i < digits.size(); ++i)
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t b = 0; b < 3; ++b)
                if (kDigits[digits[i] - '0'][r] & (4 >> b)) {
                    // Bit 4 of a row byte is the left pixel and bit 1 the right one: the second
                    // row of the digit 1 is 6, which lights the left and middle pixels. Only the
                    // right and bottom edges are tested next, so x and y must not be negative.
                    const int32_t px = x + 1 + int32_t(i) * 4 + b, py = y + 1 + r;
                    if (px < c.width && py < c.height) c.px[size_t(py) * c.width + px] = 0x7FFF;
                }
}

// Lays out count tiles of the given inner size in a grid; returns the tile size with its label.
void Grid(int32_t count, int32_t innerW, int32_t innerH, int32_t* tileW, int32_t* tileH, int32_t* columns) {
    *tileW = std::max(innerW, LabelWidth(std::max(count - 1, 0))) + 4;
    *tileH = innerH + kLabelHeight + 4;
    // The smallest square that holds the tiles, then cut so that a row stays within 4096 pixels,
    // but at least one column even for a wider tile. Ten tiles give 4 columns. The 4 pixels added
    // to each tile size above are the margin of 2 on every side that the callers leave.
    int32_t cols = 1;
    while (cols * cols < count) ++cols;
    *columns = std::max(1, std::min(cols, std::max(1, 4096 / *tileW)));
}

bool WritePng(const Canvas& c, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(c.width) * 3);
    bool ok = false;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // leads straight to the clean-up. The row buffer is made before it so that a jump does not
    // skip its destructor.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, png_uint_32(c.width), png_uint_32(c.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const uint16_t p = c.px[size_t(y) * c.width + x];
                const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                // Widens 5 bits to 8 by repeating the top bits at the bottom, so that 0 stays 0
                // and 31 becomes 248 + 7 = 255; a plain shift would stop at 248.
                row[size_t(x) * 3] = uint8_t(r << 3 | r >> 2);
                row[size_t(x) * 3 + 1] = uint8_t(g << 3 | g >> 2);
                row[size_t(x) * 3 + 2] = uint8_t(b << 3 | b >> 2);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        // Set after the last libpng call that can fail, so a jump back finds it still false.
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed even after a failed write, and its result
    // counts because buffered data may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

// Two passes over the cells: the first finds the largest size, which fixes the grid and the
// canvas, the second draws each cell into its tile.
int ViewSheet(uint8_t* block, uint32_t size, Canvas& out) {
    static CV12HF sheet;
    if (sheet.AttachAndConvert(block, size) != 0) return Fail("not a valid .v12 sheet");
    const int32_t n = sheet.CellCount();
    int32_t maxW = 0, maxH = 0;
    for (int32_t i = 0; i < n; ++i) {
        maxW = std::max(maxW, sheet.CellWidth(i));
        maxH = std::max(maxH, sheet.CellHeight(i));
    }
    int32_t tileW, tileH, cols;
    Grid(n, maxW, maxH, &tileW, &tileH, &cols);
    // Rounded up: 10 cells in 4 columns need 13 / 4 = 3 rows. Without cells this is 0, and the
    // canvas still gets one blank tile.
    const int32_t rows = (n + cols - 1) / cols;
    out.Resize(cols * tileW, std::max(rows, 1) * tileH);
    const SurfaceView v = out.View();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = (i % cols) * tileW + 2, y = (i / cols) * tileH + 2;
        DrawLabel(out, x, y, i);
        // The checkerboard goes down before the cell, which is drawn over it. A cell without width
        // or height still shows one pixel of it.
        out.Checker(x, y + kLabelHeight, std::max(sheet.CellWidth(i), 1), std::max(sheet.CellHeight(i), 1));
        sheet.DrawCell(v, ViewClip(v), x, y + kLabelHeight, i);
    }
    std::printf("%d cells, %d palettes, largest cell %d x %d\n", n, sheet.PaletteCount(), maxW, maxH);
    return 0;
}

int ViewFrames(uint8_t* block, uint32_t size, Canvas& out) {
    if (AttachMainVha(block, size) != 0) return Fail("not a valid .vha frame set");
    const int32_t n = gMainVha.FrameCount();
    int32_t maxW = 0, maxH = 0;
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (int32_t i = 0; i < n; ++i) {
        // The offset table has 4 bytes per frame, each entry counted from the start of the image;
        // the frame's width is at byte 4 and its height at byte 6.
        const uint8_t* f = gMainVha.image + v12::Get32(gMainVha.offsets + 4 * i);
        const int32_t w = v12::Get16(f + 4), h = v12::Get16(f + 6);
        sizes.push_back({w, h});
        maxW = std::max(maxW, w);
        maxH = std::max(maxH, h);
    }
    int32_t tileW, tileH, cols;
    Grid(n, maxW, maxH, &tileW, &tileH, &cols);
    const int32_t rows = (n + cols - 1) / cols;
    out.Resize(cols * tileW, std::max(rows, 1) * tileH);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = (i % cols) * tileW + 2, y = (i / cols) * tileH + 2;
        DrawLabel(out, x, y, i);
        out.Checker(x, y + kLabelHeight, std::max(sizes[size_t(i)].first, 1), std::max(sizes[size_t(i)].second, 1));
        // A view whose corner is the tile's corner (rows one canvas row apart).
        SurfaceView v = out.View();
        // DrawVhaFrame is given no position, so the view itself starts at the tile. With a canvas
        // 144 wide, x = 38 and a top row of 52, that is pixel 52 * 144 + 38 = 7526. The height
        // shrinks by the rows skipped, which keeps the view's end at the canvas's end.
        v.pixels = out.px.data() + size_t(y + kLabelHeight) * out.width + x;
        v.pitch = out.width;
        v.height = out.height - (y + kLabelHeight);
        DrawVhaFrame(gMainVha, i, v);
    }
    std::printf("%d frames, largest frame %d x %d\n", n, maxW, maxH);
    return 0;
}

int ViewPicture(uint8_t* block, uint32_t size, Canvas& out) {
    static CVH picture;
    if (picture.AttachVh(block, size) != 0) return Fail("not a valid .vh picture");
    out.Resize(picture.width, picture.height);
    picture.BlitToView(out.View());
    std::printf("picture %d x %d\n", picture.width, picture.height);
    return 0;
}

}  // namespace

// Exit status 2 is for wrong usage, 1 for a failure already reported through Fail, 0 for a written
// picture.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheetview IN OUT.png   (IN: a .v12, .vha or .vh file, or ARCHIVE.le7:PATH)\n");
        return 2;
    }
    uint8_t* block = nullptr;
    uint32_t size = 0;
    std::string name, error;
    if (!Load(argv[1], &block, &size, &name, &error)) return Fail(error);
    // The kind comes from the entry's path for an archive and from the file's path otherwise, in
    // any letter case.
    const std::string kind = Lower(name);
    Canvas canvas;
    int result;
    if (EndsWith(kind, ".v12")) result = ViewSheet(block, size, canvas);
    else if (EndsWith(kind, ".vha")) result = ViewFrames(block, size, canvas);
    else if (EndsWith(kind, ".vh")) result = ViewPicture(block, size, canvas);
    else {
        // No reader has been given the block on this path, so it is freed here. After a view
        // function has passed it to a reader, main leaves it alone.
        MemFree(block);
        return Fail("unknown kind of file (not .v12, .vha or .vh): " + name);
    }
    // The output file is opened only after a successful view, so a refused input leaves an
    // existing picture as it was.
    if (result != 0) return result;
    if (!WritePng(canvas, argv[2])) return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
