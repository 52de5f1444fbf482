// Drawing helpers shared by the sheets and pictures.
#include <algorithm>

#include "tools/mkdata/art.h"

// The rendering is cropped to its opaque pixels, so that callers who centre or place the result go
// by the visible letters and not by an empty margin around them.
Image TitleText(const Unifont& font, const std::string& utf8, int doublings, Color top, Color bottom, Color outline,
                int outlineWidth, bool bold, bool shadow) {
    TextStyle s;
    s.doublings = doublings;
    s.boldness = bold ? 1 : 0;
    s.top = top;
    s.bottom = bottom;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    s.shadow = shadow ? Rgb(0, 0, 0, 200) : kClear;
    Image img = RenderTitleText(font, utf8, s);
    int x0, y0, x1, y1;
    // Text that leaves no opaque pixel has no bounds to crop to and is returned as rendered.
    if (!OpaqueBounds(img, &x0, &y0, &x1, &y1)) return img;
    return Crop(img, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Image Plate(int w, int h, Color fill, Color border, float radius, Color fillBottom) {
    Image img(w, h);
    FillRoundRect(img, 0, 0, float(w), float(h), radius, border);
    FillRoundRect(img, 2, 2, float(w - 4), float(h - 4), std::max(0.0f, radius - 2), fill);
    if (fillBottom.a) {
        Image grad(w, h);
        GradientRect(grad, 0, 0, w, h, fill, fillBottom);
        // The gradient replaces just those pixels that still have the exact red, green and blue of
        // fill, so a border of another colour and blended corner pixels stay as they are.
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                if (img.Get(x, y).r == fill.r && img.Get(x, y).g == fill.g && img.Get(x, y).b == fill.b)
                    img.Set(x, y, grad.Get(x, y));
    }
    for (int x = int(radius); x < w - int(radius); ++x) img.Set(x, 2, Lighter(img.Get(x, 2), 0.3f));
    for (int x = int(radius); x < w - int(radius); ++x) img.Set(x, h - 3, Darker(img.Get(x, h - 3), 0.3f));
    return img;
}

void PasteCentred(Image& dst, const Image& src, int cx, int cy, float alpha) {
    Blit(dst, src, cx - src.w / 2, cy - src.h / 2, alpha);
}

// Cropping comes first, so the visible figure is centred rather than its cell. A figure 48 wide in
// an icon 44 wide gets ox = -2 and hangs over by two columns on each side.
Image IconFromSprite(const Image& sprite, int w, int h, int doublings) {
    int x0, y0, x1, y1;
    if (!OpaqueBounds(sprite, &x0, &y0, &x1, &y1)) return Image(w, h);
    Image s = Crop(sprite, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    for (int i = 0; i < doublings; ++i) s = Scale2x(s);
    Image out(w, h);
    // Centred; a sprite taller than the icon keeps its top part.
    const int ox = (w - s.w) / 2, oy = s.h > h ? 0 : (h - s.h) / 2;
    Blit(out, s, ox, oy);
    return out;
}
