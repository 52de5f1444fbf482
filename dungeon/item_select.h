// The item selection screen in its three uses: the queen's equipment, the
// content of a chest being placed, and the item of an invader edited in the
// per-human dialog; and the pieces it draws.
#pragma once

#include <cstdint>

struct Actor;
struct SurfaceView;

struct ChestPosition {
    int16_t x;  // 0 for no chest
    int16_t y;
};

// For each item the cell of a placed chest holding it, and the arrival row
// holding it + 1 (0 none); filled while the screen runs.
extern ChestPosition gItemChestIndex[28];
extern uint8_t gItemHolderIndex[28];

// target the queen: queen mode; none with human set: human mode; none
// without: chest mode. The item 0..27, -2 when left without a choice, -1 quit.
int32_t RunItemSelect(Actor* target, int32_t human);
extern int32_t gItemSelectResult;

int32_t BuildChestItemIndex();
void BuildHumanItemIndex(uint8_t* index);
void DrawItemSelect();
void DrawItemStats(const SurfaceView& surface, int32_t x, int32_t y, int32_t item);
void DrawTreasurePosition(const SurfaceView& surface, int32_t x, int32_t y, int32_t cellX, int32_t cellY);
void DrawItemSlotFrame(const SurfaceView& surface, int32_t x, int32_t y);
void DrawItemOwner(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind);
