// Sound slots and their voices on the audio device.
#include "sound/slots.h"

#include "engine/base/memory.h"
#include "platform/audio.h"

#include <cstring>

// Keeps the wave data of each sound slot and tracks the voice built from it on the audio device. A
// slot goes through WaveSlot::Assign, then CreateSlotBuffer, which marks it in gSlotBuffers, and
// then PlaySlot; a slot without that mark is not played. InitSound opens the device and sets the
// bits in gSoundFlags that the playing and stopping functions test, so without a usable device
// they return early.
WaveSlot gWaveSlots[kSoundSlotCount];
uint8_t gSlotBuffers[kSoundSlotCount];
uint16_t gSoundFlags = 0;
uint32_t gLoadVolume = 100;

namespace {

// The cast turns a negative id into a huge value, so one comparison rejects both ends.
bool SlotInRange(int id) { return uint32_t(id) < uint32_t(kSoundSlotCount); }

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

WaveSlot::~WaveSlot() { Clear(); }

// The slot takes over both blocks and frees them later. A block passed in again is kept, not
// freed, so only its size may change.
void WaveSlot::Assign(uint8_t* newFormat, uint32_t newFormatSize, uint8_t* newPcm, uint32_t newSize) {
    if (format != newFormat) MemFree(format);
    if (pcm != newPcm) MemFree(pcm);
    format = newFormat;
    formatSize = newFormatSize;
    pcm = newPcm;
    size = newSize;
}

void WaveSlot::Clear() {
    MemFree(format);
    MemFree(pcm);
    format = nullptr;
    formatSize = 0;
    pcm = nullptr;
    size = 0;
}

void InitSoundSettings() {
    gLoadVolume = 100;
    gSoundFlags = 0;
}

int InitSound(void*) {
    ReleaseAllSound();
    gSoundFlags |= kSoundOutputEnabled;
    if (!PlatAudioOpen()) {
        gSoundFlags &= uint16_t(~(kSoundDeviceUsable | kSoundOutputEnabled));
        return -1;
    }
    gSoundFlags |= kSoundDeviceUsable;
    memset(gSlotBuffers, 0, sizeof gSlotBuffers);
    return 0;
}

// Returns 0 when the voice is built, but also without a usable device, and 255 on failure.
uint8_t CreateSlotBuffer(int id) {
    if (!(gSoundFlags & kSoundDeviceUsable)) return 0;
    if (!SlotInRange(id)) return 255;
    if (gSlotBuffers[id]) {
        PlatAudioClear(id);
        gSlotBuffers[id] = 0;
    }
    WaveSlot& slot = gWaveSlots[id];
    if (!slot.format) return 255;
    const uint8_t* f = slot.format;
    // The format block is read byte by byte as little-endian: hex bytes 44 AC 00 00 at offset 4
    // give 0xAC44, or 44100 samples per second.
    PlatWaveFormat format;
    format.formatTag = Le16(f);
    format.channels = Le16(f + 2);
    format.samplesPerSec = Le32(f + 4);
    format.avgBytesPerSec = Le32(f + 8);
    format.blockAlign = Le16(f + 12);
    format.bitsPerSample = Le16(f + 14);
    if (!PlatAudioAssign(id, format, slot.pcm, slot.size)) {
        // A refused wave is dropped, so the slot needs a new Assign before another try.
        slot.Clear();
        return 255;
    }
    gSlotBuffers[id] = 1;
    return 0;
}

int PlaySlot(int id, int mode) {
    const uint16_t both = kSoundDeviceUsable | kSoundOutputEnabled;
    if ((gSoundFlags & both) != both) return 0;
    if (!SlotInRange(id) || !gSlotBuffers[id]) return -1;
    uint32_t status = PlatAudioStatus(id);
    if (status & kPlatVoiceLost) {
        if (CreateSlotBuffer(id) == 255) return -1;
    }
    // A sound that is playing restarts from its beginning, never layered.
    if (status & kPlatVoicePlaying) {
        PlatAudioStop(id);
        PlatAudioRewind(id);
    }
    bool loop;
    if (mode == -1)
        loop = true;
    else if (mode == 1 || mode == 2)
        loop = false;
    else
        return 0;
    PlatPlayResult r = PlatAudioPlay(id, loop);
    if (r == PlatPlayResult::Lost) {
        // Rebuilt for the next call; this one does not start it again.
        if (CreateSlotBuffer(id) == 255) return -1;
    } else if (r == PlatPlayResult::NoVoice) {
        return -1;
    }
    return 0;
}

void StopSlot(int id) {
    if (!(gSoundFlags & kSoundDeviceUsable) || !SlotInRange(id) || !gSlotBuffers[id]) return;
    PlatAudioStop(id);
    PlatAudioRewind(id);
}

// Returns 1 when playback was asked for, and 0 when it paused or had nothing to play. Unlike
// StopSlot it does not rewind.
int ToggleBgmSlot(int loop) {
    if (!(gSoundFlags & kSoundDeviceUsable) || !gSlotBuffers[kBgmSlot]) return 0;
    uint32_t status = PlatAudioStatus(kBgmSlot);
    if (status & kPlatVoiceLost) {
        if (CreateSlotBuffer(kBgmSlot) == 255) return 0;
    }
    if (status & kPlatVoicePlaying) {
        PlatAudioStop(kBgmSlot);  // a pause: the position stays
        return 0;
    }
    PlatAudioPlay(kBgmSlot, loop != 0);
    return 1;
}

// Voices are cleared one by one before the device closes, and their marks go to 0 so PlaySlot
// refuses a slot until it is built again.
void ReleaseAllSound() {
    if (!(gSoundFlags & kSoundDeviceUsable)) return;
    for (auto& slot : gWaveSlots) slot.Clear();
    for (int i = 0; i < kSoundSlotCount; ++i) {
        if (gSlotBuffers[i]) PlatAudioClear(i);
        gSlotBuffers[i] = 0;
    }
    PlatAudioClose();
}
