// Pictures: .vh pictures and work pictures, the .vha frame set of the in-game
// backdrop, and the screen-copy effects.
#include "graphics/picture.h"

#include <cstring>

#include "engine/base/geometry.h"
#include "graphics/blend_lut.h"
#include "graphics/v12_format.h"

using v12::Get16;
using v12::Get32;

namespace {

// Width is the word at byte 4, height the word at byte 6, and the pixels follow the header
// directly.
constexpr uint32_t kVhHeader = 8;
constexpr uint32_t kVhaFrameHeader = 16;

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// One frame row record of u16 words at pos: its runs and gaps stay within the
// frame width and the record within the image. *next is the record after it.
bool CheckVhaRow(const uint8_t* img, uint32_t pos, uint32_t end, uint32_t width, uint32_t* next) {
    // Needs pos <= end. Comparing the remaining bytes, rather than pos + 2, cannot wrap around for
    // a large pos.
    if (end - pos < 2) return false;
    const uint32_t words = Get16(img + pos);
    pos += 2;
    if (uint64_t(words) * 2 > end - pos) return false;
    const uint32_t stop = pos + words * 2;
    *next = stop;
    // A zero count is a fully transparent row and has no leading gap word.
    if (words == 0) return true;
    // The first word is the leading gap, then runs and gaps alternate. With width 8, the five
    // words 2, 3 and three pixels end at column 5, which is accepted: a row may stop short of the
    // width.
    uint32_t p = Get16(img + pos);
    pos += 2;
    if (p > width) return false;
    // All steps are whole words and stop is an even distance away, so while pos is below stop a
    // full word can be read.
    while (pos < stop) {
        const uint32_t n = Get16(img + pos);
        pos += 2;
        if (uint64_t(n) * 2 > stop - pos || n > width - p) return false;
        pos += n * 2;
        p += n;
        if (pos == stop) break;
        const uint32_t gap = Get16(img + pos);
        pos += 2;
        if (gap > width - p) return false;
        p += gap;
    }
    return true;
}

bool CheckVha(const uint8_t* img, uint32_t size) {
    if (size < 8) return false;
    const uint32_t frames = Get16(img + 4);
    if (8ull + 4ull * frames > size) return false;
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t o = Get32(img + 8 + 4 * f);
        if (o > size || size - o < kVhaFrameHeader) return false;
        const uint32_t w = Get16(img + o + 4), h = Get16(img + o + 6);
        const uint32_t t = Get16(img + o + 8), b = Get16(img + o + 10);
        // Keeps h - b below from wrapping and gives the number of stored records. With h 100, t 10
        // and b 20 there are 70 records, for rows 10 to 79.
        if (t + b > h) return false;
        uint32_t pos = o + kVhaFrameHeader;
        for (uint32_t r = t; r < h - b; ++r)
            if (!CheckVhaRow(img, pos, size, w, &pos)) return false;
    }
    return true;
}

// Rows of `cols` pixels copied between two 16-bit images with their own row strides.
void CopyRows(uint16_t* dst, intptr_t dstPitch, const uint16_t* src, intptr_t srcPitch, int32_t cols,
              int32_t rows) {
    if (cols <= 0 || rows <= 0) return;
    for (int32_t r = 0; r < rows; ++r) memcpy(dst + r * dstPitch, src + r * srcPitch, size_t(cols) * 2);
}

template <class Op>
void MapScreenCopy(const SurfaceView& dst, const Op& op) {
    const CVH& src = gScreenCopy;
    if (!src.pixels || !dst.pixels) return;
    const int32_t rows = Min(src.height, dst.height), cols = Min(src.width, dst.pitch);
    // Stride counts bytes, whereas a view's pitch counts pixels; halving it lets both be used as
    // steps of a uint16_t pointer.
    const intptr_t srcPitch = src.stride / 2;
    for (int32_t r = 0; r < rows; ++r) {
        const uint16_t* s = src.pixels + r * srcPitch;
        uint16_t* d = dst.Pixels16() + intptr_t(r) * dst.pitch;
        for (int32_t c = 0; c < cols; ++c) d[c] = op(s[c]);
    }
}

}  // namespace

CVH::~CVH() { Free(); }

// Stride 1920 is 960 pixels of two bytes. On failure all the fields go back to zero, so the
// picture reads as empty and the copy methods do nothing.
int32_t CVH::Create(int32_t, int32_t) {
    stride = 1920;
    if (buffer.Alloc(960u * 540u * 2u) != 0) {
        pixels = nullptr;
        width = height = 0;
        stride = 0;
        return -1;
    }
    pixels = reinterpret_cast<uint16_t*>(buffer.data);
    width = 960;
    height = 540;
    return 0;
}

int32_t CVH::AttachVh(uint8_t* image, uint32_t size) {
    if (!image) return 0;
    const uint32_t w = size >= kVhHeader ? Get16(image + 4) : 0;
    const uint32_t h = size >= kVhHeader ? Get16(image + 6) : 0;
    // The first test short-circuits, so size - kVhHeader cannot wrap for a tiny image. A 960 x 540
    // picture needs 1,036,800 bytes after the header; surplus bytes are accepted.
    if (size < kVhHeader || uint64_t(w) * h * 2 > size - kVhHeader) {
        MemFree(image);
        return -1;
    }
    // Released only once the new image has passed, which is what keeps the old content after a
    // refusal.
    Free();
    buffer.AttachOwned(image, size);
    width = uint16_t(w);
    height = uint16_t(h);
    stride = 2 * w;
    pixels = reinterpret_cast<uint16_t*>(image + kVhHeader);
    return 0;
}

void CVH::Free() {
    buffer.Free();
    pixels = nullptr;
    width = height = 0;
    stride = 0;
}

// The view's pitch can be the width because both Create and AttachVh lay rows out without padding,
// so stride is twice the width.
void CVH::GetView(SurfaceView& v) const {
    v.pixels = pixels;
    v.x = 0;
    v.y = 0;
    v.pitch = width;
    v.height = height;
    v.stride = int32_t(stride);
}

void CVH::Clear() {
    if (!pixels) return;
    for (int32_t r = 0; r < height; ++r) memset(pixels + intptr_t(r) * (stride / 2), 0, size_t(width) * 2);
}

void CVH::CopyTo(const SurfaceView& d) const {
    if (!pixels || !d.pixels) return;
    CopyRows(d.Pixels16(), d.pitch, pixels, stride / 2, Min(width, d.pitch), Min(height, d.height));
}

void CVH::CopyFrom(const SurfaceView& s) {
    if (!pixels || !s.pixels) return;
    CopyRows(pixels, stride / 2, s.Pixels16(), s.pitch, Min(width, s.pitch), Min(height, s.height));
}

void CVH::BlitClipped(const SurfaceView& view, const ClipRect& clip) const {
    if (!pixels || !view.pixels) return;
    RectXYWH c{clip.x, clip.y, clip.width, clip.height};
    RectXYWH r{0, 0, width, height};
    ClipRectTo(c, &r, 0);
    if (r.w <= 0 || r.h <= 0) return;
    const intptr_t pitch = stride / 2;
    // The picture's origin is the view's origin, so one cut rectangle gives the offset in both
    // source and destination.
    CopyRows(view.Pixels16() + intptr_t(r.y) * view.pitch + r.x, view.pitch, pixels + r.y * pitch + r.x, pitch, r.w,
             r.h);
}

void CVH::BlitToView(const SurfaceView& view) const {
    if (!pixels || !view.pixels) return;
    CopyRows(view.Pixels16(), view.pitch, pixels, stride / 2, Min(width, view.pitch), Min(height, view.height));
}

CVHA::~CVHA() { CVHA::Release(); }

void CVHA::Release() { FreeData(); }

// offsets points into the image and must be cleared along with it.
void CVHA::FreeData() {
    MemFree(image);
    image = nullptr;
    offsets = nullptr;
    size = 0;
}

int32_t CVHA::FrameCount() const { return image ? Get16(image + 4) : 0; }

// The whole set is checked here once; DrawVhaFrame then walks the records without testing them
// against the image size. A frame set filled in any other way needs the same check first.
int32_t AttachMainVha(uint8_t* image, uint32_t size) {
    if (!image) return 0;
    if (!CheckVha(image, size)) {
        MemFree(image);
        return -1;
    }
    gMainVha.FreeData();
    gMainVha.image = image;
    gMainVha.size = size;
    gMainVha.offsets = image + 8;
    return 0;
}

void DecodeVhaFrame(const SurfaceView& view) { DrawVhaFrame(gMainVha, 0, view); }

void DrawVhaFrame(const CVHA& vha, int32_t index, const SurfaceView& view) {
    if (index < 0 || index >= vha.FrameCount() || !view.pixels) return;
    const uint8_t* frame = vha.image + Get32(vha.offsets + 4 * uint32_t(index));
    const int32_t w = Get16(frame + 4), h = Get16(frame + 6), t = Get16(frame + 8), b = Get16(frame + 10);
    if (t >= h || t >= h - b) return;
    const uint8_t* rec = frame + kVhaFrameHeader;
    const int32_t cols = Min(w, view.pitch);
    for (int32_t r = t; r < h - b; ++r) {
        const uint32_t words = Get16(rec);
        const uint8_t* q = rec + 2;
        const uint8_t* const stop = q + 2 * words;
        // Records vary in length, so the next row is found only by stepping over this one. This
        // has to come before the skip below, or an empty row would stall the walk.
        rec = stop;
        if (words == 0 || r >= view.height) continue;
        uint16_t* line = view.Pixels16() + intptr_t(r) * view.pitch;
        int32_t p = Get16(q);
        q += 2;
        while (q < stop) {
            const int32_t n = Get16(q);
            q += 2;
            // Only the part left of the cut is copied, yet q passes the whole run. With cols 960,
            // a run of 20 at column 950 copies 10 pixels and still moves on by 20.
            if (p < cols) memcpy(line + p, q, size_t(Min(n, cols - p)) * 2);
            q += 2 * n;
            p += n;
            // A run may end the record without a closing gap word; reading one here would take the
            // next row's count.
            if (q >= stop) break;
            p += Get16(q);
            q += 2;
        }
    }
}

void RecolorScreenCopy(const SurfaceView& destination, const RecolorTable& table) {
    MapScreenCopy(destination, [&table](uint16_t p) { return table[p]; });
}

void BlendScreenCopy(const SurfaceView& destination, int r, int g, int b, float alpha) {
    // The weight is in 256ths and belongs to the picture's pixel: alpha 0.25 gives 64. BlendRect's
    // alpha runs the other way.
    const BlendLut lut(r, g, b, int(alpha * 256.0f));
    MapScreenCopy(destination, lut);
}
