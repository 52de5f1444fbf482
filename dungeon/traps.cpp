// The per-tick trap update, each trap kind's firing, the chest pick-up, trap
// damage with evasion and knock-back, and the sounds tied to grid rows.
#include "dungeon/traps.h"

#include <cstdio>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/pathfinding.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/screens.h"
#include "engine/input.h"
#include "engine/base/text.h"
#include "engine/base/random.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/game_message.h"

namespace {
// In pixels: with cells of 16 this is the top of row 3, so actors in the entrance rows 0 to 2 are
// spared by HitActorsOnCell.
constexpr float kSafeRow = 48.0f;
constexpr uint16_t kStolenOutline = 0x7C87;
constexpr int32_t kLanguage = 1;  // the language in force is always Japanese

// Allows one row of margin above the view: with top = 10, rows 9 to 41 count as on screen.
bool RowOnScreen(int32_t row) {
    const int32_t top = gScrollY / kCellPixels;
    return row >= top - 1 && row <= top + 31;
}

int32_t RowOf(const Actor& a) { return int32_t(a.y) / kCellPixels; }

// Gives null for an empty slot, an index beyond the table, or an actor entry whose own index is 0.
Actor* OccupantAt(const DungeonCell& c, int slot) {
    const uint16_t i = c.occupants[slot];
    return i != 0 && i < kActorCapacity && ActorAt(i).index != 0 ? &ActorAt(i) : nullptr;
}

// Looks at the 5 by 5 cells around the trap, that is up to two cells away.
bool HumansNear(int32_t x, int32_t y) {
    int32_t counts[2];
    CountSidesInRect(x - 2, y - 2, 5, 5, counts);
    return counts[1] > 0;
}

// The wall traps that strike the cell in front of them.
int FireWallTrap(int32_t y, DungeonCell& c, DungeonCell* front, int32_t knock, int32_t sound, int32_t secondSound) {
    // An actor of side 1 must stand in front to set the trap off, but the strike below does not
    // ask for the side and reaches both slots. A null front is a trap facing out of the grid.
    if (front == nullptr || CountSideOccupants(*front, 1) == 0) return 0;
    const BuildItem& item = gBuildItems[c.trapKind];
    // When nobody counted as struck, for example in the entrance rows, the trap keeps its charge.
    if (HitActorsOnCell(*front, item.power, c.trapDirection, knock, 0, 0) == 0) return 0;
    if (PlaySeIfVisible(y, sound) && secondSound >= 0) PlaySeIfVisible(y, secondSound);
    RearmTrap(c, item);
    return 0;
}

// The floor traps that strike the actors standing on them.
int FireFloorTrap(int32_t y, DungeonCell& c, int32_t knock, int32_t sound) {
    if (CountTrapVictims(c) == 0) return 0;
    const BuildItem& item = gBuildItems[c.trapKind];
    // The last two arguments are mode 1 and skip, so flyers and actors already being knocked back
    // are passed over.
    if (HitActorsOnCell(c, item.power, c.trapDirection, knock, 1, 1) == 0) return 0;
    PlaySeIfVisible(y, sound);
    RearmTrap(c, item);
    return 0;
}

// A man-trap holds the actor in its first slot while it lasts.
int HoldManTrapVictim(DungeonCell& c) {
    Actor* v = OccupantAt(c, 0);
    if (v != nullptr && !IsFlyingActor(*v)) {
        // Renewed on each call, so the victim stays held as long as the active phase lasts.
        if (v->busy < 1) v->busy = 1;
        v->speed = 0.0f;
        if (ActorStatus(*v) != kStatusFrozen) v->direction = uint8_t(RandomBelow(8));
        return 0;
    }
    // Nobody left to hold: cutting the charge to -1 ends the active phase, and the next
    // UpdateTraps starts the recharge.
    if (c.trapCharge < -1) c.trapCharge = -1;
    return 0;
}

// The first living actor of side 1 that is not being knocked back takes the chest. The result
// travels through TriggerTrap to UpdateTraps: 0 goes on, 1 means the battle ended, -1 means quit.
int TakeChest(DungeonCell& c) {
    Actor* taker = nullptr;
    for (int s = 0; s < 2 && taker == nullptr; ++s) {
        Actor* a = OccupantAt(c, s);
        if (a != nullptr && a->hp > 0 && ActorSide(*a) == 1 && a->knockDistance == 0) taker = a;
    }
    if (taker == nullptr) return 0;
    AwardHappiness(*taker, kGoalTreasure);
    const int32_t item = c.trapParam;
    // A chest without an item gives a potion, up to 30. An item is equipped only over nothing or a
    // lower number; otherwise the taker keeps what it has, and the chest is emptied all the same.
    if (item == 0) {
        if (taker->potions < 30) ++taker->potions;
    } else if (taker->item == 0 || taker->item < item) {
        EquipItem(*taker, item);
    }
    PlayNamedSe(40);
    // Must come before CountChests, which leaves out chests whose charge is not 0; otherwise this
    // one could still be counted.
    RearmTrap(c, gBuildItems[kTrapChest]);
    taker->busy = 8;
    const int left = CountChests();
    // A plain chest is taken without a message unless it was the last one.
    if (item != 0 || left == 0) {
        CenterViewOnY(taker->y);
        DrawModeScreen(gScreenView, 3, 0);
        ResetInput();
        std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgTreasureStolenFormat, ItemName(item, kLanguage, 1));
        const int32_t r = ShowGameMessage(gScreenView, gTextBuffer, 0, 0, kStolenOutline, 300);
        // The view goes back to the Queen before the result is checked, so this happens on
        // quitting too.
        CenterViewOnY(Queen().y);
        if (r < 0) return -1;
    }
    if (left == 0) {
        PlayNamedSe(39);
        if (StopBgm() < 0) return -1;
        DrawModeScreen(gScreenView, 3, 0);
        if (ShowGameMessage(gScreenView, gMsgAllTreasureStolen, 0, -100, kStolenOutline, 300) < 0) return -1;
        gBattleResult = 2;
        return ShowBattleOver() < 0 ? -1 : 1;
    }
    return 0;
}
}  // namespace

int PlaySeIfVisible(int32_t row, int32_t n) {
    if (!RowOnScreen(row)) return 0;
    PlaySe(n, 0);
    return 1;
}

int PlayNamedSeIfVisible(int32_t row, int32_t n) {
    if (!RowOnScreen(row)) return 0;
    PlayNamedSe(n);
    return 1;
}

// Starts the cycle that UpdateTraps runs. With 12 active ticks the charge starts at -12 and climbs
// to -1, then takes the recharge value and falls to 0, which is ready. Without an active phase it
// starts at the recharge value. The field is a signed byte, so recharge times must not exceed 127
// nor active times 128.
void RearmTrap(DungeonCell& c, const BuildItem& item) {
    c.trapCharge = item.activeTicks != 0 ? int8_t(-int32_t(item.activeTicks)) : int8_t(item.rechargeTicks);
}

int TrapEvasionChance(const Actor& a) {
    int32_t chance;
    switch (a.kind) {
    case kKindRogue: chance = 60; break;
    case kKindNinja: chance = 65; break;
    case kKindFireNinja: chance = 35; break;
    // Other kinds leave before the draw, so they use up no random number.
    default: return 0;
    }
    return RandomBelow(100) < chance ? 1 : 0;
}

// Returns how many actors the trap reached, including those that dodged or took no harm. Callers
// rearm on a result above 0, so a dodged trap is spent as well.
int HitActorsOnCell(DungeonCell& c, int32_t damage, int32_t dir, int32_t knock, int32_t mode, int32_t skip) {
    int count = 0;
    for (int s = 0; s < 2; ++s) {
        Actor* a = OccupantAt(c, s);
        if (a == nullptr) continue;
        // Skipped actors are not counted, unlike the flyers that mode 1 spares further down.
        if (skip && (a->knockDistance != 0 || IsFlyingActor(*a))) continue;
        if (a->y < kSafeRow) continue;
        ++count;
        if (TrapEvasionChance(*a)) {
            const int32_t n = 46 + RandomBetween(0, 2);
            PlaySeIfVisible(RowOf(*a), n);
            AwardHappiness(*a, kGoalTrapDodged);
            continue;
        }
        switch (mode) {
        case 0: ApplyDamage(nullptr, *a, damage, 0); break;
        case 1:
            if (!IsFlyingActor(*a)) ApplyDamage(nullptr, *a, damage, 0);
            break;
        case 2:
            // A dragon takes neither damage nor burning, but it was counted above and can still be
            // knocked back.
            if (a->kind != kKindDragon) {
                ApplyDamage(nullptr, *a, damage, 0);
                SetBurning(*a, 1, 0);
            }
            break;
        case 3:
            ApplyDamage(nullptr, *a, damage, 0);
            SetFrozen(*a, 1, 0);
            break;
        default: break;
        }
        if (c.trapKind == kTrapMpDrain) a->mp = 0;
        if (knock > 0 && !(a->flags & kActorHeavy)) {
            a->knockDirection = uint8_t(dir);
            // A knight is pushed half as far: a knock of 64 becomes 32.
            a->knockDistance = uint8_t(a->kind == kKindKnight ? knock / 2 : knock);
            KnockBackStep(*a);
        }
    }
    return count;
}

// ready is 1 for a trap with charge 0 and 0 for a call during its active phase. Results other than
// 0 come from the chest alone.
int TriggerTrap(int32_t x, int32_t y, DungeonCell& c, int ready) {
    const uint8_t kind = c.trapKind;
    if (kind < kTrapWallArrow || kind >= kBuildItemCount) return 0;
    // Ready traps are tested on alternate ticks in a checkerboard pattern, which halves the work.
    // The flamethrower is exempt because it picks its direction from the tick: with one parity it
    // would only ever look two ways.
    if (ready && kind != kTrapFlamethrower && ((gBattleTick + x + y) & 1)) return 0;
    // Only these two kinds keep acting during their active phase.
    if (!ready && kind != kTrapMagnet && kind != kTrapManTrap) return 0;
    const BuildItem& item = gBuildItems[kind];
    const float cx = float(16 * x + 8), cy = float(16 * y + 8);
    const int32_t dir = c.trapDirection & 7;
    const int32_t fx = x + gDirDx[dir], fy = y + gDirDy[dir];
    DungeonCell* front = IsOutOfGrid(fx, fy) ? nullptr : &CellAt(fx, fy);
    switch (kind) {
    case kTrapWallArrow:
        if (ScanLine(x, y, dir, 5) > 0) {
            SpawnThrow(x, y, dir);
            RearmTrap(c, item);
            PlaySeIfVisible(y, 34);
        }
        return 0;
    case kTrapWallSpear: return FireWallTrap(y, c, front, 16, 4, -1);
    case kTrapPushWall: return FireWallTrap(y, c, front, 48, 20, -1);
    case kTrapSpikePush: return FireWallTrap(y, c, front, 32, 20, 4);
    case kTrapFlamethrower: {
        // Looks in one direction per tick: ticks 0 to 3 give directions 0, 2, 4 and 6, then it
        // starts again.
        const int32_t d = (gBattleTick % 4) * 2;
        if (ScanLine(x, y, d, 3) == 0) return 0;
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t nx = x + gDirDx[d] * k, ny = y + gDirDy[d] * k;
            // A wall stops the flame, so cells behind it are not burned.
            if (IsOutOfGrid(nx, ny) || IsWallCell(CellAt(nx, ny))) break;
            HitActorsOnCell(CellAt(nx, ny), item.power, 0, 0, 2, 0);
            if (k == 1) SpawnCellEffect(nx, ny, 384, 0);
            if (k == 2) SpawnCellEffect(nx, ny, 396, 0);
        }
        RearmTrap(c, item);
        PlaySeIfVisible(y, 11);
        return 0;
    }
    case kTrapMagnet:
        // A human nearby is needed only to start the magnet. Once active it pulls on each tick,
        // even when the humans have moved away.
        if (ready) {
            if (!HumansNear(x, y)) return 0;
            RearmTrap(c, item);
            PlayNamedSeIfVisible(y, 78);
        }
        KnockBackArea(cx, cy, kSideEveryone, -1);
        // The charge is negative here, and the remainder is still 0 at multiples such as -24 and
        // -12, so the effect repeats every 12 ticks.
        if (c.trapCharge % 12 == 0) SpawnCellEffect(x, y, 444, 0);
        return 0;
    case kTrapManTrap:
        if (ready) {
            // Slot 0 must be filled because HoldManTrapVictim holds the actor in that slot.
            if (CountTrapVictims(c) == 0 || c.occupants[0] == 0) return 0;
            if (HitActorsOnCell(c, item.power, 0, 0, 1, 1) != 0) {
                if (PlaySeIfVisible(y, 22)) PlaySeIfVisible(y, 38);
                RearmTrap(c, item);
            }
        }
        return HoldManTrapVictim(c);
    case kTrapSpringFloor: return FireFloorTrap(y, c, 64, 57);
    case kTrapFloorSpear: return FireFloorTrap(y, c, 0, 14);
    case kTrapMpDrain:
        if (CountTrapVictims(c) == 0) return 0;
        if (HitActorsOnCell(c, item.power, c.trapDirection, 0, 1, 1) == 0) return 0;
        if (PlaySeIfVisible(y, 33)) PlayNamedSeIfVisible(y, 38);
        RearmTrap(c, item);
        SpawnCellEffect(x, y, 372, 1);
        return 0;
    case kTrapLandMine:
        if (CountTrapVictims(c) == 0) return 0;
        // The blast does not go through HitActorsOnCell, so there is no TrapEvasionChance roll
        // here.
        AreaDamage(0, int32_t(cx), int32_t(cy), 24, item.power, kAreaDamageOnly, kSideEveryone);
        KnockBackArea(cx, cy, kSideEveryone, 32);
        if (PlaySeIfVisible(y, 24)) PlayNamedSeIfVisible(y, 36);
        RearmTrap(c, item);
        SpawnCellEffect(x, y, 420, 0);
        return 0;
    case kTrapChest:
        if (c.occupantCount == 0) return 0;
        return TakeChest(c);
    case kTrapFreezingStone:
        if (!HumansNear(x, y)) return 0;
        // Humans set it off, but the freeze is aimed at both sides, with 0 damage.
        AreaDamage(0, int32_t(cx), int32_t(cy), 40, 0, kAreaFreeze, kSideEveryone);
        if (PlayNamedSeIfVisible(y, 41)) PlayNamedSeIfVisible(y, 18);
        RearmTrap(c, item);
        SpawnCellEffect(x, y, 432, 0);
        return 0;
    default: return 0;
    }
}

// Runs each cell's corpse timer and trap charge once per tick. Negative charge is the active
// phase, positive the recharge, 0 ready. The bottom row is left out.
int UpdateTraps() {
    const bool odd = (gBattleTick & 1) != 0;
    for (int32_t i = 1; i < kGridCells - kGridWidth; ++i) {
        const int32_t x = i % kGridWidth, y = i / kGridWidth;
        DungeonCell& c = CellAt(i);
        if (c.corpseCount != 0 && odd) {
            // The test for 0 comes before the decrement, so a timer already at 0 revives the
            // corpse instead of counting below 0.
            if (c.corpseTimer == 0 || --c.corpseTimer == 0) ReviveCorpse(x, y);
        }
        if (c.trapKind == 0) continue;
        int r = 0;
        if (c.trapCharge == 0) {
            r = TriggerTrap(x, y, c, 1);
        } else if (c.trapCharge > 0) {
            // Recharging takes a step on every second tick, so a recharge value of 50 lasts about
            // 100 ticks.
            if ((gBattleTick + i) & 1) --c.trapCharge;
        } else if (c.trapCharge == -1) {
            // A taken chest disappears at the end of its active phase instead of recharging.
            if (c.trapKind == kTrapChest)
                c.trapKind = 0;
            else if (c.trapKind < kBuildItemCount)
                c.trapCharge = int8_t(gBuildItems[c.trapKind].rechargeTicks);
        } else {
            // Counted before the call, so TriggerTrap still runs once at -1; the branch above ends
            // the phase on the next tick.
            ++c.trapCharge;
            r = TriggerTrap(x, y, c, 0);
        }
        // The end of the battle or a quit stops the scan at once; later cells are not updated on
        // this tick.
        if (r != 0) return r;
    }
    return 0;
}

int CountPlacedTraps() {
    int n = 0;
    for (const DungeonCell& c : gDungeonGrid.cells)
        if (c.trapKind != 0 && c.trapKind != kTrapChest) ++n;
    return n;
}

int CountChests() {
    int n = 0;
    // With 56 columns, 57 is column 1 of row 1 and 3527 is column 55 of row 62.
    for (int32_t i = 57; i <= 3527; ++i) {
        const DungeonCell& c = CellAt(i);
        if (c.trapKind == kTrapChest && c.trapCharge == 0) ++n;
    }
    return n;
}

const char* TrapName(int32_t kind) {
    if (kind < kTrapWallArrow || kind >= kBuildItemCount) return "";
    // The name table starts at the wall arrow, so kind 3 reads entry 0.
    return gMsgTrapNames[kind - kTrapWallArrow];
}

int32_t TrapSpriteFrame(const DungeonCell& c) {
    // Directions 0, 2, 4 and 6 become 0 to 3, the offset of the picture for each facing.
    const int32_t h = c.trapDirection / 2;
    const bool active = c.trapCharge < 0;
    const int32_t kind = c.trapKind;
    if (kind < kTrapWallArrow || kind >= kBuildItemCount) return 0;
    // Runs the animation backwards from 3 to 0 over the active phase. With 12 active ticks, charge
    // -12 gives 3 - 0 = 3, -6 gives 3 - 2 = 1 and -1 gives 3 - 3 = 0. The range check above keeps
    // the table lookup valid.
    const int32_t swing = active ? 3 - (gBuildItems[kind].activeTicks + c.trapCharge) / 3 : 0;
    switch (kind) {
    case kTrapWallArrow: return 12 + h;
    case kTrapWallSpear: return 20 + h - (active ? 4 : 0);
    case kTrapPushWall: return 24 + 4 * h + swing;
    case kTrapSpikePush: return 40 + 4 * h + swing;
    case kTrapFlamethrower: return 56;
    case kTrapMagnet: return 57;
    case kTrapManTrap: return 58 + (active ? 1 : 0);
    case kTrapSpringFloor: return 60 + 4 * h + swing;
    case kTrapFloorSpear: return 76 + h + swing;
    case kTrapMpDrain: return 80;
    case kTrapLandMine: return 81;
    case kTrapChest: return 83 + (active ? 2 : 0);
    case kTrapFreezingStone: return 86;
    default: return 0;
    }
}
