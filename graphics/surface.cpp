// The frame buffer, its presentation and the screenshot.
#include "graphics/surface.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "platform/window.h"

// Owns the 16-bit frame buffer, hands it to the platform window and saves it as a BMP; a byte
// image for scratch work sits beside it. Create makes one block of header and pixels, which the
// other frame operations then use. A SurfaceView only borrows the pixels, so it must be fetched
// again after Create or Free. Before Create, clearing and presenting do nothing and a screenshot
// returns -1.
SurfaceView gScreenView;

static void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
static void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

CDibSurface::~CDibSurface() { Free(); }

// The requested size is ignored: the frame is always 960 x 540. An earlier block is freed before
// the new one is allocated, so a failure leaves no frame at all.
int32_t CDibSurface::Create(int32_t, int32_t) {
    width = kWidth;
    height = kHeight;
    stride = kWidth * 2;
    Free();
    block = static_cast<uint8_t*>(calloc(1, kHeaderSize + kImageSize));
    if (!block) {
        gErrorFlags |= 1;
        return -1;
    }
    // The classic bitmap info header: top-down 16-bit rows.
    Put32(block + 0, kHeaderSize);
    Put32(block + 4, kWidth);
    Put32(block + 8, uint32_t(-kHeight));
    Put16(block + 12, 1);
    Put16(block + 14, 16);
    Put32(block + 16, 0);
    Put32(block + 20, kImageSize);
    pixels = reinterpret_cast<uint16_t*>(block + kHeaderSize);
    return int32_t(kImageSize);
}

void CDibSurface::Free() {
    free(block);
    block = nullptr;
    pixels = nullptr;
}

void CDibSurface::Clear() {
    if (pixels) memset(pixels, 0, kImageSize);
}

void CDibSurface::GetView(SurfaceView& v) const {
    v.pixels = pixels;
    v.x = 0;
    v.y = 0;
    // Pitch counts pixels and stride counts bytes: 960 and 1,920.
    v.pitch = stride / 2;
    v.height = height;
    v.stride = stride;
}

void CDibSurface::Paint(int32_t srcWidth, int32_t srcHeight) {
    if (!block) return;
    // Shows the bottom srcHeight rows: a height of 500 starts at row 40. srcHeight must not exceed
    // height, or the pointer would fall before the pixels. The target size comes from the whole
    // frame, not from the source size.
    PlatPresent(pixels + (height - srcHeight) * (stride / 2), srcWidth, srcHeight, stride, 0, 0,
                int32_t(width * scale), int32_t(height * scale));
}

void CDibSurface::PaintAt(int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy) {
    if (!block) return;
    // The offset moves only the target; the scale still applies.
    PlatPresent(pixels + (height - srcHeight) * (stride / 2), srcWidth, srcHeight, stride, dx, dy,
                int32_t(width * scale), int32_t(height * scale));
}

void CDibSurface::Present() {
    if (!block) return;
    PlatPresent(pixels, kWidth, kHeight, stride, 0, 0, int32_t(kWidth * scale), int32_t(kHeight * scale));
}

void CDibSurface::PresentAt(int32_t dx, int32_t dy) {
    if (!block) return;
    PlatPresent(pixels, kWidth, kHeight, stride, dx, dy, int32_t(kWidth * scale), int32_t(kHeight * scale));
}

static uint8_t Channel8(uint32_t c5) {
    // Values between the two ends get 2 added after the shift, while the ends map to full black
    // and full white: 16 gives 130, 31 gives 255.
    uint32_t c8 = c5 << 3;
    if (c8 == 0) return 0;
    if (c8 == 248) return 255;
    return uint8_t(c8 + 2);
}

// The frame as a 24-bit BMP: 54 header bytes, then the rows bottom-up (the
// bottom row of the screen first), each 2,880 bytes of blue, green, red.
int32_t CDibSurface::SaveScreenshot(const char* path) {
    SurfaceView v;
    GetView(v);
    if (!v.pixels) return -1;
    const uint32_t rowBytes = ((kWidth + 1) * 3) & ~3u;  // 2,880: no filler bytes at this width
    const uint32_t imageBytes = rowBytes * kHeight;
    const uint32_t fileBytes = 54 + imageBytes;
    CMemBuffer file;
    if (file.Alloc(fileBytes) != 0) return -1;
    uint8_t* header = file.data;
    memset(header, 0, 54);
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, fileBytes);
    Put32(header + 10, 54);
    Put32(header + 14, 40);
    Put32(header + 18, kWidth);
    // A positive height tells BMP readers that the rows run bottom-up.
    Put32(header + 22, kHeight);
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    Put32(header + 34, imageBytes);
    for (int y = 0; y < kHeight; ++y) {
        const uint16_t* src = v.Pixels16() + y * v.pitch;
        // Screen row 0 goes to file row 539, the last one.
        uint8_t* dst = file.data + 54 + (kHeight - 1 - y) * rowBytes;
        for (int x = 0; x < kWidth; ++x) {
            const uint16_t p = src[x];
            *dst++ = Channel8(p & 31);
            *dst++ = Channel8((p >> 5) & 31);
            *dst++ = Channel8((p >> 10) & 31);
        }
    }
    // A failed write is reported, and an old file is only replaced by a complete one.
    return WriteFileAtomic(path, file.data, fileBytes);
}

int32_t CByteImage::Alloc(int32_t w, int32_t h) {
    width = int16_t(w);
    height = int16_t(h);
    // An empty size still goes through Alloc(0), while width and height keep the values asked for.
    if (w <= 0 || h <= 0) return bytes.Alloc(0);
    return bytes.Alloc(uint32_t(w) * uint32_t(h));
}

void CByteImage::Reset() {
    bytes.Free();
    width = 0;
    height = 0;
    stride = -1;
}

void CByteImage::GetView(SurfaceView& v) {
    v.pixels = bytes.data;
    v.x = 0;
    v.y = 0;
    // One byte a pixel, so the pitch is also the row length in bytes.
    v.pitch = width;
    v.height = height;
    v.stride = stride;
}

void CByteImage::FillFF() { bytes.FillFF(); }
