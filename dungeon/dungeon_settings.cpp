// The dungeon settings panel. Every way out but OK (Cancel, Esc, the right
// button outside the buttons) puts the values back as they were when the
// panel opened, so that nothing is left half-applied: OK alone saves the
// dungeon and loads the tile set of a changed type.
#include "dungeon/dungeon_settings.h"

#include <cstdio>

#include "dungeon/human_block.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/queen.h"
#include "engine/base/input_state.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/resources.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/settings_widgets.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

namespace {

// Runs the settings panel as its own frame loop over a darkened copy of the screen.
// RunDungeonSettings notes the current values, builds the button grid and hands each frame to
// DungeonSettingsFrame, which deals with the keyboard and then passes the mouse to
// DungeonSettingsInput. Edits go straight into the live globals, so leaving without OK means
// copying the noted values back. The panel is drawn into an off-screen picture only when something
// changes, and each frame copies that picture to the screen. Both input functions return 0 to stay
// open, 1 to close and -1 on failure.
constexpr UiButton PanelButton(int32_t x, int32_t y, int32_t w, int32_t h) {
    return UiButton{x, y, w, h, DrawSetButton, kButtonNormal, 0};
}

// Code below relies on the order: 0 is OK, 1 Cancel, 2 to 5 the value rows numbered as
// kSettingTime to kSettingType, and 6 to 8 the sliders of rows 2 to 4, so a slider's index minus 4
// is its row.
UiButton gSettingsButtons[kDungeonSettingsButtons] = {
    PanelButton(414, 354, 152, 42), PanelButton(600, 372, 100, 32), PanelButton(303, 162, 160, 32),
    PanelButton(303, 202, 160, 32), PanelButton(303, 242, 160, 32), PanelButton(320, 286, 320, 32),
    PanelButton(512, 168, 100, 18), PanelButton(512, 208, 90, 18),  PanelButton(512, 248, 100, 18),
};

struct SavedSettings {
    int32_t timeLimit;
    uint16_t zombies;
    uint16_t ghost;
    uint8_t type;
};
SavedSettings gSaved = {};
CMenuGrid* gGrid = nullptr;
CVH gPanelPicture;
CVH gPanelBackdrop;  // the darkened screen behind the panel
int32_t gClose = 0;  // 1 OK, 2 Cancel or another way out

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Has to follow each change of a value, because the frame function only copies gPanelPicture and
// would go on showing the old number.
void RedrawPanel() {
    SurfaceView v;
    gPanelPicture.GetView(v);
    gPanelBackdrop.BlitToView(v);
    DrawDungeonSettings(v);
}

// Returns 1 so that callers can pass it on as the result that closes the panel. OK does not come
// through here, as it keeps the edited values.
int32_t Finish(int32_t how) {
    gClose = how;
    if (how != 1) RestoreDungeonSettings();
    return 1;
}

}  // namespace

// Filled by position, so the order must stay that of the fields in SavedSettings.
void SaveDungeonSettings() { gSaved = {gHumanBlock.timeLimit, gZombieStock, gGhost, gDungeonType}; }

void RestoreDungeonSettings() {
    gHumanBlock.timeLimit = gSaved.timeLimit;
    gZombieStock = gSaved.zombies;
    gGhost = gSaved.ghost;
    gDungeonType = gSaved.type;
}

void StepDungeonSetting(int32_t row, int32_t direction, int32_t kind) {
    switch (row) {
        case kSettingTime: {
            // 20 ticks are one second, so a plain key moves 6 s while a click or Ctrl with a key
            // moves 1 s.
            const int32_t step = kind == 1 ? 120 : 20;
            gHumanBlock.timeLimit = Clamp(gHumanBlock.timeLimit + direction * step, 0, kTimeLimitMax);
            break;
        }
        // The sum is worked out as int, so stepping down from 0 gives -1 and clamps to 0 before
        // the cast to uint16_t could wrap it.
        case kSettingZombies: gZombieStock = uint16_t(Clamp(gZombieStock + direction, 0, kZombieStockMax)); break;
        case kSettingGhost: {
            // Here only Ctrl gives the fine step; a click moves 5 just as a plain key does.
            const int32_t step = kind == 2 ? 1 : 5;
            gGhost = uint16_t(Clamp(gGhost + direction * step, 0, kStartGhostMax));
            break;
        }
        case kSettingType: {
            int32_t t = gDungeonType + direction;
            // Adding 3 keeps the remainder from going negative: Ice (2) plus 1 gives 6 % 3 = 0,
            // Stone (0) minus 1 gives 2 % 3 = 2. For keys the clamp below stops at the ends
            // instead.
            if (kind == 0) t = (t + 3) % 3;
            gDungeonType = uint8_t(Clamp(t, 0, 2));
            break;
        }
        default: break;
    }
}

// The factors match the slider widths in gSettingsButtons: 100 pixels * 120 = 12000 ticks, 90 / 3
// = 30 zombies, 100 * 5 = 500 Ghost. Changing a width or a maximum means changing the factor here
// and in DrawDungeonSettings.
void SetDungeonSettingFromSlider(int32_t row, int32_t offset) {
    if (row == kSettingTime) gHumanBlock.timeLimit = Clamp(offset * 120, 0, kTimeLimitMax);
    if (row == kSettingZombies) gZombieStock = uint16_t(Clamp(offset / 3, 0, kZombieStockMax));
    if (row == kSettingGhost) gGhost = uint16_t(Clamp(offset * 5, 0, kStartGhostMax));
}

void InitDungeonSettingsButtons() {
    SelectButtonSet(-1);
    ClearButtonFocus(gSettingsButtons);
    gSettingsButtons[0].y = 354;
    gSettingsButtons[1].y = 372;
}

void DrawDungeonSettings(const SurfaceView& s) {
    const ClipRect& clip = ViewClip(s);
    FillRect(s, 255, 114, 450, 300, 0x1CE7);
    DrawRectOutline(s, 256, 115, 448, 298, 0x09EA);
    DrawRectOutline(s, 257, 116, 446, 296, 0x09EA);
    DrawSpriteText(s, clip, 480, 127, "- Dungeon Settings -", 4, 1, 0);
    static const char* const kTypes[3] = {"Stone", "Fire", "Ice"};
    char text[64];
    DrawSettingsButton(s, gSettingsButtons[0], "- $0OK$- -", 1, 0);
    DrawSettingsButton(s, gSettingsButtons[1], "Cancel", 1, 0);
    std::snprintf(text, sizeof text, "Time %d s", int(gHumanBlock.timeLimit / 20));
    DrawSettingsButton(s, gSettingsButtons[2], text, 0, 0);
    std::snprintf(text, sizeof text, "Zombie %d", int(gZombieStock));
    DrawSettingsButton(s, gSettingsButtons[3], text, 0, 0);
    std::snprintf(text, sizeof text, "Ghost %d", int(gGhost));
    DrawSettingsButton(s, gSettingsButtons[4], text, 0, 0);
    // The remainder keeps the index inside kTypes whatever the byte holds.
    std::snprintf(text, sizeof text, "Dungeon Type : %s", kTypes[gDungeonType % 3]);
    DrawSettingsButton(s, gSettingsButtons[5], text, 0, 0);
    const UiButton& t = gSettingsButtons[6];
    // The inverse of SetDungeonSettingFromSlider: 6000 ticks give 50, and an offset of 50 gives
    // 6000 ticks again.
    DrawSlider(s, RectXYWH{t.x, t.y, t.w, t.h}, gHumanBlock.timeLimit / 120, "min", "MAX");
    const UiButton& z = gSettingsButtons[7];
    DrawSlider(s, RectXYWH{z.x, z.y, z.w, z.h}, gZombieStock * 3, "min", "MAX");
    const UiButton& g = gSettingsButtons[8];
    DrawSlider(s, RectXYWH{g.x, g.y, g.w, g.h}, gGhost / 5, "min", "MAX");
}

// pressed is a button index plus 1, sent for Space or Enter; 0 means that only the mouse is to be
// looked at.
int32_t DungeonSettingsInput(int32_t pressed) {
    const int32_t hovered =
        UpdateButtons(gScreenView, gSettingsButtons, kDungeonSettingsButtons, gHeldKeys & kKeyLeft);
    // The focus follows the pointer only while it moves, so a resting mouse does not pull it away
    // from the arrow keys. Sliders are left out because the grid holds buttons 0 to 5 only.
    if (hovered >= 0 && hovered <= 5 && gMouseMoved && gGrid) gGrid->cursor = hovered;
    int32_t b = -1;
    if (pressed >= 1 && pressed <= 9) b = pressed - 1;
    else if (gButtonPress == kButtonClicked && gButtonFocus >= 0 && gButtonFocus <= 5) b = gButtonFocus;
    if (b >= 0) {
        ClearButtonFocus(gSettingsButtons);
        if (b == 0) {
            PlaySe(0, 0);
            gClose = 1;
            if (AutoSave(0) == -1) return -1;
            // Sheets are asked for by type plus 1: Stone 1, Fire 2, Ice 3.
            return LoadDungeonTileSheet(gDungeonType + 1) == -1 ? -1 : 1;
        }
        if (b == 1) {
            PlaySe(1, 0);
            return Finish(2);
        }
        if (b <= 5) {
            PlaySe(3, 0);
            // Space and Enter arrive here too and so step like a click, with the type wrapping
            // round.
            StepDungeonSetting(b, 1, 0);
        }
        RedrawPanel();
        ResetInput();
        return 0;
    }
    if ((gHeldKeys & kKeyRight) && hovered < 0) {
        PlaySe(5, 0);
        return Finish(2);
    }
    // The input is not reset here, so holding the button and moving along the slider keeps
    // changing the value frame after frame.
    if ((gHeldKeys & kKeyLeft) && hovered >= 6) {
        SetDungeonSettingFromSlider(hovered - 4, gMouseX - gSettingsButtons[hovered].x);
        RedrawPanel();
        return 0;
    }
    const UiButton* f = gGrid ? gGrid->GetCurrent() : nullptr;
    const int32_t focused = f ? int32_t(f - gSettingsButtons) : -1;
    // Reached only with the pointer over some button, since a right press elsewhere has closed the
    // panel above. It lowers the focused row by one click step.
    if ((gHeldKeys & kKeyRight) && focused >= 2 && focused <= 5) {
        StepDungeonSetting(focused, -1, 0);
        RedrawPanel();
        // Waiting for the release makes one press one step, however long it is held.
        if (WaitForKeyRelease(kKeyRight) == -1) return -1;
        PlaySe(3, 0);
        ResetInput();
    }
    return 0;
}

int32_t DungeonSettingsFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    gScreenFlags &= ~1u;
    // The full copy also wipes the focus cursor and the tip that the last frame drew on the
    // screen.
    gPanelPicture.CopyTo(gScreenView);
    if (gHeldKeys & kKeyEsc) {
        PlaySe(5, 0);
        return Finish(2);
    }
    if (!(gHeldKeys & (kKeySpace | kKeyEnter))) {
        gGrid->Navigate();
        const UiButton* f = gGrid->GetCurrent();
        const int32_t focused = f ? int32_t(f - gSettingsButtons) : -1;
        const int32_t d = (gRepeatDirs & kDir4) ? -1 : (gRepeatDirs & kDir6) ? 1 : 0;
        if (d != 0 && focused >= 2 && focused <= 5) {
            StepDungeonSetting(focused, d, (gHeldKeys & kKeyCtrl) ? 2 : 1);
            RedrawPanel();
            ResetInput();
        }
    } else if (gGrid->cursor < 0) {
        // With nothing focused, as when the panel opens, the first Space or Enter only sets the
        // focus and presses no button.
        gGrid->StartFocus();
        ResetInput();
    } else if (const UiButton* f = gGrid->GetCurrent()) {
        const int32_t r = DungeonSettingsInput(int32_t(f - gSettingsButtons) + 1);
        if (r != 0) return r;
    }
    gGrid->DrawCursor(gScreenView, -1.0f);
    const int32_t r = DungeonSettingsInput(0);
    if (r != 0) return r;
    // Fetched again because the mouse pass above may have moved the focus.
    const UiButton* f = gGrid->GetCurrent();
    const int32_t row = f ? int32_t(f - gSettingsButtons) : -1;
    if (row >= 2 && row <= 5) {
        const char* tip = gMsgDungeonSettingsTips[row - 2];
        if (tip != nullptr && tip[0] != 0) {
            int32_t lines = 0;
            const int32_t w = gFonts[0].MeasureTextBlock(tip, &lines);
            // The box leaves 12 pixels left of and above the text. For row 2 it starts at y 198,
            // just under the button that ends at 194.
            FillRect(gScreenView, 274, 40 * row + 118, w + 24, 20 * lines + 22, 0x5362);
            DrawTextInColor(gScreenView, 286, 40 * row + 130, tip, -1, 0, 20, 0, 0);
        }
    }
    return 0;
}

int32_t RunDungeonSettings() {
    SaveDungeonSettings();
    const uint32_t keptCursor = gScreenFlags & 1u;
    CMenuGrid grid;
    gGrid = &grid;
    if (gPanelPicture.pixels == nullptr && gPanelPicture.Create(960, 540) == -1) return -1;
    if (gPanelBackdrop.pixels == nullptr && gPanelBackdrop.Create(960, 540) == -1) return -1;
    PlaySe(2, 0);
    RecolorRect(gScreenView, 0, 0, gScreenView.pitch, gScreenView.height, gFadeTables[4]);
    int32_t result = 0;
    if (ShowFrame(1) == -1 || WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyLeft | kKeyRight) == -1) result = -1;
    if (result == 0) {
        gScreenFlags &= ~1u;
        PlaySe(22, 0);
        InitDungeonSettingsButtons();
        ResetInput();
        ClearTapEffects();
        if (grid.Allocate(1, 9) == -1) result = -1;
    }
    if (result == 0) {
        // Only the first six buttons get keyboard focus; the sliders are reached by mouse alone.
        grid.SetRun(0, 0, gSettingsButtons, 6);
        grid.cursor = -1;
        // Must come after the screen is darkened and before RedrawPanel, which lays this backdrop
        // under the panel.
        gPanelBackdrop.CopyFrom(gScreenView);
        RedrawPanel();
        SurfaceView picture;
        gPanelPicture.GetView(picture);
        if (Dissolve3x3(gScreenView, picture, 16) == -1) result = -1;
    }
    if (result == 0) {
        ResetInput();
        gClose = 0;
        // These flag bits are off while the panel runs and are put back afterwards, also when the
        // loop fails.
        const uint32_t keptFlags = gScreenFlags & 0x38u;
        gScreenFlags &= ~0x38u;
        if (RunFrameLoop(33, DungeonSettingsFrame, 0) == -1) result = -1;
        gScreenFlags |= keptFlags;
    }
    gGrid = nullptr;
    if (result == -1) return -1;
    FillRect(gScreenView, 0, 0, gScreenView.pitch, gScreenView.height, 0);
    if (ShowFrame(1) == -1) return -1;
    ResetInput();
    gScreenFlags = (gScreenFlags & ~1u) | keptCursor;
    return 0;
}
