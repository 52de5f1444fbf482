// Start values of sound/.
#include "sound/reset.h"

#include <cstring>

#include "engine/base/global_order.h"
#include "sound/slots.h"
#include "sound/sound.h"

// Puts the sound state back to its start values, releasing first because InitSoundSettings clears
// the flag ReleaseAllSound tests.
void ResetSoundState() {
    ReleaseAllSound();
    RebuildObject(gWaveSlots);
    memset(gSlotBuffers, 0, sizeof gSlotBuffers);
    InitSoundSettings();
    InitBgm();
    gSeVolume = 100;
    gBgmIndex = -1;
    gNextFileSlot = kFirstFileSlot;
}
