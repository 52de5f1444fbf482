// Audio on SDL2: one output device, signed 16-bit stereo at 44,100 Hz (SDL
// converts when the hardware differs). The voices are the mixer's own and are
// usable from PlatAudioOpen on; the device itself is opened after the next
// frame has been presented when a window is waiting for its first picture,
// because giving up a missing device takes SDL a noticeable time that must not
// hold it back (without a window, or later, the device opens at once). The callback runs
// on SDL's audio thread and mixes the voices; every change of a voice happens
// under the mixer's lock, and a voice's samples are freed only after it has
// been detached under the lock.
#include "platform/audio.h"
#include "platform/posix/audio_mix.h"
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr int kRate = 44100;

// Plain data only (the mutex is trivially destructible): nothing here is built
// before the game starts or torn down after it ends; the game's shutdown closes
// the device.
bool gMixerOpen = false;     // PlatAudioOpen was called and not closed since
bool gDeviceWanted = false;  // the device is to be opened after the next present
bool gFramePresented = false;  // the main window has shown a picture
SDL_AudioDeviceID gDevice = 0;
int gRate = 0;
MixVoice gVoices[kPlatAudioSlots];
std::mutex gMixLock;

void MixCallback(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> lock(gMixLock);
    MixVoices(gVoices, kPlatAudioSlots, reinterpret_cast<int16_t*>(stream), uint32_t(len) / 4);
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kPlatAudioSlots; }

struct DeviceLock {
    DeviceLock() { gMixLock.lock(); }
    ~DeviceLock() { gMixLock.unlock(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

// Takes the slot's samples out of the mixer; the caller frees them after unlocking.
int16_t* DetachLocked(int slot) {
    int16_t* frames = gVoices[slot].frames;
    gVoices[slot] = MixVoice();
    return frames;
}

// Opens the device for the mixer's voices: true when there is one.
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = MixCallback;
    SDL_AudioSpec have;
    SDL_zero(have);
    // Rate, format and channels are fixed (the voices may have been converted
    // to them before the device existed); SDL converts if the hardware differs.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    gDevice = dev;
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

}  // namespace

bool PlatAudioOpen() {
    if (gMixerOpen) return true;
    {
        DeviceLock lock;
        for (auto& v : gVoices) v = MixVoice();
    }
    gRate = kRate;
    if (sdlb::Window() && !gFramePresented) {
        // The window waits for its first picture: the device comes after it.
        // Until then, and without a device at all, the voices go on unheard.
        gMixerOpen = true;
        gDeviceWanted = true;
        return true;
    }
    if (!OpenDevice()) {
        gRate = 0;
        return false;
    }
    gMixerOpen = true;
    return true;
}

void sdlb::OpenPendingAudio() {
    gFramePresented = true;
    if (!gDeviceWanted) return;
    gDeviceWanted = false;
    OpenDevice();
}

void PlatAudioClose() {
    if (!gMixerOpen) return;
    if (gDevice) {
        SDL_CloseAudioDevice(gDevice);  // the callback has stopped when this returns
        gDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int16_t* frames[kPlatAudioSlots];
    {
        DeviceLock lock;
        for (int i = 0; i < kPlatAudioSlots; ++i) frames[i] = DetachLocked(i);
    }
    gMixerOpen = false;
    gDeviceWanted = false;
    gRate = 0;
    for (int16_t* f : frames) free(f);
}

bool PlatAudioIsOpen() { return gMixerOpen; }

void PlatAudioDeviceFormat(int* rate, int* channels) {
    *rate = gMixerOpen ? gRate : 0;
    *channels = gMixerOpen ? 2 : 0;
}

bool PlatAudioAssign(int slot, const PlatWaveFormat& format, const void* pcm, uint32_t size) {
    if (!gMixerOpen || !ValidSlot(slot)) return false;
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
    if (!gMixerOpen || !ValidSlot(slot)) return;
    int16_t* old;
    {
        DeviceLock lock;
        old = DetachLocked(slot);
    }
    free(old);
}

uint32_t PlatAudioStatus(int slot) {
    if (!gMixerOpen || !ValidSlot(slot)) return 0;
    DeviceLock lock;
    const MixVoice& v = gVoices[slot];
    if (!v.present) return 0;
    return (v.playing ? kPlatVoicePlaying : 0) | (v.playing && v.loop ? kPlatVoiceLooping : 0);
}

PlatPlayResult PlatAudioPlay(int slot, bool loop) {
    if (!gMixerOpen || !ValidSlot(slot)) return PlatPlayResult::NoVoice;
    DeviceLock lock;
    MixVoice& v = gVoices[slot];
    if (!v.present) return PlatPlayResult::NoVoice;
    v.loop = loop;
    v.playing = true;
    return PlatPlayResult::Ok;
}

void PlatAudioStop(int slot) {
    if (!gMixerOpen || !ValidSlot(slot)) return;
    DeviceLock lock;
    gVoices[slot].playing = false;
}

void PlatAudioRewind(int slot) {
    if (!gMixerOpen || !ValidSlot(slot)) return;
    DeviceLock lock;
    gVoices[slot].pos = 0;
}
