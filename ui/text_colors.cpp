// Text colour tables and coloured text.
#include "ui/text_colors.h"

#include <cstring>

#include "engine/base/memory.h"
#include "engine/play_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"

namespace {

// Builds eight text palettes and draws text by lending one of them to font 0 for a single call.
// Set-up tints seven copies of the font's palette, fills the eighth with one flat shadow colour
// and gives the array to both fonts. Shadowed text is two such draws, so set-up must run first.
struct Tint {
    uint16_t colour;
    float factor;
};
// Tables 0 to 6: yellow, red, green, blue, violet, orange, grey.
constexpr Tint kTints[7] = {
    {0x5FE0, 0.7f}, {0x7C22, 0.8f}, {0x0362, 0.7f}, {0x0A9F, 0.7f}, {0x50FF, 0.7f}, {0x7D61, 0.7f}, {0x358D, 0.5f},
};
constexpr uint16_t kShadowColour = 0x1064;

}  // namespace

CSortList gFieldSortList;

int32_t SetupUiResources(int32_t full) {
    memset(&gPlayStateBlock, 0, sizeof(gPlayStateBlock));
    if (full) {
        if (gBgImage.Create(960, 540) == -1) return -1;
        if (gScreenCopy.Create(960, 540) == -1) return -1;
        if (gFieldSortList.Alloc(13200) == -1) return -1;
    }
    // Each table starts from a fresh copy, so a repeated call does not tint an already tinted
    // table.
    for (int t = 0; t < 7; ++t) {
        CopyFontPalette(gTextPalettes[t].entries);
        TintPalette(gTextPalettes[t].entries, kTints[t].colour, kTints[t].factor);
    }
    for (uint16_t& e : gTextPalettes[7].entries) e = kShadowColour;
    gFonts[0].paletteTable = gTextPalettes;
    gFonts[1].paletteTable = gTextPalettes;
    return 0;
}

int32_t DrawTextInColor(const SurfaceView& s, int32_t x, int32_t y, const char* text, int32_t table, int32_t align,
                        int32_t lineHeight, int32_t, int32_t consumeOnly) {
    CBitmapFont& font = gFonts[0];
    // Outside 0 to 7, as with -1, the palette is neither changed nor put back.
    const bool chosen = table >= 0 && table < 8;
    if (chosen) font.SetPalette(gTextPalettes[table].entries);
    const int32_t end = font.DrawTextBlock(s, ViewClip(s), x, y, text, align, lineHeight, consumeOnly);
    if (chosen) font.SetPalette(font.defaultPalette);
    return end;
}

void DrawTextShadowed(const SurfaceView& s, int32_t x, int32_t y, const char* text, int32_t, int32_t,
                      int32_t lineHeight) {
    // Drawn first so the text covers it. This call ends by restoring the default palette, which
    // the -1 draw then uses.
    DrawTextInColor(s, x, y + 1, text, 7, 0, lineHeight, 0, 1);
    DrawTextInColor(s, x, y, text, -1, 0, lineHeight, 0, 0);
}
