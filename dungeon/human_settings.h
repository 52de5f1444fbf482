// The Human Settings editor of Dungeon Edit & Play: the list of invaders in
// order of arrival on a 6 x 17 serpentine grid, the class toolbar, the tool
// menu for the whole list, and the per-human dialog with its stats panel.
#pragma once

#include <cstdint>

struct SurfaceView;
struct WaveEntry;

enum : int32_t {
    kHumanCells = 102,       // list cells, 6 rows of 17
    kHumanCellColumns = 17,
};

// Editor state while the screen is open.
extern int32_t gHumanHoverCell;    // -1 none
extern int32_t gHumanKeyCursor;    // -1 none

int32_t RunHumanSettings();
int32_t HitTestHumanCell();
void HumanCellPosition(int32_t cell, int32_t* x, int32_t* y);
int32_t HumanFacingInCell(int32_t cell);
int32_t ClassIconIndex(int32_t kind);
int IsClassUnlocked(int32_t kind);
int IsClassButtonUnlocked(int32_t n);
int32_t PressHumanCell(int32_t kind, int32_t cell, int32_t keyboard, int32_t count);
void DeleteHuman(int32_t row);
void ClearAllHumans();
void ShiftAllLevels(int32_t d);
void ShiftAllHealItems(int32_t d);
int32_t RunHumanToolMenu();
// The keyboard cursor after a direction key (kDir4 / kDir6 / kDir8 / kDir2).
int32_t MoveHumanKeyCursor(int32_t cursor, uint16_t dirs, int32_t count);

// The per-human dialog: 0, or -1 to quit.
int32_t RunHumanDialog(int32_t row);
void IndexHumanItems();
void RestoreHumanItems();
void SetHumanDialogItem(int32_t item);
int32_t GetHumanDialogItem();
// The edited row (-1 when no dialog is open) and the working copy's class.
int32_t HumanDialogRow();
int32_t HumanDialogKind();
const WaveEntry& HumanDialogCopy();
int32_t HumanDialogControl(int32_t pressed);
void DrawHumanDialog(const SurfaceView& surface);

// The stats of a class at a level with an item, as the stats panel shows them.
struct HumanStats {
    int32_t hp, mp, attack, itemAttack, hit, defence, itemDefence, magicAttack, itemMagic, magicRange,
        magicDefence, itemMagicDefence, speed, eye;
};
HumanStats ComputeHumanStats(int32_t kind, int32_t level, int32_t item);
void DrawHumanStats(const SurfaceView& surface, int32_t kind, int32_t level, int32_t item);
// The program text as the AI button shows it, cut on a character boundary to fit out.
void FormatProgramLabel(char* out, int32_t capacity, const char* format, const char* program);
