// Sound: the calls the rest of the game makes. Sound effects by number from
// the bank loaded at start-up, effects and voices by file name through a ring
// of rotating slots, and one background-music track at a time. Volumes apply
// when a sound is loaded, not when it plays.
#pragma once

#include <cstdint>

#include "sound/slots.h"

// Slot use: 0-59 the sound-effect bank, 60 and 61 spare, 62-81 the ring of
// file sounds, 82 the music (kBgmSlot), 83-127 unused.
enum : int {
    kSeBankSlots = 60,
    kSpareSlot0 = 60,
    kSpareSlot1 = 61,
    kFirstFileSlot = 62,
    kLastFileSlot = 81,
    kSeFileCount = 79,
    kBgmTrackCount = 10,
};

extern uint8_t gBgmEnabled;      // music switched on
extern uint8_t gBgmLoaded;       // a track is loaded in the music slot (paused or not)
extern uint8_t gBgmLoop;         // loop flag used when the music resumes
extern uint32_t gBgmVolume;      // music volume in percent
extern uint32_t gSeVolume;       // sound volume in percent
extern uint32_t gBgmPlayVolume;  // music volume the current track was started at
// The music track now chosen, -1 none. Saved with the game.
extern int32_t gBgmIndex;
extern int32_t gNextFileSlot;    // the file slot used last

// Named sound effects, "DATAF\<name>.ogg" in "dataf.le7", by index.
extern const char* const gSeFileTable[kSeFileCount];
// Music tracks, "Data2\<name>.ogg" in "data2.le7", by index.
extern const char* const gBgmFileTable[kBgmTrackCount];

// Opens the device: 0, or -1 when there is none.
int StartSound(void* window);
// No track, music on, loop flag 0, music volume 100, start volume 0. Returns 0.
int InitBgm();
// (Re)loads slots 0-59 at the sound volume: 0, -1 when the archive or a bank file is missing.
int LoadSeBank();
// Plays a slot once (loop 0) or looped; slots above 82 are ignored (0).
int PlaySe(int slot, int loop);
// Loads the "dataf.le7" entry into the next file slot and plays it once: -1 when it cannot be loaded.
int PlaySeFile(const char* name);
// Plays entry index of gSeFileTable, as PlaySeFile.
int PlayNamedSe(int index);
// Plays "DATAF\v<number, 2 digits>_<variant>.ogg" when sound is on in the options (else 0).
int PlayVoice(int number, int variant);
void StopLastSeFile();
void StopAllSe();      // slots 0-81
void StopSpareSlots(); // slots 60 and 61, then a 1 ms sleep
// Chooses and starts a track (index limited to 9), or stops the music for an
// index below 0: -1 when the program must quit, else 0.
int PlayBgm(int index);
// -1 when the program must quit, else 0.
int StopBgm();
// 1 resumed, 0 paused or nothing to do.
int ToggleBgmPause();
