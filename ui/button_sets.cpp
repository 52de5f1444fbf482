// The button sets of the in-game screens.
#include "ui/button_sets.h"

#include "dungeon/dungeon_core.h"
#include "engine/input.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "shell/shell.h"
#include "ui/menu_grid.h"

namespace {

constexpr UiButton Button(int32_t x, int32_t y, int32_t w, int32_t h) {
    return UiButton{x, y, w, h, DrawSetButton, kButtonNormal, 0};
}

// Buttons 2-16 along the bottom row, 17 and 18 at its right end, 19-32 in the
// row above (two groups), 33 and 34 for the Human Settings editor only.
constexpr UiButton ToolbarButton(int32_t n) {
    if (n == 0) return Button(850, 16, 78, 44);
    if (n == 1) return Button(485, 14, 48, 48);
    if (n <= 16) return Button(50 + 50 * (n - 2), 456, 50, 50);
    if (n == 17) return Button(808, 456, 50, 50);
    if (n == 18) return Button(858, 456, 50, 50);
    if (n <= 27) return Button(50 + 50 * (n - 19), 406, 50, 50);
    if (n <= 32) return Button(508 + 50 * (n - 28), 406, 50, 50);
    if (n == 33) return Button(758, 456, 50, 50);
    return Button(808, 456, 50, 50);
}

UiButton gToolbarButtons[kToolbarButtonCount] = {
    ToolbarButton(0),  ToolbarButton(1),  ToolbarButton(2),  ToolbarButton(3),  ToolbarButton(4),
    ToolbarButton(5),  ToolbarButton(6),  ToolbarButton(7),  ToolbarButton(8),  ToolbarButton(9),
    ToolbarButton(10), ToolbarButton(11), ToolbarButton(12), ToolbarButton(13), ToolbarButton(14),
    ToolbarButton(15), ToolbarButton(16), ToolbarButton(17), ToolbarButton(18), ToolbarButton(19),
    ToolbarButton(20), ToolbarButton(21), ToolbarButton(22), ToolbarButton(23), ToolbarButton(24),
    ToolbarButton(25), ToolbarButton(26), ToolbarButton(27), ToolbarButton(28), ToolbarButton(29),
    ToolbarButton(30), ToolbarButton(31), ToolbarButton(32), ToolbarButton(33), ToolbarButton(34),
};

UiButton gSelectionButtons[kSelectionButtonCount] = {
    Button(350, 161, 290, 31), Button(350, 192, 290, 31), Button(350, 223, 290, 31),
    Button(395, 321, 171, 32), Button(395, 369, 171, 32),
};

// Positions are set by SetupItemButtons.
UiButton gItemButtons[kItemButtonCount] = {
#define MORVANE_ITEM Button(0, 0, 340, 26)
    MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM,
    MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM,
    MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM,
    MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM, MORVANE_ITEM,
#undef MORVANE_ITEM
};

}  // namespace

const ButtonSet gButtonSets[3] = {
    {gToolbarButtons, kToolbarButtonCount},
    {gSelectionButtons, kSelectionButtonCount},
    {gItemButtons, kItemButtonCount},
};
int32_t gCurrentButtonSet = 0;

UiButton* GetButtonSet(int32_t index) {
    if (index < 0 || index > 2) return nullptr;
    return gButtonSets[index].buttons;
}

// The focus may have been left by a screen's own, longer array; an index past
// the set names none of its records, so only the focus is dropped then.
static void ClearSetFocus(int32_t index) {
    UiButton* buttons = GetButtonSet(index);
    if (!buttons) return;
    if (gButtonFocus >= gButtonSets[index].count) {
        gButtonHover = -1;
        gButtonFocus = -1;
        gButtonPress = 0;
        return;
    }
    ClearButtonFocus(buttons);
}

void SelectButtonSet(int32_t index) {
    if (index == -1) {
        ClearSetFocus(gCurrentButtonSet);
        return;
    }
    if (index != gCurrentButtonSet) ClearSetFocus(gCurrentButtonSet);
    gCurrentButtonSet = index;
    ClearSetFocus(index);
}

int32_t UpdateButtonSet(const SurfaceView& surface, int32_t index) {
    gCurrentButtonSet = index;
    UiButton* buttons = GetButtonSet(index);
    if (!buttons) return -1;
    return UpdateButtons(surface, buttons, gButtonSets[index].count, gHeldKeys & kKeyLeft);
}

int32_t SetupToolbarButtons(int32_t mode) {
    UiButton* b = gToolbarButtons;
    SelectButtonSet(0);
    SetButtonsEnabled(b, 0, 34, kButtonNormal);
    SetButtonsEnabled(b, 33, 34, kButtonDisabled);
    const bool humanEditor = (gEditorFlags & kEditorHumanSettings) != 0;
    if (mode == 2) {
        if (humanEditor) {
            SetButtonsEnabled(b, 0, 34, kButtonDisabled);
            SetButtonsEnabled(b, 2, 15, kButtonNormal);
            b[18].state = kButtonNormal;
            b[33].state = kButtonNormal;
            b[34].state = kButtonNormal;
        } else if (!(gPlayKind & 1)) {
            SetButtonsEnabled(b, 19, 34, kButtonDisabled);
        }
        gMenuGrid.Clear();
        if (gMenuGrid.Allocate(17, 3) == -1) return -1;
        gMenuGrid.SetCell(0, 0, &b[1]);
        gMenuGrid.SetCell(1, 0, &b[0]);
        gMenuGrid.SetRun(0, 1, &b[19], 14);
        gMenuGrid.SetRun(0, 2, &b[2], 17);
        if (humanEditor) {
            gMenuGrid.SetCell(14, 2, &b[33]);
            gMenuGrid.SetCell(15, 2, &b[34]);
        }
        gMenuGrid.cursor = -1;
    } else if (mode == 3) {
        SetButtonsEnabled(b, 2, 34, kButtonDisabled);
        gMenuGrid.cursor = -1;
    }
    return 0;
}

int32_t SetupSelectionButtons() {
    UiButton* b = gSelectionButtons;
    SelectButtonSet(1);
    SetButtonsEnabled(b, 0, 4, kButtonNormal);
    if (gMenuGrid.Allocate(1, 5) == -1) return -1;
    gMenuGrid.SetRun(0, 0, b, 5);
    gMenuGrid.cursor = 0;
    b[4].state = kButtonDisabled;
    return 0;
}

int32_t SetupItemButtons() {
    UiButton* b = gItemButtons;
    SelectButtonSet(2);
    SetButtonsEnabled(b, 0, 27, kButtonNormal);
    if (gMenuGrid.Allocate(2, 14) == -1) return -1;
    gMenuGrid.SetRun(0, 0, b, 28);
    gMenuGrid.cursor = 0;
    for (int32_t i = 0; i < kItemButtonCount; ++i) {
        b[i].x = (i & 1) ? 502 : 118;
        b[i].y = 80 + 26 * (i / 2);
        if (!IsItemUnlocked(i)) b[i].state = kButtonDisabled;
    }
    return 0;
}

void ShadeDisabledButtons(const SurfaceView& surface, UiButton* buttons) {
    if (!buttons) return;
    for (int32_t i = 0; i < 28; ++i) {
        const UiButton& b = buttons[i];
        if (b.state == kButtonDisabled) RecolorRect(surface, b.x, b.y, b.w, b.h, gFadeTables[4]);
    }
}
