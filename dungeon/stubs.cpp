// Placeholders for dungeon-play operations not built yet; each goes when its real one lands.
#include "dungeon/dungeon_core.h"

#include "dungeon/messages.h"
#include "dungeon/pathfinding.h"
#include "dungeon/screens.h"

int IsItemUnlocked(int32_t) { return 1; }  // waits for the item unlocks of the save block

// Waits for the in-game mode controller.
void DrawModeScreen(const SurfaceView&, int32_t, int32_t) {}

// Wait for the game shell's message texts.
namespace {
const char* const kKindNames[8] = {"ヴェネディア", "ゾンビ", "スライムの子供", "バット",
                                   "イビルアイ",   "ゴーレム", "デビル",         "ドラゴン"};
const char* const kClassNames[14] = {"Fighter", "Knight", "Monk",    "Great Monk",   "Rogue",      "Ninja",
                                     "Fire Ninja", "Priest", "Wizard", "Witch", "Valkyrie", "Sword Master",
                                     "Brave Hero", "Spirial Knight"};
const char* const kTrapNames[13] = {"壁矢", "壁槍", "押し壁", "棘押し", "火炎放射", "磁力", "人挟み",
                                    "跳ね床", "床槍", "MP吸収", "地雷", "宝箱", "冷化石"};
}  // namespace
const char* const* gMsgKindNames = kKindNames;
const char* const* gMsgClassNames = kClassNames;
const char* const* gMsgTrapNames = kTrapNames;
const char* gMsgTreasureStolenFormat = "宝箱の「%s」が盗まれた！";
const char* gMsgAllTreasureStolen = "宝箱がすべて盗まれた……";
