// The frame buffer, draw destinations and clip rectangles.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/memory.h"

// Destination of every draw. Its first five fields have the layout of a
// ClipRect, so a view also serves as the clip covering the whole view.
struct SurfaceView {
    void* pixels = nullptr;  // first pixel of row 0 (u16, or u8 for byte images)
    int32_t x = 0;
    int32_t y = 0;
    int32_t pitch = 0;   // row length in pixels
    int32_t height = 0;  // rows
    int32_t stride = 0;  // row length in bytes (-1 for byte images)

    uint16_t* Pixels16() const { return static_cast<uint16_t*>(pixels); }
};

// The clip rectangle covering a whole view (0, 0, pitch, height).
inline const ClipRect& ViewClip(const SurfaceView& v) { return *reinterpret_cast<const ClipRect*>(&v); }

// The 960 x 540 RGB555 frame buffer with its display scale.
class CDibSurface {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr uint32_t kImageSize = kWidth * kHeight * 2;

    CDibSurface() = default;
    ~CDibSurface();
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;

    int32_t Create(int32_t w, int32_t h);  // the image size, or -1 out of memory
    void Free();
    void Clear();
    void GetView(SurfaceView& v) const;
    // Whole-frame presents at (0, 0) at the display scale, or unscaled at (dx, dy).
    void Paint(int32_t srcWidth, int32_t srcHeight);
    void PaintAt(int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy);
    void Present();
    void PresentAt(int32_t dx, int32_t dy);
    // 24-bit BMP of the frame; 0, or -1 when memory, the file or a write fails.
    int32_t SaveScreenshot(const char* path);

    uint8_t* block = nullptr;
    uint16_t* pixels = nullptr;
    int16_t width = 0;
    int16_t height = 0;
    uint16_t stride = 0;
    float scale = 1.0f;
};

// 8-bit scratch image (glyph measuring).
class CByteImage {
public:
    CByteImage() { Reset(); }
    ~CByteImage() { Reset(); }
    int32_t Alloc(int32_t w, int32_t h);
    void Reset();
    void GetView(SurfaceView& v);
    void FillFF();

    CMemBuffer bytes;
    int16_t width = 0;
    int16_t height = 0;
    int16_t stride = -1;
};

extern SurfaceView gScreenView;  // the frame buffer, also the full-screen clip
