// RGBA images and drawing operations.
#include "tools/mkdata/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest integer before clamping, so 254.6 becomes 255 and -3 becomes 0. The
// drawing code relies on this saturation and lets its sums leave the byte range.
uint8_t Clamp8(float v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); }

// Coverage of the pixel (x, y) by a shape given as an inside test.
template <typename Inside>
float Coverage(int x, int y, bool aa, const Inside& inside) {
    if (!aa) return inside(x + 0.5f, y + 0.5f) ? 1.0f : 0.0f;
    // The 16 samples sit at offsets 0.125, 0.375, 0.625 and 0.875 on both axes, so coverage moves
    // in steps of 1/16: 4 hits give 0.25.
    int n = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4) ? 1 : 0;
    return n / 16.0f;
}

// The box x0..x1, y0..y1 must enclose the shape, because inside is not asked about pixels beyond
// it and its margin.
template <typename Inside>
void FillShape(Image& img, float x0, float y0, float x1, float y1, Color c, bool aa, const Inside& inside) {
    // The box grows by a pixel on each side and is then cut to the image. A shape wholly off the
    // image leaves an empty range, so the loops do not run.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(img.w - 1, int(std::ceil(x1)) + 1), iy1 = std::min(img.h - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // Coverage scales the colour's own alpha, which is how an edge pixel ends up partly
            // painted.
            const float cov = Coverage(x, y, aa, inside);
            if (cov > 0) img.Over(x, y, c, cov);
        }
}

}  // namespace

Color Mix(Color a, Color b, float t) {
    // t is not limited to 0..1: values outside it extrapolate and then saturate. With a.r = 100,
    // b.r = 200 and t = 0.25 the result is 125.
    return Color{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                 Clamp8(a.a + (b.a - a.a) * t)};
}
Color Scale(Color c, float f) { return Color{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f), c.a}; }
// White is given c's own alpha, so mixing toward it leaves the alpha as it was.
Color Lighter(Color c, float t) { return Mix(c, Rgb(255, 255, 255, c.a), t); }
Color Darker(Color c, float t) { return Mix(c, Rgb(0, 0, 0, c.a), t); }
Color WithAlpha(Color c, int a) {
    c.a = uint8_t(std::clamp(a, 0, 255));
    return c;
}

Color Image::Get(int x, int y) const {
    // Reads off the image give a clear pixel. Outline and Crop depend on this instead of testing
    // bounds themselves.
    if (!In(x, y)) return kClear;
    // Rows are stored top to bottom, four bytes per pixel in the order r, g, b, a. The cast to
    // size_t comes first so that the offset is not computed in int.
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return Color{p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Color c) {
    // Writes off the image are dropped, so callers may draw shapes that hang over an edge.
    if (!In(x, y)) return;
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Over(int x, int y, Color c, float alpha) {
    if (!In(x, y)) return;
    const float a = c.a / 255.0f * std::clamp(alpha, 0.0f, 1.0f);
    if (a <= 0) return;
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    const float da = p[3] / 255.0f;
    // The alpha left after blending: the new layer plus whatever of the old one shows through it.
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    for (int i = 0; i < 3; ++i) {
        const float s = (&c.r)[i], d = p[i];
        // Stored colours are not multiplied by alpha, so both sides are weighted here and the sum
        // is divided by the new alpha. 200 at a = 0.5 over an opaque 100 gives 150; over a clear
        // pixel it stays 200, and only the alpha becomes 128.
        p[i] = Clamp8((s * a + d * da * (1 - a)) / oa);
    }
    p[3] = Clamp8(oa * 255);
}

void Image::Add(int x, int y, Color c, float amount) {
    if (!In(x, y)) return;
    const float k = c.a / 255.0f * amount;
    uint8_t* p = &px[(size_t(y) * w + x) * 4];
    // A clear pixel may still hold colour bytes, which must not leak into the sum.
    if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    p[0] = Clamp8(p[0] + c.r * k);
    p[1] = Clamp8(p[1] + c.g * k);
    p[2] = Clamp8(p[2] + c.b * k);
    // Alpha can only rise, and it reaches 255 once k is 0.25; k = 0.1 gives at least 102. Faint
    // light on a clear pixel thus stays translucent.
    p[3] = std::max<uint8_t>(p[3], Clamp8(255 * std::min(1.0f, k * 4)));
}

// Blends rather than overwrites, so filling with a clear colour changes nothing; use Set to erase.
void FillRect(Image& img, int x, int y, int w, int h, Color c) {
    for (int yy = std::max(0, y); yy < std::min(img.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.w, x + w); ++xx) img.Over(xx, yy, c);
}

void BlendRect(Image& img, int x, int y, int w, int h, Color c, float alpha) {
    for (int yy = std::max(0, y); yy < std::min(img.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.w, x + w); ++xx) img.Over(xx, yy, c, alpha);
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Color c, bool aa) {
    // Leaves before the inside test would divide by a zero radius.
    if (rx <= 0 || ry <= 0) return;
    FillShape(img, cx - rx, cy - ry, cx + rx, cy + ry, c, aa, [&](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void FillCircle(Image& img, float cx, float cy, float r, Color c, bool aa) { FillEllipse(img, cx, cy, r, r, c, aa); }

void Ring(Image& img, float cx, float cy, float r, float width, Color c, bool aa) {
    // The width is centred on r: r = 10 and width = 4 cover distances 8 to 12. Once the width
    // reaches 2 r, the inner radius is 0 and the ring becomes a disc.
    const float ro = r + width / 2, ri = std::max(0.0f, r - width / 2);
    FillShape(img, cx - ro, cy - ro, cx + ro, cy + ro, c, aa, [&](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d <= ro && d >= ri;
    });
}

void FillPoly(Image& img, const std::vector<Pt>& pts, Color c, bool aa) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    FillShape(img, x0, y0, x1, y1, c, aa, [&](float x, float y) {
        // Even-odd rule: each edge crossed to the right of the sample flips the state, so doubly
        // covered areas of a self-crossing outline stay empty.
        bool in = false;
        // j trails i by one and starts at the last point, which closes the outline without
        // repeating its first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt &a = pts[i], &b = pts[j];
            // The two y tests must differ, so a horizontal edge is skipped before the division by
            // b.y - a.y could be by zero. Using > on both ends also keeps a vertex at exactly the
            // sample's height from being counted twice where the outline passes through it.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Line(Image& img, float x0, float y0, float x1, float y1, float width, Color c, bool aa) {
    const float r = width / 2;
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    FillShape(img, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, c, aa,
              [&](float x, float y) {
                  // t is the place along the segment nearest the sample. A segment of zero length
                  // keeps t = 0 and is drawn as a round dot.
                  float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                  // Clamping measures samples past an end from the end point itself, which makes
                  // the round ends.
                  t = std::clamp(t, 0.0f, 1.0f);
                  const float ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                  return ex * ex + ey * ey <= r * r;
              });
}

void Shade(Image& img, int x, int y, int w, int h, const std::function<Color(float, float)>& shader) {
    for (int yy = std::max(0, y); yy < std::min(img.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.w, x + w); ++xx) {
            // The shader gets image coordinates, not ones relative to the rectangle, and is called
            // only for pixels on the image.
            const Color c = shader(xx + 0.5f, yy + 0.5f);
            if (c.a) img.Over(xx, yy, c);
        }
}

void Outline(Image& img, Color c, bool diagonal) {
    static const int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static const int kCorners[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Neighbours are read from a copy; otherwise border pixels just set would count as opaque and
    // the border would spread.
    Image src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Opaque means alpha of at least 128 here. Fainter pixels beside the shape are
            // replaced by c, and a shape touching the image edge gets no border on that side.
            if (src.Get(x, y).a >= 128) continue;
            bool near = false;
            for (const auto& d : kSides) near = near || src.Get(x + d[0], y + d[1]).a >= 128;
            if (diagonal)
                for (const auto& d : kCorners) near = near || src.Get(x + d[0], y + d[1]).a >= 128;
            if (near) img.Set(x, y, c);
        }
}

void HardenAlpha(Image& img, int threshold) {
    for (size_t i = 0; i < img.px.size(); i += 4) {
        // The colour bytes are cleared too, so that cleared pixels are identical, which matters to
        // the exact comparison in Scale2x.
        if (img.px[i + 3] < threshold) img.px[i] = img.px[i + 1] = img.px[i + 2] = img.px[i + 3] = 0;
        else img.px[i + 3] = 255;
    }
}

void Blit(Image& dst, const Image& src, int x, int y, float alpha) {
    for (int yy = 0; yy < src.h; ++yy)
        for (int xx = 0; xx < src.w; ++xx) {
            const Color c = src.Get(xx, yy);
            // x and y may be negative, as Over drops what falls outside dst.
            if (c.a) dst.Over(x + xx, y + yy, c, alpha);
        }
}

void BlitAdd(Image& dst, const Image& src, int x, int y, float amount) {
    for (int yy = 0; yy < src.h; ++yy)
        for (int xx = 0; xx < src.w; ++xx) {
            const Color c = src.Get(xx, yy);
            if (c.a) dst.Add(x + xx, y + yy, c, amount);
        }
}

Image MirrorX(const Image& src) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) out.Set(src.w - 1 - x, y, src.Get(x, y));
    return out;
}

// The rectangle may reach past the source, and those pixels come out clear. Cropping from (-1, -1)
// at w + 2 by h + 2 adds a one-pixel margin.
Image Crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) out.Set(xx, yy, src.Get(x + xx, y + yy));
    return out;
}

Image ScaleNearest(const Image& src, int factor) {
    Image out(src.w * factor, src.h * factor);
    // Integer division repeats each source pixel: with factor 3, output columns 3, 4 and 5 read
    // source column 1.
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) out.Set(x, y, src.Get(x / factor, y / factor));
    return out;
}

Image Scale2x(const Image& src) {
    Image out(src.w * 2, src.h * 2);
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            const Color p = src.Get(x, y);
            // a is the pixel above, b right, c left and d below; a neighbour off the image is
            // replaced by p itself.
            const Color a = y > 0 ? src.Get(x, y - 1) : p, b = x + 1 < src.w ? src.Get(x + 1, y) : p;
            const Color c = x > 0 ? src.Get(x - 1, y) : p, d = y + 1 < src.h ? src.Get(x, y + 1) : p;
            Color e0 = p, e1 = p, e2 = p, e3 = p;
            // Corners change only where neither opposite pair matches, so straight edges and thin
            // lines stay as they are. If left and above are white and p, right and below are
            // clear, only the top left quarter e0 turns white.
            if (!same(c, b) && !same(a, d)) {
                if (same(c, a)) e0 = a;
                if (same(a, b)) e1 = b;
                if (same(d, c)) e2 = c;
                if (same(b, d)) e3 = d;
            }
            out.Set(2 * x, 2 * y, e0);
            out.Set(2 * x + 1, 2 * y, e1);
            out.Set(2 * x, 2 * y + 1, e2);
            out.Set(2 * x + 1, 2 * y + 1, e3);
        }
    return out;
}

Image Resample(const Image& src, int w, int h) {
    Image out(w, h);
    const float sx = float(src.w) / w, sy = float(src.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0}, n = 0;
            // The box filter needs both axes to shrink or stay equal; if either grows, both are
            // interpolated.
            if (sx >= 1 && sy >= 1) {
                // Whole source pixels are averaged, at least one per axis. With sx = 2.5, output 0
                // takes columns 0 and 1, output 1 takes columns 2 to 4.
                const int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
                const int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) {
                        const Color c = src.Get(xx, yy);
                        const float a = c.a / 255.0f;
                        // Colours are summed weighted by alpha, so clear pixels do not darken the
                        // edges.
                        acc[0] += c.r * a, acc[1] += c.g * a, acc[2] += c.b * a, acc[3] += a;
                        n += 1;
                    }
            } else {
                // Maps pixel centre to pixel centre. When doubling, x = 0 gives fx = -0.25, so ix
                // = -1 and tx = 0.75; the clamp below then reads column 0 for both.
                const float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                const float tx = fx - ix, ty = fy - iy;
                // Bit 0 of k picks the right column, bit 1 the lower row.
                for (int k = 0; k < 4; ++k) {
                    const int xx = std::clamp(ix + (k & 1), 0, src.w - 1), yy = std::clamp(iy + (k >> 1), 0, src.h - 1);
                    const float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    const Color c = src.Get(xx, yy);
                    const float a = c.a / 255.0f * wgt;
                    acc[0] += c.r * a, acc[1] += c.g * a, acc[2] += c.b * a, acc[3] += a;
                    n += wgt;
                }
            }
            // Avoids dividing by zero alpha; the output pixel simply stays clear.
            if (acc[3] > 0)
                out.Set(x, y, Color{Clamp8(acc[0] / acc[3]), Clamp8(acc[1] / acc[3]), Clamp8(acc[2] / acc[3]),
                                    Clamp8(acc[3] / n * 255)});
        }
    return out;
}

Image BoxBlur(const Image& src, int radius) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // Edge pixels are repeated outside the image, so the border does not fade.
                    // With radius 1, pixel (0, 0) counts four times in its own average of nine.
                    const Color c = src.Get(std::clamp(x + dx, 0, src.w - 1), std::clamp(y + dy, 0, src.h - 1));
                    const float a = c.a / 255.0f;
                    acc[0] += c.r * a, acc[1] += c.g * a, acc[2] += c.b * a, acc[3] += a;
                    ++n;
                }
            if (acc[3] > 0)
                out.Set(x, y, Color{Clamp8(acc[0] / acc[3]), Clamp8(acc[1] / acc[3]), Clamp8(acc[2] / acc[3]),
                                    Clamp8(acc[3] / n * 255)});
        }
    return out;
}

float Hash2(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates are fine and equal inputs give equal
    // results.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return (h & 0xFFFFFF) / float(0x1000000);
}

float ValueNoise(float x, float y, uint32_t seed) {
    // floor, not truncation, keeps cells even across zero: -0.25 lies in cell -1 at fraction 0.75.
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // Flattens the slope at lattice lines to hide the cell edges; 0.25 becomes 0.15625.
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    const float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    const float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Every octave gets its own seed, so the layers do not repeat one pattern.
        sum += ValueNoise(x, y, seed + uint32_t(i) * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed amplitudes, 0.9375 for four octaves, restores the range. octaves must
    // be at least 1, or this is 0 / 0.
    return sum / norm;
}

bool OpaqueBounds(const Image& img, int* x0, int* y0, int* x1, int* y1) {
    *x0 = img.w, *y0 = img.h, *x1 = -1, *y1 = -1;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.Get(x, y).a >= 128) {
                *x0 = std::min(*x0, x), *y0 = std::min(*y0, y), *x1 = std::max(*x1, x), *y1 = std::max(*y1, y);
            }
    // The corners are inclusive, so the width is x1 - x0 + 1. With nothing opaque they keep their
    // inverted start values, with x1 and y1 at -1.
    return *x1 >= 0;
}

void FillRoundRect(Image& img, float x, float y, float w, float h, float r, Color c, bool aa) {
    FillShape(img, x, y, x + w, y + h, c, aa, [&](float px, float py) {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        // The nearest point of the rectangle inset by r; only near the corners do both axes differ
        // from it. r must not exceed half the shorter side, or the clamp limits cross.
        const float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
        const float dx = px - cx, dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

void GradientRect(Image& img, int x, int y, int w, int h, Color top, Color bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // Dividing by h - 1 gives the last row exactly bottom: with h = 5, row 1 has t = 0.25. A
        // single row takes top.
        const Color c = Mix(top, bottom, h > 1 ? float(yy) / float(h - 1) : 0.0f);
        for (int xx = 0; xx < w; ++xx) img.Over(x + xx, y + yy, c);
    }
}
