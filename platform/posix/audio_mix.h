// The voice mixer both audio backends share: conversion of a voice's source
// samples to the device's format, and the mixing of the playing voices into
// one block of output with saturation. Holds no locks; the backend serialises
// access (the real one locks its device around every change).
#pragma once

#include "platform/audio.h"

#include <cstdint>

struct MixVoice {
    bool present = false;       // the slot has a voice
    int16_t* frames = nullptr;  // interleaved stereo at the device rate
    uint32_t count = 0;         // frames
    uint32_t pos = 0;           // next frame to play
    bool playing = false;
    bool loop = false;
    bool lost = false;
};

// Converts size bytes of pcm in format into signed 16-bit stereo frames at
// rate (linear interpolation when the rates differ; same rate copies exactly).
// On success *out is a block from malloc (nullptr for no frames) holding
// *count frames. False when the format is not accepted (see PlatAudioAssign),
// the result would be unreasonably large, or memory runs out.
bool MixConvert(const PlatWaveFormat& format, const void* pcm, uint32_t size, int rate, int16_t** out,
                uint32_t* count);

// True for the formats MixConvert accepts.
bool MixFormatAccepted(const PlatWaveFormat& format);

// Adds the playing voices into frames stereo frames of out (overwritten),
// saturating at the 16-bit limits, and advances them.
void MixVoices(MixVoice* voices, int voiceCount, int16_t* out, uint32_t frames);
