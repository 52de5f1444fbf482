// RGBA images and the drawing operations the procedural art is made with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return Color{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)};
}
// 0xRRGGBB, opaque.
constexpr Color Hex(uint32_t rgb) { return Rgb(int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)); }
constexpr Color kClear{};

Color Mix(Color a, Color b, float t);         // t = 0 gives a, 1 gives b (alpha too)
Color Scale(Color c, float f);                // channels times f, alpha kept
Color Lighter(Color c, float t);              // toward white by t
Color Darker(Color c, float t);               // toward black by t
Color WithAlpha(Color c, int a);

class Image {
public:
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0) {}
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Color Get(int x, int y) const;
    void Set(int x, int y, Color c);
    // Source-over: c with its alpha times `alpha` over the pixel.
    void Over(int x, int y, Color c, float alpha = 1.0f);
    // Adds c's channels times its alpha (saturating); the pixel becomes opaque where it was.
    void Add(int x, int y, Color c, float amount = 1.0f);
    const uint8_t* Data() const { return px.data(); }
    int Stride() const { return w * 4; }

    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

// Shapes: `aa` turns on 4 x 4 supersampled edges; without it a pixel is
// painted when its centre is inside.
void FillRect(Image& img, int x, int y, int w, int h, Color c);
void BlendRect(Image& img, int x, int y, int w, int h, Color c, float alpha);
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Color c, bool aa = false);
void FillCircle(Image& img, float cx, float cy, float r, Color c, bool aa = false);
void Ring(Image& img, float cx, float cy, float r, float width, Color c, bool aa = true);
struct Pt {
    float x, y;
};
void FillPoly(Image& img, const std::vector<Pt>& pts, Color c, bool aa = false);
// A stroke with round ends.
void Line(Image& img, float x0, float y0, float x1, float y1, float width, Color c, bool aa = false);
// Paints every pixel whose centre (px + 0.5, py + 0.5) the shader colours;
// the shader returns a colour with alpha (0 = leave the pixel).
void Shade(Image& img, int x, int y, int w, int h, const std::function<Color(float fx, float fy)>& shader);

// A one-pixel border (4-neighbourhood) of colour c around every opaque pixel.
void Outline(Image& img, Color c, bool diagonal = false);
// Pixels whose alpha is below the threshold become fully clear, the others opaque.
void HardenAlpha(Image& img, int threshold = 128);

void Blit(Image& dst, const Image& src, int x, int y, float alpha = 1.0f);
void BlitAdd(Image& dst, const Image& src, int x, int y, float amount = 1.0f);
Image MirrorX(const Image& src);
Image Crop(const Image& src, int x, int y, int w, int h);
Image ScaleNearest(const Image& src, int factor);
Image Scale2x(const Image& src);                        // the EPX edge-keeping doubling
Image Resample(const Image& src, int w, int h);         // box filter (down) / bilinear (up)
Image BoxBlur(const Image& src, int radius);

// Deterministic noise in [0, 1).
float Hash2(int x, int y, uint32_t seed);
float ValueNoise(float x, float y, uint32_t seed);     // smooth, period 1 between lattice points
float Fbm(float x, float y, uint32_t seed, int octaves = 4);

// Bounding box of the opaque pixels; false when the image is empty.
bool OpaqueBounds(const Image& img, int* x0, int* y0, int* x1, int* y1);

void FillRoundRect(Image& img, float x, float y, float w, float h, float r, Color c, bool aa = false);
// Vertical gradient over a rectangle.
void GradientRect(Image& img, int x, int y, int w, int h, Color top, Color bottom);
