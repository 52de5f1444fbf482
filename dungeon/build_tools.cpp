// The build tools on one cell and the entrance placement sub-screen.
#include "dungeon/build_tools.h"

#include <cstdint>

#include "dungeon/actors.h"
#include "dungeon/build_mode.h"
#include "dungeon/build_view.h"
#include "dungeon/grid.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/item_select.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/input_state.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "sound/sound.h"
#include "ui/frame_counters.h"
#include "ui/game_message.h"
#include "ui/waits.h"

// Applies one build tool to one grid cell and runs the sub-screen that places and removes
// entrances in row 0. ApplyBuildTool turns down cells that may not change, removes a trap that is
// in the way, checks the Ghost and then digs, walls or passes the work to the trap and actor
// helpers. Those edits save the kUndoLastEdit snapshot before they touch the grid. A result of -1
// means the game is quitting and has to be handed up at once, while a refusal or a cancelled
// choice returns 0. The entrance screen keeps its cursor in gEntranceColumn and its darkened
// picture in gBgImage, which RunEntrancePlacement must prepare before the frame function runs.
int32_t gEntranceColumn = kEntranceFirstColumn;

namespace {

constexpr RectXYWH kEntranceStrip = {0, 0, 480, 53};

// When this is true the tools here skip the Ghost check and the trap charge, and removed traps are
// not refunded.
bool EditAndPlayKind() { return (gPlayKind & kPlayEditAndPlay) != 0; }

int32_t ClampColumn(int32_t c) {
    return c < kEntranceFirstColumn ? kEntranceFirstColumn : c > kEntranceLastColumn ? kEntranceLastColumn : c;
}

// The effect number follows the dungeon type in steps of 12: types 0, 1 and 2 give 36, 48 and 60,
// and type 4 gives 48 again.
void Dust(int32_t x, int32_t y) { SpawnCellEffect(x, y, (gDungeonType % 3 + 3) * 12, 1); }

int32_t Refuse() {
    ResetInput();
    PlaySe(18, 0);
    return 0;
}

// A cell no edit may touch: sound 18, then the keys that made the edit must be let go.
int32_t RefuseLocked() {
    PlaySe(18, 0);
    if (WaitForKeyRelease(kKeySpace | kKeyEnter) == -1) return -1;
    ResetInput();
    return 0;
}

// Redraws the build screen before darkening it, so the shade falls on a fresh picture, and leaves
// one rectangle bright beside the message. Nothing has been charged or changed when this is
// called.
int32_t RefuseForGhost() {
    PlaySe(18, 0);
    DrawModeScreen(gScreenView, kModeBuild, 1);
    DarkenOutsideRect(gScreenView, RectXYWH{708, 34, 138, 26}, 3);
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), 784, 58, 19);
    return ShowGameMessage(gScreenView, gMsgNotEnoughGhost, 255, -150, 0x2C9F, 0) == -1 ? -1 : 0;
}

// Removes one occupant per call, taking slot 0 before slot 1. The queen, an empty cell and an id
// beyond the actor table are refused before the snapshot, so a refusal does not overwrite the last
// undo state.
int32_t DeleteOccupant(DungeonCell& c) {
    const uint16_t id = c.occupants[0] != 0 ? c.occupants[0] : c.occupants[1];
    if (id == kQueenIndex || id == 0 || id >= kActorCapacity) return Refuse();
    SaveUndoSlot(kUndoLastEdit);
    PlaySe(4, 0);
    Actor& a = ActorAt(id);
    // The actor leaves its cell while its record still exists; otherwise the cell could go on
    // holding the id of a deleted actor.
    LeaveCell(a);
    DeleteActor(&a);
    ResetInput();
    return 0;
}

// Carries out a placement whose cell, direction and item the caller has already checked, so the
// snapshot is taken after the last point at which the player can cancel.
int32_t PlaceTrap(int32_t tool, int32_t x, int32_t y, int32_t direction, int32_t item) {
    DungeonCell& c = CellAt(x, y);
    SaveUndoSlot(kUndoLastEdit);
    // A chest that holds an item costs no Ghost; an empty one is charged like the other traps.
    if (!EditAndPlayKind() && !(tool == kToolChest && item != 0)) {
        const int32_t cost = gBuildItems[tool].cost;
        // Stops at 0 because gGhost is unsigned 16-bit: 30 less a cost of 50 would otherwise wrap
        // to 65516.
        gGhost = uint16_t(gGhost > cost ? gGhost - cost : 0);
    }
    SetCellTrap(c, tool, direction);
    c.trapParam = uint8_t(tool == kToolChest ? item : 0);
    PlaySe(27, 0);
    PlayNamedSe(47);
    ResetInput();
    SpawnCellEffect(x, y, 24, 0);
    if (IsStoryPlay() && !(gProgressFlags & kProgressTrapPlaced)) {
        DrawModeScreen(gScreenView, kModeBuild, 1);
        // The mark is set before the balloon is shown, so the hint stays a one-time one even if
        // the player quits while it is open.
        gProgressFlags |= kProgressTrapPlaced;
        if (ShowTutorialBalloon(0, 0, gMsgBuildHints[6], -1, 0, 0, -1, 0, 0) == -1) return -1;
    }
    return 0;
}

// Tools 3 to 8 need a wall cell and the rest a floor cell. Tools 3 to 6 and 10 also ask for a
// direction, and a negative one means the player cancelled, which ends the edit with nothing
// changed.
int32_t ApplyTrapTool(int32_t tool, int32_t x, int32_t y) {
    const DungeonCell& c = CellAt(x, y);
    int32_t direction = 0;
    int32_t item = 0;
    if (tool >= 3 && tool <= 8) {
        if (!IsWallCell(c)) return Refuse();
        if (tool <= 6) {
            if (PickTrapDirection(tool, x, y, &direction) == -1) return -1;
            if (direction < 0) return 0;
        }
    } else {
        if (!IsFloorCell(c)) return Refuse();
        if (tool == 10) {
            if (PickTrapDirection(tool, x, y, &direction) == -1) return -1;
            if (direction < 0) return 0;
        } else if (tool == kToolChest) {
            item = RunItemSelect(nullptr, 0);
            // -1 is the quit signal and must be tested before the other negative results, which
            // just cancel the choice.
            if (item == -1) return -1;
            if (item < 0) return 0;
            // The chest's price depends on the item chosen, so ApplyBuildTool leaves the chest out
            // of its Ghost check and the check is made here.
            if (item == 0 && !EditAndPlayKind() && gGhost < gBuildItems[kToolChest].cost) return RefuseForGhost();
        }
    }
    return PlaceTrap(tool, x, y, direction, item);
}

int32_t ApplyActorTool(int32_t tool, int32_t x, int32_t y) {
    DungeonCell& c = CellAt(x, y);
    if (!IsFloorCell(c)) return Refuse();
    // An occupied cell has its occupant deleted instead of receiving the new actor; placing there
    // takes a second use of the tool.
    if (c.occupantCount != 0) return DeleteOccupant(c);
    if (tool == kToolQueenMove) {
        SaveUndoSlot(kUndoLastEdit);
        PlaySe(54, 0);
        PlayNamedSe(64);
        Actor& q = Queen();
        // The cell lists and the pixel position are separate records of where the queen stands and
        // must change together. Column 5 puts her x at 16 * 5 + 8 = 88, the middle of the cell.
        LeaveCell(q);
        EnterCell(q, c);
        q.x = float(16 * x + 8);
        q.y = float(16 * y + 8);
        return WaitForKeyRelease(kKeyLeft | kKeySpace | kKeyEnter) == -1 ? -1 : 0;
    }
    // Tool 20 gives kind 2 and tool 26 gives kind 8.
    const int32_t kind = tool - 18;
    SaveUndoSlot(kUndoLastEdit);
    if (SpawnActor(x, y, kind, 0) == nullptr) {
        PlaySe(1, 0);
        return 0;
    }
    PlaySe(27, 0);
    PlayVoice(kind, 2);
    ResetInput();
    SpawnCellEffect(x, y, 0, 0);
    return UnlockPlacementAchievement(kind);
}

// Keeps the darkened screen in gBgImage, from which EntrancePlacementFrame restores the picture
// each frame before drawing the cursor.
void DarkenOutsideStrip() {
    DarkenOutsideRect(gScreenView, kEntranceStrip, 2);
    gBgImage.CopyFrom(gScreenView);
}

void DrawEntranceCursor(int32_t state) {
    const ClipRect& clip = ViewClip(gScreenView);
    const float pulse = gBlinkCounters.alpha + 0.3f;
    for (int32_t i = 0; i < 3; ++i)
        BlendRectOutline(gScreenView, kEntranceStrip.x + i, kEntranceStrip.y + i, kEntranceStrip.w - 2 * i,
                         kEntranceStrip.h - 2 * i, 230, 220, 68, pulse);
    const int32_t x = 16 * gEntranceColumn - 1;
    if (state == kEntranceFree) {
        gMainSheet.DrawCellAlpha(gScreenView, clip, x, -2, 37, pulse);
        DrawMainGlowCell(gScreenView, clip, x, -2, 37);
        gDungeonSheet.DrawCell(gScreenView, clip, 16 * gEntranceColumn + 24, 56, 10);
        gDungeonSheet.DrawCell(gScreenView, clip, 16 * gEntranceColumn + 24, 72, 10);
        return;
    }
    gMainSheet.DrawCellRecolor(gScreenView, clip, x, -2, 37, gTintRed);
    if (state == kEntranceRemove) DrawSpriteText(gScreenView, clip, 16 * gEntranceColumn + 39, 20, "DELETE", 4, 0, 0);
}

}  // namespace

// ApplyToolToRect gives traps direction 0 and no item, so the tools that ask for a direction or an
// item, 3 to 6, 10 and 14, cannot be dragged.
int IsAreaTool(int32_t tool) {
    switch (tool) {
        case 1: case 2: case 9: case 11: case 12: case 13: case 15: return 1;
        default: return tool >= kToolMonsterFirst;
    }
}

void PlaceQueenInCell() {
    gQueenForm = 0;
    Actor& q = Queen();
    const float x = q.x, y = q.y;
    const uint8_t item = q.item;
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    ResetActorState(q);
    EquipItem(q, item);
    q.mp = uint8_t(gQueenMpCap > 250 ? 250 : gQueenMpCap);
    q.direction = 4;
    q.heading = 0.0f;
    q.x = float((int32_t(x) & ~15) + 8);
    q.y = float((int32_t(y) & ~15) + 8);
}

int32_t UnlockPlacementAchievement(int32_t kind) {
    switch (kind) {
        case kKindSlimeChild: return CallUnlockAchievement(7);
        case kKindGolem: return CallUnlockAchievement(8);
        case kKindDevil: return CallUnlockAchievement(9);
        case kKindDragon: return CallUnlockAchievement(10);
        default: return 0;
    }
}

// The order of the checks matters: locked, preset and border cells come first, then an existing
// trap, then the Ghost, and last the tool itself.
int32_t ApplyBuildTool(int32_t tool, int32_t x, int32_t y) {
    if (IsOutOfGrid(x, y)) return RefuseLocked();
    DungeonCell& c = CellAt(x, y);
    if ((c.flags & (kCellLocked | kCellPreset)) || IsBorderColumn(x) || IsBorderRow(y)) return RefuseLocked();
    const int32_t refund = !EditAndPlayKind();

    // A tool below the monster tools removes the trap and stops there, so replacing a trap takes
    // two uses. Waiting for Enter to be released keeps one press from doing both.
    if (c.trapKind != 0 && tool < kToolMonsterFirst) {
        PlaySe(2, 0);
        if (WaitForKeyRelease(kKeyEnter) == -1) return -1;
        ResetInput();
        SaveUndoSlot(kUndoLastEdit);
        PlaySe(4, 0);
        RemoveCellTrap(c, refund);
        Dust(x, y);
        return 0;
    }

    if (!EditAndPlayKind() && tool >= kToolDig && tool <= kToolTrapLast && tool != kToolChest) {
        // Digging floor or walling a wall changes nothing, so it ends before a shortage of Ghost
        // could be reported.
        if (tool == kToolDig && IsFloorCell(c)) return 0;
        if (tool == kToolWall && IsWallCell(c)) return 0;
        const bool trap = tool >= kToolTrapFirst;
        // Digging and walling may go ahead without enough Ghost where IsBaselineRestore accepts
        // the cell; traps have no such exception.
        if (gGhost < gBuildItems[tool].cost && (trap || !IsBaselineRestore(c))) return RefuseForGhost();
    }

    if (tool == kToolDig) {
        if (y == 2) return RefuseLocked();
        if (IsRockCell(c) || c.block != kBlockNone) {
            SaveUndoSlot(kUndoLastEdit);
            PlaySe(4, 0);
            DigCellPaid(c);
            Dust(x, y);
            TidyWalls();
            if (!EditAndPlayKind()) ResetInput();
            return 0;
        }
        if (c.occupantCount != 0) return DeleteOccupant(c);
        return 0;
    }
    if (tool == kToolWall) {
        if (!IsFloorCell(c) || IsWallCell(c)) return 0;
        // The cell directly under an entrance must stay open, or humans could not get in through
        // it.
        if (IsEntranceCell(CellAt(x, y - 1))) return Refuse();
        if (c.occupantCount != 0) return DeleteOccupant(c);
        SaveUndoSlot(kUndoLastEdit);
        PlaySe(27, 0);
        PlaySe(20, 0);
        BuildWallPaid(x, y);
        SpawnCellEffect(x, y, 12, 0);
        TidyWalls();
        if (!EditAndPlayKind()) ResetInput();
        return 0;
    }
    if (tool >= kToolTrapFirst && tool <= kToolTrapLast) return ApplyTrapTool(tool, x, y);
    if (tool >= kToolQueenMove && tool <= kToolMonsterLast) return ApplyActorTool(tool, x, y);
    return 0;
}

// The column itself is tested first, so an existing entrance counts as removable. With an entrance
// at column 10, columns 7 to 9 and 11 to 13 are too close and 14 is free again, if no other
// entrance is near.
int32_t CheckEntrancePlacement(int32_t column) {
    if (column < 0 || column >= kGridWidth) return kEntranceTooClose;
    if (IsEntranceCell(CellAt(column, 0))) return kEntranceRemove;
    for (int32_t d = 1; d <= 3; ++d)
        if (IsEntranceCell(CellAt(ClampColumn(column - d), 0)) || IsEntranceCell(CellAt(ClampColumn(column + d), 0)))
            return kEntranceTooClose;
    return kEntranceFree;
}

int32_t EntrancePlacementFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    if (gHeldKeys & (kKeyRight | kKeyEsc)) return 1;
    const bool inStrip = PointInRect(gMouseX, gMouseY, kEntranceStrip);
    if (gMouseMoved && inStrip) {
        // Pixel 100 gives (100 - 32) / 16 = column 4. Pixels at the ends of the strip fall outside
        // the range and are clamped to 3 or 26.
        const int32_t column = ClampColumn((gMouseX - 32) / 16);
        if (column != gEntranceColumn) PlaySe(2, 0);
        gEntranceColumn = column;
    }
    if (gRepeatDirs & (kDir4 | kDir6)) {
        PlaySe(2, 0);
        gEntranceColumn = ClampColumn(gEntranceColumn + ((gRepeatDirs & kDir4) ? -1 : 1));
    }
    if ((gHeldKeys & kKeyEnter) || ((gHeldKeys & kKeyLeft) && inStrip)) {
        ResetInput();
        const int32_t check = CheckEntrancePlacement(gEntranceColumn);
        if (check == kEntranceTooClose) {
            PlaySe(18, 0);
        } else {
            if (check == kEntranceFree) {
                PlayNamedSe(4);
                PlaceEntrance(gEntranceColumn);
            } else {
                PlayNamedSe(5);
                ClearEntrance(gEntranceColumn);
            }
            TidyWalls();
            // The saved background still shows the old entrances, so it is redrawn and darkened
            // again after a change.
            DrawModeScreen(gScreenView, kModeBuild, 1);
            DarkenOutsideStrip();
        }
    }
    gBgImage.CopyTo(gScreenView);
    DrawEntranceCursor(CheckEntrancePlacement(gEntranceColumn));
    DrawMouseCursor();
    RunGlobalHotKeys();
    return 0;
}

int32_t RunEntrancePlacement() {
    PlaySe(21, 0);
    PlaySe(9, 0);
    // Set before the screen is drawn, because DrawBuildMode leaves out the Start Battle marker and
    // the cursor read-out while this bit is on.
    gEditorFlags |= kEditorEntrancePlacement;
    gEntranceColumn = kEntranceFirstColumn;
    DrawModeScreen(gScreenView, kModeBuild, 1);
    DarkenOutsideStrip();
    CVH* keptBackground = gModalBackground;
    gModalBackground = &gBgImage;
    int32_t result = ShowFrame(1);
    if (result != -1) {
        ResetInput();
        result = RunFrameLoop(33, EntrancePlacementFrame, 0);
    }
    if (result != -1) {
        PlaySe(1, 0);
        gBgImage.CopyFrom(gScreenView);
        result = WaitWhileKeysHeld(kKeyEsc);
    }
    // Quitting also passes through here, so the former modal background and the flag are restored
    // before -1 is returned.
    gModalBackground = keptBackground;
    gEditorFlags &= ~kEditorEntrancePlacement;
    if (result == -1) return -1;
    PlaySe(17, 0);
    ResetInput();
    return 0;
}
