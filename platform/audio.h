// Audio output: one device (signed 16-bit stereo) that mixes up to 128
// numbered voices. Each voice is the whole sound, converted once to the
// device's format when it is assigned; playing it only moves its position.
// Without a device every call does nothing (status 0, assigns fail), so the
// game runs silent.
#pragma once

#include <cstdint>

enum : int { kPlatAudioSlots = 128 };

// The layout of a voice's source samples, as a WAV "fmt " record gives it.
struct PlatWaveFormat {
    uint16_t formatTag = 0;  // 1: integer PCM
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Opens the default output device. False when there is none.
bool PlatAudioOpen();
// Frees every voice and closes the device.
void PlatAudioClose();
bool PlatAudioIsOpen();
// Frames per second and channels of the device (0, 0 without a device).
void PlatAudioDeviceFormat(int* rate, int* channels);

// Gives a slot a voice made from size bytes of pcm in the given format; the
// caller keeps its block. The slot's previous voice is detached and freed.
// False, with the slot left without a voice, when there is no device, the
// format is not one the device plays (integer PCM, 8 or 16 bits, 1 or 2
// channels, 100 to 200000 frames per second), memory runs out, or the device
// refuses the voice. A new voice is stopped at position 0.
bool PlatAudioAssign(int slot, const PlatWaveFormat& format, const void* pcm, uint32_t size);
// Detaches and frees the slot's voice.
void PlatAudioClear(int slot);

constexpr uint32_t kPlatVoicePlaying = 0x1;
constexpr uint32_t kPlatVoiceLooping = 0x2;
constexpr uint32_t kPlatVoiceLost = 0x4;  // the device took the voice back; assign it again
// 0 for a slot without a voice.
uint32_t PlatAudioStatus(int slot);

enum class PlatPlayResult { Ok, NoVoice, Lost };
// Plays from the voice's current position. At its end a voice played once
// stops and returns to position 0; a looped one goes on from the start.
PlatPlayResult PlatAudioPlay(int slot, bool loop);
// Stops where it is (a later play resumes there).
void PlatAudioStop(int slot);
// Back to position 0, playing or not.
void PlatAudioRewind(int slot);
