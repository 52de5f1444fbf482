// The effect sheet: 468 cells of 128 x 128 pixels, most of them added onto
// the picture (dark pixels add little, so the glow fades out to gaps). The
// point an effect belongs to (an actor's centre, a shot's position) lies near
// (64, 66) of the cell. Sequences are 12 frames unless stated.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

constexpr int kSize = 128;
// Arrow and Swing do not use this centre; they are built around (66, 64) instead.
constexpr float kCx = 64, kCy = 66;
constexpr float kPi = 3.14159265f;

// Direction d of the 8 (0 up, clockwise) as a unit vector.
Pt DirVec(int d) {
    // Picture rows grow downwards, hence the minus on the cosine: d = 2 gives (1, 0), to the
    // right, and d = 4 gives (0, 1), down.
    const float a = float(d) * kPi / 4;
    return Pt{std::sin(a), -std::cos(a)};
}

// A radial glow added to the picture: colour c at full strength in the middle,
// falling off to nothing at radius r.
void Glow(Image& img, float cx, float cy, float r, Color c, float strength = 1.0f) {
    // The box is one pixel wider than the radius on each side because int() cuts fractions off;
    // the test on d below then trims it to the circle. r must be above 0, since d is divided by
    // it.
    const int x0 = int(cx - r) - 1, x1 = int(cx + r) + 1, y0 = int(cy - r) - 1, y1 = int(cy + r) + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1) continue;
            // The square makes the light gather in the middle: half way out, at d = 0.5, a quarter
            // of the strength is left.
            const float k = (1 - d) * (1 - d) * strength;
            img.Add(x, y, c, k);
        }
}

// A glowing ring (an expanding shock wave).
void GlowRing(Image& img, float cx, float cy, float r, float width, Color c, float strength = 1.0f) {
    const float ro = r + width * 2;
    for (int y = int(cy - ro) - 1; y <= int(cy + ro) + 1; ++y)
        for (int x = int(cx - ro) - 1; x <= int(cx + ro) + 1; ++x) {
            // Here d is the distance from the circle of radius r, measured in widths, inwards and
            // outwards alike. At the cut-off of 2 the curve is down to exp(-6), about 0.25
            // percent, so no edge shows.
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) / width;
            if (d >= 2) continue;
            img.Add(x, y, c, std::exp(-d * d * 1.5f) * strength);
        }
}

// The line is a row of overlapping glows whose radius is width, so the light also reaches that far
// beyond both ends. The end points may be given in either order.
void GlowLine(Image& img, float x0, float y0, float x1, float y1, float width, Color c, float strength = 1.0f) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    const int n = std::max(2, int(len * 1.5f));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / n;
        // Neighbouring glows add up along the line, so each one gets just 0.35 of the strength.
        Glow(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, c, strength * 0.35f);
    }
}

void Star(Image& img, float x, float y, float size, Color c, float strength = 1.0f) {
    GlowLine(img, x - size, y, x + size, y, 1.6f, c, strength);
    GlowLine(img, x, y - size, x, y + size, 1.6f, c, strength);
    // The middle glow has a radius of 0.6 times size, so size has to be above 0.
    Glow(img, x, y, size * 0.6f, Lighter(c, 0.5f), strength);
}

// Turns an added-light picture into a cell: nearly black pixels become gaps.
// The last frames of a fading effect keep their faintest remains rather than
// vanish, so that every frame of a sequence shows something.
Image Finish(const Image& img, int threshold = 28) {
    // The limit runs 28, 14, 7, 3, 1 until some pixel passes. A bright frame is done in the first
    // round, and just the dim ones fall through to lower limits.
    for (int limit = threshold; limit >= 1; limit /= 2) {
        Image out(img.w, img.h);
        bool any = false;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const Color c = img.Get(x, y);
                if (c.a && std::max({c.r, c.g, c.b}) >= limit) {
                    // A kept pixel has a red of at least 1, so pure green (0, 40, 0) comes out as
                    // (1, 40, 0). The alpha of the light picture is not carried over.
                    out.Set(x, y, Rgb(std::max<int>(c.r, 1), c.g, c.b));
                    any = true;
                }
            }
        // At limit 1 the result is returned even if it is empty, so a picture without any light
        // gives a cell of gaps and not an error.
        if (any || limit == 1) return out;
    }
    return Image(img.w, img.h);
}

// i is the particle and k picks one of its properties, such as angle, distance or size. As f is
// not among the arguments, a particle keeps its numbers through a whole sequence and moves
// smoothly instead of jumping about.
float Rand(int i, int k, uint32_t seed) { return Hash2(i, k, seed); }

// --- sequences -------------------------------------------------------------

Image Summon(int f) {
    Image img(kSize, kSize);
    // f goes from 0 to 11, so t ends at 11/12 and 1 - t never gets to 0. The fading strengths and
    // shrinking radii, here and in the other sequences of 12, count on that.
    const float t = f / 12.0f;
    GlowRing(img, kCx, kCy + 6, 6 + 18 * t, 2.5f, Rgb(180, 80, 255), 1.2f * (1 - t));
    for (int i = 0; i < 14; ++i) {
        const float a = Rand(i, 0, 5) * 2 * kPi + t * 4;
        const float r = 8 + 10 * Rand(i, 1, 5);
        // The sideways circle is squashed to 0.35 of its height, so the motes seem to orbit on the
        // floor, while each climbs at its own speed, by up to 30 pixels times t.
        const float x = kCx + std::cos(a) * r, y = kCy + 6 - t * 30 * Rand(i, 2, 5) - std::sin(a) * r * 0.35f;
        Glow(img, x, y, 4 + 3 * Rand(i, 3, 5), Rgb(140, 60, 220), 0.9f * (1 - t * 0.8f));
    }
    Glow(img, kCx, kCy, 14 * (1 - t) + 2, Rgb(255, 200, 255), 1.2f * (1 - t));
    return Finish(img);
}

Image Puff(int f, Color c, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    for (int i = 0; i < 9; ++i) {
        const float a = Rand(i, 0, seed) * 2 * kPi;
        // The puffs start 4 pixels out and drift apart at different speeds, the slowest covering
        // 60 percent of the way of the fastest.
        const float r = 4 + 16 * t * (0.6f + 0.4f * Rand(i, 1, seed));
        Glow(img, kCx + std::cos(a) * r, kCy + 2 + std::sin(a) * r * 0.6f - 6 * t, 6 + 4 * t, c, 0.9f * (1 - t));
    }
    return Finish(img);
}

Image Sparkle(int f, Color c, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    for (int i = 0; i < 6; ++i) {
        // Each star twinkles twice in the 12 frames and starts at its own point of the cycle, so
        // that they do not flash together.
        const float phase = std::fmod(t * 2 + Rand(i, 0, seed), 1.0f);
        const float a = Rand(i, 1, seed) * 2 * kPi, r = 4 + 12 * Rand(i, 2, seed);
        const float s = std::sin(phase * kPi) * 6;
        // A star near the start or end of its twinkle is skipped; at phase 0 its size would be 0,
        // which Star cannot draw.
        if (s > 0.5f) Star(img, kCx + std::cos(a) * r, kCy - 2 + std::sin(a) * r - 6 * t, s, c, 1.0f - t * 0.5f);
    }
    return Finish(img);
}

// Dust of digging: puffs and bits of rock flying out and falling.
Image Dust(int f, Color dust, Color bits, uint32_t seed, bool rising) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    for (int i = 0; i < 6; ++i) {
        const float a = Rand(i, 0, seed) * 2 * kPi;
        const float r = 3 + 14 * t;
        Glow(img, kCx + std::cos(a) * r, kCy + 4 + std::sin(a) * r * 0.5f - 4 * t, 7 + 3 * t, dust, 0.7f * (1 - t));
    }
    for (int i = 0; i < 10; ++i) {
        const float vx = (Rand(i, 3, seed) - 0.5f) * 40, vy = -18 - 20 * Rand(i, 4, seed);
        // Falling bits follow a throw: the fastest, with vy near -38, peaks about 7 pixels up at t
        // = 0.38 and is back at its starting height at t = 0.76. Rising bits have no pull
        // downwards and just go on up.
        const float x = kCx + vx * t, y = kCy + (rising ? vy * t * 1.2f : vy * t + 50 * t * t);
        Glow(img, x, y, 2.2f, bits, 1.4f * (1 - t * 0.6f));
    }
    return Finish(img);
}

Image Orb(int f, Color outer, Color core) {
    Image img(kSize, kSize);
    Glow(img, kCx, kCy, 13, outer, 0.9f);
    Glow(img, kCx, kCy, 6, core, 1.3f);
    for (int i = 0; i < 3; ++i) {
        // The three sparks sit about a third of a turn apart and move half a radian each frame.
        // After the 4 frames they have turned by 2.0, close to the spacing of 2.1, so each arrives
        // near the place of the next and the loop hardly jumps.
        const float a = (f * 0.5f + i * 2.1f);
        Glow(img, kCx + std::cos(a) * 8, kCy + std::sin(a) * 8, 3, Lighter(outer, 0.3f), 0.9f);
    }
    return Finish(img);
}

Image Arrow(int h) {
    Image img(kSize, kSize);
    // h is 0 up, 1 right, 2 down, 3 left. The vector (-dy, dx) is at right angles to the flight
    // and gives the width of the head and the feathers below.
    const float dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    const float tx = 66 + dx[h] * 7, ty = 64 + dy[h] * 7, bx = 66 - dx[h] * 7, by = 64 - dy[h] * 7;
    Line(img, bx, by, tx, ty, 1.2f, Hex(0xc8a060));
    FillPoly(img, {{tx + dx[h] * 3, ty + dy[h] * 3}, {tx - dy[h] * 2, ty + dx[h] * 2}, {tx + dy[h] * 2, ty - dx[h] * 2}},
             Hex(0xd8dce0));
    Line(img, bx - dy[h] * 2, by + dx[h] * 2, bx + dx[h] * 2, by + dy[h] * 2, 1, Hex(0xf0f0f0));
    Line(img, bx + dy[h] * 2, by - dx[h] * 2, bx + dx[h] * 2, by + dy[h] * 2, 1, Hex(0xf0f0f0));
    HardenAlpha(img);
    Outline(img, Hex(0x201810));
    return img;
}

// A sword swing: a crescent sweeping across the facing, 6 frames.
Image Swing(int d, int f, Color c, bool claws) {
    Image img(kSize, kSize);
    const float base = float(d) * kPi / 4;
    // A swing has 6 frames, so t ends at 5/6. Speeds are therefore chosen to complete the movement
    // before t reaches 1.
    const float t = f / 6.0f;
    const float cx = 66, cy = 64;
    if (claws) {
        // p is v turned a quarter clockwise: for a swing upwards, v = (0, -1) and p = (1, 0).
        const Pt v = DirVec(d), p{-v.y, v.x};
        const float reach = 10 + 8 * std::min(1.0f, t * 2);
        for (int k = -1; k <= 1; ++k) {
            const float o = float(k) * 4;
            // Three parallel scratches 4 pixels apart slide along p from -8 to about +5 over the 6
            // frames, while their reach grows from 10 to 18 by frame 3.
            const float sx = cx + v.x * 6 + p.x * (o - 8 + 16 * t), sy = cy + v.y * 6 + p.y * (o - 8 + 16 * t);
            GlowLine(img, sx, sy, sx + v.x * reach * 0.6f + p.x * 6, sy + v.y * reach * 0.6f + p.y * 6, 2.0f, c,
                     1.2f * (1 - t * 0.7f));
        }
        return Finish(img);
    }
    for (int s = 0; s < 14; ++s) {
        const float u = s / 13.0f;
        // The arc opens from 1.1 radians before the facing. In frame 0 all 14 glows lie on one
        // spot, in frame 1 they span about 0.5 radians, and in frame 5 the full 2.2.
        const float a = base - 1.1f + 2.2f * std::min(1.0f, t * 1.4f) * u;
        // u is 1 at the leading end, which is therefore brightest; the trailing end has 0.3 of its
        // light.
        const float fade = (1 - t * 0.8f) * (0.3f + 0.7f * u);
        const float r = 16 + 3 * std::sin(u * kPi);
        Glow(img, cx + std::sin(a) * r, cy - std::cos(a) * r, 3.5f, c, fade);
        Glow(img, cx + std::sin(a) * (r - 3), cy - std::cos(a) * (r - 3), 2.0f, Rgb(255, 255, 255), fade * 0.7f);
    }
    return Finish(img);
}

Image Explosion(int f, int level, Color flash, Color body, Color smoke, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    // Levels 1 to 3 give R = 21, 30 and 39. At level 3 the ring ends near radius 47 and its light
    // about 10 further out, still within the 62 pixels between the centre and the lower edge of
    // the cell. A larger level would not fit.
    const float R = 12.0f + 9.0f * level;
    Glow(img, kCx, kCy, R * (0.4f + 0.8f * std::min(1.0f, t * 3)), body, 1.4f * (1 - t));
    Glow(img, kCx, kCy, R * 0.6f * (1 - t), flash, 1.6f * (1 - t));
    GlowRing(img, kCx, kCy, R * (0.3f + t), 2 + level, Lighter(body, 0.3f), 1.0f * (1 - t));
    for (int i = 0; i < 6 + 3 * level; ++i) {
        const float a = Rand(i, 0, seed) * 2 * kPi, sp = 0.6f + 0.6f * Rand(i, 1, seed);
        const float r = R * sp * std::min(1.2f, t * 1.8f);
        // The sparks take the smoke colour from frame 7 on; at frame 6, t is exactly 0.5 and they
        // still have the body colour.
        Glow(img, kCx + std::cos(a) * r, kCy + std::sin(a) * r, 3 + level, t > 0.5f ? smoke : body, 1.0f - t);
    }
    return Finish(img);
}

Image IceBurst(int f, int level, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    const float R = 12.0f + 9.0f * level;
    Glow(img, kCx, kCy, R * (0.5f + 0.5f * t), Rgb(60, 140, 255), 1.1f * (1 - t));
    GlowRing(img, kCx, kCy, R * (0.3f + 0.9f * t), 2, Rgb(180, 230, 255), 1.2f * (1 - t));
    for (int i = 0; i < 8 + 2 * level; ++i) {
        const float a = Rand(i, 0, seed) * 2 * kPi;
        // Spikes reach their full length by frame 5. In frame 0 the factor is 0.2, so r1 lies
        // close to r0 or even inside it and the spike is little more than a dot.
        const float r0 = R * 0.2f, r1 = R * (0.5f + 0.6f * Rand(i, 1, seed)) * std::min(1.0f, t * 2 + 0.2f);
        GlowLine(img, kCx + std::cos(a) * r0, kCy + std::sin(a) * r0, kCx + std::cos(a) * r1, kCy + std::sin(a) * r1,
                 1.6f, Rgb(200, 240, 255), 1.3f * (1 - t * 0.8f));
    }
    return Finish(img);
}

// Blended: drawn as picture pixels at 0.8, so it is a dark figure with a purple rim.
Image DeathStrike(int f) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    // The skull grows by almost half and rises about 9 pixels while its bone colour turns purple.
    // The parts are scaled by s as well, so they have to be painted in this order: head, jaw, then
    // the dark holes on top.
    const float s = 1.0f + t * 0.5f;
    const float cy = kCy - 8 - t * 10;
    const Color bone = Mix(Hex(0xe8e0f0), Hex(0x7040a0), t);
    FillEllipse(img, kCx, cy, 9 * s, 8 * s, bone);
    FillRect(img, int(kCx - 5 * s), int(cy + 4 * s), int(10 * s), int(5 * s), bone);
    FillEllipse(img, kCx - 3.5f * s, cy + 0.5f, 2.5f * s, 3 * s, Hex(0x180820));
    FillEllipse(img, kCx + 3.5f * s, cy + 0.5f, 2.5f * s, 3 * s, Hex(0x180820));
    FillPoly(img, {{kCx, cy + 3 * s}, {kCx - 1.5f * s, cy + 6 * s}, {kCx + 1.5f * s, cy + 6 * s}}, Hex(0x180820));
    for (int k = -2; k <= 2; ++k) FillRect(img, int(kCx + k * 2 * s), int(cy + 7 * s), 1, int(2 * s), Hex(0x180820));
    HardenAlpha(img);
    Outline(img, Hex(0x602090));
    // Frames 9, 10 and 11 lose about 30, 60 and 90 percent of their pixels. This comes after
    // Outline, so that the holes get no rim of their own, and the frame number as seed gives each
    // frame a fresh pattern.
    if (f >= 9)  // dissolving
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Hash2(x, y, uint32_t(f)) < (f - 8) * 0.3f) img.Set(x, y, kClear);
    return img;
}

Image HitMark(int f, Color c) {
    Image img(kSize, kSize);
    // This sequence has 10 frames, so the divisor differs from the usual 12; with f up to 9 the
    // last frame still has a tenth of the light.
    const float t = f / 10.0f;
    const float s = 4 + 10 * std::min(1.0f, t * 2.5f);
    const float cx = kCx, cy = kCy - 8;
    for (int k = 0; k < 4; ++k) {
        // Four lines through the centre, 45 degrees apart, make eight rays; the 0.3 turns them off
        // the axes.
        const float a = k * kPi / 4 + 0.3f;
        GlowLine(img, cx - std::cos(a) * s, cy - std::sin(a) * s, cx + std::cos(a) * s, cy + std::sin(a) * s, 2.0f, c,
                 1.3f * (1 - t));
    }
    Glow(img, cx, cy, 7 * (1 - t) + 2, Rgb(255, 255, 255), 1.4f * (1 - t));
    return Finish(img);
}

// Blended: a blue swirl drawn into the centre.
Image MpSwirl(int f) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 18; ++s) {
            // u is 0 at the outer end of an arm and 1 at the centre. The outer end draws in from
            // 24 pixels to about 12 over the sequence while the three arms, a third of a turn
            // apart, keep spinning.
            const float u = s / 17.0f;
            const float a = i * 2.094f + u * 3.5f + t * 5;
            const float r = (1 - u) * 22 * (1 - t * 0.6f) + 2;
            const Pt p{kCx + std::cos(a) * r, kCy + std::sin(a) * r * 0.8f};
            FillCircle(img, p.x, p.y, 1.6f + u * 1.2f, Mix(Hex(0x2040a0), Hex(0xa0e0ff), u));
        }
    HardenAlpha(img);
    return img;
}

// Flames rising around the middle; `big` for the burst, looping otherwise.
Image Flames(int f, bool big, uint32_t seed) {
    Image img(kSize, kSize);
    const int n = big ? 16 : 10;
    const float spread = big ? 16.0f : 9.0f;
    for (int i = 0; i < n; ++i) {
        // The remainder makes the flame start again at the bottom when it has reached the top. A
        // frame 12 would equal frame 0, so the small fire can be repeated without a seam.
        const float phase = std::fmod(f / 12.0f + Rand(i, 0, seed), 1.0f);
        const float x = kCx + (Rand(i, 1, seed) - 0.5f) * 2 * spread + std::sin(phase * 6 + i) * 2;
        const float y = kCy + 10 - phase * (big ? 40 : 30);
        const float r = (big ? 8 : 6) * (1 - phase * 0.7f);
        const Color c = phase < 0.3f ? Rgb(255, 230, 120) : phase < 0.65f ? Rgb(255, 130, 30) : Rgb(200, 40, 10);
        Glow(img, x, y, r, c, 1.2f * (1 - phase * 0.6f));
    }
    // The extra glow of the burst fades with f and does not wrap, so the big version is a sequence
    // with a beginning and an end.
    if (big) Glow(img, kCx, kCy + 4, 18, Rgb(255, 120, 20), 0.8f * (1 - f / 12.0f));
    return Finish(img);
}

Image SmokeRing(int f) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    GlowRing(img, kCx, kCy, 6 + 20 * t, 3, Rgb(140, 140, 150), 0.8f * (1 - t));
    return Finish(img);
}

Image Freeze(int f, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    GlowRing(img, kCx, kCy, 8 + 36 * t, 3, Rgb(150, 210, 255), 1.1f * (1 - t));
    for (int i = 0; i < 12; ++i) {
        // The stars start at 0.4 of their final distance and spread outwards behind the ring.
        const float a = Rand(i, 0, seed) * 2 * kPi, r = (10 + 30 * Rand(i, 1, seed)) * (0.4f + 0.6f * t);
        Star(img, kCx + std::cos(a) * r, kCy + std::sin(a) * r * 0.8f, 3, Rgb(220, 245, 255), 1.0f - t * 0.7f);
    }
    return Finish(img);
}

Image MagnetPulse(int f) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    for (int k = 0; k < 2; ++k) {
        // The rings shrink from radius 44 to 4 and start again, half a cycle apart: frame 0 has
        // them at 44 and 24. Their strength stays constant, so that the sequence repeats cleanly.
        const float r = 40 * (1 - std::fmod(t + k * 0.5f, 1.0f)) + 4;
        GlowRing(img, kCx, kCy, r, 1.8f, k ? Rgb(255, 80, 80) : Rgb(120, 160, 255), 0.9f);
    }
    return Finish(img);
}

Image Heal(int f, uint32_t seed) {
    Image img(kSize, kSize);
    const float t = f / 12.0f;
    Glow(img, kCx, kCy - 4, 16, Rgb(60, 200, 90), 0.7f * (1 - t));
    for (int i = 0; i < 7; ++i) {
        const float x = kCx + (Rand(i, 0, seed) - 0.5f) * 26;
        // Each cross climbs 28 pixels and then starts again at the bottom. The offset of up to
        // half a cycle staggers them, and the fading by t hides the restart a little more with
        // each frame.
        const float y = kCy + 6 - 28 * std::fmod(t + Rand(i, 1, seed) * 0.5f, 1.0f);
        const float s = 2.5f + 1.5f * Rand(i, 2, seed);
        GlowLine(img, x - s, y, x + s, y, 1.4f, Rgb(180, 255, 190), 1.2f * (1 - t * 0.5f));
        GlowLine(img, x, y - s, x, y + s, 1.4f, Rgb(180, 255, 190), 1.2f * (1 - t * 0.5f));
    }
    return Finish(img);
}

}  // namespace

std::vector<Image> EffectImages() {
    std::vector<Image> cells;
    // Frames are appended in call order, and that order is the cell number in the sheet. Adding,
    // dropping or moving a sequence shifts the number of each cell behind it.
    auto seq = [&](int n, auto fn) {
        for (int f = 0; f < n; ++f) cells.push_back(fn(f));
    };
    seq(12, [](int f) { return Summon(f); });
    seq(12, [](int f) { return Puff(f, Rgb(150, 150, 160), 3); });
    seq(12, [](int f) { return Sparkle(f, Rgb(255, 210, 80), 4); });
    seq(12, [](int f) { return Dust(f, Rgb(120, 100, 80), Rgb(170, 150, 120), 6, false); });
    seq(12, [](int f) { return Dust(f, Rgb(110, 60, 40), Rgb(255, 140, 40), 7, true); });
    seq(12, [](int f) { return Dust(f, Rgb(120, 160, 200), Rgb(220, 245, 255), 8, false); });
    seq(4, [](int f) { return Orb(f, Rgb(200, 60, 255), Rgb(255, 220, 255)); });
    seq(4, [](int f) { return Orb(f, Rgb(120, 220, 40), Rgb(240, 255, 180)); });
    seq(4, [](int f) { return Orb(f, Rgb(60, 170, 255), Rgb(230, 250, 255)); });
    // Here the index is a direction and not a frame, so the four cells from 84 on are four still
    // pictures.
    seq(4, [](int h) { return Arrow(h); });
    // Frames run within a direction: the cell of this first set is 88 + 6 * d + f, so d = 2, f = 3
    // is cell 103.
    for (int d = 0; d < 8; ++d) seq(6, [&](int f) { return Swing(d, f, Rgb(210, 120, 255), false); });
    for (int d = 0; d < 8; ++d) seq(6, [&](int f) { return Swing(d, f, Rgb(255, 110, 40), true); });
    for (int d = 0; d < 8; ++d) seq(6, [&](int f) { return Swing(d, f, Rgb(200, 220, 255), false); });
    // Adding l to the seed gives each level its own scatter of sparks, so a higher level is not
    // just a magnified copy.
    for (int l = 1; l <= 3; ++l)
        seq(12, [&](int f) { return Explosion(f, l, Rgb(255, 240, 255), Rgb(190, 90, 255), Rgb(90, 60, 140), 10u + l); });
    for (int l = 1; l <= 3; ++l)
        seq(12, [&](int f) { return Explosion(f, l, Rgb(255, 250, 200), Rgb(255, 120, 20), Rgb(120, 50, 20), 20u + l); });
    for (int l = 1; l <= 3; ++l) seq(12, [&](int f) { return IceBurst(f, l, 30u + l); });
    seq(12, [](int f) { return DeathStrike(f); });
    seq(10, [](int f) { return HitMark(f, Rgb(255, 80, 60)); });
    seq(10, [](int f) { return HitMark(f, Rgb(255, 220, 80)); });
    seq(12, [](int f) { return MpSwirl(f); });
    seq(12, [](int f) { return Flames(f, false, 40); });
    seq(12, [](int f) { return Flames(f, true, 41); });
    seq(12, [](int f) { return SmokeRing(f); });
    seq(12, [](int f) { return Explosion(f, 3, Rgb(255, 255, 220), Rgb(255, 150, 40), Rgb(100, 80, 60), 50); });
    seq(12, [](int f) { return Freeze(f, 51); });
    seq(12, [](int f) { return MagnetPulse(f); });
    seq(12, [](int f) { return Heal(f, 52); });
    return cells;
}

bool BuildEffectSheet(DataContext& ctx, std::string* error) {
    const std::vector<Image> cells = EffectImages();
    // The count is checked before anything is assembled, because a sequence of the wrong length
    // would silently renumber the cells after it.
    if (cells.size() != 468) {
        *error = "the effect sequences give " + std::to_string(cells.size()) + " cells, not 468";
        return false;
    }
    SheetAssembler sa;
    // The whole sheet is one group, so its cells share what a group shares in SheetAssembler,
    // above all the palette.
    const int g = sa.NewGroup();
    for (const Image& img : cells) sa.Add(g, img);
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    // The bytes are handed over just after a successful Build, so a failure leaves no effect sheet
    // in ctx.
    ctx.Put("DATAF\\effect.v12", std::move(bytes));
    return true;
}
