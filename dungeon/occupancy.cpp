// Actors in cells: entering and leaving, the movement test, the line scan
// and zombie corpses.
#include "dungeon/actors.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "dungeon/traps.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "sound/sound.h"

namespace {
// The table index of a record, 0 for anything outside the table.
int32_t TableIndexOf(const Actor& a) {
    const Actor* first = gActorTable->actors;
    // Entry 0 is refused as well, because 0 in an occupant slot means empty.
    if (&a < first + 1 || &a >= first + kActorCapacity) return 0;
    return int32_t(&a - first);
}
}  // namespace

// Gives 0 when both slots are taken or the record is outside the table. It does not look for the
// actor already being there, so a second call without LeaveCell would take another slot.
int EnterCell(Actor& a, DungeonCell& c) {
    const int32_t index = TableIndexOf(a);
    if (index == 0) return 0;
    for (uint16_t& slot : c.occupants)
        if (slot == 0) {
            slot = uint16_t(index);
            ++c.occupantCount;
            return 1;
        }
    return 0;
}

int EnterCellAtPosition(Actor& a) {
    const int32_t cell = CellIndexOfActor(a);
    return cell >= 0 ? EnterCell(a, CellAt(cell)) : 0;
}

// The cell is found from the actor's present position, so this must run before x or y changes;
// otherwise the old slot stays taken.
void LeaveCell(Actor& a) {
    const int32_t cell = CellIndexOfActor(a), index = TableIndexOf(a);
    if (cell < 0 || index == 0) return;
    DungeonCell& c = CellAt(cell);
    for (uint16_t& slot : c.occupants)
        if (slot == index) {
            slot = 0;
            if (c.occupantCount > 0) --c.occupantCount;
            return;
        }
}

int32_t BlockingOccupant(const Actor& mover, const DungeonCell& c) {
    if (c.occupantCount == 0) return 0;
    // A full cell blocks whatever the sides or positions of its occupants.
    if (c.occupantCount >= 2) return c.occupants[0];
    const int32_t self = TableIndexOf(mover);
    // A lone ally blocks only near this probe point. For a mover at x = 100 the probe is 112, so
    // allies at x 105 to 112 match, and y must match in the same way.
    const int32_t px = int32_t(mover.x) + 12, py = int32_t(mover.y) + 12;
    for (uint16_t index : c.occupants) {
        if (index == 0 || index == self || index >= kActorCapacity) continue;
        const Actor& b = ActorAt(index);
        // An opponent or the queen blocks from anywhere in the cell.
        if (ActorSide(b) != ActorSide(mover) || index == kQueenIndex) return index;
        const int32_t bx = int32_t(b.x), by = int32_t(b.y);
        if (px >= bx && px < bx + 8 && py >= by && py < by + 8) return index;
    }
    return 0;
}

// Gives -1 when the terrain forbids the move, 0 when the way is free, else the index of the
// blocking actor.
int32_t CanMoveTo(const Actor& mover, float nx, float ny) {
    const int32_t target = CellIndexAtPixel(nx, ny);
    if (target < 0) return -1;
    const DungeonCell& t = CellAt(target);
    if (t.flags & kCellSolid) return -1;
    const int32_t from = CellIndexOfActor(mover);
    if (from >= 0) {
        const int32_t fx = from % kGridWidth, fy = from / kGridWidth;
        const int32_t tx = target % kGridWidth, ty = target / kGridWidth;
        // A diagonal step is refused only if both corner cells are solid: from (4, 4) to (5, 5)
        // these are (4, 5) and (5, 4). One open corner is enough.
        if (fx != tx && fy != ty && (CellAt(fx, ty).flags & kCellSolid) && (CellAt(tx, fy).flags & kCellSolid))
            return -1;
    }
    if (!(mover.flags & kActorHuman) && IsEntranceCell(t)) return -1;
    return BlockingOccupant(mover, t);
}

int RelocateActor(Actor& a, float nx, float ny) {
    const float ox = a.x, oy = a.y;
    LeaveCell(a);
    a.x = nx;
    a.y = ny;
    // If the new cell cannot take the actor, the old position is restored and the slot just freed
    // is taken again.
    if (EnterCellAtPosition(a)) return 1;
    a.x = ox;
    a.y = oy;
    EnterCellAtPosition(a);
    return 0;
}

int ScanLine(int32_t x, int32_t y, int32_t dir, int32_t length) {
    const int32_t dx = gDirDx[dir & 7], dy = gDirDy[dir & 7];
    int n = 0;
    // Counting starts one cell away, so the starting cell is left out. Occupants do not stop the
    // scan; walls, entrances and the grid's edge do.
    for (int32_t k = 1; k <= length; ++k) {
        const int32_t cx = x + dx * k, cy = y + dy * k;
        if (IsOutOfGrid(cx, cy)) break;
        const DungeonCell& c = CellAt(cx, cy);
        if (IsWallCell(c) || IsEntranceCell(c)) break;
        n += CountSideOccupants(c, 1);
    }
    return n;
}

void AddCorpse(const Actor& a) {
    const int32_t cell = CellIndexOfActor(a);
    if (cell < 0) return;
    DungeonCell& c = CellAt(cell);
    if (c.corpseCount < 255) ++c.corpseCount;
    // A running timer is left alone, so further corpses do not delay the first revival.
    if (c.corpseTimer == 0) c.corpseTimer = kCorpseTimerStart;
}

void ReviveCorpse(int32_t x, int32_t y) {
    if (IsOutOfGrid(x, y)) return;
    DungeonCell& c = CellAt(x, y);
    if (c.occupantCount >= 2) {
        // No room for a zombie: the corpse is kept and the timer is set short instead of to its
        // full start.
        c.corpseTimer = 2;
        return;
    }
    // The corpse is used up before the spawn, so it is gone even when SpawnActor returns null.
    if (c.corpseCount > 0) --c.corpseCount;
    c.corpseTimer = kCorpseTimerStart;
    Actor* z = SpawnActor(x, y, kKindZombie, 0);
    if (z == nullptr) return;
    z->busy = 8;
    z->hp = int16_t(z->hp / 2);
    if (PlaySeIfVisible(y, 44)) PlayVoice(2, 2);
    SpawnCellEffect(x, y, 0, 0);
}

void CenterViewOnY(float y) {
    gScrollX = 0;
    // For y = 300 the view scrolls to 60; for y = 100 the result is negative and becomes 0.
    const int32_t s = int32_t(y) - 240;
    gScrollY = s > 0 ? s : 0;
}

void DrawEntranceMarkers(const SurfaceView& view) {
    ClipRect clip = ViewClip(view);
    // The clip is only ever narrowed, so a view smaller than 480 by 53 keeps its own bounds.
    clip.width = clip.width < 480 ? clip.width : 480;
    clip.height = clip.height < 53 ? clip.height : 53;
    for (int32_t c = 1; c <= 27; ++c)
        if (IsEntranceCell(CellAt(c, 0))) gMainSheet.DrawCell(view, clip, 15 + 16 * (c - 1), -2, 37);
}
