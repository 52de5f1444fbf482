// The 960 x 540 pictures: the two title pictures, the shop-style backdrop,
// the Human Settings background, the story background, and the in-game
// backdrop (frame 0 of main.vha) with the labels of the head-up display.
#include <algorithm>
#include <cmath>

#include "graphics/vh_writer.h"
#include "tools/mkdata/art.h"
#include "tools/mkdata/mkdata.h"

namespace {

// Many positions below are plain numbers worked out for this size, such as 480 for the middle and
// 928 for the right frame pillar, so a new size means revising them too.
constexpr int kW = 960, kH = 540;
const Color kGold = Hex(0xf0c850), kGoldDark = Hex(0x7a5818), kInk = Rgb(12, 10, 16);

// Packs the picture row by row without padding. Alpha is dropped, so a see-through pixel would
// turn into whatever colour it holds; the painters therefore cover the whole canvas first.
std::vector<uint16_t> To555(const Image& img) {
    std::vector<uint16_t> px(size_t(img.w) * size_t(img.h));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const Color c = img.Get(x, y);
            px[size_t(y) * img.w + x] = Rgb555FromRgb8(c.r, c.g, c.b);
        }
    return px;
}

// Brightens what is already painted, so anything drawn later hides the glow. The strength falls
// with the square of the distance to the rim: halfway out, (1 - 0.5) squared leaves a quarter of
// it. The loop bounds clip the disc to the picture.
void AddGlow(Image& img, float cx, float cy, float r, Color c, float strength) {
    for (int y = std::max(0, int(cy - r)); y < std::min(img.h, int(cy + r) + 1); ++y)
        for (int x = std::max(0, int(cx - r)); x < std::min(img.w, int(cx + r) + 1); ++x) {
            const float d = std::hypot(x - cx, y - cy) / r;
            if (d < 1) img.Add(x, y, c, (1 - d) * (1 - d) * strength);
        }
}

// Stone blocks over a rectangle: rows of blocks with mortar and grain.
void StoneWall(Image& img, int x0, int y0, int w, int h, Color base, int bw, int bh, uint32_t seed) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Odd rows shift by half a block so that the upright joints alternate. With 64 x 32
            // blocks, the second row has ox = 32, and its first joint inside the wall falls at x0
            // + 32.
            const int row = (y - y0) / bh, ox = row % 2 ? bw / 2 : 0;
            const int lx = (x - x0 + ox) % bw, ly = (y - y0) % bh;
            // The hash takes the block's column and row, so a whole block shares one brightness,
            // while Fbm takes the pixel position and adds grain across the joints.
            float k = 1.0f + (Hash2((x - x0 + ox) / bw, row, seed) - 0.5f) * 0.25f + (Fbm(x * 0.05f, y * 0.05f, seed, 3) - 0.5f) * 0.35f;
            Color c = Scale(base, k);
            // Mortar starts again from the base colour, which keeps the block's tint and grain out
            // of the joints. The pixels just inside the top and left joints are lightened as a lit
            // edge.
            if (lx == 0 || ly == 0) c = Darker(base, 0.55f);
            else if (lx == 1 || ly == 1) c = Lighter(c, 0.12f);
            img.Set(x, y, c);
        }
}

// The point given is the top of the handle, with the flame rising above it. The glow comes before
// the flame because it would otherwise shift the flame's own colours.
void Torch(Image& img, float x, float y) {
    FillRect(img, int(x) - 3, int(y), 6, 18, Hex(0x5a3a20));
    FillRect(img, int(x) - 5, int(y) - 2, 10, 4, Hex(0x8a6a40));
    AddGlow(img, x, y - 10, 90, Rgb(255, 140, 40), 0.55f);
    FillEllipse(img, x, y - 8, 5, 9, Hex(0xff8020), true);
    FillEllipse(img, x, y - 6, 3, 6, Hex(0xffe080), true);
}

void Pillar(Image& img, int x, int top, int bottom, int w, Color c) {
    for (int yy = top; yy < bottom; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const float u = float(xx - x) / w;
            // Half a sine wave rounds the shaft: the factor is 0.55 at the left edge and 1.15 in
            // the middle, before the grain.
            const float shade = 0.55f + 0.6f * std::sin(u * 3.14159f);
            img.Set(xx, yy, Scale(c, shade + (Hash2(xx, yy, 3) - 0.5f) * 0.08f));
        }
    // Cap and foot stick out 8 pixels on both sides but stay within top and bottom, so they cover
    // the ends of the shaft.
    FillRect(img, x - 8, top, w + 16, 14, Scale(c, 0.9f));
    FillRect(img, x - 8, bottom - 14, w + 16, 14, Scale(c, 0.8f));
}

Image Logo(const Unifont& f) {
    Image t = Scale2x(TitleText(f, "MORVANE II", 2, Hex(0xfff4f4), Hex(0xd02840), Hex(0x1a0008), 2, true));
    Image sub = TitleText(f, "- Dungeon Defence -", 1, Hex(0xfff0c0), Hex(0xe0a040), Hex(0x201000), 1, true);
    // The extra 8 columns leave 4 at either side of the wider line. Of the 12 extra rows, 8
    // separate the two lines and 4 remain below.
    Image out(std::max(t.w, sub.w) + 8, t.h + sub.h + 12);
    Blit(out, t, (out.w - t.w) / 2, 0);
    Blit(out, sub, (out.w - sub.w) / 2, t.h + 8);
    return out;
}

// Paints from back to front, so the order of the calls decides what covers what.
Image TitleHall(const DataContext& ctx) {
    Image img(kW, kH);
    GradientRect(img, 0, 0, kW, kH, Hex(0x140a20), Hex(0x381228));
    StoneWall(img, 0, 0, kW, 400, Hex(0x2a2036), 64, 32, 5);
    // Darkens the wall most at the ceiling, by 0.75 in row 0, easing to about 0.25 where it meets
    // the floor.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < kW; ++x) img.Set(x, y, Darker(img.Get(x, y), 0.25f + 0.5f * (1 - float(y) / 400)));
    // Floor in perspective.
    for (int y = 400; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Measuring from row 390, above the floor's first row, keeps d over zero: it runs from
            // about 0.07 to 0.99.
            const float d = float(y - 390) / 150;
            // The divisor grows from 92 at the back to about 537 in front. A tile is a quarter of
            // it wide, so tiles widen from 23 to about 134 pixels and their joints fan out from
            // the middle.
            const float u = (x - 480) / (d * 480 + 60);
            // fmod keeps the sign of its first argument, so 100.5 is added to stay positive left
            // of the middle, where u * 4 falls to about -21. The half also puts a joint exactly at
            // x = 480. The cross joints repeat every 15 rows, since d * 10 grows by one in that
            // distance.
            const bool line = std::fabs(std::fmod(u * 4 + 100.5f, 1.0f) - 0.5f) < 0.04f || std::fmod(d * 10, 1.0f) < 0.08f;
            img.Set(x, y, line ? Hex(0x1a1020) : Scale(Hex(0x3a2a40), 0.5f + d * 0.6f));
        }
    // A red carpet to the throne.
    FillPoly(img, {{430, 400}, {530, 400}, {640, 540}, {320, 540}}, Hex(0x7a1020));
    FillPoly(img, {{440, 400}, {520, 400}, {620, 540}, {340, 540}}, Hex(0xa01828));
    Pillar(img, 90, 60, 420, 60, Hex(0x5a4a6a));
    Pillar(img, 810, 60, 420, 60, Hex(0x5a4a6a));
    Torch(img, 230, 250);
    Torch(img, 730, 250);
    // The throne and the queen.
    FillRoundRect(img, 400, 250, 160, 170, 20, Hex(0x3a1030), true);
    FillRoundRect(img, 412, 262, 136, 150, 16, Hex(0x601840), true);
    for (int k = 0; k < 5; ++k) FillPoly(img, {{410.0f + k * 35, 252}, {430.0f + k * 35, 252}, {420.0f + k * 35, 222}}, kGold, true);
    // With fewer than eight character images the throne is left empty and the build goes on.
    if (ctx.chrImages.size() > 7) {
        Image q = Scale2x(Scale2x(Scale2x(ctx.chrImages[7])));
        // The figure is eight times its stored size; its lower edge lands on row 430 whatever its
        // height.
        Blit(img, q, 480 - q.w / 2, 420 - q.h + 10);
    }
    // Added after the throne and the figure so that both take on the tint.
    AddGlow(img, 480, 330, 200, Rgb(160, 40, 200), 0.35f);
    PasteCentred(img, Logo(ctx.font), 480, 110);
    return img;
}

Image TitleGate(const DataContext& ctx) {
    Image img(kW, kH);
    GradientRect(img, 0, 0, kW, kH, Hex(0x060818), Hex(0x3a1a38));
    // Position and brightness use three separate hash channels of the same index, so they do not
    // follow one another. The stars stay above row 330, and the mountains painted next hide those
    // behind the ridge.
    for (int i = 0; i < 300; ++i) {
        const int x = int(Hash2(i, 0, 9) * kW), y = int(Hash2(i, 1, 9) * 330);
        img.Set(x, y, Mix(Rgb(100, 100, 150), Rgb(255, 255, 255), Hash2(i, 2, 9)));
    }
    FillCircle(img, 880, 250, 40, Hex(0xe8e0ff), true);
    AddGlow(img, 880, 250, 170, Rgb(120, 120, 200), 0.25f);
    // Far mountains, then the cliff that holds the labyrinth.
    for (int x = 0; x < kW; ++x) {
        // Both ridges are filled down to the bottom edge, so the near cliff must come second to
        // cover the far one.
        const int far = 330 - int(Fbm(x * 0.004f, 0.3f, 21, 4) * 120);
        for (int y = far; y < kH; ++y) img.Set(x, y, Scale(Hex(0x2a1a36), 0.9f + 0.1f * Hash2(x, y, 22)));
        const float d = std::fabs(x - 600.0f) / 600;
        // The cliff is highest at x = 600, behind the gate, with its edge near row 290. The square
        // of the distance lowers it: at x = 0 the edge is 220 rows further down, near row 510,
        // before the noise.
        const int near = 290 + int(d * d * 220 + Fbm(x * 0.02f, 1.5f, 23, 3) * 26);
        for (int y = near; y < kH; ++y) img.Set(x, y, Scale(Hex(0x140c18), 0.85f + 0.3f * Hash2(x, y, 24)));
    }
    // The gate.
    for (int row = 0; row < 7; ++row)
        for (int k = 0; k < 6; ++k) {
            // A pitch of 34 x 24 around blocks of 32 x 22 leaves gaps of 2 pixels. The opening is
            // painted afterwards and cuts through the blocks.
            const float x = 504.0f + k * 34 + (row % 2) * 17, y = 286.0f + row * 24;
            FillRect(img, int(x), int(y), 32, 22, Scale(Hex(0x4a3a50), 0.8f + 0.3f * Hash2(k, row, 25)));
        }
    FillRoundRect(img, 548, 306, 108, 200, 50, Hex(0x0a0408), true);
    AddGlow(img, 602, 440, 120, Rgb(200, 60, 255), 0.7f);
    // Going up, a step starts 2 pixels further right and is 4 narrower, which keeps the flight
    // centred on x = 602 like the opening.
    for (int k = 0; k < 7; ++k) FillRect(img, 560 + k * 2, 490 - k * 20, 84 - k * 4, 4, Hex(0x3a2a48));
    // Invaders on the road with torches, in silhouette against the glow.
    FillPoly(img, {{0, 520}, {560, 500}, {640, 510}, {960, 540}, {0, 540}}, Hex(0x2a2024));
    const int kinds[5] = {13, 12, 20, 16, 24};
    for (int i = 0; i < 5; ++i) {
        // Kinds count from 1 and take twelve cells apiece; i % 3 varies the cell within the kind.
        // The first figure is 12 * 12 + 4 + 0 = 148. A cell beyond the loaded images is skipped,
        // and the other figures keep their places.
        const size_t cell = size_t(12 * (kinds[i] - 1) + 4 + (i % 3));
        if (cell >= ctx.chrImages.size()) continue;
        // Night colours: the figures darkened and tinted blue, lit by their torches.
        Image sil = Scale2x(ctx.chrImages[cell]);
        // Pixels are four bytes with alpha last. Blue keeps a larger share and gains 12, so a grey
        // of 210 becomes 94, 94, 127; fully transparent pixels are left alone.
        for (size_t p = 0; p < sil.px.size(); p += 4)
            if (sil.px[p + 3]) {
                sil.px[p] = uint8_t(sil.px[p] * 0.45f);
                sil.px[p + 1] = uint8_t(sil.px[p + 1] * 0.45f);
                sil.px[p + 2] = uint8_t(std::min(255.0f, sil.px[p + 2] * 0.55f + 12));
            }
        // The figures climb 8 pixels for every 78 to the right, in line with the rising road.
        const int x = 70 + i * 78, y = 448 - i * 8;
        Blit(img, sil, x, y);
        if (i % 2 == 0) {
            AddGlow(img, float(x + 40), float(y + 16), 34, Rgb(255, 150, 50), 0.7f);
            FillCircle(img, float(x + 40), float(y + 16), 3, Hex(0xffd060), true);
        }
    }
    PasteCentred(img, Logo(ctx.font), 480, 110);
    return img;
}

Image ShopBackdrop() {
    Image img(kW, kH);
    StoneWall(img, 0, 0, kW, kH, Hex(0x3a3040), 80, 40, 17);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Full brightness in the middle falls to about 0.56 in the corners. They lie about 551
            // pixels away, so dividing by 560 keeps the bracket above zero.
            const float v = 0.55f + 0.45f * (1 - std::hypot(x - 480.0f, y - 270.0f) / 560);
            img.Set(x, y, Scale(img.Get(x, y), v));
        }
    // The torches come after the darkening, which would otherwise dim their light as well.
    for (int k = 0; k < 4; ++k) Torch(img, 120.0f + k * 240, 200);
    return img;
}

Image HumanSettingsBackground() {
    Image img(kW, kH);
    GradientRect(img, 0, 0, kW, kH, Hex(0x1a2438), Hex(0x0e1420));
    // A war map: faint parchment texture and a grid.
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < kW; ++x) {
            Color c = img.Get(x, y);
            c = Scale(c, 0.85f + Fbm(x * 0.01f, y * 0.01f, 33, 4) * 0.35f);
            if (x % 32 == 0 || y % 32 == 0) c = Lighter(c, 0.06f);
            img.Set(x, y, c);
        }
    FillRect(img, 0, 446, kW, 2, Hex(0x8a6a30));
    GradientRect(img, 0, 448, kW, 92, Hex(0x2a2030), Hex(0x140e18));
    FillRect(img, 0, 512, kW, 1, Hex(0x4a3a50));
    return img;
}

Image StoryBackground() {
    Image img(kW, kH);
    GradientRect(img, 0, 0, kW, kH, Hex(0x0a0614), Hex(0x24102c));
    StoneWall(img, 0, 0, kW, 260, Hex(0x221a2c), 72, 36, 41);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < kW; ++x) img.Set(x, y, Darker(img.Get(x, y), 0.3f + 0.6f * (1 - float(y) / 260)));
    for (int y = 260; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float d = float(y - 250) / 290;
            // The noise runs three times as fast down as across, which draws it out into level
            // streaks.
            img.Set(x, y, Scale(Hex(0x2a1a30), 0.4f + d * 0.7f + (Fbm(x * 0.02f, y * 0.06f, 43, 3) - 0.5f) * 0.3f));
        }
    Pillar(img, 60, 20, 300, 70, Hex(0x4a3a56));
    Pillar(img, 830, 20, 300, 70, Hex(0x4a3a56));
    // Mist and the Labyrinth King's presence above.
    AddGlow(img, 480, 300, 320, Rgb(120, 30, 160), 0.45f);
    AddGlow(img, 480, 110, 140, Rgb(200, 40, 60), 0.35f);
    // The eyes sit 40 pixels to either side of the red glow's centre and are painted over it,
    // large ellipses first and bright pupils on top.
    FillEllipse(img, 440, 110, 14, 5, Hex(0xff4050), true);
    FillEllipse(img, 520, 110, 14, 5, Hex(0xff4050), true);
    FillEllipse(img, 440, 110, 6, 2.5f, Hex(0xffe0a0), true);
    FillEllipse(img, 520, 110, 6, 2.5f, Hex(0xffe0a0), true);
    return img;
}

// --- the in-game backdrop ------------------------------------------------------

// A label of the head-up display; a negative spacing sets the letters closer.
Image Label(const Unifont& f, const std::string& s, Color top = Hex(0xe8e0c8), Color bottom = Hex(0xb0a070),
            int spacing = 0) {
    TextStyle style;
    style.doublings = 0;
    style.top = top;
    style.bottom = bottom;
    style.outline = kInk;
    style.spacing = spacing;
    const Image img = RenderTitleText(f, s, style);
    int x0, y0, x1, y1;
    // Trimming to the visible pixels lets callers place the letters themselves, not the empty
    // margin around them. The bounds include their last pixel, hence the + 1 below. Text without
    // any visible pixel comes back untrimmed.
    if (!OpaqueBounds(img, &x0, &y0, &x1, &y1)) return img;
    return Crop(img, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void Inset(Image& img, int x, int y, int w, int h) {
    FillRect(img, x, y, w, h, Hex(0x0c0a12));
    FillRect(img, x, y + h - 1, w, 1, Hex(0x6a5a40));
    FillRect(img, x + w - 1, y, 1, h, Hex(0x6a5a40));
    // The dark top edge goes last so that it also takes the upper right corner. Dark above and
    // light below make the box look sunken.
    FillRect(img, x, y, w, 1, Hex(0x020204));
}

// The layers depend on their order: rock fills everything from row 60 down, then the pillars, the
// surface strip and the plaque cover its edges.
Image InGameBackdrop(const Unifont& f) {
    Image img(kW, kH);
    // Undug rock behind the whole play field: dark, grainy, with a few pebbles.
    for (int y = 60; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float n = Fbm(x * 0.03f, y * 0.03f, 51, 4);
            const float fine = Hash2(x, y, 53);
            Color c = Scale(Hex(0x2a241e), 0.7f + n * 0.55f + (fine - 0.5f) * 0.12f);
            if (Fbm(x * 0.12f, y * 0.12f, 54, 2) > 0.78f) c = Lighter(c, 0.08f);
            img.Set(x, y, c);
        }
    // Pebbles are centred between the frame pillars, from row 60 down. Those that spill over the
    // border are covered by the pillars, the strip or the plaque painted later.
    for (int i = 0; i < 420; ++i) {
        const float x = 32 + Hash2(i, 0, 55) * 896, y = 60 + Hash2(i, 1, 55) * 480;
        const float r = 1.0f + Hash2(i, 2, 55) * 1.6f;
        FillEllipse(img, x, y, r * 1.3f, r, Hex(0x3e362c));
        img.Set(int(x - r * 0.5f), int(y - r * 0.5f), Hex(0x544a3c));
    }
    // The frame pillars at both sides of the field.
    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? 928 : 0;
        for (int y = 60; y < kH; ++y)
            for (int x = x0; x < x0 + 32; ++x) {
                // Dividing by 31, the last column's offset, brings u to exactly 1 there, so both
                // edges of the pillar are equally dark.
                const float u = float(x - x0) / 31;
                const float shade = 0.55f + 0.5f * std::sin(u * 3.14159f);
                Color c = Scale(Hex(0x4a4050), shade);
                if ((y - 60) % 48 < 2) c = Hex(0x2a2230);
                img.Set(x, y, c);
            }
        // The gold line runs along the side facing the field: columns 30 and 31 on the left, 928
        // and 929 on the right.
        FillRect(img, side ? 928 : 30, 60, 2, kH - 60, kGoldDark);
    }
    // The surface strip: sky and the ground the invaders walk on.
    GradientRect(img, 0, 0, 480, 30, Hex(0x20284a), Hex(0x6a5a7a));
    for (int x = 0; x < 480; ++x) {
        const int hill = 22 - int(Fbm(x * 0.02f, 0.5f, 61, 3) * 10);
        for (int y = hill; y < 30; ++y) img.Set(x, y, Hex(0x2a3a30));
        for (int y = 30; y < 60; ++y) {
            Color c = Scale(Hex(0x4a6a30), 0.8f + Hash2(x, y, 62) * 0.3f);
            // Later tests override the grass: the road takes rows 40 to 46 and bare soil starts at
            // row 53. The last two soil rows are covered by the dark line drawn further down.
            if (y >= 40 && y < 47) c = Scale(Hex(0x8a7050), 0.85f + Hash2(x, y, 63) * 0.25f);  // the road
            if (y >= 53) c = Scale(Hex(0x3a2a1a), 0.8f + Hash2(x, y, 64) * 0.3f);
            img.Set(x, y, c);
        }
    }
    // The head-up display plaque.
    GradientRect(img, 480, 0, 480, 60, Hex(0x342a40), Hex(0x1c1624));
    FillRect(img, 480, 0, 2, 60, kGoldDark);
    FillRect(img, 480, 58, 480, 2, kGoldDark);
    FillRect(img, 0, 58, 480, 2, Hex(0x1a1410));
    // The start button's socket.
    FillCircle(img, 509, 38, 25, Hex(0x141018), true);
    FillCircle(img, 509, 38, 22, Hex(0x8a2030), true);
    // The bright disc is smaller and sits 2 pixels higher, leaving 5 pixels of dark rim below and
    // 1 above, so the button looks raised.
    FillCircle(img, 509, 36, 19, Hex(0xc03040), true);
    FillPoly(img, {{500, 26}, {522, 38}, {500, 50}}, Hex(0xfff0e0), true);
    // Title text inset.
    Inset(img, 536, 16, 166, 22);
    // HP gauge.
    Blit(img, Label(f, "HP", Hex(0xffd0c0), Hex(0xff6050)), 556, 41);
    Inset(img, 576, 41, 128, 13);
    // Time and zombies.
    Inset(img, 704, 4, 46, 34);
    // Labels are centred on their box: 704 + 46 / 2 gives 727.
    PasteCentred(img, Label(f, "TIME"), 727, 13);
    Inset(img, 800, 4, 48, 34);
    // Six letters fill the box at their usual pitch: one pixel closer leaves room at both sides.
    PasteCentred(img, Label(f, "ZOMBIE", Hex(0xe8e0c8), Hex(0xb0a070), -1), 824, 13);
    // Ghost.
    Inset(img, 712, 39, 130, 18);
    Blit(img, Label(f, "GHOST", Hex(0xe0f0ff), Hex(0x80b0ff)), 716, 40);
    // The game menu button.
    Image menu = Plate(76, 42, Hex(0x4a3a60), Hex(0xc09040), 6, Hex(0x2a2038));
    // The text goes onto the plate first, in the plate's own coordinates, where 38, 21 is the
    // middle of 76 x 42.
    PasteCentred(menu, TitleText(f, "MENU", 0, Hex(0xffffff), Hex(0xc0b0e0), kInk, 1, true, false), 38, 21);
    Blit(img, menu, 851, 17);
    return img;
}

// On failure the message names the picture and nothing is stored under that name. The error
// pointer is written without a check, so it must be valid.
bool PutVh(DataContext& ctx, const std::string& name, const Image& img, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!WriteVh(To555(img), img.w, img.h, &bytes)) {
        *error = "the picture writer refused " + name;
        return false;
    }
    ctx.Put(name, std::move(bytes));
    return true;
}

}  // namespace

// The font and the character images in the context must be loaded before this call, because the
// title pictures and the backdrop use them.
bool BuildPictures(DataContext& ctx, std::string* error) {
    // The chain stops at the first failure: later pictures are not even drawn, while those already
    // stored stay in the context.
    if (!PutVh(ctx, "DATAF\\title01.vh", TitleHall(ctx), error) || !PutVh(ctx, "DATAF\\title02.vh", TitleGate(ctx), error) ||
        !PutVh(ctx, "DATAF\\shop_bg.vh", ShopBackdrop(), error) ||
        !PutVh(ctx, "DATAF\\BG01.VH", HumanSettingsBackground(), error) ||
        !PutVh(ctx, "DATAF\\story_bg.vh", StoryBackground(), error))
        return false;
    const Image backdrop = InGameBackdrop(ctx.font);
    VhaFrame frame;
    frame.width = kW;
    frame.height = kH;
    frame.pixels = To555(backdrop);
    std::vector<uint8_t> bytes;
    // The backdrop goes through a different writer from the other five, which takes a list of
    // frames; here the list has one.
    if (!WriteVha({frame}, &bytes)) {
        *error = "the picture-set writer refused main.vha";
        return false;
    }
    ctx.Put("DATAF\\main.vha", std::move(bytes));
    return true;
}
