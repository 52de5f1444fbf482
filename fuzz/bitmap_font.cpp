// The bitmap font over the data set's own glyph sheet (built at start-up from
// GNU Unifont by the data-set builder's font generator) with an advance table
// of arbitrary widths: measuring, aligned blocks, wrapping and cutting to a
// width stay inside the text and the view, measured widths are drawn widths,
// and a cut text fits and ends on a character boundary.
//
// Input: the wrap width, an x offset, n, n advances repeated over the whole
// table of 65,536 codes (n = 0: all 0), then the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "graphics/bitmap_font.h"
#include "tools/mkdata/mkdata.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void LoadGlyphSheet() {
    DataContext ctx;
    std::string error;
    if (!ctx.font.Load(MORVANE_UNIFONT_DIR, &error) || !BuildFonts(ctx, &error)) {
        std::fprintf(stderr, "fuzz_bitmap_font: %s\n", error.c_str());
        std::abort();
    }
    const std::vector<uint8_t>& sheet = ctx.entries["DATAF\\FONT_PLUM3.V12"];
    auto* image = static_cast<uint8_t*>(MemAlloc(sheet.size()));
    std::memcpy(image, sheet.data(), sheet.size());
    CBitmapFont& font = gFonts[0];
    Check(font.glyphs.AttachAndConvert(image, uint32_t(sheet.size())) == 0);
    for (int t = 0; t < 8; ++t)
        for (int i = 0; i < 256; ++i) gTextPalettes[t].entries[i] = uint16_t(0x421 * t + i);
    font.paletteTable = gTextPalettes;
}

// The x after the text as DrawTextBlock leaves it, from the measured lines:
// the end of the last line that holds a character.
int32_t MeasuredEnd(CBitmapFont& font, const char* text, int32_t x, int32_t align) {
    int32_t end = x;
    for (const char* line = text; *line;) {
        const int32_t w = font.MeasureTextLine(line);
        const char* next = font.nextLine;
        const int32_t start = align == 1 ? x - w / 2 : align == 2 ? x - w : x;
        end = start + w;
        if (!*next) break;
        line = next;
    }
    return end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (LoadGlyphSheet(), true);
    (void)ready;
    if (size < 3) return 0;
    const int32_t width = data[0];
    const int32_t x = int32_t(data[1]) - 64;
    const size_t n = data[2] < size - 3 ? data[2] : size - 3;
    static std::vector<uint8_t> table(kPffTableSize);
    for (size_t c = 0; c < table.size(); ++c) table[c] = n ? data[3 + c % n] : 0;
    data += 3 + n;
    size -= 3 + n;
    CBitmapFont& font = gFonts[0];
    Check(font.LoadWidthTable(table.data(), uint32_t(table.size())) == 0);
    font.ResetMetrics();

    // The text as the game holds it: terminated, at most the shared buffer.
    const size_t len = size < sizeof(gTextBuffer) - 1 ? size : sizeof(gTextBuffer) - 1;
    std::vector<char> text(data, data + len);
    text.push_back(0);

    static std::vector<uint16_t> pixels(320 * 120);
    SurfaceView view;
    view.pixels = pixels.data();
    view.pitch = 320;
    view.height = 120;
    ClipRect inner;
    inner.x = 7;
    inner.y = 5;
    inner.width = 300;
    inner.height = 100;
    int32_t lines = 0;
    font.MeasureTextBlock(text.data(), &lines);
    for (int align = 0; align < 3; ++align) {
        const int32_t end = font.DrawTextBlock(view, align == 1 ? inner : ViewClip(view), x, 10, text.data(), align, 0,
                                               align & 1);
        Check(end == MeasuredEnd(font, text.data(), x, align));
    }
    font.SetPalette(font.defaultPalette);
    DrawTextWrapped(view, ViewClip(view), x, -8, width, text.data(), 18);
    DrawTextWrapped(view, inner, x + 100, 30, width / 4, text.data(), 12);
    font.SetPalette(font.defaultPalette);

    std::memcpy(gTextBuffer, text.data(), text.size());
    const size_t before = std::strlen(gTextBuffer);
    const int32_t cut = FitTextToWidth(0, width);
    Check(cut >= 0 && size_t(cut) <= before && std::strlen(gTextBuffer) == size_t(cut));
    Check(font.MeasureTextLine(gTextBuffer) <= width);
    int32_t at = 0;
    while (at < cut) at += TextCharAt(text.data() + at).length;
    Check(at == cut);
    return 0;
}
