// Play state of dungeon play and the game shell that the engine and the UI
// toolkit read or clear: the kind of play, the editor and battle bits, the
// per-run block, the build view's range selection, the play-time stamp and
// the special unlocks.
#pragma once

#include <cstdint>

extern uint32_t gPlayKind;  // bit 0 Dungeon Edit & Play, bit 1 downloaded, bit 2 daily; none = story play

// Bits of the build editors and battle.
enum : uint32_t {
    kEditorBattle = 0x2,           // a battle is in progress
    kEditorHumanSettings = 0x10,   // the Human Settings editor is open
};
extern uint32_t gEditorFlags;

// The per-run values of dungeon play, not saved; cleared as a whole.
struct PlayStateBlock {
    uint8_t bytes[484];
};
extern PlayStateBlock gPlayStateBlock;

extern int32_t gRangeStartCell;   // start cell of the build view's range selection, -1 none
extern uint32_t gPlayTimeStamp;   // millisecond clock the play time counts from; 0 = not started
extern uint32_t gSpecialUnlocks;  // bit 0: the story dungeons after dungeon 19 are open
