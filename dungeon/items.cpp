// The item table and its accessors.
#include "dungeon/items.h"

#include "dungeon/actors.h"
#include "dungeon/dungeon_core.h"
#include "dungeon/saved_state.h"

// Holds the fixed values of each item and the functions that read them, put items on actors and
// track which are unlocked. The position in the table is the item id, used by actors, chests and
// the unlock bits alike, so reordering rows would change what stored ids mean.
const ItemDef gItemTable[kItemCount] = {
    {"CLAW", "尖った爪", 0, 0, 0, 0, 0},
    {"DEMON-EMBLEM", "魔族の紋章", 0, 2, 0, 6, 0},
    {"KRIS-NAGA", "クリスナーガ", 5, 3, 0, 1, 0},
    {"DRAGSWORD", "ドラグソード", 12, 2, 0, 0, 0},
    {"DEATH-FIRANGI", "デスフィランギ", 13, 3, -1, 2, 3},
    {"LIGHTNING-BOW", "ライトニングボウ", 1, 0, 1, 4, 0},
    {"ZALEA-FORCE", "ゼレアフォース", 16, 6, 0, 7, 0},
    {"SHIELD-OF-MIW", "砂霊ミウの盾", 0, 24, 0, 15, 0},
    {"SILPHEED", "シルフィード", 5, 2, 0, 6, 2},
    {"MEDUSA-EYE", "メデューサアイ", 1, 0, 1, 3, 2},
    {"SHOOTING-STAR", "シューティングスター", 1, 0, 2, 1, 0},
    {"MURAMASA", "妖刀村正", 20, 4, -1, 0, 3},
    {"LONGINUS", "ロンギヌスの槍", 7, 0, 0, 5, 1},
    {"ROSETTA-STONE", "ロゼッタストーン", 0, 1, 0, 0, 4},
    {"SORCERE-STONE", "ソーサラーストーン", 5, 5, 1, 12, 1},
    {"ODHINN-RUNE", "オーディンルーン", 10, 5, 2, 6, 0},
    {"NIGHTMARE", "ナイトメア", 24, 8, 0, 4, 2},
    {"FENRIR-RING", "フェンリルリング", 26, 10, 0, 6, 1},
    {"YASAKANI-MAG", "八尺瓊勾玉", 10, 20, 1, 22, 0},
    {"YATA-MIRROR", "八咫鏡", 0, 3, 2, 18, 0},
    {"KUSANAGI", "草薙の剣", 29, 7, 1, 11, 1},
    {"Noxharrow", "Noxharrow", 40, 12, -1, 5, 1},
    {"EXCALIBUR", "エクスカリバー", 27, 14, 1, 14, 0},
    {"DRAGON-SLAYER", "ドラゴンスレイヤー", 30, 10, 1, 10, 2},
    {"Skarveth", "Skarveth", 50, 20, 1, 10, 4},
    {"Odrel-RING", "Odrelの指輪", 30, 1, 2, 5, 1},
    {"ICE-TIGER-RING", "氷虎の指輪", 8, 24, 2, 20, 2},
    {"LAST-EMBER", "ラストエンバー", 30, 15, 2, 15, 5},
};

// Falling back to row 0 means callers always get a valid row.
const ItemDef& ItemRow(int32_t id) { return gItemTable[id >= 0 && id < kItemCount ? id : 0]; }

const ItemDef& ActorItem(const Actor& a) { return ItemRow(a.item); }

// If both flags are set for item 0, the potion name wins.
const char* ItemName(int32_t id, int32_t language, int32_t potionFlag, int32_t defaultFlag) {
    if (id < 0 || id >= kItemCount || gItemTable[id].englishName[0] == 0) return "--";
    if (id == 0 && potionFlag) return language ? "回復薬" : "HEAL-POTION";
    if (id == 0 && defaultFlag) return language ? "初期装備" : "default";
    return language ? gItemTable[id].japaneseName : gItemTable[id].englishName;
}

// A magicAttack of 1 is taken as the item's gift and removed; other values stay.
void UnequipItem(Actor& a) {
    if (a.item == 0) return;
    if (a.magicAttack == 1) a.magicAttack = 0;
    a.item = 0;
}

// Unequipping first clears the old item's gift before the new one is judged: going from item 5 to
// item 3, whose magicLevel is 0, takes magicAttack from 1 to 0.
void EquipItem(Actor& a, int32_t item) {
    UnequipItem(a);
    a.item = uint8_t(item);
    if (item != 0 && ItemRow(item).magicLevel != 0 && a.magicAttack == 0) a.magicAttack = 1;
}

// Item 27 uses bit 26; the mask keeps the shift below 32.
int IsItemUnlocked(int32_t id) { return id == 0 ? 1 : int((gUnlockedItems >> ((id - 1) & 31)) & 1u); }

void UnlockItem(int32_t id) {
    if (id != 0) gUnlockedItems |= 1u << ((id - 1) & 31);
}
