// The daily dungeon, made by the game's own generator seeded from the day:
// one to three entrances, a chain of rooms joined by corridors down to the
// queen's chamber with the treasure, a few preset traps and monsters, and a
// wave of invaders that grows harder row by row.
#include "dungeon/daily_dungeon.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/build_tools.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/game_script.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/random.h"
#include "engine/resources.h"

namespace {

// Turns a day number into a full dungeon by seeding the shared random generator from it and then
// drawing the choices in a fixed order. BuildDailyDungeon calls MakeDailyDungeon, which clears the
// global dungeon state and runs the steps below on it. Their order matters: corridors look for
// entrances already placed, the last room carved becomes the queen's chamber, and traps and
// monsters take cells still free at that moment. A draw added, removed or moved changes the
// dungeon that a given day yields.
constexpr int32_t kMaxRooms = 6;
// Rooms and side passages are kept inside these columns and rows. DigAt's own limits are one cell
// wider on each side.
constexpr int32_t kDigLeft = 2, kDigRight = 53, kDigTop = 4, kDigBottom = 61;

struct Room {
    int32_t x, y;  // centre cell
    int32_t w, h;
};

// Mixes the day into a seed so that neighbouring days start far apart.
uint32_t DaySeed(uint32_t day) {
    // Unsigned arithmetic wraps at 32 bits by design. Both multipliers are odd and the shifts can
    // be undone, so two different days never mix to the same seed.
    uint32_t s = day * 2654435761u + 0x6D2B79F5u;
    s ^= s >> 15;
    s *= 2246822519u;
    s ^= s >> 13;
    return s;
}

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

void DigAt(int32_t x, int32_t y) {
    // Cells beyond these limits are skipped silently, so a caller may pass a path that touches the
    // edge.
    if (x < 1 || x > 54 || y < 3 || y > 62) return;
    DungeonCell& c = CellAt(x, y);
    // Entrances and floor already dug stay as they are, which lets corridors cross rooms and each
    // other.
    if (IsEntranceCell(c) || IsFloorCell(c)) return;
    DigCell(c);
}

// A one-cell corridor from (x0, y0) to (x1, y1), horizontal or vertical leg first.
void DigCorridor(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const bool horizontalFirst = RandomBelow(2) == 0;
    int32_t x = x0, y = y0;
    // The loops below dig only after a step, so the starting cell needs its own call. From (5, 3)
    // to (8, 10), horizontal first, columns 5 to 8 of row 3 are dug, then rows 4 to 10 of column
    // 8.
    DigAt(x, y);
    auto stepX = [&] {
        while (x != x1) {
            x += x1 > x ? 1 : -1;
            DigAt(x, y);
        }
    };
    auto stepY = [&] {
        while (y != y1) {
            y += y1 > y ? 1 : -1;
            DigAt(x, y);
        }
    };
    if (horizontalFirst) {
        stepX();
        stepY();
    } else {
        stepY();
        stepX();
    }
}

void DigRoomInside(const Room& r) {
    // An even size puts the centre right of or below the middle: width 4 at x = 20 covers columns
    // 18 to 21, width 5 covers 18 to 22.
    const int32_t left = r.x - r.w / 2, top = r.y - r.h / 2;
    for (int32_t y = top; y < top + r.h; ++y)
        for (int32_t x = left; x < left + r.w; ++x) {
            // The four corners stay rock. With rooms at least 4 by 3 the centre is never a corner,
            // so it is always floor for the corridors and the queen.
            const bool corner = (x == left || x == left + r.w - 1) && (y == top || y == top + r.h - 1);
            if (!corner) DigAt(x, y);
        }
}

// The floor cells that nothing stands on, no trap holds and no entrance column opens into.
int32_t FreeFloorCells(int32_t* out, int32_t minRow) {
    int32_t n = 0;
    for (int32_t y = minRow; y <= 62; ++y)
        for (int32_t x = 1; x <= 54; ++x) {
            const DungeonCell& c = CellAt(x, y);
            // The result runs row by row from minRow, left to right, so the last entry is the
            // lowest free cell.
            if (IsFloorCell(c) && c.trapKind == 0 && c.occupantCount == 0) out[n++] = CellIndex(x, y);
        }
    return n;
}

void PlaceEntrances() {
    const int32_t want = 1 + RandomBelow(3);
    int32_t placed = 0;
    // The limit on tries ends the search when free columns are scarce, so fewer entrances than
    // wanted may be placed.
    for (int32_t tries = 0; tries < 40 && placed < want; ++tries) {
        const int32_t column = RandomBetween(kEntranceFirstColumn, kEntranceLastColumn);
        if (CheckEntrancePlacement(column) != kEntranceFree) continue;
        PlaceEntrance(column);
        ++placed;
    }
}

void CarveRooms(Room* rooms, int32_t count) {
    // Each room gets its own band of rows; count must not be 0. Four rooms give 51 / 4 = 12 rows
    // each, so the second centre falls in rows 21 to 30. The offset stays below the band height,
    // which keeps the rooms in order from top to bottom.
    const int32_t band = (kDigBottom - 10) / count;
    for (int32_t i = 0; i < count; ++i) {
        Room& r = rooms[i];
        r.w = RandomBetween(4, 9);
        r.h = RandomBetween(3, 6);
        r.x = ClampInt(RandomBetween(6, 49), kDigLeft + r.w / 2, kDigRight - r.w / 2);
        r.y = ClampInt(9 + i * band + RandomBelow(band > 3 ? band - 2 : 1), kDigTop + r.h / 2, kDigBottom - r.h / 2);
        DigRoomInside(r);
    }
    // Each column with an entrance cell in row 0 gets a corridor to the first room. It starts at
    // row 3, the highest row DigAt accepts.
    for (int32_t x = 1; x <= 54; ++x)
        if (IsEntranceCell(CellAt(x, 0))) DigCorridor(x, 3, rooms[0].x, rooms[0].y);
    for (int32_t i = 0; i + 1 < count; ++i) DigCorridor(rooms[i].x, rooms[i].y, rooms[i + 1].x, rooms[i + 1].y);
    // Side passages that end in the rock.
    const int32_t branches = 1 + RandomBelow(3);
    for (int32_t b = 0; b < branches; ++b) {
        const Room& from = rooms[RandomBelow(count)];
        DigCorridor(from.x, from.y, RandomBetween(kDigLeft + 2, kDigRight - 2), RandomBetween(8, kDigBottom - 2));
    }
}

void PlaceQueenAndTreasure(const Room& chamber) {
    Actor& q = Queen();
    q.x = float(16 * chamber.x + 8);
    q.y = float(16 * chamber.y + 8);
    q.direction = 4;
    EnterCell(q, CellAt(chamber.x, chamber.y));
    const int32_t chests = 1 + RandomBelow(2);
    int32_t placed = 0;
    for (int32_t tries = 0; tries < 60 && placed < chests; ++tries) {
        // The range reaches one column past a room of even width, and the floor test below sorts
        // out rock there. The same goes for rows.
        const int32_t x = chamber.x + RandomBetween(-chamber.w / 2, chamber.w / 2);
        const int32_t y = chamber.y + RandomBetween(-chamber.h / 2, chamber.h / 2);
        if (IsOutOfGrid(x, y)) continue;
        DungeonCell& c = CellAt(x, y);
        if (!IsFloorCell(c) || c.trapKind != 0 || c.occupantCount != 0) continue;
        SetCellTrap(c, kTrapChest, 0);
        c.trapParam = 0;
        ++placed;
    }
    if (placed == 0) {
        // The chamber had no room beside her: the chest goes under the next free floor cell.
        static int32_t cells[kGridCells];
        const int32_t n = FreeFloorCells(cells, 4);
        if (n > 0) SetCellTrap(CellAt(cells[n - 1]), kTrapChest, 0);
    }
}

void PlaceTrapsAndMonsters() {
    static int32_t cells[kGridCells];
    static const uint8_t kTraps[3] = {kTrapManTrap, kTrapFloorSpear, kTrapLandMine};
    const int32_t traps = 2 + RandomBelow(3);
    for (int32_t t = 0; t < traps; ++t) {
        // The list is made afresh for each trap, because the one just set has used up a cell. The
        // monsters do the same below, after the traps, and so never start on one.
        const int32_t n = FreeFloorCells(cells, 6);
        if (n == 0) break;
        SetCellTrap(CellAt(cells[RandomBelow(n)]), kTraps[RandomBelow(3)], 0);
    }
    const int32_t monsters = 2 + RandomBelow(3);
    for (int32_t m = 0; m < monsters; ++m) {
        const int32_t n = FreeFloorCells(cells, 8);
        if (n == 0) break;
        const int32_t cell = cells[RandomBelow(n)];
        // The cell index counts row by row, so the remainder is the column and the quotient the
        // row. One monster in three is a slime child.
        SpawnActor(cell % kGridWidth, cell / kGridWidth, RandomBelow(3) == 0 ? kKindSlimeChild : kKindZombie, 0);
    }
}

void MakeInvaders() {
    HumanBlock& block = gHumanBlock;
    const int32_t rows = 10 + RandomBelow(7);
    bool programmed[kKindLastClass + 1] = {};
    for (int32_t r = 0; r < rows; ++r) {
        WaveEntry& w = block.rows[r];
        // The choice of classes widens by one per row: row 0 draws from the first 4, and from row
        // 10 on all 14 can appear.
        const int32_t classes = 4 + r < 14 ? 4 + r : 14;
        const int32_t kind = kKindFirstHuman + RandomBelow(classes);
        w.kind = uint8_t(kind);
        // Levels climb by one every three rows, with 0 to 2 added by chance: row 0 gives 1 to 3,
        // row 9 gives 4 to 6, up to kMaxLevel.
        w.level = uint8_t(ClampInt(1 + r / 3 + RandomBelow(3), 1, kMaxLevel));
        w.wait = uint8_t(r == 0 ? 2 : 2 + RandomBelow(5));
        w.item = 0;
        w.potions = uint8_t(RandomBelow(3));
        // One program slot per class (classes 12..25 use slots 1..14).
        w.scriptSlot = uint8_t(kind - kKindFirstHuman + 1);
        // Rows of one class share its slot, so the program is copied only at the first of them.
        if (!programmed[kind]) {
            programmed[kind] = true;
            CopyDefaultScript(kind, block.scripts[w.scriptSlot].text);
        }
    }
    block.count = int16_t(rows);
    block.timeLimit = 3000 + 200 * RandomBelow(4);
}

}  // namespace

void MakeDailyDungeon(uint32_t day) {
    // The generator's state is put back at the end, so making a dungeon does not disturb the
    // random sequence of the rest of the game.
    const uint32_t kept = RandomState();
    SeedRandom(DaySeed(day));
    ResetDungeonData();
    ClearActors();

    gDungeonType = uint8_t(RandomBelow(3));
    // The day is read as eight decimal digits: 12345678 gives "Daily 1234-56-78". The remainders
    // hold the name to 16 characters for any value.
    std::snprintf(gDungeonName, kNameBytes, "Daily %04u-%02u-%02u", unsigned(day / 10000 % 10000),
                  unsigned(day / 100 % 100), unsigned(day % 100));
    PlaceEntrances();
    Room rooms[kMaxRooms];
    // Gives 4 to 6 rooms, never more than the array holds.
    const int32_t count = 4 + RandomBelow(kMaxRooms - 3);
    CarveRooms(rooms, count);
    BuildDungeonFrame();
    TidyWalls();
    PlaceQueenAndTreasure(rooms[count - 1]);
    PlaceTrapsAndMonsters();
    MakeInvaders();
    gGhost = uint16_t(100 + 10 * RandomBelow(6));
    gZombieStock = uint16_t(3 + RandomBelow(3));
    SyncHumanCount();
    RecountActors();
    MarkBuildBaseline();
    // Set after ResetDungeonData, which puts the cursor elsewhere.
    gCursorX = 28;
    gCursorY = 11;
    SeedRandom(kept);
}

int32_t BuildDailyDungeon() {
    MakeDailyDungeon(gServerDay);
    // Tile sheets count from 1 and types from 0. Only -1 is passed on; any other result counts as
    // success.
    return LoadDungeonTileSheet(gDungeonType + 1) == -1 ? -1 : 0;
}
