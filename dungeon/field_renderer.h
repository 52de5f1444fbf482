// The play field: the 56 x 64 cells of the dungeon seen through the 896 x 480
// window at (32, 60), drawn every frame in the build view and the battle. The
// ground and flat traps first, then walls, wall traps, tall trap objects and
// actors in depth order, then the build cursor, the queen's aiming dots and
// her outline through walls.
#pragma once

#include <cstdint>

struct Actor;
struct DungeonCell;
struct SurfaceView;

enum : int32_t {
    kFieldSortCapacity = 13200,  // records of gFieldSortList
    kFieldWallPayload = 6000,    // 6000 + block tile
    kFieldTrapPayload = 7000,    // 7000 + trap sheet cell
};

// Sound state of the renderer's battle sounds.
extern int32_t gLastHitSound;
extern int32_t gHitSoundRun;
extern int32_t gCastVoiceCooldown;
extern int32_t gNextCastVoice;  // starts at 1

void DrawField(const SurfaceView& view);
void DrawActor(const SurfaceView& view, const Actor& actor);
// Character cell of an actor (the queen's later forms count as kinds 28, 29).
int32_t ActorSpriteIndex(int32_t kind, int32_t direction, int32_t index, int32_t status);
void DrawTrapGauge(const SurfaceView& view, int32_t x, int32_t y, const DungeonCell& cell);
void DrawQueen(const SurfaceView& view, const Actor& queen);

// The depth pass of DrawField on its own: fills gFieldSortList with the
// actors, walls and trap sprites of the rows on screen, consumes the actors'
// one-shot hit and cast bits, and sorts the list (equal keys keep the order
// they were added in). Returns the number of records; hit and cast tell
// whether any actor had the bit.
int32_t BuildFieldDepthList(bool* hit, bool* cast);
// Step 5 of DrawField: the hit sound and the cast voice.
void PlayFieldSounds(bool hit, bool cast);
