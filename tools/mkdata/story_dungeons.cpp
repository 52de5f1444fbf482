// The story dungeons: "DATAF\dg%03d%s.DG" for the 34 dungeons of the story at
// Easy, Normal and Hard, built from the text sources in data/dungeons/ (their
// format is described in data/dungeons/README.md) through the game's own grid,
// actor and human-block functions and its DG writer. Every dungeon must pass
// the game's load check and its reachability check before it is written.
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/build_tools.h"
#include "dungeon/dg_container.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/dungeon_settings.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/game_script.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/human_settings.h"
#include "dungeon/load_check.h"
#include "dungeon/play_globals.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "tools/mkdata/mkdata.h"

namespace {

// Turns the text of a story dungeon into a packed DG file by way of the game's own global state.
// BuildStoryDungeons walks the dungeons and difficulties, reads the source text and hands it to
// BuildStoryDungeon. There ParseSource fills a Source without touching the game, Place rebuilds
// the grid, actor and human-block globals from it, and the result is imaged, checked and packed.
// Because Place writes shared globals, dungeons must be built one at a time, and a refused one can
// leave those globals partly filled. Failures travel up as false plus a message that gains its
// file name at the top.
constexpr int kStoryDungeons = 34;
constexpr char kLetters[3] = {'E', 'N', 'H'};

struct Named {
    const char* name;
    int value;
};

// The numbers are stored as the kind of a human, and Place subtracts kKindFirstHuman from them to
// choose a program slot, so they must agree with the game's kind numbering.
constexpr Named kClasses[] = {
    {"Fighter", 12}, {"Knight", 13},   {"Monk", 14},        {"GreatMonk", 15},  {"Rogue", 16},
    {"Ninja", 17},   {"FireNinja", 18}, {"Priest", 19},     {"Wizard", 20},     {"Witch", 21},
    {"Valkyrie", 22}, {"SwordMaster", 23}, {"BraveHero", 24}, {"SpirialKnight", 25},
};
constexpr Named kWallTraps[] = {
    {"arrow", kTrapWallArrow}, {"spear", kTrapWallSpear},      {"pushwall", kTrapPushWall},
    {"spikepush", kTrapSpikePush}, {"flame", kTrapFlamethrower}, {"magnet", kTrapMagnet},
};
// Even values, clockwise from up. Place hands them to SetCellTrap unchanged.
constexpr Named kDirections[] = {{"up", 0}, {"right", 2}, {"down", 4}, {"left", 6}};
constexpr Named kTypes[] = {{"Stone", 0}, {"Fire", 1}, {"Ice", 2}};

// Map characters that put something on a floor cell.
struct MapMark {
    char c;
    int trap;     // trap kind on the cell, 0 none
    int monster;  // monster kind standing there, 0 none
};
// A cell with one of these characters is dug in Place's first pass and filled in its second. '.'
// and 'Q' need no entry because the second pass skips them.
constexpr MapMark kMarks[] = {
    {'$', kTrapChest, 0},      {'^', kTrapFloorSpear, 0}, {'x', kTrapManTrap, 0}, {'o', kTrapLandMine, 0},
    {'~', kTrapMpDrain, 0},    {'*', kTrapFreezingStone, 0}, {'z', 0, kKindZombie}, {'s', 0, kKindSlimeChild},
    {'b', 0, kKindBat},        {'e', 0, kKindEvilEye},    {'g', 0, kKindGolem},  {'d', 0, kKindDevil},
    {'r', 0, kKindDragon},
};

// The match is exact and case-sensitive. On a miss, out keeps its old value, so the caller has to
// test the result.
bool Find(const Named* table, size_t n, const std::string& name, int* out) {
    for (size_t i = 0; i < n; ++i)
        if (name == table[i].name) {
            *out = table[i].value;
            return true;
        }
    return false;
}
template <size_t N>
bool Find(const Named (&table)[N], const std::string& name, int* out) {
    return Find(table, N, name, out);
}

// Takes plain digits: a sign, a space or an empty word fails. The limit of six characters keeps v
// at or below 999999, so the sum cannot overflow an int. "042" gives 42.
bool Number(const std::string& s, int lo, int hi, int* out) {
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = 10 * v + (c - '0');
    }
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

struct Source {
    // -1 means not given yet. Accepted values start at 0, so a field still negative at the end
    // shows that its line is absent. A repeated line replaces the earlier value.
    int type = -1, ghost = -1, zombies = -1, time = -1;
    std::vector<std::string> map;
    struct Trap {
        // x and y count cells, not pixels. item stays 0 unless a chest names one, and direction
        // stays 0 for kinds that take none.
        int x, y, kind, direction, item;
    };
    std::vector<Trap> traps;
    std::vector<WaveEntry> humans;
};

// Reads a source; false with "line N: ..." in error.
bool ParseSource(const std::string& text, Source* s, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // The reader has two modes. While inMap is set, rows are taken as they stand; otherwise a line
    // is split into words and the first word picks the branch. mapDone remembers a closed map and
    // bars a second one.
    bool inMap = false, mapDone = false;
    // Returns false so that a check can report and leave in one statement. number is captured by
    // reference and counts from 1, so the message names the line being read.
    auto bad = [&](const std::string& what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        ++number;
        // With CRLF line ends the '\r' would stay on the row, so "end" would not match and a
        // full-width map row would count as too wide.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Map rows are handled before the comment stripping below, since '#' is rock here. The
        // closing row must be exactly "end"; with a trailing space it would be taken as a map row.
        if (inMap) {
            if (raw == "end") {
                inMap = false;
                mapDone = true;
            } else if (raw.size() > size_t(kGridWidth)) {
                return bad("a map row is wider than the grid");
            } else {
                // An empty row counts as a row. Short rows are accepted as they are, because MapAt
                // reads the cells beyond their end as rock.
                s->map.push_back(raw);
                if (s->map.size() > size_t(kGridHeight)) return bad("the map is taller than the grid");
            }
            continue;
        }
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        // The word count is part of the match: "type" with no value, or with two, falls through to
        // the last branch and is refused as unreadable.
        if (key == "map" && w.size() == 1) {
            if (mapDone) return bad("a second map");
            inMap = true;
        } else if (key == "type" && w.size() == 2) {
            if (!Find(kTypes, w[1], &s->type)) return bad("unknown type " + w[1]);
        } else if (key == "ghost" && w.size() == 2) {
            if (!Number(w[1], 0, kStartGhostMax, &s->ghost)) return bad("ghost must be 0.." + std::to_string(kStartGhostMax));
        } else if (key == "zombies" && w.size() == 2) {
            if (!Number(w[1], 0, 99, &s->zombies)) return bad("zombies must be 0..99");
        } else if (key == "time" && w.size() == 2) {
            if (!Number(w[1], 200, kTimeLimitMax, &s->time)) return bad("time must be 200.." + std::to_string(kTimeLimitMax));
        } else if (key == "defence") {
            // The queen's orders of the tests' scripted defence; not part of the dungeon.
        } else if (key == "trap" && (w.size() == 4 || w.size() == 5)) {
            // Zeroed, so a trap line without a fifth word leaves direction and item at 0.
            Source::Trap t{};
            if (!Number(w[1], 1, kGridWidth - 2, &t.x) || !Number(w[2], 3, kGridHeight - 2, &t.y))
                return bad("trap cell outside the diggable grid");
            if (w[3] == "chest") {
                t.kind = kTrapChest;
                // "trap 5 9 chest 12" puts a chest holding item 12 on cell (5, 9); without the 12
                // it is a chest with item 0, which means none.
                if (w.size() == 5 && !Number(w[4], 1, 27, &t.item)) return bad("chest item must be 1..27");
            } else if (w[3] == "spring") {
                t.kind = kTrapSpringFloor;
                if (w.size() != 5 || !Find(kDirections, w[4], &t.direction)) return bad("spring needs up|right|down|left");
            } else if (Find(kWallTraps, w[3], &t.kind)) {
                // The magnet and the flamethrower must have exactly four words; the other wall
                // traps need the direction as a fifth.
                if (t.kind != kTrapMagnet && t.kind != kTrapFlamethrower) {
                    if (w.size() != 5 || !Find(kDirections, w[4], &t.direction))
                        return bad(w[3] + " needs up|right|down|left");
                } else if (w.size() != 4) {
                    return bad(w[3] + " takes no direction");
                }
            } else {
                return bad("unknown trap " + w[3]);
            }
            s->traps.push_back(t);
        } else if (key == "human" && (w.size() == 5 || w.size() == 6)) {
            WaveEntry e{};
            // Number and Find write ints, so the values are gathered here and narrowed once their
            // ranges are checked. "human Ninja 8 3 2 5" gives kind 17, level 8, wait 3, two
            // potions and item 5.
            int kind = 0, level = 0, wait = 0, potions = 0, item = 0;
            if (!Find(kClasses, w[1], &kind)) return bad("unknown class " + w[1]);
            if (!Number(w[2], 1, kMaxLevel, &level)) return bad("level must be 1..30");
            if (!Number(w[3], 1, 30, &wait)) return bad("wait must be 1..30");
            if (!Number(w[4], 0, 30, &potions)) return bad("potions must be 0..30");
            if (w.size() == 6 && !Number(w[5], 1, 27, &item)) return bad("item must be 1..27");
            e.kind = uint8_t(kind);
            e.level = uint8_t(level);
            e.wait = uint8_t(wait);
            e.potions = uint8_t(potions);
            e.item = uint8_t(item);
            s->humans.push_back(e);
            // Place copies the humans into block.rows by index without a bound of its own, so the
            // limit has to hold here.
            if (s->humans.size() > size_t(kHumanCells)) return bad("more humans than the list holds");
        } else {
            return bad("cannot read \"" + raw + "\"");
        }
    }
    if (inMap) return bad("the map has no end");
    if (!mapDone) return bad("no map");
    if (s->type < 0 || s->ghost < 0 || s->zombies < 0 || s->time < 0) return bad("type, ghost, zombies and time are needed");
    if (s->humans.empty()) return bad("no humans");
    return true;
}

// Cells right of a short row or below the last row count as rock, so a source may leave out
// trailing rock. x and y must not be negative.
char MapAt(const Source& s, int x, int y) {
    if (y >= int(s.map.size()) || x >= int(s.map[y].size())) return '#';
    return s.map[y][x];
}

// Builds the game state of a parsed source: grid, actors and human block.
bool Place(const Source& s, std::string* error) {
    auto bad = [&](int x, int y, const std::string& what) {
        *error = "cell (" + std::to_string(x) + ", " + std::to_string(y) + "): " + what;
        return false;
    };
    // The globals may still hold the dungeon built before, so they are cleared first. The whole
    // grid becomes rock because the passes below open just the cells the map asks for.
    ResetDungeonData();
    std::memset(gActorTable, 0, sizeof *gActorTable);
    gActorEnd = 2;
    gMonsterCount = 0;
    gHumanCount = 0;
    for (int32_t i = 0; i < kGridCells; ++i) MakeRock(CellAt(i));
    // Entrances: an 'E' on rows 0 to 2 of a column, the cell below dug.
    for (int x = 0; x < kGridWidth; ++x) {
        // Row 0 decides for the column and rows 1 and 2 must agree with it both ways: a gap below
        // an 'E' is refused, and so is an 'E' that starts on row 1.
        const bool e = MapAt(s, x, 0) == 'E';
        for (int y = 1; y < 3; ++y)
            if ((MapAt(s, x, y) == 'E') != e) return bad(x, y, "an entrance fills rows 0 to 2 of its column");
        if (!e) continue;
        if (CheckEntrancePlacement(x) != kEntranceFree) return bad(x, 0, "no entrance may stand here");
        PlaceEntrance(x);
    }
    int queens = 0, qx = 0, qy = 0;
    for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x) {
            // The first pass digs the open cells and finds the queen. It also digs under
            // characters it does not know; the second pass refuses those.
            const char c = MapAt(s, x, y);
            if (c == '#' || c == ' ' || c == 'E') continue;
            if (y < 3 || IsBorderColumn(x) || IsBorderRow(y)) return bad(x, y, "only rock on the frame and the entrance rows");
            DigCell(CellAt(x, y));
            if (c == 'Q') {
                ++queens;
                qx = x;
                qy = y;
            }
        }
    if (queens != 1) {
        *error = "the map needs exactly one queen 'Q', it has " + std::to_string(queens);
        return false;
    }
    // These steps work on the finished digging, so they come after the loop. The wall and floor
    // tests for traps further down read the grid as it stands after them.
    BuildDungeonFrame();
    TidyWalls();
    UpdateOpenSides();
    CreateActor(kKindQueen, kQueenIndex, 0, 1);
    Actor& q = Queen();
    // Cells are 16 units wide and the queen stands at the centre of hers: column 5 gives 16 * 5 +
    // 8 = 88. The position must be set before EnterCellAtPosition.
    q.x = float(16 * qx + 8);
    q.y = float(16 * qy + 8);
    q.direction = 4;
    EnterCellAtPosition(q);
    for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x) {
            // The second pass fills the cells. It waits until the whole map is dug and the queen
            // is placed, so a monster is not spawned next to cells that are still rock by accident
            // of scan order.
            const char c = MapAt(s, x, y);
            if (c == '#' || c == ' ' || c == 'E' || c == '.' || c == 'Q') continue;
            const MapMark* mark = nullptr;
            for (const MapMark& m : kMarks)
                if (m.c == c) mark = &m;
            if (!mark) return bad(x, y, std::string("unknown map character '") + c + "'");
            if (mark->trap) SetCellTrap(CellAt(x, y), mark->trap, 0);
            if (mark->monster && !SpawnActor(x, y, mark->monster, 0)) return bad(x, y, "the monster cannot stand here");
        }
    // Shared by the chests and the humans below, so an item has one holder in the whole dungeon.
    // Items run from 1 to 27; index 0 stands for none and is exempt from the test.
    bool itemUsed[28] = {};
    for (const Source::Trap& t : s.traps) {
        DungeonCell& c = CellAt(t.x, t.y);
        // Relies on the wall trap kinds lying in one unbroken run from kTrapWallArrow to
        // kTrapMagnet.
        const bool wall = t.kind >= kTrapWallArrow && t.kind <= kTrapMagnet;
        if (wall ? !IsWallCell(c) : !IsFloorCell(c)) return bad(t.x, t.y, wall ? "a wall trap needs a wall" : "a floor trap needs floor");
        // This also catches a trap line on a cell that got its trap from a map character. A chest
        // with an item is therefore drawn as '.' in the map and given by its trap line.
        if (c.trapKind != 0) return bad(t.x, t.y, "two traps on one cell");
        if (t.item && itemUsed[t.item]) return bad(t.x, t.y, "an item is held only once");
        itemUsed[t.item] = true;
        SetCellTrap(c, t.kind, t.direction);
        c.trapParam = uint8_t(t.item);
    }
    // Invaders: one program slot per class, its default program.
    HumanBlock& block = gHumanBlock;
    bool programmed[kKindLastClass + 1] = {};
    for (size_t i = 0; i < s.humans.size(); ++i) {
        WaveEntry& w = block.rows[i];
        w = s.humans[i];
        if (w.item && itemUsed[w.item]) {
            *error = "human " + std::to_string(i + 1) + ": an item is held only once";
            return false;
        }
        itemUsed[w.item] = true;
        // The kind kKindFirstHuman gets slot 1, the next kind slot 2, and so on. Humans of one
        // class share a slot, so its program is copied once, at the first of them.
        w.scriptSlot = uint8_t(w.kind - kKindFirstHuman + 1);
        if (!programmed[w.kind]) {
            programmed[w.kind] = true;
            CopyDefaultScript(w.kind, block.scripts[w.scriptSlot].text);
        }
    }
    block.count = int16_t(s.humans.size());
    block.timeLimit = s.time;
    gGhost = uint16_t(s.ghost);
    gZombieStock = uint16_t(s.zombies);
    gDungeonType = uint8_t(s.type);
    SyncHumanCount();
    RecountActors();
    int32_t rx = 0, ry = 0;
    // For results other than 0 and 1, rx and ry name the chest that cannot be reached.
    switch (CheckReachability(&rx, &ry)) {
    case 0: break;
    case 1: *error = "an entrance is not joined to the others"; return false;
    default: return bad(rx, ry, "the chest cannot be reached");
    }
    if (CountChests() == 0) {
        *error = "no chest";
        return false;
    }
    return true;
}

}  // namespace

bool BuildStoryDungeon(const std::string& text, int32_t dungeon, std::vector<uint8_t>* file, std::string* error) {
    Source s;
    if (!ParseSource(text, &s, error)) return false;
    // One seed per dungeon, from 1000 to 1033 when called by BuildStoryDungeons, and the same for
    // its three difficulties. It is set before Place so that random draws made while placing
    // repeat from run to run.
    SeedRandom(uint32_t(1000 + dungeon));
    if (!Place(s, error)) return false;
    // dungeon counts from 0 here, while file names count from 1.
    if (s.type != gDungeonTable[dungeon].type) {
        *error = "the type differs from the story table's";
        return false;
    }
    std::snprintf(gDungeonName, kNameBytes, "%s", gDungeonTable[dungeon].name);
    auto image = std::make_unique<DungeonImage>();
    BuildDungeonImage(image.get());
    std::string first;
    LoadCheck check;
    // The callback receives first through user, so the error can quote a refusal and not just
    // report that there was one.
    check.note = KeepFirstRefusal;
    check.user = &first;
    CheckDungeonImage(*image, &check);
    if (check.refusals) {
        *error = "refused by the load check: " + first;
        return false;
    }
    CMemBuffer packed;
    if (EncodeDgContainer(reinterpret_cast<const uint8_t*>(image.get()), gDungeonName, &packed) != 1) {
        *error = "the DG writer refused the image";
        return false;
    }
    // file is written after the last check has passed, so a failed build leaves it as it was.
    file->assign(packed.data, packed.data + packed.size);
    return true;
}

bool BuildStoryDungeons(DataContext& ctx, std::string* error) {
    for (int d = 0; d < kStoryDungeons; ++d)
        for (int k = 0; k < 3; ++k) {
            char name[32];
            // d = 6 and k = 1 give "dg007N", which names both the source text and the packed file.
            std::snprintf(name, sizeof name, "dg%03d%c", d + 1, kLetters[k]);
            std::string text;
            if (!ReadDataFile(ctx, std::string("dungeons/") + name + ".txt", &text)) {
                *error = std::string("cannot read data/dungeons/") + name + ".txt";
                return false;
            }
            std::vector<uint8_t> file;
            if (!BuildStoryDungeon(text, d, &file, error)) {
                *error = std::string(name) + ".txt: " + *error;
                return false;
            }
            ctx.Put(std::string("DATAF\\") + name + ".DG", std::move(file));
        }
    return true;
}
