// The sprite fonts over sheets built from the input: glyph widths measured
// from the pixels (BuildGlyphWidths, MeasureCellWidths), numbers in every
// style and sprite texts in every font, drawn inside the view and clip, with
// the advances the measuring functions give.
//
// Input: a mode byte (bit 0: the sheets are raw .v12 images), the digit style
// and y offset of sprite texts, a text length and the text, then the sheets:
// built: for the alphabet sheet and then the number sheet a cell count and
// per cell a width, a height and its rows as bit masks (set bits opaque, of
// palette index 1 + row); raw: a u16 length, the alphabet image of that
// length, then the number image. The alphabet image serves all six fonts.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/v12_writer.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Reader {
    const uint8_t* p;
    size_t left;
    uint8_t U8() {
        if (!left) return 0;
        --left;
        return *p++;
    }
};

std::vector<uint8_t> BuildSheet(Reader& in, int maxCells) {
    std::vector<IndexedCell> cells(size_t(in.U8() % (maxCells + 1)));
    for (IndexedCell& c : cells) {
        c.width = in.U8() % 48;
        c.height = in.U8() % 40;
        c.index.assign(size_t(c.width) * size_t(c.height), -1);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; x += 8) {
                const uint8_t mask = in.U8();
                for (int32_t b = 0; b < 8 && x + b < c.width; ++b)
                    if (mask >> b & 1) c.index[size_t(y) * size_t(c.width) + size_t(x + b)] = int16_t(1 + y);
            }
    }
    V12Palette palette{};
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t(i * 7);
    std::vector<uint8_t> out;
    Check(WriteV12({palette}, cells, &out));
    return out;
}

void Attach(CV12HF& sheet, const uint8_t* bytes, size_t size) {
    auto* image = static_cast<uint8_t*>(MemAlloc(size + 1));
    if (size) std::memcpy(image, bytes, size);
    if (sheet.AttachAndConvert(image, uint32_t(size)) != 0) sheet.Release();
}

// A measured width is the last column with ink, or 255 for a cell without any.
// `extra` is the fixed correction of the font's widths, `skip` a glyph with its own.
void CheckWidths(const CV12HF& sheet, const uint8_t* widths, int32_t count, int extra, int32_t skip = -1) {
    for (int32_t i = 0; i < count && i < sheet.CellCount(); ++i) {
        if (i == skip) continue;
        const int w = uint8_t(widths[i] - extra);
        Check(w == 255 || w < sheet.CellWidth(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const bool raw = data[0] & 1;
    gSpriteDigitStyle = int8_t(data[1]) % 18;
    gSpriteDigitDy = int8_t(data[2]) % 40;
    const size_t textLen = data[3] < size - 4 ? data[3] : size - 4;
    const std::string text(reinterpret_cast<const char*>(data + 4), textLen);
    Reader in{data + 4 + textLen, size - 4 - textLen};

    std::vector<uint8_t> alpha, number;
    if (raw) {
        const size_t a = size_t(in.U8()) | size_t(in.U8()) << 8;
        const size_t n = a < in.left ? a : in.left;
        alpha.assign(in.p, in.p + n);
        number.assign(in.p + n, in.p + in.left);
    } else {
        alpha = BuildSheet(in, kAlphaGlyphSlots + 2);
        number = BuildSheet(in, 12 * kNumberStyleCount + 2);
    }
    for (CV12HF& f : gAlphaFonts) Attach(f, alpha.data(), alpha.size());
    Attach(gNumberFont, number.data(), number.size());

    std::memset(gAlphaFontWidths, 0xA5, sizeof gAlphaFontWidths);
    Check(BuildGlyphWidths() == 0);
    for (int f = 0; f < kAlphaFontCount; ++f)
        CheckWidths(gAlphaFonts[f], gAlphaFontWidths[f], kAlphaGlyphSlots, f == 2 ? 1 : 0, f == 4 ? 65 : -1);
    uint8_t numberWidths[12 * kNumberStyleCount + 1];
    Check(MeasureCellWidths(gNumberFont, numberWidths, 12 * kNumberStyleCount) == 0);
    CheckWidths(gNumberFont, numberWidths, 12 * kNumberStyleCount, 0);

    static std::vector<uint16_t> pixels(96 * 48);
    SurfaceView view;
    view.pixels = pixels.data();
    view.pitch = 96;
    view.height = 48;
    const SurfaceView saved = gScreenView;
    gScreenView = view;  // the clip of DrawNumber
    ClipRect inner;
    inner.x = 5;
    inner.y = 3;
    inner.width = 80;
    inner.height = 40;

    int32_t numbers[4] = {0, -1, 2147483647, -2147483647 - 1};
    for (int i = 0; i < 4 && text.size() >= size_t(4 * i + 4); ++i) std::memcpy(&numbers[i], text.data() + 4 * i, 4);
    static const float kAlphas[] = {1.0f, 0.5f, 0.0f};
    for (int style = -1; style <= kNumberStyleCount; ++style)
        for (int align = 0; align < 3; ++align)
            for (int32_t number : numbers) {
                const int32_t x = 40 + style - 3 * align;
                const int32_t end = DrawNumber(view, x, style * 3 - 8, number, style, align, align == 1, style & 1,
                                               kAlphas[(style + 1 + align) % 3]);
                if (align == 0 && style >= 0 && style < kNumberStyleCount) {
                    char digits[16];
                    const int n = std::snprintf(digits, sizeof digits, "%d", number);
                    Check(end == x + n * gNumberAdvances[style]);
                }
            }
    for (int font = -1; font <= kAlphaFontCount; ++font)
        for (int align = 0; align < 3; ++align) {
            const int32_t x = 20 - 7 * font;
            const int32_t end =
                DrawSpriteText(view, align == 2 ? inner : ViewClip(view), x, 10 + font, text.c_str(), font, align, font & 1);
            if (align == 0) Check(end - x == MeasureSpriteText(text.c_str(), font));
        }
    gScreenView = saved;
    for (CV12HF& f : gAlphaFonts) f.Release();
    gNumberFont.Release();
    return 0;
}
