// The help menu and the happiness table.
#include "shell/help_menu.h"

#include "dungeon/actors.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/saved_state.h"
#include "dungeon/screens.h"
#include "engine/input.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "shell/messages.h"
#include "shell/script_dialogs.h"
#include "shell/text_pages.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/choice_menu.h"
#include "ui/panels.h"
#include "ui/table_view.h"
#include "ui/text_colors.h"

namespace {

// Runs the help menu as nested loops over one shared screen. RunHelpMenu draws the backdrop, waits
// for a choice and runs the manual submenu, the happiness table, the hints or the script help,
// then starts over. The menus number their entries from 1, with 0 for back and -1 for quit, and a
// quit is returned at once through each level. Since the opened screens draw over the menu, each
// pass repaints it from the backdrop up.
int32_t gHelpFromHumanSettings = 0;

const TableColumn kHappinessColumns[2] = {{"Human", 185}, {"Human happiness", 450}};

// Bit 0 stands for kind 12, so kind 15 tests bit 3. The comparison comes first and keeps the shift
// from going negative for lower kinds.
bool ClassUnlocked(int32_t kind) { return kind >= 12 && ((gUnlockedClasses >> (kind - 12)) & 1) != 0; }

// Run before the menu first appears and after each item that returns, so input left over from the
// previous screen does not act on the menu.
void BackToMenu() {
    ResetInput();
    SelectButtonSet(-1);
}

// The manual's three pages lists; 0 back to the help menu, -1 quit.
int32_t RunManualMenu() {
    for (;;) {
        DrawMenuBackdrop();
        DrawCaptionBox(gScreenView, 0, -170, gMsgHelpMenu[0], 0, 0x4B2C);
        DrawCaptionBox(gScreenView, 0, 120, gMsgSupportedDevices[0], 0, 0x318C);
        ResetInput();
        PlaySe(43, 0);
        const int32_t item = ShowChoiceMenu(0, -30, gMsgManualMenu, 3, 0, 3, 5, 0, 8);
        if (item == -1) return -1;
        if (item == 0) return 0;
        // Built on each pass from the slots, so it follows the language in force. Choice 2 takes
        // pages[1], the building pages.
        const char* const* pages[3] = {gMsgHelpBattle, gMsgHelpBuild, gMsgHelpHumans};
        DrawMenuBackdrop();
        if (ShowTextPages(pages[item - 1]) == -1) return -1;
    }
}

// Darkens the menu still on the screen and lays the table over it. The 14 rows are kinds 12 to 25,
// and every result but -1 becomes 0, which leads back to the help menu.
int32_t RunHappinessTable() {
    RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]);
    PlaySe(22, 0);
    CTableView table;
    const int32_t r = table.Run(CenterTableX(kHappinessColumns, 2), 46, 7, kHappinessColumns, 2, 0, 14, 60,
                                HandleDefaultColumnEvent, DrawHappinessRow, 0, 0, 0);
    return r == -1 ? -1 : 0;
}

}  // namespace

void DrawMenuBackdrop() {
    // The Human Settings screen keeps its picture in the mode screen until its own layer can be drawn here.
    DrawModeScreen(gScreenView, gGameMode, 1);
    // The picture has just been repainted; without that, each return to the menu would blur and
    // dim an already dimmed screen further.
    BlurRect(gScreenView, ViewClip(gScreenView));
    BlendRect(gScreenView, 0, 0, 960, 540, 0, 16, 0, 0.3f);
    BlendRectHalftone(gScreenView, 0, 0, 960, 540, 0, 16, 0, 0.001f);
}

int32_t DrawHappinessRow(CTableView* table, int32_t row, int32_t event) {
    switch (event) {
        case kTableActivate:
            PlaySe(2, 0);
            return 0;
        case kTableRightHeld:
            PlaySe(1, 0);
            return 1;
        case kTableDraw:
            break;
        default:
            return 0;
    }
    // Same offset of 12 as in ClassUnlocked; row 13, the last, is kind 25.
    const int32_t kind = row + 12;
    int32_t x, y;
    table->GetRowOrigin(row, &x, &y);
    x += 4;
    y += 6;
    // A locked class shows only the question marks and returns, so its icon, name and goals stay
    // hidden.
    if (!ClassUnlocked(kind)) {
        DrawTextInColor(gScreenView, x + 78, y + 18, "???", -1, 0, 16, 0, 0);
        return 0;
    }
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), x, y, 73 + row);
    DrawTextInColor(gScreenView, x + 54, y, ActorKindName(kind), -1, 0, 16, 0, 0);
    DrawCharacterIcon(gScreenView, x + 54, y + 10, kind, 2, 0);
    // Asks the table for the second column's left edge, so the goals follow a change of the column
    // widths.
    const int32_t goalsX = table->GetColumnX(1, 0) + 4;
    const uint16_t goals = gActorKinds[kind].goals;
    int32_t shown = 0;
    // Draws the three lowest goals at most, 18 pixels apart. Goals 0x0416 has bits 1, 2, 4 and 10:
    // the first three land at y - 2, y + 16 and y + 34, and bit 10 is left out. The limit of 11 is
    // the number of entries in gMsgHumanGoals.
    for (int32_t bit = 0; bit < 11 && shown < 3; ++bit) {
        if (!(goals & (1u << bit))) continue;
        DrawTextInColor(gScreenView, goalsX, y - 2 + 18 * shown, gMsgHumanGoals[bit], -1, 0, 16, 0, 0);
        ++shown;
    }
    return 0;
}

// Keeps the caller's cursor mode and works with 0 meanwhile. Only the way back through choice 0
// restores it; a quit returns without doing so. Bit 0 of gScreenFlags is cleared for good, not put
// back on leaving.
int32_t RunHelpMenu(int32_t fromHumanSettings) {
    const uint16_t keptCursor = gCursorMode;
    gCursorMode = 0;
    gScreenFlags &= ~1u;
    gHelpFromHumanSettings = fromHumanSettings;
    PlaySe(22, 0);
    PlaySe(9, 0);
    BackToMenu();
    for (;;) {
        DrawMenuBackdrop();
        PlaySe(43, 0);
        const int32_t item = ShowChoiceMenu(0, -30, gMsgHelpMenu, 4, 0, 3, 5, 0, 8);
        if (item == -1) return -1;
        if (item == 0) {
            gCursorMode = keptCursor;
            PlaySe(17, 0);
            ResetInput();
            return 0;
        }
        int32_t r = 0;
        // The case numbers are positions in gMsgHelpMenu counted from 1, so reordering the
        // entries, in either language, means reordering the cases.
        switch (item) {
            case 1: r = RunManualMenu(); break;
            case 2: r = RunHappinessTable(); break;
            case 3: r = ShowTextPages(gMsgGameHints); break;
            case 4:
                PlaySe(3, 0);
                r = ShowScriptHelp();
                break;
        }
        if (r == -1) return -1;
        BackToMenu();
    }
}

int32_t ShowBattleHelpPages() { return ShowTextPages(gMsgHelpBattle); }
