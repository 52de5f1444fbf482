// Pictures: 16-bit .vh pictures and work pictures (CVH), run-length coded
// .vha frame sets (CVHA), and the screen-copy effects of screen transitions.
#pragma once

#include <cstdint>

#include "engine/base/memory.h"
#include "graphics/color.h"
#include "graphics/surface.h"

class CVH {
public:
    CVH() = default;
    ~CVH();
    CVH(const CVH&) = delete;
    CVH& operator=(const CVH&) = delete;

    // A 960 x 540 work picture (stride 1920), pixels not cleared; 0, or -1 out
    // of memory. The size arguments are not used.
    int32_t Create(int32_t w, int32_t h);
    // Takes ownership of a .vh file image (a MemAlloc block) and uses it in
    // place. A null image keeps the old content (0); an image whose header does
    // not match its size is freed, the old content kept, and the result is -1.
    int32_t AttachVh(uint8_t* image, uint32_t size);
    void Free();
    void GetView(SurfaceView& v) const;  // {pixels, 0, 0, width, height, stride}
    void Clear();

    // Whole-picture copies to and from a view (the frame buffer): rows of the
    // picture's width, as far as both the picture and the view reach.
    void CopyTo(const SurfaceView& destination) const;
    void CopyFrom(const SurfaceView& source);
    // The picture lies at the view's (0, 0); the part inside the clip is copied.
    void BlitClipped(const SurfaceView& view, const ClipRect& clip) const;
    // The picture copied to the view's origin, cut to the view.
    void BlitToView(const SurfaceView& view) const;

    CMemBuffer buffer;          // the file image or the allocated pixels
    uint16_t* pixels = nullptr; // first pixel
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t stride = 0;        // bytes per row
};

class CVHA {
public:
    CVHA() = default;
    virtual ~CVHA();
    CVHA(const CVHA&) = delete;
    CVHA& operator=(const CVHA&) = delete;

    virtual void Release();   // calls FreeData
    virtual void FreeData();  // frees the file image

    int32_t FrameCount() const;

    uint8_t* image = nullptr;          // the file image (owned)
    const uint8_t* offsets = nullptr;  // frame offset table (image + 8)
    uint32_t size = 0;
};

extern CVH gTitleImages[8];  // title and shop pictures
extern CVHA gMainVha;        // frame 0 is the backdrop of the in-game screens
extern CVH gBgImage;         // 960 x 540 work picture, also .vh backgrounds
extern CVH gScreenCopy;      // 960 x 540 copy of the frame kept by screens and modal boxes

// Takes ownership of a .vha file image for gMainVha (validated; the old one is
// freed). A null image keeps the old one (0); a refused image is freed: -1.
int32_t AttachMainVha(uint8_t* image, uint32_t size);
// Draws frame 0 of gMainVha with its corner at the view's (0, 0); transparent
// pixels keep what the view held. Parts outside the view are not drawn.
void DecodeVhaFrame(const SurfaceView& view);
// The same for any frame of an attached set (nothing for a frame past the count).
void DrawVhaFrame(const CVHA& vha, int32_t frame, const SurfaceView& view);

// Every pixel of gScreenCopy recoloured through table into the destination.
void RecolorScreenCopy(const SurfaceView& destination, const RecolorTable& table);
// Every pixel of gScreenCopy blended: alpha is the picture's share, (r, g, b) gets the rest.
void BlendScreenCopy(const SurfaceView& destination, int r, int g, int b, float alpha);
