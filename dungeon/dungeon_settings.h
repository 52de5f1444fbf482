// The dungeon settings panel of Dungeon Edit & Play: the battle's time
// limit, the zombies the queen can summon, the Ghost the battle starts with
// and the dungeon type.
#pragma once

#include <cstdint>

struct SurfaceView;

enum : int32_t {
    kTimeLimitMax = 12000,  // ticks, 600 s
    kZombieStockMax = 30,
    kStartGhostMax = 500,
    kDungeonSettingsButtons = 9,
};

// Panel rows: the values of buttons 2 to 5.
enum : int32_t { kSettingTime = 2, kSettingZombies = 3, kSettingGhost = 4, kSettingType = 5 };

int32_t RunDungeonSettings();
void InitDungeonSettingsButtons();
void SaveDungeonSettings();
void RestoreDungeonSettings();
int32_t DungeonSettingsFrame(int32_t frame);
int32_t DungeonSettingsInput(int32_t pressed);
void DrawDungeonSettings(const SurfaceView& surface);
// Adds steps of a row (negative lowers); kind 0 a click, 1 a key, 2 a key with
// Ctrl. A click wraps the type, a key stops it at Stone and Ice.
void StepDungeonSetting(int32_t row, int32_t direction, int32_t kind);
// The value of a slider row set from the pointer's distance from the slider's left edge.
void SetDungeonSettingFromSlider(int32_t row, int32_t offset);
