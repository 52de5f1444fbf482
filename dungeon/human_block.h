// A dungeon's invaders: the arrival rows in order, their program texts and
// the battle's time limit. Stored unchanged in the save block and in the
// dungeon image, so the layout is a file format (little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    kWaveRows = 128,
    kScriptSlotBytes = 3136,
};

struct WaveEntry {
    uint8_t kind;         // class: actor kind 12..25, 0 for a free row
    uint8_t level;        // 1..30
    uint8_t wait;         // arrival delay in units of 22 ticks after the previous arrival
    uint8_t item;         // 0 the class's default equipment, else 1..27
    uint8_t potions;      // healing items 0..30
    uint8_t scriptSlot;   // 1..127
    uint8_t reserved6[38];
};
static_assert(sizeof(WaveEntry) == 44);
static_assert(offsetof(WaveEntry, kind) == 0);
static_assert(offsetof(WaveEntry, level) == 1);
static_assert(offsetof(WaveEntry, wait) == 2);
static_assert(offsetof(WaveEntry, item) == 3);
static_assert(offsetof(WaveEntry, potions) == 4);
static_assert(offsetof(WaveEntry, scriptSlot) == 5);

// A NUL-terminated Shift-JIS program text; free when its first byte is 0.
struct ScriptSlot {
    char text[kScriptSlotBytes];
};
static_assert(sizeof(ScriptSlot) == 3136);

struct HumanBlock {
    int16_t count;        // rows in use
    uint8_t reserved2[2];
    WaveEntry rows[kWaveRows];
    ScriptSlot scripts[kWaveRows];
    int32_t timeLimit;    // ticks
    uint8_t reserved407048[64];
};
static_assert(sizeof(HumanBlock) == 407112);
static_assert(offsetof(HumanBlock, count) == 0);
static_assert(offsetof(HumanBlock, rows) == 4);
static_assert(offsetof(HumanBlock, scripts) == 5636);
static_assert(offsetof(HumanBlock, timeLimit) == 407044);
static_assert(offsetof(HumanBlock, reserved407048) == 407048);

// The current dungeon's invaders (a field of the save block).
extern HumanBlock gHumanBlock;

// gHumanTotal and gHumansLeft become the block's count.
void SyncHumanCount();
