// The System Settings screen and the launcher.
#include "shell/system_settings.h"

#include <cstdio>

#include "dungeon/saved_state.h"
#include "dungeon/screens.h"
#include "engine/base/boxes.h"
#include "engine/base/input_state.h"
#include "engine/base/system.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "shell/hot_keys.h"
#include "shell/messages.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/settings_widgets.h"
#include "ui/text_colors.h"

// Lets the player change the options on one page, used both as the launcher at start-up and as a
// screen within the game. RunSystemSettings copies gOptions into gOptionsEdit, and the page's
// buttons, keys and sliders change only that copy. The page is drawn into gScreenCopy; each frame
// copies it to the screen and adds the cursor and button effects on top. After OK the edited
// record is applied, put into gOptions and written, in one order at start-up and another in the
// game.
OptionsRecord gOptionsEdit = {};
// Frames to wait before Left or Right may step the window size or save slot again. It is set to 6
// and drops by one at the start of each frame, so the sixth frame after a step can step again.
uint8_t gSettingsStepDelay = 0;
// The order must match the kSettings indices, which are used directly as subscripts. The two
// volume frames are 100 wide, so a mouse offset inside them is already a volume from 0 to 100.
UiButton gSettingsButtons[kSettingsButtonCount] = {
    {414, 430, 152, 42, DrawHotAreaButton, kButtonNormal, 0},
    {600, 450, 100, 32, DrawHotAreaButton, kButtonNormal, 0},
    {374, 46, 232, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 100, 160, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 140, 160, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 200, 200, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 240, 200, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 280, 200, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 332, 200, 32, DrawHotAreaButton, kButtonNormal, 0},
    {303, 372, 334, 32, DrawHotAreaButton, kButtonNormal, 0},
    {550, 106, 100, 18, DrawHotAreaFrame, kButtonNormal, 0},
    {550, 146, 100, 18, DrawHotAreaFrame, kButtonNormal, 0},
};

#ifndef MORVANE_WEBSITE_CAPTION
#define MORVANE_WEBSITE_CAPTION "Go to Quenlow Official Website"
#endif
// The caption of the website button, a setting of the build like the address.
const char* gWebsiteCaption = MORVANE_WEBSITE_CAPTION;

namespace {

// Points to the grid local to RunSystemSettings, and is null while that page is not running.
CMenuGrid* gSettingsGrid = nullptr;

uint32_t Field(uint32_t flags, uint32_t mask, uint32_t shift) { return (flags & mask) >> shift; }
// Masking the shifted value protects the neighbouring fields. With a mask of 0x30 and a shift of
// 4, the value 2 sets 0x20, and 5 would be cut to 1.
void SetField(uint32_t* flags, uint32_t mask, uint32_t shift, uint32_t value) {
    *flags = (*flags & ~mask) | ((value << shift) & mask);
}
uint32_t Scale(const OptionsRecord& o) { return Field(o.flags, kOptionScaleMask, kOptionScaleShift); }
uint32_t Slot(const OptionsRecord& o) { return Field(o.flags, kOptionSaveSlotMask, kOptionSaveSlotShift); }
uint32_t LanguageOf(const OptionsRecord& o) { return Field(o.flags, kOptionLanguageMask, kOptionLanguageShift); }

const char* OnOff(const char* off, const char* on, bool value) { return value ? on : off; }

// The value text of a button for the edited record.
const char* ButtonText(int32_t i, char* buffer, size_t size) {
    const OptionsRecord& o = gOptionsEdit;
    switch (i) {
        case kSettingsOk: return "- $0OK$- -";
        case kSettingsDefault: return "Default";
        case kSettingsLanguage:
            return LanguageOf(o) == 0 ? "Language … $3English$-" : "Language … $5Japanese$-";
        case kSettingsMusic: return OnOff("Music … OFF", "Music … $0ON$-", o.flags & kOptionMusicOn);
        case kSettingsSound: return OnOff("Sound … OFF", "Sound … $0ON$-", o.flags & kOptionSoundOn);
        case kSettingsAutoSave: return OnOff("Auto Save … OFF", "Auto Save … $0ON$-", o.flags & kOptionAutoSave);
        case kSettingsFullScreen:
            return OnOff("FullScreen … OFF", "FullScreen … $0ON$-", o.flags & kOptionFullScreen);
        case kSettingsWindow: {
            const uint32_t s = Scale(o);
            // A stored scale of 0 (a damaged file) is shown and applied as 1.
            std::snprintf(buffer, size, "Window … %dx%d", int(960 * (s ? s : 1)), int(540 * (s ? s : 1)));
            // Only this caption lives in the caller's buffer, so it must be drawn before the next
            // call that builds it.
            return buffer;
        }
        case kSettingsSaveSlot: {
            static const char* const kSlots[3] = {"Save Data No. $01$-", "Save Data No. $22$-",
                                                  "Save Data No. $53$-"};
            // A stored slot above 2 shows the caption of slot 0, which keeps the index inside the
            // table.
            return kSlots[Slot(o) <= 2 ? Slot(o) : 0];
        }
        case kSettingsWebsite: return gWebsiteCaption;
        default: return "";
    }
}

// Limits the value before it is narrowed to a byte; without that, -2 would be stored as 254.
void SetVolume(int32_t slider, int32_t value) {
    if (value < 0) value = 0;
    if (value > 100) value = 100;
    (slider == kSettingsMusicSlider ? gOptionsEdit.musicVolume : gOptionsEdit.soundVolume) = uint8_t(value);
}

// Changes only the saved page. The player sees it when the next frame copies gScreenCopy to the
// screen.
void RedrawPage() {
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    DrawSettingsPage(copy);
}

// Left or Right on the focused row (4 of them step values); true when the row
// is one of these and the frame ends here.
bool StepFocusedRow(int32_t step) {
    const UiButton* current = gSettingsGrid->GetCurrent();
    if (!current) return false;
    // The grid's run was set on gSettingsButtons itself, so the pointer difference is the button's
    // index.
    const int32_t row = int32_t(current - gSettingsButtons);
    switch (row) {
        case kSettingsMusic:
        case kSettingsSound: {
            uint8_t& v = row == kSettingsMusic ? gOptionsEdit.musicVolume : gOptionsEdit.soundVolume;
            // Steps by 2, with SetVolume holding the ends: 99 goes up to 100, and 0 stays 0.
            SetVolume(row == kSettingsMusic ? kSettingsMusicSlider : kSettingsSoundSlider, v + 2 * step);
            RedrawPage();
            ResetInput();
            return true;
        }
        case kSettingsWindow:
        case kSettingsSaveSlot:
            // The row still reports the key as handled while the delay runs; it only leaves the
            // value alone.
            if (gSettingsStepDelay == 0) {
                if (row == kSettingsWindow) {
                    int32_t s = int32_t(Scale(gOptionsEdit)) + step;
                    // Wraps within 1 to 3: a step down from 1 gives 0 and becomes 3, and a step up
                    // from 3 becomes 1.
                    s = s < 1 ? 3 : (s > 3 ? 1 : s);
                    SetField(&gOptionsEdit.flags, kOptionScaleMask, kOptionScaleShift, uint32_t(s));
                } else {
                    int32_t s = int32_t(Slot(gOptionsEdit)) + step;
                    // Slots count from 0, so the wrap runs within 0 to 2, although the captions
                    // show 1 to 3.
                    s = s < 0 ? 2 : (s > 2 ? 0 : s);
                    SetField(&gOptionsEdit.flags, kOptionSaveSlotMask, kOptionSaveSlotShift, uint32_t(s));
                }
                gSettingsStepDelay = 6;
                RedrawPage();
                ResetInput();
            }
            return true;
        default:
            return false;
    }
}

void RestoreHover(ButtonHoverFn hook) { gButtonHoverHook = hook; }

}  // namespace


void DrawVolumeSlider(const SurfaceView& s, const UiButton& b, int32_t value) {
    DrawSlider(s, RectXYWH{b.x, b.y, b.w, b.h}, value, "Vol. min", "MAX");
}

void DrawSettingsPage(const SurfaceView& v) {
    FillRect(v, 255, 7, 450, 514, 7399);
    DrawRectOutline(v, 256, 8, 448, 512, 2538);
    DrawRectOutline(v, 257, 9, 446, 510, 2538);
    FillRect(v, 256, 491, 448, 2, 2538);
    const ClipRect& clip = ViewClip(v);
    DrawSpriteText(v, clip, 267, 503, gPresentedBy, 4, 0, 0);
    char version[32];
    std::snprintf(version, sizeof version, "Ver %s", GetVersionString());
    // The digit style and offset are globals read by the sprite text. They are set for the version
    // line and then changed for the heading and what follows, so these calls must keep their
    // order.
    gSpriteDigitStyle = 0;
    gSpriteDigitDy = -3;
    DrawSpriteText(v, clip, 693, 503, version, 4, 2, 0);
    gSpriteDigitStyle = 2;
    gSpriteDigitDy = -7;
    DrawSpriteText(v, clip, 480, 20, "- System Settings -", 4, 1, 0);
    char buffer[64];
    for (int32_t i = 0; i <= kSettingsWebsite; ++i) {
        // The buffer is reused on each turn, which works because every caption is drawn at once.
        DrawSettingsButton(v, gSettingsButtons[i], ButtonText(i, buffer, sizeof buffer), 1, 0);
        if (i == kSettingsMusic) DrawVolumeSlider(v, gSettingsButtons[kSettingsMusicSlider], gOptionsEdit.musicVolume);
        if (i == kSettingsSound) DrawVolumeSlider(v, gSettingsButtons[kSettingsSoundSlider], gOptionsEdit.soundVolume);
    }
    const UiButton& slot = gSettingsButtons[kSettingsSaveSlot];
    DrawTextInColor(v, slot.x + slot.w + 10, slot.y + 8, "（1～3）", -1, 0, 16, 0, 0);
}

// Puts the buttons in their starting states and fixes the options that cannot be chosen. It must
// run after gOptionsEdit has been filled, because it changes that record.
void ResetSettingsPage(int32_t startup) {
    SelectButtonSet(-1);
    gButtonFocus = gButtonHover = -1;
    gButtonPress = 0;
    for (UiButton& b : gSettingsButtons) b.state = kButtonNormal;
    // Language and auto save cannot be changed on the page: HandleSettingsButton ignores disabled
    // buttons, and the two values are set at the end of this method.
    gSettingsButtons[kSettingsLanguage].state = kButtonDisabled;
    gSettingsButtons[kSettingsAutoSave].state = kButtonDisabled;
    if (!startup) {
        gSettingsButtons[kSettingsFullScreen].state = kButtonDisabled;
        gSettingsButtons[kSettingsWindow].state = kButtonDisabled;
    }
    SetField(&gOptionsEdit.flags, kOptionLanguageMask, kOptionLanguageShift, 1);
    gOptionsEdit.flags |= kOptionAutoSave;
}

// Changes the edited record for one button and returns 1 only for OK, which asks the page to
// close. The slider indices fall to the default case and change nothing.
int32_t ApplySettingsButton(int32_t index) {
    OptionsRecord& o = gOptionsEdit;
    switch (index) {
        case kSettingsOk: return 1;
        case kSettingsDefault:
            o.musicVolume = kDefaultMusicVolume;
            o.soundVolume = kDefaultSoundVolume;
            o.flags |= kOptionMusicOn | kOptionSoundOn | kOptionAutoSave;
            SetField(&o.flags, kOptionScaleMask, kOptionScaleShift, 1);
            // In the game this button is disabled, so Default leaves the full-screen choice as it
            // is.
            if (gSettingsButtons[kSettingsFullScreen].state != kButtonDisabled) o.flags &= ~kOptionFullScreen;
            break;
        case kSettingsLanguage:
            SetField(&o.flags, kOptionLanguageMask, kOptionLanguageShift, LanguageOf(o) == 0 ? 1 : 0);
            break;
        case kSettingsMusic: o.flags ^= kOptionMusicOn; break;
        case kSettingsSound: o.flags ^= kOptionSoundOn; break;
        case kSettingsAutoSave: o.flags ^= kOptionAutoSave; break;
        case kSettingsFullScreen: o.flags ^= kOptionFullScreen; break;
        case kSettingsWindow:
            // Cycles 1, 2, 3 and back to 1; a stored 0 moves to 1.
            SetField(&o.flags, kOptionScaleMask, kOptionScaleShift, Scale(o) == 3 ? 1 : Scale(o) + 1);
            break;
        case kSettingsSaveSlot:
            SetField(&o.flags, kOptionSaveSlotMask, kOptionSaveSlotShift, Slot(o) == 2 ? 0 : Slot(o) + 1);
            break;
        case kSettingsWebsite: OpenWebsite(); break;
        default: break;
    }
    return 0;
}

// Joins the mouse and key input of one frame. pressed is a button index plus 1, so 0 means that no
// key chose a button; a finished mouse press takes precedence over it.
int32_t HandleSettingsButton(const SurfaceView& surface, int32_t pressed) {
    const int32_t h = UpdateButtons(surface, gSettingsButtons, kSettingsButtonCount, gHeldKeys & kKeyLeft);
    // Moves the key cursor to the button under the mouse, so that both inputs continue from the
    // same row.
    if (h != -1 && gSettingsGrid) gSettingsGrid->cursor = h;
    int32_t index = -1;
    if (gButtonPress == 4)
        index = gButtonFocus;
    else if (pressed >= 1 && pressed <= kSettingsButtonCount)
        index = pressed - 1;
    if (index < 0) {
        if ((gHeldKeys & kKeyLeft) &&
            (gButtonFocus == kSettingsMusicSlider || gButtonFocus == kSettingsSoundSlider)) {
            // The offset from the slider's left edge is the volume: with the slider at x = 550, a
            // mouse at 600 gives 50. SetVolume limits positions outside it.
            SetVolume(gButtonFocus, gMouseX - gSettingsButtons[gButtonFocus].x);
            RedrawPage();
            ClearTapEffects();
        }
        return 0;
    }
    ClearButtonFocus(gSettingsButtons);
    if (gSettingsButtons[index].state == kButtonDisabled) return 0;
    const int32_t result = ApplySettingsButton(index);
    // OK leaves before the redraw, since the page is about to close.
    if (result == 1) return 1;
    RedrawPage();
    ResetInput();
    return 0;
}

// Runs one frame and returns 1 after OK, otherwise 0. Input is read first and the mouse pointer is
// drawn after the page and the grid cursor, so it lies on top of them.
int32_t RunSettingsFrame(int32_t) {
    UpdateInput();
    ++gFrameCounter;
    if (gSettingsStepDelay > 0) --gSettingsStepDelay;
    UpdateBlinkCounters();
    gScreenFlags &= ~1u;
    // Starting from the saved page removes the cursor and hover marks of the previous frame.
    gScreenCopy.CopyTo(gScreenView);
    int32_t pressed = 0;
    if (gHeldKeys & (kKeyEsc | kKeyRight)) {
        if (gSettingsGrid->cursor != -1) {
            // Esc or the right button only moves the cursor to OK; it does not close the page or
            // drop the changes.
            gSettingsGrid->cursor = kSettingsOk;
        } else {
            gSettingsGrid->StartFocus();
            ResetInput();
        }
    } else if (gHeldKeys & (kKeySpace | kKeyEnter)) {
        if (gSettingsGrid->cursor != -1) {
            pressed = gSettingsGrid->cursor + 1;
        } else {
            gSettingsGrid->StartFocus();
            ResetInput();
        }
    } else {
        gSettingsGrid->Navigate();
        if (gSettingsGrid->cursor != -1 && (gRepeatDirs & (kDir4 | kDir6))) {
            if (StepFocusedRow((gRepeatDirs & kDir4) ? -1 : 1)) return 0;
        }
    }
    gSettingsGrid->DrawCursor(gScreenView, gBlinkCounters.alpha);
    const int32_t r = HandleSettingsButton(gScreenView, pressed);
    DrawMouseCursor();
    HandleGlobalHotKeys();
    return r;
}

// Returns 0 once the options are applied and written, or -1 when a step asks to quit. Options are
// written only after the frame loop has ended normally.
int32_t RunSystemSettings(int32_t startup) {
    const uint32_t pointerHidden = gScreenFlags & 1u;
    gScreenFlags &= ~1u;
    gSettingsStepDelay = 0;
    const ButtonHoverFn keptHover = gButtonHoverHook;
    gButtonHoverHook = IgnoreButtonHover;
    if (startup) {
        ReadOptions();
        PlayNamedSe(1);
        if (SetupUiResources(1) == -1) {
            RestoreHover(keptHover);
            return -1;
        }
    } else {
        PlaySe(43, 0);
        if (ShowFrame(1) == -1) {
            RestoreHover(keptHover);
            return -1;
        }
    }
    // Taken after ReadOptions at start-up, and kept so that the code for the game can tell which
    // sound settings really changed.
    const OptionsRecord before = gOptions;
    gOptionsEdit = gOptions;
    ResetSettingsPage(startup);
    ResetInput();
    ClearTapEffects();
    CMenuGrid grid;
    if (grid.Allocate(1, kSettingsButtonCount) == -1) {
        RestoreHover(keptHover);
        return -1;
    }
    grid.SetRun(0, 0, gSettingsButtons, kSettingsButtonCount);
    gSettingsGrid = &grid;
    // Clears the global pointer on every return from here on, because the grid it points to ends
    // with this call.
    struct GridGuard {
        ~GridGuard() { gSettingsGrid = nullptr; }
    } guard;

    // The page is drawn over a copy of the current screen, so whatever lies outside its frame
    // stays visible.
    gScreenCopy.CopyFrom(gScreenView);
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    DrawSettingsPage(copy);
    if (Dissolve3x3(gScreenView, copy, 16) == -1) return -1;
    ResetInput();
    // These bits are switched off while the page runs; only those that were set come back
    // afterwards.
    const uint32_t keptScreen = gScreenFlags & 0x38u;
    gScreenFlags &= ~0x38u;
    if (RunFrameLoop(33, RunSettingsFrame, 0) == -1) return -1;
    gScreenFlags |= keptScreen;
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    if (ShowFrame(1) == -1) return -1;
    ResetInput();
    gScreenFlags |= pointerHidden;
    SetMessageLanguage(int32_t(LanguageOf(gOptionsEdit)));
    const bool full = (gOptionsEdit.flags & kOptionFullScreen) != 0;
    const uint32_t scale = Scale(gOptionsEdit) ? Scale(gOptionsEdit) : 1;
    gMainWindow.frame.scale = full ? 1.0f : float(scale);

    if (startup) {
        ResetInput();
        gOptions = gOptionsEdit;
        gOptions.launchCount = int32_t(gOptions.launchCount) + 1 < 0 ? 0 : gOptions.launchCount + 1;
        WriteOptions();
        // The volumes are set before LoadSeBank, the same order as the in-game path, which reloads
        // the bank after changing gSeVolume.
        gBgmVolume = gOptions.musicVolume;
        gSeVolume = gOptions.soundVolume;
        if (!(gOptions.flags & kOptionMusicOn)) gBgmEnabled = 0;
        if (!(gOptions.flags & kOptionSoundOn)) gSoundFlags &= uint16_t(~kSoundOutputEnabled);
        // A failed load is reported, but start-up goes on.
        if (LoadSeBank() != 0) ErrorBox("There is no WAV files");
        if (full)
            SetDisplayMode(true, 1);
        else
            ResizeClientArea(int32_t(scale * 960), int32_t(scale * 540));
        PlaySe(3, 0);
        ResetInput();
        RestoreHover(keptHover);
        return 0;
    }

    // In game: sound and music follow the page at once.
    if (gOptionsEdit.flags & kOptionSoundOn)
        gSoundFlags |= kSoundOutputEnabled;
    else
        gSoundFlags &= uint16_t(~kSoundOutputEnabled);
    if (gOptionsEdit.flags & kOptionSoundOn) {
        // The bank is reloaded only for a new volume, so an unchanged setting costs no reload or
        // wait.
        if (gOptionsEdit.soundVolume != before.soundVolume) {
            gSeVolume = gOptionsEdit.soundVolume;
            LoadSeBank();
            if (WaitMs(50) == -1) return -1;
        }
        PlaySe(3, 0);
        if (WaitMs(100) == -1) return -1;
    }
    // A new music volume stops the music here, and it is started again below if music is on.
    const bool volumeChanged = gOptionsEdit.musicVolume != before.musicVolume;
    if (volumeChanged) {
        gBgmVolume = gOptionsEdit.musicVolume;
        if (StopBgm() == -1) return -1;
    }
    if (!(gOptionsEdit.flags & kOptionMusicOn)) {
        if (StopBgm() == -1) return -1;
        gBgmEnabled = 0;
    } else {
        const bool wasOff = !(before.flags & kOptionMusicOn);
        gBgmEnabled = 1;
        // Music that was already on at the same volume plays on without a restart.
        if (wasOff || volumeChanged) {
            if (PlayBgm(gBgmIndex) == -1) return -1;
            if (WaitMs(100) == -1) return -1;
        }
    }
    const uint32_t launches = gOptions.launchCount;
    gOptions = gOptionsEdit;
    // Keeps the count of the options in force; only the start-up path above raises it.
    gOptions.launchCount = launches;
    WriteOptions();
    // The screen was filled with black when the page closed, so the game's own screen must be
    // drawn again.
    DrawModeScreen(gScreenView, gGameMode, 1);
    ResetInput();
    RestoreHover(keptHover);
    return 0;
}
