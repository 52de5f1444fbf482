// MQ sensing commands: A asks about the acting actor, other actors, targets
// and paths; M asks about the map. Both act for the engine's current actor,
// never change the battle (but for "AM", which drops the path it tested) and
// give their answer as the value; places found go to x0 and y0.
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/pathfinding.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/mq_common.h"
#include "dungeon/play_globals.h"
#include "engine/base/options.h"

// Answers script questions by reading the current actor, the actor table and the dungeon grid.
// HostQuery takes the actor's own view and hands the "_" forms on to QueryOther, while HostMap
// reads cells and the battle clock. Numbers come back as the command's value and places go to the
// script cells x0 and y0, which ReadCellArgument also uses as defaults, so one command can find a
// place and the next can test it without naming it. Malformed arguments end in Fail, which reports
// the error and gives 0.
int32_t PercentOf(int32_t maximum, int32_t current) {
    if (maximum == 0) return 0;
    // The product is taken in 64 bits so that large values cannot overflow. With 1 HP of 300 the
    // division gives 0, which the next line lifts to 1.
    const int32_t p = int32_t(int64_t(current) * 100 / maximum);
    return current >= 1 && p < 1 ? 1 : p;
}

namespace {

using namespace mq;

// The "A_" forms: one operand after the letter, 0 for a number that is not a
// living actor, no sight test.
int32_t QueryOther(CScriptEngine* engine, const Actor& self, const char* argument) {
    const char form = argument[0];
    // strchr also finds the terminating zero, so an empty form has to be refused first.
    if (!form || !std::strchr("XRJTPSLWHMEK", form)) return Fail(engine);
    int32_t n;
    if (!engine->EvaluateOperandText(argument + 1, &n)) return Fail(engine);
    if (form == 'X') {
        // X is the one form here that needs the target in sight. On failure only x0 becomes 0; y0
        // keeps its old value.
        if (IsActorAlive(n) && TargetInSight(self, ActorAt(n))) {
            const Actor& t = ActorAt(n);
            Cell(engine, 'x') = PixelCell(t.x);
            Cell(engine, 'y') = PixelCell(t.y);
        } else {
            Cell(engine, 'x') = 0;
        }
        return 0;
    }
    if (!IsActorAlive(n)) return 0;
    const Actor& t = ActorAt(n);
    switch (form) {
    case 'R': return t.direction;
    case 'J': return t.kind;
    case 'T': return ActorSide(t);
    case 'P': return PercentOf(t.maxHp, t.hp);
    case 'S': {
        const int32_t status = ActorStatus(t);
        // A level-up shows as 3 only while the timer stands at 19, and as 0 for the rest of its
        // run.
        if (status == kStatusLevelledUp) return t.statusTimer == 19 ? 3 : 0;
        return status;
    }
    case 'L': return t.level;
    case 'W': return t.item;
    case 'H': return t.potions;
    case 'M': return t.mp;
    case 'E': return t.eye;
    default: return t.happiness;  // 'K'
    }
}

}  // namespace

int32_t HostQuery(CScriptEngine* engine, const char* argument) {
    Actor& a = *gGameEngine.currentActor;
    const int32_t col = PixelCell(a.x), row = PixelCell(a.y);
    // Sides are numbered 0 and 1, so the subtraction gives the opposing one.
    const int32_t side = ActorSide(a), enemies = 1 - side;
    int32_t& x0 = Cell(engine, 'x');
    int32_t& y0 = Cell(engine, 'y');
    const char* rest = argument + 1;
    switch (argument[0]) {
    case '+':
        return a.pathSteps != 0 ? 1 : 0;
    case 'R': {
        if (!*rest) {
            // MoveByAngle works on copies, so the actor stays put; 16 pixels is one cell ahead.
            float x = a.x, y = a.y;
            MoveByAngle(&x, &y, a.heading, 16.0f);
            x0 = PixelCell(x);
            y0 = PixelCell(y);
            return 0;
        }
        int32_t n;
        if (!engine->EvaluateOperandText(rest, &n)) return Fail(engine);
        // The neighbour is not checked against the grid, so at an edge x0 and y0 may name a cell
        // outside it.
        const int32_t d = Direction8(n);
        x0 = col + gDirDx[d];
        y0 = row + gDirDy[d];
        return 0;
    }
    case 'F':
    case 'E': {
        const int32_t wanted = argument[0] == 'F' ? side : enemies;
        if (!*rest) return FindNearestTarget(a, a.eye, wanted, 0);
        if (*rest != 'N') return Fail(engine);
        int32_t counts[2] = {0, 0};
        const int32_t eye = a.eye;
        // The square is centred on the actor: an eye of 3 covers 7 by 7 cells. The actor is
        // counted with its own side, hence the - 1 below.
        CountSidesInRect(col - eye, row - eye, 2 * eye + 1, 2 * eye + 1, counts);
        return argument[0] == 'F' ? counts[side] - 1 : counts[enemies];
    }
    case 'A': {
        // An adjacent enemy wins over distant ones. The wider search is made only by an actor with
        // both magic attack and magic points left.
        const int32_t e = FindAdjacentEnemy(a, enemies);
        if (e) return e;
        if (a.magicAttack == 0 || a.mp == 0) return 0;
        return FindNearestTarget(a, a.eye, enemies, 1);
    }
    case 'G':
    case 'T': {
        int32_t cx = 0, cy = 0;
        // G and T share this search and differ in the last argument. T returns the kind found; G
        // always returns 0, so its caller must look at x0, where 0 means nothing was found.
        const int32_t kind = FindNearestCellInSight(a.x, a.y, a.eye, &cx, &cy, argument[0] == 'G' ? 1 : 0);
        if (kind) {
            x0 = cx;
            y0 = cy;
        } else {
            x0 = 0;
        }
        return argument[0] == 'G' ? 0 : kind;
    }
    case 'M': {
        int32_t x, y;
        if (!ReadCellArgument(engine, rest, &x, &y)) return Fail(engine);
        if (!CellInSight(a, x, y)) return 0;
        // The test plan does not walk, yet PlanPath still fills in the steps and radius, so both
        // are cleared afterwards. The answer is 1 only when the path ends on the cell itself; one
        // that merely gets nearer gives 0.
        const int r = PlanPath(a, col, row, x, y, 1);
        a.pathSteps = 0;
        a.searchRadius = 0;
        return r;
    }
    case 'Q': {
        int32_t gx = 0, gy = 0;
        // Clearing x0 before the search makes 0 the sign of no goal; y0 is then left as it was.
        x0 = 0;
        FindGoalIgnoringSight(a, &gx, &gy, *rest == 'E' ? 1 : 0);
        if (gx > 0) {
            x0 = gx;
            y0 = gy;
        }
        return 0;
    }
    case 'P': {
        int32_t x, y;
        if (!ReadCellArgument(engine, rest, &x, &y)) return Fail(engine);
        return AngleToDirection(AngleBetween(float(col), float(row), float(x), float(y)));
    }
    case 'S': {
        int32_t v[2];
        if (engine->EvaluateOperandList(rest, v, 2) != 2) return Fail(engine);
        const int32_t d = Direction8(v[0]);
        // The distance may be any 32-bit number, so the product is formed in 64 bits. From column
        // 10, a column step of -1 and distance 4 give 6.
        x0 = int32_t(int64_t(col) + int64_t(gDirDx[d]) * v[1]);
        y0 = int32_t(int64_t(row) + int64_t(gDirDy[d]) * v[1]);
        return 0;
    }
    case 'I':
        return a.index;
    case 'D': {
        int32_t n;
        if (!engine->EvaluateOperandText(rest, &n)) return Fail(engine);
        if (IsActorAlive(n) && TargetInSight(a, ActorAt(n))) {
            int32_t sx, sy;
            WorldToScreen(ActorAt(n).x, ActorAt(n).y, &sx, &sy);
            x0 = sx;
            y0 = sy - 8;
            return 1;
        }
        x0 = 0;
        y0 = 0;
        return 0;
    }
    case '_':
        return QueryOther(engine, a, rest);
    case 'L':
        // Three option bits, read as a number from 0 to 7.
        return int32_t((gOptions.flags >> 14) & 7);
    default:
        return Fail(engine);
    }
}

int32_t HostMap(CScriptEngine* engine, const char* argument) {
    int32_t x, y;
    const char form = argument[0];
    switch (form) {
    case 'T':
        return gBattleTick;
    case 'E': {
        if (argument[1] != 'A') return 0;
        const Actor& a = *gGameEngine.currentActor;
        const int32_t eye = a.eye;
        // Static because 6696 entries would weigh on the stack; the contents matter only within
        // one call.
        static uint16_t list[kEnemyListCapacity];
        const int32_t n = ListEnemiesInRect(PixelCell(a.x) - eye, PixelCell(a.y) - eye, 2 * eye + 1, 2 * eye + 1,
                                            ActorSide(a), list, kEnemyListCapacity);
        // a1, a2, ... and never past the last memory cell.
        for (int32_t i = 0; i < n && 1 + i < kScriptCells; ++i) engine->memory[1 + i] = list[i];
        // The full count is returned even when script memory had room for fewer entries.
        return n;
    }
    case 'C':
    case 'W':
    case 'G':
    case 'D':
        if (!ReadCellArgument(engine, argument + 1, &x, &y)) return Fail(engine);
        break;
    default:
        // These forms have no letter, so the coordinates start at the argument's first character.
        if (!ReadCellArgument(engine, argument, &x, &y)) return Fail(engine);
        break;
    }
    // Worked out before any CellAt, since the cases below must not index the grid with a cell
    // outside it.
    const bool outside = IsOutOfGrid(x, y) != 0;
    switch (form) {
    case 'C': {
        if (outside) return 0;
        const DungeonCell& c = CellAt(x, y);
        // Either slot may be the empty one, as LeaveCell does not move the remaining occupant up.
        return c.occupants[0] ? c.occupants[0] : c.occupants[1];
    }
    case 'W': {
        if (outside) return 0;
        const uint8_t kind = CellAt(x, y).trapKind;
        // A chest is reported as no trap here; G is the form that finds it.
        return kind == kTrapChestKind ? 0 : kind;
    }
    case 'G':
        return !outside && CellAt(x, y).trapKind == kTrapChestKind ? 1 : 0;
    case 'D':
        if (outside) {
            Cell(engine, 'x') = 0;
            return 0;
        }
        // With no scrolling, cell (5, 3) gives x0 = 112 and y0 = 108.
        Cell(engine, 'x') = (x + 2) * 16 - gScrollX;
        Cell(engine, 'y') = y * 16 - gScrollY + 60;
        return 1;
    default:
        // 1 means blocked: outside the grid or not floor.
        return outside || !IsFloorCell(CellAt(x, y)) ? 1 : 0;
    }
}
