// The build view: the area tool, the direction picker, pixel-to-cell mapping
// and the per-frame picture of the build phase.
#include "dungeon/build_view.h"

#include <cstdio>

#include "dungeon/actors.h"
#include "dungeon/build_mode.h"
#include "dungeon/build_tools.h"
#include "dungeon/field_renderer.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hud.h"
#include "dungeon/projectiles.h"
#include "dungeon/saved_state.h"
#include "dungeon/select_mode.h"
#include "dungeon/traps.h"
#include "engine/base/input_state.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "engine/play_state.h"
#include "sound/sound.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"

// Draws the build phase, translates between screen pixels and grid cells, applies a tool to a
// dragged rectangle and asks the player for a trap's direction. DrawBuildMode paints in layers,
// from the title image and field up to the tooltip, and takes the scroll position, selected tool,
// pointer and hovered button from globals. The rectangle shown while dragging and the one that is
// edited both go through ClampToolRect, so they follow the same limits. The direction picker is a
// loop of its own: PickTrapDirection fills gPicker and gScreenCopy first, and its frame function
// then works from them.
int32_t gTooltipButton = -1;

namespace {

// Cell (0, 0) starts at pixel (32, 60) when nothing is scrolled. CellScreenX writes the same left
// margin as two extra columns of 16 pixels, so a change here must be made there too.
constexpr int32_t kFieldLeft = 32;
constexpr int32_t kFieldTop = 60;
constexpr const char* kElementNames[6] = {"--", "Flame", "Ice", "Death", "Slow", "King"};

bool EditAndPlayKind() { return (gPlayKind & kPlayEditAndPlay) != 0; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Top-left screen pixel of cell (x, y) in the build view.
int32_t CellScreenX(int32_t x) { return (x + 2) * 16 - gScrollX; }
// With gScrollY at 100, row 10 starts at 160 - 100 + 60 = 120.
int32_t CellScreenY(int32_t y) { return y * 16 - gScrollY + kFieldTop; }

void DustAt(int32_t x, int32_t y) { SpawnCellEffect(x, y, (gDungeonType % 3 + 3) * 12, 1); }

// Removes the occupants of the cell other than the queen; false when the queen stands there.
bool ClearOccupants(DungeonCell& c) {
    // Both slots are tested for the queen before anything is deleted, so a cell she shares with a
    // monster is left as it was.
    if (c.occupants[0] == kQueenIndex || c.occupants[1] == kQueenIndex) return false;
    for (int32_t slot = 1; slot >= 0; --slot) {
        const uint16_t id = c.occupants[slot];
        if (id == 0 || id >= kActorCapacity) continue;
        Actor& a = ActorAt(id);
        LeaveCell(a);
        DeleteActor(&a);
    }
    return true;
}

// The pending rectangle's anchor cell (gRangeStartCell), -1 none.
bool AnchorCell(int32_t* x, int32_t* y) {
    // The index counts cells row by row, so the remainder gives the column and the quotient the
    // row. The outputs are left unset when there is no anchor.
    if (gRangeStartCell < 0 || gRangeStartCell >= kGridCells) return false;
    *x = gRangeStartCell % kGridWidth;
    *y = gRangeStartCell / kGridWidth;
    return true;
}

// Picker state: the cell's screen corner, the remembered presses, the result.
struct PickerState {
    int32_t sx = 0, sy = 0;
    // Collects the keys seen down since the last release; the picker acts on them once they have
    // been let go.
    uint16_t pressed = 0;
    // Stays -1 when the player cancels, which is how the caller tells a cancel from direction 0.
    int32_t result = -1;
};
// Kept at file level because the frame callback receives nothing but a number.
PickerState gPicker;

// Tooltip cache: the formatted text of gTooltipButton's tooltip.
char gTooltipText[1024];

// Gives the gTrapSheet cell that animates a trap tool at frame f, or -1 for other tools. Tool 5 at
// frame 7 shows 24 + 4 * (7 / 3 % 4) = 32, so each picture there lasts three frames.
int32_t TrapPreviewCell(int32_t tool, uint32_t f) {
    switch (tool) {
        case 3: return 12 + int32_t(f / 3 % 4);
        case 4: return 16 + int32_t(f / 3 % 4);
        case 5: return 24 + 4 * int32_t(f / 3 % 4);
        case 6: return 40 + 4 * int32_t(f / 3 % 4);
        case 7: return 56;
        case 8: return 57;
        case 9: return 58 + int32_t(f / 6 % 2);
        case 10: return 60 + 4 * int32_t(f / 3 % 4);
        case 11: return 76 + int32_t(f / 2 % 4);
        case 12: return 80;
        case 13: return 81 + int32_t(f / 3 % 2);
        case 14: return 83;
        case 15: return 86 + int32_t(f / 3 % 4);
        default: return -1;
    }
}

// Formats the tooltip of button i into gTooltipText; false when none is shown.
bool FormatTooltip(int32_t i) {
    // The message is itself the format string, so the order and types of the arguments below must
    // match the placeholders in gMsgBuildTooltips. Buttons 2 to 16 stand for tools 1 to 15, and
    // buttons 21 to 27 for monster kinds 2 to 8.
    const char* text = gMsgBuildTooltips[i];
    if (text == nullptr || text[0] == 0) return false;
    if (i >= 2 && i <= 16) {
        const int32_t tool = i - 1;
        // A tool or monster that is not unlocked yet gets no tooltip at all.
        if (!(gUnlockedTools[tool] & 1)) return false;
        const BuildItem& item = gBuildItems[tool];
        std::snprintf(gTooltipText, sizeof gTooltipText, text, TrapName(tool), int(item.cost), int(item.power),
                      int(item.activeTicks) + 2 * int(item.rechargeTicks));
    } else if (i == 17) {
        std::snprintf(gTooltipText, sizeof gTooltipText, text, ItemName(Queen().item, 1));
    } else if (i == 20) {
        const Actor& q = Queen();
        const ItemDef& item = ItemRow(q.item);
        std::snprintf(gTooltipText, sizeof gTooltipText, text, ActorKindName(q.kind), int(q.maxHp), int(q.attack),
                      int(q.defence), int(q.maxSpeed), int(gGhost), int(q.magicAttack), int(q.magicDefence),
                      ItemName(q.item, 1), int(item.attack), int(item.defence), int(item.magicLevel),
                      kElementNames[item.element < 6 ? item.element : 0], int(item.magicDefence));
    } else if (i >= 21 && i <= 27) {
        const int32_t kind = i - 19;
        // The unlock list starts at kind 2, hence the shift: button 21 is kind 2 and entry 0.
        if (!IsMonsterUnlocked(kind - 2)) return false;
        const ActorKind& k = gActorKinds[kind];
        std::snprintf(gTooltipText, sizeof gTooltipText, text, ActorKindName(kind), int(k.hp), int(k.attack),
                      int(k.defence), int(k.speed), int(k.mp), int(k.magicAttack), int(k.magicDefence));
    } else if (i == 28) {
        std::snprintf(gTooltipText, sizeof gTooltipText, text, int(gHumanBlock.count));
    } else {
        // Texts without values are passed through %s, so a percent sign in them is printed as it
        // stands.
        std::snprintf(gTooltipText, sizeof gTooltipText, "%s", text);
    }
    return true;
}

}  // namespace

// The end may lie one cell further out than the anchor on every side. From (10, 5) to (60, 3) the
// end becomes (55, 3) with steps 1 and -1; a step is 0 where the anchor and the end share a column
// or row.
ToolRect ClampToolRect(int32_t anchorX, int32_t anchorY, int32_t endX, int32_t endY) {
    ToolRect r;
    r.anchorX = Clamp(anchorX, 1, 54);
    r.anchorY = Clamp(anchorY, 2, 62);
    r.endX = Clamp(endX, 0, 55);
    r.endY = Clamp(endY, 1, 63);
    r.stepX = Sign(r.endX - r.anchorX);
    r.stepY = Sign(r.endY - r.anchorY);
    return r;
}

// Pixel (100, 92) without scrolling gives column 68 / 16 = 4 and row 32 / 16 = 2. The outputs are
// written even when the result is -1, so they must not be used as cell indexes before the result
// is checked.
int32_t ScreenToCell(int32_t px, int32_t py, int32_t* x, int32_t* y) {
    *x = (px + gScrollX - kFieldLeft) / 16;
    *y = (py + gScrollY - kFieldTop) / 16;
    if (*x < 0 || *x >= kGridWidth || *y < 0 || *y >= kGridHeight) return -1;
    return 0;
}

// Plays the tool's sounds once and then visits the cells one by one; the callback returns true to
// go on and false to end the walk. A negative coordinate means there is no rectangle. No undo
// snapshot is taken here, so a caller that wants the edit to be undoable must save one first.
int32_t ApplyToolToRect(int32_t anchorX, int32_t anchorY, int32_t endX, int32_t endY, int32_t tool) {
    if (anchorX < 0 || endX < 0) return 0;
    const ToolRect r = ClampToolRect(anchorX, anchorY, endX, endY);
    if (tool == kToolDig) {
        PlaySe(4, 0);
    } else if (tool == kToolWall) {
        PlaySe(27, 0);
        PlaySe(20, 0);
    } else if (tool >= kToolTrapFirst && tool <= kToolQueenMove) {
        PlaySe(44, 0);
        PlaySe(27, 0);
        PlayNamedSe(47);
    } else if (tool >= kToolMonsterFirst) {
        PlaySe(44, 0);
        PlayNamedSe(30);
    }
    const int32_t refund = !EditAndPlayKind();
    int32_t result = 0;
    ForEachToolRectCell(r, [&](int32_t x, int32_t y) {
        DungeonCell& c = CellAt(x, y);
        // Preset cells are passed over without ending the walk, so a drag may cross them.
        if (c.flags & kCellPreset) return true;
        if (tool == kToolDig) {
            // Noted before the trap is removed, because the cell no longer tells afterwards and
            // the effect should still appear.
            const bool hadTrap = c.trapKind != 0;
            RemoveCellTrap(c, refund);
            // The queen's cell is not dug, but its trap is already gone by now, so the effect is
            // shown for that alone.
            if (!ClearOccupants(c)) {
                if (hadTrap) SpawnCellEffect(x, y, 12, 0);
                return true;
            }
            if (y <= 2 || IsFloorCell(c)) {
                if (hadTrap) DustAt(x, y);
                return true;
            }
            // DigCellPaid must stand first: with hadTrap in front, the short circuit would skip
            // the digging in cells that had a trap.
            if (DigCellPaid(c) || hadTrap) DustAt(x, y);
            return true;
        }
        if (tool == kToolWall) {
            const bool hadTrap = c.trapKind != 0;
            RemoveCellTrap(c, refund);
            if (IsFloorCell(c) && !IsWallCell(c) && !IsEntranceCell(CellAt(x, y - 1))) {
                if (!ClearOccupants(c)) return true;
                // Walls are built from row 3 down; in the rows above, a removed trap still shows
                // its effect.
                if (y >= 3) {
                    if (BuildWallPaid(x, y)) SpawnCellEffect(x, y, 12, 0);
                } else if (hadTrap) {
                    SpawnCellEffect(x, y, 12, 0);
                }
            } else if (hadTrap) {
                SpawnCellEffect(x, y, 12, 0);
            }
            return true;
        }
        if (tool >= kToolTrapFirst && tool <= kToolTrapLast) {
            if (c.trapKind != 0 || !IsFloorCell(c)) return true;
            if (!EditAndPlayKind()) {
                const uint8_t cost = gBuildItems[tool].cost;
                // Running out of Ghost ends the whole drag but keeps what was placed. With 100
                // Ghost and a cost of 30, three traps go in and the walk stops at the fourth with
                // 10 left.
                if (gGhost < cost) return false;
                gGhost = uint16_t(gGhost - cost);
            }
            SetCellTrap(c, tool, 0);
            c.trapParam = 0;
            SpawnCellEffect(x, y, 24, 0);
            return true;
        }
        if (tool >= kToolMonsterFirst && tool <= kToolMonsterLast) {
            if (c.occupantCount != 0 || !IsFloorCell(c)) return true;
            // A failed spawn ends the walk as well, without counting as an error.
            if (SpawnActor(x, y, tool - 18, 0) == nullptr) return false;
            SpawnCellEffect(x, y, 0, 0);
            if (UnlockPlacementAchievement(tool - 18) == -1) {
                // The callback's return value can only stop the walk, so the quit signal travels
                // out through result.
                result = -1;
                return false;
            }
        }
        return true;
    });
    // Runs once after the walk, also when it stopped early, since the cells changed so far need it
    // too.
    TidyWalls();
    return result;
}

// Returns 1 to close the picker, with the choice in gPicker.result, and 0 to go on. The picture is
// restored from gScreenCopy each frame, so the moving arrows leave no trail.
int32_t PickTrapDirectionFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    gScreenCopy.CopyTo(gScreenView);
    const int32_t sx = gPicker.sx, sy = gPicker.sy;
    struct Hit {
        RectXYWH rect;
        int32_t direction;
    };
    // Directions are 0 up, 2 right, 4 down and 6 left. For a cell at (200, 300) the upper box
    // starts at (190, 244) and ends just above y 292, eight pixels clear of the cell.
    const Hit hits[4] = {{{sx - 10, sy - 56, 36, 48}, 0},
                         {{sx - 10, sy + 24, 36, 48}, 4},
                         {{sx + 24, sy - 10, 48, 36}, 2},
                         {{sx - 56, sy - 10, 48, 36}, 6}};
    int32_t hovered = -1;
    for (const Hit& h : hits)
        if (PointInRect(gMouseX, gMouseY, h.rect)) {
            hovered = h.direction;
            break;
        }
    const ClipRect& clip = ViewClip(gScreenView);
    // With no arrow under the pointer all four move; once one is hovered the others stand still.
    auto bob = [&](int32_t d) { return hovered == d || hovered == -1 ? gBlinkCounters.c16 : 0; };
    gMainSheet.DrawCell(gScreenView, clip, sx - 12, sy - 45 - bob(0), 21);
    DrawMainCellFlipped(gScreenView, clip, sx - 12, sy + 21 + bob(4), 21);
    gMainSheet.DrawCell(gScreenView, clip, sx + 22 + bob(2), sy - 12, 22);
    DrawMainCellMirrored(gScreenView, clip, sx - 47 - bob(6), sy - 12, 22);
    DrawMouseCursor();
    RunGlobalHotKeys();

    // A direction key picks at once, without waiting for its release. If several are held, up wins
    // over right, right over down, and down over left.
    if (gHeldDirs & kDir8) gPicker.result = 0;
    else if (gHeldDirs & kDir6) gPicker.result = 2;
    else if (gHeldDirs & kDir2) gPicker.result = 4;
    else if (gHeldDirs & kDir4) gPicker.result = 6;
    if (gPicker.result >= 0) return 1;

    constexpr uint16_t kPickKeys = kKeyLeft | kKeyRight | kKeyEsc;
    gPicker.pressed |= gHeldKeys & kPickKeys;
    // Waits until all three keys are up. A left press held for two frames is just recorded, and
    // the third frame, with the key released, acts on it at the pointer's position at that time.
    if (gPicker.pressed == 0 || (gHeldKeys & kPickKeys)) return 0;
    const uint16_t pressed = gPicker.pressed;
    gPicker.pressed = 0;
    if (pressed & (kKeyRight | kKeyEsc)) return 1;  // cancelled
    if (hovered >= 0) {
        gPicker.result = hovered;
        return 1;
    }
    // A click on the cell or its bright margin keeps the picker open; one elsewhere closes it with
    // the result still -1, as a cancel.
    if (PointInRect(gMouseX, gMouseY, RectXYWH{sx - 8, sy - 8, 32, 32})) return 0;
    PlaySe(5, 0);
    return 1;
}

// Returns -1 for quitting only. A cancel returns 0 and leaves *direction at -1, so callers must
// check both.
int32_t PickTrapDirection(int32_t, int32_t x, int32_t y, int32_t* direction) {
    *direction = -1;
    PlaySe(21, 0);
    DrawModeScreen(gScreenView, kModeBuild, 1);
    // Clears the choice and the recorded keys of the previous use; an old result would close the
    // picker on its first frame.
    gPicker = PickerState{};
    gPicker.sx = CellScreenX(x);
    gPicker.sy = CellScreenY(y);
    DarkenOutsideRect(gScreenView, RectXYWH{gPicker.sx - 8, gPicker.sy - 8, 32, 32}, 3);
    gScreenCopy.CopyFrom(gScreenView);
    if (ShowFrame(1) == -1) return -1;
    ResetInput();
    // DrawBuildMode sets this bit while a tool picture follows the pointer over the field, so it
    // is cleared after that drawing and before the picker's own loop.
    gScreenFlags &= ~1u;
    if (RunFrameLoop(33, PickTrapDirectionFrame, 0) == -1) return -1;
    ResetInput();
    *direction = gPicker.result;
    return 0;
}

void DrawBuildTitleBar(const SurfaceView& surface) { DrawTitleBar(surface); }

void DrawDepthGauge(const SurfaceView& surface) {
    const int32_t top = gFieldClip.y, bottom = gFieldClip.y + gFieldClip.height;
    const int32_t x = gFieldClip.x + gFieldClip.width - 2;
    for (int32_t i = 0; i < 1024; ++i) {
        const int32_t y = kFieldTop - gScrollY + i;
        // Lines scrolled out of view are skipped before their colour is worked out.
        if (y < top || y >= bottom) continue;
        int32_t r, g, b;
        if (i < 512) {
            r = 80 - 80 * i / 1024;
            g = 180 - 180 * i / 1024;
            b = 50 - 50 * i / 1024;
        } else {
            r = 250 * i / 1024;
            g = 20 * i / 1024;
            b = 50 * i / 1024;
        }
        FillRectClipped(surface, gFieldClip, x, y, (i & 1) ? 2 : 1, 1, Pack555(r, g, b));
    }
}

// Tints the cells from the anchor to the cursor while a rectangle is pending. The tint covers 15
// of a cell's 16 pixels each way, which leaves the grid visible between cells.
void DrawToolRect(const SurfaceView& surface) {
    int32_t ax, ay;
    if (!AnchorCell(&ax, &ay)) return;
    const RecolorTable& tint = gSelectedTool == kToolDig ? gTintBlue : gTintRed;
    ForEachToolRectCell(ClampToolRect(ax, ay, gCursorX, gCursorY), [&](int32_t x, int32_t y) {
        RecolorRectClipped(surface, gFieldClip, CellScreenX(x), CellScreenY(y), 15, 15, tint);
        return true;
    });
}

// Shows in advance whether the tool fits the cell under the given pixel: a pulsing red square if
// not, else a picture of what would be placed. It only reads the grid, so its conditions have to
// be kept in step with the tool code by hand.
void DrawToolPreview(const SurfaceView& surface, int32_t px, int32_t py, int32_t tool) {
    int32_t x, y;
    if (ScreenToCell(px, py, &x, &y) != 0) return;
    const DungeonCell& c = CellAt(x, y);
    const int32_t cx = CellScreenX(x), cy = CellScreenY(y);
    const int32_t b = gBlinkCounters.c12;
    const bool floorFree = IsFloorCell(c) && c.trapKind == 0;
    bool usable;
    // Rows 0 to 2 cannot be dug, as in ApplyToolToRect.
    if (tool == kToolDig) usable = y >= 3;
    else if (tool == kToolWall) usable = floorFree;
    else if (tool >= 3 && tool <= 8) usable = IsWallCell(c) && c.trapKind == 0;
    else if (tool >= 9 && tool <= 15) usable = floorFree && c.occupantCount == 0;
    else if (tool >= kToolQueenMove && tool <= kToolMonsterLast) usable = floorFree;
    else usable = false;
    if ((c.flags & kCellLocked) || !usable) {
        BlendRectClipped(surface, gFieldClip, cx, cy, 16, 16, 248, 48, 8, gBlinkCounters.alpha + 0.4f);
        return;
    }
    if (tool == kToolDig) {
        // This picture follows the pointer itself, while the other tools snap to the cell. It runs
        // through cells 103 to 109, two frames each, so frame 9 shows 107.
        gMainSheet.DrawCell(surface, gFieldClip, px - 24, py - 28, 103 + int32_t(gFrameCounter / 2 % 7));
    } else if (tool == kToolWall) {
        gDungeonSheet.DrawCell(surface, gFieldClip, cx, cy - b - 4, 4);
    } else if (tool <= kToolTrapLast) {
        gTrapSheet.DrawCell(surface, gFieldClip, cx - 16, cy - b - 16, TrapPreviewCell(tool, gFrameCounter));
    } else {
        // Uses the same shift from tool to kind as the spawning code: tool 20 draws kind 2.
        const int32_t sprite = ActorSpriteIndex(tool - 18, 4, 0, kStatusNormal);
        gChrSheet.DrawCellAlpha(surface, gFieldClip, cx - 4, cy - b - 16, sprite, 0.6f);
    }
}

void DrawPaletteTooltip(const SurfaceView& surface, int32_t i) {
    if (i < 0 || i >= kToolbarButtonCount) {
        gTooltipButton = -1;
        return;
    }
    // The text is formatted when the button changes and then reused, so values such as the Ghost
    // stay as they were at that moment. Setting gTooltipButton to -1 forces a new text. It is also
    // -1 while formatting, so a button without a tooltip is not taken for a cached one.
    if (i != gTooltipButton) {
        gTooltipButton = -1;
        if (!FormatTooltip(i)) return;
        gTooltipButton = i;
    }
    int32_t lines = 0;
    const int32_t w = gFonts[0].MeasureTextBlock(gTooltipText, &lines);
    const UiButton& button = GetButtonSet(0)[i];
    // Ten pixels of margin on each side: three lines of text give a height of 3 * 19 + 20 = 77.
    const int32_t boxW = w + 20, boxH = 19 * lines + 20;
    // At the button's left edge, moved left as far as a box at the right end
    // of the toolbar needs to stay on the screen.
    const int32_t x = button.x + boxW > surface.pitch ? (surface.pitch - boxW > 0 ? surface.pitch - boxW : 0) : button.x;
    // The box stands on top of its button. If it would rise above the screen it starts at y 60
    // instead and may cover the button, so the extra pointer picture is left out in that case.
    int32_t y = button.y - boxH;
    const bool moved = y < 0;
    if (moved) y = 60;
    if (!moved && (gMouseMoved || !(gEditorFlags & kEditorFocusMode))) {
        gScreenFlags |= 1u;
        gCursorSheet.DrawCell(surface, ViewClip(surface), gMouseX - 65, gMouseY - 52, 13);
    }
    RecolorRect(surface, x, y, boxW, boxH, gFadeTables[2]);
    RecolorRectHalftone(surface, x, y, boxW, boxH, gFadeTables[6]);
    DrawRectOutline(surface, x + 2, y + 2, w + 16, 19 * lines + 16, 0x0646);
    gFonts[0].DrawTextBlock(surface, ViewClip(surface), x + 10, y + 10, gTooltipText, 0, 19, 0);
}

// The order of the calls is the order of the layers: what is drawn later covers what came before,
// and the tooltip comes last so that nothing hides it.
void DrawBuildMode(const SurfaceView& surface) {
    const ClipRect& clip = ViewClip(surface);
    gTitleImages[0].CopyTo(surface);
    DrawHud(surface);
    DrawField(surface);
    DrawDepthGauge(surface);
    DrawToolRect(surface);
    DrawBuildToolbar(surface);

    if (!(gEditorFlags & kEditorNoEdgeScroll)) {
        const float alpha = gBlinkCounters.alpha + 0.4f;
        // Each scroll marker appears only while the view can still move that way: the lower one
        // below kScrollMax, the upper one above 0.
        if (gScrollY < kScrollMax) gMainSheet.DrawCellAlpha(surface, clip, 48, 528, 23, alpha);
        if (gScrollY > 0) DrawMainReflection(surface, clip, 0, 0, 0, alpha);
    }
    if (!(gEditorFlags & (kEditorEntrancePlacement | kEditorBalloon))) {
        gMainSheet.DrawCell(surface, clip, 490, 40 + gBlinkCounters.c16, 19);
        if (gBlinkCounters.c32 < 12) DrawSpriteText(surface, clip, 560, 80, "Start Battle", 5, 2, 1);
    }
    if (gCursorX >= 0 && !(gEditorFlags & kEditorEntrancePlacement)) {
        RecolorRect(surface, 32, 36, 118, 18, gFadeTables[3]);
        int32_t x = DrawSpriteText(surface, clip, 37, 41, "Cursor ", 1, 0, 0);
        x = DrawNumber(surface, x, 38, gCursorX, 1, 0, 0, 0, 1.0f);
        x = DrawSpriteText(surface, clip, x, 41, ", ", 1, 0, 0);  // the alphabet has no comma: its space parts the numbers
        DrawNumber(surface, x, 38, gCursorY, 1, 0, 0, 0, 1.0f);
    }
    const int32_t tool = gSelectedTool;
    if (tool != kToolNone) {
        const float alpha = gBlinkCounters.alpha + 0.5f;
        // The toolbar has two rows. Tool 3 is marked at x 149 in the lower one, and tool 20 also
        // at 50 * 20 - 851 = 149, but 50 pixels higher.
        if (tool < 16) gMainSheet.DrawCellAlpha(surface, clip, 50 * tool - 1, 455, 38, alpha);
        else gMainSheet.DrawCellAlpha(surface, clip, 50 * tool - 851, 405, 38, alpha);
        int32_t px = gMouseX, py = gMouseY;
        if (!gMouseMoved) {
            // Under keyboard control the middle of the cursor's cell stands in for the pointer: 40
            // is the left margin of 32 plus 8, and 68 is the top margin of 60 plus 8.
            px = gCursorX * 16 - gScrollX + 40;
            py = gCursorY * 16 - gScrollY + 68;
        }
        // Over a button or outside the field no preview is drawn, and the screen flag is cleared
        // again so that it does not outlast the tool picture.
        if (PointInClipRect(px, py, gFieldClip) && gHoveredButton < 0) {
            gScreenFlags |= 1u;
            ClearTapEffects();
            DrawToolPreview(surface, px, py, tool);
        } else {
            gScreenFlags &= ~1u;
        }
    }
    gMenuGrid.DrawCursor(surface, -1.0f);
    DrawProjectiles(surface);
    int32_t tip = -1;
    if (gMouseMoved && gHoveredButton >= 0) {
        tip = gHoveredButton;
    } else if (gEditorFlags & kEditorFocusMode) {
        const UiButton* focus = gMenuGrid.GetCurrent();
        // The distance from the start of button set 0 is the button's index, which holds only as
        // long as the focused button belongs to that array.
        if (focus != nullptr) tip = int32_t(focus - GetButtonSet(0));
    }
    // Called even when tip is -1, because that is what resets the cached button; the next tooltip
    // is then formatted with current values.
    DrawPaletteTooltip(surface, tip);
}
