// Audio on SDL2: one output device, signed 16-bit stereo at the device's own
// rate. The callback runs on SDL's audio thread and mixes the voices; every
// change of a voice happens with the device locked, and a voice's samples are
// freed only after it has been detached under the lock.
#include "platform/audio.h"
#include "platform/posix/audio_mix.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Plain data only: nothing here is built before the game starts or torn down
// after it ends; the game's shutdown closes the device.
SDL_AudioDeviceID gDevice = 0;
int gRate = 0;
MixVoice gVoices[kPlatAudioSlots];

void MixCallback(void*, Uint8* stream, int len) {
    MixVoices(gVoices, kPlatAudioSlots, reinterpret_cast<int16_t*>(stream), uint32_t(len) / 4);
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kPlatAudioSlots; }

struct DeviceLock {
    DeviceLock() { SDL_LockAudioDevice(gDevice); }
    ~DeviceLock() { SDL_UnlockAudioDevice(gDevice); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

// Takes the slot's samples out of the mixer; the caller frees them after unlocking.
int16_t* DetachLocked(int slot) {
    int16_t* frames = gVoices[slot].frames;
    gVoices[slot] = MixVoice();
    return frames;
}

}  // namespace

bool PlatAudioOpen() {
    if (gDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixCallback;
    SDL_AudioSpec have;
    SDL_zero(have);
    // The rate may follow the device (voices are converted to it when assigned);
    // format and channels are fixed, SDL converts if the hardware differs.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0 || have.freq <= 0) {
        if (dev) SDL_CloseAudioDevice(dev);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    for (auto& v : gVoices) v = MixVoice();
    gDevice = dev;
    gRate = have.freq;
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void PlatAudioClose() {
    if (!gDevice) return;
    int16_t* frames[kPlatAudioSlots];
    {
        DeviceLock lock;
        for (int i = 0; i < kPlatAudioSlots; ++i) frames[i] = DetachLocked(i);
    }
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    gRate = 0;
    for (int16_t* f : frames) free(f);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool PlatAudioIsOpen() { return gDevice != 0; }

void PlatAudioDeviceFormat(int* rate, int* channels) {
    *rate = gDevice ? gRate : 0;
    *channels = gDevice ? 2 : 0;
}

bool PlatAudioAssign(int slot, const PlatWaveFormat& format, const void* pcm, uint32_t size) {
    if (!gDevice || !ValidSlot(slot)) return false;
    // Convert outside the lock; the callback keeps playing the old voice meanwhile.
    int16_t* frames = nullptr;
    uint32_t count = 0;
    bool ok = MixConvert(format, pcm, size, gRate, &frames, &count);
    int16_t* old;
    {
        DeviceLock lock;
        old = DetachLocked(slot);
        if (ok) {
            gVoices[slot].present = true;
            gVoices[slot].frames = frames;
            gVoices[slot].count = count;
        }
    }
    free(old);
    return ok;
}

void PlatAudioClear(int slot) {
    if (!gDevice || !ValidSlot(slot)) return;
    int16_t* old;
    {
        DeviceLock lock;
        old = DetachLocked(slot);
    }
    free(old);
}

uint32_t PlatAudioStatus(int slot) {
    if (!gDevice || !ValidSlot(slot)) return 0;
    DeviceLock lock;
    const MixVoice& v = gVoices[slot];
    if (!v.present) return 0;
    return (v.playing ? kPlatVoicePlaying : 0) | (v.playing && v.loop ? kPlatVoiceLooping : 0);
}

PlatPlayResult PlatAudioPlay(int slot, bool loop) {
    if (!gDevice || !ValidSlot(slot)) return PlatPlayResult::NoVoice;
    DeviceLock lock;
    MixVoice& v = gVoices[slot];
    if (!v.present) return PlatPlayResult::NoVoice;
    v.loop = loop;
    v.playing = true;
    return PlatPlayResult::Ok;
}

void PlatAudioStop(int slot) {
    if (!gDevice || !ValidSlot(slot)) return;
    DeviceLock lock;
    gVoices[slot].playing = false;
}

void PlatAudioRewind(int slot) {
    if (!gDevice || !ValidSlot(slot)) return;
    DeviceLock lock;
    gVoices[slot].pos = 0;
}
