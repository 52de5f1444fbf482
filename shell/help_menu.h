// The help menu: the operation manual, the invader classes' happiness goals,
// the game hints and the MQ language help.
#pragma once

#include <cstdint>

class CTableView;

// fromHumanSettings is 1 when the Human Settings screen opens it. 0, or -1 to quit.
int32_t RunHelpMenu(int32_t fromHumanSettings);
// The dimmed backdrop of the menu and its submenus.
void DrawMenuBackdrop();
// Row callback of the happiness table: 1 closes the table.
int32_t DrawHappinessRow(CTableView* table, int32_t row, int32_t event);
