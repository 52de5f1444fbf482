// Settings buttons and sliders.
#include "ui/settings_widgets.h"

#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "ui/button.h"
#include "ui/text_colors.h"

namespace {
// Draws the buttons and sliders of the settings panels straight from the rectangle and state
// passed in, keeping nothing between calls. Both share the grey below for their frames and bars.
constexpr uint16_t kGrey = 15855;
constexpr uint16_t kWhite = 32767;
}  // namespace

void DrawSettingsButton(const SurfaceView& s, const UiButton& b, const char* text, int32_t centred, int32_t wrap) {
    DrawRectOutline(s, b.x, b.y, b.w, b.h, kGrey);
    DrawRectOutline(s, b.x + 1, b.y + 1, b.w - 2, b.h - 2, kGrey);
    if (wrap) {
        DrawTextWrapped(s, ClipToView(s, b.x + 8, b.y + 6, b.w - 16, b.h - 12), b.x + 8, b.y + 6, b.w - 16, text,
                        16);
    } else {
        DrawTextInColor(s, centred ? b.x + b.w / 2 : b.x + 8, b.y + b.h / 2 - 7, text, -1, centred ? 1 : 0, 16, 0,
                        0);
    }
    // Comes last so that it dims the text too; the inset of 2 leaves both frames at full
    // brightness.
    if (b.state == kButtonDisabled) RecolorRect(s, b.x + 2, b.y + 2, b.w - 4, b.h - 4, gFadeTables[3]);
}

void DrawSlider(const SurfaceView& s, const RectXYWH& r, int32_t value, const char* left, const char* right) {
    FillRect(s, r.x, r.y + 8, r.w, 3, kGrey);
    // The 4-pixel knob starts 2 to the left, so with r.x 100 and value 50 it covers columns 148 to
    // 151.
    FillRect(s, r.x + value - 2, r.y, 4, r.h, kWhite);
    DrawTextInColor(s, r.x - 4, r.y + 2, left, -1, 2, 16, 0, 0);
    DrawTextInColor(s, r.x + r.w + 4, r.y + 2, right, -1, 0, 16, 0, 0);
}
