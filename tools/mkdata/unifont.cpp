// GNU Unifont .hex glyphs and pixel text.
#include "tools/mkdata/unifont.h"

#include <algorithm>
#include <fstream>

namespace {

// Loads bitmap glyphs from hex text files and draws strings with them. Load fills one table from
// two files, DecodeUtf8 turns text into code points, and the drawing and measuring functions look
// those up through Find. DrawText and MeasureText advance by the same rules, so a measured width
// matches the drawn one; RenderTitleText builds a styled picture of a single line.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The kana letters and marks (not "・" and "ー"). The Japanese set draws the
// voiced mark as a small diamond ring beside the half-voiced mark's round
// ring, too alike to read "ベ" from "ペ"; Unifont's own kana draw two strokes
// against a ring.
bool IsKana(uint32_t cp) { return cp >= 0x3041 && cp <= 0x30FF && cp != 0x30FB && cp != 0x30FC; }

}  // namespace

bool Unifont::LoadFile(const std::string& path, bool japanese, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    // A line is a code point, a colon and the bitmap digits. Lines that do not fit this form are
    // skipped without an error; failure is reported just for a file that cannot be opened.
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        uint32_t cp = 0;
        // One to six hex digits, so cp stays within 24 bits.
        bool ok = colon > 0 && colon <= 6;
        for (size_t i = 0; i < colon && ok; ++i) {
            const int d = HexDigit(line[i]);
            ok = d >= 0;
            cp = cp * 16 + uint32_t(d);
        }
        const std::string bits = line.substr(colon + 1);
        // 32 digits are 16 rows of 2 digits, 8 pixels wide; 64 digits are 16 rows of 4, 16 pixels
        // wide.
        if (!ok || (bits.size() != 32 && bits.size() != 64)) continue;
        UniGlyph g;
        g.width = bits.size() == 32 ? 8 : 16;
        const int perRow = g.width / 4;
        for (int r = 0; r < 16 && ok; ++r) {
            uint32_t v = 0;
            for (int k = 0; k < perRow && ok; ++k) {
                const int d = HexDigit(bits[size_t(r * perRow + k)]);
                ok = d >= 0;
                v = v * 16 + uint32_t(d);
            }
            // Narrow rows move to the high byte, so the leftmost pixel is bit 15 for both widths:
            // 0x18 becomes 0x1800.
            g.rows[r] = uint16_t(g.width == 8 ? v << 8 : v);
        }
        if (!ok) continue;
        if (!japanese || !IsKana(cp)) glyphs_[cp] = g;
    }
    return true;
}

bool Unifont::Load(const std::string& folder, std::string* error) {
    // The order matters: the second file replaces glyphs of the first for shared code points,
    // except the kana, which LoadFile leaves out of it.
    return LoadFile(folder + "/unifont.hex", false, error) && LoadFile(folder + "/unifont_jp.hex", true, error);
}

const UniGlyph* Unifont::Find(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t c = uint8_t(text[i]);
        // n is the number of bytes that follow the lead byte, or -1 for a byte that cannot start a
        // sequence, which is skipped.
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) {
            ++i;
            continue;
        }
        // The text ends inside this sequence, so decoding stops before reading past the end.
        if (i + size_t(n) >= text.size() && n > 0) break;
        // The mask keeps the payload bits of the lead byte. For E3 81 82, n is 2 and cp goes 0x3,
        // 0xC1, 0x3042.
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const uint8_t t = uint8_t(text[i + size_t(k)]);
            ok = ok && (t >> 6) == 2;
            cp = cp << 6 | (t & 0x3F);
        }
        i += size_t(n) + 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

int DrawText(Image& img, const Unifont& font, const std::string& utf8, int x, int y, Color c, int scale) {
    int cx = x, widest = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, cx - x);
            cx = x;
            y += 16 * scale;
            continue;
        }
        const UniGlyph* g = font.Find(cp);
        if (!g) {
            // A missing glyph leaves a gap of 8 pixels times scale. MeasureText counts the same.
            cx += 8 * scale;
            continue;
        }
        for (int r = 0; r < 16; ++r)
            for (int k = 0; k < g->width; ++k)
                if (g->Ink(k, r)) FillRect(img, cx + k * scale, y + r * scale, scale, scale, c);
        cx += g->width * scale;
    }
    // The last line has no newline to record its width, so it is compared here.
    return std::max(widest, cx - x);
}

int MeasureText(const Unifont& font, const std::string& utf8, int scale) {
    int w = 0, widest = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\n') {
            widest = std::max(widest, w);
            w = 0;
            continue;
        }
        const UniGlyph* g = font.Find(cp);
        w += (g ? g->width : 8) * scale;
    }
    return std::max(widest, w);
}

Image RenderTitleText(const Unifont& font, const std::string& utf8, const TextStyle& style) {
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);
    int w = 0;
    for (uint32_t cp : cps) {
        const UniGlyph* g = font.Find(cp);
        // The advance includes the boldness because bold ink is smeared that many pixels to the
        // right. Width 8, spacing 1 and boldness 1 take 10 pixels. The drawing loop below must
        // advance alike.
        w += (g ? g->width : 8) + style.spacing + style.boldness;
    }
    Image mask(std::max(1, w), 16);
    int cx = 0;
    for (uint32_t cp : cps) {
        const UniGlyph* g = font.Find(cp);
        if (g)
            for (int r = 0; r < 16; ++r)
                for (int k = 0; k < g->width; ++k)
                    if (g->Ink(k, r))
                        for (int b = 0; b <= style.boldness; ++b) mask.Set(cx + k + b, r, Rgb(255, 255, 255));
        cx += (g ? g->width : 8) + style.spacing + style.boldness;
    }
    for (int i = 0; i < style.doublings; ++i) mask = Scale2x(mask);
    // Leaves room for the outline and for the shadow's offset of 2. An outlineWidth of 2 gives a
    // margin of 5 on each side.
    const int pad = style.outlineWidth + 3;
    Image out(mask.w + 2 * pad, mask.h + 2 * pad);
    int x0, y0, x1, y1;
    // Text without ink returns a transparent picture of the padded size.
    if (!OpaqueBounds(mask, &x0, &y0, &x1, &y1)) return out;
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x)
            if (mask.Get(x, y).a) {
                // The gradient spans the inked rows, not the full glyph height: with ink from row
                // 4 to 24, row 14 gets an even mix. A single inked row takes the top colour.
                const float t = y1 > y0 ? float(y - y0) / float(y1 - y0) : 0.0f;
                out.Set(x + pad, y + pad, Mix(style.top, style.bottom, t));
            }
    for (int i = 0; i < style.outlineWidth; ++i) Outline(out, style.outline, i > 0);
    if (style.shadow.a) {
        // The shadow is cast from the outlined picture, so it includes the outline, and the
        // picture is then laid over it. A shadow colour with alpha 0 skips this step.
        Image shadow(out.w, out.h);
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                if (out.Get(x, y).a) shadow.Set(x + 2, y + 2, style.shadow);
        Blit(shadow, out, 0, 0);
        return shadow;
    }
    return out;
}
