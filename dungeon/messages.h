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
// The mode controller, the dungeon selection and the build phase.
extern const char* const* gMsgGameMenu;       // 4: System Settings, Achievements, Help, Back
extern const char* const* gMsgReturnToTitle;  // 2: without saving, plain
extern const char* gMsgConfirmSave;
extern const char* gMsgConfirmLoad;
extern const char* const* gMsgSelectTips;     // 6
extern const char* const* gMsgBuildMenu;      // 6
extern const char* gMsgConfirmStartBattle;    // format of the item name
extern const char* gMsgNoHumans;
extern const char* gMsgNoTreasure;
extern const char* gMsgEntrancesNotConnected;
extern const char* gMsgUnreachableChest;      // format of x and y
extern const char* gMsgNotEnoughGhost;
extern const char* const* gMsgBuildTooltips;  // 35, one per toolbar button
extern const char* const* gMsgBuildHints;     // 10
extern const char* const* gMsgBuildQuestions; // 7
extern const char* const* gMsgGameHints;      // page list
