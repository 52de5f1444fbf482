// Text layout over arbitrary bytes: dungeon names and texts come from files
// that players share. Measuring, drawing, wrapping and cutting must stay inside
// the text and the view whatever the bytes are.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/text.h"
#include "graphics/bitmap_font.h"
#include "graphics/pff_writer.h"
#include "graphics/sprite_font.h"
#include "tests/support/v12_builder.h"

namespace {

void SetUpFont() {
    PffTable table;
    for (uint32_t c = 0; c < 65536; ++c) table.advance[c] = uint8_t(c * 7 % 23);
    std::vector<uint8_t> pff = EncodePff(table);
    CBitmapFont& font = gFonts[0];
    font.LoadWidthTable(pff.data(), uint32_t(pff.size()));
    testing_support::TestCell cell(60, 60, 0);
    cell.Fill(0, 0, 60, 60, 7).Fill(20, 20, 20, 20, 9);
    testing_support::AttachTestSheet(
        font.glyphs, testing_support::BuildTestV12({cell}, {testing_support::MakePalette([](int i) { return uint16_t(i); })}));
    font.ResetMetrics();
    for (TextPalette& p : gTextPalettes)
        for (uint16_t& e : p.entries) e = 0x7C00;
    font.paletteTable = gTextPalettes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        SetUpFont();
        ready = true;
    }
    if (size < 2) return 0;
    const int32_t width = data[0];
    const int32_t x = int32_t(data[1]) - 64;
    data += 2;
    size -= 2;
    // The text as the game holds it: terminated, at most the shared buffer.
    const size_t n = size < sizeof(gTextBuffer) - 1 ? size : sizeof(gTextBuffer) - 1;
    std::vector<char> text(data, data + n);
    text.push_back(0);

    static std::vector<uint16_t> pixels(320 * 120);
    SurfaceView view;
    view.pixels = pixels.data();
    view.pitch = 320;
    view.height = 120;
    CBitmapFont& font = gFonts[0];
    int32_t lines = 0;
    font.MeasureTextBlock(text.data(), &lines);
    for (int align = 0; align < 3; ++align) font.DrawTextBlock(view, ViewClip(view), x, 10, text.data(), align, 0, align & 1);
    DrawTextWrapped(view, ViewClip(view), x, -8, width, text.data(), 18);
    MeasureSpriteText(text.data(), 0);
    DrawSpriteText(view, ViewClip(view), x, 50, text.data(), 1, 1, 1);

    memcpy(gTextBuffer, text.data(), text.size());
    const size_t before = strlen(gTextBuffer);
    const int32_t cut = FitTextToWidth(0, width);
    if (cut < 0 || size_t(cut) > before || strlen(gTextBuffer) != size_t(cut)) abort();
    if (font.MeasureTextLine(gTextBuffer) > width) abort();
    return 0;
}
