// Every member of the cell draw family against a naive reference: the cell is
// taken from the encoder's own source bitmap, placed, clipped, flipped or
// mirrored and blended pixel by pixel, then the whole view is compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <tuple>

#include "graphics/color.h"
#include "graphics/sheet.h"
#include "gfx_support.h"

using namespace gfxtest;

namespace {

// Checks each cell draw by painting the same cell twice, once with the real function and once with
// a slow reference that walks the source bitmap. Variants lists every draw with its placement, its
// clip source, the arguments it ignores and its blend formula; Reference turns such an entry into
// pixels. The parameterised test feeds both the same random image, place and clip and compares all
// pixels, so stray writes fail too. The scaled character draw has its own reference. Sheets,
// gFieldClip and gScreenView are globals, so tests that change them restore or free them at the
// end.
int R8(uint16_t p) { return ((p >> 10) & 31) * 8; }
int G8(uint16_t p) { return ((p >> 5) & 31) * 8; }
int B8(uint16_t p) { return (p & 31) * 8; }
// Expects channels from 0 to 255. Nothing is masked, so 256 would become 32 and spill into the
// neighbouring channel; formulas that can leave the range clamp first.
uint16_t Pack(int r, int g, int b) { return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }
int Clamp(int v) { return std::max(0, std::min(255, v)); }

enum class Placement { Normal, Mirrored, Flipped };

// What one variant does, as the reference sees it.
struct Variant {
    const char* name;
    CV12HF* sheet;
    Placement placement;
    bool fieldClip;     // clips to gFieldClip instead of the clip argument
    int fixedCell;      // -1: the cell argument
    // When set, the draw ignores the coordinate passed to it and uses fx or fy; the reference then
    // has to use the same value.
    bool fixedX, fixedY;
    int32_t fx, fy;
    std::function<void(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t)> draw;
    // d is the pixel already in the view, s the sprite's colour, and edge is true at both ends of
    // the visible part of a run.
    std::function<uint16_t(uint16_t d, uint16_t s, bool edge)> pixel;
};

// The weights 102 and 154 add up to 256, and each product is truncated on its own before the sum.
// Pixels inside a run are copied unchanged.
uint16_t Soft(uint16_t d, uint16_t s, bool edge) {
    if (!edge) return s;
    return Pack((R8(d) * 102 >> 8) + (R8(s) * 154 >> 8), (G8(d) * 102 >> 8) + (G8(s) * 154 >> 8),
                (B8(d) * 102 >> 8) + (B8(s) * 154 >> 8));
}

// The weight is truncated once and shared by all pixels: 0.3 gives 76 for the sprite and 180 for
// the view. Alpha 0 and 1 give 0 and 256, which leave the view or copy the sprite exactly.
std::function<uint16_t(uint16_t, uint16_t, bool)> AlphaPixel(float alpha) {
    const int a = int(alpha * 256.0f);
    return [a](uint16_t d, uint16_t s, bool) {
        return Pack((R8(s) * a >> 8) + (R8(d) * (256 - a) >> 8), (G8(s) * a >> 8) + (G8(d) * (256 - a) >> 8),
                    (B8(s) * a >> 8) + (B8(d) * (256 - a) >> 8));
    };
}

// The list is rebuilt on every call, and tests refer to an entry by its index, so the order must
// be the same each time.
std::vector<Variant> Variants() {
    // Static because the recolour lambdas name it without capturing it and still run after this
    // function has returned.
    static RecolorTable recolor;
    BuildBlendTable(&recolor, 200, 30, 90, 0.3f);
    std::vector<Variant> v;
    // Wraps a CV12HF method as a plain callable bound to gKesSheet, for the methods that share the
    // common argument list.
    auto member = [](void (CV12HF::*fn)(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) const) {
        return [fn](const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
            (gKesSheet.*fn)(view, clip, x, y, cell);
        };
    };
    v.push_back({"DrawCell", &gKesSheet, Placement::Normal, false, -1, false, false, 0, 0, member(&CV12HF::DrawCell),
                 [](uint16_t, uint16_t s, bool) { return s; }});
    v.push_back({"DrawCellSoft", &gKesSheet, Placement::Normal, false, -1, false, false, 0, 0,
                 member(&CV12HF::DrawCellSoft), Soft});
    v.push_back({"DrawCellRecolor", &gKesSheet, Placement::Normal, false, -1, false, false, 0, 0,
                 [](const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
                     gKesSheet.DrawCellRecolor(view, clip, x, y, cell, recolor);
                 },
                 [](uint16_t d, uint16_t, bool) { return recolor.map[d]; }});
    for (float alpha : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        v.push_back({"DrawCellAlpha", &gKesSheet, Placement::Normal, false, -1, false, false, 0, 0,
                     [alpha](const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
                         gKesSheet.DrawCellAlpha(view, clip, x, y, cell, alpha);
                     },
                     AlphaPixel(alpha)});
    }
    v.push_back({"DrawCellAdd", &gKesSheet, Placement::Normal, false, -1, false, false, 0, 0,
                 member(&CV12HF::DrawCellAdd), [](uint16_t d, uint16_t s, bool) {
                     return Pack(std::min(R8(d) + R8(s), 255), std::min(G8(d) + G8(s), 255),
                                 std::min(B8(d) + B8(s), 255));
                 }});
    v.push_back({"DrawMainCellMirrored", &gMainSheet, Placement::Mirrored, false, -1, false, false, 0, 0,
                 DrawMainCellMirrored, Soft});
    v.push_back({"DrawMainCellFlipped", &gMainSheet, Placement::Flipped, false, -1, false, false, 0, 0,
                 DrawMainCellFlipped, Soft});
    for (float alpha : {0.25f, 0.6f}) {
        // The cell, 23, and the place, (48, 60), are fixed, so whatever the test passes for them
        // must have no effect.
        v.push_back({"DrawMainReflection", &gMainSheet, Placement::Flipped, false, 23, true, true, 48, 60,
                     [alpha](const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
                         DrawMainReflection(view, clip, x, y, cell, alpha);
                     },
                     AlphaPixel(alpha)});
    }
    // Two sets of divisors, so a draw after another one with other divisors is covered too.
    for (const std::tuple<int, int, int>& divisors : {std::tuple{256, 180, 97}, std::tuple{100, 300, 255}}) {
        const int dr = std::get<0>(divisors), dg = std::get<1>(divisors), db = std::get<2>(divisors);
        v.push_back({"DrawEffectCellMultiply", &gEffectSheet, Placement::Normal, true, -1, false, false, 0, 0,
                     [dr, dg, db](const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
                         DrawEffectCellMultiply(view, clip, x, y, cell, dr, dg, db);
                     },
                     [dr, dg, db](uint16_t d, uint16_t s, bool) {
                         // Multiplies first and divides afterwards, so small divisors overshoot:
                         // 248 * 248 / 97 = 634 is held at 255, while a divisor of 256 gives 240.
                         auto ch = [](int d8, int s8, int div) {
                             const int v = d8 * s8 / div;
                             return v >= 255 ? 255 : v;
                         };
                         return Pack(ch(R8(d), R8(s), dr), ch(G8(d), G8(s), dg), ch(B8(d), B8(s), db));
                     }});
    }
    // Only x follows the argument. The constants are subtracted even where the sprite is black, so
    // a red of 248 under a black pixel falls to 128.
    v.push_back({"DrawMainGlowCell", &gMainSheet, Placement::Normal, false, 37, false, true, 0, -2, DrawMainGlowCell,
                 [](uint16_t d, uint16_t s, bool) {
                     return Pack(Clamp(R8(d) + R8(s) - 120), Clamp(G8(d) + G8(s) - 50), Clamp(B8(d) + B8(s) - 20));
                 }});
    // Pixels that already hold the sprite's own colour stay; every other one under an opaque
    // sprite pixel becomes 0x7BEC.
    v.push_back({"DrawMainSilhouette", &gMainSheet, Placement::Normal, true, -1, false, false, 0, 0,
                 DrawMainSilhouette, [](uint16_t d, uint16_t s, bool) { return d == s ? d : uint16_t(0x7BEC); }});
    return v;
}

// The reference: every opaque pixel of the source bitmap placed, clipped and blended.
void Reference(const Variant& v, const TestSheet& s, Image& img, const ClipRect& clip, int32_t x, int32_t y,
               int32_t cellNo) {
    // Cell numbers outside the sheet must draw nothing; the random picks reach this on both sides.
    if (cellNo < 0 || cellNo >= int32_t(s.cells.size())) return;
    const IndexedCell& c = s.cells[size_t(cellNo)];
    // Mirroring and flipping reverse the cell inside its own box, so x and y remain its top left
    // corner. For a cell 4 wide at x = 3, mirrored column 0 lands at 3 + 4 - 1 = 6.
    auto place = [&](int32_t cx, int32_t cy, int32_t* X, int32_t* Y) {
        *X = v.placement == Placement::Mirrored ? x + c.width - 1 - cx : x + cx;
        *Y = v.placement == Placement::Flipped ? y + c.height - 1 - cy : y + cy;
    };
    auto visible = [&](int32_t cx, int32_t cy) {
        int32_t X, Y;
        place(cx, cy, &X, &Y);
        return X >= clip.x && X < clip.x + clip.width && Y >= clip.y && Y < clip.y + clip.height;
    };
    auto opaque = [&](int32_t cx, int32_t cy) { return c.index[size_t(cy) * c.width + cx] >= 0; };
    // Blends read the view as it was before the draw, so the result does not depend on the order
    // in which pixels are written.
    const Image before = img;
    for (int32_t cy = 0; cy < c.height; ++cy) {
        int32_t cx = 0;
        while (cx < c.width) {
            if (!opaque(cx, cy)) {
                ++cx;
                continue;
            }
            int32_t end = cx;
            while (end < c.width && opaque(end, cy)) ++end;
            // The run [cx, end): its visible pixels and their two ends.
            int32_t first = -1, last = -1;
            // The clip is a rectangle, so the visible pixels of a run are contiguous and first and
            // last describe them completely.
            for (int32_t k = cx; k < end; ++k)
                if (visible(k, cy)) {
                    if (first < 0) first = k;
                    last = k;
                }
            // The test on first is needed for a run that is clipped away: first and last are both
            // -1 then, and the loop would otherwise run once with k = -1.
            for (int32_t k = first; first >= 0 && k <= last; ++k) {
                int32_t X, Y;
                place(k, cy, &X, &Y);
                const uint16_t colour = Expected555(s.palettes[size_t(c.palette)], c.index[size_t(cy) * c.width + k]);
                const uint16_t d = const_cast<Image&>(before).At(X, Y);
                // The edge flag follows the clipped run, not the stored one, so the soft edge
                // moves to the clip border. A run with one visible pixel is both ends at once.
                img.At(X, Y) = v.pixel(d, colour, k == first || k == last);
            }
            cx = end;
        }
    }
}

class DrawFamily : public ::testing::TestWithParam<size_t> {};

TEST_P(DrawFamily, MatchesReferenceOverRandomPlacesAndClips) {
    const std::vector<Variant> variants = Variants();
    const Variant& v = variants[GetParam()];
    // A fixed seed per variant makes a failing trial repeatable and still gives each variant its
    // own sequence.
    std::mt19937 rng(1234 + unsigned(GetParam()));
    const TestSheet s = RandomSheet(rng, 40, 26);
    ASSERT_EQ(Attach(*v.sheet, s), 0);
    const ClipRect savedField = gFieldClip;
    // Every other trial draws through a copy of the sheet's palettes, so that
    // the colours are gathered from the indices instead of read from the
    // sheet's converted colours: both ways must give the reference.
    const std::vector<uint16_t> palettes(v.sheet->palettes555, v.sheet->palettes555 + 256 * v.sheet->PaletteCount());
    constexpr int32_t W = 100, H = 90;
    std::uniform_int_distribution<int> cx(-30, W + 3), cy(-30, H + 3), cellPick(-2, 41);
    for (int trial = 0; trial < 1500; ++trial) {
        Image img(W, H), ref(W, H);
        img.Randomize(rng);
        // Clip rectangles inside the view, edges and empty ones included.
        ClipRect clip;
        switch (trial % 5) {
            case 0: clip = Clip(0, 0, W, H); break;
            case 1: clip = Clip(0, 0, 0, H); break;
            // The size is drawn from what is left after the corner, so the clip never leaves the
            // view. A corner at W or H leaves an empty clip.
            default: {
                std::uniform_int_distribution<int> x0(0, W), y0(0, H);
                clip.x = x0(rng);
                clip.y = y0(rng);
                clip.width = std::uniform_int_distribution<int>(0, W - clip.x)(rng);
                clip.height = std::uniform_int_distribution<int>(0, H - clip.y)(rng);
            }
        }
        int32_t x = cx(rng), y = cy(rng), cell = cellPick(rng);
        // A cell over the view's edges often, so clipping at the borders is exercised.
        if (trial % 7 == 0) x = clip.x - std::uniform_int_distribution<int>(0, 5)(rng);
        if (trial % 11 == 0) y = clip.y + clip.height - std::uniform_int_distribution<int>(0, 6)(rng);
        if (v.fieldClip && cell == 40) cell = 3;
        if (trial % 13 == 0 && GetParam() == 0) cell = 40 + trial % 3;  // past the end: nothing
        ClipRect used = clip;
        ClipRect arg = clip;
        // The random clip goes into the global and the argument covers the whole view, so a draw
        // that used the argument would paint outside the clip and fail.
        if (v.fieldClip) {
            gFieldClip = clip;
            arg = Clip(0, 0, W, H);  // the argument must not be used
        }
        ref = img;
        if (trial % 2)
            v.sheet->SetPalette(palettes.data(), v.sheet->PaletteCount());
        else
            v.sheet->SetPalette(nullptr, 0);
        const int32_t rx = v.fixedX ? v.fx : x, ry = v.fixedY ? v.fy : y;
        // The reference gets the values the variant really uses, while the draw below gets the raw
        // random ones. That also proves that fixed cells and coordinates ignore their arguments.
        Reference(v, s, ref, used, rx, ry, v.fixedCell >= 0 ? v.fixedCell : cell);
        v.draw(img.View(), arg, x, y, cell);
        ASSERT_EQ(img.px, ref.px) << v.name << " trial " << trial << " at " << x << "," << y << " cell " << cell
                                  << " clip " << clip.x << "," << clip.y << "," << clip.width << "," << clip.height;
    }
    gFieldClip = savedField;
    // The sheet is global and palettes is local to this test, so the sheet goes back to its own
    // colours before the next test can use it.
    v.sheet->SetPalette(nullptr, 0);
    v.sheet->FreeData();
}

INSTANTIATE_TEST_SUITE_P(AllVariants, DrawFamily, ::testing::Range(size_t(0), Variants().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             // Names must be unique within a suite, and several variants share
                             // one, such as DrawCellAlpha with its five alphas, so the index is
                             // appended.
                             return std::string(Variants()[i.param].name) + "_" + std::to_string(i.param);
                         });

// A sheet of one hand-made cell: width 4, one row, indices 1 2 3 4 (palette
// entry i has red i * 8 so the colours are easy to tell apart).
TestSheet FourPixelRow() {
    TestSheet s;
    V12Palette p{};
    // Each entry takes three bytes, red first. Entry 4 gets 32, which packs to 4 << 10; from entry
    // 32 on, red stays at 255.
    for (int i = 0; i < 256; ++i) p[3 * i] = uint8_t(std::min(i * 8, 255));
    s.palettes.push_back(p);
    IndexedCell c;
    c.width = 4;
    c.height = 1;
    c.index = {1, 2, 3, 4};
    s.cells.push_back(c);
    WriteV12(s.palettes, s.cells, &s.bytes);
    return s;
}

TEST(DrawCellSoftEdges, ClippedRunIsBlendedAtTheClipEdge) {
    const TestSheet s = FourPixelRow();
    ASSERT_EQ(Attach(gKesSheet, s), 0);
    Image img(8, 1, 0x7FFF);
    // At x = -3 with the clip at 0 only cell column 3 shows, and it is both ends of its span.
    gKesSheet.DrawCellSoft(img.View(), Clip(0, 0, 8, 1), -3, 0, 0);
    const uint16_t s4 = uint16_t(4 << 10);
    // The view's white keeps 102/256: red is 98 + (32 * 154 >> 8) = 98 + 19 = 117, channel 14.
    EXPECT_EQ(img.At(0, 0), BlendRgb555(0x7FFF, R8(s4), G8(s4), B8(s4), 102));
    EXPECT_EQ(img.At(1, 0), 0x7FFF);
    // Inside the clip the span's inner pixels are copied, its ends blended.
    Image img2(8, 1, 0x7FFF);
    gKesSheet.DrawCellSoft(img2.View(), Clip(0, 0, 8, 1), 2, 0, 0);
    EXPECT_NE(img2.At(2, 0), uint16_t(1 << 10));
    EXPECT_EQ(img2.At(3, 0), uint16_t(2 << 10));
    EXPECT_EQ(img2.At(4, 0), uint16_t(3 << 10));
    EXPECT_NE(img2.At(5, 0), uint16_t(4 << 10));
    gKesSheet.FreeData();
}

TEST(DrawCellClipEdges, CellAsWideAsTheClipStopsAtItsRightEdge) {
    const TestSheet s = FourPixelRow();
    ASSERT_EQ(Attach(gKesSheet, s), 0);
    ASSERT_EQ(Attach(gMainSheet, s), 0);
    Image img(10, 1, 0);
    gKesSheet.DrawCell(img.View(), Clip(3, 0, 4, 1), 3, 0, 0);
    EXPECT_EQ(img.At(6, 0), uint16_t(4 << 10));
    EXPECT_EQ(img.At(7, 0), 0);
    // Mirrored: the first stored column lands at x + w - 1 (soft edges blend it with black).
    Image m(10, 1, 0);
    DrawMainCellMirrored(m.View(), Clip(3, 0, 4, 1), 3, 0, 0);
    EXPECT_EQ(m.At(6, 0), Pack(8 * 154 >> 8, 0, 0));
    // Column 1 lands at 3 + 4 - 1 - 1 = 5. It lies inside the run, so it is copied without
    // blending.
    EXPECT_EQ(m.At(5, 0), uint16_t(2 << 10));
    EXPECT_EQ(m.At(4, 0), uint16_t(3 << 10));
    gKesSheet.FreeData();
    gMainSheet.FreeData();
}

TEST(DrawMainSilhouette, OverTheSpriteItselfChangesNothing) {
    std::mt19937 rng(5);
    const TestSheet s = RandomSheet(rng, 4, 20);
    ASSERT_EQ(Attach(gMainSheet, s), 0);
    const ClipRect saved = gFieldClip;
    gFieldClip = Clip(0, 0, 40, 40);
    Image img(40, 40);
    img.Randomize(rng);
    // Puts the sprite's own colours into the view first, so every pixel the silhouette visits
    // already equals the sprite and must stay. Both draws need the same cell, place and clip.
    gMainSheet.DrawCell(img.View(), gFieldClip, 5, 6, 2);
    const Image drawn = img;
    DrawMainSilhouette(img.View(), gFieldClip, 5, 6, 2);
    EXPECT_EQ(img.px, drawn.px);
    gFieldClip = saved;
    gMainSheet.FreeData();
}

// The scaled character draw, from the source bitmap: per-pixel accumulators of
// thousandths of a destination pixel, one destination row per 1000 of the row accumulator.
void ReferenceScaled(const IndexedCell& c, const V12Palette& pal, Image& img, int32_t x, int32_t y) {
    // Must come before the divisions below, since empty cells are part of the test sheet.
    if (c.width == 0 || c.height == 0) return;
    // Thousandths of a target pixel per source pixel, for a target of 8 x 49. A 16 x 98 cell gives
    // 500 both ways, a 3 x 120 cell gives 2666 and 408.
    const int32_t xs = 8000 / c.width, ys = 49000 / c.height;
    auto empty = [&](int32_t r) {
        for (int32_t k = 0; k < c.width; ++k)
            if (c.index[size_t(r) * c.width + k] >= 0) return false;
        return true;
    };
    int32_t t = 0, b = 0;
    while (t < c.height && empty(t)) ++t;
    // A fully transparent cell ends here. Without this, the next loop would find no opaque row and
    // run past the top of the cell.
    if (t == c.height) return;
    while (empty(c.height - 1 - b)) ++b;
    const int32_t stored = c.height - t - b;
    // Empty rows at the top are not walked but still move the image down: 10 of them at ys = 500
    // shift it by 5 rows.
    const int32_t r0 = y + ys * t / 1000;
    // This rejection measures the cell in source pixels, not scaled ones. A cell 3 wide at x = -3
    // is therefore skipped whole, although xs = 2666 would widen it.
    if (r0 + stored < 1 || r0 >= img.height || x + c.width < 1 || x >= img.width) return;
    auto put = [&](int32_t q, int32_t r, uint16_t colour) {
        if (q >= 0 && q < img.width) img.At(q, r) = colour;
    };
    int32_t A = 0, r = r0;
    for (int32_t i = 0; i < stored; ++i) {
        const int32_t row = t + i;
        A += ys;
        // A row of the target is due for each full 1000, and the rest carries over. At ys = 500
        // every second source row is drawn; at 4083, for a height of 12, one source row is
        // repeated four times or more.
        while (A >= 1000) {
            A -= 1000;
            // Rows above the view and empty rows paint nothing, but r still advances below, so
            // later rows keep their place.
            if (r >= 0 && !empty(row)) {
                int32_t B = 0, q = x;
                for (int32_t k = 0; k < c.width; ++k) {
                    const int16_t idx = c.index[size_t(row) * c.width + k];
                    B += xs;
                    if (idx < 0) {
                        // Transparent pixels move the target column as opaque ones do and leave
                        // the remainder in B for the next pixel.
                        if (B >= 1000) {
                            q += B / 1000;
                            B %= 1000;
                        }
                        continue;
                    }
                    const uint16_t colour = Expected555(pal, idx);
                    if (B >= 1000) {
                        for (int32_t n = B / 1000; n > 0; --n) put(q++, r, colour);
                        B %= 1000;
                    }
                    const bool runEnds = k + 1 == c.width || c.index[size_t(row) * c.width + k + 1] < 0;
                    // A run that ends with a large enough remainder gets one more pixel, without
                    // moving q or clearing B. An opaque row 3 wide at xs = 2666 paints 2, 3 and 2
                    // pixels, is left with B = 998, and so paints an eighth.
                    if (runEnds && B >= 255) put(q, r, colour);
                }
            }
            if (++r >= img.height) return;
        }
    }
}

TEST(DrawChrCellScaled, MatchesReferenceIncludingEmptyCells) {
    std::mt19937 rng(77);
    TestSheet s = RandomSheet(rng, 30, 40, 1);
    // The worked size, a cell larger than the target, thin ones and empty ones.
    s.cells.push_back(RandomCell(rng, 16, 98, 0, 0.2));
    s.cells.push_back(RandomCell(rng, 3, 120, 0, 0.1));
    s.cells.push_back(RandomCell(rng, 0, 12, 0, 0.0));
    s.cells.push_back(RandomCell(rng, 12, 0, 0, 0.0));
    s.cells.push_back(RandomCell(rng, 1, 1, 0, 0.0));
    // Cells were added after RandomSheet returned, so the bytes must be encoded again before
    // attaching.
    WriteV12(s.palettes, s.cells, &s.bytes);
    ASSERT_EQ(Attach(gChrSheet, s), 0);
    const SurfaceView savedScreen = gScreenView;
    std::uniform_int_distribution<int> px(-45, 70), py(-60, 70);
    for (int trial = 0; trial < 3000; ++trial) {
        Image img(64, 60), ref(64, 60);
        img.Randomize(rng);
        ref = img;
        gScreenView = img.View();
        const int32_t cell = trial % int32_t(s.cells.size());
        const int32_t x = px(rng), y = py(rng);
        ReferenceScaled(s.cells[size_t(cell)], s.palettes[0], ref, x, y);
        // A decoy: the draw must go to gScreenView, so it is handed a tiny view and clip that must
        // have no influence on the result.
        Image other(4, 4);
        DrawChrCellScaled(other.View(), Clip(0, 0, 4, 4), x, y, cell);
        ASSERT_EQ(img.px, ref.px) << "cell " << cell << " at " << x << "," << y;
    }
    gScreenView = savedScreen;
    gChrSheet.FreeData();
}

TEST(DrawChrCellScaled, HalfSizeForA16By98Cell) {
    TestSheet s;
    V12Palette p{};
    p[3] = 255;  // entry 1 red
    s.palettes.push_back(p);
    IndexedCell c;
    c.width = 16;
    c.height = 98;
    c.index.assign(16 * 98, 1);
    s.cells.push_back(c);
    WriteV12(s.palettes, s.cells, &s.bytes);
    ASSERT_EQ(Attach(gChrSheet, s), 0);
    Image img(40, 80, 0);
    const SurfaceView saved = gScreenView;
    gScreenView = img.View();
    DrawChrCellScaled(gScreenView, ViewClip(gScreenView), 10, 5, 0);
    gScreenView = saved;
    // 8 x 49 pixels; the extra pixel of B >= 255 never happens since B ends at 0.
    int count = 0;
    for (uint16_t v : img.px) count += v != 0;
    // Both steps are 500, so 16 columns become 8 and 98 rows become 49. The corners checked below
    // follow from that: 10 + 8 - 1 = 17 and 5 + 49 - 1 = 53.
    EXPECT_EQ(count, 8 * 49);
    EXPECT_EQ(img.At(10, 5), 0x7C00);
    EXPECT_EQ(img.At(17, 53), 0x7C00);
    EXPECT_EQ(img.At(18, 53), 0);
    EXPECT_EQ(img.At(10, 54), 0);
    gChrSheet.FreeData();
}

TEST(DrawChrCellFitted, CentresTheScaledImageOnTheCellBox) {
    TestSheet s;
    V12Palette p{};
    p[3] = 255;
    s.palettes.push_back(p);
    IndexedCell c;
    c.width = 16;
    c.height = 98;
    c.index.assign(16 * 98, 1);
    s.cells.push_back(c);
    WriteV12(s.palettes, s.cells, &s.bytes);
    ASSERT_EQ(Attach(gChrSheet, s), 0);
    Image a(60, 120, 0), b(60, 120, 0);
    const SurfaceView saved = gScreenView;
    gScreenView = a.View();
    DrawChrCellFitted(gScreenView, ViewClip(gScreenView), 20, 10, 0);
    gScreenView = b.View();
    // The spare space is halved with integer division, so the odd 49 rows put 24 above the image
    // and 25 below.
    DrawChrCellScaled(gScreenView, ViewClip(gScreenView), 20 + 4, 10 + 24, 0);  // (16 - 8) / 2, (98 - 49) / 2
    gScreenView = saved;
    EXPECT_EQ(a.px, b.px);
    gChrSheet.FreeData();
}

}  // namespace
