// The choice menu.
#include "ui/choice_menu.h"

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/panels.h"
#include "ui/waits.h"

// Runs a modal column of text items over the current picture and returns the one picked.
// ShowChoiceMenu fills the shared state, draws the panel once into gScreenCopy, then gives
// ChoiceMenuFrame to the frame loop; each frame starts from that copy and adds the highlight, the
// buttons and the mouse cursor. Mouse and keyboard picks meet in HandleMenuButtons. The state is
// global, so a second menu opened during the first would overwrite it, and its grid pointer is
// valid only while ShowChoiceMenu runs.
ChoiceMenuState gChoiceMenuState;
int32_t gMenuInputDelay = 0;

// Sets the states of all 16 records, so items left over from a longer earlier menu become
// disabled. It must run before LayoutChoiceMenu; run later, it would undo the states set from the
// mask.
void EnableMenuItems(int32_t n) {
    UiButton* items = gChoiceMenuState.items;
    SelectButtonSet(-1);
    ClearButtonFocus(items);
    for (int32_t i = 0; i < kMenuItemMax; ++i) items[i].state = i < n ? kButtonNormal : kButtonDisabled;
}

int32_t HandleMenuButtons(const SurfaceView& surface, int32_t choice) {
    ChoiceMenuState& s = gChoiceMenuState;
    const int32_t h = UpdateButtons(surface, s.items, kMenuItemMax, gHeldKeys & kKeyLeft);
    if (h != -1 && s.grid) s.grid->cursor = h;
    int32_t k;
    if (gButtonPress == 4)
        k = gButtonFocus;
    else if (choice >= 1 && choice <= kMenuItemMax)
        k = choice - 1;
    else
        return 0;
    ClearButtonFocus(s.items);
    if (s.confirmSound >= 0) PlaySe(s.confirmSound, 0);
    // The + 2 keeps 1 free for cancel: the third item has k = 2, returns 4 here, and
    // ShowChoiceMenu takes off 1 to give 3.
    return k + 2;
}

void LayoutChoiceMenu(const SurfaceView& v, int32_t xOffset, int32_t yOffset, const char* const* texts,
                      int32_t count, uint32_t mask) {
    ChoiceMenuState& s = gChoiceMenuState;
    const ClipRect& clip = ViewClip(v);
    const int32_t x = (960 - 438) / 2 + xOffset;
    const int32_t h = count * 58;
    // Three items give h = 174 and y = 183 before the offset. Items are 54 high at a pitch of 58,
    // which leaves gaps of 4.
    const int32_t y = (540 - h) / 2 + yOffset;
    // The box leaves out the 4-pixel border drawn around it, so a click on that border counts as
    // outside.
    s.box = RectXYWH{x, y, 438, h};

    RecolorRectClipped(v, clip, x - 4, y - 4, 446, h + 8, gFadeTables[2]);
    FillRectClipped(v, clip, x - 4, y - 4, 446, 3, 0x3CBD);
    FillRectClipped(v, clip, x - 4, y + h + 1, 446, 3, 0x3CBD);
    DrawDropShadow(v, x - 4, y - 4, 438, h, 4);

    for (int32_t i = 0; i < count; ++i) {
        const int32_t iy = y + 2 + 58 * i;
        FillRectClipped(v, clip, x + 4, iy, 430, 54, 0x18C6);
        DrawClippedRectOutline(v, clip, x + 4, iy, 430, 54, 0x35AD);
        DrawClippedRectOutline(v, clip, x + 5, iy + 1, 428, 52, 0x35AD);
        const char* text = texts ? texts[i] : nullptr;
        int32_t lines = 0;
        gFonts[0].MeasureTextBlock(text, &lines);
        gFonts[0].DrawTextBlock(v, clip, x + 219, lines == 1 ? iy + 18 : iy + 8, text, 1, 22, 0);
        UiButton& b = s.items[i];
        b.x = x + 5;
        b.y = iy;
        b.w = kMenuInnerWidth;
        b.h = 54;
        b.draw = DrawMenuItem;
        if (mask & (1u << i)) {
            b.state = kButtonDisabled;
            RecolorRectClipped(v, clip, b.x, b.y, b.w, b.h, gFadeTables[3]);
            RecolorRectHalftone(v, b.x, b.y, b.w, b.h, gFadeTables[6]);
        }
    }
}

int32_t ChoiceMenuFrame(int32_t frame) {
    ChoiceMenuState& s = gChoiceMenuState;
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    gScreenCopy.CopyTo(gScreenView);
    // With a delay of 10, frames 0 to 9 show just the copy and drop their input, so a key still
    // held from before does not pick an item.
    if (frame < gMenuInputDelay) {
        ResetInput();
        return 0;
    }
    bool cancel = false;
    if (gHeldKeys & (kKeyEsc | kKeyRight)) {
        cancel = true;
    } else if (gButtonFocus == -1 && (gHeldKeys & kKeyLeft) && frame > 15 &&
               !PointInRect(gMouseX, gMouseY, s.box)) {
        // Waits for the button to come up, so the press that closes the menu is not still held
        // when the caller resumes.
        gModalBackground = &gScreenCopy;
        if (WaitWhileKeysHeld(kKeyLeft) == -1) return -1;
        cancel = true;
    }
    if (cancel) {
        // A menu that cannot be cancelled drops the input and carries on with the frame instead of
        // returning 1.
        if (s.cancelSound == kMenuNoCancel) {
            ResetInput();
            PlaySe(2, 0);
        } else {
            if (s.cancelSound >= 0) PlaySe(s.cancelSound, 0);
            return 1;
        }
    }
    int32_t choice = 0;
    if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        if (s.grid->cursor == -1) {
            s.grid->StartFocus();
            ResetInput();
        } else if (s.grid->CellEnabled(s.grid->cursor)) {
            choice = s.grid->cursor + 1;  // a disabled item under the cursor is not chosen
        }
    } else {
        s.grid->Navigate();
    }
    s.grid->DrawCursor(gScreenView, -1.0f);
    const int32_t r = HandleMenuButtons(gScreenView, choice);
    DrawMouseCursor();
    RunGlobalHotKeys();
    return r;
}

int32_t ShowChoiceMenu(int32_t xOffset, int32_t yOffset, const char* const* texts, int32_t count, int32_t dim,
                       int16_t confirmSound, int16_t cancelSound, uint32_t mask, int32_t inputDelay) {
    ChoiceMenuState& s = gChoiceMenuState;
    CMenuGrid grid;
    if (!gScreenCopy.pixels) return 0;
    if (count > kMenuItemMax) count = kMenuItemMax;  // the menu holds 16 items
    if (count < 0) count = 0;

    gScreenFlags &= ~1u;
    gMenuInputDelay = inputDelay;
    s.box = RectXYWH{0, 0, 0, 0};
    s.confirmSound = confirmSound;
    s.cancelSound = cancelSound;
    s.count = count;
    s.innerWidth = kMenuInnerWidth;

    if (grid.Allocate(1, kMenuItemMax) == -1) return -1;
    // Allocate resets the cursor to -1, so this must follow it.
    grid.cursor = 0;
    s.grid = &grid;

    gScreenCopy.CopyFrom(gScreenView);
    if (dim) {
        // DimScreenFrame changes the screen itself, so the copy is taken again afterwards;
        // otherwise the menu would be laid over the undimmed picture.
        if (RunFrames(DimScreenFrame, 2) == -1) {
            s.grid = nullptr;
            return -1;
        }
        RecolorRectHalftone(gScreenView, 0, 0, 960, 540, gFadeTables[6]);
        gScreenCopy.CopyFrom(gScreenView);
    }
    EnableMenuItems(count);
    SurfaceView v;
    gScreenCopy.GetView(v);
    LayoutChoiceMenu(v, xOffset, yOffset, texts, count, mask);
    grid.SetRun(0, 0, s.items, kMenuItemMax);

    const ButtonHoverFn hook = gButtonHoverHook;
    // The hover hook is swapped out for this first update, so a button already under the pointer
    // is found quietly. What the update draws on the screen is replaced by the copy just below.
    gButtonHoverHook = IgnoreButtonHover;
    HandleMenuButtons(gScreenView, 0);
    gButtonHoverHook = hook;
    gScreenCopy.CopyTo(gScreenView);
    ResetInput();

    const uint32_t kept = gScreenFlags & 0x38u;
    gScreenFlags &= ~0x38u;
    const int32_t r = RunFrameLoop(33, ChoiceMenuFrame, 0);
    s.grid = nullptr;
    if (r == -1) return -1;
    gScreenFlags |= kept;
    if (ShowFrame(1) == -1) return -1;
    if (WaitMs(10) == -1) return -1;
    ClearButtonFocus(s.items);
    ResetInput();
    return r - 1;
}
