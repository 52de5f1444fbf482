// Writing WAV images of 16-bit PCM.
#include "sound/wav_writer.h"

namespace {

// Builds a WAV file image in memory by appending fields low byte first, independent of the
// machine's byte order. EncodeWav16 writes a fixed 44-byte header and then the samples, reserving
// the full size beforehand.
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& o, const char* tag) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav16(const int16_t* samples, size_t frames, int channels, int rate) {
    const uint32_t dataBytes = uint32_t(frames * size_t(channels) * 2);
    std::vector<uint8_t> o;
    o.reserve(44 + dataBytes);
    PutTag(o, "RIFF");
    // The RIFF length leaves out its own first 8 bytes: 44 - 8 = 36. Two stereo frames hold 8 data
    // bytes, giving 44.
    Put32(o, 36 + dataBytes);
    PutTag(o, "WAVE");
    PutTag(o, "fmt ");
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, uint32_t(channels));
    Put32(o, uint32_t(rate));
    Put32(o, uint32_t(rate * channels * 2));
    Put16(o, uint32_t(channels * 2));
    Put16(o, 16);
    PutTag(o, "data");
    Put32(o, dataBytes);
    for (size_t i = 0; i < frames * size_t(channels); ++i) Put16(o, uint16_t(samples[i]));
    return o;
}
