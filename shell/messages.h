// The game's message texts: the language switch over the 65 slots (declared in
// dungeon/messages.h, below all their readers), each pointing at the text (or
// the array of texts) of the language in force. The Japanese side is in the
// slots from the program's first instruction; SetMessageLanguage switches all
// of them. Readers take a slot at the moment of use, so a switch
// shows at once.
#pragma once

#include <cstdint>

#include "dungeon/messages.h"

// Points every slot at its English (0) or Japanese (1) side; any other value
// changes nothing.
void SetMessageLanguage(int32_t language);

// One slot as the language switch sees it: where it is, its two sides and, for
// an array, its number of entries (0 for a string slot). Page lists count
// their closing "".
struct MessageSlotInfo {
    const char* name;
    const char** text;           // a string slot, or null
    const char* const** array;   // an array slot, or null
    const char* jaText;
    const char* enText;
    const char* const* jaArray;
    const char* const* enArray;
    int32_t entries;             // 0 for a string slot
};
constexpr int32_t kMessageSlotCount = 65;
extern const MessageSlotInfo kMessageSlots[kMessageSlotCount];
