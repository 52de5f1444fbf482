// Control of the headless audio device, for tests. The device keeps the same
// voices as the real one (converted to its format by the shared mixer),
// records every call the game makes, and mixes into a buffer on request, so a
// test can hear the result as numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace headless {

struct AudioMachine {
    bool device = true;  // false: opening the device fails
    int rate = 44100;    // the device's frames per second
};

// Back to a closed device with no voices and an empty record.
void ResetAudio(const AudioMachine& machine = AudioMachine());
AudioMachine& CurrentAudioMachine();

enum class AudioOp { Open, OpenFailed, Close, Assign, Refused, Clear, Play, Stop, Rewind };
struct AudioRecord {
    AudioOp op;
    int slot;           // -1 for Open, OpenFailed and Close
    bool loop;          // Play: looped
    uint32_t checksum;  // AudioChecksum of the slot's source PCM (Assign, Refused: of the PCM offered)
};
const std::vector<AudioRecord>& AudioLog();
void ClearAudioLog();

// FNV-1a over the bytes; the checksum the record holds for a voice's source PCM.
uint32_t AudioChecksum(const void* data, size_t size);

// The next count assigns are refused as a device without room would; -1 refuses all.
void RefuseAssigns(int count);
// The device takes the slot's voice back: its status reports it lost and it
// no longer plays.
void LoseVoice(int slot);
// The next play of the slot finds its voice lost (and does not start it).
void LoseOnNextPlay(int slot);

// Mixes frames stereo frames from the playing voices, as the device would,
// and advances them.
std::vector<int16_t> MixAudio(uint32_t frames);
// The slot's voice: its length and position in device frames, and its source checksum (0 without a voice).
uint32_t VoiceFrames(int slot);
uint32_t VoicePosition(int slot);
uint32_t VoiceChecksum(int slot);
bool HasVoice(int slot);

}  // namespace headless
