// Loading sounds into slots: WAV images are parsed and their samples copied;
// Ogg Vorbis images are decoded whole into 16-bit PCM, wrapped in a WAV image
// and handed to the WAV loader. The load volume (gLoadVolume) scales 16-bit
// samples at load time.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads an archive entry (archive named, e.g. "dataf.le7") or a file on disk
// (archive "") into the slot. A load while an archive is open uses that
// archive and leaves it open; an archive opened here is closed again.
// A name ending in 'g' or 'G' is Ogg Vorbis, any other a WAV.
// 0 loaded (or no device), -1 failure.
int LoadSoundFile(int slot, const char* name, const char* archive);

// Takes ownership of image (a MemAlloc block) in every case.
// 0 loaded (or no device), -1 failure.
int LoadWaveToSlot(int slot, uint8_t* image, uint32_t size);

// Decodes the Ogg image (ownership passes here) and loads the result through
// LoadWaveToSlot. The size of the WAV image handed on, or 0 on failure.
uint32_t OggImageToWav(int slot, uint8_t* image, uint32_t size);

// Every 16-bit sample s of bytes becomes s * volume / 100 (truncated toward
// zero), limited to -32767..32766. Volume 100 changes nothing.
void ScaleSamples16(uint8_t* data, uint32_t bytes, uint32_t volume);

// Where the chunks of a WAV image are. Offsets are from the image start.
struct WaveChunks {
    uint32_t formatOffset, formatSize;  // the "fmt " chunk content
    uint32_t dataOffset, dataSize;      // the "data" chunk content as declared
};
// Finds the first RIFF "WAVE" chunk, its "fmt " chunk and the "data" chunk
// after it. Every chunk is bounded by its container and the image: false
// when one is missing, "fmt " is shorter than 16 bytes or runs past the
// image. The data chunk may declare more bytes than the image holds (the
// loader refuses that).
bool FindWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* out);

// The decoder's data source: a read cursor over an Ogg image in memory.
struct OggMemSource {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t pos = 0;
};
// The four callbacks of the decoder, in the order read, seek, close, tell.
size_t OggMemRead(void* dest, size_t elementSize, size_t count, void* source);
int OggMemSeek(void* source, int64_t offset, int origin);
int OggMemClose(void* source);
long OggMemTell(void* source);
