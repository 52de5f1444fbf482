// Test data for the sound tests: WAV images built chunk by chunk, Ogg Vorbis
// streams encoded with libvorbisenc, and blocks the loaders can own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes* b, uint32_t v);
void Put32(Bytes* b, uint32_t v);
Bytes Le16Samples(const std::vector<int16_t>& samples);
std::vector<int16_t> Samples16(const uint8_t* data, uint32_t bytes);

struct WavFormat {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
};
// The 16-byte body of a "fmt " chunk, plus the extra bytes given.
Bytes FmtBody(const WavFormat& f, const Bytes& extra = {});
// A chunk: id, length (the body's, unless given), body, a pad byte after an odd body.
Bytes Chunk(const char* id, const Bytes& body, bool pad = true);
Bytes ChunkWithLength(const char* id, uint32_t length, const Bytes& body);
// "RIFF", length of what follows, form type, then the chunks.
Bytes Riff(const char* form, const std::vector<Bytes>& chunks);
// A plain WAV file of 16-bit samples.
Bytes Wav16(const std::vector<int16_t>& samples, const WavFormat& f = WavFormat());
Bytes Wav8(const Bytes& samples, uint16_t channels = 1, uint32_t rate = 44100);

// An Ogg Vorbis stream of the interleaved samples (quality 0.5).
Bytes EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate, int serial = 1);
// frames of a sine tone of the given peak.
std::vector<int16_t> Tone(int frames, int channels, double peak, double cyclesPerFrame = 0.01);

// A MemAlloc block with a copy of the bytes, for the loaders to own.
uint8_t* Block(const Bytes& b);

// Applies a load-volume pass as the loaders' rule states it: s * v / 100
// truncated toward zero, limited to -32767..32766.
int16_t ScaleOnce(int16_t s, uint32_t volume);

// Writes a file (the path is a system path); true on success.
bool WriteFile(const std::string& path, const Bytes& b);

}  // namespace sound_test
