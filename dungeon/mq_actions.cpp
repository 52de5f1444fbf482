// MQ action command R: move, stop, attack and heal. Every R command ends the
// actor's turn, a malformed one too; while the actor is busy it does nothing
// else.
#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/pathfinding.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/mq_common.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/traps.h"

namespace {

using namespace mq;

// With pathSteps at 0, a later "+" stands still instead of calling FollowPath.
void ClearPath(Actor& a) {
    a.pathSteps = 0;
    a.searchRadius = 0;
}

// Heals t by amount (at most its maximum HP) and holds it for two ticks.
void Heal(const Actor& healer, Actor& t, int32_t amount) {
    // The sum is made in 32 bits and clamped before narrowing: 95 HP of 100 healed by 20 gives
    // 115, stored as 100.
    int32_t hp = int32_t(t.hp) + amount;
    if (hp > t.maxHp) hp = t.maxHp;
    if (hp < 0) hp = 0;
    t.hp = int16_t(hp);
    // Busy is only ever raised here, so an actor healing itself keeps the longer 10 or 12 ticks
    // its command set before the call.
    if (t.busy < 2) t.busy = 2;
    t.speed = 0.0f;
    PlaySeIfVisible(PixelCell(healer.y), 45);
    SpawnHealMark(t);
}

void Attack(Actor& a, int32_t n) {
    if (n < 1 || !IsActorAlive(n)) {
        a.speed = 0.0f;
        return;
    }
    Actor& t = ActorAt(n);
    // Distance 0 or 1 strikes by hand. Farther targets need MagicTargetInRange; failing that, the
    // turn passes without an attack.
    if (TileDistance(a, t) <= 1)
        MeleeAttack(a, t);
    else if (MagicTargetInRange(a, t))
        RangedAttack(a, t);
    a.speed = 0.0f;
}

void HealOther(Actor& a, int32_t n) {
    if (n < 1) return;
    // A refused heal costs no magic and no busy time.
    if (!(a.flags & kActorHealer) || a.mp == 0 || !IsActorAlive(n) || !TargetInSight(a, ActorAt(n))) {
        a.speed = 0.0f;
        return;
    }
    a.flags &= uint16_t(~kActorPoseCounter);
    // The test above ruled out 0, so the 8-bit value cannot wrap to 255.
    a.mp = uint8_t(a.mp - 1);
    a.busy = 12;
    Heal(a, ActorAt(n), a.level + 20);
    if (n != a.index) AwardHappiness(a, kGoalHealed);
}

}  // namespace

namespace {

// With an empty argument rest points past the terminator, but the switch then takes the default
// case and never reads it.
int32_t Act(CScriptEngine* engine, const char* argument) {
    Actor& a = *gGameEngine.currentActor;
    const char* rest = argument + 1;
    int32_t n;
    switch (argument[0]) {
    case '+':
        if (a.pathSteps == 0)
            a.speed = 0.0f;
        else
            FollowPath(a);
        return 0;
    case 'M': {
        int32_t x, y;
        if (!ReadCellArgument(engine, rest, &x, &y)) return Fail(engine);
        // A cell out of sight stops the actor but keeps its planned path, so a later "+" resumes
        // the old walk.
        if (!CellInSight(a, x, y)) {
            a.speed = 0.0f;
            return 0;
        }
        // The final 0 means a real plan: PlanPath also takes the first step through FollowPath.
        PlanPath(a, PixelCell(a.x), PixelCell(a.y), x, y, 0);
        return 0;
    }
    case 'R':
        ClearPath(a);
        // Without an operand the actor steps along its present heading.
        if (*rest) {
            if (!engine->EvaluateOperandText(rest, &n)) return Fail(engine);
            a.direction = uint8_t(Direction8(n));
            a.heading = DirectionToAngle(a.direction);
        }
        MoveActorStep(a);
        return 0;
    case 'S':
        ClearPath(a);
        a.speed = 0.0f;
        return 0;
    case 'A':
        ClearPath(a);
        if (!engine->EvaluateOperandText(rest, &n)) return Fail(engine);
        Attack(a, n);
        return 0;
    case 'I':
        ClearPath(a);
        if (a.potions == 0) {
            a.speed = 0.0f;
            return 0;
        }
        a.potions = uint8_t(a.potions - 1);
        a.busy = 10;
        a.flags &= uint16_t(~kActorPoseCounter);
        Heal(a, a, 20);
        return 0;
    case 'H':
        ClearPath(a);
        if (!engine->EvaluateOperandText(rest, &n)) return Fail(engine);
        HealOther(a, n);
        return 0;
    default:
        ClearPath(a);
        return Fail(engine);
    }
}

}  // namespace

int32_t HostAction(CScriptEngine* engine, const char* argument) {
    CGameScriptEngine& g = gGameEngine;
    g.turnFlags |= kTurnEnded;
    // Act must run before readPos moves to the end, because Fail derives the error position from
    // readPos.
    if (!(g.turnFlags & kTurnBusy)) Act(engine, argument);
    // Nothing after the command runs in this turn: the run of statements ends here.
    engine->readPos = uint32_t(engine->textLength > 0 ? engine->textLength : 0);
    return 0;
}
