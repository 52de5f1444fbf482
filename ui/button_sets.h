// The three static button arrays of the in-game screens: the toolbar of the
// build phase and battle (set 0), the dungeon selection screen (set 1) and the
// item list (set 2), and the set-ups that enable them and lay the shared focus
// grid over them.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "ui/button.h"

enum : int32_t {
    kToolbarButtonCount = 35,
    kSelectionButtonCount = 5,
    kItemButtonCount = 28,
};

struct ButtonSet {
    UiButton* buttons;
    int32_t count;
};
extern const ButtonSet gButtonSets[3];
extern int32_t gCurrentButtonSet;  // the set selected last

// Dungeon play's IsItemUnlocked (1 when the item may be chosen), filled in by
// dungeon play (InstallGameHooks); without it every item may be chosen.
extern int (*gItemUnlockedHook)(int32_t id);
// The arrays, the selection and the hook as the program starts.
void ResetButtonSets();

// -1 drops the focus of the current set and keeps it selected; another index
// drops the focus of the current set when it changes, then of the new one.
void SelectButtonSet(int32_t index);
// The set's array; none for an index outside 0..2.
UiButton* GetButtonSet(int32_t index);
// Selects the set without dropping any focus and updates it; index or -1.
int32_t UpdateButtonSet(const SurfaceView& surface, int32_t index);

// Game mode 2 (build phase) or 3 (battle): 0, or -1 when the grid cannot be allocated.
int32_t SetupToolbarButtons(int32_t mode);
int32_t SetupSelectionButtons();
int32_t SetupItemButtons();
// Darkens (fade table 4) each of the first 28 records that is disabled.
void ShadeDisabledButtons(const SurfaceView& surface, UiButton* buttons);
