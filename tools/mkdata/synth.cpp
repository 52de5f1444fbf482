// Sound synthesis primitives.
#include "tools/mkdata/synth.h"

#include <algorithm>
#include <cmath>

// Supplies the building blocks of a sound: wave shapes, two filters, a stereo reverb and the final
// step to 16-bit samples. The oscillator keeps no state and expects the caller to advance the
// phase, while the filters and the reverb carry state from sample to sample, so one instance
// serves one continuous signal. An unknown wave name gives a square wave.
Wave ParseWave(const std::string& name) {
    if (name == "sine") return Wave::kSine;
    if (name == "saw") return Wave::kSaw;
    if (name == "tri" || name == "triangle") return Wave::kTriangle;
    if (name == "noise") return Wave::kNoise;
    return Wave::kSquare;
}

float Oscillator(Wave w, float phase, float duty) {
    switch (w) {
        case Wave::kSine: return std::sin(phase * kTau);
        case Wave::kSquare: return phase < duty ? 0.7f : -0.7f;
        case Wave::kSaw: return 2.0f * phase - 1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls; phase 0.75 gives 0.
        case Wave::kTriangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::kNoise: return 0;  // noise is made by the caller, held per period
    }
    return 0;
}

float Svf::Run(float x, float cutoffHz, float q, float rate) {
    // The cutoff is capped at 0.22 of the rate, 9702 Hz at 44100, which holds f below 1.28.
    const float f = 2.0f * std::sin(3.14159265f * std::min(cutoffHz, rate * 0.22f) / rate);
    const float damp = 1.0f / std::max(0.5f, q);
    // Order matters: low uses the band of the previous sample, and band uses the high just
    // computed.
    low += f * band;
    high = x - low - damp * band;
    band += f * high;
    // Keep the state finite whatever the input.
    low = std::clamp(low, -8.0f, 8.0f);
    band = std::clamp(band, -8.0f, 8.0f);
    return low;
}

float OnePole::Low(float x, float cutoffHz, float rate) {
    const float a = 1.0f - std::exp(-kTau * cutoffHz / rate);
    z += a * (x - z);
    return z;
}

// A size from 0 to 1 gives a feedback of 0.7 to 0.98; below 1 the echoes die away.
Reverb::Reverb(float rate, float size, float damping) : feedback_(0.7f + 0.28f * size), damping_(damping) {
    const int combLengths[4] = {1116, 1188, 1277, 1356};
    const int allLengths[2] = {556, 441};
    const float scale = rate / 44100.0f;
    for (int ch = 0; ch < 2; ++ch) {
        // Lengths are meant for 44100 Hz and scaled to the rate. The second channel is 23 samples
        // longer, so the two sides differ. The added 1 keeps the buffer from being empty.
        for (int i = 0; i < 4; ++i) combs_[ch][i].buf.assign(size_t((combLengths[i] + ch * 23) * scale) + 1, 0.0f);
        for (int i = 0; i < 2; ++i) allpass_[ch][i].buf.assign(size_t((allLengths[i] + ch * 23) * scale) + 1, 0.0f);
    }
}

void Reverb::Run(float inL, float inR, float* outL, float* outR) {
    const float in[2] = {inL, inR};
    float out[2];
    for (int ch = 0; ch < 2; ++ch) {
        float acc = 0;
        for (Comb& c : combs_[ch]) {
            const float y = c.buf[c.pos];
            c.filter = y * (1 - damping_) + c.filter * damping_;
            c.buf[c.pos] = in[ch] * 0.25f + c.filter * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            acc += y;
        }
        for (AllPass& a : allpass_[ch]) {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = acc + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            acc = b - acc;
        }
        out[ch] = acc;
    }
    *outL = out[0];
    *outR = out[1];
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples, float peak) {
    // The small floor prevents a division by zero on silence.
    float m = 1e-6f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    const float g = peak / m;
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // With peak 1 the loudest sample comes out as 32000.
        const float v = std::tanh(samples[i] * g * 1.1f) / std::tanh(1.1f);
        out[i] = int16_t(std::clamp(int(std::lround(v * 32000.0f)), -32767, 32766));
    }
    return out;
}

float NoteHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
