// The projectile and effect pool: spawning, the per-tick flight with hits and
// explosions, the square target search, and drawing with trails.
#include "dungeon/projectiles.h"

#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/items.h"
#include "dungeon/play_globals.h"
#include "dungeon/traps.h"
#include "engine/base/geometry.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"

// One array holds both flying shots and short animations; a life of 0 marks a row free, and
// gProjectileCount bounds every scan. Spawners take a zeroed row and fill it, and it becomes live
// only once its life is set. Each update tests a hitting row where it stands before ageing and
// moving it, so a hit is judged at the position last computed. An impact frees its row first, then
// deals area damage and, for a shot with an owner, spawns the explosion from the same pool.
// Drawing picks the picture from the row's age.
Projectile gProjectiles[kProjectileCapacity];
int32_t gProjectileCount = 0;

void ClearProjectiles() {
    gProjectileCount = 0;
    std::memset(gProjectiles, 0, sizeof gProjectiles);
}

// Hands out the lowest free row below the count before raising the count. The row is not reserved:
// until the caller sets its life, another call can return the same index.
int32_t AllocProjectile() {
    if (gProjectileCount < 1) {
        gProjectileCount = 1;
        return 0;
    }
    for (int32_t i = 0; i < gProjectileCount; ++i)
        if (gProjectiles[i].life == 0) return i;
    if (gProjectileCount >= kProjectileCapacity) return -1;
    return gProjectileCount++;
}

namespace {
// The clamp comes before the cast because converting a float outside the integer's range is
// undefined. The fraction is cut toward zero, so -3.7 becomes -3.
int16_t Whole16(float v) {
    const float c = v < -32768.0f ? -32768.0f : (v > 32767.0f ? 32767.0f : v);
    return int16_t(int32_t(c));
}

Projectile* NewRow() {
    const int32_t i = AllocProjectile();
    if (i < 0) return nullptr;
    Projectile* p = &gProjectiles[i];
    // A reused row still carries its old owner, age and flags; left in place they could make a
    // plain sprite move or hit.
    std::memset(p, 0, sizeof *p);
    return p;
}

void TakeOwner(Projectile& p, const Actor& a) {
    p.owner = a.index;
    // Tells this actor from a later one that has been given the same index.
    p.ownerSerial = ActorSerial(a.index);
    p.ownerSide = uint8_t(ActorSide(a));
    p.ownerKind = a.kind;
    p.ownerItem = a.item;
    p.ownerMagicAttack = a.magicAttack;
}

// The owner as the actor credited with the hit: gone when freed or replaced
// since the spawn (the queen stays herself through her forms).
Actor* OwnerStillThere(const Projectile& p) {
    if (p.owner == 0 || p.owner >= kActorCapacity) return nullptr;
    Actor& a = ActorAt(p.owner);
    if (a.index != p.owner) return nullptr;
    if (p.owner != kQueenIndex && ActorSerial(p.owner) != p.ownerSerial) return nullptr;
    return &a;
}

// The count drops by one at most. With rows 0 to 2 live, freeing row 1 leaves it at 3; freeing row
// 2 then makes it 2, although row 1 is free too.
void FreeRow(int32_t i) {
    gProjectiles[i].life = 0;
    if (i == gProjectileCount - 1) --gProjectileCount;
}

void Impact(int32_t i) {
    // A copy, because the row is free after the next line and the spawn at the end can overwrite
    // it.
    const Projectile p = gProjectiles[i];
    FreeRow(i);
    const int32_t hx = p.x + 32, hy = p.y + 8;
    const int32_t row = hy / kCellPixels;
    // A row without an owner takes its strength from the wall arrow's build entry and leaves no
    // explosion sprite.
    if (p.owner == 0) {
        PlaySeIfVisible(row, 38);
        AreaDamage(0, hx, hy, 4, gBuildItems[kTrapWallArrow].power, kAreaDamageOnly, kSideEveryone);
        return;
    }
    const int32_t m = p.ownerMagicAttack;
    const ItemDef& item = ItemRow(p.ownerItem);
    const int32_t level = item.magicLevel + (m != 0 ? 1 : 0);
    int32_t sprite = 232, radius = 4, mode = kAreaDamageOnly;
    if (level >= 1) {
        // From level 1 on the dragon's burst has a fixed picture and radius and burns whatever the
        // item's element; its damage and sound still follow the level.
        if (p.ownerKind == kKindDragon) {
            sprite = 292;
            mode = kAreaBurn;
            radius = 22;
        } else {
            static constexpr int32_t kBase[6] = {232, 268, 304, 232, 232, 232};
            // An element past the table's six entries falls back to entry 0. Element 1 at level 2
            // gives sprite 268 + 24 - 12 = 280 and radius 16.
            const int32_t e = item.element < 6 ? item.element : 0;
            sprite = kBase[e] + 12 * level - 12;
            radius = 6 * level + 4;
            mode = e == kElementFlame ? kAreaBurn : (e == kElementIce ? kAreaFreeze : kAreaDamageOnly);
        }
    }
    const int32_t sound = mode == kAreaDamageOnly ? 68 : (mode == kAreaBurn ? 71 : 74);
    PlayNamedSeIfVisible(row, sound + level);
    // A magic attack of 10 at level 2 passes 10 + 4 + 12 = 26 as damage. The kill is credited only
    // while the owner is still the same actor, but the damage does not depend on that.
    AreaDamageFrom(DamageSource{OwnerStillThere(p), true}, hx, hy, radius, m + 4 + 6 * level, mode, kSideEveryone);
    SpawnSprite(float(p.x + 64), float(p.y + 70), sprite, 0, 12);
}
}  // namespace

void SpawnSprite(float wx, float wy, int32_t sprite, int32_t blended, int32_t life) {
    Projectile* p = NewRow();
    if (!p) return;
    p->sprite = uint16_t(sprite);
    p->x = Whole16(wx - 64.0f);
    p->y = Whole16(wy - 64.0f);
    p->life = uint8_t(life);
    p->flags = blended ? kProjBlended : 0;
}

// A life of 10 shows ages 0 to 9, so side 0 plays cells 352 to 361 and stops just before the other
// side's first cell.
void SpawnHitMark(const Actor& a) { SpawnSprite(a.x + 32.0f, a.y + 52.0f, ActorSide(a) == 0 ? 352 : 362, 0, 10); }

void SpawnActorEffect(const Actor& a, int32_t sprite, int32_t blended) {
    SpawnSprite(a.x + 32.0f, a.y + 52.0f, sprite, blended, 12);
}

// Cell (3, 2) has its centre at (56, 40) and is stored as (22, 38), the same offset of -34 and -2
// that swings and throws use.
void SpawnCellEffect(int32_t x, int32_t y, int32_t sprite, int32_t blended) {
    SpawnSprite(float(16 * x + 8 + 30), float(16 * y + 8 + 62), sprite, blended, 12);
}

void SpawnHealMark(const Actor& a) { SpawnSprite(a.x + 32.0f, a.y + 62.0f, 456, 0, 12); }

void SpawnSwing(const Actor& a, int32_t wx, int32_t wy) {
    Projectile* p = NewRow();
    if (!p) return;
    TakeOwner(*p, a);
    // Six frames for each of eight directions fill 48 cells, hence the step between sides. Side 1
    // facing direction 2 starts at 136 + 48 + 12 = 196.
    const int32_t base = a.index == kQueenIndex ? 88 : 136 + 48 * ActorSide(a);
    p->sprite = uint16_t(base + 6 * a.direction);
    p->life = 6;
    p->x = int16_t(wx - 34);
    p->y = int16_t(wy - 2);
}

// The owner stays 0, which is what makes the hit test and the impact treat the row as a wall
// arrow. Start and end lie 8 and 20 pixels from the cell centre; the end only sets the heading,
// and the flight goes on past it. Halving dir picks one of four pictures, so dir is expected to be
// even.
void SpawnThrow(int32_t x, int32_t y, int32_t dir) {
    float cx = float(16 * x + 8), cy = float(16 * y + 8);
    if (dir == 0 || dir == 4) cx += 2.0f;
    if (dir == 2 || dir == 6) cy -= 2.0f;
    const float a = DirectionToAngle(dir);
    float ex = cx, ey = cy, sx = cx, sy = cy;
    MoveByAngle(&ex, &ey, a, 20.0f);
    MoveByAngle(&sx, &sy, a, 8.0f);
    Projectile* p = NewRow();
    if (!p) return;
    p->sprite = uint16_t(84 + dir / 2);
    p->life = 20;
    p->speed = 10;
    p->x = p->startX = Whole16(sx - 34.0f);
    p->y = p->startY = Whole16(sy - 2.0f);
    p->endX = Whole16(ex - 34.0f);
    p->endY = Whole16(ey - 2.0f);
    p->flags = kProjMoves | kProjHits | kProjStops;
}

void SpawnShot(Actor& s, int32_t tx, int32_t ty, int32_t life, int32_t speed, int32_t sprite) {
    Projectile* p = NewRow();
    if (p) {
        TakeOwner(*p, s);
        p->sprite = uint16_t(sprite);
        p->x = p->startX = int16_t(int32_t(s.x) - 34);
        p->y = p->startY = int16_t(int32_t(s.y) - 6);
        p->endX = int16_t(tx - 34);
        p->endY = int16_t(ty - 2);
        p->flags = kProjMoves | kProjHits;
        p->life = uint8_t(life);
        p->speed = uint8_t(speed);
    }
    // The shooter stops and cools down even when the pool had no row for the shot. The queen gets
    // neither the busy pause nor the pose counter.
    const bool queen = s.index == kQueenIndex;
    s.pathSteps = 0;
    if (!queen) s.busy = 4;
    s.shotPose = 8;
    s.cooldown = 10;
    s.speed = 0.0f;
    if (!queen) s.flags |= kActorPoseCounter;
}

int32_t FindTargetsInRadius(int32_t x, int32_t y, int32_t r, int32_t side, uint16_t* list, int32_t capacity) {
    RectXYWH rect{x - r, y - r, 2 * r, 2 * r};
    ClipRectTo(RectXYWH{16, 16, 864, 992}, &rect, 0);
    if (rect.w <= 0 || rect.h <= 0) return 0;
    const int32_t x0 = rect.x / 16, x1 = (rect.x + rect.w - 1) / 16;
    const int32_t y0 = rect.y / 16, y1 = (rect.y + rect.h - 1) / 16;
    // Actors are tested against a square 8 pixels wider on each side than the one that picks the
    // cells, so an actor must pass both. With r = 8 and x = 40, only column 2 is scanned.
    const int32_t left = x - r - 8, top = y - r - 8, size = 2 * r + 16;
    int32_t n = 0;
    for (int32_t cy = y0; cy <= y1; ++cy)
        for (int32_t cx = x0; cx <= x1; ++cx) {
            const DungeonCell& c = CellAt(cx, cy);
            if (c.occupantCount == 0) continue;
            for (uint16_t i : c.occupants) {
                if (i == 0 || i >= kActorCapacity) continue;
                const Actor& a = ActorAt(i);
                if (a.index == 0 || a.hp <= 0 || ActorSide(a) == side) continue;
                if (!PointInRect(int32_t(a.x), int32_t(a.y), RectXYWH{left, top, size, size})) continue;
                if (n >= capacity) return n;
                list[n++] = i;
            }
        }
    return n;
}

void UpdateProjectiles() {
    for (int32_t i = 0; i < gProjectileCount; ++i) {
        Projectile& p = gProjectiles[i];
        if (p.life == 0) continue;
        const int32_t hx = p.x + 32, hy = p.y + 8;
        const int32_t cx = hx / 16, cy = hy / 16;
        // The sign is tested separately because division cuts toward zero: a hit point of -5 would
        // otherwise count as cell 0.
        if (IsOutOfGrid(cx, cy) || hx < 0 || hy < 0) {
            FreeRow(i);
            continue;
        }
        if (p.flags & kProjHits) {
            // A hitting row bursts on its last tick even with nobody near, so a shot explodes at
            // the end of its range.
            bool hit = p.life == 1;
            if (!hit && p.owner != 0) {
                uint16_t list[kShotTargetList];
                hit = FindTargetsInRadius(hx, hy, 8, p.ownerSide, list, kShotTargetList) > 0;
            } else if (!hit) {
                const DungeonCell& c = CellAt(cx, cy);
                // An occupant counts before a solid cell does. At age 0 solid cells are ignored,
                // which lets an arrow leave the wall it starts in.
                if (c.occupantCount > 0) {
                    hit = true;
                } else if ((p.flags & kProjStops) && (c.flags & kCellSolid) && p.age > 0) {
                    FreeRow(i);
                    continue;
                }
            }
            if (hit) {
                Impact(i);
                continue;
            }
        }
        // Only rows that do not hit run out here, since a hitting one has already burst at life 1.
        if (--p.life == 0) {
            FreeRow(i);
            continue;
        }
        ++p.age;
        if (p.flags & kProjMoves) {
            // The place is worked out afresh from the start and the age, so the rounding to whole
            // pixels does not add up over the flight.
            const float a = AngleBetween(p.startX, p.startY, p.endX, p.endY);
            float nx = p.startX, ny = p.startY;
            MoveByAngle(&nx, &ny, a, float(p.speed) * float(p.age));
            p.x = Whole16(nx);
            p.y = Whole16(ny);
        }
    }
}

void DrawProjectiles(const SurfaceView& surface) {
    for (int32_t i = 0; i < gProjectileCount; ++i) {
        const Projectile& p = gProjectiles[i];
        if (p.life == 0) continue;
        const int32_t sx = p.x - gScrollX, sy = p.y - gScrollY - 2;
        int32_t frame = p.sprite + p.age;
        if (p.flags & kProjMoves) {
            if (p.flags & kProjStops) {
                gEffectSheet.DrawCell(surface, gFieldClip, sx, sy, p.sprite);
                continue;
            }
            frame = p.sprite + p.age % 4;
            int32_t r = 110, g = 110, b = 110;
            if (p.owner == kQueenIndex) {
                const uint8_t e = ItemRow(p.ownerItem).element;
                if (e == kElementFlame) r = 100, g = 180, b = 180;
                if (e == kElementIce) r = 150, g = 100, b = 80;
            }
            const float a = AngleBetween(p.startX, p.startY, p.endX, p.endY);
            for (int32_t k = 0; k < 5; ++k) {
                float tx = p.startX, ty = p.startY;
                // The five trail pictures lie from 10 pixels behind the shot to 2 ahead: at speed
                // 10 and age 5 they stand at distances 40, 43, 46, 49 and 52.
                MoveByAngle(&tx, &ty, a, float(p.speed * p.age - 10 + 3 * k));
                DrawEffectCellMultiply(surface, gFieldClip, int32_t(tx) - gScrollX, int32_t(ty) - gScrollY,
                                       p.sprite + (p.age + k) % 4, r, g, b);
            }
        }
        if (p.flags & kProjBlended)
            gEffectSheet.DrawCellAlpha(surface, gFieldClip, sx, sy, frame, 0.8f);
        else
            gEffectSheet.DrawCellAdd(surface, gFieldClip, sx, sy, frame);
    }
    DrawMoneyFlash(surface);
}

void DrawMoneyFlash(const SurfaceView& surface) {
    if (gMoneyFlash <= 0) return;
    const float a = float(gMoneyFlash) / 20.0f;
    // The counter falls once per drawing, not per battle tick. A value of 10 blends at 0.5.
    --gMoneyFlash;
    BlendRect(surface, 712, 38, 130, 18, 248, 240, 200, a >= 1.0f ? 0.9f : a);
}
