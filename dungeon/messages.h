// Message slots of the game's texts that dungeon play shows. The game shell's
// language switch points them at the texts of the language in force.
#pragma once

extern const char* const* gMsgKindNames;   // 8 names, actor kinds 1..8
extern const char* const* gMsgClassNames;  // 14 names, invader kinds 12..25
extern const char* const* gMsgTrapNames;   // 13 names, trap kinds 3..15
extern const char* gMsgTreasureStolenFormat;  // format of the item name
extern const char* gMsgAllTreasureStolen;
extern const char* const* gMsgBattle;         // 2: magic refused (format of the item name), end the battle?
extern const char* const* gMsgQueenForms;     // 3: second form available, changed to the second, to the third
extern const char* const* gMsgBattleTips;     // 3 tutorial balloons of the first battle
extern const char* const* gMsgTutorialHints;  // 6 tutorial balloons of later battles
extern const char* gMsgNewHumanFormat;        // format of the class name
