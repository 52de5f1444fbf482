// Ogg Vorbis encoding of 16-bit PCM through libvorbisenc (variable bit rate).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// frames x channels interleaved samples; quality -0.1 .. 1.0. false with a reason.
bool EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality, uint32_t serial,
               std::vector<uint8_t>* out, std::string* error);
