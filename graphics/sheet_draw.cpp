// The cell draw family. Every member walks the cell's row records the same
// way (hidden rows skipped by their lengths, only the visible part of each run
// touched) and differs in what it does with each covered pixel, which sheet
// and cell it takes, where it places the cell and how it clips.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/sheet.h"
#include "graphics/v12_format.h"

using v12::Get16;

namespace {

// Visible columns [c0, c1) counted inside the cell of the given width; for each run, op(p, src, n)
// gets the first visible cell column p of the run's visible part, its palette
// indices and their number (n > 0).
template <class Op>
inline void WalkRecord(const uint8_t* rec, int32_t c0, int32_t c1, int32_t width, Op&& op) {
    const uint32_t len = Get16(rec);
    if (len == 0) return;
    const uint8_t* q = rec + 2;
    int32_t p = Get16(q);
    q += 2;
    if (c0 == 0 && c1 == width) {
        // The whole row is visible: every run is drawn as stored.
        while (p < width) {
            const int32_t n = Get16(q);
            if (n > 0) op(p, q + 2, n);
            p += n;
            q += 2 + n;
            if (p >= width) break;
            p += Get16(q);
            q += 2;
        }
        return;
    }
    while (p < c1) {
        const int32_t n = Get16(q);
        q += 2;
        const int32_t end = p + n < c1 ? p + n : c1;
        const int32_t from = p > c0 ? p : c0;
        if (end > from) op(from, q + (from - p), end - from);
        if (p + n >= c1) break;
        p += n;
        q += n;
        p += Get16(q);
        q += 2;
    }
}

inline const uint8_t* NextRecord(const uint8_t* rec) { return rec + 2 + Get16(rec); }

enum class Place { Normal, Mirrored, Flipped };

// The common walk: clips the cell at (x, y) to the clip rectangle and calls
// span(dst, src, n, first, last) for every visible span, where pixel k of the
// span goes to dst[k * Dir] (Dir -1 for mirrored placement).
template <Place P, class SpanOp>
inline void WalkCell(const V12Cell& c, const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y,
                     SpanOp&& span) {
    const int32_t w = c.width, h = c.height, t = c.top, b = c.bottom;
    if (t >= h - b) return;
    // Screen rows covered by the stored rows.
    int32_t ry0, ry1;
    if constexpr (P == Place::Flipped) {
        ry0 = y + b;
        ry1 = y + h - t;
    } else {
        ry0 = y + t;
        ry1 = y + h - b;
    }
    const int32_t clipRight = clip.x + clip.width, clipBottom = clip.y + clip.height;
    if (clip.y >= ry1 || clipBottom <= ry0 || clip.x >= x + w || clipRight <= x) return;
    const int32_t sx0 = clip.x > x ? clip.x : x;
    const int32_t sx1 = clipRight < x + w ? clipRight : x + w;
    const int32_t top = clip.y > ry0 ? clip.y : ry0;
    const int32_t bottom = clipBottom < ry1 ? clipBottom : ry1;
    if (top >= bottom) return;

    uint16_t* const pixels = view.Pixels16();
    const intptr_t pitch = view.pitch;
    const uint8_t* rec = c.rows;
    if constexpr (P == Place::Flipped) {
        // Record i lands on screen row ry1 - 1 - i.
        for (int32_t skip = ry1 - bottom; skip > 0; --skip) rec = NextRecord(rec);
        for (int32_t row = bottom - 1; row >= top; --row) {
            uint16_t* line = pixels + row * pitch + x;
            WalkRecord(rec, sx0 - x, sx1 - x, w, [&](int32_t p, const uint8_t* src, int32_t n) {
                span.template operator()<1>(line + p, src, n);
            });
            rec = NextRecord(rec);
        }
    } else {
        for (int32_t skip = top - ry0; skip > 0; --skip) rec = NextRecord(rec);
        for (int32_t row = top; row < bottom; ++row) {
            uint16_t* line = pixels + row * pitch + x;
            if constexpr (P == Place::Mirrored) {
                // Cell column p lands at x + w - 1 - p.
                WalkRecord(rec, x + w - sx1, x + w - sx0, w, [&](int32_t p, const uint8_t* src, int32_t n) {
                    span.template operator()<-1>(line + (w - 1 - p), src, n);
                });
            } else {
                WalkRecord(rec, sx0 - x, sx1 - x, w, [&](int32_t p, const uint8_t* src, int32_t n) {
                    span.template operator()<1>(line + p, src, n);
                });
            }
            rec = NextRecord(rec);
        }
    }
}

// Per-pixel operations, each applied to whole spans.

// The palette colours of a span.
inline void Gather(uint16_t* __restrict out, const uint8_t* __restrict s, const uint16_t* __restrict pal,
                   int32_t n) {
    for (int32_t k = 0; k < n; ++k) out[k] = pal[s[k]];
}

#if defined(__SSE2__)
// The palette colours of four or eight pixels in one register.
inline __m128i Colours4(const uint8_t* s, const uint16_t* pal) {
    const uint64_t c = uint64_t(pal[s[0]]) | uint64_t(pal[s[1]]) << 16 | uint64_t(pal[s[2]]) << 32 |
                       uint64_t(pal[s[3]]) << 48;
    return _mm_cvtsi64_si128(int64_t(c));
}
inline __m128i Colours8(const uint8_t* s, const uint16_t* pal) {
    return _mm_unpacklo_epi64(Colours4(s, pal), Colours4(s + 4, pal));
}
inline __m128i Load8(const uint16_t* d) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)); }
inline void Store8(uint16_t* d, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v); }
inline __m128i Load4(const uint16_t* d) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)); }
inline void Store4(uint16_t* d, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v); }

// A span's colours: gathered from its palette indices, or read from the
// sheet's colours (Direct).
struct Gathered {
    const uint8_t* s;
    const uint16_t* pal;
    __m128i Get8(int32_t k) const { return Colours8(s + k, pal); }
    __m128i Get4(int32_t k) const { return Colours4(s + k, pal); }
    uint16_t At(int32_t k) const { return pal[s[k]]; }
};
struct Direct {
    const uint16_t* c;
    __m128i Get8(int32_t k) const { return Load8(c + k); }
    __m128i Get4(int32_t k) const { return Load4(c + k); }
    uint16_t At(int32_t k) const { return c[k]; }
};

// The sprite's colours as they are: a plain copy.
struct TakeSprite {
    uint16_t operator()(uint16_t, uint16_t s) const { return s; }
    __m128i operator()(__m128i, __m128i s) const { return s; }
};

// A span, eight (or four) pixels at a time where it has four or more: the
// last group ends at the span's end and overlaps the one before it. Its
// destination is read before anything is written, so the pixels both groups
// cover get the same value from both; the span's pixels are all that is touched.
template <class Mix, class Src>
inline void CombineSpanWide(const Mix& mix, uint16_t* d, const Src& src, int32_t n) {
    if (n >= 8) {
        const int32_t last = n - 8;
        const __m128i lastD = Load8(d + last);
        const __m128i lastS = src.Get8(last);
        for (int32_t k = 0; k < last; k += 8) Store8(d + k, mix(Load8(d + k), src.Get8(k)));
        Store8(d + last, mix(lastD, lastS));
    } else if (n >= 4) {
        const int32_t last = n - 4;
        const __m128i lastD = Load4(d + last);
        const __m128i firstD = Load4(d);
        Store4(d, mix(firstD, src.Get4(0)));
        Store4(d + last, mix(lastD, src.Get4(last)));
    } else {
        for (int32_t k = 0; k < n; ++k) d[k] = mix(d[k], src.At(k));
    }
}
#endif

// Spans that combine the destination with the sprite's colours: the colours of
// a piece of the span are gathered first, so that the combining loop works on
// plain arrays (and the compiler can run it several pixels at a time).
template <class Mix, int Dir>
inline void CombineSpan(const Mix& mix, uint16_t* d, const uint8_t* s, const uint16_t* pal, int32_t n) {
#if defined(__SSE2__)
    if constexpr (Dir == 1 && Mix::kWide) {
        CombineSpanWide(mix, d, Gathered{s, pal}, n);
        return;
    }
#endif
    if constexpr (Dir == 1) {
        uint16_t colours[128];
        while (n > 0) {
            const int32_t m = n < 128 ? n : 128;
            Gather(colours, s, pal, m);
            uint16_t* __restrict out = d;
            for (int32_t k = 0; k < m; ++k) out[k] = mix(out[k], colours[k]);
            d += m;
            s += m;
            n -= m;
        }
    } else {
        for (int32_t k = 0; k < n; ++k) d[k * Dir] = mix(d[k * Dir], pal[s[k]]);
    }
}

// The sheet's own colours of its index bytes when it draws with its own
// palettes, all of them (null otherwise): a span's colours start at
// direct + (s - image).
struct DirectColours {
    const uint16_t* direct = nullptr;
    const uint8_t* image = nullptr;
    void From(const CV12HF& sheet) {
        if (sheet.colours555 && sheet.palette == sheet.palettes555 && sheet.paletteLimit == sheet.PaletteCount()) {
            direct = sheet.colours555;
            image = sheet.image;
        }
    }
    const uint16_t* At(const uint8_t* s) const { return direct + (s - image); }
};

struct CopyOp {
    const uint16_t* pal;
    DirectColours colours{};
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        if constexpr (Dir == 1) {
#if defined(__SSE2__)
            if (colours.direct)
                CombineSpanWide(TakeSprite{}, d, Direct{colours.At(s)}, n);
            else
                CombineSpanWide(TakeSprite{}, d, Gathered{s, pal}, n);
            return;
#endif
            if (colours.direct) {
                std::memcpy(d, colours.At(s), size_t(n) * sizeof(uint16_t));
                return;
            }
            // Two pixels per store.
            int32_t k = 0;
            for (; k + 2 <= n; k += 2) {
                const uint32_t two = uint32_t(pal[s[k]]) | uint32_t(pal[s[k + 1]]) << 16;
                memcpy(d + k, &two, 4);
            }
            if (k < n) d[k] = pal[s[k]];
            return;
        }
        for (int32_t k = 0; k < n; ++k) d[k * Dir] = pal[s[k]];
    }
};

// Per channel (s8 * a >> 8) + (d8 * (256 - a) >> 8), in 16-bit arithmetic
// (each product is at most 248 * 256).
struct AlphaMix {
    static constexpr bool kWide = true;
    uint16_t a, ia;
    uint16_t operator()(uint16_t d, uint16_t s) const {
        const uint16_t sr = uint16_t((s >> 7) & 0xF8), sg = uint16_t((s >> 2) & 0xF8), sb = uint16_t((s << 3) & 0xF8);
        const uint16_t dr = uint16_t((d >> 7) & 0xF8), dg = uint16_t((d >> 2) & 0xF8), db = uint16_t((d << 3) & 0xF8);
        const uint16_t r = uint16_t(uint16_t(uint16_t(sr * a) >> 8) + uint16_t(uint16_t(dr * ia) >> 8));
        const uint16_t g = uint16_t(uint16_t(uint16_t(sg * a) >> 8) + uint16_t(uint16_t(dg * ia) >> 8));
        const uint16_t b = uint16_t(uint16_t(uint16_t(sb * a) >> 8) + uint16_t(uint16_t(db * ia) >> 8));
        return uint16_t(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    }
#if defined(__SSE2__)
    // The same on eight pixels. A channel c (5 bits) placed in the top bits
    // gives (c << 11) * a >> 16 = (c << 3) * a >> 8 in one high multiply.
    __m128i operator()(__m128i d, __m128i s) const {
        const __m128i f8 = _mm_set1_epi16(0xF8), top = _mm_set1_epi16(int16_t(0xF800));
        const __m128i va = _mm_set1_epi16(int16_t(a)), via = _mm_set1_epi16(int16_t(ia));
        auto channel = [&](__m128i sc, __m128i dc) {
            return _mm_add_epi16(_mm_mulhi_epu16(sc, va), _mm_mulhi_epu16(dc, via));
        };
        const __m128i r = channel(_mm_and_si128(_mm_slli_epi16(s, 1), top), _mm_and_si128(_mm_slli_epi16(d, 1), top));
        const __m128i g = channel(_mm_and_si128(_mm_slli_epi16(s, 6), top), _mm_and_si128(_mm_slli_epi16(d, 6), top));
        const __m128i b = channel(_mm_slli_epi16(s, 11), _mm_slli_epi16(d, 11));
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(r, f8), 7), _mm_slli_epi16(_mm_and_si128(g, f8), 2)),
                            _mm_srli_epi16(b, 3));
    }
#endif
};

// The destination keeps 102/256 at the two ends of a span: BlendRgb555(d, s, 102).
inline uint16_t SoftEdge(uint16_t d, uint16_t s) { return AlphaMix{154, 102}(d, s); }

struct SoftOp {
    const uint16_t* pal;
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        const uint16_t first = SoftEdge(d[0], pal[s[0]]);
        if (n == 1) {
            d[0] = first;
            return;
        }
        const uint16_t last = SoftEdge(d[(n - 1) * Dir], pal[s[n - 1]]);
        CopyOp{pal}.operator()<Dir>(d, s, n);
        d[0] = first;
        d[(n - 1) * Dir] = last;
    }
};

struct RecolorOp {
    const RecolorTable* table;
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t*, int32_t n) const {
        for (int32_t k = 0; k < n; ++k) d[k * Dir] = (*table)[d[k * Dir]];
    }
};

// A combining span, from the sheet's colours where it has them.
template <class Mix, int Dir>
inline void CombineSpanFrom(const Mix& mix, const DirectColours& colours, uint16_t* d, const uint8_t* s,
                            const uint16_t* pal, int32_t n) {
#if defined(__SSE2__)
    if constexpr (Dir == 1) {
        if (colours.direct) {
            CombineSpanWide(mix, d, Direct{colours.At(s)}, n);
            return;
        }
    }
#endif
    CombineSpan<Mix, Dir>(mix, d, s, pal, n);
}

struct AlphaOp {
    const uint16_t* pal;
    AlphaMix mix;
    DirectColours colours{};
    AlphaOp(const uint16_t* p, float alpha) : pal(p) {
        int a = int(alpha * 256.0f);
        a = a < 0 ? 0 : (a > 256 ? 256 : a);
        mix = {uint16_t(a), uint16_t(256 - a)};
    }
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        CombineSpanFrom<AlphaMix, Dir>(mix, colours, d, s, pal, n);
    }
};

// Per channel min(d5 + s5, 31), all three channels in one word: the halved
// sums flag the channels that overflow, which are then filled with ones.
struct AddMix {
    static constexpr bool kWide = true;
    uint16_t operator()(uint16_t d, uint16_t s) const {
        uint16_t carry = uint16_t(((d & s) + (((d ^ s) & 0x7BDE) >> 1)) & 0x4210);
        carry = uint16_t((carry << 1) - (carry >> 4));
        return uint16_t(((d + s - carry) | carry) & 0x7FFF);
    }
#if defined(__SSE2__)
    __m128i operator()(__m128i d, __m128i s) const {
        __m128i carry = _mm_and_si128(
            _mm_add_epi16(_mm_and_si128(d, s), _mm_srli_epi16(_mm_and_si128(_mm_xor_si128(d, s), _mm_set1_epi16(0x7BDE)), 1)),
            _mm_set1_epi16(0x4210));
        carry = _mm_sub_epi16(_mm_slli_epi16(carry, 1), _mm_srli_epi16(carry, 4));
        return _mm_and_si128(_mm_or_si128(_mm_sub_epi16(_mm_add_epi16(d, s), carry), carry), _mm_set1_epi16(0x7FFF));
    }
#endif
};

struct AddOp {
    const uint16_t* pal;
    DirectColours colours{};
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        CombineSpanFrom<AddMix, Dir>(AddMix{}, colours, d, s, pal, n);
    }
};

// Per channel d8 * s8 / divisor (255 or more gives 31), from tables of every
// pair of 5-bit channels; the tables of the last divisors are kept.
struct MultiplyTables {
    int32_t dr = -1, dg = -1, db = -1;
    uint8_t r[32][32], g[32][32], b[32][32];
    void Build(int32_t d1, int32_t d2, int32_t d3) {
        if (d1 == dr && d2 == dg && d3 == db) return;
        dr = d1;
        dg = d2;
        db = d3;
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y) {
                const uint16_t p = ScaleRgb555Ratio(uint16_t(x << 10 | x << 5 | x), y * 8, y * 8, y * 8, d1, d2, d3);
                r[x][y] = uint8_t((p >> 10) & 31);
                g[x][y] = uint8_t((p >> 5) & 31);
                b[x][y] = uint8_t(p & 31);
            }
    }
};

MultiplyTables gMultiply;

struct MultiplyOp {
    const uint16_t* pal;
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        const MultiplyTables& t = gMultiply;
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t sp = pal[s[k]], dp = d[k * Dir];
            d[k * Dir] = uint16_t(t.r[(dp >> 10) & 31][(sp >> 10) & 31] << 10 | t.g[(dp >> 5) & 31][(sp >> 5) & 31] << 5 |
                                  t.b[dp & 31][sp & 31]);
        }
    }
};

struct GlowOp {
    const uint16_t* pal;
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t sp = pal[s[k]];
            d[k * Dir] = OffsetRgb555(d[k * Dir], Red8(sp) - 120, Green8(sp) - 50, Blue8(sp) - 20);
        }
    }
};

struct SilhouetteMix {
    static constexpr bool kWide = false;
    uint16_t operator()(uint16_t d, uint16_t s) const { return d != s ? uint16_t(0x7BEC) : d; }
};

struct SilhouetteOp {
    const uint16_t* pal;
    template <int Dir>
    void operator()(uint16_t* d, const uint8_t* s, int32_t n) const {
        CombineSpan<SilhouetteMix, Dir>(SilhouetteMix{}, d, s, pal, n);
    }
};

// The cell and its colours; false when there is nothing to draw.
bool Prepare(const CV12HF& sheet, int32_t cell, V12Cell* c, const uint16_t** pal) {
    if (!sheet.GetCell(cell, c)) return false;
    *pal = sheet.Palette(c->palette);
    return *pal != nullptr;
}

template <Place P, class Op>
void Draw(const CV12HF& sheet, const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
          Op op) {
    V12Cell c;
    const uint16_t* pal;
    if (!Prepare(sheet, cell, &c, &pal)) return;
    op.pal = pal;
    if constexpr (requires { op.colours; }) op.colours.From(sheet);
    WalkCell<P>(c, view, clip, x, y, op);
}

}  // namespace

void CV12HF::DrawCell(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const {
    Draw<Place::Normal>(*this, view, clip, x, y, cell, CopyOp{nullptr});
}

void CV12HF::DrawCellSoft(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const {
    Draw<Place::Normal>(*this, view, clip, x, y, cell, SoftOp{nullptr});
}

void CV12HF::DrawCellRecolor(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                             const RecolorTable& table) const {
    V12Cell c;
    if (!GetCell(cell, &c)) return;
    WalkCell<Place::Normal>(c, view, clip, x, y, RecolorOp{&table});
}

void CV12HF::DrawCellAlpha(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                           float alpha) const {
    V12Cell c;
    const uint16_t* pal;
    if (!Prepare(*this, cell, &c, &pal)) return;
    AlphaOp op(pal, alpha);
    op.colours.From(*this);
    WalkCell<Place::Normal>(c, view, clip, x, y, op);
}

void CV12HF::DrawCellAdd(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const {
    Draw<Place::Normal>(*this, view, clip, x, y, cell, AddOp{nullptr});
}

void DrawMainCellMirrored(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
    Draw<Place::Mirrored>(gMainSheet, view, clip, x, y, cell, SoftOp{nullptr});
}

void DrawMainCellFlipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
    Draw<Place::Flipped>(gMainSheet, view, clip, x, y, cell, SoftOp{nullptr});
}

void DrawMainReflection(const SurfaceView& view, const ClipRect& clip, int32_t, int32_t, int32_t, float alpha) {
    V12Cell c;
    const uint16_t* pal;
    if (!Prepare(gMainSheet, 23, &c, &pal)) return;
    WalkCell<Place::Flipped>(c, view, clip, 48, 60, AlphaOp(pal, alpha));
}

void DrawEffectCellMultiply(const SurfaceView& view, const ClipRect&, int32_t x, int32_t y, int32_t cell,
                            int32_t dr, int32_t dg, int32_t db) {
    gMultiply.Build(dr, dg, db);
    Draw<Place::Normal>(gEffectSheet, view, gFieldClip, x, y, cell, MultiplyOp{nullptr});
}

void DrawMainGlowCell(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t, int32_t) {
    Draw<Place::Normal>(gMainSheet, view, clip, x, -2, 37, GlowOp{nullptr});
}

void DrawMainSilhouette(const SurfaceView& view, const ClipRect&, int32_t x, int32_t y, int32_t cell) {
    Draw<Place::Normal>(gMainSheet, view, gFieldClip, x, y, cell, SilhouetteOp{nullptr});
}

// Scales one stored row into destination row `line` from column x: xs
// thousandths of a destination pixel per source pixel.
static void ScaleRecord(const uint8_t* rec, const uint16_t* pal, uint16_t* line, int32_t width, int32_t x,
                        int32_t xs) {
    const uint32_t len = Get16(rec);
    if (len <= 2) return;
    const uint8_t* q = rec + 2;
    const uint8_t* const stop = q + len;
    int32_t B = 0;
    int32_t col = x;
    auto gap = [&](int32_t pixels) {
        for (int32_t i = 0; i < pixels; ++i) {
            B += xs;
            if (B >= 1000) {
                col += B / 1000;
                B %= 1000;
            }
        }
    };
    auto put = [&](int32_t at, uint16_t colour) {
        if (at >= 0 && at < width) line[at] = colour;
    };
    gap(Get16(q));
    q += 2;
    while (q < stop) {
        const int32_t n = Get16(q);
        q += 2;
        for (int32_t i = 0; i < n; ++i) {
            B += xs;
            if (B >= 1000) {
                const uint16_t colour = pal[q[i]];
                for (int32_t k = B / 1000; k > 0; --k) put(col++, colour);
                B %= 1000;
            }
        }
        if (n > 0 && B >= 255) put(col, pal[q[n - 1]]);
        q += n;
        if (q >= stop) break;
        gap(Get16(q));
        q += 2;
    }
}

void DrawChrCellScaled(const SurfaceView&, const ClipRect&, int32_t x, int32_t y, int32_t cell) {
    V12Cell c;
    const uint16_t* pal;
    if (!Prepare(gChrSheet, cell, &c, &pal)) return;
    // An empty cell has no size to scale from.
    if (c.width == 0 || c.height == 0) return;
    const int32_t xs = 8000 / c.width, ys = 49000 / c.height;
    if (c.top >= c.height) return;
    const SurfaceView& view = gScreenView;
    if (!view.pixels) return;
    const int32_t stored = c.height - c.top - c.bottom;
    const int32_t r0 = y + ys * c.top / 1000;
    if (r0 + stored < 1 || r0 >= view.height || x + c.width < 1 || x >= view.pitch || stored <= 0) return;
    int32_t A = 0;
    int32_t r = r0;
    const uint8_t* rec = c.rows;
    for (int32_t i = 0; i < stored; ++i) {
        A += ys;
        while (A >= 1000) {
            A -= 1000;
            if (r >= 0) ScaleRecord(rec, pal, view.Pixels16() + intptr_t(r) * view.pitch, view.pitch, x, xs);
            if (++r >= view.height) return;
        }
        rec = NextRecord(rec);
    }
}

void DrawChrCellFitted(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) {
    V12Cell c;
    if (!gChrSheet.GetCell(cell, &c)) return;
    DrawChrCellScaled(view, clip, x + (c.width - 8) / 2, y + (c.height - 49) / 2, cell);
}
