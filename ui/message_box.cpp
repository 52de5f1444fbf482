// The message box.
#include "ui/message_box.h"

#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"

// Shows a modal box with one or two buttons and returns the answer. ShowMessageBox sizes the box
// to its text, prepares the background, paints the fixed parts into gScreenCopy and runs
// MessageBoxFrame, which restores that copy and draws the moving parts over it. Keyboard and mouse
// answers are brought to one button number in HandleMessageBoxButtons. The state and the screen
// copy are shared globals, so boxes cannot be nested, and the grid pointer is cleared before the
// local grid goes away.
MessageBoxState gMessageBoxState;

namespace {

constexpr int32_t kButtonW = 140, kButtonH = 40;

void PlayIfAny(int32_t sound) {
    if (sound >= 0) PlaySe(sound, 0);
}

void DrawBoxButton(const SurfaceView& v, UiButton& b, const char* label) {
    const ClipRect& clip = ViewClip(v);
    FillRectClipped(v, clip, b.x, b.y, b.w, b.h, 0x18C6);
    DrawClippedRectOutline(v, clip, b.x, b.y, b.w, b.h, 0x35AD);
    DrawClippedRectOutline(v, clip, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 0x35AD);
    DrawSpriteText(v, clip, b.x + 70, b.y + 18, label, 4, 1, 1);
}

}  // namespace

int32_t DimScreenFrame(int32_t) {
    // Works on the screen in place, so repeated calls darken it step by step.
    RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[6]);
    return 0;
}

// Darkens, blurs or both, and takes the result as the new screen copy.
static int32_t PrepareBackground(int32_t background) {
    ClipRect whole;
    whole.x = 0;
    whole.y = 0;
    whole.width = 960;
    whole.height = 540;
    switch (background) {
        case 1:
            if (RunFrames(DimScreenFrame, 2) == -1) return -1;
            RecolorRectHalftone(gScreenView, 0, 0, 960, 540, gFadeTables[6]);
            break;
        case 2:
            BlurRect(gScreenView, whole);
            break;
        case 3:
            RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[6]);
            RecolorRectHalftone(gScreenView, 0, 0, 960, 540, gFadeTables[6]);
            BlurRect(gScreenView, whole);
            break;
        default:
            // The caller has already taken the copy, so an unchanged background needs no second
            // one.
            return 0;
    }
    gScreenCopy.CopyFrom(gScreenView);
    return 0;
}

void SetupMessageBoxButtons(int32_t twoButtons) {
    UiButton* b = gMessageBoxState.buttons;
    SelectButtonSet(-1);
    ClearButtonFocus(b);
    b[0].state = kButtonNormal;
    b[1].state = twoButtons ? kButtonNormal : kButtonDisabled;
}

int32_t HandleMessageBoxButtons(const SurfaceView& surface, int32_t choice) {
    MessageBoxState& s = gMessageBoxState;
    const int32_t h = UpdateButtons(surface, s.buttons, 2, gHeldKeys & kKeyLeft);
    if (h != -1 && s.grid) s.grid->cursor = h;
    int32_t k;
    if (gButtonPress == 4)
        k = gButtonFocus;
    else if (choice == 1 || choice == 2)
        k = choice - 1;
    else
        return 0;
    ClearButtonFocus(s.buttons);
    if (k == 0) {
        PlayIfAny(s.firstSound);
        return 1;
    }
    if (k == 1) {
        // An OK box gets here through Esc or the right button, as its second button is disabled.
        // It closes with the first button's sound and still returns 2, which ShowMessageBox passes
        // on as 1.
        PlayIfAny(s.mode == kBoxOk ? s.firstSound : s.secondSound);
        return 2;
    }
    return 0;
}

int32_t MessageBoxFrame(int32_t) {
    MessageBoxState& s = gMessageBoxState;
    gScreenFlags &= ~1u;
    UpdateInput();
    ++gFrameCounter;
    UpdateBlinkCounters();
    gScreenCopy.CopyTo(gScreenView);
    if (!s.armed) {
        // The test is for the left button alone: another key held with it arms the box. The frame
        // that arms it also drops its input, so the opening click does not press a button.
        if (gHeldKeys == kKeyLeft) {  // the click that opened the box is still held
            DrawMouseCursor();
            return 0;
        }
        s.armed = 1;
        ResetInput();
        ClearButtonFocus(s.buttons);
        return 0;
    }
    if (s.mode == kBoxYesNo) gHeldKeys &= uint16_t(~kKeyRight);  // the right button does not answer NO
    int32_t choice = 0;
    if (gHeldKeys & (kKeyEsc | kKeyRight)) {
        choice = 2;
    } else if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        if (s.grid->cursor == -1) {
            s.grid->StartFocus();
            ResetInput();
        } else {
            choice = s.grid->cursor + 1;
        }
    } else {
        s.grid->Navigate();
    }
    s.grid->DrawCursor(gScreenView, -1.0f);
    const int32_t r = HandleMessageBoxButtons(gScreenView, choice);
    DrawMouseCursor();
    RunGlobalHotKeys();
    return r;
}

int32_t ShowMessageBox(int32_t yOffset, const char* text, int32_t mode, int32_t background, int32_t firstSound,
                       int32_t secondSound) {
    MessageBoxState& s = gMessageBoxState;
    CMenuGrid grid;
    ResetInput();
    ClearTapEffects();
    if (grid.Allocate(2, 1) == -1) return -1;
    s.grid = &grid;

    gScreenFlags &= ~1u;
    grid.cursor = 0;
    gCursorMode = 0;
    s.mode = mode;
    s.firstSound = firstSound;
    s.secondSound = secondSound;

    int32_t w = 460, h = 200;
    if (text) {
        int32_t lines = 0;
        const int32_t widest = gFonts[0].MeasureTextBlock(text, &lines);
        // A text 500 wide with 8 lines gives w = 544 and h = 256. The upper limits leave 8 pixels
        // free at both ends of the 960 x 540 screen.
        if (widest + 44 > w) w = widest + 44;
        if (lines * 22 + 80 > h) h = lines * 22 + 80;
        if (w > 944) w = 944;
        if (h > 524) h = 524;
    }
    int32_t x = (960 - w) / 2;
    int32_t y = (540 - h) / 2 + yOffset;
    if (x + w > 952) x = 952 - w;
    // A large yOffset is pulled back so that the bottom edge stays at 532 or above: with h = 200
    // and an offset of 300, y = 470 becomes 332.
    if (y + h > 532) y = 532 - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;

    gScreenCopy.CopyFrom(gScreenView);
    if (PrepareBackground(background) == -1) {
        s.grid = nullptr;
        return -1;
    }

    SurfaceView v;
    gScreenCopy.GetView(v);
    const ClipRect& clip = ViewClip(v);
    BlendRectClipped(v, clip, 0, y - 20, 960, h + 40, 120, 104, 8, 0.64f);
    RecolorRectClipped(v, clip, x + 3, y + 3, w, h, gFadeTables[6]);
    RecolorRectClipped(v, clip, x + 4, y + 4, w, h, gFadeTables[6]);
    RecolorRectClipped(v, clip, x, y, w, h, gFadeTables[2]);
    FillRectClipped(v, clip, x, y, w, 3, 0x7884);
    FillRectClipped(v, clip, x, y + h - 3, w, 3, 0x7884);

    SetupMessageBoxButtons(mode != kBoxOk);
    UiButton* b = s.buttons;
    // The buttons stand on the box's bottom: 142 below the top of an ordinary 200-high box.
    const int32_t buttonY = y + h - 58;
    for (UiButton& button : s.buttons) {
        button.y = buttonY;
        button.w = kButtonW;
        button.h = kButtonH;
        button.draw = DrawMessageBoxButton;
    }
    // Two buttons stand 20 pixels either side of the middle: in a box 460 wide they start at 70
    // and 250, with 40 between them.
    b[0].x = mode == kBoxOk ? x + (w - kButtonW) / 2 : x + w / 2 - 160;
    b[1].x = x + w / 2 + 20;
    const char* first = mode == kBoxYesNo ? "YES" : "OK";
    DrawBoxButton(v, b[0], first);
    grid.SetCell(0, 0, &b[0]);
    // In an OK box cell 1 stays null, so keyboard moves pass over it.
    if (mode != kBoxOk) {
        DrawBoxButton(v, b[1], mode == kBoxYesNo ? "NO" : "CANCEL");
        grid.SetCell(1, 0, &b[1]);
    }
    // The text keeps 22 pixels to both sides of the box (a glyph fits while its
    // advance ends strictly before the wrap edge, so the edge is one past the
    // margin) and is cut above the buttons when it has more lines than fit.
    const ClipRect textClip = ClipToView(v, x, y, w, buttonY - y);
    DrawTextWrapped(v, textClip, x + 22, y + 16, w - 43, text, 22);

    // The first update finds a button already under the pointer without the hover sound.
    const ButtonHoverFn hook = gButtonHoverHook;
    gButtonHoverHook = IgnoreButtonHover;
    // s.grid is already set, so this update also puts the keyboard cursor on a button it reports
    // under the pointer. What it draws on the screen is replaced by the copy below.
    HandleMessageBoxButtons(gScreenView, 0);
    gButtonHoverHook = hook;

    gScreenCopy.CopyTo(gScreenView);
    ResetInput();

    // These bits are off while the box runs and are merged back afterwards; bit 0, cleared along
    // with them, is not put back.
    const uint32_t keptScreen = gScreenFlags & 0x38u;
    const uint32_t keptEditor = gEditorFlags & kEditorBattle;
    gScreenFlags &= ~0x39u;
    gEditorFlags &= ~kEditorBattle;
    s.armed = 0;

    const int32_t r = RunFrameLoop(33, MessageBoxFrame, 0);
    // The grid lives on this stack frame, so the shared pointer is cleared before the returns that
    // follow.
    s.grid = nullptr;
    if (r == -1) return -1;
    gScreenFlags |= keptScreen;
    gEditorFlags |= keptEditor;
    if (ShowFrame(1) == -1) return -1;
    if (WaitMs(10) == -1) return -1;
    ResetInput();
    // Turns 1 and 2 from the frame function into 0 and 1; the -1 for quit has already left above.
    return r - 1;
}
