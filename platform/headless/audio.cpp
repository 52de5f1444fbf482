// Headless audio device: the shared mixer without a sound card, every call
// recorded, mixing only when a test asks for samples.
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/posix/audio_mix.h"

#include <cstdlib>

namespace headless {
namespace {

// Implements the audio calls on one AudioState in memory, which tests set up, make fail and
// inspect through the headless functions. PlatAudioAssign turns samples into a voice with
// MixConvert, while play, stop and rewind change only its flags and position. Samples come out
// when a test calls MixAudio. The device has to be opened before voices can be assigned, and
// closing it frees them. Calls that act on the device or a voice leave a record in the log, and so
// do refused ones.
struct AudioState {
    AudioMachine machine;
    bool open = false;
    MixVoice voices[kPlatAudioSlots];
    // Checksums of the source bytes as the caller gave them, not of the converted frames.
    uint32_t sums[kPlatAudioSlots] = {};
    bool loseOnPlay[kPlatAudioSlots] = {};
    // Assigns still to be refused. A negative number refuses them without end, as only positive
    // ones count down.
    int refuse = 0;
    std::vector<AudioRecord> log;
};

// Never destroyed: the sound state may release the device after the test's main returns.
AudioState& A() {
    static AudioState* s = new AudioState;
    return *s;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kPlatAudioSlots; }

void FreeVoice(int slot) {
    MixVoice& v = A().voices[slot];
    // The slot owns its frames. The fresh MixVoice below drops the pointer, so freeing an empty
    // slot again is harmless.
    free(v.frames);
    v = MixVoice();
    A().sums[slot] = 0;
    A().loseOnPlay[slot] = false;
}

void Record(AudioOp op, int slot, bool loop = false) {
    // The checksum is read at this moment, so callers must record before FreeVoice clears it.
    // Device calls use slot -1 and get 0.
    A().log.push_back({op, slot, loop, ValidSlot(slot) ? A().sums[slot] : 0});
}

}  // namespace

void ResetAudio(const AudioMachine& machine) {
    for (int i = 0; i < kPlatAudioSlots; ++i) FreeVoice(i);
    AudioState& s = A();
    s.machine = machine;
    s.open = false;
    s.refuse = 0;
    s.log.clear();
}

AudioMachine& CurrentAudioMachine() { return A().machine; }
const std::vector<AudioRecord>& AudioLog() { return A().log; }
void ClearAudioLog() { A().log.clear(); }

uint32_t AudioChecksum(const void* data, size_t size) {
    uint32_t h = 2166136261u;
    const auto* p = static_cast<const uint8_t*>(data);
    // Each byte is mixed in before the multiplication, which wraps at 32 bits. An empty block
    // gives the start value, so it differs from the 0 of a slot without a voice.
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

void RefuseAssigns(int count) { A().refuse = count; }

void LoseVoice(int slot) {
    if (!ValidSlot(slot) || !A().voices[slot].present) return;
    // A lost voice stays present, so its status keeps showing the loss until the slot is assigned
    // again or cleared.
    A().voices[slot].lost = true;
    A().voices[slot].playing = false;
}

void LoseOnNextPlay(int slot) {
    // Set this after the assign: assigning goes through FreeVoice, which clears the flag.
    if (ValidSlot(slot)) A().loseOnPlay[slot] = true;
}

std::vector<int16_t> MixAudio(uint32_t frames) {
    // Two samples per frame, so 100 frames give 200 values. They start at zero, and a closed
    // device therefore yields silence.
    std::vector<int16_t> out(size_t(frames) * 2);
    if (A().open) MixVoices(A().voices, kPlatAudioSlots, out.data(), frames);
    return out;
}

uint32_t VoiceFrames(int slot) { return ValidSlot(slot) ? A().voices[slot].count : 0; }
uint32_t VoicePosition(int slot) { return ValidSlot(slot) ? A().voices[slot].pos : 0; }
uint32_t VoiceChecksum(int slot) { return ValidSlot(slot) ? A().sums[slot] : 0; }
bool HasVoice(int slot) { return ValidSlot(slot) && A().voices[slot].present; }

}  // namespace headless

using headless::A;
using headless::AudioOp;

bool PlatAudioOpen() {
    auto& s = A();
    if (s.open) return true;
    if (!s.machine.device || s.machine.rate <= 0) {
        headless::Record(AudioOp::OpenFailed, -1);
        return false;
    }
    s.open = true;
    headless::Record(AudioOp::Open, -1);
    return true;
}

void PlatAudioClose() {
    auto& s = A();
    if (!s.open) return;
    for (int i = 0; i < kPlatAudioSlots; ++i) headless::FreeVoice(i);
    s.open = false;
    headless::Record(AudioOp::Close, -1);
}

bool PlatAudioIsOpen() { return A().open; }

void PlatAudioDeviceFormat(int* rate, int* channels) {
    *rate = A().open ? A().machine.rate : 0;
    *channels = A().open ? 2 : 0;
}

bool PlatAudioAssign(int slot, const PlatWaveFormat& format, const void* pcm, uint32_t size) {
    auto& s = A();
    if (!s.open || !headless::ValidSlot(slot)) return false;
    // The old voice goes before the new one is tried, so a refused assign leaves the slot empty.
    headless::FreeVoice(slot);
    uint32_t sum = headless::AudioChecksum(pcm, pcm ? size : 0);
    int16_t* frames = nullptr;
    uint32_t count = 0;
    // Read before the countdown: a count of 2 refuses this assign and the next, and the third goes
    // through.
    bool refused = s.refuse != 0;
    if (s.refuse > 0) --s.refuse;
    if (refused || !MixConvert(format, pcm, size, s.machine.rate, &frames, &count)) {
        // Record would write 0 here, since the slot's checksum was just cleared; this entry
        // carries that of the refused data.
        s.log.push_back({AudioOp::Refused, slot, false, sum});
        return false;
    }
    MixVoice& v = s.voices[slot];
    v.present = true;
    v.frames = frames;
    v.count = count;
    // Must come before Record, which takes the checksum from the slot.
    s.sums[slot] = sum;
    headless::Record(AudioOp::Assign, slot);
    return true;
}

void PlatAudioClear(int slot) {
    if (!A().open || !headless::ValidSlot(slot) || !A().voices[slot].present) return;
    headless::Record(AudioOp::Clear, slot);
    headless::FreeVoice(slot);
}

uint32_t PlatAudioStatus(int slot) {
    if (!A().open || !headless::ValidSlot(slot)) return 0;
    const MixVoice& v = A().voices[slot];
    if (!v.present) return 0;
    // The loop flag outlives a stop, so looping is reported only together with playing.
    return (v.playing ? kPlatVoicePlaying : 0) | (v.playing && v.loop ? kPlatVoiceLooping : 0) |
           (v.lost ? kPlatVoiceLost : 0);
}

PlatPlayResult PlatAudioPlay(int slot, bool loop) {
    auto& s = A();
    if (!s.open || !headless::ValidSlot(slot) || !s.voices[slot].present) return PlatPlayResult::NoVoice;
    MixVoice& v = s.voices[slot];
    // Recorded before the loss is looked at, so a play that returns Lost is in the log as well.
    headless::Record(AudioOp::Play, slot, loop);
    if (s.loseOnPlay[slot]) {
        // The request is used up by this one play, but the voice remains lost.
        s.loseOnPlay[slot] = false;
        v.lost = true;
    }
    if (v.lost) return PlatPlayResult::Lost;
    v.loop = loop;
    v.playing = true;
    return PlatPlayResult::Ok;
}

void PlatAudioStop(int slot) {
    if (!A().open || !headless::ValidSlot(slot) || !A().voices[slot].present) return;
    headless::Record(AudioOp::Stop, slot);
    A().voices[slot].playing = false;
}

void PlatAudioRewind(int slot) {
    if (!A().open || !headless::ValidSlot(slot) || !A().voices[slot].present) return;
    headless::Record(AudioOp::Rewind, slot);
    // The playing flag is left alone, so a playing voice goes on from the start.
    A().voices[slot].pos = 0;
}
