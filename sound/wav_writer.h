// Writing WAV images of 16-bit PCM (for the data-set builder and tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A RIFF "WAVE" image: a 16-byte "fmt " chunk (PCM, 16 bits) and the "data"
// chunk with the interleaved little-endian samples. frames x channels samples.
std::vector<uint8_t> EncodeWav16(const int16_t* samples, size_t frames, int channels, int rate);
