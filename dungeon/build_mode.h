// Game mode 2, the build phase: the editor in which the player shapes the
// dungeon before each battle. Its start, its frame with the toolbar and the
// build menu, the three undo snapshots, the tutorial balloons, the Back
// action and the checks before a battle starts.
#pragma once

#include <cstdint>

#include "dungeon/actors.h"
#include "dungeon/grid.h"

// Build tool numbers.
enum : uint8_t {
    kToolNone = 0,
    kToolTrapFirst = 3,
    kToolTrapLast = 15,
    kToolChest = 14,
    kToolEntrance = 18,
    kToolQueenMove = 19,
    kToolMonsterFirst = 20,  // kinds 2..8: tool - 18
    kToolMonsterLast = 26,
};

// Bits of gEditorFlags used by the build phase.
enum : uint32_t {
    kEditorEntrancePlacement = 0x8,
    kEditorFocusMode = 0x20,
    kEditorNoEdgeScroll = 0x200,
    kEditorBalloon = 0x400,
};

// Bits of gProgressFlags: one-time tutorial marks of the build phase.
enum : uint32_t {
    kProgressHelpHint = 0x10,
    kProgressEquipHint = 0x80,
    kProgressTrapPlaced = 0x1000,
    kProgressAchievementHint = 0x4000,
};

enum : int32_t {
    kUndoLastEdit = 0,      // taken before every edit
    kUndoLastBattle = 1,    // the dungeon as the last battle started
    kUndoBuildStart = 2,    // the dungeon as the build phase began
    kScrollMax = 688,
};

struct UndoSlot {
    uint8_t valid;
    uint32_t ghost;  // the low 16 bits used
    DungeonGrid grid;
    ActorTable actors;
};
extern UndoSlot gUndoSlots[3];

extern uint8_t gSelectedTool;
extern int32_t gFocusKept;  // the toolbar focus when focus mode was last left, -1 none

int32_t InitBuildMode(int32_t resume, int32_t keepMusic);
int32_t RunBuildMode();
void SaveUndoSlot(int32_t n);
void RestoreUndoSlot(int32_t n);
void ClearUndoSlot();
int IsEquipmentAllowed(int32_t item);
int32_t ScrollFieldView(int32_t keyboard);
// 1 saved, 0 cancelled (or not written: the failure is reported), -1 quit.
int32_t SaveUserDungeonAs(int32_t skipPrompt, int32_t quiet);
int32_t ShowTutorialBalloon(int32_t xOffset, int32_t yOffset, const char* text, int32_t arrowX1, int32_t arrowY1,
                            int32_t mirrored, int32_t arrowX2, int32_t arrowY2, int32_t redraw);
// The start-battle attempt (button 1, menu item 1, joystick button 10): 0, or -1 to quit.
int32_t TryStartBattle();
// The checks before a battle in their order: 0 all passed, else the number of
// the failed check (1 no humans, 2 no chest, 3 reachability, 4 equipment);
// the reachability result and the chest cell go to the outputs.
int32_t CheckBattleStart(int32_t* reach, int32_t* chestX, int32_t* chestY);
int32_t RunBuildMenu();
int32_t RunBuildBack();
int32_t RunToolbarButton(int32_t button);
