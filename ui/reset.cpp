// Start values of ui/.
#include "ui/reset.h"

#include "engine/base/global_order.h"
#include "engine/base/memory.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/choice_menu.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/message_box.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// Puts the UI globals back to their start values: plain variables are assigned, the choice menu
// and message box records are replaced by default-constructed ones, and the menu grid and sort
// list go through RebuildObject.
void ResetUiState() {
    gButtonFocus = -1;
    gButtonHover = -1;
    gButtonPress = 0;
    ResetButtonSets();
    gChoiceMenuState = ChoiceMenuState();
    gMenuInputDelay = 0;
    gMessageBoxState = MessageBoxState();
    gRepeatCountdown = 0;
    gRepeatButtons = 0;
    gRepeatCombo = 0;
    RebuildObject(gMenuGrid);
    RebuildObject(gFieldSortList);
    gModalBackground = nullptr;
    gClickWaitPhase = 0;
}
