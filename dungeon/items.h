// The 28 items that the queen wears, invaders bring and chests hold, and the
// accessors the battle rules use.
#pragma once

#include <cstdint>

struct Actor;

enum : int32_t { kItemCount = 28 };
enum : uint8_t {
    kElementNone = 0,
    kElementFlame = 1,
    kElementIce = 2,
    kElementDeath = 3,
    kElementSlow = 4,
    kElementKing = 5,
};

#if defined(MORVANE_UTF8_LITERALS)
enum : int32_t { kItemJapaneseNameBytes = 48 };  // UTF-8 literals are longer than Shift-JIS
#else
enum : int32_t { kItemJapaneseNameBytes = 26 };
#endif

struct ItemDef {
    char englishName[24];  // empty marks an invalid row
    char japaneseName[kItemJapaneseNameBytes];
    int16_t attack;
    int16_t defence;
    int16_t magicLevel;    // negative: the wearer shoots no magic
    int16_t magicDefence;
    uint8_t element;
};
#if !defined(MORVANE_UTF8_LITERALS)
static_assert(sizeof(ItemDef) == 60);
#endif

extern const ItemDef gItemTable[kItemCount];

// The row of an item id; ids outside 0..27 read as row 0 (no equipment).
const ItemDef& ItemRow(int32_t id);
const ItemDef& ActorItem(const Actor& a);
// "--" for an invalid id; item 0 as the potion or the default equipment when asked.
const char* ItemName(int32_t id, int32_t language, int32_t potionFlag = 0, int32_t defaultFlag = 0);
void EquipItem(Actor& a, int32_t item);
void UnequipItem(Actor& a);
// 1 for item 0, else bit id - 1 of gUnlockedItems; UnlockItem ignores item 0.
int IsItemUnlocked(int32_t id);
void UnlockItem(int32_t id);
