// Short-lived rows of one pool: magic shots, wall arrows, weapon swings, hit
// and heal marks, explosions and cell effects.
#pragma once

#include <cstdint>

struct Actor;
struct SurfaceView;

enum : int32_t {
    kProjectileCapacity = 3592,
    kShotTargetList = 33,   // the hit test's list
    kAreaTargetList = 129,  // area damage and area push
};

enum : uint8_t {
    kProjMoves = 0x1,    // flies from start toward end
    kProjBlended = 0x2,  // drawn blended at 0.8 instead of added
    kProjHits = 0x4,
    kProjStops = 0x8,    // stops in solid cells (thrown objects)
};

// A row's stored position (x, y): hit point (x + 32, y + 8), drawn at
// (x - scroll x, y - scroll y - 2).
struct Projectile {
    uint16_t owner;   // actor that caused it, 0 none
    uint16_t sprite;  // first cell in gEffectSheet
    int16_t x, y;
    int16_t startX, startY;
    int16_t endX, endY;
    uint8_t life;     // 0 = free
    uint8_t age;
    uint8_t speed;
    uint8_t flags;
    // What the hit needs of the owner, taken at the spawn: an owner freed or
    // replaced before impact changes nothing of the hit.
    uint32_t ownerSerial;
    uint16_t ownerMagicAttack;
    uint8_t ownerSide;
    uint8_t ownerKind;
    uint8_t ownerItem;
};

extern Projectile gProjectiles[kProjectileCapacity];
extern int32_t gProjectileCount;  // one past the highest row handed out and not yet trimmed

void ClearProjectiles();
// Row index, -1 when every row is live (the spawn is then dropped).
int32_t AllocProjectile();
void SpawnSprite(float wx, float wy, int32_t sprite, int32_t blended, int32_t life);
void SpawnHitMark(const Actor& a);
void SpawnActorEffect(const Actor& a, int32_t sprite, int32_t blended);
void SpawnCellEffect(int32_t x, int32_t y, int32_t sprite, int32_t blended);
void SpawnHealMark(const Actor& a);
void SpawnSwing(const Actor& a, int32_t wx, int32_t wy);
void SpawnThrow(int32_t x, int32_t y, int32_t dir);
void SpawnShot(Actor& shooter, int32_t tx, int32_t ty, int32_t life, int32_t speed, int32_t sprite);

// Living actors in the square around (x, y) whose side differs from side (any
// other value than 0 and 1 selects everyone), at most capacity of them.
int32_t FindTargetsInRadius(int32_t x, int32_t y, int32_t r, int32_t side, uint16_t* list, int32_t capacity);

void UpdateProjectiles();
void DrawProjectiles(const SurfaceView& surface);
void DrawMoneyFlash(const SurfaceView& surface);
