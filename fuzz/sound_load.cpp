// Fuzzes the WAV parser and the Ogg Vorbis memory decoder as a load into a
// slot of the headless device, then plays what loaded. The first byte picks
// the decoder (bit 0: Ogg) and the load volume (bits 1-2); the rest is the image.
#include "engine/base/memory.h"
#include "platform/headless/headless_audio.h"
#include "sound/slots.h"
#include "sound/wave_loader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = InitSound(nullptr) == 0;
    if (!started || size < 1 || size > (64u << 20)) return 0;
    static const uint32_t kVolumes[4] = {100, 50, 150, 84};
    gLoadVolume = kVolumes[(data[0] >> 1) & 3];
    uint32_t n = uint32_t(size - 1);
    auto* image = static_cast<uint8_t*>(MemAlloc(n));
    if (n) memcpy(image, data + 1, n);
    const int slot = 7;
    if (data[0] & 1)
        OggImageToWav(slot, image, n);
    else
        LoadWaveToSlot(slot, image, n);
    if (PlaySlot(slot, 1) == 0) headless::MixAudio(256);
    gWaveSlots[slot].Clear();
    CreateSlotBuffer(slot);  // drops the voice of the emptied slot
    return 0;
}
