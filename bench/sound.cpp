// Sound costs: mixing playing voices as the device callback does, and loading
// a WAV into a slot (RIFF walk, load-volume scaling, copy, conversion to the
// device format).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/memory.h"
#include "platform/headless/headless_audio.h"
#include "sound/slots.h"
#include "sound/wave_loader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low byte first, the byte order RIFF files use.
void Put16(Bytes* b, uint32_t v) {
    b->push_back(uint8_t(v));
    b->push_back(uint8_t(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

// A 16-bit WAV of frames frames (a saw tone).
Bytes MakeWav(uint32_t frames, uint16_t channels, uint32_t rate) {
    uint32_t bytes = frames * channels * 2;
    Bytes b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    Put32(&b, 36 + bytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    Put32(&b, 16);
    Put16(&b, 1);
    Put16(&b, channels);
    Put32(&b, rate);
    Put32(&b, rate * channels * 2);
    Put16(&b, uint16_t(channels * 2));
    Put16(&b, 16);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    Put32(&b, bytes);
    // The subtraction wraps in unsigned arithmetic and the int16_t cast brings the sign back: i =
    // 0 gives -10000, and the peak is 9999.
    for (uint32_t i = 0; i < frames * channels; ++i) Put16(&b, uint16_t(int16_t((i * 37) % 20000 - 10000)));
    return b;
}

// Both benchmarks call this first, so voices, slots and flags left by an earlier one do not carry
// over.
void Start() {
    headless::ResetAudio();
    ReleaseAllSound();
    gSoundFlags = 0;
    InitSound(nullptr);
}

void BM_MixPlayingVoices(benchmark::State& state) {
    Start();
    Bytes wav = MakeWav(44100, 2, 44100);
    int voices = int(state.range(0));
    for (int i = 0; i < voices; ++i) {
        // Each slot gets its own copy of the file, which is not freed here after the loader
        // receives it.
        auto* image = static_cast<uint8_t*>(MemAlloc(wav.size()));
        memcpy(image, wav.data(), wav.size());
        LoadWaveToSlot(i, image, uint32_t(wav.size()));
        PlaySlot(i, -1);
    }
    for (auto _ : state) benchmark::DoNotOptimize(headless::MixAudio(1024));
    state.SetItemsProcessed(int64_t(state.iterations()) * 1024);  // frames
    ReleaseAllSound();
}
// The argument is the number of voices; 83 fills slots 0 to 82.
BENCHMARK(BM_MixPlayingVoices)->Arg(1)->Arg(20)->Arg(83);

void BM_LoadWav(benchmark::State& state) {
    Start();
    uint32_t rate = uint32_t(state.range(0));
    Bytes wav = MakeWav(rate * 2, 1, rate);  // two seconds, mono
    // A volume other than the 100 restored below.
    gLoadVolume = 84;
    for (auto _ : state) {
        // The loader gets a new image each pass, so allocation and copy are part of the measured
        // time.
        auto* image = static_cast<uint8_t*>(MemAlloc(wav.size()));
        memcpy(image, wav.data(), wav.size());
        benchmark::DoNotOptimize(LoadWaveToSlot(5, image, uint32_t(wav.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wav.size()));
    gLoadVolume = 100;
    ReleaseAllSound();
}
BENCHMARK(BM_LoadWav)->Arg(44100)->Arg(22050);

}  // namespace
BENCHMARK_MAIN();
