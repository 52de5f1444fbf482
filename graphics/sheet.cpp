// Sprite sheets: attaching and validating .v12 images, the RGB555 palettes,
// the copy of a cell into an 8-bit image, and the palette tint.
#include "graphics/sheet.h"

#include <cstring>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/v12_format.h"

using v12::Get16;
using v12::Get32;

namespace {

// Walks one row record at pos (inside [pos, end)); true when its runs and gaps
// add up to exactly width and it lies inside the image. *next is the record after it.
bool CheckRow(const uint8_t* img, uint32_t pos, uint32_t end, uint32_t width, uint32_t* next) {
    if (end - pos < 2) return false;
    const uint32_t len = Get16(img + pos);
    pos += 2;
    if (len == 0) {
        *next = pos;
        return true;
    }
    // The length counts bytes, unlike the word count of a .vha row, and must at least hold the
    // leading skip word.
    if (len > end - pos || len < 2) return false;
    const uint32_t stop = pos + len;
    // For width 10, a record of length 9 can hold skip 2, run 3 with three index bytes, and gap 5:
    // 2 + 3 + 5 = 10.
    uint32_t p = Get16(img + pos);  // leading skip
    pos += 2;
    if (p > width) return false;
    while (pos < stop) {
        // Runs are made of single bytes, so an odd one can leave a lone byte here, too little for
        // a count word.
        if (stop - pos < 2) return false;
        const uint32_t n = Get16(img + pos);
        pos += 2;
        if (n > stop - pos || n > width - p) return false;
        pos += n;
        p += n;
        if (pos == stop) break;  // a run that ends the row needs no gap word
        if (stop - pos < 2) return false;
        const uint32_t gap = Get16(img + pos);
        pos += 2;
        if (gap > width - p) return false;
        p += gap;
    }
    // The sum must be exact because BuildColours555 walks until the width is reached, not until
    // the record ends; a short row would take it into the next record.
    if (p != width) return false;
    *next = stop;
    return true;
}

// Every offset, header, palette index and row record of a sheet lies inside
// the image and is consistent with its cell's size.
bool CheckSheet(const uint8_t* img, uint32_t size) {
    if (size < v12::kHeaderSize) return false;
    const uint32_t palettes = Get16(img + 4);
    const uint32_t cells = Get16(img + 6);
    // Cell offsets come first, then the RGB palettes. The sum is taken in 64 bits and checked
    // before any offset is read.
    const uint64_t tables = uint64_t(v12::kHeaderSize) + 4ull * cells + uint64_t(v12::kPaletteBytes) * palettes;
    if (tables > size) return false;
    for (uint32_t i = 0; i < cells; ++i) {
        const uint32_t o = Get32(img + v12::kHeaderSize + 4 * i);
        // The first half keeps size - o from wrapping in the second.
        if (o > size || size - o < v12::kCellHeaderSize) return false;
        const uint32_t w = Get16(img + o + v12::kCellWidth);
        const uint32_t h = Get16(img + o + v12::kCellHeight);
        const uint32_t pal = Get16(img + o + v12::kCellPalette);
        const uint32_t t = img[o + v12::kCellTop];
        const uint32_t b = img[o + v12::kCellBottom];
        // After this, each cell's palette index can be used directly on the sheet's own palettes,
        // and h - b cannot wrap below.
        if (pal >= palettes || t + b > h) return false;
        uint32_t pos = o + v12::kCellHeaderSize;
        for (uint32_t r = t; r < h - b; ++r)
            if (!CheckRow(img, pos, size, w, &pos)) return false;
    }
    return true;
}

uint16_t To555(const uint8_t* rgb) {
    uint16_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const uint8_t c = rgb[k];
        // Rounds eight bits to the nearest of five: 99 gives 12, 100 gives 13. From 252 up,
        // rounding would reach 32 and spill into the neighbouring channel, so the top is held at
        // 31.
        const uint16_t ch = c >= 248 ? 31 : uint16_t((c >> 3) + ((c & 7) >= 4 ? 1 : 0));
        // Shifting before each channel leaves the first byte in the highest five bits.
        out = uint16_t((out << 5) | ch);
    }
    return out;
}

}  // namespace

CV12::~CV12() { CV12::Release(); }

void CV12::Release() { FreeData(); }

void CV12::FreeData() {
    MemFree(image);
    image = nullptr;
    offsets = nullptr;
    rgbPalettes = nullptr;
    size = 0;
}

int32_t CV12::Attach(uint8_t* img, uint32_t sz) {
    if (!img) return 0;
    if (!CheckSheet(img, sz)) {
        MemFree(img);
        return -1;
    }
    // The call is virtual: on a CV12HF it also drops the palettes and colours made from the old
    // image. It comes after the check, so a refused image leaves the old sheet in use.
    FreeData();
    image = img;
    size = sz;
    offsets = img + v12::kHeaderSize;
    rgbPalettes = offsets + 4u * Get16(img + 6);
    return 0;
}

int32_t CV12::CellCount() const { return image ? Get16(image + 6) : 0; }
int32_t CV12::PaletteCount() const { return image ? Get16(image + 4) : 0; }

// On false, out is left untouched. rows points into the image and is valid only until the sheet is
// freed or replaced.
bool CV12::GetCell(int32_t cell, V12Cell* out) const {
    if (!image || cell < 0 || cell >= Get16(image + 6)) return false;
    const uint8_t* c = image + Get32(offsets + 4 * uint32_t(cell));
    out->width = Get16(c + v12::kCellWidth);
    out->height = Get16(c + v12::kCellHeight);
    out->palette = Get16(c + v12::kCellPalette);
    out->top = c[v12::kCellTop];
    out->bottom = c[v12::kCellBottom];
    out->rows = c + v12::kCellHeaderSize;
    return true;
}

int32_t CV12::CellWidth(int32_t cell) const {
    V12Cell c;
    return GetCell(cell, &c) ? c.width : 0;
}

int32_t CV12::CellHeight(int32_t cell) const {
    V12Cell c;
    return GetCell(cell, &c) ? c.height : 0;
}

// The view's memory is treated as one byte per pixel, with pitch as its row length in bytes. Raw
// palette indices are written from the view's corner, as the position arguments are unused; gaps
// leave the existing bytes alone.
void CV12::DrawCellToBytes(const SurfaceView& view, int32_t, int32_t, int32_t cell) const {
    V12Cell c;
    if (!GetCell(cell, &c) || !view.pixels) return;
    uint8_t* base = static_cast<uint8_t*>(view.pixels);
    const uint8_t* rec = c.rows;
    for (int32_t r = c.top; r < c.height - c.bottom; ++r) {
        const uint32_t len = Get16(rec);
        const uint8_t* stop = rec + 2 + len;
        // Empty rows and rows below the view are stepped over by length, since the next record can
        // be found no other way.
        if (len == 0 || r >= view.height) {
            rec = stop;
            continue;
        }
        uint8_t* row = base + intptr_t(r) * view.pitch;
        const uint8_t* q = rec + 2;
        int32_t p = Get16(q);
        q += 2;
        while (q < stop) {
            const int32_t n = Get16(q);
            q += 2;
            for (int32_t k = 0; k < n; ++k)
                if (p + k < view.pitch) row[p + k] = q[k];
            q += n;
            p += n;
            if (q >= stop) break;
            p += Get16(q);
            q += 2;
        }
        rec = stop;
    }
}

CV12HF::~CV12HF() { CV12HF::Release(); }

void CV12HF::Release() { FreeData(); }

// palette may point at a caller's table set through SetPalette, so it is only forgotten; the two
// tables allocated here are freed.
void CV12HF::FreeData() {
    CV12::FreeData();
    MemFree(colours555);
    colours555 = nullptr;
    MemFree(palettes555);
    palettes555 = nullptr;
    palette = nullptr;
    paletteLimit = 0;
}

int32_t CV12HF::AttachAndConvert(uint8_t* img, uint32_t sz) {
    // A null image means converting the palettes of the sheet already attached, which fails if
    // there is none. Attach would report 0 for null, so this case must come first.
    if (!img) return BuildPalettes555();
    if (Attach(img, sz) != 0) return -1;
    return BuildPalettes555();
}

// Any palette set through SetPalette is replaced by the sheet's own. If the allocation fails, the
// image stays attached but Palette returns null.
int32_t CV12HF::BuildPalettes555() {
    if (!image) return -1;
    MemFree(palettes555);
    palettes555 = nullptr;
    palette = nullptr;
    paletteLimit = 0;
    const uint32_t count = uint32_t(PaletteCount());
    palettes555 = static_cast<uint16_t*>(MemAlloc(size_t(count) * 256 * 2));
    if (!palettes555) {
        gErrorFlags |= 1;
        return -1;
    }
    // All the palettes are converted as one run of three-byte colours; two palettes make 512
    // entries.
    for (uint32_t i = 0; i < count * 256; ++i) palettes555[i] = To555(rgbPalettes + 3 * i);
    palette = palettes555;
    paletteLimit = int32_t(count);
    // Must follow the two assignments above, because BuildColours555 gets its colours through
    // Palette.
    BuildColours555();
    return 0;
}

// Every row record of every cell walked as the draws walk it (the image has
// been checked), each index byte given its colour.
void CV12HF::BuildColours555() {
    MemFree(colours555);
    colours555 = nullptr;
    // One colour for each byte of the image, at the same offset as the index byte it stands for.
    // Header and count bytes get slots too, which stay unset.
    uint16_t* out = static_cast<uint16_t*>(MemAlloc(size_t(size) * 2));
    if (!out) return;  // the draws gather the colours instead
    std::vector<uint8_t> done(size, 0);
    bool clash = false;
    for (int32_t cell = 0; cell < CellCount() && !clash; ++cell) {
        V12Cell c;
        if (!GetCell(cell, &c)) continue;
        const uint16_t* pal = Palette(c.palette);
        const uint8_t* rec = c.rows;
        for (int32_t r = c.top; r < c.height - c.bottom; ++r) {
            const uint32_t len = Get16(rec);
            const uint8_t* q = rec + 2;
            // An empty row starts at the full width, so the loop below does not run and no run
            // words are read.
            int32_t p = len ? Get16(q) : c.width;
            q += 2;
            while (p < c.width) {
                const int32_t n = Get16(q);
                for (int32_t k = 0; k < n; ++k) {
                    const size_t at = size_t(q + 2 + k - image);
                    const uint16_t colour = pal[q[2 + k]];
                    // Cells may share row data yet name different palettes. One slot cannot hold
                    // two colours, so the first conflict makes the whole table unusable and it is
                    // discarded.
                    if (done[at] && out[at] != colour) clash = true;
                    out[at] = colour;
                    done[at] = 1;
                }
                p += n;
                q += 2 + n;
                if (p >= c.width) break;
                p += Get16(q);
                q += 2;
            }
            rec += 2 + len;
        }
    }
    if (clash) {
        MemFree(out);
        return;
    }
    colours555 = out;
}

// The caller's colours are not copied and must stay alive while set; count is in palettes of 256
// entries. Null goes back to the sheet's own palettes. colours555 is not rebuilt and still holds
// the sheet's own colours.
void CV12HF::SetPalette(const uint16_t* colours, int32_t count) {
    if (!colours) {
        palette = palettes555;
        paletteLimit = palettes555 ? PaletteCount() : 0;
        return;
    }
    palette = colours;
    paletteLimit = count;
}

const uint16_t* CV12HF::Palette(int32_t index) const {
    if (!palette || paletteLimit <= 0) return nullptr;
    // An index past the limit falls back to palette 0, so a caller's single palette serves every
    // cell.
    if (index < 0 || index >= paletteLimit) index = 0;
    return palette + 256 * index;
}

// Works in place, so tinting twice compounds. Brightness is the largest channel as a percentage,
// and brighter entries get a stronger tint. With f 0.5, brightness 255 gives p 100, T 50 and a
// last argument of 0.5; brightness 128 gives p 50, T 25 and 0.75.
uint16_t* TintPalette(uint16_t* pal, uint16_t colour, float f) {
    const int F = int(f * 100.0f);
    for (int i = 0; i < 256; ++i) {
        const uint16_t e = pal[i];
        int m = Red8(e);
        if (Green8(e) > m) m = Green8(e);
        if (Blue8(e) > m) m = Blue8(e);
        int p = m * 100 / 255;
        // A brightness of 1 or 2 would divide down to 0; lifting it to 1 reserves 0 for pure
        // black.
        if (p == 0 && m != 0) p = 1;
        const int v = F * p;
        const int T = v / 100 + (v % 100 >= 5 ? 1 : 0);
        pal[i] = MixRgb555(e, colour, float(1.0 - T / 100.0));
    }
    return pal;
}
