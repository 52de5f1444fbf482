// The button sets of the in-game screens.
#include "ui/button_sets.h"

#include <array>

#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "ui/menu_grid.h"

namespace {

// Being constexpr, it lets the start tables below be built at compile time. Every button begins
// enabled with the DrawSetButton highlight.
constexpr UiButton Button(int32_t x, int32_t y, int32_t w, int32_t h) {
    return UiButton{x, y, w, h, DrawSetButton, kButtonNormal, 0};
}

// Buttons 2-16 along the bottom row, 17 and 18 at its right end, 19-32 in the
// row above (two groups), 33 and 34 for the Human Settings editor only.
constexpr UiButton ToolbarButton(int32_t n) {
    if (n == 0) return Button(850, 16, 78, 44);
    if (n == 1) return Button(485, 14, 48, 48);
    // Buttons 50 wide that touch: 2 is at x = 50 and 16 at x = 750.
    if (n <= 16) return Button(50 + 50 * (n - 2), 456, 50, 50);
    if (n == 17) return Button(808, 456, 50, 50);
    if (n == 18) return Button(858, 456, 50, 50);
    if (n <= 27) return Button(50 + 50 * (n - 19), 406, 50, 50);
    // The second group starts at 508, 8 pixels after button 27 ends at 500.
    if (n <= 32) return Button(508 + 50 * (n - 28), 406, 50, 50);
    // Button 33 overlaps button 16, and 34 has the same rectangle as 17. The two pairs must not be
    // enabled together; SetupToolbarButtons sees to that.
    if (n == 33) return Button(758, 456, 50, 50);
    return Button(808, 456, 50, 50);
}

constexpr std::array<UiButton, kToolbarButtonCount> ToolbarStart() {
    std::array<UiButton, kToolbarButtonCount> a{};
    for (int32_t n = 0; n < kToolbarButtonCount; ++n) a[size_t(n)] = ToolbarButton(n);
    return a;
}

// Positions of the item buttons are set by SetupItemButtons.
constexpr std::array<UiButton, kItemButtonCount> ItemStart() {
    std::array<UiButton, kItemButtonCount> a{};
    for (UiButton& b : a) b = Button(0, 0, 340, 26);
    return a;
}

// The arrays as the program starts; ResetButtonSets puts them back.
constexpr std::array<UiButton, kToolbarButtonCount> kToolbarStart = ToolbarStart();
constexpr std::array<UiButton, kSelectionButtonCount> kSelectionStart = {
    Button(350, 161, 290, 31), Button(350, 192, 290, 31), Button(350, 223, 290, 31),
    Button(395, 321, 171, 32), Button(395, 369, 171, 32),
};
constexpr std::array<UiButton, kItemButtonCount> kItemStart = ItemStart();

// Working copies, since states change during play and SetupItemButtons writes positions; the
// constants above stay as the source for a reset.
std::array<UiButton, kToolbarButtonCount> gToolbarButtons = kToolbarStart;
std::array<UiButton, kSelectionButtonCount> gSelectionButtons = kSelectionStart;
std::array<UiButton, kItemButtonCount> gItemButtons = kItemStart;

}  // namespace

// The entries point into the working arrays. ResetButtonSets copies new contents into those
// arrays, so these pointers stay valid.
const ButtonSet gButtonSets[3] = {
    {gToolbarButtons.data(), kToolbarButtonCount},
    {gSelectionButtons.data(), kSelectionButtonCount},
    {gItemButtons.data(), kItemButtonCount},
};
int32_t gCurrentButtonSet = 0;
int (*gItemUnlockedHook)(int32_t id) = nullptr;

// The focus, hover and press of ui/button.cpp are not part of this reset.
void ResetButtonSets() {
    gToolbarButtons = kToolbarStart;
    gSelectionButtons = kSelectionStart;
    gItemButtons = kItemStart;
    gCurrentButtonSet = 0;
    gItemUnlockedHook = nullptr;
}

static int ItemUnlocked(int32_t id) { return gItemUnlockedHook ? gItemUnlockedHook(id) : 1; }

UiButton* GetButtonSet(int32_t index) {
    if (index < 0 || index > 2) return nullptr;
    return gButtonSets[index].buttons;
}

// The focus may have been left by a screen's own, longer array; an index past
// the set names none of its records, so only the focus is dropped then.
static void ClearSetFocus(int32_t index) {
    UiButton* buttons = GetButtonSet(index);
    if (!buttons) return;
    // This test has to come before ClearButtonFocus, which uses the focus as an index without
    // knowing the set's length.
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
    // The old set goes first, while the focus still refers to its records. That leaves the focus
    // at -1, so the call for the new set then finds nothing to put back; it does its work when the
    // index is unchanged.
    if (index != gCurrentButtonSet) ClearSetFocus(gCurrentButtonSet);
    gCurrentButtonSet = index;
    ClearSetFocus(index);
}

// The focus is kept between frames, as hover and press depend on it. When changing to another set
// call SelectButtonSet first, or an old index would be taken as one of this set.
int32_t UpdateButtonSet(const SurfaceView& surface, int32_t index) {
    gCurrentButtonSet = index;
    UiButton* buttons = GetButtonSet(index);
    if (!buttons) return -1;
    return UpdateButtons(surface, buttons, gButtonSets[index].count, gHeldKeys & kKeyLeft);
}

int32_t SetupToolbarButtons(int32_t mode) {
    UiButton* b = gToolbarButtons.data();
    // Comes before the states are written, because dropping the focus can set the focused record
    // to normal.
    SelectButtonSet(0);
    SetButtonsEnabled(b, 0, 34, kButtonNormal);
    // The common start for each mode is 0 to 32 enabled and the two editor buttons disabled; the
    // branches below change it from there.
    SetButtonsEnabled(b, 33, 34, kButtonDisabled);
    const bool humanEditor = (gEditorFlags & kEditorHumanSettings) != 0;
    if (mode == 2) {
        if (humanEditor) {
            // Everything goes off first, then 2 to 15, 18, 33 and 34 come back. Buttons 16 and 17
            // stay disabled because 33 and 34 lie over them.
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
        // Records 2 to 18 fill the 17 columns of the bottom row, so record n is in column n - 2.
        gMenuGrid.SetRun(0, 2, &b[2], 17);
        if (humanEditor) {
            // Columns 14 and 15 hold the disabled records 16 and 17 after the run above, and the
            // editor buttons replace them. These calls must therefore follow the run.
            gMenuGrid.SetCell(14, 2, &b[33]);
            gMenuGrid.SetCell(15, 2, &b[34]);
        }
        gMenuGrid.cursor = -1;
    } else if (mode == 3) {
        // Only buttons 0 and 1 stay enabled. The grid is not laid out again here; just its cursor
        // is reset.
        SetButtonsEnabled(b, 2, 34, kButtonDisabled);
        gMenuGrid.cursor = -1;
    }
    return 0;
}

int32_t SetupSelectionButtons() {
    UiButton* b = gSelectionButtons.data();
    SelectButtonSet(1);
    SetButtonsEnabled(b, 0, 4, kButtonNormal);
    if (gMenuGrid.Allocate(1, 5) == -1) return -1;
    gMenuGrid.SetRun(0, 0, b, 5);
    gMenuGrid.cursor = 0;
    // The fifth button has its cell in the grid like the others but starts disabled, so enabling
    // it later needs no new layout.
    b[4].state = kButtonDisabled;
    return 0;
}

// All items are enabled first, since the loop below only disables. The 28 buttons fill the grid of
// 2 columns and 14 rows exactly.
int32_t SetupItemButtons() {
    UiButton* b = gItemButtons.data();
    SelectButtonSet(2);
    SetButtonsEnabled(b, 0, 27, kButtonNormal);
    if (gMenuGrid.Allocate(2, 14) == -1) return -1;
    gMenuGrid.SetRun(0, 0, b, 28);
    gMenuGrid.cursor = 0;
    for (int32_t i = 0; i < kItemButtonCount; ++i) {
        // Even items go to the left column and odd ones to the right, with rows 26 apart, the
        // height of a button. Item 5 is at x = 502, y = 80 + 26 * 2 = 132.
        b[i].x = (i & 1) ? 502 : 118;
        b[i].y = 80 + 26 * (i / 2);
        // The button's index serves as the item id given to the hook.
        if (!ItemUnlocked(i)) b[i].state = kButtonDisabled;
    }
    return 0;
}

// Made for arrays of at least 28 records such as the item list; the selection set with its 5 is
// too short. It recolours what is already on the surface, so call it after the items are drawn.
void ShadeDisabledButtons(const SurfaceView& surface, UiButton* buttons) {
    if (!buttons) return;
    for (int32_t i = 0; i < 28; ++i) {
        const UiButton& b = buttons[i];
        if (b.state == kButtonDisabled) RecolorRect(surface, b.x, b.y, b.w, b.h, gFadeTables[4]);
    }
}
