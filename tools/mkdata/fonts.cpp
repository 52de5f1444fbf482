// Fonts: the Shift-JIS bitmap font and its advance table from GNU Unifont,
// the six alphabet sprite fonts, the number font (15 styles) and the kana font.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "graphics/pff_writer.h"
#include "graphics/sprite_font.h"
#include "platform/text.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

// Glyph codes per column of the glyph sheet and the cell size.
constexpr int kRowsPerColumn = 1500;
constexpr int kGlyphCell = 20;
constexpr int kColumns = (65536 + kRowsPerColumn - 1) / kRowsPerColumn;  // 44

// The Unicode character of a code-page-932 byte sequence, 0 when there is none.
uint32_t Cp932ToUnicode(const char* bytes) {
    char utf8[16];
    if (PlatCp932ToUtf8(bytes, utf8, sizeof utf8) <= 0) return 0;
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);
    return cps.size() == 1 ? cps[0] : 0;
}

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// "・", which the game sets 8 pixels wide.
constexpr uint32_t kMiddleDot = 0x4581;

// Box-drawing lines and the horizontal bar, which must join their neighbours.
bool IsLineGlyph(uint32_t cp) { return cp == 0x2015 || (cp >= 0x2500 && cp <= 0x257F); }

// A 16 x 16 mask as a full-width glyph.
UniGlyph MaskGlyph(const Image& m) {
    UniGlyph g;
    g.width = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (m.Get(x, y).a) g.rows[y] = uint16_t(g.rows[y] | 0x8000 >> x);
    return g;
}

// The pixels of a shape that touch its outside: a hollow shape is the outline
// of the filled one.
Image Hollow(const Image& m) {
    Image out(m.w, m.h);
    auto in = [&](int x, int y) { return m.In(x, y) && m.Get(x, y).a; };
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1)))
                out.Set(x, y, m.Get(x, y));
    return out;
}

// The geometric symbols and the arrows, drawn to fill a full-width cell.
// Unifont has them only as 8-pixel glyphs, so small that "★" reads as an
// asterisk. False for every other character.
bool DrawnSymbol(uint32_t cp, UniGlyph* glyph) {
    const Color ink = Rgb(255, 255, 255);
    const auto star = [&] {
        Image m(16, 16);
        std::vector<Pt> pts;
        for (int i = 0; i < 10; ++i) {
            const float r = i % 2 ? 3.1f : 7.6f, a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
            pts.push_back({8 + std::cos(a) * r, 8.6f + std::sin(a) * r});
        }
        FillPoly(m, pts, ink);
        return m;
    };
    const auto disc = [&](float r) {
        Image m(16, 16);
        FillCircle(m, 8, 8, r, ink);
        return m;
    };
    const auto poly = [&](std::vector<Pt> pts) {
        Image m(16, 16);
        FillPoly(m, pts, ink);
        return m;
    };
    const auto square = [&] {
        Image m(16, 16);
        FillRect(m, 2, 2, 12, 12, ink);
        return m;
    };
    const std::vector<Pt> up = {{8, 1.2f}, {14.8f, 14}, {1.2f, 14}}, down = {{1.2f, 2}, {14.8f, 2}, {8, 14.8f}};
    const std::vector<Pt> diamond = {{8, 0.8f}, {15.2f, 8}, {8, 15.2f}, {0.8f, 8}};
    // The arrow pointing right: a shaft on row 7 and a head on rows 3 to 11;
    // the others are its mirror image and the two turned by a transpose.
    const auto arrow = [&](bool mirror, bool transpose) {
        Image m(16, 16);
        auto set = [&](int x, int y) {
            if (mirror) x = 15 - x;
            if (transpose) std::swap(x, y);
            m.Set(x, y, ink);
        };
        for (int x = 1; x <= 14; ++x) set(x, 7);
        for (int k = 1; k <= 4; ++k) set(14 - k, 7 - k), set(14 - k, 7 + k);
        return m;
    };
    Image m;
    switch (cp) {
        case 0x2605: m = star(); break;                        // ★
        case 0x2606: m = Hollow(star()); break;                // ☆
        case 0x25CF: m = disc(6.1f); break;                    // ●
        case 0x25CB: m = Hollow(disc(6.1f)); break;            // ○
        case 0x25CE: {                                         // ◎
            m = Hollow(disc(6.1f));
            const Image inner = Hollow(disc(3.1f));
            Blit(m, inner, 0, 0);
            break;
        }
        case 0x25A0: m = square(); break;                      // ■
        case 0x25A1: m = Hollow(square()); break;              // □
        case 0x25B2: m = poly(up); break;                      // ▲
        case 0x25B3: m = Hollow(poly(up)); break;              // △
        case 0x25BC: m = poly(down); break;                    // ▼
        case 0x25BD: m = Hollow(poly(down)); break;            // ▽
        case 0x25C6: m = poly(diamond); break;                 // ◆
        case 0x25C7: m = Hollow(poly(diamond)); break;         // ◇
        case 0x2192: m = arrow(false, false); break;           // →
        case 0x2190: m = arrow(true, false); break;            // ←
        case 0x2193: m = arrow(false, true); break;            // ↓
        case 0x2191: m = arrow(true, true); break;             // ↑
        default: return false;
    }
    *glyph = MaskGlyph(m);
    return true;
}

// The glyph sheet: glyph code k lies in column k / 1500, row k % 1500, and
// cell r of the sheet holds row r of every column. Palette 0: 1 the letter,
// 2 its one-pixel shadow down and right.
bool BuildGlyphSheet(DataContext& ctx, std::string* error) {
    std::vector<IndexedCell> cells(kRowsPerColumn);
    for (IndexedCell& c : cells) {
        c.width = kColumns * kGlyphCell;
        c.height = kGlyphCell;
        c.palette = 0;
        c.index.assign(size_t(c.width) * size_t(c.height), -1);
    }
    PffTable pff;
    auto place = [&](uint32_t code, uint32_t cp, const UniGlyph& g) {
        int lo = g.width, hi = -1;
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < g.width; ++x)
                if (g.Ink(x, r)) lo = std::min(lo, x), hi = std::max(hi, x);
        if (hi < 0 && g.width == 8) return;
        // source(x): the glyph's column shown in column x of the cell (none
        // outside the ink's columns lo..hi).
        std::function<int(int)> source;
        int advance;
        if (code == kMiddleDot) {
            // Set 8 wide by the game: its dot sits in the middle of those 8.
            const int at = (8 - (hi - lo + 1)) / 2;
            source = [=](int x) { return x - at + lo; };
            advance = 8;
        } else if (g.width == 16) {
            source = [](int x) { return x; };
            advance = 17;
        } else if (code < 0x100) {
            // Half-width glyphs are set proportionally: their ink starts at the
            // left edge and the advance is the ink width plus the shadow and one gap.
            source = [=](int x) { return x + lo; };
            advance = hi - lo + 3;
        } else if (IsLineGlyph(cp)) {
            // Lines widen to the full cell by repeating their edge columns, so
            // that neighbouring glyphs join.
            source = [](int x) { return std::clamp(x - 4, 0, 7); };
            advance = 17;
        } else {
            // Every other two-byte character is full-width: a narrow source glyph
            // is centred in the cell.
            const int at = (16 - (hi - lo + 1)) / 2;
            source = [=](int x) { return x - at + lo; };
            advance = 17;
        }
        const int q = int(code) / kRowsPerColumn, row = int(code) % kRowsPerColumn;
        IndexedCell& cell = cells[size_t(row)];
        auto put = [&](int x, int y, int16_t v) {
            if (x < 0 || y < 0 || x >= kGlyphCell || y >= kGlyphCell) return;
            int16_t& p = cell.index[size_t(y) * cell.width + size_t(q * kGlyphCell + x)];
            if (v == 1 || p < 0) p = v;
        };
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < kGlyphCell; ++x) {
                const int sx = source(x);
                if (sx >= lo && sx <= hi && g.Ink(sx, r)) {
                    put(x + 1, r + 3, 2);
                    put(x, r + 2, 1);
                }
            }
        pff.advance[code] = uint8_t(advance);
    };
    int missing = 0;
    for (int b = 0x21; b <= 0xDF; ++b) {
        if (b > 0x7E && b < 0xA1) continue;
        const char s[2] = {char(b), 0};
        const uint32_t cp = Cp932ToUnicode(s);
        const UniGlyph* g = cp ? ctx.font.Find(cp) : nullptr;
        if (g) place(uint32_t(b), cp, *g);
        else ++missing;
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLead(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!IsTrail(trail)) continue;
            const char s[3] = {char(lead), char(trail), 0};
            const uint32_t cp = Cp932ToUnicode(s);
            if (!cp || (cp >= 0xE000 && cp <= 0xF8FF)) continue;  // unassigned or user-defined
            // "～" takes the wave dash's glyph: Japanese text means a wave dash by it,
            // where Unifont draws a small raised tilde.
            UniGlyph drawn;
            const UniGlyph* g = DrawnSymbol(cp, &drawn) ? &drawn : ctx.font.Find(cp == 0xFF5E ? 0x301C : cp);
            if (g) place(uint32_t(lead | trail << 8), cp, *g);
            else ++missing;
        }
    }
    pff.advance[0x20] = 8;
    pff.advance[0x4081] = 16;
    if (missing > 0) std::printf("mkdata: %d code-page-932 characters have no Unifont glyph\n", missing);

    V12Palette pal{};
    pal[3] = pal[4] = pal[5] = 255;
    pal[6] = 24, pal[7] = 24, pal[8] = 40;
    std::vector<uint8_t> sheet;
    if (!WriteV12({pal}, cells, &sheet)) {
        *error = "glyph sheet";
        return false;
    }
    ctx.Put("DATAF\\FONT_PLUM3.V12", std::move(sheet));
    ctx.Put("DATAF\\pf_PLUM3.pff", EncodePff(pff));
    return true;
}

// A glyph as a mask image of its ink, optionally bold (ink repeated one pixel
// to the right) and doubled with Scale2x.
Image GlyphMask(const Unifont& font, uint32_t cp, bool bold, int doublings) {
    const UniGlyph* g = font.Find(cp);
    Image m(g ? g->width + 1 : 9, 16);
    if (g)
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < g->width; ++x)
                if (g->Ink(x, r)) {
                    m.Set(x, r, Rgb(255, 255, 255));
                    if (bold) m.Set(x + 1, r, Rgb(255, 255, 255));
                }
    for (int i = 0; i < doublings; ++i) m = Scale2x(m);
    return m;
}

struct FontLook {
    bool bold;
    int doublings;
    Color top, bottom, outline;
};

// The ink of a mask coloured top to bottom (over the rows from `y0` to `y1`
// of the glyph box) and outlined.
Image StyledGlyph(const Image& mask, const FontLook& look, int y0, int y1, int padLeft, int padTop, int cellW,
                  int cellH) {
    Image out(cellW, cellH);
    int bx0, by0, bx1, by1;
    if (!OpaqueBounds(mask, &bx0, &by0, &bx1, &by1)) return out;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x)
            if (mask.Get(x, y).a) {
                const float t = std::clamp(float(y - y0) / float(std::max(1, y1 - y0)), 0.0f, 1.0f);
                out.Set(x - bx0 + padLeft, y + padTop, Mix(look.top, look.bottom, t));
            }
    Outline(out, look.outline);
    return out;
}

// The alphabet sprite fonts: glyph g of GlyphIndex in cell g; every cell as
// large as cell 0. The letter's ink starts 4 pixels in and its outline one
// pixel earlier, so that with the fonts' 2-pixel kerning neighbouring
// outlines touch and the letters keep 2 pixels apart. The glyph rows start at
// the cell's top, so capitals begin 2 pixels above the text position (the
// fonts are drawn 4 pixels up) and line up with the digits the screens take
// from the number font with their y offsets.
bool BuildAlphabetFonts(DataContext& ctx, std::string* error) {
    const FontLook looks[kAlphaFontCount] = {
        {false, 0, Rgb(255, 244, 190), Rgb(236, 170, 48), Rgb(58, 28, 4)},     // title bar, score lines
        {false, 0, Rgb(214, 236, 255), Rgb(120, 172, 236), Rgb(8, 18, 48)},    // small labels
        {false, 0, Rgb(255, 255, 255), Rgb(190, 250, 190), Rgb(0, 40, 10)},    // level marks on the field
        {false, 1, Rgb(255, 226, 226), Rgb(214, 64, 56), Rgb(48, 0, 0)},       // large headings
        {true, 0, Rgb(255, 255, 255), Rgb(168, 218, 255), Rgb(0, 22, 64)},     // buttons and captions
        {true, 0, Rgb(255, 250, 206), Rgb(250, 188, 56), Rgb(72, 30, 0)},      // dungeon names
    };
    std::vector<uint32_t> chars;
    for (char c = 'A'; c <= 'Z'; ++c) chars.push_back(uint32_t(c));
    for (char c = 'a'; c <= 'z'; ++c) chars.push_back(uint32_t(c));
    for (int i = 0; i < 16; ++i) {
        const uint8_t b = uint8_t(gGlyphPunctuation[i]);
        chars.push_back(b == 0xA5 ? 0xFF65u : uint32_t(b));
    }
    for (int f = 0; f < kAlphaFontCount; ++f) {
        const FontLook& look = looks[f];
        const int scale = 1 << look.doublings;
        std::vector<Image> masks;
        int widest = 0;
        for (uint32_t cp : chars) {
            masks.push_back(GlyphMask(ctx.font, cp, look.bold, look.doublings));
            int x0, y0, x1, y1;
            if (OpaqueBounds(masks.back(), &x0, &y0, &x1, &y1)) widest = std::max(widest, x1 - x0 + 1);
        }
        // Letters' gradient spans the cap height (unifont rows 4..13). The
        // glyphs move up by the blank rows above the highest ink (at most 2),
        // so that capitals start 2 pixels above the text position.
        int highest = 16 * scale;
        for (const Image& m : masks) {
            int x0, y0, x1, y1;
            if (OpaqueBounds(m, &x0, &y0, &x1, &y1)) highest = std::min(highest, y0);
        }
        const int lift = std::min(2 * scale, highest);
        const int capTop = 4 * scale - lift, capBottom = 13 * scale - lift;
        const int cellW = 4 + widest + 2, cellH = 16 * scale + 2;
        SheetAssembler sa;
        const int group = sa.NewGroup();
        for (const Image& m : masks) sa.Add(group, StyledGlyph(m, look, capTop, capBottom, 4, -lift, cellW, cellH));
        std::vector<uint8_t> bytes;
        if (!sa.Build(&bytes, error)) return false;
        char name[32];
        std::snprintf(name, sizeof name, "DATAF\\font_alf%02d.v12", f);
        ctx.Put(name, std::move(bytes));
    }
    return true;
}

// Digits of the 3 x 5 style (the smallest number style).
const char* const kTinyDigits[12] = {
    "111101101101111", "010110010010111", "111001111100111", "111001011001111", "101101111001001",
    "111100111001111", "111100111101111", "111001010010010", "111101111101111", "111101111001111",
    "000010111010000", "000000111000000"};

// The number font: cells 12 s + 0..9 are the digits of style s, 12 s + 10
// "+", 12 s + 11 "-". Every style fits its fixed advance.
bool BuildNumberFont(DataContext& ctx, std::string* error) {
    struct NumberLook {
        int kind;  // 0 unifont, 1 unifont bold, 2 tiny, 3 unifont doubled twice
        Color top, bottom, outline;
        int outlineWidth;
        int extraTop = 0;  // blank rows above the digits, to meet the letters they are paired with
    };
    const NumberLook looks[kNumberStyleCount] = {
        {0, Rgb(255, 255, 255), Rgb(255, 232, 150), Rgb(16, 12, 8), 1},    // 0 head-up display
        {0, Rgb(230, 255, 230), Rgb(120, 230, 120), Rgb(0, 30, 0), 1, 3},  // 1 levels on the field (beside "Lv", 6 up)
        {1, Rgb(255, 250, 210), Rgb(240, 190, 70), Rgb(50, 24, 0), 1, 4},  // 2 captions (with alphabet font 4, 7 up)
        {0, Rgb(220, 255, 255), Rgb(80, 210, 230), Rgb(0, 24, 40), 1},     // 3
        {0, Rgb(255, 220, 210), Rgb(240, 90, 70), Rgb(40, 0, 0), 1},       // 4
        {0, Rgb(220, 240, 255), Rgb(130, 190, 255), Rgb(0, 16, 50), 1},    // 5 item figures
        {2, Rgb(255, 255, 255), Rgb(200, 220, 255), Rgb(0, 0, 30), 1},     // 6 tiny
        {1, Rgb(255, 230, 190), Rgb(250, 140, 40), Rgb(50, 16, 0), 1},     // 7
        {1, Rgb(220, 255, 210), Rgb(90, 220, 80), Rgb(0, 36, 0), 1},       // 8
        {0, Rgb(255, 200, 200), Rgb(230, 40, 40), Rgb(40, 0, 0), 1, 4},    // 9 negative values (drawn 4 higher)
        {1, Rgb(246, 220, 255), Rgb(190, 110, 250), Rgb(30, 0, 50), 1},    // 10
        {1, Rgb(255, 255, 255), Rgb(170, 180, 200), Rgb(20, 24, 36), 1},   // 11
        {1, Rgb(255, 252, 220), Rgb(244, 196, 64), Rgb(60, 28, 0), 2, 2},  // 12 selection scores (with font 5, 6 up)
        {3, Rgb(255, 250, 200), Rgb(250, 80, 30), Rgb(40, 0, 0), 2},       // 13 the countdown
        {0, Rgb(240, 240, 240), Rgb(190, 190, 200), Rgb(20, 20, 30), 1},   // 14
    };
    SheetAssembler sa;
    const int group = sa.NewGroup();
    const uint32_t chars[12] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '-'};
    for (int s = 0; s < kNumberStyleCount; ++s) {
        const NumberLook& look = looks[s];
        std::vector<Image> masks;
        for (int i = 0; i < 12; ++i) {
            if (look.kind == 2) {
                Image m(3, 5);
                for (int k = 0; k < 15; ++k)
                    if (kTinyDigits[i][k] == '1') m.Set(k % 3, k / 3, Rgb(255, 255, 255));
                masks.push_back(m);
            } else {
                masks.push_back(GlyphMask(ctx.font, chars[i], look.kind == 1, look.kind == 3 ? 2 : 0));
            }
        }
        // Digits share one vertical frame (the bounds of "0" .. "9") so that they line up.
        int top = 1 << 20, bottom = -1;
        for (int i = 0; i < 10; ++i) {
            int x0, y0, x1, y1;
            if (OpaqueBounds(masks[size_t(i)], &x0, &y0, &x1, &y1)) top = std::min(top, y0), bottom = std::max(bottom, y1);
        }
        const int ow = look.outlineWidth;
        const int advance = gNumberAdvances[s];
        for (int i = 0; i < 12; ++i) {
            const Image& m = masks[size_t(i)];
            int x0, y0, x1, y1;
            OpaqueBounds(m, &x0, &y0, &x1, &y1);
            const int inkW = x1 - x0 + 1;
            const int cellW = std::max(advance, inkW) + 2 * ow, cellH = bottom - top + 1 + 2 * ow + look.extraTop;
            Image cell(cellW, cellH);
            const int left = ow + std::max(0, (advance - 2 * ow - inkW) / 2);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (m.Get(x, y).a) {
                        const float t = float(y - top) / float(std::max(1, bottom - top));
                        cell.Set(x - x0 + left, y - top + ow + look.extraTop, Mix(look.top, look.bottom, t));
                    }
            for (int k = 0; k < ow; ++k) Outline(cell, look.outline, k > 0);
            sa.Add(group, cell);
        }
    }
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    ctx.Put("DATAF\\font_num.v12", std::move(bytes));
    return true;
}

// The kana sprite font: the 63 half-width katakana of code page 932 (bytes
// 0xA1 .. 0xDF) in cells 0 .. 62, drawn like alphabet font 4.
bool BuildKanaFont(DataContext& ctx, std::string* error) {
    const FontLook look{true, 0, Rgb(255, 255, 255), Rgb(168, 218, 255), Rgb(0, 22, 64)};
    SheetAssembler sa;
    const int group = sa.NewGroup();
    for (uint32_t cp = 0xFF61; cp <= 0xFF9F; ++cp)
        sa.Add(group, StyledGlyph(GlyphMask(ctx.font, cp, look.bold, 0), look, 2, 13, 4, 0, 16, 18));
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    ctx.Put("DATAF\\font_kana.v12", std::move(bytes));
    return true;
}

}  // namespace

bool BuildFonts(DataContext& ctx, std::string* error) {
    return BuildGlyphSheet(ctx, error) && BuildAlphabetFonts(ctx, error) && BuildNumberFont(ctx, error) &&
           BuildKanaFont(ctx, error);
}

bool BuildVersionStamp(DataContext& ctx, std::string*) {
    const std::string stamp = "170 2\r\n";
    ctx.Put("DATAF\\ver.txt", std::vector<uint8_t>(stamp.begin(), stamp.end()));
    return true;
}
