// Sound synthesis for the data set: oscillators, envelopes, filters, a
// reverb, and the conversion to 16-bit samples. Everything is computed from
// seeds, so the same sources give the same sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr float kTau = 6.28318531f;

struct SynthRng {
    uint32_t s;
    explicit SynthRng(uint32_t seed) : s(seed * 2654435761u + 1u) {}
    uint32_t NextU() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Next() { return (NextU() & 0xFFFFFF) / float(0x1000000); }  // [0, 1)
    float Signed() { return Next() * 2 - 1; }
};

enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise };
Wave ParseWave(const std::string& name);
// One sample of a periodic wave at phase [0, 1); duty for the square.
float Oscillator(Wave w, float phase, float duty = 0.5f);

// State-variable filter (low, band and high outputs at once).
struct Svf {
    float low = 0, band = 0;
    // Returns the low-pass output; band and high are left in the members.
    float Run(float x, float cutoffHz, float q, float rate);
    float high = 0;
};

struct OnePole {
    float z = 0;
    float Low(float x, float cutoffHz, float rate);
    float High(float x, float cutoffHz, float rate) { return x - Low(x, cutoffHz, rate); }
};

// A small Schroeder reverb for a stereo bus.
class Reverb {
public:
    Reverb(float rate, float size, float damping);
    void Run(float inL, float inR, float* outL, float* outR);

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float filter = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    Comb combs_[2][4];
    AllPass allpass_[2][2];
    float feedback_, damping_;
};

// Peak-normalises to `peak` (0..1) and converts with a gentle limiter.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples, float peak);

// Frequency of a MIDI note number.
float NoteHz(float note);
