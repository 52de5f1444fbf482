// The one check of everything the game loads.
#include "dungeon/load_check.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "dungeon/actors.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"

// Validates loaded dungeon grids, actor tables and human blocks by comparing their fields with
// fixed ranges. The checks only read the data: a value out of range goes to Refuse, which counts
// it and, when a note is set, passes on one formatted line cut to 159 characters. A refusal does
// not end a check, so one pass can report several, and the caller learns the outcome from the
// count in LoadCheck. The count rises before the note is tested, so a check without a note still
// fails properly.
void LoadCheck::Refuse(const char* format, ...) {
    ++refusals;
    if (!note) return;
    char text[160];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    note(text, user);
}

// The search stops after n bytes, so text without an end is not read past its buffer. An empty
// text passes, and n = 0 gives false.
bool IsTerminatedText(const char* text, size_t n) { return memchr(text, 0, n) != nullptr; }

// All these bounds are inclusive. Trap kinds 1 and 2 fall below the first and are refused, while 0
// means no trap and is handled apart.
enum : uint8_t {
    kTrapKindFirst = 3,
    kTrapKindLast = 15,
    kChestKind = 14,
    kLastItem = 27,
    kLastScriptSlot = 127,
};

void CheckDungeonGrid(const DungeonGrid& grid, LoadCheck* check) {
    for (int32_t i = 0; i < kGridCells; ++i) {
        const DungeonCell& c = grid.cells[i];
        // Cells lie row by row: index kGridWidth + 2 is cell (2, 1).
        const int32_t x = i % kGridWidth, y = i / kGridWidth;
        for (int k = 0; k < 2; ++k)
            if (c.occupants[k] >= kActorCapacity)
                check->Refuse("cell (%d, %d): occupant %d is actor %u", x, y, k + 1, c.occupants[k]);
        if (c.occupantCount > 2) check->Refuse("cell (%d, %d): occupant count %u", x, y, c.occupantCount);
        // Without a trap, the direction and parameter are not looked at, so leftovers there pass.
        if (c.trapKind != 0) {
            if (c.trapKind < kTrapKindFirst || c.trapKind > kTrapKindLast)
                check->Refuse("cell (%d, %d): trap kind %u", x, y, c.trapKind);
            // The low bit singles out odd directions: 3 is refused, 4 passes.
            if (c.trapDirection > 6 || (c.trapDirection & 1))
                check->Refuse("cell (%d, %d): trap direction %u", x, y, c.trapDirection);
            if (c.trapKind == kChestKind && c.trapParam > kLastItem)
                check->Refuse("cell (%d, %d): chest holds item %u", x, y, c.trapParam);
        }
    }
}

// Room around the field for actors on the surface (they start 24 pixels left
// of the grid) and for ones pushed against its edge.
static constexpr float kFieldMargin = 32.0f;

void CheckActorRecord(const Actor& a, int32_t index, LoadCheck* check) {
    // Index 0 marks a free record, whose other fields may hold anything.
    if (a.index == 0) return;
    if (a.index != index) check->Refuse("actor %d: holds index %u", index, a.index);
    if (a.kind >= kActorKindCount) check->Refuse("actor %d: kind %u", index, a.kind);
    if (a.level < 1 || a.level > kMaxLevel) check->Refuse("actor %d: level %u", index, a.level);
    if (a.item > kLastItem) check->Refuse("actor %d: item %u", index, a.item);
    if (a.scriptSlot > kLastScriptSlot) check->Refuse("actor %d: script slot %u", index, a.scriptSlot);
    if (a.direction > 7) check->Refuse("actor %d: direction %u", index, a.direction);
    if (a.knockDirection > 7) check->Refuse("actor %d: knock-back direction %u", index, a.knockDirection);
    if (!std::isfinite(a.heading) || !std::isfinite(a.speed) || !std::isfinite(a.acceleration))
        check->Refuse("actor %d: heading or speed not a number", index);
    const float w = float(kGridWidth * kCellPixels), h = float(kGridHeight * kCellPixels);
    // Written so that a NaN fails too.
    if (!(a.x >= -kFieldMargin && a.x < w + kFieldMargin && a.y >= -kFieldMargin && a.y < h + kFieldMargin))
        check->Refuse("actor %d: position outside the field", index);
}

void CheckActorTable(const ActorTable& table, LoadCheck* check) {
    // Entry 0 cannot be told from a free record by its index, so it has to stay unused and the
    // loop starts at 1.
    if (table.actors[0].index != 0) check->Refuse("actor 0: in use");
    for (int32_t i = 1; i < kActorCapacity; ++i) CheckActorRecord(table.actors[i], i, check);
}

void CheckHumanBlock(const HumanBlock& block, LoadCheck* check) {
    if (block.count < 0 || block.count > kWaveRows) check->Refuse("humans: count %d", block.count);
    // Rows past block.count are checked too, and a wrong count cannot lead the loop out of the
    // table.
    for (int32_t r = 0; r < kWaveRows; ++r) {
        const WaveEntry& w = block.rows[r];
        if (w.kind == 0) continue;
        if (w.kind < kKindFirstHuman || w.kind > kKindLastClass) {
            check->Refuse("human %d: class %u", r + 1, w.kind);
            // A row with a bad class gives one refusal, not further ones for its other fields.
            continue;
        }
        if (w.level < 1 || w.level > kMaxLevel) check->Refuse("human %d: level %u", r + 1, w.level);
        if (w.item > kLastItem) check->Refuse("human %d: item %u", r + 1, w.item);
        if (w.scriptSlot > kLastScriptSlot) check->Refuse("human %d: script slot %u", r + 1, w.scriptSlot);
    }
    // Program texts are checked even where the row of the same number is empty.
    for (int32_t s = 0; s < kWaveRows; ++s)
        if (!IsTerminatedText(block.scripts[s].text, kScriptSlotBytes))
            check->Refuse("program %d: text without an end", s);
}

// An empty string stands for "nothing kept yet", so the caller passes in an empty one; later
// refusals leave it unchanged.
void KeepFirstRefusal(const char* text, void* user) {
    std::string* first = static_cast<std::string*>(user);
    if (first->empty()) *first = text;
}
