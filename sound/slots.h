// The 128 sound slots: decoded PCM kept by the game, and beside each loaded
// slot one voice on the audio device holding the same samples. Playing a
// sound restarts its voice; nothing is streamed.
#pragma once

#include <cstdint>

enum : int {
    kSoundSlotCount = 128,
    kBgmSlot = 82,  // the background music
};

// One slot. A slot is loaded when format is non-null. Both blocks belong to
// the slot (allocated with MemAlloc).
struct WaveSlot {
    uint8_t* format = nullptr;  // the whole "fmt " chunk of the sound (at least 16 bytes)
    uint32_t formatSize = 0;    // its length
    uint8_t* pcm = nullptr;     // the samples as loaded
    uint32_t size = 0;          // PCM bytes

    WaveSlot() = default;
    ~WaveSlot();
    WaveSlot(const WaveSlot&) = delete;
    WaveSlot& operator=(const WaveSlot&) = delete;

    // Frees what the slot held and takes the new blocks.
    void Assign(uint8_t* newFormat, uint32_t newFormatSize, uint8_t* newPcm, uint32_t newSize);
    // Frees both blocks and empties the slot.
    void Clear();
};

extern WaveSlot gWaveSlots[kSoundSlotCount];
// Non-zero when the slot has a voice on the device.
extern uint8_t gSlotBuffers[kSoundSlotCount];

enum : uint16_t {
    kSoundDeviceUsable = 0x1,
    kSoundOutputEnabled = 0x2,  // sound effects on
};
extern uint16_t gSoundFlags;
// Percent applied to 16-bit samples when a sound is loaded; 100 leaves them untouched.
extern uint32_t gLoadVolume;

// The sound settings as the start-up builds them (global object
// kGlobalSoundSettings): load volume 100, no flags.
void InitSoundSettings();
// Opens the device: 0, or -1 when there is none (the game then runs silent).
int InitSound(void* window);
// Gives a loaded slot its voice: 0 done (or no device), 255 failure (the slot is then emptied).
uint8_t CreateSlotBuffer(int id);
// Mode -1 looped, 1 or 2 once, anything else only stops and rewinds.
// -1 when the slot has no voice, else 0. A playing sound restarts from its beginning.
int PlaySlot(int id, int mode);
// Stops and rewinds (also with sound effects off).
void StopSlot(int id);
// Pauses the music slot where it is, or resumes it (looped when loop is
// non-zero): 1 when it started it, else 0.
int ToggleBgmSlot(int loop);
// Empties every slot and closes the device.
void ReleaseAllSound();
