// The paged text viewer.
#include "shell/text_pages.h"

#include <cstdio>

#include "engine/base/input_state.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/choice_menu.h"
#include "ui/frame_counters.h"

// Shows text pages one after another, each in a panel over a blurred copy of the screen.
// ShowTextPages keeps the untouched screen in gBgImage and calls ShowTextPage, which builds the
// page in gScreenCopy and runs PageFrame until a key press ends. gTextPageCancelled carries the
// way of leaving back to ShowTextPages, which then skips the remaining pages.
bool gTextPageCancelled = false;

namespace {

constexpr uint16_t kPageKeys = kKeySpace | kKeyEnter | kKeyEsc | kKeyTab | kKeyLeft | kKeyRight;
constexpr ClipRect kPanel = {0, 160, 50, 640, 444};

bool gPagePressed = false;  // a press of the page keys is under way

// A page ends on the release of a key, not on its press: Enter held in frames 12 to 15 gives 1 at
// frame 16. Frames below 10 and frames with Shift held leave the press state as it is.
int32_t PageFrame(int32_t frame) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    ClearTapEffects();
    gScreenCopy.BlitToView(gScreenView);
    if (!(gHeldKeys & kKeyShift) && frame >= 10) {
        if (gHeldKeys & kPageKeys) {
            gPagePressed = true;
            if (gHeldKeys & (kKeyEsc | kKeyRight)) gTextPageCancelled = true;
        } else if (gPagePressed) {
            return 1;
        }
    }
    DrawMouseCursor();
    HandleGlobalHotKeys();
    return 0;
}

}  // namespace

// Five-bit channels are scaled by 8, so a full 31 becomes 248.
void BlendRectHalftoneRgb555(const SurfaceView& s, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                             float alpha) {
    BlendRectHalftone(s, x, y, w, h, ((colour >> 10) & 31) * 8, ((colour >> 5) & 31) * 8, (colour & 31) * 8, alpha);
}

int32_t ShowTextPage(const char* text, const char* caption) {
    gMenuInputDelay = 9;
    SelectButtonSet(-1);
    gScreenCopy.CopyFrom(gScreenView);
    SurfaceView v;
    gScreenCopy.GetView(v);
    BlurRect(v, ViewClip(v));
    RecolorRect(v, kPanel.x, kPanel.y, kPanel.width, kPanel.height, gFadeTables[1]);
    BlendRectHalftone(v, kPanel.x, kPanel.y, kPanel.width, kPanel.height, 16, 32, 8, 0.2f);
    DrawRectOutline(v, 162, 52, 637, 441, 0x3494);
    DrawRectOutline(v, 161, 51, 637, 441, 0x30D9);
    DrawSpriteText(v, ViewClip(v), 792, 57, caption, 4, 2, 0);
    gFonts[0].DrawTextBlock(v, kPanel, 174, 72, text, 0, 18, 0);

    ResetInput();
    const uint16_t keptCursor = 0;
    gCursorMode = 2;
    const uint32_t keptScreen = gScreenFlags & 0x38u;
    gScreenFlags &= ~0x38u;
    // Cleared for each page, since both values outlive the previous call.
    gPagePressed = false;
    gTextPageCancelled = false;
    if (RunFrameLoop(40, PageFrame, 0) == -1) return -1;
    gCursorMode = keptCursor;
    gScreenFlags |= keptScreen;
    PlaySe(2, 0);
    ResetInput();
    gScreenFlags &= ~1u;
    return 0;
}

int32_t ShowTextPages(const char* const* pages) {
    if (!pages) return 0;
    gBgImage.CopyFrom(gScreenView);
    // Counts up to the empty string; an empty list gives 0 and goes straight to the closing sound.
    int32_t n = 0;
    while (pages[n][0]) ++n;
    for (int32_t i = 1; i <= n; ++i) {
        PlaySe(43, 0);
        char caption[32];
        std::snprintf(caption, sizeof caption, "Page %d/%d", int(i), int(n));
        gSpriteDigitStyle = 5;
        gSpriteDigitDy = -2;
        if (ShowTextPage(pages[i - 1], caption) == -1) return -1;
        // Removes the panel and the blur, so the next page starts from the original screen instead
        // of blurring the last page.
        gBgImage.CopyTo(gScreenView);
        if (gTextPageCancelled) {
            PlaySe(5, 0);
            return 0;
        }
    }
    PlaySe(3, 0);
    return 0;
}
