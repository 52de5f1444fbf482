// The one check of everything the game loads: dungeon images (story, own,
// downloaded) and save blocks come from disk, from other players and from the
// web service, so every field that the game uses as an index, a count or a
// text is checked before any of it replaces the game in progress.
#pragma once

#include <cstddef>
#include <cstdint>

struct Actor;
struct ActorTable;
struct DungeonGrid;
struct HumanBlock;

// Collects the refusals of one check. note, when set, receives each one as a
// line of text.
struct LoadCheck {
    void (*note)(const char* text, void* user) = nullptr;
    void* user = nullptr;
    int refusals = 0;

    void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// A note for LoadCheck that keeps the first refusal in the std::string that
// user points to (for the tools, which report one reason).
void KeepFirstRefusal(const char* text, void* user);

// True when the n bytes hold a terminating NUL.
bool IsTerminatedText(const char* text, size_t n);

// Cells: occupants below 6,000, at most 2 of them, trap kinds 0 or 3..15 with
// directions 0, 2, 4 or 6, chest contents 0..27.
void CheckDungeonGrid(const DungeonGrid& grid, LoadCheck* check);
// A record in use at table index `index`: its own index, kind 0..29, level
// 1..30, item 0..27, script slot 0..127, directions 0..7, finite position,
// heading and speeds, the position near the field. Free records pass.
void CheckActorRecord(const Actor& a, int32_t index, LoadCheck* check);
void CheckActorTable(const ActorTable& table, LoadCheck* check);
// Count 0..128; every row class 0 or 12..25, and a row with a class: level
// 1..30, item 0..27, script slot 0..127; every program text NUL-terminated.
void CheckHumanBlock(const HumanBlock& block, LoadCheck* check);
