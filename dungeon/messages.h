// The message slots of the game's texts, one per text or array of texts,
// defined here below all their readers (dungeon play and the game shell). The
// game shell's language switch (shell/messages.h) points them at the texts of
// the language in force; each holds its Japanese text from the start.
#pragma once

// The slots, one per text or array of texts. Page lists end with "".
extern const char* gMsgAchievementBanner;           // format of the achievement's name
extern const char* gMsgProgrammingNote;
extern const char* const* gMsgAchievementScreen;    // 2: none unlocked yet, count line
extern const char* const* gMsgAchievementNames;     // 29
extern const char* const* gMsgBattle;               // 2: magic refused (item name), end the battle?
extern const char* const* gMsgQueenForms;           // 3
extern const char* const* gMsgNet;                  // 11
extern const char* const* gMsgGameHints;            // page list, 2 pages
extern const char* gMsgScriptHelp;
extern const char* const* gMsgHumanGoals;           // 11, by goal bit
extern const char* const* gMsgHelpBattle;           // page list, 2 pages
extern const char* const* gMsgSupportedDevices;     // 1
extern const char* const* gMsgHelpMenu;             // 4
extern const char* const* gMsgHelpBuild;            // page list, 1 page
extern const char* const* gMsgHelpHumans;           // page list, 1 page
extern const char* const* gMsgManualMenu;           // 3
extern const char* const* gMsgHumanToolMenu;        // 7
extern const char* gMsgConfirmDeleteAllHumans;
extern const char* gMsgConfirmResetAllAi;
extern const char* gMsgConfirmDeleteHuman;          // format of the number and the class name
extern const char* const* gMsgClassNames;           // 14, invader kinds 12..25
extern const char* const* gMsgClassDescriptions;    // 14
extern const char* gMsgHappinessNote;
extern const char* gMsgEquipmentFormat;             // format of the item name
extern const char* gMsgGoalCaption;
extern const char* gMsgHealItemsFormat;             // format of the count
extern const char* gMsgAiFormat;                    // format of the program label
extern const char* gMsgWaitTimeFormat;              // format of the wait
extern const char* const* gMsgGameMenu;             // 4
extern const char* const* gMsgReturnToTitle;        // 2: without saving, plain
extern const char* const* gMsgSelectTips;           // 6
extern const char* const* gMsgBattleTips;           // 3
extern const char* const* gMsgTutorialHints;        // 6
extern const char* gMsgNewHumanFormat;              // format of the class name
extern const char* const* gMsgBuildMenu;            // 6
extern const char* gMsgConfirmStartBattle;          // format of the item name
extern const char* gMsgNoHumans;
extern const char* gMsgNoTreasure;
extern const char* gMsgEntrancesNotConnected;
extern const char* gMsgUnreachableChest;            // format of x and y
extern const char* gMsgNotEnoughGhost;
extern const char* const* gMsgBuildTooltips;        // 35, entries 33 and 34 empty
extern const char* const* gMsgBuildHints;           // 10
extern const char* const* gMsgBuildQuestions;       // 7
extern const char* gMsgTreasureStolenFormat;        // format of the item name
extern const char* gMsgAllTreasureStolen;
extern const char* const* gMsgTrapNames;            // 13, trap kinds 3..15
extern const char* const* gMsgVictory;              // 2
extern const char* const* gMsgRewards;              // 7
extern const char* const* gMsgRetry;                // 3
extern const char* gMsgConfirmReplaceChest;
extern const char* gMsgConfirmEquipFromChest;       // format of the item name
extern const char* const* gMsgDungeonSettingsTips;  // 4
extern const char* gMsgConfirmResetSource;
extern const char* gMsgChooseDgFile;
extern const char* gMsgSourceTooLong;               // format of the maximum
extern const char* gMsgSampleAdded;                 // format of the sample number
extern const char* gMsgCannotAddSource;
extern const char* const* gMsgTitleMenu;            // 6
extern const char* const* gMsgKindNames;            // 8, actor kinds 1..8
extern const char* const* gMsgPrologueChoice;       // 2
extern const char* const* gMsgAiSamples;            // 13
extern const char* gMsgConfirmSave;
extern const char* gMsgConfirmLoad;
extern const char* gMsgConfirmQuit;
