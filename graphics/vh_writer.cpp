// Writing .vh pictures and .vha frame sets.
#include "graphics/vh_writer.h"

#include <cstddef>

namespace {

// Packs 15-bit pixels into a .vh picture or a .vha set of frames, low byte first. WriteVh writes
// an 8-byte header and plain rows; WriteVha adds an offset table and, for each frame, a 16-byte
// header and rows split into opaque runs and gaps. Both clear out first, build in a local buffer
// and swap it in at the end, so refused input leaves out empty.
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void Set16(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    o[at] = uint8_t(v);
    o[at + 1] = uint8_t(v >> 8);
}
void Set32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) o[at + i] = uint8_t(v >> (8 * i));
}

// Rounds to the nearest of 32 steps: 100 is 12 x 8 + 4 and gives 13. From 248 up the result is
// held at 31, since 252 would round to 32 and spill into the next channel's bits.
uint16_t Channel5(uint8_t c) { return c >= 248 ? 31 : uint16_t((c >> 3) + ((c & 7) >= 4 ? 1 : 0)); }

bool Opaque(const VhaFrame& f, int32_t x, int32_t y) {
    // An empty mask means a fully opaque frame, and must be tested before indexing.
    return f.opaque.empty() || f.opaque[size_t(y) * f.width + x] != 0;
}

bool RowEmpty(const VhaFrame& f, int32_t y) {
    for (int32_t x = 0; x < f.width; ++x)
        if (Opaque(f, x, y)) return false;
    return true;
}

// L (words after it), the skip, then runs of pixel words with the gap after each.
bool PutRow(std::vector<uint8_t>& o, const VhaFrame& f, int32_t y) {
    if (RowEmpty(f, y)) {
        Put16(o, 0);
        return true;
    }
    const size_t lenAt = o.size();
    Put16(o, 0);
    int32_t x = 0;
    while (x < f.width && !Opaque(f, x, y)) ++x;
    Put16(o, uint32_t(x));
    while (x < f.width) {
        int32_t end = x;
        while (end < f.width && Opaque(f, end, y)) ++end;
        Put16(o, uint32_t(end - x));
        for (int32_t k = x; k < end; ++k) Put16(o, f.pixels[size_t(y) * f.width + k] & 0x7FFFu);
        x = end;
        while (end < f.width && !Opaque(f, end, y)) ++end;
        // The gap is written even when it is 0, so every run has one after it.
        Put16(o, uint32_t(end - x));
        x = end;
    }
    // L counts words, not bytes: skip 1, run 2, two pixels and gap 1 make 5. A fully opaque row
    // needs three words beyond its pixels, so 65,532 pixels is the widest that fits.
    const size_t words = (o.size() - lenAt - 2) / 2;
    if (words > 0xFFFF) return false;
    Set16(o, lenAt, uint32_t(words));
    return true;
}

}  // namespace

uint16_t Rgb555FromRgb8(uint8_t r, uint8_t g, uint8_t b) {
    return uint16_t(Channel5(r) << 10 | Channel5(g) << 5 | Channel5(b));
}

bool WriteVh(const std::vector<uint16_t>& pixels, int32_t width, int32_t height, std::vector<uint8_t>* out) {
    out->clear();
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF) return false;
    if (pixels.size() != size_t(width) * size_t(height)) return false;
    std::vector<uint8_t> o;
    o.reserve(8 + pixels.size() * 2);
    Put16(o, 0);
    Put16(o, 0);
    Put16(o, uint32_t(width));
    Put16(o, uint32_t(height));
    for (uint16_t p : pixels) Put16(o, p & 0x7FFFu);
    out->swap(o);
    return true;
}

bool WriteVha(const std::vector<VhaFrame>& frames, std::vector<uint8_t>* out) {
    out->clear();
    if (frames.size() > 0xFFFF) return false;
    std::vector<uint8_t> o;
    Put16(o, 0);
    Put16(o, 0);
    Put16(o, uint32_t(frames.size()));
    Put16(o, 0);
    const size_t table = o.size();
    o.resize(o.size() + 4 * frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const VhaFrame& f = frames[i];
        if (f.width < 0 || f.height < 0 || f.width > 0xFFFF || f.height > 0xFFFF) return false;
        const size_t n = size_t(f.width) * size_t(f.height);
        if (f.pixels.size() != n || (!f.opaque.empty() && f.opaque.size() != n)) return false;
        if (o.size() > 0xFFFFFFFFu) return false;
        Set32(o, table + 4 * i, uint32_t(o.size()));
        int32_t top = 0, bottom = 0;
        while (top < f.height && top < 0xFFFF && RowEmpty(f, top)) ++top;
        // A blank frame has top equal to its height, so no rows follow its header. The bottom
        // count needs no limit of its own, as the height already fits 16 bits.
        if (top < f.height)
            while (bottom < f.height - top && RowEmpty(f, f.height - 1 - bottom)) ++bottom;
        const size_t h = o.size();
        o.resize(o.size() + 16, 0);
        Set16(o, h + 4, uint32_t(f.width));
        Set16(o, h + 6, uint32_t(f.height));
        Set16(o, h + 8, uint32_t(top));
        Set16(o, h + 10, uint32_t(bottom));
        for (int32_t y = top; y < f.height - bottom; ++y)
            if (!PutRow(o, f, y)) return false;
    }
    out->swap(o);
    return true;
}
