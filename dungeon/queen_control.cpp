// The queen's controls, her shots and summons, the step down from an
// entrance and the movement step of every walking actor.
#include <cmath>
#include <cstdio>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/combat.h"
#include "dungeon/pathfinding.h"
#include "dungeon/dungeon_core.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/play_globals.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/play_hooks.h"
#include "dungeon/screens.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "engine/base/options.h"
#include "engine/input.h"
#include "engine/main_window.h"
#include "engine/base/geometry.h"
#include "engine/base/random.h"
#include "graphics/cursor.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/game_message.h"

namespace {

// Each battle frame lets the queen do at most one main thing, tried in a fixed order: a running
// knockback, a state change, the step out of an entrance, a shot, a summon, walking, and last
// melee or regeneration while she stands. Shots and summons wait for the shared cooldown, and
// until it ends the same keys let her walk on. The movement step also serves the other walkers: it
// takes the actor out of its cell's list first, so each way out of it must enter a cell again. A
// result of -1 is handed up at once to quit.
constexpr float kPi = 3.14159265f;
// In radians, about 107 degrees. Being a little more than a right angle, it turns a blocked walker
// slightly back from the obstacle as well as sideways.
constexpr float kDeflectTurn = 1.8707964f;

int32_t CellCol(const Actor& a) { return int32_t(a.x) / 16; }
int32_t CellRow(const Actor& a) { return int32_t(a.y) / 16; }

bool Held(int vk) { return AsyncKeyWhenActive(vk) != 0; }

bool JoystickReadable() {
    return gMainWindow.joyPresent && !(gMainWindow.state & CWindMain::kStateJoyError);
}

// The heading of the direction keys: exact keys first, then the diagonals as
// masks; false for any other combination.
bool DirectionKeysHeading(uint16_t dirs, float* heading) {
    constexpr uint16_t up = kDir8, down = kDir2, right = kDir6, left = kDir4;
    if (dirs == up) *heading = kPi;
    else if (dirs == down) *heading = 0.0f;
    else if (dirs == right) *heading = kPi / 2;
    else if (dirs == left) *heading = 3 * kPi / 2;
    else if ((dirs & (up | left)) == (up | left)) *heading = 5 * kPi / 4;
    else if ((dirs & (up | right)) == (up | right)) *heading = 3 * kPi / 4;
    else if ((dirs & (down | right)) == (down | right)) *heading = kPi / 4;
    else if ((dirs & (down | left)) == (down | left)) *heading = 7 * kPi / 4;
    else return false;
    return true;
}

// The old music stops before the message and the new track starts after it. Form 1 has its own
// track and achievement; the other forms share the second pair.
int32_t AfterFormChange() {
    if (StopBgm() == -1) return -1;
    if (ShowGameMessage(gScreenView, gMsgQueenForms[gQueenForm], 0, 0, 0x2C9F, 500) == -1) return -1;
    PlayNamedSe(29);
    if (PlayBgm(gQueenForm == 1 ? 1 : 0) == -1) return -1;
    return CallUnlockAchievement(gQueenForm == 1 ? 15 : 16) == -1 ? -1 : 0;
}

}  // namespace

int32_t ControlQueen() {
    Actor& q = Queen();
    if (q.knockDistance != 0) {
        KnockBackStep(q);
        return 0;
    }
    const int32_t r = UpdateActorState(q);
    if (r != 0) {
        if (r == 2 && AfterFormChange() == -1) return -1;
        // Victory is tested before the queen's death, and both only after a form change has been
        // shown.
        if (gBattleResult >= kResultLastInvaderDied) return ShowBattleWon() == -1 ? -1 : 1;
        if (gBattleResult == kResultQueenDied) {
            DrawModeScreen(gScreenView, 3, 1);
            return ShowBattleOver() == -1 ? -1 : 1;
        }
        return 0;
    }
    if (gBattleResult != kResultRunning) return 1;
    if (StepInFromEntrance(q) == 1) return 0;

    // The right button turns the aim to the pointer and then poses as the space key, so the branch
    // below fires for both. Without it the shot follows the last aim.
    if ((gHeldKeys & kKeyRight) && PointInFieldClip(gMouseX, gMouseY)) {
        int32_t wx, wy;
        MouseToWorld(&wx, &wy);
        gQueenAim = AngleBetween(q.x, q.y, float(wx), float(wy));
        gHeldKeys |= kKeySpace;
    }
    if (((gHeldKeys & kKeySpace) || Held('X')) && q.cooldown == 0) return QueenMagic() == -1 ? -1 : 0;
    if ((Held('Z') || Held(kVkMButton) || (gMainWindow.joyWord & 1)) && q.cooldown == 0) {
        SummonNextToQueen(q);
        return 0;
    }

    bool moved = false;
    if (gHeldKeys & kKeyLeft) {
        if (Held('A')) {
            int32_t wx, wy, px, py;
            MouseToWorld(&wx, &wy);
            px = wx / 16;
            py = wy / 16;
            // The clicked cell goes in by value and comes back through the same variables as the
            // cell to plan for.
            PathTowardTarget(q, CellCol(q), CellRow(q), px, py, &px, &py);
            PlanPath(q, CellCol(q), CellRow(q), px, py, 0);
            ResetInput();
            return 0;
        }
        float sx, sy;
        WorldToScreenF(q.x, q.y, &sx, &sy);
        q.heading = AngleBetween(sx, sy, float(gMouseX), float(gMouseY));
        moved = true;
    } else {
        bool keys = true;
        if (JoystickReadable()) {
            float a;
            if (StickAngle(uint32_t(gMainWindow.joyX), uint32_t(gMainWindow.joyY), &a)) {
                q.heading = a;
                moved = true;
                keys = false;
            }
        } else if (gHeldDirs == 0) {
            // Following the path returns before the reset further down, which would drop the
            // remaining steps.
            if (q.pathSteps != 0) {
                FollowPath(q);
                return 0;
            }
            keys = false;
        }
        if (keys) moved = DirectionKeysHeading(gHeldDirs, &q.heading);
    }
    // Keeps shots fired from the keyboard in line with the last heading, also while she stands. An
    // aim set by the mouse lasts until a frame gets this far.
    gQueenAim = q.heading;

    q.pathSteps = 0;
    gScreenFlags &= ~1u;
    if (moved) {
        gScreenFlags |= 1u;
        // Speed is 0 only at the start of a walk, because the movement step raises it, so the
        // sound is not repeated on each step.
        if (q.speed == 0.0f) PlaySe(54, 0);
        MoveActorStep(q);
        return 0;
    }
    q.speed = 0.0f;
    // Holding C keeps her from attacking on her own. A melee returns early, so she does not
    // regenerate in a frame in which she strikes.
    if (!Held('C')) {
        const int32_t e = FindAdjacentEnemy(q, 1);
        if (e != 0) {
            MeleeAttack(q, ActorAt(e));
            return 0;
        }
    }
    // One hit point every 10 ticks and one magic point every 40. The test for hp above 0 keeps a
    // dead queen from healing back to life.
    if (q.hp > 0 && q.hp < q.maxHp && gBattleTick % 10 == 0) q.hp = int16_t(q.hp + 1);
    if (q.mp < gQueenMpCap && gBattleTick % 40 == 0) q.mp = uint8_t(q.mp + 1);
    return 0;
}

int32_t QueenMagic() {
    Actor& q = Queen();
    if (CanCastMagic(q) && gGhost >= 1) {
        const ActorKind& kind = gActorKinds[q.kind];
        float tx = q.x, ty = q.y;
        // The target is the point at full range, speed times life along the aim: speed 8 and life
        // 20 would put it 160 pixels away. The flight takes only its direction from this point.
        MoveByAngleTable(&tx, &ty, AngleTableIndex(gQueenAim), float(kind.shotSpeed) * float(kind.shotLife));
        q.direction = uint8_t(AngleToDirection(gQueenAim));
        const int32_t element = ActorItem(q).element;
        PlayNamedSe(element == kElementFlame ? 66 : element == kElementIce ? 67 : 65);
        PlayNamedSe(44);
        SpawnShot(q, int32_t(tx), int32_t(ty), kind.shotLife, kind.shotSpeed, 72);
        gGhost = uint16_t(gGhost - 1);
        return 0;
    }
    // An item without magic explains itself once; the flag is set before the message, and later
    // tries only get the refusal sound and a short cooldown.
    if (ActorItem(q).magicLevel < 0 && !(gEditorFlags & kEditorMagicNotice)) {
        gEditorFlags |= kEditorMagicNotice;
        PlaySe(18, 0);
        DrawModeScreen(gScreenView, 3, 1);
        char text[512];
        std::snprintf(text, sizeof text, gMsgBattle[0], ItemName(q.item, int32_t((gOptions.flags >> 14) & 7)));
        return ShowGameMessage(gScreenView, text, 0, 0, 0x2C9F, 300) == -1 ? -1 : 0;
    }
    q.cooldown = 8;
    PlaySe(5, 0);
    return 0;
}

void SummonNextToQueen(Actor& q) {
    if (gZombieStock == 0) {
        PlaySe(5, 0);
        q.cooldown = 8;
        q.busy = 4;
        return;
    }
    // Turns from the facing direction outward, alternating sides, with the cell behind her last.
    // Facing 6, she tries 6, 7, 5, 0, 4, 1, 3 and 2.
    static const int8_t kOrder[8] = {0, 1, -1, 2, -2, 3, -3, 4};
    const int32_t qx = CellCol(q), qy = CellRow(q);
    int32_t cx = -1, cy = -1;
    for (int8_t turn : kOrder) {
        const int32_t d = (q.direction + turn + 8) & 7;
        const int32_t x = qx + gDirDx[d], y = qy + gDirDy[d];
        if (IsOutOfGrid(x, y)) continue;
        const DungeonCell& c = CellAt(x, y);
        // The cell may already hold one actor, but none of side 1 and never two.
        if (IsEntranceCell(c) || CountSideOccupants(c, 1) != 0 || c.occupantCount >= 2 || IsWallCell(c)) continue;
        cx = x;
        cy = y;
        break;
    }
    if (cx < 0) {
        PlaySe(18, 0);
        q.cooldown = 8;
        q.busy = 4;
        return;
    }
    q.cooldown = 8;
    q.busy = 8;
    Actor* z = SpawnActor(cx, cy, kKindZombie, 0);
    // A failed spawn still costs the cooldown set above, but no zombie: the stock falls only once
    // the actor exists.
    if (!z) {
        PlaySe(18, 0);
        return;
    }
    z->busy = 8;
    gZombieStock = uint16_t(gZombieStock - 1);
    PlaySe(27, 0);
    PlayVoice(2, 2);
    SpawnCellEffect(cx, cy, 0, 0);
}

int32_t StepInFromEntrance(Actor& a) {
    if (a.hp <= 0) return 0;
    const int32_t cell = CellIndexAtPixel(a.x, a.y);
    if (cell < 0 || !IsEntranceCell(CellAt(cell))) return 0;
    // The flag makes the arrival sound and voice play once, however many steps the entrance takes.
    if (a.y == 0.0f && !(a.flags & kActorAppeared)) {
        a.flags |= kActorAppeared;
        PlayNamedSe(12);
        PlayVoice(a.kind, 2);
    }
    a.direction = 4;
    a.heading = 0.0f;
    DungeonCell& c = CellAt(cell);
    const uint16_t solid = c.flags & kCellSolid;
    // The solid flag is lifted for this one step so that the move is not tested against it.
    // Afterwards only that bit is put back, which keeps other flags the step may have changed.
    c.flags &= uint16_t(~kCellSolid);
    MoveActorStep(a);
    c.flags = uint16_t((c.flags & ~kCellSolid) | solid);
    a.flash = 0;
    if (a.statusTimer > 0) {
        a.statusTimer = uint8_t(a.statusTimer - 1);
        if (a.statusTimer == 0) SetActorStatus(a, kStatusNormal);
    }
    return 1;
}

namespace {

// The walker a enters the cell of its new place; when that cell has no free
// slot (a loaded cell can list actors it does not count), a goes back to where
// its step began and stops there, so no walker is left outside every cell.
// 1 moved, 0 stayed.
int SettleAfterStep(Actor& a, float fromX, float fromY) {
    if (EnterCellAtPosition(a)) return 1;
    a.x = fromX;
    a.y = fromY;
    a.speed = 1.0f;
    EnterCellAtPosition(a);
    return 0;
}

// Swaps the walker a with its friend b standing in the way. When either cell
// cannot take its new actor, both stay where they stood.
void SwapWithFriend(Actor& a, Actor& b, float dx, float dy) {
    // A fast walker without a path brakes first instead of swapping. Its speed restarts from 1, so
    // it may pass on a later try.
    if (a.speed >= 2.0f && a.index != kQueenIndex && a.pathSteps == 0) {
        a.speed = 1.0f;
        EnterCellAtPosition(a);
        return;
    }
    // The walker has already left its cell, so with its friend out too, both old slots are free
    // for the exchange.
    LeaveCell(b);
    const float ax = a.x, ay = a.y, bx = b.x, by = b.y;
    b.x = ax;
    b.y = ay;
    b.speed = 0.0f;
    b.pathSteps = 0;
    b.searchRadius = 0;
    // Holds the displaced friend still for a moment; a longer pause already running is kept.
    if (b.busy < 2) b.busy = 2;
    a.x += dx;
    a.y += dy;
    a.direction = uint8_t(AngleToDirection(a.heading));
    a.speed = 3.5f;
    const int aEntered = EnterCellAtPosition(a);
    const int bEntered = EnterCellAtPosition(b);
    if (aEntered && bEntered) return;
    // Only an entry that succeeded is undone. Both must be out before the old places are restored,
    // or an actor would stay listed in the wrong cell.
    if (aEntered) LeaveCell(a);
    if (bEntered) LeaveCell(b);
    a.x = ax;
    a.y = ay;
    a.speed = 1.0f;
    b.x = bx;
    b.y = by;
    EnterCellAtPosition(b);
    EnterCellAtPosition(a);
}

}  // namespace

void MoveActorStep(Actor& a) {
    a.speed += a.acceleration;
    // The upper limit is applied last and wins over the minimum. A start from 0 with acceleration
    // 0.4 moves at 1.5 at once.
    if (a.speed < 1.5f) a.speed = 1.5f;
    if (a.speed > float(a.maxSpeed)) a.speed = float(a.maxSpeed);
    LeaveCell(a);
    const bool onPath = a.pathSteps != 0;
    // A walker on a path counts as already deflected: it stops at an obstacle instead of turning
    // aside and leaving its route.
    bool deflected = onPath;
    for (;;) {
        float dx, dy;
        PolarOffset(AngleTableIndex(a.heading), &dx, &dy, a.speed);
        // The answer is -1 for blocked, 0 for free, and otherwise the index of the actor in the
        // way.
        int32_t r = CanMoveTo(a, a.x + dx, a.y + dy);
        if (r == -1) {
            bool retried = false;
            if (a.pathSteps != 0) {
                // Centring on the cell can free a walker caught on a corner: x = 37 becomes 40.
                // Half the time the same step is tried again from there; if that is skipped or
                // fails, the path is given up.
                a.x = float(CellCol(a) * 16 + 8);
                a.y = float(CellRow(a) * 16 + 8);
                if (RandomBelow(100) < 50) {
                    r = CanMoveTo(a, a.x + dx, a.y + dy);
                    retried = r >= 0;
                }
                if (!retried) {
                    a.pathSteps = 0;
                    a.searchRadius = 0;
                }
            }
            if (!retried) {
                a.direction = uint8_t(AngleToDirection(a.heading));
                // Deflect (step 8) from here.
                goto deflect;
            }
        }
        if (r == 0) {
            const uint8_t oldDirection = a.direction;
            const float fromX = a.x, fromY = a.y;
            a.x += dx;
            a.y += dy;
            if (!SettleAfterStep(a, fromX, fromY)) return;
            if (!deflected) {
                a.direction = uint8_t(AngleToDirection(a.heading));
                // Directions count round in eighths, so 4 more is the opposite one. Turning right
                // about halves the speed.
                if (a.direction == ((oldDirection + 4) & 7)) a.speed *= 0.5f;
            }
            // The slowing item comes first and excludes the penalty for wounds. That one starts at
            // a fifth of full health, cut to a whole number: 10 of 52.
            if (ActorItem(a).element == kElementSlow) {
                a.busy = 2;
                a.speed *= 0.5f;
            } else if (a.index != kQueenIndex && a.hp <= a.maxHp / 5) {
                a.busy = 1;
                a.speed *= 0.5f;
            }
            return;
        }
        {
            Actor& b = ActorAt(r);
            if (ActorSide(b) != ActorSide(a)) {
                // The attacker is back in its cell's list before the blow is worked out.
                EnterCellAtPosition(a);
                MeleeAttack(a, b);
                return;
            }
            bool swap = false;
            // The queen is never pushed aside, while she herself always gets past a friend.
            if (b.index == kQueenIndex) {
                swap = false;
            } else if (a.index == kQueenIndex) {
                swap = true;
            } else if (a.meleeTicks != 0) {
                swap = false;
            } else {
                bool standing = true;
                if (a.pathSteps != 0) {
                    if (b.pathSteps == 0) {
                        swap = true;
                        standing = false;
                    } else if (RandomBelow(100) < 40) {
                        swap = true;
                        standing = false;
                    }
                }
                // The remaining cases swap only with a friend that stands idle, and then at about
                // 5 in 100: one in ten, then one in two.
                if (standing) {
                    if (b.speed != 0.0f) swap = false;
                    else if (RandomBelow(100) >= 10) swap = false;
                    else if (b.busy) swap = false;
                    else if (RandomBelow(100) < 50) swap = false;
                    else swap = true;
                }
            }
            if (swap) {
                SwapWithFriend(a, b, dx, dy);
                return;
            }
        }
    deflect:
        // A second obstacle ends the step, so the loop runs twice at most. A path walker held up
        // by a friend keeps its path and tries again later.
        if (deflected) {
            a.speed = 1.0f;
            EnterCellAtPosition(a);
            return;
        }
        {
            // The side tried first comes from the heading itself, not from chance: 1.00 gives 22
            // and turns one way, 2.00 gives 44 and turns the other.
            const float turn = (int32_t(a.heading * 100.0f) % 78) < 39 ? kDeflectTurn : -kDeflectTurn;
            float tries[2] = {a.heading + turn, a.heading - turn};
            bool found = false;
            for (float h : tries) {
                NormalizeAngle(&h);
                float px, py;
                PolarOffset(AngleTableIndex(h), &px, &py, 4.0f);
                // A cell with an actor in it is good enough here, because the next pass settles
                // whether to fight or swap.
                if (CanMoveTo(a, a.x + px, a.y + py) != -1) {
                    a.heading = h;
                    found = true;
                    break;
                }
            }
            if (!found) {
                a.speed = 1.0f;
                EnterCellAtPosition(a);
                return;
            }
            a.speed = a.speed / 1.8f;
            if (a.speed < 2.0f) a.speed = 2.0f;
            deflected = true;
        }
    }
}
