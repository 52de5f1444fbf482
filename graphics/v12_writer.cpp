// Writing .v12 sprite sheets.
#include "graphics/v12_writer.h"

#include <cstddef>
#include <cstdint>

#include "graphics/v12_format.h"

namespace {

void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
// Overwrites four bytes already in the buffer, so the slot must have been reserved.
void Set32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) o[at + i] = uint8_t(v >> (8 * i));
}

bool RowEmpty(const IndexedCell& c, int32_t r) {
    for (int32_t x = 0; x < c.width; ++x)
        if (c.index[size_t(r) * c.width + x] >= 0) return false;
    return true;
}

// One row record: u16 L, then the skip, runs and gaps (a final gap only when
// the last run ends before the width).
bool PutRow(std::vector<uint8_t>& o, const IndexedCell& c, int32_t r) {
    const int16_t* px = c.index.data() + size_t(r) * c.width;
    if (RowEmpty(c, r)) {
        Put16(o, 0);
        return true;
    }
    // Holds the place of L. For the row -1 -1 5 6 -1 -1 the record has skip 2, run 2, the bytes 5
    // and 6, and gap 2, so L is 8.
    const size_t lenAt = o.size();
    Put16(o, 0);
    int32_t x = 0;
    while (x < c.width && px[x] < 0) ++x;
    Put16(o, uint32_t(x));
    while (x < c.width) {
        int32_t end = x;
        while (end < c.width && px[end] >= 0) ++end;
        Put16(o, uint32_t(end - x));
        for (int32_t k = x; k < end; ++k) {
            if (px[k] > 255) return false;
            o.push_back(uint8_t(px[k]));
        }
        x = end;
        // After a run that reaches the width, a reader finds the end of the row by L running out.
        if (x == c.width) break;
        while (end < c.width && px[end] < 0) ++end;
        Put16(o, uint32_t(end - x));
        x = end;
    }
    const size_t len = o.size() - lenAt - 2;
    if (len > 0xFFFF) return false;
    o[lenAt] = uint8_t(len);
    o[lenAt + 1] = uint8_t(len >> 8);
    return true;
}

int32_t Nearest(const V12Palette& pal, uint8_t r, uint8_t g, uint8_t b) {
    int32_t best = 0;
    int64_t bestDist = INT64_MAX;
    for (int32_t i = 0; i < 256; ++i) {
        const int64_t dr = int64_t(pal[3 * i]) - r, dg = int64_t(pal[3 * i + 1]) - g, db = int64_t(pal[3 * i + 2]) - b;
        const int64_t d = dr * dr + dg * dg + db * db;
        // Strictly less, so equal distances keep the lower entry.
        if (d < bestDist) {
            bestDist = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace

IndexedCell CellFromRgba(const uint8_t* rgba, int32_t width, int32_t height, int32_t stride,
                         const V12Palette& palette, int32_t paletteIndex) {
    IndexedCell c;
    c.width = width;
    c.height = height;
    c.palette = paletteIndex;
    // Pixels start transparent, so only those with an alpha of 128 or more need writing.
    c.index.assign(size_t(width) * size_t(height), -1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = rgba + size_t(y) * stride + size_t(x) * 4;
            if (p[3] >= 128) c.index[size_t(y) * width + x] = int16_t(Nearest(palette, p[0], p[1], p[2]));
        }
    return c;
}

int32_t PaletteFromRgba(const std::vector<const uint8_t*>& images, const std::vector<int32_t>& pixelCounts,
                        V12Palette* out) {
    out->fill(0);
    std::vector<uint32_t> seen;
    // Each image is read as one unbroken block of pixels, without row padding; entries beyond the
    // shorter list are ignored.
    for (size_t i = 0; i < images.size() && i < pixelCounts.size(); ++i)
        for (int32_t k = 0; k < pixelCounts[i]; ++k) {
            const uint8_t* p = images[i] + size_t(k) * 4;
            if (p[3] < 128) continue;
            const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            bool known = false;
            for (uint32_t s : seen)
                if (s == rgb) {
                    known = true;
                    break;
                }
            if (known) continue;
            // Only a 257th distinct colour gets here; out then holds the first 256.
            if (seen.size() == 256) return -1;
            (*out)[3 * seen.size()] = p[0];
            (*out)[3 * seen.size() + 1] = p[1];
            (*out)[3 * seen.size() + 2] = p[2];
            // Pushed after the entry is written, because seen.size() is that entry's index.
            seen.push_back(rgb);
        }
    return int32_t(seen.size());
}

bool WriteV12(const std::vector<V12Palette>& palettes, const std::vector<IndexedCell>& cells,
              std::vector<uint8_t>* out) {
    out->clear();
    if (palettes.size() > 0xFFFF || cells.size() > 0xFFFF) return false;
    std::vector<uint8_t> o;
    Put16(o, 0);
    Put16(o, 0);
    Put16(o, uint32_t(palettes.size()));
    Put16(o, uint32_t(cells.size()));
    const size_t table = o.size();
    // One u32 per cell, filled in when the cell's start is known. Offsets count from the start of
    // the file.
    o.resize(o.size() + 4 * cells.size());
    for (const V12Palette& p : palettes) o.insert(o.end(), p.begin(), p.end());
    for (size_t i = 0; i < cells.size(); ++i) {
        const IndexedCell& c = cells[i];
        if (c.width < 0 || c.height < 0 || c.width > 0xFFFF || c.height > 0xFFFF) return false;
        if (c.index.size() != size_t(c.width) * size_t(c.height)) return false;
        if (c.palette < 0 || size_t(c.palette) >= palettes.size()) return false;
        if (o.size() > 0xFFFFFFFFu) return false;
        Set32(o, table + 4 * i, uint32_t(o.size()));
        // Both count empty rows left out of the file. Each has one header byte, hence the limit of
        // 255: with 300 empty rows above the ink, 255 are dropped and 45 become records with L =
        // 0. The bottom count stops at height - top, so a blank cell never counts a row twice.
        int32_t top = 0, bottom = 0;
        while (top < c.height && top < 255 && RowEmpty(c, top)) ++top;
        if (top < c.height)
            while (bottom < 255 && bottom < c.height - top && RowEmpty(c, c.height - 1 - bottom)) ++bottom;
        uint8_t header[v12::kCellHeaderSize] = {};
        header[v12::kCellWidth] = uint8_t(c.width);
        header[v12::kCellWidth + 1] = uint8_t(c.width >> 8);
        header[v12::kCellHeight] = uint8_t(c.height);
        header[v12::kCellHeight + 1] = uint8_t(c.height >> 8);
        header[v12::kCellPalette] = uint8_t(c.palette);
        header[v12::kCellPalette + 1] = uint8_t(c.palette >> 8);
        header[v12::kCellTop] = uint8_t(top);
        header[v12::kCellBottom] = uint8_t(bottom);
        o.insert(o.end(), header, header + sizeof header);
        for (int32_t r = top; r < c.height - bottom; ++r)
            if (!PutRow(o, c, r)) return false;
    }
    out->swap(o);
    return true;
}
