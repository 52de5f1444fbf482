// The dungeon image: one fixed block with a small header, the whole grid, the
// whole actor table and the human block. It is what a DG file holds, and what
// the player's own dungeons, the story dungeons and downloaded dungeons are
// saved as and loaded from.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "dungeon/actors.h"
#include "dungeon/dg_file.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"

static_assert(std::endian::native == std::endian::little, "dungeon images are stored as held in memory");

struct LoadCheck;

struct DungeonImageHeader {
    char author[128];        // the player's ranking name, NUL-terminated
    uint32_t authorId;       // the player's id
    char name[64];           // the dungeon name, NUL-terminated
    uint8_t type;            // 0 Stone, 1 Fire, 2 Ice
    uint8_t reserved197;
    uint16_t ghost;          // Ghost at the start
    uint16_t zombieStock;
    uint16_t humanCount;     // replaced by the human block's count on load
    uint32_t randomNumber;   // drawn when written, never read
    uint32_t gridSize;       // 78,848
    uint32_t actorSize;      // 456,000
    uint32_t imageSize;      // 942,692
    uint8_t reserved220[512];
};
static_assert(sizeof(DungeonImageHeader) == 732);
static_assert(offsetof(DungeonImageHeader, authorId) == 128);
static_assert(offsetof(DungeonImageHeader, name) == 132);
static_assert(offsetof(DungeonImageHeader, type) == 196);
static_assert(offsetof(DungeonImageHeader, reserved197) == 197);
static_assert(offsetof(DungeonImageHeader, ghost) == 198);
static_assert(offsetof(DungeonImageHeader, zombieStock) == 200);
static_assert(offsetof(DungeonImageHeader, humanCount) == 202);
static_assert(offsetof(DungeonImageHeader, randomNumber) == 204);
static_assert(offsetof(DungeonImageHeader, gridSize) == 208);
static_assert(offsetof(DungeonImageHeader, actorSize) == 212);
static_assert(offsetof(DungeonImageHeader, imageSize) == 216);
static_assert(offsetof(DungeonImageHeader, reserved220) == 220);

struct DungeonImage {
    DungeonImageHeader header;
    DungeonGrid grid;
    ActorTable actors;
    HumanBlock humans;
};
static_assert(sizeof(DungeonImage) == kDungeonImageSize);
static_assert(offsetof(DungeonImage, grid) == 732);
static_assert(offsetof(DungeonImage, actors) == 79580);
static_assert(offsetof(DungeonImage, humans) == 535580);

enum : int32_t { kStoryDungeonCount = 34 };

// The image checks of a loader: the three sizes exactly, author and name
// NUL-terminated, type 0..2, the queen (actor 1) present, and the grid, the
// actor table and the human block as every loaded dungeon.
void CheckDungeonImage(const DungeonImage& image, LoadCheck* check);
// The current dungeon as an image (header from the save block's values, the
// grid, the actor table, the human block).
void BuildDungeonImage(DungeonImage* image);

// The file name of the player's dungeon `number` of the current save slot,
// "dg<save slot + 1>_<number>.DG" (DataPath places it in the "DG" folder).
void UserDungeonName(int32_t number, char* out, size_t size);
// Writes the current dungeon to "DG\dg<slot + 1>_<edit slot>.DG". 0 saved,
// 1 the write failed (unless quiet: sound 1, the "Save failed." box, sound 3),
// -1 out of memory.
int SaveUserDungeon(int32_t editSlot, int quiet);
// Loads a dungeon: from path, or (path null) the player's dungeon `number` of
// the current save slot, or the story dungeon `number` at `difficulty` from the
// archive. 1 loaded, 0 not a valid dungeon (the dungeon data are then left
// reset), -1 a failure that ends the program.
int LoadDungeonImage(const char* path, int fromArchive, int32_t number, int32_t difficulty);
// The loading steps after the file: the check, then the grid, the actor table
// (with the player's own queen placed where the image's stood), the human block
// and the dungeon values, the counts and the tile sheet. 1 loaded, 0 refused
// (nothing changed), -1 the tile sheet failed.
int ApplyDungeonImage(const DungeonImage& image);
// The 64-byte title of a DG file into gTextBuffer (always terminated). 0, or
// -1 when the file cannot be read or is not a DG file.
int ReadDungeonTitle(const char* path);
// The archive entry of a story dungeon; out holds at least 32 bytes.
void StoryDungeonPath(int32_t number, int32_t difficulty, char* out);
// Loads the selected story dungeon. 0, or -1 to quit.
int LoadStoryDungeon();
// The grid and the human block zeroed, the build cursor at cell (1, 2).
void ResetDungeonData();
