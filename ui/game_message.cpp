// The in-game message panel.
#include "ui/game_message.h"

#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "platform/input.h"
#include "sound/sound.h"
#include "ui/panels.h"
#include "ui/waits.h"

// Draws a text panel into a copy of the given surface, brings it to the screen by a dissolve, or
// at once with Shift held, and waits in a frame loop for a click. The copy doubles as the
// background of that wait, so it must stay unchanged until the loop ends. Some screen and editor
// flag bits are cleared for the wait and put back after a normal end. A null text skips the panel
// but not the sound or the wait.
int32_t ShowGameMessage(const SurfaceView& surface, const char* text, int32_t xOffset, int32_t yOffset,
                        uint16_t outline, int32_t delayMs) {
    ResetInput();
    gScreenCopy.CopyFrom(surface);
    SurfaceView copy;
    gScreenCopy.GetView(copy);

    int32_t lines = 0;
    const int32_t widest = gFonts[0].MeasureTextBlock(text, &lines);
    // Three lines give h = 74: 20 for each line and 14 of margin.
    const int32_t w = widest + 40, h = lines * 20 + 14;
    if (text) {
        DrawCenteredPanel(copy, xOffset, yOffset, w, h, nullptr, 0, outline, 0x0001);
        gFonts[0].DrawTextBlock(copy, ViewClip(copy), (960 - w) / 2 + 20 + xOffset, (540 - h) / 2 + 9 + yOffset,
                                text, 0, 20, 0);
    }
    PlaySe(43, 0);

    if ((gHeldKeys & kKeyShift) || AsyncKeyWhenActive(kVkShift)) {
        gScreenCopy.CopyTo(gScreenView);
        if (ShowFrame(1) == -1) return -1;
    } else if (Dissolve3x3(gScreenView, copy, 25) == -1) {
        return -1;
    }

    if (delayMs != 0) {
        if (WaitForKeyRelease(0xC006) == -1) return -1;
        SleepMs(uint32_t(delayMs));
        if (WaitMs(10) == -1) return -1;
        // Input that arrived during the sleep is dropped, so it does not close the panel at once.
        ResetInput();
    }

    gModalBackground = &gScreenCopy;
    const uint32_t keptScreen = gScreenFlags & 0x38u;
    gScreenFlags &= ~0x38u;
    const uint32_t keptEditor = gEditorFlags & kEditorBattle;
    gEditorFlags &= ~kEditorBattle;
    gCursorMode = 2;
    if (RunFrameLoop(33, WaitClickFrame, 0) == -1) return -1;
    gCursorMode = 0;
    gScreenFlags |= keptScreen;
    gEditorFlags |= keptEditor;
    ResetInput();
    PlaySe(2, 0);
    return 0;
}
